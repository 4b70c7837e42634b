// The standing-items list window and its listing.
#include <algorithm>

#include "employees/EmployeeScramble.h"
#include "employees/EmployeePicker.h"
#include "employees/MZPsk.h"
#include "employees/MzOdp.h"
#include "employees/MzPS.h"
#include "employees/PR.h"
#include "platform/forms/keys.h"
#include "platform/os/end_request.h"
#include "registers/Cis60.h"
#include "services/common/customer.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/ProcessingStage.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// These numbers index Fields, FieldState and FieldInvalid and pick the branch in FieldExit, so
// they have to follow the field order of kStandingItemFields.
constexpr int kItemPersonalNoField = 1, kItemKeyField = 2, kItemSequenceField = 3, kItemAmountField = 4, kItemCentreField = 5;
// The caption of the fifth field: the claim type for an execution (key
// 64), the cost centre for any other key.
std::string CentreCaption(bool execution) { return execution ? "Typ pohledávky "_cp : "Středisko      "_cp; }
// Shared refusal of AltJClick and K1Click, which work on the items of all employees and do not run
// while the list is open for a single one.
constexpr std::string_view kNotFromEmployee = "NEPOVOLENÁ AKCE. Přistup z aktualizace pracovníků není povolen."_cpv;

// Keys that the edit window refuses.
bool SummaryKey(int key) {
    static constexpr int keys[] = {180, 185, 195, 201, 202, 280, 300, 315, 316, 317,
                                   334, 335, 336, 380, 385, 390, 400, 401, 402};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}
// Checked by KeyExit next to SummaryKey; the two groups are refused alike but with different
// messages.
bool ReservedKey(int key) { return key == 178 || key == 179 || key == 218 || key == 219; }

// The statutory monthly amounts of the processed year shown beside the
// amount of a credit key, from the table of legal values; no hint when the
// table cannot be read (the credits' generation says why).
std::string HintOf(int key) {
    // This guard and the switch below must list the same keys. Key 332 has no case of its own and
    // lands in the default branch, so a key added only here would be shown the child credits.
    if (key != 281 && key != 284 && key != 285 && key != 286 && key != 332) return {};
    const tProcessingStage stage = ReadStageForDisplay();
    const int processed = StrToIntLoose(stage.year.view());
    if (processed <= 0) return {};
    // The month is clamped because the stage text may parse to something outside the year: 0 is
    // looked up as 1 and 13 as 12.
    const Result<TaxReliefYear> year =
        TaxReliefOfYear(processed, std::clamp(StrToIntLoose(stage.month.view()), 1, 12));
    if (!year) return {};
    const tTaxReliefAmounts& a = year.value().amounts;
    auto crowns = [](std::uint16_t amount) { return std::to_string(amount) + " Kč"_cp; };
    switch (key) {
        case 281: return crowns(a.taxpayerCredit);
        case 284: return crowns(a.partialDisabilityCredit);
        case 285: return crowns(a.fullDisabilityCredit);
        case 286: return crowns(a.ztpCredit);
        default:
            return "Dítě-1. "_cp + crowns(a.firstChildCredit) + ", 2. " + crowns(a.secondChildCredit) + ", 3.a další "_cp +
                   crowns(a.furtherChildCredit);
    }
}

// The codes are five characters wide, as is the blank result for any other choice, because
// AmountExit stores them in the item's fifth field and in the account's claimType.
std::string ClaimTypeOfChoice(int choice) {
    switch (choice) {
        case 1: return "VYZIV";
        case 2: return "PREDN";
        case 3: return "NEPRE";
        default: return "     ";
    }
}
// Inverse of ClaimTypeOfChoice; the type must come without trailing blanks. An ordinary cost
// centre or an empty text gives 0, meaning no type chosen yet.
int ChoiceOfClaimType(std::string_view type) {
    if (type == "VYZIV") return 1;
    if (type == "PREDN") return 2;
    if (type == "NEPRE") return 3;
    return 0;
}

// The fixed width with leading zeros lets joined keys be compared as text: 64 becomes "064" and so
// sorts after "057" and before "318".
std::string ItemKey3(std::uint16_t key) { return FormatNumZero("@@@", Real48(key)); }
std::string ItemSeq2(std::uint8_t sequence) { return FormatNumZero("@@", Real48(sequence)); }

}  // namespace

// One instance for the whole program: ShowStandingItemsOf fills it before opening the list, and
// OpenList and ShowDerived read it.
StandingItemsEmployeeData& StandingItemsEmployee() {
    static StandingItemsEmployeeData data;
    return data;
}
// It is 1 only while ShowStandingItemsOf runs the list. The value decides the columns, the preset
// personal number and which menu actions are refused.
std::uint16_t& StandingItemsFromEmployee() {
    static std::uint16_t flag = 0;
    return flag;
}

