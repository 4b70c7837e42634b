/*
 * Runs the list in which the chosen year's settlement records are browsed, edited, deleted and
 * printed. OpenInput comes first: it takes the year's law, which the calculators read later, and
 * fills the map of employee names, which the note beside the personal number, the search and the
 * check of a typed number share. A field accepted with Enter passes through its calculator and
 * then through the same exit check as a typed one. What differs between generations is reached
 * through virtual calls such as CheckField, Prefill and WriteListing. Deleting overwrites a record
 * with a mark, so the row stays in the file until a sort leaves it out.
 */
#include "tax/SettlementInputList.h"

#include <array>
#include <cstring>

#include "closing/ClosingFiles.h"
#include "employees/Employee.h"
#include "employees/EmployeePicker.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/records/ChosenYear.h"
#include "services/records/SettlementInput.h"
#include "ui/base/PopupItems.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

namespace sf = settlement_field;

std::string InputKey(std::string_view text) { return UpperCz(CutBlanks(text)); }

// The months typed into a calculator's field.
int CalculatorMonths(const std::string& text) { return StrToIntLoose(CutBlanks(text)); }

// Every generation's record begins with the personal number and the
// taxpayer credit.
constexpr std::size_t kTaxpayerAt = sizeof(PStr<5>);

}  // namespace

// The bytes are copied out instead of being cast, so the record needs no alignment. It must hold
// at least the personal number, because the length is not tested here.
std::string TfSettlementInputList::PersonalNoOf(std::span<const char> record) {
    PStr<5> no;
    std::memcpy(static_cast<void*>(&no), record.data(), sizeof no);
    return no.str();
}

// The mark is a whole number that Real48 holds exactly, which is why a plain comparison is enough.
// PrepareDelete writes it at the same offset, so the two must change together.
bool TfSettlementInputList::DeletedRecord(std::span<const char> record) {
    Real48 taxpayer;
    std::memcpy(static_cast<void*>(&taxpayer), record.data() + kTaxpayerAt, sizeof taxpayer);
    return static_cast<long double>(taxpayer) == kDeletedSettlementMark;
}

void TfSettlementInputList::BeforeSetup(SoubSetup& setup) { setup.file = YearSettlementFile(); }

bool TfSettlementInputList::OpenInput(const LegalYears& table) {
    law_ = SettlementLawOf(table, ChosenYearContext().year);
    LoadNames();
    OpenList();
    // The caption keeps the generation's year and names the year chosen.
    SetCaption(std::string(Declaration().windowCaption) + "- rok : " + ChosenYear());
    // The menu (F10, the right button): the keys' operations and the listing.
    SetUpPopupItems(PopupMenu1, {
        {"A1", "Oprava věty  &MEZERA"_cp, [this] { EditRecord(); }},
        {"b1", "&Přidej větu"_cp, [this] { NewRecord(0); }},
        {"c1", "&Zruš větu"_cp, [this] { DeleteRecord(0); }},
        {"d1", "Zruš &všechny"_cp, [this] { KeyF9(0); }},
        {"e1", "&Hledej záznam"_cp, [this] { KlNajdiClick(); }},
        {"k1", "&Opis", [this] { K1Click(); }},
    });
    if (forms::MenuItem* item = PopupMenu1.Find("k1")) item->SetShortCut(forms::kCtrlCode + 'O');
    // The result depends on the table alone. When the employee file cannot be read, the user is
    // told and the list still opens, with no names.
    return Table().IsOpen();
}

void TfSettlementInputList::LoadNames() {
    // Cleared before the read, so a failed read leaves no names of an earlier load behind.
    names_.clear();
    std::vector<tEmployee> employees;
    const std::string path = DataPath(YearEmployeeFile());
    Status read;
    {
        // The block ends the lock before the message below can wait for the user.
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
        // The key is trimmed and in capitals, as NameOf looks it up. With two employees under one
        // key, emplace keeps the first.
        names_.emplace(InputKey(e.personalNo.view()),
                       scrambled ? UnscrambleText(e.name.view(), ScrambleKey()) : e.name.str());
    }
}

std::string TfSettlementInputList::NameOf(std::string_view personalNo) const {
    const auto it = names_.find(InputKey(personalNo));
    return it == names_.end() ? std::string() : it->second;
}

bool TfSettlementInputList::LeftOutBySort(std::span<const char> record) const {
    return TfCodeList::LeftOutBySort(record) || DeletedRecord(record);
}

