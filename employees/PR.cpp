// The employee list window.
#include "employees/PR.h"

#include <algorithm>
#include <optional>

#include "employees/EmployeeScramble.h"
#include "employees/MzKonta.h"
#include "employees/MzPS.h"
#include "employees/PersonalNumbers.h"
#include "platform/os/end_request.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Help.h"

namespace zido {

namespace {

constexpr int kLeaveAverageField = 16;
constexpr int kPersonalNoField = 1;
constexpr int kNameField = 2;
constexpr int kChipField = 108;

const std::string kListKeyLine =
    "F1,Ctrl+F1,Alt+F1=help F4,F5=nový Mezera=opr. F8=zruš F10=menu  F6=PS,odpočty F7=konta prac. "_cp +
    "F9=přepíná sviť dle jmen/osč  Alt+F6=nár.dovol. Enter=zvol Esc=konec "_cp;
const std::string kEditKeyLine =
    "F1,Ctrl+F1,Alt+F1=help F5=přiděl osč. F3,F9=dej čip  F4=další údaje F6=PS F7=konta "_cp +
    "Alt+F6=nár.dovol. F12=opakuj Ctrl+F9=kalkul. F2=zápis Esc=nic"_cp;

}  // namespace

TfPr::TfPr() : TfSoub("fPr") {}

TfPr& fPr() {
    static TfPr window;
    return window;
}

void PickEmployeesOneByOne(std::string_view file, std::string_view helpLine,
                           const std::function<void(const tEmployee&)>& picked) {
    TfPr& list = fPr();
    list.OpenList(file);
    list.SetHelpLine(std::string(helpLine));
    list.Redraw();
    for (;;) {
        list.ShowModal();
        const int record = list.PickedRecord();
        if (record < 1 || os::EndRequested()) break;
        list.ReadEmployee(record);
        const tEmployee e = list.Record();
        picked(e);
    }
    list.Finish();
}

void TfPr::SetLeaveAverageUnit(bool perHour) {
    leave_average_per_hour_ = perHour;
    SetFieldLabel(kLeaveAverageField, std::string(LeaveAverageCaption(perHour)));
    ColumnTitles[kLeaveAverageField] = perHour ? "Pr.dov/hod" : "Pr.dov/den";
}

void TfPr::OpenList(std::string_view file) {
    employee_file_ = std::string(file);
    name_order_on_ = false;
    name_order_.clear();
    // An archive of a year ("mzprYYYY.dta") shows its cards by that year's
    // unit, the current file by the processing period's.
    const std::string upper = UpperCz(file);
    const bool archive = upper.size() == 12 && upper.starts_with("MZPR") && upper.ends_with(".DTA") &&
                         upper.find_first_not_of("0123456789", 4) == 8;
    const bool perHour = archive ? LeaveAveragePerHour(StrToIntLoose(upper.substr(4, 4))) : LeaveAveragePerHour();

    DeclareFields(kEmployeeFields);
    // The header line above the fields and the names beside the codes.
    Fields[kPersonalNoField].HelpColumn = 1;
    Fields[kPersonalNoField].HelpRow = 1;
    // As wide as the row up to the chip's caption.
    Fields[kPersonalNoField].HelpText = std::string(64, ' ');
    for (const auto& [field, width] : {std::pair{9, 18}, std::pair{10, 20}, std::pair{11, 24}, std::pair{34, 20}}) {
        tSoubField& f = Fields[static_cast<std::size_t>(field)];
        f.HelpColumn = static_cast<std::uint8_t>(f.LabelColumn + f.Label.size() + f.Width + 2);
        f.HelpRow = f.EditRow;
        f.HelpText = std::string(static_cast<std::size_t>(width), ' ');
    }
    UseRecordBuffers(rec_, shown_);
    // The grid shows fields 1 to 80 under titles of their own.
    ColumnCount = kEmployeeColumns;
    ColumnTitles.assign(kEmployeeColumns + 1, std::string());
    for (int i = 1; i <= kEmployeeColumns; ++i) ColumnTitles[i] = std::string(kEmployeeColumnTitles[i - 1]);
    SetLeaveAverageUnit(perHour);
    TitlesGiven = true;

    Setup({.file = employee_file_,
           .listCaption = "Pracovníci"_cp,
           .listKeyLine = kListKeyLine,
           .editCaption = "Pracovníci"_cp,
           .editKeyLine = kEditKeyLine,
           .list = {1, 1, 100, 35},
           .edit = {1, 1, 100, 35},
           .listColour = 0xE0FFE0,
           .editColour = 0xD0FFD0,
           .startRow = 99999,
           .counter = AppendCounter::Kept,
           .keyOrder = KeyOrderMode::Physical});
    SetCaption("Pracovníci"_cp);
    lhled->SetCaption("Hledej jméno"_cp);
    // A record is saved with F2 only: the last field leads back to the first.
    WrapFields = true;
    // Fields added to the record later stand among the first ones on the
    // card (the start date beside the hiring date): the cursor goes the
    // way the card reads.
    MoveOrder = FieldOrder::kPlaced;
    PackFields();
    template_ = rec_;
    AddRecordCommands();
    // The listings of the popup menu.
    AddListingMenu();
}

// ---- the picker ----

int TfPr::PickedRecord() const {
    if (CurrentRow < 1 || CurrentRow > RowCount) return -1;
    return RecordOfRow(CurrentRow);
}

void TfPr::ReadEmployee(int recordNumber) { ReadRecord(recordNumber); }

bool TfPr::SortEmployees(const EmployeeSortOptions& options) {
    const EmployeeSortOutcome outcome = SortEmployeeFile(Table(), options);
    if (!outcome.ran) return false;
    ReopenFile();
    if (!outcome.result.ok()) {
        FlashMessageTimed("Chyba pri sortu", 2000);
        return false;
    }
    ChangedFlag = false;
    name_order_on_ = false;
    name_order_.clear();
    return true;
}

void TfPr::EncryptAll() {
    if (AlreadyScrambled(employee_file_)) {
        ShowMessage("Soubor "_cp + employee_file_ + " je už zašifrovaný, znovu se nepřevádí."_cp);
        return;
    }
    ScrambleStoredRecords();
    MarkScrambled(employee_file_);
    Redraw();
}

// ---- the name order ----

int TfPr::RecordOfRow(int row) const {
    if (!name_order_on_ || row < 1 || row > static_cast<int>(name_order_.size())) return row;
    return name_order_[static_cast<std::size_t>(row - 1)].record;
}

ListRecord TfPr::RecordOfShownRow(ShownRow row) { return TfSoub::RecordOfShownRow(ShownRow(RecordOfRow(row.n))); }

int TfPr::RowOfRecord(int record) const {
    if (!name_order_on_) return record;
    for (std::size_t i = 0; i < name_order_.size(); ++i)
        if (name_order_[i].record == record) return static_cast<int>(i) + 1;
    return record;
}

void TfPr::BuildNameOrder() {
    name_order_.clear();
    name_order_.reserve(static_cast<std::size_t>(RowCount));
    const tRecordTable::ReadAhead scan = Table().ReadInSequence();
    for (int i = 1; i <= RowCount; ++i) {
        ReadRow(i);
        name_order_.push_back({CzechSortKey(shown_.name.view()).substr(0, 30), i});
    }
    // Equal names keep the order of their records.
    std::sort(name_order_.begin(), name_order_.end(), [](const NameEntry& a, const NameEntry& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.record < b.record;
    });
}

// F6 and F7: the standing items and the payout account of the employee of
// the row, or of the edit window's record.
void TfPr::KeyF6(int) {
    if (picking_ || CurrentRow < 1 || CurrentRow > RowCount) return;
    ReadRecord(RecordOfRow(CurrentRow));
    ShowStandingItemsOf(rec_);
}
void TfPr::KeyF7(int) {
    if (picking_ || CurrentRow < 1 || CurrentRow > RowCount) return;
    ReadRecord(RecordOfRow(CurrentRow));
    ShowPayoutAccountOf(rec_);
}
void TfPr::FieldF6(int) {
    if (!picking_) ShowStandingItemsOf(rec_);
}
void TfPr::FieldF7(int) {
    if (!picking_) ShowPayoutAccountOf(rec_);
}

void TfPr::KeyF9(int) {
    if (RowCount < 1) return;
    // The same employee stays current.
    const int current = RecordOfRow(CurrentRow);
    BuildNameOrder();
    name_order_on_ = !name_order_on_;
    GoToRow(RowOfRecord(current), static_cast<int>(RowPlacement::kKeepGridRow));
    Redraw();
}

// ---- the list's operations ----

int TfPr::ColumnField(int column) { return column >= 1 && column <= kEmployeeColumns ? column : 0; }

void TfPr::RowText(int row, std::string& text) { TfSoub::RowText(RecordOfRow(row), text); }

void TfPr::SearchText(int row, std::string& text) {
    ReadRow(RecordOfRow(row));
    text = UpperCz(StripDiacritics(shown_.name.view()));
}

void TfPr::RecordKey(int row, std::string& key) {
    ReadRecord(row);
    key = rec_.personalNo.str();
}

void TfPr::PicturePath(int, std::string& path) {
    ReadRecord(RecordOfRow(CurrentRow));
    path = DataPath(rec_.personalNo.str() + ".jpg");
}

template <class F>
void TfPr::OnCurrentRecord(F f) {
    const int row = CurrentRow;
    CurrentRow = RecordOfRow(row);
    ScopeExit back([this, row] { CurrentRow = row; });
    f();
}

void TfPr::EditRecord() {
    if (RowCount < 1) return;
    ReopenFile();
    OnCurrentRecord([this] {
        ReadRecord(CurrentRow);
        saved_activity_kind_ = rec_.activityKind.str();
        saved_daily_hours_ = rec_.dailyHours.value();
        // The personal number of an employee is not changed here.
        FieldState[kPersonalNoField] = 0;
        ScopeExit editable([this] { FieldState[kPersonalNoField] = 1; });
        TfSoub::EditRecord();
    });
    Redraw();
    CloseLookupsAndFlush();
}

void TfPr::NewRecord(int code) { AddEmployee(code, Proposal::Typed); }

void TfPr::KeyF5(int code) {
    if (!WhoHoldsFile(FilePath()).empty()) {
        ShowMessage("Soubor užívá jiný uživatel, proto F5 nelze provést."_cp);
        return;
    }
    AddEmployee(code, Proposal::Assigned);
}

void TfPr::AddEmployee(int code, Proposal proposal) {
    saved_activity_kind_ = "     ";
    saved_daily_hours_ = 0;
    // Two stations never add employees at once: the second is told who
    // adds and adds nothing.
    const std::string lock = DataPath(std::string(kAddEmployeeLock));
    if (const std::string holder = WhoHoldsFile(lock); !holder.empty()) {
        ShowMessage("Nového pracovníka právě přidává jiný uživatel: "_cp + holder);
        return;
    }
    const LockResult locked = LockDataFile(lock, "W");
    if (locked == LockResult::GaveUp) return;
    ScopeExit unlock([&] {
        if (locked == LockResult::Granted) UnlockDataFile(lock);
    });
    ReopenFile();
    // The list goes back to the file's order: the new employee's row is
    // the file's last.
    name_order_on_ = false;
    rec_ = template_;
    if (proposal == Proposal::Assigned) rec_.personalNo = AssignPersonalNumber();
    TfSoub::NewRecord(code);
    Redraw();
    CloseLookupsAndFlush();
}

std::vector<std::string> TfPr::FileKeys() {
    Table().Reopen();
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(Table().Count()));
    tEmployee e;
    const tRecordTable::ReadAhead scan = Table().ReadInSequence();
    for (std::int32_t row = 1; row <= Table().Count(); ++row) {
        if (!Table().Read(row, RecordBytes(e))) continue;
        if (!StoredEmployeeIsDeleted(e)) keys.push_back(e.personalNo.str());
    }
    return keys;
}