void ShowStandingItemsOf(const tEmployee& employee) {
    const std::string lock = DataPath("GLOB_PS");
    if (!WhoHoldsFile(lock).empty()) {
        ShowMessage("Aktualizaci PS užívá právě jiný uživatel"_cp);
        return;
    }
    ScopedDataLock held(lock, "W");
    StandingItemsEmployee() = {employee.personalNo.str(), employee.name.str()};
    // The flag has to be set before OpenList, which chooses the column titles and the starting row
    // by it, and stays set until Finish is done. ShowModal returns when the window closes, so the
    // lock covers the whole session.
    StandingItemsFromEmployee() = 1;
    TfMzPS& list = fMzPS();
    list.OpenList();
    list.ShowModal();
    list.Finish();
    StandingItemsFromEmployee() = 0;
}

TfMzPS::TfMzPS() : TfEmployeeItemList("fMzPS", EmployeeSortJob::StandingItems, kStandingItemsLock, "Chyba při sortu"_cp) {}

TfMzPS& fMzPS() {
    static TfMzPS window;
    return window;
}

// The table covers keys 0 to 400; a larger key such as 401 gets the same 24-character filler as a
// key missing from the code list.
std::string TfMzPS::KeyName(std::uint16_t key) const {
    if (key < key_names_.size()) return key_names_[key];
    return FitText("Neznámý klíč"_cp, 24);
}

void TfMzPS::OpenList() {
    // The accounts window is opened along with the list because AmountExit, DeleteRecord,
    // ChangeSequence and PrintItems all use its table. Finish closes it again.
    fMZPsk().OpenList();
    DeclareFields(kStandingItemFields);
    // The two buffers have separate roles: ReadRecord fills rec_, which is edited and written,
    // while ReadRow fills shown_, from which rows are formatted and searched.
    UseRecordBuffers(rec_, shown_);
    const bool forOne = StandingItemsFromEmployee() == 1;
    // Columns count from 1, so the titles here and the texts in FormatRow have seven entries for
    // six columns, and entry 0 stays empty. Columns 5 and 6 change meaning by the same flag in
    // both places.
    ColumnCount = 6;
    ColumnTitles = {"", "Os.č."_cp, "Kl.", "PC", "Kč          "_cp, forOne ? "Jméno          "_cp : "Střed."_cp,
                    forOne ? std::string(15, ' ') : "Jméno              "_cp};
    TitlesGiven = true;
    names_.Load();
    Setup({.file = std::string(kStandingItemsFile),
           .listCaption = "Os.č. Kl. PC        Kč  Střed"_cp,
           .listKeyLine = " Enter=Výběr F4=přidej Mezera=oprav F5=změň PC  F8=zruš F10=menu F1=help F3=hledej Esc=konec"_cp,
           .editCaption = " Příplatky,odpočty,srážky - položka "_cp,
           .editKeyLine = " Ctrl+F9=kalkulačka  F12=opakuj  F2=zápis na disk  Esc=ven "_cp,
           .list = {19, 3, 106, 32},
           .edit = {28, 3, 100, 12},
           .startRow = 99999,
           .counter = AppendCounter::Kept});
    SetCaption("Pŕíplatky, srážky, částky snižující daň"_cp);
    PackFields();
    // The record as packed from the freshly declared fields is the starting point of each new item
    // in NewRecord.
    template_ = rec_;

    // There are 401 entries so that the key itself is the index. KeyExit recognises an unknown key
    // by comparing with this filler, so the text and the width of 24 must be the same here, there
    // and in KeyName.
    key_names_.assign(401, FitText("Neznámý klíč"_cp, 24));
    Result<SheetKeyTable> keys = LoadSheetKeyTable();
    if (!keys) {
        // The window opens even without the code list; each name then stays the filler, and
        // KeyExit treats every key as unknown.
        ShowMessage("Nenašel jsem číselník 60"_cp);
    } else {
        for (int k = 0; k <= 400; ++k)
            if (keys.value().present[static_cast<std::size_t>(k)])
                key_names_[static_cast<std::size_t>(k)] =
                    FitText(keys.value().records[static_cast<std::size_t>(k)].name.str(), 24).substr(0, 24);
    }

    struct MenuEntry {
        const char* item;
        std::string caption;
        char shortcut;
        void (TfMzPS::*handler)();
    };
    const MenuEntry entries[] = {{"A1", "&Přepiš hodnotu klíče"_cp, 'P', &TfMzPS::AltIClick},
                                 {"b1", "&Generuj částky snižující daň"_cp, 'G', &TfMzPS::AltJClick},
                                 {"c1", "&Opis", 'O', &TfMzPS::K1Click}};
    for (const MenuEntry& e : entries) {
        if (forms::MenuItem* item = PopupMenu1.Find(e.item)) {
            item->SetCaption(e.caption);
            item->SetVisible(true);
            item->SetShortCut(forms::kCtrlCode + e.shortcut);
            // The handler is copied into the closure because the entries array is local and is
            // gone by the time the menu item is clicked.
            item->OnClick([this, h = e.handler] { (this->*h)(); });
        }
    }

    // The window object is reused for each opening, so the number of the previous employee must
    // not survive into a general opening.
    own_personal_no_.clear();
    if (forOne) {
        own_personal_no_ = StandingItemsEmployee().personalNo;
        ReopenFile();
        // The list opens on the employee's first item. When there is none, the loop moves nothing,
        // and rec_ is left holding the last row read.
        for (int row = 1; row <= RowCount; ++row) {
            ReadRecord(row);
            if (rec_.personalNo.view() == own_personal_no_) {
                GoToRow(row, static_cast<int>(RowPlacement::kTop));
                break;
            }
        }
    }
}

