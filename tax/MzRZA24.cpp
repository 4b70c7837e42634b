#include "tax/MzRZA24.h"

#include <cstring>
#include <functional>

#include "closing/ClosingFiles.h"
#include "closing/MzNar.h"
#include "employees/Employee.h"
#include "employees/EmployeePicker.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/base/PopupItems.h"

namespace zido {

namespace {

namespace sf = settlement_field;

bool Yes(std::string_view question) { return AskYesNo(0, 0, question); }

}  // namespace

TfMzRZA24& fMzRZA24() {
    static TfMzRZA24 window;
    return window;
}

void TfMzRZA24::FormatRow() {
    const tSettlementInput& r = shown_;
    const auto amount = [&r](int field) { return SettlementAmountOf(r, field); };
    ColumnTexts.assign(std::size(kSettlementInputColumns) + 1, std::string());
    std::size_t c = 1;
    ColumnTexts[c++] = r.personalNo.str();
    ColumnTexts[c++] = FitText(NameOf(r.personalNo.view()), 20);
    for (int f = sf::kTaxpayer; f <= sf::kStoppedExecution; ++f)
        ColumnTexts[c++] = FormatNumOf(f >= 13 ? "########" : "##########", amount(f));
    for (int column = 0; column < 4; ++column) {
        long double sum = 0;
        for (int row = 0; row < kOtherIncomeRows; ++row) sum += amount(sf::kFirstIncomeRow + row * 4 + column);
        ColumnTexts[c++] = FormatNumOf("##########", sum);
    }
    for (int f = sf::kUnpaidGross; f <= sf::kUnpaidGross + 5; ++f) ColumnTexts[c++] = FormatNumOf("##########", amount(f));
}

void TfMzRZA24::RefreshProductsHelp(int field, const std::string& text) {
    long double sum = 0;
    for (int f = sf::kPensionInsurance; f <= sf::kLongTermCare; ++f)
        sum += StrToFloatLoose(f == field ? text : FieldEditText(f));
    SetFieldNote(sf::kPensionInsurance, RetirementProductsHelp(sum));
}

void TfMzRZA24::Prefill(std::string_view personalNo) {
    Result<tSettlementPrefill> sums = SettlementPrefillOf(fMzNar(), YearCumulativeFile(), personalNo);
    if (!sums) {
        ShowMessage(sums.status().error());
        return;
    }
    for (int f = sf::kTaxpayer; f <= sf::kGifts; ++f)
        SetFieldEditText(f, EditAmountText(f, sums.value().fields[static_cast<std::size_t>(f - sf::kTaxpayer)]));
    for (int f = sf::kHousingInterest; f <= 13; ++f) SetFieldEditText(f, EditAmountText(f, 0));
    RefreshProductsHelp(0, {});
}

void TfMzRZA24::CheckField(int field, std::string& text) {
    const tFieldOutcome checked = CheckSettlementField(field, text, law_, Yes);
    for (const std::string& m : checked.messages) ShowMessage(m);
    if (checked.text != text) text = EditAmountText(field, StrToFloatLoose(checked.text));
    if (field == sf::kTaxpayer || (field >= sf::kPensionInsurance && field <= sf::kLongTermCare))
        RefreshProductsHelp(field, text);
}

void TfMzRZA24::BeforeEdit(std::span<const char>) {
    SetFieldNote(sf::kPensionInsurance, RetirementProductsHelp(RetirementProductsSum(rec_)));
    SetFieldNote(sf::kStoppedExecution, ExecutionCreditHelp(law_));
}

void TfMzRZA24::NewRecord(int code) {
    SetFieldNote(sf::kPensionInsurance, RetirementProductsHelp(0));
    SetFieldNote(sf::kPersonalNo, "");
    SetFieldNote(sf::kStoppedExecution, ExecutionCreditHelp(law_));
    TfCodeList::NewRecord(code);
}

void TfMzRZA24::KlapkaF2() {
    long double sum = 0;
    for (int f = sf::kPensionInsurance; f <= sf::kLongTermCare; ++f) sum += StrToFloatLoose(FieldEditText(f));
    if (!SettlementMayBeStored(sum, law_, [](std::string_view m) { ShowMessage(m); }, Yes)) {
        CurrentField = sf::kPensionInsurance;
        FocusField(sf::kPensionInsurance);
        return;
    }
    TfCodeList::KlapkaF2();
}

void TfMzRZA24::WriteListing(const std::vector<std::string>& bytes) {
    std::vector<tSettlementInput> records(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) std::memcpy(static_cast<void*>(&records[i]), bytes[i].data(), sizeof records[i]);
    WriteSettlementListing(records, [this](std::string_view pno) { return NameOf(pno); }, law_.year);
}

}  // namespace zido