bool TfPr::PersonalNoExists(std::string_view personalNo) {
    const std::vector<std::string> keys = FileKeys();
    return std::find(keys.begin(), keys.end(), personalNo) != keys.end();
}

std::string TfPr::AssignPersonalNumber() {
    for (;;) {
        // A cancelled question gives the empty prefix.
        const bool given =
            AskValues(28, 2, NoHelp, {" Os.číslo má začínat znaky "_cp, "    "}, "Přidělení osobního čísla "_cp);
        const std::string prefix = given ? SeriesPrefix(DialogResults(1)) : std::string();
        // The keys of the file as it is now, under the lock of adding:
        // what other stations appended and deleted records not yet sorted
        // away included.
        if (const std::optional<std::string> number = ProposePersonalNumber(prefix, FileKeys())) return *number;
        ShowMessage("Plná řada"_cp);
    }
}

void TfPr::FieldF5(int field) {
    if (field != kPersonalNoField || EditExisting) return;
    if (!WhoHoldsFile(FilePath()).empty()) {
        ShowMessage("Soubor užívá jiný uživatel, proto F5 nelze provést."_cp);
        return;
    }
    SetFieldEditText(kPersonalNoField, AssignPersonalNumber());
    FocusField(kNameField);
}

void TfPr::DeleteRecord(int) {
    if (RowCount < 1) return;
    if (!AskYesNo(0, 0, "Zrušit záznam?"_cp)) return;
    std::string personalNo;
    OnCurrentRecord([&] {
        ReadRecord(CurrentRow);
        personalNo = rec_.personalNo.str();
        WriteProtocol("          Zrušení pracovníka osč.: "_cp + personalNo);
        rec_ = DeletedEmployee();
        WriteRecord(CurrentRow);
    });
    ChangedFlag = true;
    Redraw();
    if (!AskYesNo(0, 0, "Zrušit také PS,odpočty ?"_cp)) return;
    for (EmployeeSortJob job :
         {EmployeeSortJob::StandingItems, EmployeeSortJob::DeductionAccounts, EmployeeSortJob::PayoutAccounts})
        DropEmployeeItems(job, personalNo);
}