void TfMzPS::FormatRow() {
    TfSoub::FormatRow();
    // The base class prepares the texts first; only then are the last two replaced, since the name
    // is looked up by personal number and is not part of the item.
    ColumnTexts.resize(7);
    std::string name = EmployeeName(shown_.personalNo.view());
    if (name.empty()) name = "NEZNÁMÉ"_cp;
    if (StandingItemsFromEmployee() == 1) {
        ColumnTexts[5] = name;
        ColumnTexts[6] = shown_.personalNo.view() == own_personal_no_ ? "AKTIVNÍ OSČ"_cp : std::string();
    } else {
        ColumnTexts[5] = shown_.costCentre.str();
        ColumnTexts[6] = name;
    }
}

void TfMzPS::SearchText(int row, std::string& text) {
    ReadRow(row);
    // Number, key and sequence run together without separators, followed by the name: key 64 with
    // sequence 1 contributes "06401".
    text = UpperCz(StripDiacritics(shown_.personalNo.str() + ItemKey3(shown_.key) + ItemSeq2(shown_.sequence))) +
           EmployeeName(shown_.personalNo.view());
}

void TfMzPS::RecordKey(int row, std::string& key) {
    // This reads into rec_, so a caller that still needs the record held there has to save it
    // first.
    ReadRecord(row);
    key = rec_.personalNo.str() + ItemKey3(rec_.key) + ItemSeq2(rec_.sequence);
}

void TfMzPS::Help(int) { ShowHelpTopic("\\mz8\\mz", "Priplatky, srazky a konta, odp"); }

// ---- editing ----

void TfMzPS::EditRecord() {
    // In the employee mode rec_ is read again from the current row, so the edit starts from that
    // row and not from a record left by an earlier scan.
    if (StandingItemsFromEmployee() == 1 && CurrentRow >= 1) ReadRecord(CurrentRow);
    // The three fields passed are the ones that identify an item in FindStandingItem.
    EditWith({kItemPersonalNoField, kItemKeyField, kItemSequenceField});
}

void TfMzPS::NewRecord(int code) {
    // The lock "PS" is held from the start of the item to its append: no
    // other station takes the same key and sequence meanwhile.
    const bool forOne = StandingItemsFromEmployee() == 1;
    // The callback below may set this state to 0, because the number is then preset and not typed.
    // The former state is put back after the append so that later edits do not inherit the change.
    const int state = FieldState[kItemPersonalNoField];
    AddUnderLock(code, [&] {
        rec_ = template_;
        if (forOne) {
            rec_.personalNo = own_personal_no_;
            FieldState[kItemPersonalNoField] = 0;
        }
    });
    FieldState[kItemPersonalNoField] = state;
}

void TfMzPS::DeleteRecord(int) {
    if (RowCount < 1 || CurrentRow < 1) return;
    if (!AskYesNo(20, 10, "Zrušit záznam?"_cp)) return;
    ReopenFile();
    TfMZPsk& accounts = fMZPsk();
    // The accounts table is passed along with the items, and the accounts window is marked changed
    // only when the deletion reports true. ChangedFlag makes the next listing by personal numbers
    // sort the file first.
    if (DeleteStandingItem(Table(), CurrentRow, accounts.Accounts())) accounts.MarkChanged();
    ChangedFlag = true;
    Redraw();
}

void TfMzPS::PrepareEditWindow() {
    // Both the typed key and the stored one are tested, so the caption is right whether or not the
    // edit field is already filled. The text form is compared with three digits, as KeyExit leaves
    // it.
    Fields[kItemCentreField].Label = CentreCaption(FieldEditText(kItemKeyField) == "064" || rec_.key == 64);
}

void TfMzPS::ShowDerived(int field, std::string& text) {
    if (field == kItemPersonalNoField) {
        std::string name = StandingItemsFromEmployee() == 1 ? StandingItemsEmployee().name : EmployeeName(text);
        if (name.empty()) name = "NEEXISTUJE";
        // This test comes last so that it overrides the name found above; the 30 blanks wipe the
        // note of a previously valid number.
        if (FieldInvalid[field] == 1) name = std::string(30, ' ');
        SetFieldNote(field, name);
    } else if (field == kItemKeyField) {
        SetFieldNote(field, KeyName(static_cast<std::uint16_t>(StrToIntLoose(text))));
    } else if (field == kItemSequenceField) {
        // The hint belongs to the amount but is shown as the sequence is derived, the field before
        // it. A single blank replaces the hint of an earlier key.
        SetFieldNote(kItemAmountField, hint_.empty() ? " " : hint_);
    }
}

