/*
 * Fills the rows of the settlement input list, checks what is typed in its edit window and decides
 * whether a record may be stored. The rules themselves are called with law_, the text and a yes/no
 * question; the window shows their messages and puts the corrected text back. A field check runs
 * first, then the note on retirement products and the housing interest follow from the new text,
 * and finally the focus may be redirected. F2 repeats the interest and product checks before the
 * base class stores the record.
 */
#include "tax/MzRZA24.h"

#include <cstring>
#include <functional>

#include "closing/ClosingFiles.h"
#include "closing/MzNar.h"
#include "employees/Employee.h"
#include "employees/EmployeePicker.h"
#include "platform/forms/keys.h"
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

// Formats shown_, not the edited rec_. Column texts count from 1, so the vector has one slot more
// than there are columns and slot 0 stays empty; the order of the assignments must match
// kSettlementInputColumns.
void TfMzRZA24::FormatRow() {
    const tSettlementInput& r = shown_;
    const auto amount = [&r](int field) { return SettlementAmountOf(r, field); };
    ColumnTexts.assign(std::size(kSettlementInputColumns) + 1, std::string());
    std::size_t c = 1;
    ColumnTexts[c++] = r.personalNo.str();
    ColumnTexts[c++] = FitText(NameOf(r.personalNo.view()), 20);
    for (int f = sf::kTaxpayer; f <= sf::kStoppedExecution; ++f)
        ColumnTexts[c++] = FormatNumOf(f >= 13 ? "########" : "##########", amount(f));
    // Other income lies row by row with four fields to a row, so a column is summed with a step of
    // 4: row 2, column 1 is field kFirstIncomeRow + 9.
    for (int column = 0; column < 4; ++column) {
        long double sum = 0;
        for (int row = 0; row < kOtherIncomeRows; ++row) sum += amount(sf::kFirstIncomeRow + row * 4 + column);
        ColumnTexts[c++] = FormatNumOf("##########", sum);
    }
    for (int f = sf::kUnpaidGross; f <= sf::kUnpaidGross + 5; ++f) ColumnTexts[c++] = FormatNumOf("##########", amount(f));
}

// Sums the products from the edit texts, taking `text` in place of the box of `field`, whose new
// content may not be there yet. Field 0 lies outside the loop, so passing it means every box is
// read as it stands.
void TfMzRZA24::RefreshProductsHelp(int field, const std::string& text) {
    long double sum = 0;
    for (int f = sf::kPensionInsurance; f <= sf::kLongTermCare; ++f)
        sum += StrToFloatLoose(f == field ? text : FieldEditText(f));
    SetFieldNote(sf::kPensionInsurance, RetirementProductsHelp(sum));
}

// On failure the message is shown and the boxes keep what they had. On success the result's fields
// are indexed from kTaxpayer, so kTaxpayer reads element 0.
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

// One count above zero is enough for a result: 0 and 12 give {0, 12}, not an empty value.
std::optional<tHousingMonths> TfMzRZA24::TypedHousingMonths(int field, const std::string& text) const {
    const auto months = [&](int f) { return StrToIntLoose(CutBlanks(f == field ? text : FieldEditText(f))); };
    const int fromLoan2021 = months(sf::kHousingMonths), olderLoan = months(sf::kHousingMonthsOlderLoan);
    if (fromLoan2021 == 0 && olderLoan == 0) return std::nullopt;
    return tHousingMonths{.fromLoan2021 = fromLoan2021, .olderLoan = olderLoan};
}

// Checks the interest when the months change or the record is stored. Without months it leaves the
// interest alone; the box is rewritten only if the rule returned a different text.
void TfMzRZA24::CheckTypedHousingInterest(int field, const std::string& text) {
    const std::optional<tHousingMonths> months = TypedHousingMonths(field, text);
    if (!months) return;
    const std::string interest = FieldEditText(sf::kHousingInterest);
    const tFieldOutcome checked = CheckHousingInterest(interest, months, law_, Yes);
    for (const std::string& m : checked.messages) ShowMessage(m);
    if (checked.text != interest)
        SetFieldEditText(sf::kHousingInterest, EditAmountText(sf::kHousingInterest, StrToFloatLoose(checked.text)));
}

// Does nothing when KeyCode is 0 or the field was marked invalid, so a refused field keeps the
// focus rules of the form. Keys or fields without a pair here leave `to` at 0 and CurrentField
// unchanged.
void TfMzRZA24::MoveAroundTheMonths(int field) {
    if (KeyCode == 0 || FieldInvalid[static_cast<std::size_t>(field)] != 0) return;
    const int key = LastRawKey;
    int to = 0;
    if (key == forms::kVkDown || key == forms::kVkReturn || key == forms::kVkTab) {
        if (field == sf::kHousingInterest) to = sf::kHousingMonths;
        if (field == sf::kHousingMonthsOlderLoan) to = sf::kPensionInsurance;
        if (field == sf::kEarlierYearsGross) to = sf::kEarlierYearsTax;
    } else if (key == forms::kVkUp) {
        if (field == sf::kHousingMonths) to = sf::kHousingInterest;
        if (field == sf::kPensionInsurance) to = sf::kHousingMonthsOlderLoan;
        if (field == sf::kEarlierYearsTax) to = sf::kEarlierYearsGross;
    }
    if (to != 0) CurrentField = to;
}

void TfMzRZA24::CheckField(int field, std::string& text) {
    const tFieldOutcome checked = field == sf::kHousingInterest
                                      ? CheckHousingInterest(text, TypedHousingMonths(field, text), law_, Yes)
                                      : CheckSettlementField(field, text, law_, Yes);
    for (const std::string& m : checked.messages) ShowMessage(m);
    // The correction must reach `text` before the note is refreshed, because the sum takes this
    // text instead of the box.
    if (checked.text != text) text = EditAmountText(field, StrToFloatLoose(checked.text));
    if (field == sf::kTaxpayer || (field >= sf::kPensionInsurance && field <= sf::kLongTermCare))
        RefreshProductsHelp(field, text);
    // The interest is checked against its months once both are typed.
    if (field == sf::kHousingMonthsOlderLoan) CheckTypedHousingInterest(field, text);
    MoveAroundTheMonths(field);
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

// The interest is checked again here with the months now in the boxes. If the product sum is
// refused, the focus goes to the first product field and the base class is not called, so nothing
// is stored.
void TfMzRZA24::KlapkaF2() {
    CheckTypedHousingInterest(0, {});
    long double sum = 0;
    for (int f = sf::kPensionInsurance; f <= sf::kLongTermCare; ++f) sum += StrToFloatLoose(FieldEditText(f));
    if (!SettlementMayBeStored(sum, law_, [](std::string_view m) { ShowMessage(m); }, Yes)) {
        CurrentField = sf::kPensionInsurance;
        FocusField(sf::kPensionInsurance);
        return;
    }
    TfCodeList::KlapkaF2();
}

// Each string must hold at least one whole tSettlementInput, since that many bytes are copied from
// it.
void TfMzRZA24::WriteListing(const std::vector<std::string>& bytes) {
    std::vector<tSettlementInput> records(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) std::memcpy(static_cast<void*>(&records[i]), bytes[i].data(), sizeof records[i]);
    WriteSettlementListing(records, [this](std::string_view pno) { return NameOf(pno); }, law_.year);
}

}  // namespace zido