void TfSettlementInputList::PrepareDelete() {
    // The base class prepares the buffer first; the mark goes in last so that nothing overwrites
    // it. The file is untouched until the caller writes the record.
    TfCodeList::PrepareDelete();
    const Real48 mark(kDeletedSettlementMark);
    std::memcpy(RecordBuffer().data() + kTaxpayerAt, &mark, sizeof mark);
}

// The text searched is the personal number followed by the name in capitals without accents, so
// "Černý" is found as CERNY. A number without an employee leaves the number alone.
void TfSettlementInputList::SearchText(int row, std::string& text) {
    ReadRow(row);
    const std::string no = PersonalNoOf(DisplayBuffer());
    text = no + UpperCz(StripDiacritics(NameOf(no)));
}

std::string TfSettlementInputList::EditAmountText(int field, long double amount) {
    std::string text = FormatNumOf("############", amount);
    FormatFieldText(field, text);
    return text;
}

void TfSettlementInputList::ShowDerived(int field, std::string& text) {
    if (field != sf::kPersonalNo) return;
    const std::string name = NameOf(text);
    // A blank number gets an empty note; NEEXISTUJE appears just for a number that was typed and
    // has no employee.
    SetFieldNote(sf::kPersonalNo, name.empty() && !CutBlanks(text).empty() ? std::string("NEEXISTUJE") : name);
}

bool TfSettlementInputList::RefusedNegative(int field, std::string& text) {
    if (Fields[static_cast<std::size_t>(field)].Type != FieldType::Real6) return false;
    const std::string refusal = NegativeAmountRefusal(Fields[static_cast<std::size_t>(field)].Label, text);
    if (refusal.empty()) return false;
    RefuseFieldText(field, text, refusal);
    return true;
}

void TfSettlementInputList::FieldExit(int field, std::string& text) {
    // The base class goes first because the code below reads the refusal and the invalid flag it
    // leaves for the field.
    TfCodeList::FieldExit(field, text);
    if (field != sf::kPersonalNo) {
        // A text that is no number was refused by the field's type.
        if (FieldRefused(field) || RefusedNegative(field, text)) return;
        CheckField(field, text);
        return;
    }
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
    // Prefill is for new records; running it on an existing one would replace amounts already
    // entered.
    if (!EditExisting) Prefill(text);
}

void TfSettlementInputList::FieldAccepted(int field, std::string& text) {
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
            // Dialog results count from 1 and the array from 0, so months[3], the first ZTP child,
            // comes from the fourth box.
            for (std::size_t i = 0; i < months.size(); ++i)
                months[i] = CalculatorMonths(DialogResults(static_cast<int>(i) + 1));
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
                text = EditAmountText(field, DisabilityAmountOf(field, CalculatorMonths(DialogResults(1)), law_));
            break;
        }
        default:
            Calculator(field, text);
            break;
    }
    // Reached from every case, also after a cancelled calculator, so the text is checked whether
    // it was typed or calculated.
    FieldExit(field, text);
}

void TfSettlementInputList::EditRecord() {
    // Without a valid current row the preparation is skipped and the base class is called
    // directly.
    if (RowCount >= 1 && CurrentRow >= 1 && CurrentRow <= RowCount) {
        ReadRecord(CurrentRow);
        // A deleted record waits for the sort; editing it would bring back
        // a record without its employee.
        if (DeletedRecord(RecordBuffer())) return;
        SetFieldNote(sf::kPersonalNo, NameOf(PersonalNoOf(RecordBuffer())));
        BeforeEdit(RecordBuffer());
    }
    TfCodeList::EditRecord();
}

void TfSettlementInputList::KeyF9(int) {
    if (RowCount < 1 || !AskYesNo(0, 0, "Zrušit všechny záznamy?"_cp)) return;
    ReopenFile();
    // Rows are overwritten in place and none is removed, so RowCount holds for the whole loop.
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        PrepareDelete();
        WriteRecord(row);
    }
    MarkChanged();
    Redraw();
}

void TfSettlementInputList::K1Click() {
    std::vector<std::string> records;
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        // The buffer is reused by the next read, hence a copy. Giving the size keeps zero bytes
        // inside the record.
        records.emplace_back(RecordBuffer().data(), RecordBuffer().size());
    }
    WriteListing(records);
    ShowReport("MZ47");
    Redraw();
}

}  // namespace zido