void TfMzPS::PersonalNoExit(std::string& text, bool) {
    // In the employee mode the number was preset by NewRecord, so it is neither checked nor
    // offered for a choice.
    if (StandingItemsFromEmployee() == 1) return;
    // The field counts as invalid until one of the branches below proves the number, and
    // ShowDerived at the end relies on that result to show the name or blanks.
    FieldInvalid[kItemPersonalNoField] = 1;
    const std::string typed = UpperCz(CutBlanksRight(text));
    // A number that exists is taken as typed, also by Enter (the second
    // argument); the list opens on the typed number otherwise, and its Esc
    // leaves the typed text.
    if (names_.Has(typed) && !typed.empty()) {
        FieldInvalid[kItemPersonalNoField] = 0;
    } else {
        const std::string chosen = PickEmployee(kCurrentEmployeeFile, typed);
        if (!chosen.empty()) text = chosen;
        FieldInvalid[kItemPersonalNoField] = chosen.empty() ? 1 : 0;
        // The names are loaded again after the picker so that the lookup in ShowDerived uses the
        // current employees.
        names_.Load();
    }
    SetFieldEditText(kItemPersonalNoField, text);
    ShowDerived(kItemPersonalNoField, text);
}

void TfMzPS::KeyExit(std::string& text, bool) {
    // A key is known when the text is not blank, the number lies in 1 to 400 and its name is not
    // the filler. The range test must stand before the lookup, as key_names_ ends at 400.
    auto known = [this](const std::string& t) {
        const int k = StrToIntLoose(t);
        return !CutBlanks(t).empty() && k > 0 && k <= 400 &&
               key_names_[static_cast<std::size_t>(k)] != FitText("Neznámý klíč"_cp, 24);
    };
    FieldInvalid[kItemKeyField] = known(text) ? 0 : 1;
    // A known key is taken as typed, also by Enter (the second argument).
    if (FieldInvalid[kItemKeyField] == 1) {
        TfCis60& list = fCis60();
        list.OpenList();
        // The code list opens at the typed number in its three-digit form, so 57 looks for "057";
        // without a match it opens at the first row.
        const int at = list.FindKeyPrefix(FormatNumZero("@@@", Real48(StrToIntLoose(text))).substr(0, 3));
        list.GoToRow(at > 0 ? at : 1, static_cast<int>(RowPlacement::kTop));
        list.ShowModal();
        const int row = list.GetCurrentRow();
        if (row > 0) {
            list.ReadRecord(row);
            text = list.Record().key.str();
        }
        list.Finish();
        // The picked key is tested again, because the names were loaded when the list opened and
        // the choice may still be one without a name there.
        FieldInvalid[kItemKeyField] = known(text) ? 0 : 1;
    }
    // The number is taken only now, after the code list may have replaced the text.
    const int key = StrToIntLoose(text);
    if (FieldInvalid[kItemKeyField] == 0 && (SummaryKey(key) || ReservedKey(key))) {
        ShowMessage(SummaryKey(key) ? "Součtový klíč nelze takto vykazovat !"_cp
                                    : "Klíč je rezervován pro penzijní přip. nebo pro životní poj."_cp);
        text.clear();
        FieldInvalid[kItemKeyField] = 1;
    }
    // An accepted key is rewritten to three digits, "64" to "064", the form PrepareEditWindow
    // compares with.
    if (FieldInvalid[kItemKeyField] == 0) text = ItemKey3(static_cast<std::uint16_t>(key));
    // The caption changes in the open window too, as the key is left: the
    // field of an execution holds its claim type.
    SetFieldLabel(kItemCentreField, CentreCaption(key == 64));
    hint_ = HintOf(key);
    SetFieldNote(kItemAmountField, hint_.empty() ? " " : hint_);
    SetFieldEditText(kItemKeyField, text);
    ShowDerived(kItemKeyField, text);
}

void TfMzPS::SequenceExit(std::string& text) {
    const int key = StrToIntLoose(FieldEditText(kItemKeyField));
    // For keys 57 and 66 the sequence is 00 whatever was typed, so a second new item of the same
    // employee with that key and sequence is refused by the check below.
    if (key == 57 || key == 66) text = "00";
    // An existing item would find itself in the duplicate check, so the check is left to new
    // items.
    if (EditExisting) return;
    FieldInvalid[kItemSequenceField] = 0;
    text = UpperCz(text);
    ReopenFile();
    const std::string pno = FieldEditText(kItemPersonalNoField);
    const auto sequence = static_cast<std::uint8_t>(StrToIntLoose(text));
    // The result is a row number, or 0 when the combination is free. On a duplicate the list moves
    // to the existing item so the user can see it.
    if (const std::int32_t row = FindStandingItem(Table(), pno, static_cast<std::uint16_t>(key), sequence)) {
        ShowMessage(std::string(kItemExists));
        text.clear();
        GoToRow(row, static_cast<int>(RowPlacement::kTop));
        FieldInvalid[kItemSequenceField] = 1;
    }
    SetFieldEditText(kItemSequenceField, text);
}

