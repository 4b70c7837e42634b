#include "tax/MzRZA24.h"

#include <array>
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

std::string PersonalNoKey(std::string_view text) { return UpperCz(CutBlanks(text)); }

const tSettlementInput& InputOf(std::span<const char> record) {
    return *reinterpret_cast<const tSettlementInput*>(record.data());
}

bool Yes(std::string_view question) { return AskYesNo(0, 0, question); }

// The months typed into a calculator's field.
int MonthsOf(const std::string& text) { return StrToIntLoose(CutBlanks(text)); }

}  // namespace

TfMzRZA24& fMzRZA24() {
    static TfMzRZA24 window;
    return window;
}

void TfMzRZA24::BeforeSetup(SoubSetup& setup) { setup.file = YearSettlementFile(); }

bool TfMzRZA24::OpenInput(const LegalYears& table) {
    law_ = SettlementLawOf(table, ChosenYearContext().year);
    LoadNames();
    OpenList();
    // The caption keeps the generation's year and names the year chosen.
    SetCaption(std::string(kSettlementInputList.windowCaption) + "- rok : " + ChosenYear());
    // The menu (F10, the right button): the keys' operations and the listing.
    SetUpPopupItems(PopupMenu1, {
        {"A1", "Oprava věty  &MEZERA"_cpv, [this] { EditRecord(); }},
        {"b1", "&Přidej větu"_cpv, [this] { NewRecord(0); }},
        {"c1", "&Zruš větu"_cpv, [this] { DeleteRecord(0); }},
        {"d1", "Zruš &všechny"_cpv, [this] { KeyF9(0); }},
        {"e1", "&Hledej záznam"_cpv, [this] { KlNajdiClick(); }},
        {"k1", "&Opis", [this] { K1Click(); }},
    });
    if (forms::MenuItem* item = PopupMenu1.Find("k1")) item->SetShortCut(forms::kCtrlCode + 'O');
    return Table().IsOpen();
}

void TfMzRZA24::LoadNames() {
    names_.clear();
    std::vector<tEmployee> employees;
    const std::string path = DataPath(YearEmployeeFile());
    Status read;
    {
        ScopedDataLock lock(path, "R");
        read = ReadRecords(path, employees);
    }
    if (!read) {
        ShowMessage(read.error());
        return;
    }
    const bool scrambled = ScrambleSwitch();
    for (const tEmployee& e : employees) {
        if (IsDeletedEmployee(e)) continue;
        names_.emplace(PersonalNoKey(e.personalNo.view()),
                       scrambled ? UnscrambleText(e.name.view(), ScrambleKey()) : e.name.str());
    }
}

std::string TfMzRZA24::NameOf(std::string_view personalNo) const {
    const auto it = names_.find(PersonalNoKey(personalNo));
    return it == names_.end() ? std::string() : it->second;
}

bool TfMzRZA24::LeftOutBySort(std::span<const char> record) const {
    return TfCodeList::LeftOutBySort(record) || SettlementDeleted(InputOf(record));
}

void TfMzRZA24::PrepareDelete() {
    TfCodeList::PrepareDelete();
    rec_.taxpayerCredit = Real48(kDeletedSettlementMark);
}