void TfPr::Help(int) { ShowHelpTopic("\\mz8\\pr", "Aktualizace pracovniku"); }

void TfPr::ShowOrder1(int) {
    ShowHelpTopic("\\mz8\\mz_ovl", "FUNKČNÍ KLÁVESY V ROLOVACÍM REŽIMU - Pracovníci"_cp);
}

void TfPr::FieldAltF1(int) {
    ShowHelpTopic("\\mz8\\mz_ovl", "FUNKČNÍ KLÁVESY V AKTUALIZAČNÍM REŽIMU - Pracovníci"_cp);
}

void TfPr::FieldF3(int) {
    const auto* read = Modules().Find(handover::kReadChipCode);
    if (!read || !*read) {
        ShowNotAvailable("Čip"_cp);
        return;
    }
    if (const std::optional<std::string> chip = (*read)()) SetFieldEditText(kChipField, *chip);
}

void TfPr::FieldF9(int) { SetFieldEditText(kChipField, ParGet("par\\sys.par", "KodCipu")); }

void TfPr::ScrambleRecord() { ScrambleEmployee(DisplayBufferFlag ? shown_ : rec_); }
void TfPr::UnscrambleRecord() { UnscrambleEmployee(DisplayBufferFlag ? shown_ : rec_); }

}  // namespace zido