// For a key without a deduction account the typed amount stands. For the others the account window
// is opened from here, the amount confirmed there comes back into the item, and ConfirmRecord
// completes the item's edit.
void TfMzPS::AmountExit(std::string& text) {
    const auto key = static_cast<std::uint16_t>(StrToIntLoose(FieldEditText(kItemKeyField)));
    if (key == 64) {
        const int current = EditExisting ? ChoiceOfClaimType(CutBlanks(FieldEditText(kItemCentreField))) : 0;
        // The type already stored becomes the remembered index under the caption the list below
        // opens with, for example PREDN as 2.
        if (current > 0) ParSet("par\\VYBER.IDX", "POHLEDÁVKA VyberIndex"_cp, FormatNum("####", Real48(current)));
        // Asked until a type is chosen, or until the end of the program is
        // asked for: the item's edit then ends as cancelled, storing nothing.
        int chosen = 0;
        while (chosen < 1 || chosen > 3) {
            chosen = ChooseFromList(30, 10, NoHelp, {"Výživné"_cp, "Přednostní"_cp, "Nepřednostní"_cp},
                                    "POHLEDÁVKA"_cp);
            if (chosen == 0 && os::EndRequested()) {
                CancelledFlag = true;
                if (EditForm()) EditForm()->SetModalResult(forms::ModalResult::kCancel);
                return;
            }
        }
        SetFieldEditText(kItemCentreField, ClaimTypeOfChoice(chosen));
    }
    if (!KeyHasDeductionAccount(key)) return;

    TfMZPsk& accounts = fMZPsk();
    const std::string pno = FieldEditText(kItemPersonalNoField);
    const auto sequence = static_cast<std::uint8_t>(StrToIntLoose(FieldEditText(kItemSequenceField)));
    const long double amount = StrToFloatLoose(text);
    // Only key 64 has a claim type; for other keys the fifth field holds a cost centre, which must
    // not get into the account.
    const std::string claim = key == 64 ? FitText(FieldEditText(kItemCentreField), 5) : std::string(5, ' ');
    if (const int row = accounts.FindAccount(pno, key, sequence)) {
        accounts.ReadRecord(row);
        tDeductionAccount a = accounts.Record();
        a.amount = Real48(amount);
        a.claimType = claim;
        // The changed copy goes through the window's own buffer and is written before EditRecord,
        // so the account opens with the amount just typed.
        std::memcpy(accounts.RecordBuffer().data(), &a, sizeof a);
        accounts.WriteRecord(row);
        accounts.GoToRow(row, static_cast<int>(RowPlacement::kTop));
        accounts.EditRecord();
    } else {
        tDeductionAccount& t = accounts.Template();
        // Template() is a reference into the accounts window. The values prefilled for this one
        // item are undone after NewRecord, or the next account started there would carry this
        // employee's data.
        const tDeductionAccount blank = t;
        t.personalNo = pno;
        t.key = key;
        t.sequence = sequence;
        t.amount = Real48(amount);
        t.claimType = claim;
        // Only a new account of key 342 entered from an employee gets its variable symbol in
        // advance, cut to the ten characters the symbol has.
        if (key == 342 && StandingItemsFromEmployee() == 1)
            t.variableSymbol = fPr().Record().leaveWeeksPerYear.view().substr(0, 10);
        accounts.NewRecord(0);
        t = blank;
    }
    // Cancelling the account cancels the item as well, so a new item is not stored without its
    // account.
    if (accounts.Cancelled()) {
        CancelledFlag = true;
        if (EditForm()) EditForm()->SetModalResult(forms::ModalResult::kCancel);
        return;
    }
    // The amount is read back because it can be changed in the account window; the account's value
    // wins over the typed one.
    text = FormatMask("########.##-", accounts.Record().amount);
    SetFieldEditText(kItemAmountField, text);
    ConfirmRecord();
}

void TfMzPS::KlapkaF2() {
    // F2 can be pressed without leaving the sequence field, so the check of SequenceExit is
    // repeated here. On a duplicate the base class is not reached and nothing is written.
    if (!EditExisting) {
        ReopenFile();
        const auto key = static_cast<std::uint16_t>(StrToIntLoose(FieldEditText(kItemKeyField)));
        const auto sequence = static_cast<std::uint8_t>(StrToIntLoose(FieldEditText(kItemSequenceField)));
        if (FindStandingItem(Table(), FieldEditText(kItemPersonalNoField), key, sequence) > 0) {
            ShowMessage(std::string(kItemExists));
            FieldInvalid[kItemSequenceField] = 1;
            FocusField(kItemSequenceField);
            return;
        }
    }
    TfSoub::KlapkaF2();
}

void TfMzPS::FieldExit(int field, std::string& text) {
    // The base class handles the text first and the field's own rule runs last, so that a
    // correction such as "064" is what remains in the edit field.
    TfSoub::FieldExit(field, text);
    SetFieldEditText(field, text);
    switch (field) {
        case kItemPersonalNoField: PersonalNoExit(text, false); break;
        case kItemKeyField: KeyExit(text, false); break;
        case kItemSequenceField: SequenceExit(text); break;
        case kItemAmountField: AmountExit(text); break;
        default: break;
    }
}