void TfMzRZA24::SearchText(int row, std::string& text) {
    ReadRow(row);
    text = shown_.personalNo.str() + UpperCz(StripDiacritics(NameOf(shown_.personalNo.view())));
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

std::string TfMzRZA24::EditAmountText(int field, long double amount) {
    std::string text = FormatNumOf("############", amount);
    FormatFieldText(field, text);
    return text;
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

void TfMzRZA24::ShowDerived(int field, std::string& text) {
    if (field != sf::kPersonalNo) return;
    const std::string name = NameOf(text);
    SetFieldNote(sf::kPersonalNo, name.empty() && !CutBlanks(text).empty() ? std::string("NEEXISTUJE") : name);
}

void TfMzRZA24::FieldExit(int field, std::string& text) {
    TfCodeList::FieldExit(field, text);
    if (field == sf::kPersonalNo) {
        if (FieldInvalid[field] == 1) {
            // A personal number that has its record already.
            SetFieldNote(sf::kPersonalNo, "");
            return;
        }
        if (NameOf(text).empty()) {
            ShowMessage("Toto osobní číslo není v pracovnících."_cp);
            text.clear();
            SetFieldNote(sf::kPersonalNo, "");
            FieldInvalid[field] = 1;
            return;
        }
        FieldInvalid[field] = 0;
        if (!EditExisting) Prefill(text);
        return;
    }
    const tFieldOutcome checked = CheckSettlementField(field, text, law_, Yes);
    for (const std::string& m : checked.messages) ShowMessage(m);
    if (checked.text != text) text = EditAmountText(field, StrToFloatLoose(checked.text));
    if (field == sf::kTaxpayer || (field >= sf::kPensionInsurance && field <= sf::kLongTermCare))
        RefreshProductsHelp(field, text);
}

void TfMzRZA24::FieldAccepted(int field, std::string& text) {
    switch (field) {
        case sf::kPersonalNo: {
            const std::string chosen = PickEmployee(YearEmployeeFile(), text);
            if (!chosen.empty()) {
                text = chosen;
                // The employee file may have been changed in the list.
                LoadNames();
            }
            break;
        }
        case sf::kChildren: {
            const bool confirmed = AskValues(
                10, 5, NoHelp,
                {"1.dítě-vepište počet měsíců"_cp, "  ", "2.dítě-vepište počet měsíců"_cp, "  ",
                 "3.a další děti-vepište počet měsíců"_cp, "  ", "1.ZTP dítě-vepište počet měsíců"_cp, "  ",
                 "2.ZTP dítě-vepište počet měsíců"_cp, "  ", "3.a další ZTP dítě-vepište počet měsíců"_cp, "  "},
                ChildCalculatorTitle(law_));
            if (!confirmed) break;
            std::array<int, 6> months{};
            for (std::size_t i = 0; i < months.size(); ++i) months[i] = MonthsOf(DialogResults(static_cast<int>(i) + 1));
            const long double amount = ChildBenefitOf(months, law_);
            if (AskYesNo(0, 0, ChildBenefitQuestion(amount))) text = EditAmountText(field, amount);
            break;
        }
        case sf::kSpouse: {
            const int chosen = ChooseFromList(10, 5, NoHelp, SpouseChoiceItems(law_), SpouseChoiceTitle(law_));
            if (chosen >= 1 && chosen <= 3) text = EditAmountText(field, StrToFloatLoose(SpouseChoiceText(chosen, law_)));
            break;
        }
        case sf::kPartialDisability:
        case sf::kFullDisability:
        case sf::kZtp: {
            if (AskValues(10, 5, NoHelp, {"Vepište počet měsíců"_cp, "  "}, DisabilityCalculatorTitle(field, law_)))
                text = EditAmountText(field, DisabilityAmountOf(field, MonthsOf(DialogResults(1)), law_));
            break;
        }
        default:
            break;
    }
    FieldExit(field, text);
}

void TfMzRZA24::EditRecord() {
    if (RowCount >= 1 && CurrentRow >= 1 && CurrentRow <= RowCount) {
        ReadRecord(CurrentRow);
        // A deleted record waits for the sort; editing it would bring back
        // a record without its employee.
        if (SettlementDeleted(rec_)) return;
        SetFieldNote(sf::kPensionInsurance, RetirementProductsHelp(RetirementProductsSum(rec_)));
        SetFieldNote(sf::kPersonalNo, NameOf(rec_.personalNo.view()));
        SetFieldNote(sf::kStoppedExecution, ExecutionCreditHelp(law_));
    }
    TfCodeList::EditRecord();
}

void TfMzRZA24::NewRecord(int code) {
    SetFieldNote(sf::kPensionInsurance, RetirementProductsHelp(0));
    SetFieldNote(sf::kPersonalNo, "");
    SetFieldNote(sf::kStoppedExecution, ExecutionCreditHelp(law_));
    TfCodeList::NewRecord(code);
}

void TfMzRZA24::KeyF9(int) {
    if (RowCount < 1 || !AskYesNo(0, 0, "Zrušit všechny záznamy?"_cp)) return;
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        PrepareDelete();
        WriteRecord(row);
    }
    MarkChanged();
    Redraw();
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

void TfMzRZA24::K1Click() {
    std::vector<tSettlementInput> records;
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        records.push_back(rec_);
    }
    WriteSettlementListing(records, [this](std::string_view pno) { return NameOf(pno); }, law_.year);
    ShowReport("MZ47");
    Redraw();
}

}  // namespace zido