void TfMzPS::FieldAccepted(int field, std::string& text) {
    // Here the number is resolved first and only then passed to the base class, the reverse of
    // FieldExit, so the base sees the employee chosen from the picker. In the employee mode the
    // number takes the ordinary path at the end.
    if (field == kItemPersonalNoField && StandingItemsFromEmployee() == 0) {
        PersonalNoExit(text, true);
        TfSoub::FieldExit(field, text);
        return;
    }
    if (field == kItemKeyField) {
        KeyExit(text, true);
        return;
    }
    FieldExit(field, text);
}

// ---- the keys of the list ----

void TfMzPS::KeyF7(int) { fMZPsk().RecomputeCoefficients(); }

void TfMzPS::KeyF5(int) { ChangeSequence(); }

void TfMzPS::ChangeSequence() {
    if (RowCount < 1 || CurrentRow < 1) return;
    ReopenFile();
    const int row = CurrentRow;
    ReadRecord(row);
    // The item is kept in a copy while the dialog and the lookups run, and is put back into rec_
    // just before writing.
    tStandingItem item = rec_;
    const std::string caption = "Výměna pořadového čísla u OSČ:"_cp + item.personalNo.str() + " " +
                                CutBlanksRight(EmployeeName(item.personalNo.view())) + " KL:" + ItemKey3(item.key) +
                                " PC:" + ItemSeq2(item.sequence) + FormatMask("######.##", item.amount) +
                                Settings().CurrencyCode;
    // A cancelled dialog leaves the item as it is.
    if (!AskValues(20, 10, NoHelp, {"Nové PC (00-99)"_cp, ItemSeq2(item.sequence)}, caption)) return;
    const std::int32_t wanted = StrToIntLoose(DialogResults(1));
    // The sequence is stored and shown with two digits, so only 0 to 99 is accepted; anything else
    // leaves the item as it is.
    if (wanted < 0 || wanted > 99) return;
    const auto sequence = static_cast<std::uint8_t>(wanted);
    // Entering the unchanged number also ends here, because the item finds itself.
    if (FindStandingItem(Table(), item.personalNo.view(), item.key, sequence) > 0) {
        ShowMessage("Tato položka už existuje. Nejdříve ji musíte zrušit nebo změnit její PC."_cp);
        return;
    }
    TfMZPsk& accounts = fMZPsk();
    // The account must be looked up before the item's sequence is overwritten, since it is still
    // filed under the old one.
    const int accountRow =
        KeyHasDeductionAccount(item.key) ? accounts.FindAccount(item.personalNo.view(), item.key, item.sequence) : 0;
    item.sequence = sequence;
    rec_ = item;
    WriteRecord(row);
    ChangedFlag = true;
    // The sort can move the item, so row must not be used after this point.
    SortFile();
    // The account takes the same new sequence; otherwise FindAccount with the item's key would no
    // longer match it.
    if (accountRow > 0) {
        accounts.ReadRecord(accountRow);
        tDeductionAccount a = accounts.Record();
        a.sequence = sequence;
        std::memcpy(accounts.RecordBuffer().data(), &a, sizeof a);
        accounts.WriteRecord(accountRow);
        accounts.MarkChanged();
        accounts.SortFile();
    }
    Redraw();
}

void TfMzPS::AltIClick() {
    // Both values are numbers; Esc rewrites nothing.
    if (!AskValues(20, 10, NoHelp, {"Číslo klíče ML"_cp, "   ", "Nová hodnota"_cp, std::string(10, ' ')},
                   "Přepiš hodnotu klíče"_cp, {1, 2}))
        return;
    const std::int32_t key = StrToIntLoose(DialogResults(1));
    const long double amount = StrToFloatLoose(DialogResults(2));
    const std::string question = " Provést přepis klíče "_cp + ItemKey3(static_cast<std::uint16_t>(key)) +
                                 " na hodnotu " + RemoveBlanks(FormatMask("######.##", Real48(amount)));
    // Only the answer 1 goes on, so both " Ne " and leaving the choice without an answer change
    // nothing.
    if (ChooseFromList(20, 10, NoHelp, {" Ano ", " Ne "}, question) != 1) return;
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        // The rewrite covers each item with this key regardless of employee. Only the amount
        // changes, so number, key and sequence stay in order and no sort is requested.
        if (rec_.key != key) continue;
        rec_.amount = Real48(amount);
        WriteRecord(row);
    }
    Redraw();
}

void TfMzPS::AltJClick() {
    if (StandingItemsFromEmployee() == 1) {
        ShowMessage(std::string(kNotFromEmployee));
        return;
    }
    // This window supplies the amounts, and later the year and month for the generation, so it is
    // finished only at the end, whether or not the user agrees.
    fMzOdp().OpenList();
    fMzOdp().NewRecord(0);
    const tTaxReliefAmounts amounts = fMzOdp().ShownAmounts();
    if (ChooseFromList(20, 10, NoHelp, {"*Ano", "Ne"}, " Provést přepsání částek snižujících daň "_cp) == 1) {
        ListingMode = 0;
        // Pending changes or a nonzero append counter are sorted in first, so the generation works
        // on an ordered file.
        if (ChangedFlag || GetCounterValue() > 0) SortFile();
        std::vector<tEmployee> employees;
        tRecordTable file;
        file.Open(kCurrentEmployeeFile, {.recordSize = sizeof(tEmployee)});
        for (std::int32_t row = 1; row <= file.Count(); ++row) {
            tEmployee e;
            // Rows that cannot be read are skipped, so those employees are not passed to the
            // generation. Unscrambling touches only the copy in memory, not the file.
            if (!file.Read(row, RecordBytes(e)).ok()) continue;
            if (ScrambleSwitch()) UnscrambleEmployee(e);
            employees.push_back(e);
        }
        file.Close();
        GenerateTaxCredits(Table(), employees, amounts, fMzOdp().Year(), fMzOdp().Month());
        // The generation works directly on the table, so the file is reopened before RowCount is
        // used to go to the last row. ChangedFlag requests a sort before the next listing by
        // personal numbers.
        ReopenFile();
        ChangedFlag = true;
        GoToRow(RowCount, static_cast<int>(RowPlacement::kBottom));
    }
    fMzOdp().Finish();
    Redraw();
}

// ---- sorting and finishing ----

void TfMzPS::Finish() {
    // Counterpart of the opening at the start of OpenList; each OpenList needs one Finish.
    fMZPsk().Finish();
    TfEmployeeItemList::Finish();
}

}  // namespace zido

namespace zido {

// ---- the listing ----

namespace {

// The bank data of an account, or blanks.
struct Payee {
    // The defaults are blanks of the columns' widths, so an item without an account still yields
    // its bank columns.
    std::string bankAccount = std::string(20, ' '), bankCode = std::string(4, ' '),
                variableSymbol = std::string(10, ' '), constantSymbol = std::string(4, ' '),
                specificSymbol = std::string(10, ' '), caseNumber, note1, note2;
    // Tells an account with blank fields from no account at all; case number and notes are printed
    // only when it is true.
    bool found = false;
};

Payee PayeeOf(const tDeductionAccount& a) {
    Payee p;
    p.found = true;
    p.bankAccount = a.bankAccount.str();
    p.bankCode = a.bankCode.str();
    p.variableSymbol = a.variableSymbol.str();
    p.constantSymbol = a.constantSymbol.str();
    p.specificSymbol = a.specificSymbol.str();
    p.caseNumber = a.caseNumber.str();
    p.note1 = a.note1.str();
    p.note2 = a.note2.str();
    return p;
}

// For other keys PrintItems does not search the accounts and the bank columns stay blank: 342 is
// listed with its account, 341 is not.
bool ListedWithAccount(std::uint16_t key) {
    return key > 341 || key == 318 || key == 319 || key == 64 || key == 57 || key == 66;
}

}  // namespace

void TfMzPS::K1Click() {
    if (StandingItemsFromEmployee() == 1) {
        ShowMessage(std::string(kNotFromEmployee));
        return;
    }
    // The position chosen is the mode of PrintItems: 1 lists by personal number, 2 by key. Leaving
    // the list without a choice prints nothing.
    const int mode = ChooseFromList(30, 10, NoHelp, {"*osobních čísel"_cp, "klíčů ML"_cp}, " OPIS PODLE "_cp);
    if (mode < 1) return;
    PrintItems(mode);
}

void TfMzPS::PrintItems(int mode) {
    ListingMode = static_cast<std::uint16_t>(mode);
    page_ = 0;
    // The listing by personal numbers takes the file's own order and starts a new group whenever
    // the number changes, so unsorted items would split an employee into several groups.
    if (mode == 1 && (ChangedFlag || GetCounterValue() > 0)) SortFile();
    ReopenFile();
    std::vector<tStandingItem> items;
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        // A deleted item keeps its row, marked by its cost centre. The listing by keys runs
        // without the sort above, so it leaves such rows out here.
        if (mode == 2 && rec_.costCentre.view() == kDeletedItemCentre) continue;
        items.push_back(rec_);
    }
    if (mode == 2)
        std::stable_sort(items.begin(), items.end(), [](const tStandingItem& a, const tStandingItem& b) {
            // The parts have fixed widths, so comparing the joined text orders by key, then
            // number, then sequence. Only the copy in memory is sorted; the file keeps its order.
            return ItemKey3(a.key) + a.personalNo.str() + ItemSeq2(a.sequence) < ItemKey3(b.key) + b.personalNo.str() + ItemSeq2(b.sequence);
        });
    std::vector<tDeductionAccount> accounts;
    {
        tRecordTable& t = fMZPsk().Accounts();
        t.Reopen();
        for (std::int32_t row = 1; row <= t.Count(); ++row) {
            tDeductionAccount a;
            if (t.Read(row, RecordBytes(a)).ok()) accounts.push_back(a);
        }
    }
    auto payeeOf = [&accounts](const tStandingItem& item) {
        // The first account that matches number, key and sequence and is not marked deleted
        // supplies the bank data. An item without one gets the blank Payee.
        if (!ListedWithAccount(item.key)) return Payee{};
        for (const tDeductionAccount& a : accounts)
            if (a.bankAccount.view() != kDeletedAccount && a.personalNo.view() == item.personalNo.view() &&
                a.key == item.key && a.sequence == item.sequence)
                return PayeeOf(a);
        return Payee{};
    };

    const std::string report = mode == 1 ? "MZ62" : "MZ63";
    OpenReport(report, 130);
    ItemListingPages pages("Příplatky, srážky a konta, odpočit.pol."_cp,
                    "  Osč Jméno                        Klíč                     Pč     Částka   Účet                 Kód  Var.symbol K.S. Spec.symbol"_cp,
                    ItemListingPages::kPayeeCsvColumns);
    if (items.empty()) {
        ReportLine("Nejsou data");
    } else {
        long double subtotal = 0, total = 0;
        std::string group;
        std::string name;
        std::string lastPersonalNo;
        bool first = true;
        for (const tStandingItem& item : items) {
            const std::string value = mode == 1 ? item.personalNo.str() : ItemKey3(item.key);
            // A change of number or key closes the group; first prevents a total before any item.
            // Amounts 100 and 50 in one group and 30 in the next print 150 here, and after the
            // loop 30 and the total 180.
            if (!first && value != group) {
                pages.Total(subtotal, std::string(60, ' '));
                total += subtotal;
                subtotal = 0;
            }
            group = value;
            first = false;
            // The name is looked up only when the number differs from the previous item's, which
            // saves repeated lookups within an employee's items.
            if (item.personalNo.str() != lastPersonalNo) {
                lastPersonalNo = item.personalNo.str();
                name = EmployeeName(item.personalNo.view());
                if (name.empty()) name = std::string(30, ' ');
            }
            const Payee p = payeeOf(item);
            std::string keyName = KeyName(item.key).substr(0, 19);
            // For key 64 the fifth field holds the claim type. Thirteen characters of the name, a
            // blank and the five-character type make 19, the width of the other names.
            if (item.key == 64) keyName = KeyName(item.key).substr(0, 13) + " " + item.costCentre.str();
            const std::string name28 = FitText(name, 28).substr(0, 28);
            pages.Line(item.personalNo.str() + " " + name28 + " " + ItemKey3(item.key) + " " + keyName + "  " +
                       ItemSeq2(item.sequence) + FormatNumZero("##########.##", item.amount) + " " + FitText(p.bankAccount, 20) +
                       " " + FitText(p.bankCode, 4) + " " + FitText(p.variableSymbol, 10) + " " +
                       FitText(p.constantSymbol, 4) + " " + FitText(p.specificSymbol, 10));
            std::string csvAmount = FormatNumZero(mode == 1 ? "#########.##" : "##########.##", item.amount);
            // The CSV columns are parted by semicolons, so the amount can use a decimal comma:
            // 12.50 is written as 12,50.
            std::replace(csvAmount.begin(), csvAmount.end(), '.', ',');
            pages.Csv(item.personalNo.str() + ";" + name28 + ";" + ItemKey3(item.key) + ";" + KeyName(item.key).substr(0, 19) +
                      ";" + ItemSeq2(item.sequence) + ";" + csvAmount + ";" + p.bankAccount + ";" + p.bankCode + ";" +
                      p.variableSymbol + ";" + p.constantSymbol + ";" + p.specificSymbol);
            subtotal += static_cast<long double>(item.amount);
            const bool legal = item.key == 57 || item.key == 64 || item.key == 66;
            const bool contract = mode == 2 && (item.key == 318 || item.key == 319);
            // Keys 57, 64 and 66 get the extra lines in both listings, 318 and 319 only in the
            // listing by keys and with a different label.
            if (p.found && (legal || contract)) {
                // The lead of 5 + 1 + 28 + 1 = 35 blanks spans the number and name columns, so the
                // extra lines start under the key.
                const std::string lead = std::string(5, ' ') + " " + std::string(28, ' ') + " ";
                if (!CutBlanks(p.caseNumber + p.note1).empty())
                    pages.Line(lead + (legal ? "Č.J.: "_cp : "Č.S.: "_cp) + p.caseNumber + " " + p.note1);
                // Six blanks stand for the label and 30 for the case number, which places the
                // second note under the first.
                if (!CutBlanks(p.note2).empty()) pages.Line(lead + std::string(6, ' ') + std::string(30, ' ') + " " + p.note2);
            }
        }
        // The last group has no following item to close it, so its subtotal is printed and added
        // here, before the grand total.
        pages.Total(subtotal, std::string(60, ' '));
        total += subtotal;
        pages.Total(total, std::string(60, ' '));
    }
    // The mode returns to 0, the value it has outside a listing, and the report is closed before
    // it is shown.
    ListingMode = 0;
    CloseReport();
    ShowReport(report);
}

}  // namespace zido
