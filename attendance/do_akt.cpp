// The attendance window of a month.
#include "attendance/do_akt.h"

#include <algorithm>
#include <map>
#include <optional>
#include <cstring>
#include <utility>
#include <vector>

#include "attendance/ACSterm.h"
#include "attendance/AbsenceCodes.h"
#include "attendance/AttendanceFills.h"
#include "attendance/AttendanceRecapRules.h"
#include "attendance/DoPlanSm.h"
#include "attendance/mzdo.h"
#include "employees/EmployeeScramble.h"
#include "employees/pr_rol.h"
#include "platform/forms/keys.h"
#include "platform/forms/string_grid.h"
#include "platform/os/end_request.h"
#include "registers/Kalendar.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/csv.h"
#include "services/common/fileops.h"
#include "services/common/filesort.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/AttendanceRecap.h"
#include "services/records/AttendanceTime.h"
#include "services/scope_exit.h"
#include "ui/base/Handovers.h"
#include "ui/base/PopupItems.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr std::string_view kAttendanceEmployeeFile = "pr2000.dta";
constexpr std::string_view kAttendanceHelpFile = "\\do\\do_ovl";
constexpr std::string_view kNoPermission = "K této akci nemáte oprávnění."_cpv;

// A break above one hour is a break typed in minutes: it becomes half an hour.
bool BreakTooLong(long double hm) { return TimeToMinutes(hm) > 60; }

std::string HourMinutesText(Real48 hm) { return FormatNum("##.##", hm); }

// The two arrivals and departures and the break, asked under `title` with
// the day's own values shown; a break above an hour becomes half an hour.
// Nothing when the question is left.
std::optional<ArrivalFillValues> AskArrivalTimes(const tAttendanceDay& shown, std::string_view title) {
    // The answers come back as DialogResults 1 to 5 in the order of the caption and value pairs.
    if (!AskValues(10, 10, NoHelp,
                   {"Příchod"_cp, HourMinutesText(shown.arrival1), "Odchd", HourMinutesText(shown.departure1),
                    "Příchod"_cp, HourMinutesText(shown.arrival2), "Odchd", HourMinutesText(shown.departure2),
                    "Přestávka"_cp, HourMinutesText(shown.breakTime)},
                   title))
        return std::nullopt;
    // A typed 45 reads as 45 hours, 2700 minutes, and so becomes 0.30. A break of 1.00 is exactly
    // 60 minutes and stays.
    const long double pause = StrToFloatLoose(DialogResults(5));
    return ArrivalFillValues{.arrival1 = StrToFloatLoose(DialogResults(1)),
                             .departure1 = StrToFloatLoose(DialogResults(2)),
                             .arrival2 = StrToFloatLoose(DialogResults(3)),
                             .departure2 = StrToFloatLoose(DialogResults(4)),
                             .breakTime = BreakTooLong(pause) ? 0.30L : pause};
}

// The order of two day records' bytes: personal number and day as the
// key text, compared without building it (a sort compares millions of
// times). Days outside 0..99 never reach the sort.
struct DayKeyBytes {
    // Up to five characters of the personal number and two digits of the day, so seven of the
    // eight bytes are used at most.
    char bytes[8];
    std::size_t size;
    explicit DayKeyBytes(const char* record) {
        // The personal number is a string with its length in front and must stay the first field
        // of the record, because its length is read from byte 0. The length is capped at 5, so a
        // damaged length byte cannot write past the buffer.
        size = std::min<std::size_t>(static_cast<unsigned char>(record[0]), 5);
        std::memcpy(bytes, record + 1, size);
        std::int32_t day = 0;
        // Copied instead of read through a pointer, as the record's bytes need not be aligned for
        // an integer.
        std::memcpy(&day, record + offsetof(tAttendanceDay, day), sizeof day);
        day = std::clamp<std::int32_t>(day, 0, 99);
        bytes[size++] = static_cast<char>('0' + day / 10);
        bytes[size++] = static_cast<char>('0' + day % 10);
    }
    // The view points into this object and must not outlive it. In DayBytesBefore both temporaries
    // last until the comparison is done.
    std::string_view view() const { return {bytes, size}; }
};
bool DayBytesBefore(const char* a, const char* b) { return DayKeyBytes(a).view() < DayKeyBytes(b).view(); }

// The plans of the open shift-plan window by key.
ShiftPlanLookup PlansOfWindow(TfDoPlanSm& plans) {
    // The lookup keeps a reference to the window, so it may be used just while that window is
    // open. It reads the found plan into the window's own record and hands back a copy.
    return [&plans](std::string_view key) -> std::optional<tShiftPlan> {
        const int row = plans.FindKey(key);
        if (row < 1 || row > plans.GetRowCount()) return std::nullopt;
        plans.ReadRecord(row);
        return plans.Record();
    };
}

// The retry a missing plan's message ends with when a fill needs it.
constexpr std::string_view kPlanRetry = ". Doplňte si ho a akci vytvoření souboru pro docházku opakujte."_cpv;

// The plans of the groups a fill meets, each looked up once, from the
// shift-plan window opened for the fill and closed after it.
class GroupPlans {
public:
    // Keeps a reference to the period, not a copy; the period must live as long as this object.
    explicit GroupPlans(const AttendanceMonthPeriod& period) : period_(period) {}
    // Closes the window just when Open was called. A fill whose question was left never opened it.
    ~GroupPlans() {
        if (open_) fDoPlanSm().Finish();
    }
    GroupPlans(const GroupPlans&) = delete;
    GroupPlans& operator=(const GroupPlans&) = delete;
    void Open() {
        fDoPlanSm().OpenPlans();
        open_ = true;
    }
    // The plan of an employee's group ("A" of "A   ..."); `first` tells
    // whether the group was met now for the first time.
    const GroupShiftPlan& Of(std::string_view group, bool& first) {
        // Groups are told apart by the first character that is not blank.
        const std::string letter = RemoveBlanks(group).substr(0, 1);
        auto there = plans_.find(letter);
        first = there == plans_.end();
        // A group whose plan is missing is stored as well, so it is not looked up again for each
        // of its days. The returned reference stays good while more groups are added, because a
        // map does not move its entries.
        if (first) there = plans_.emplace(letter, ShiftPlanOfGroup(group, period_, PlansOfWindow(fDoPlanSm()), kPlanRetry)).first;
        return there->second;
    }

private:
    const AttendanceMonthPeriod& period_;
    std::map<std::string, GroupShiftPlan> plans_;
    bool open_ = false;
};

// These captions serve twice: as items of the F7 menu and as titles of the scope question that
// follows.
constexpr std::string_view kActionBreak = "Doplnit jen přestávku"_cpv;
constexpr std::string_view kActionArrivals = "Doplnit Příchod,odchod,přest."_cpv;
constexpr std::string_view kActionPlan = "Doplnit plán směn"_cpv;
constexpr std::string_view kActionClearArrivals = "Smazat Příchod,odchod,přest."_cpv;
constexpr std::string_view kActionClearPlan = "Smazat plán směn"_cpv;

}  // namespace

Tfdo_akt::Tfdo_akt() : TfSoub("fdo_akt") {
    SetCaption("Zpracování docházky"_cp);
    SetUpPopupItems(PopupMenu1, {{"A1", "Opis", [this] { PrintDays(); }, true},
                                 {"b1", "Přehled"_cpv, [this] { PrintOverview(); }, true},
                                 {"c1", "&Export dat pro mistra", [this] { ExportForForeman(); }, true},
                                 {"d1", "&Vrať data od mistra"_cpv, [this] { ReturnFromForeman(); }, true},
                                 {"e1", "Načtení docházky z vrátnice"_cpv, [this] { ImportGatehouse(); }, true},
                                 {"f1", "Vytvoř soubor pro mzdy"_cpv, [this] { MakeRecap(); }, true},
                                 {"g1", "Přepiš časy o hodinu"_cpv, [this] { ShiftTimes(); }, true}});
    const std::pair<const char*, char> shortcuts[] = {{"A1", 'O'}, {"b1", 'P'}, {"c1", 'E'}, {"d1", 'V'}};
    // A name that is not in the menu is passed over without a message.
    for (const auto& [name, letter] : shortcuts)
        if (forms::MenuItem* item = PopupMenu1.Find(name)) item->SetShortCut(forms::kCtrlCode + letter);
}

Tfdo_akt& fdo_akt() {
    static Tfdo_akt window;
    return window;
}

// ---------------------------------------------------------------------------
// Opening and closing.

void Tfdo_akt::OpenMonth(std::string_view name) {
    std::string file(name);
    // The extension decides the mode. A name ending in DTA, in either case, is the foreman's file,
    // and foreman_ later bars F4, deleting and the fills that touch the plan.
    foreman_ = file.size() >= 3 && UpperCz(file.substr(file.size() - 3)) == "DTA";
    std::string month, year;
    if (foreman_) {
        // The foreman's name holds the month in characters 3 and 4 and the year in 5 and 6. A name
        // too short for them leaves the text empty.
        month = file.size() >= 4 ? file.substr(2, 2) : std::string();
        year = file.size() >= 6 ? file.substr(4, 2) : std::string();
    } else {
        // Any path is cut off by keeping the last 12 characters, eight of name, a dot and three of
        // extension. The month is then in characters 5 and 6 and the year in 7 and 8, so a name
        // ending in 0324 before the dot gives "03" and "24".
        if (file.size() > 12) file = file.substr(file.size() - 12);
        month = file.size() >= 6 ? file.substr(4, 2) : std::string();
        year = file.size() >= 8 ? file.substr(6, 2) : std::string();
    }
    month_ = month;
    // month_ and year_ hold the year in four digits for dates and titles, while period_ keeps the
    // two digits of the file name.
    year_ = "20" + year;
    period_ = AttendanceMonthPeriod{};
    period_.month = month;
    period_.year = year;
    period_.days = AttendanceMonthDays(StrToIntLoose(month), StrToIntLoose(year));
    period_.holiday = WeekdayHolidays(month, year, period_.days);
    new_employee_done_ = false;
    // -1 means that the length of the sorted part is not known yet; FindAttendanceDay then scans
    // the file.
    sorted_rows_ = -1;
    new_row_ = 0;

    DeclareFields(kAttendanceDayFields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = file,
           .listCaption = "Zpracování docházky"_cp,
           .listKeyLine = " F1,Ctrl+F1=help F3=najdi Mezera=oprav F4=přidej F5=doplň přích.,odch. "_cp +
                          "D,N,M,O,P,R,S,U,V,A,E=doplň volno X=smaž volno F7=aut.doplň úd.  F6=promítni soub "_cp +
                          "F2=kontrola F9=výpočet F11=vytv.soub.pro mzdy Esc=ven"_cp,
           .editCaption = " Docházka "_cp,
           .editKeyLine = " F2=zapiš  Esc=ven "_cp,
           .list = {1, 2, 80, 24},
           .edit = {1, 1, 80, 27},
           .orderFiles = OrderFileMode::Kept});
    PackFields();
    // The record packed from the freshly declared fields is kept as the blank that NewRecord
    // starts from.
    template_ = rec_;
    // A failure here is shown, but the month stays open.
    ShowFailures(employees_.Open(kAttendanceEmployeeFile, {.recordSize = static_cast<std::int32_t>(sizeof(tEmployee))}));
}

void Tfdo_akt::CloseMonth() {
    // The sort still needs the month's table, so it comes before Finish. When no month is open,
    // the sort is left out.
    ShowFailures(employees_.Close());
    if (Table().InUse()) SortMonth();
    Finish();
}

// ---------------------------------------------------------------------------
// The order of the file.

Tfdo_akt::MonthScan Tfdo_akt::ScanMonth() {
    // Finds how many rows from the top are in key order and whether the file needs a sort at all.
    // With days 1, 2, 4, 3 of one employee sortedRows is 3 and clean is false.
    MonthScan scan;
    scan.sortedRows = RowCount;
    // The read-ahead lasts as long as this object, so it has to stay alive through the loop.
    const tRecordTable::ReadAhead ahead = Table().ReadInSequence();
    tAttendanceDay d{};
    std::string before;
    bool ordered = true;
    for (int r = 1; r <= RowCount; ++r) {
        if (!Table().Read(r, RecordBytes(d))) {
            // A row that cannot be read is no row of the order.
            if (ordered) scan.sortedRows = r - 1;
            scan.clean = false;
            break;
        }
        std::string key = AttendanceDayKey(d);
        // Equal keys count as ordered; just a key smaller than the one before it ends the sorted
        // part.
        if (ordered && r > 1 && key < before) {
            ordered = false;
            scan.sortedRows = r - 1;
            scan.clean = false;
        }
        // A deleted day or a day outside the month makes the file unclean even in perfect order,
        // because the sort is what removes it. The scan goes on, since the sorted part may still
        // grow.
        if (IsDeletedAttendanceDay(d) || d.day < 1 || d.day > period_.days) scan.clean = false;
        if (!ordered && !scan.clean) break;
        before = std::move(key);
    }
    return scan;
}

MonthSortOutcome Tfdo_akt::SortMonth() {
    const std::string path = FilePath();
    // Without an open file there is nothing to sort, and this counts as sorted.
    if (path.empty()) return MonthSortOutcome::AlreadySorted;
    // Another station reads the file meanwhile: its rows must not move
    // under it. A later closing sorts.
    if (!WhoHoldsFile(path).empty()) return MonthSortOutcome::HeldElsewhere;
    const LockResult lock = LockDataFile(path, "W");
    if (lock == LockResult::GaveUp) return MonthSortOutcome::HeldElsewhere;
    // When the lock was neither granted nor given up, the sort goes on and nothing is unlocked.
    // path is declared before this guard, so it still exists when the guard runs on any way out.
    ScopeExit unlock([&path, locked = lock == LockResult::Granted] {
        if (locked) UnlockDataFile(path);
    });
    // The days other stations appended are counted in.
    ReopenFile();
    // A clean file is not rewritten. The scan must come after the reopening, otherwise it would
    // miss rows added by others.
    if (ScanMonth().clean) {
        sorted_rows_ = RowCount;
        return MonthSortOutcome::AlreadySorted;
    }
    SortParams params;
    params.recordSize = static_cast<std::int32_t>(sizeof(tAttendanceDay));
    // Two records of the same employee and day keep the order they had in the file.
    params.equalKeys = EqualKeys::FirstAddedFirst;
    const int days = period_.days;
    // A day that cannot be read ends the sort before anything is written:
    // the new file would lack it.
    struct DayUnread {
        std::string message;
    };
    SortResult sorted;
    try {
        sorted = SortIntoFile(
            params,
            [&](tSrtRecord& sort) {
                const tRecordTable::ReadAhead ahead = Table().ReadInSequence();
                tAttendanceDay d{};
                for (int r = 1; r <= RowCount && !sort.Failed(); ++r) {
                    // Throwing leaves SortIntoFile from inside its input step; the handler below
                    // turns the reason into a failed result, which is told like any other sort
                    // error.
                    if (const Status s = Table().Read(r, RecordBytes(d)); !s) throw DayUnread{s.error()};
                    // Here deleted days and days outside the month leave the file for good. It
                    // also keeps the days within what DayBytesBefore can compare.
                    if (d.day < 1 || d.day > days || IsDeletedAttendanceDay(d)) continue;
                    sort.Add(&d);
                }
            },
            SortLess(DayBytesBefore), path);
    } catch (const DayUnread& unread) {
        sorted.status = -1;
        sorted.message = unread.message;
    }
    // The file is opened again whether the sort succeeded or not, before the result is looked at,
    // so that the window works with what is now on the disk.
    ReopenFile();
    if (!sorted.ok()) {
        ShowMessage("Soubor "_cp + FileName + " nelze setřídit: "_cp + sorted.message);
        // The order is unknown after a failure, so the next search measures it again.
        sorted_rows_ = -1;
        return MonthSortOutcome::Failed;
    }
    sorted_rows_ = RowCount;
    ChangedFlag = false;
    // Rows have moved and some may be gone, so a visible grid is set up anew.
    if (sgRol->Showing()) SetupGrid();
    return MonthSortOutcome::Sorted;
}

// Gives the row of a key between lo and hi, or -1. It searches the sorted part by halving and the
// rest row by row. With 600 sorted rows of 631 the halving covers 1 to 600 and the scan 601 to
// 631. Deleted days are found too, so the callers test for them.
int Tfdo_akt::FindAttendanceDay(std::string_view key, int lo, int hi) {
    if (sorted_rows_ < 0) sorted_rows_ = ScanMonth().sortedRows;
    hi = std::min(hi, RowCount);
    lo = std::max(lo, 1);
    if (lo > hi) return -1;
    tAttendanceDay d{};
    // Reads into a local record, so that a search leaves rec_ as it was.
    const auto keyOfRow = [this, &d](std::int32_t r) {
        if (!Table().Read(r, RecordBytes(d))) return std::string();
        return AttendanceDayKey(d);
    };
    // When the range starts behind the sorted part, this is below lo; the halving is skipped and
    // the scan starts at lo.
    const int sortedHi = std::min(hi, sorted_rows_);
    if (sortedHi >= lo) {
        const int found = BinarySearchCb(key, lo, sortedHi, keyOfRow, 0);
        if (found > 0) return found;
    }
    // The days appended since the last sort, one by one.
    const tRecordTable::ReadAhead ahead = Table().ReadInSequence();
    for (int r = std::max(lo, sortedHi + 1); r <= hi; ++r)
        if (keyOfRow(r) == key) return r;
    return -1;
}

// Call this before a series of searches. The sorted part is noted before the sort is tried,
// because a file held by another station is not sorted and the searches must then still know where
// its order ends.
void Tfdo_akt::PrepareSearch() {
    ReopenFile();
    const MonthScan scan = ScanMonth();
    sorted_rows_ = scan.sortedRows;
    if (!scan.clean) SortMonth();
}

// ---------------------------------------------------------------------------
// The list's hooks.

void Tfdo_akt::RecordKey(int row, std::string& key) {
    // Asking for a key overwrites rec_ with that row, so unsaved changes in rec_ don't survive it.
    ReadRecord(row);
    key = AttendanceDayKey(rec_);
}

void Tfdo_akt::ShowManual(int) {
    ShowHelpTopic(kAttendanceHelpFile, "FUNKČNÍ KLÁVESY V ROLOVACÍM REŽIMU - Pracovníci"_cp);
}

void Tfdo_akt::FieldManual(int) {
    ShowHelpTopic(kAttendanceHelpFile, "FUNKČNÍ KLÁVESY V AKTUALIZAČNÍM REŽIMU - Pracovníci"_cp);
}

// The states for editing an existing day: the fields that identify it get 0 and the others 1, the
// reverse of NewEmployeeStates.
void Tfdo_akt::SpaceStates() {
    for (int i = 1; i <= kDayGroup; ++i) FieldState[i] = 1;
    for (int i : {kDayPersonalNo, kDayName, kDayNumber, kDayWeekday}) FieldState[i] = 0;
    // Changes from 0 to -1 once NewRecord has run for this month; OpenMonth sets it back.
    FieldState[kDayShift] = new_employee_done_ ? -1 : 0;
}

// Set just for the time of F4; NewRecord puts the editing states back afterwards.
void Tfdo_akt::NewEmployeeStates() {
    for (int i = 1; i <= kDayGroup; ++i) FieldState[i] = 0;
    for (int i : {kDayPersonalNo, kDayName, kDayOvertimeType}) FieldState[i] = 1;
    FieldState[kDayShift] = -1;
}

void Tfdo_akt::EditRecord() {
    SpaceStates();
    TfSoub::EditRecord();
}

void Tfdo_akt::NewRecord(int code) {
    if (foreman_) {
        ShowMessage(kNoPermission);
        return;
    }
    // The number typed in the window is checked by FindAttendanceDay, so the order must be known
    // before the window opens.
    PrepareSearch();
    // Taken after PrepareSearch, since its sort can drop rows, and before the new record is
    // appended. It marks the end of the rows that were there before F4.
    const int rowsBefore = RowCount;
    rec_ = template_;
    NewEmployeeStates();
    for (int& invalid : FieldInvalid) invalid = 0;
    // Stays 0 when the window is left without a record; AppendRecord sets it to the new row. That
    // is how the last line of this method knows whether there is an employee to complete.
    new_row_ = 0;
    TfSoub::NewRecord(code);
    new_employee_done_ = true;
    SpaceStates();
    if (!Cancelled() && new_row_ > 0) CompleteNewEmployee(rowsBefore);
}

void Tfdo_akt::AppendRecord(int n) {
    TfSoub::AppendRecord(n);
    // The appended record is the last row, so the row count after the base call is its number.
    new_row_ = RowCount;
}

// Makes the whole month out of the one record typed under F4. That record becomes day 1 and is
// rewritten in its place; the other days are appended behind it. rowsBefore limits the search for
// days that already exist to the rows older than F4.
void Tfdo_akt::CompleteNewEmployee(int rowsBefore) {
    TfDoPlanSm& plans = fDoPlanSm();
    plans.OpenPlans();
    // The plan window is closed on each way out, including the return for a missing plan.
    ScopeExit close([&plans] { plans.Finish(); });
    const ShiftPlanLookup lookup = PlansOfWindow(plans);
    ReadRecord(new_row_);
    const GroupShiftPlan group =
        ShiftPlanOfGroup(rec_.group.view(), period_, lookup, ". Doplňte si ho a potom opakujte akci F4."_cp);
    if (!group.missing.empty()) {
        ShowMessage(group.missing);
        // The new employee goes again with the next sort.
        rec_.name = std::string(30, ' ');
        WriteRecord(new_row_);
        Redraw();
        return;
    }
    int last = new_row_;
    for (int d = 1; d <= period_.days; ++d) {
        // Day 1 needs no search: NewEmployeeNumber has already refused a number with a live day 1.
        // Later days may still be there from before, and a live one is kept as it is, while a
        // deleted one is replaced by a new record.
        if (d >= 2) {
            const int found = FindAttendanceDay(AttendanceDayKey(rec_.personalNo.view(), d), 1, rowsBefore);
            if (found > 0) {
                tAttendanceDay there{};
                if (Table().Read(found, RecordBytes(there)) && !IsDeletedAttendanceDay(there)) continue;
            }
        }
        // rec_ carries the new employee from day to day. The search and the read above use records
        // of their own, so they don't disturb it.
        PlanAttendanceDay(rec_, d, group, period_);
        if (d == 1) {
            WriteRecord(new_row_);
            continue;
        }
        const Result<std::int32_t> appended = Table().Append(RecordBytes(std::as_const(rec_)));
        if (!appended) {
            ShowMessage(appended.error());
            // Days appended before the failure stay in the file.
            break;
        }
        last = *appended;
    }
    // The days were appended straight to the table, so the window must count its rows again before
    // it can go to the last one.
    ReopenFile();
    if (sgRol->Showing()) SetupGrid();
    GoToRow(std::min(last, RowCount), static_cast<int>(RowPlacement::kBottom));
    // The days before F4 keep their order; the appended ones follow.
    Redraw();
}

void Tfdo_akt::DeleteRecord(int) {
    if (foreman_) {
        ShowMessage(kNoPermission);
        return;
    }
    if (RowCount < 1 || CurrentRow < 1) return;
    if (!AskYesNo(10, 10, "Opravdu zrušit?"_cp)) return;
    ReadRecord(CurrentRow);
    // Deleting just marks: a name of thirty blanks makes the day a deleted one, and the next sort
    // that runs leaves it out of the file.
    rec_.name = std::string(30, ' ');
    WriteRecord(CurrentRow);
    ChangedFlag = true;
    Redraw();
}

void Tfdo_akt::KeyLetter(int code) {
    if (RowCount < 1 || CurrentRow < 1) return;
    // Lower case letters are raised to capitals; other codes pass unchanged.
    const int letter = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    std::string absence;
    // U stands for two kinds of injury, so the user is asked which; leaving the question changes
    // nothing.
    if (letter == 'U') {
        const int item = ChooseFromList(10, 10, NoHelp, {"Pracovní"_cp, "Ostatní"_cp}, "ÚRAZ"_cp);
        if (item < 1) return;
        absence = item == 1 ? "PU " : "OU ";
    } else {
        absence = std::string(AbsenceOfLetter(letter));
        // An empty code means that the letter stands for no absence. Three blanks are not empty:
        // they go on and clear the day's absence.
        if (absence.empty()) return;
    }
    // The day is read before the question and written after it: another
    // station's change meanwhile refuses the write.
    EditRowOutsideWindow(CurrentRow, [this, &absence] {
        rec_.absence = absence;
        // A blank code and SVA leave the times and the overtime alone; the other codes get the
        // question below.
        if (absence != "   " && absence != "SVA") {
            const long double times =
                static_cast<long double>(rec_.arrival1) + static_cast<long double>(rec_.departure1) +
                static_cast<long double>(rec_.arrival2) + static_cast<long double>(rec_.departure2);
            // The sum serves just as a test of whether a time is filled in. The overtime at 25 %
            // is cleared for these codes even when the user keeps the times.
            if (times != 0 && AskYesNo(10, 10, "Vynulovat příchod, odchod"_cp)) {
                rec_.arrival1 = rec_.departure1 = rec_.arrival2 = rec_.departure2 = Real48();
                rec_.breakTime = Real48();
            }
            rec_.overtime25 = Real48();
        }
        return true;
    });
    Redraw();
}

void Tfdo_akt::KeyF5(int) {
    if (RowCount < 1 || CurrentRow < 1) return;
    // The question is asked while the row is being edited, and returning false leaves the row
    // unwritten.
    EditRowOutsideWindow(CurrentRow, [this] {
        const std::optional<ArrivalFillValues> typed = AskArrivalTimes(rec_, "Doplňte"_cp);
        if (!typed) return false;
        rec_.arrival1 = typed->arrival1;
        rec_.departure1 = typed->departure1;
        rec_.arrival2 = typed->arrival2;
        rec_.departure2 = typed->departure2;
        rec_.breakTime = typed->breakTime;
        return true;
    });
    Redraw();
}

// ---------------------------------------------------------------------------
// The edit window.

void Tfdo_akt::PackEditsIntoRecord() {
    EditorsToValues();
    PackFields();
}

void Tfdo_akt::ShowRecordInEdits() {
    UnpackRecord();
    ValuesToEditors();
}

// Finds an employee by halving, so the employee file has to be in the order of the personal
// numbers in upper case. found is filled just on success.
bool Tfdo_akt::FindEmployee(std::string_view personalNo, tEmployee& found) {
    // Brings the count up to date before the search, as the file stays open for as long as the
    // month does.
    employees_.Refresh();
    const std::int32_t count = employees_.Count();
    if (count < 1) return false;
    tEmployee e{};
    const auto keyOfRow = [this, &e](std::int32_t r) {
        if (!employees_.Read(r, RecordBytes(e))) return std::string();
        return UpperCz(e.personalNo.view());
    };
    const std::int32_t row = BinarySearchCb(UpperCz(personalNo), 1, count, keyOfRow, 0);
    // Read again because e holds the last row the search touched, which need not be the one it
    // returned.
    if (row < 1 || !employees_.Read(row, RecordBytes(e))) return false;
    // The personal number is compared as it is stored; the record is unscrambled after the match,
    // when the switch is on.
    if (ScrambleSwitch()) UnscrambleEmployee(e);
    found = e;
    return true;
}

// Checks the number of a new employee and fills in what is known of him. A blank number passes
// without a check. A refused one is cleared and its field marked invalid.
void Tfdo_akt::NewEmployeeNumber(std::string& text) {
    const std::string number = text;
    if (RemoveBlanks(number).empty()) return;
    const int there = FindAttendanceDay(AttendanceDayKey(number, 1), 1, RowCount);
    tAttendanceDay first{};
    // A deleted day 1 does not block the number, so an employee who was removed can be added
    // again.
    if (there > 0 && Table().Read(there, RecordBytes(first)) && !IsDeletedAttendanceDay(first)) {
        ShowMessage(" Os.číslo "_cp + number + " již existuje ! "_cp);
        text.clear();
        FieldInvalid[kDayPersonalNo] = 1;
        return;
    }
    tEmployee e{};
    if (!FindEmployee(number, e)) {
        ShowMessage(" Os.číslo "_cp + number + " není v pracovnících ! "_cp);
        text.clear();
        FieldInvalid[kDayPersonalNo] = 1;
        return;
    }
    FieldInvalid[kDayPersonalNo] = 0;
    // What stands in the other fields is taken into rec_ first; otherwise ShowRecordInEdits below
    // would put older values over it.
    PackEditsIntoRecord();
    rec_.personalNo = number;
    rec_.name = e.name.view();
    ShiftFromSettings(rec_, AttendanceDataOf(e), 0);
    rec_.day = 1;
    rec_.weekday = tHolidayCalendar::DejDen("01" + month_ + year_).substr(0, 2);
    ShowRecordInEdits();
    // The caller's text is replaced by the field's value, so that it agrees with what the window
    // now shows.
    text = Fields[kDayPersonalNo].Value;
}

void Tfdo_akt::AbsenceCode(std::string& text, bool offerAlways) {
    ChooseAbsenceCode(text, offerAlways, "NEV - neplacené volno"_cp);
}

// Builds the text of an interruption: a reason of 6 characters, a time of 5, a blank and a time of
// 5, together the 17 the field holds, as in "Soukr: 9.15 10.00".
void Tfdo_akt::InterruptionAccepted(std::string& text) {
    static constexpr std::string_view kReasons[] = {"Oběd :"_cpv, "Služ.:"_cpv, "Lékař:"_cpv, "Soukr:"};
    const int item = ChooseFromList(10, 10, NoHelp, {"Oběd"_cp, "Služebně"_cp, "Lékař"_cp, "Soukromě"_cp},
                                    " Důvod přerušení "_cp);
    // Without a chosen reason the text already in the field stands in its place.
    std::string reason = text;
    if (item >= 1 && item <= 4) reason = std::string(kReasons[item - 1]);
    if (!AskValues(10, 10, NoHelp, {"Od HH.MM", "     ", "Do HH.MM", "     "}, "Čas přerušení"_cp)) {
        text = reason;
        return;
    }
    const std::string from = FormatNum("##.##", Real48(StrToFloatLoose(DialogResults(1))));
    const std::string to = FormatNum("##.##", Real48(StrToFloatLoose(DialogResults(2))));
    text = (reason + from + " " + to).substr(0, 17);
}

// Runs when a field is left and also at the end of FieldAccepted. A new personal number and an
// absence have their own handling; a field that bears on the times has the day computed again.
void Tfdo_akt::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    if (field == kDayPersonalNo && !EditExisting) {
        NewEmployeeNumber(text);
        return;
    }
    if (field == kDayAbsence) {
        AbsenceCode(text, false);
        return;
    }
    const bool timeField = (field >= kDayArrival1 && field <= kDayBreak) ||
                           (field >= kDayInterruption1 && field <= kDayInterruption3) || field == kDayShift ||
                           field == kDayCorrection;
    if (!timeField) return;
    // A name of thirty X marks a day that the foreman has at his disposal. It is a warning only,
    // and the change goes on.
    if (FieldEditText(kDayName) == std::string(30, 'X'))
        ShowMessage("POZOR!!! Tento záznam má k dispozici mistr."_cp);
    if (field == kDayBreak && BreakTooLong(StrToFloatLoose(text))) {
        // A break typed in minutes gets the same half hour as in AskArrivalTimes.
        text = "0.30";
        FormatFieldText(field, text);
    }
    // The day computed again from the times as they stand in the window.
    EditorsToValues();
    // The editor may still hold the old text, for example when the break has just become 0.30, so
    // the value is set from text after the editors were read. In the other order it would be
    // overwritten.
    Fields[static_cast<std::size_t>(field)].Value = text;
    PackFields();
    ComputeAttendanceDay(rec_);
    ShowRecordInEdits();
    text = Fields[static_cast<std::size_t>(field)].Value;
}

// ---------------------------------------------------------------------------
// F2: the checks of the times.

void Tfdo_akt::KeyF2(int) {
    ReopenFile();
    if (RowCount < 1) return;
    // Each row is checked once; after its editing the loop goes on to the next row without
    // checking it again. A request to end the program stops the loop between rows.
    for (int row = 1; row <= RowCount && !os::EndRequested(); ++row) {
        ReadRecord(row);
        const std::vector<std::string> problems = CheckAttendanceTimes(rec_);
        if (problems.empty()) continue;
        // EditRecord works with the current row, so the window moves to the day before the
        // messages and the editing.
        GoToRow(row, static_cast<int>(RowPlacement::kBottom));
        Redraw();
        // The messages are made from a copy, so they describe the day as it was checked whatever
        // happens to rec_ meanwhile.
        const tAttendanceDay day = rec_;
        for (const std::string& problem : problems) ShowMessage(AttendanceCheckLine(day, problem));
        EditRecord();
        if (AskYesNo(10, 10, "Přerušit běh kontrol?"_cp)) break;
    }
    ShowMessage("HOTOVO");
    Redraw();
}

// ---------------------------------------------------------------------------
// F7: the automatic fills.

void Tfdo_akt::KeyF7(int) {
    // The position in this list is the action number used by the foreman's test and the switch
    // below, so all three must change together.
    const int action =
        ChooseFromList(10, 10, NoHelp,
                       {std::string(kActionBreak), std::string(kActionArrivals), std::string(kActionPlan),
                        std::string(kActionClearArrivals), std::string(kActionClearPlan)},
                       "VOLBA AKCE");
    if (action < 1 || action > 5) return;
    // The foreman may fill and delete arrivals, never the plan's data.
    if (foreman_ && (action == 1 || action == 3 || action == 5)) {
        ShowMessage(kNoPermission);
        return;
    }
    // Forgets the employee remembered from an earlier fill, so that changes in the employee file
    // since then are seen.
    employee_data_of_.reset();
    switch (action) {
        case 1: FillBreaks(); break;
        case 2: FillArrivals(); break;
        case 3: FillPlans(); break;
        case 4:
            ForDaysInScope(kActionClearArrivals, FilledArrivalsAutomatically, [](tAttendanceDay& d) {
                ClearArrivalsOfDay(d);
                return DayStep::Write;
            });
            break;
        default:
            ForDaysInScope(kActionClearPlan, FilledPlanAutomatically, [](tAttendanceDay& d) {
                ClearPlanOfDay(d);
                return DayStep::Write;
            });
            break;
    }
}

// The common loop of the fills: asks for the scope, lets prepare ask for values, then hands each
// day to change, which says whether to write it, skip it or stop. False means that a question was
// left and nothing was changed.
bool Tfdo_akt::ForDaysInScope(std::string_view caption, bool (*automaticTest)(const tAttendanceDay&),
                              const std::function<DayStep(tAttendanceDay&)>& change,
                              const std::function<bool(const tAttendanceDay&)>& prepare) {
    std::vector<std::string> scopes = {"Všem"_cp, "Jen označeným"_cp};
    // The third scope is offered just when the caller has a test for days filled automatically.
    // Without it the list has two items, so automaticTest is not called as a null pointer.
    if (automaticTest) scopes.push_back("Jen zápisy z automatu"_cp);
    const int chosen = ChooseFromList(10, 10, NoHelp, scopes, caption);
    if (chosen < 1 || chosen > static_cast<int>(scopes.size())) return false;
    const AttendanceScope scope = chosen == 1   ? AttendanceScope::All
                                  : chosen == 2 ? AttendanceScope::Marked
                                                : AttendanceScope::Automatic;
    ReopenFile();
    if (prepare) {
        // The values are offered from the day of the current row.
        if (CurrentRow >= 1 && CurrentRow <= RowCount) ReadRecord(CurrentRow);
        if (!prepare(rec_)) return false;
    }
    // The days in the order shown; a mark belongs to its day whatever order shows it.
    const bool marked = scope == AttendanceScope::Marked;
    for (const ShownRow row : RowsToActOn(marked ? RowScope::kMarked : RowScope::kAll)) {
        ReadRecord(row.n);
        if (scope == AttendanceScope::Automatic && !automaticTest(rec_)) continue;
        const DayStep step = change(rec_);
        // Stopping comes before the write and the unmarking: this day stays as it was, and it and
        // the following marked days keep their marks for another run.
        if (step == DayStep::Stop) break;
        if (step == DayStep::Write) WriteRecord(row.n);
        // A day that was skipped loses its mark too, as it has been dealt with.
        if (marked) UnmarkShownRow(row);
    }
    Redraw();
    return true;
}

const AttendanceEmployeeData& Tfdo_akt::EmployeeData(std::string_view personalNo) {
    // Remembers one employee, so his days in a row cost one search. Somebody not in the file is
    // remembered as well, as data that is not found. The returned reference is overwritten by the
    // call for the next employee.
    if (employee_data_of_ != personalNo) {
        tEmployee e{};
        employee_data_ = FindEmployee(personalNo, e) ? AttendanceDataOf(e) : AttendanceEmployeeData{};
        employee_data_of_ = std::string(personalNo);
    }
    return employee_data_;
}

void Tfdo_akt::FillBreaks() {
    ForDaysInScope("Zapsat přestávku 30 minut"_cp, nullptr,
                   [](tAttendanceDay& d) { return FillHalfHourBreak(d) ? DayStep::Write : DayStep::Skip; });
}

void Tfdo_akt::FillArrivals() {
    // The scope first, then the values: nothing changes when either is
    // left without a choice.
    ArrivalFillValues values;
    // Declared outside the loop, so that the plans found serve all its days and the plan window
    // closes when this method ends.
    GroupPlans plans(period_);
    const auto ask = [&](const tAttendanceDay& shown) {
            const std::optional<ArrivalFillValues> typed =
                AskArrivalTimes(shown, "Údaje pro pracovníky,kteří je nemají v kmenovém souboru"_cp);
            if (!typed) return false;
            values = *typed;
            // The plan window opens after the values were given, so a question that is left does
            // not open it.
            plans.Open();
            return true;
    };
    ForDaysInScope(kActionArrivals, nullptr, [&](tAttendanceDay& d) {
        const AttendanceEmployeeData& e = EmployeeData(d.personalNo.view());
        // An employee without a group, or one not in the employee file, goes on with an empty
        // plan.
        GroupShiftPlan plan;
        if (e.found && e.Grouped()) {
            bool first = false;
            plan = plans.Of(e.group, first);
            // A group without its plan keeps its days as they are, and the
            // user hears of it once.
            if (first && !plan.missing.empty()) ShowMessage(plan.missing);
        }
        return FillArrivalsOfDay(d, e, plan, values) ? DayStep::Write : DayStep::Skip;
    }, ask);
}

void Tfdo_akt::FillPlans() {
    PlanFillValues values;
    GroupPlans plans(period_);
    const auto ask = [&](const tAttendanceDay& shown) {
            if (!AskValues(10, 10, NoHelp,
                           {"Směna od"_cp, HourMinutesText(shown.shiftFrom), "Směna do"_cp,
                            HourMinutesText(shown.shiftTo), "Směna-má být odprac.hod."_cp,
                            HourMinutesText(shown.shiftHours), "Korekce minut", FormatNum("##", shown.correction),
                            "Mistr", std::string(10, ' '), "Skuopina", std::string(10, ' '),
                            "Typ přesčasů (nic, 1-na minuty, 2-1/2h.před a 1/2h.není přesčas, "_cp +
                                "3-dřívější příchod nikdy není přesčas)"_cp,
                            " "},
                           "Předplňte pro plán směn"_cp))
                return false;
            // The results are numbered in the order of the pairs asked above: 1 to 4 are numbers,
            // 5 and 6 texts fitted to ten characters, 7 is cut to one character.
            values = {.shiftFrom = StrToFloatLoose(DialogResults(1)),
                      .shiftTo = StrToFloatLoose(DialogResults(2)),
                      .shiftHours = StrToFloatLoose(DialogResults(3)),
                      .correction = StrToFloatLoose(DialogResults(4)),
                      .foreman = FitText(RemoveBlanks(DialogResults(5)), 10),
                      .group = FitText(RemoveBlanks(DialogResults(6)), 10),
                      .overtimeType = DialogResults(7).substr(0, 1)};
            plans.Open();
            return true;
    };
    ForDaysInScope(kActionPlan, nullptr, [&](tAttendanceDay& d) {
        const AttendanceEmployeeData& e = EmployeeData(d.personalNo.view());
        // Somebody not in the employee file gets no plan, unlike in FillArrivals, where such days
        // are still handed on with the typed values.
        if (!e.found) return DayStep::Skip;
        GroupShiftPlan plan;
        if (e.Grouped()) {
            bool first = false;
            plan = plans.Of(e.group, first);
            // The days written so far stay written.
            if (!plan.missing.empty()) {
                ShowMessage(plan.missing);
                return DayStep::Stop;
            }
        }
        return FillPlanOfDay(d, e, plan, values, period_) ? DayStep::Write : DayStep::Skip;
    }, ask);
}

Tfdo_akt::ComputedMonth Tfdo_akt::ComputeMonth() {
    ReopenFile();
    // Every day computed from the month read in one scan; the days the
    // computation changed are written back after it (a write in the scan
    // would end its read-ahead), days that follow one another in one write.
    const auto count = static_cast<std::size_t>(std::max(0, RowCount));
    // known says for each day whether the copy in memory can stand for the record in the file.
    // MakeRecap reads the others again.
    ComputedMonth month{std::vector<tAttendanceDay>(count), std::vector<bool>(count)};
    std::vector<int> rows;
    // Each row is its own record unless an order is shown.
    bool ownRecords = true;
    {
        const tRecordTable::ReadAhead ahead = Table().ReadInSequence();
        for (int row = 1; row <= RowCount; ++row) {
            const bool read = ReadRecordTold(row);
            const tAttendanceDay before = rec_;
            ComputeAttendanceDay(rec_);
            const auto i = static_cast<std::size_t>(row - 1);
            month.days[i] = rec_;
            month.known[i] = read;
            // Turns false at the first row that shows a record of another number, and stays so.
            ownRecords = ownRecords && RowToRecord(row) == row;
            // Compared byte for byte, so a day the computation left alone is not written.
            if (std::memcmp(&before, &rec_, sizeof rec_) != 0) rows.push_back(row);
        }
    }
    // days is indexed by row, but MakeRecap reads by record number. With an order shown the two
    // differ, and after a failed write the memory and the file differ; in both cases no day is
    // left known and MakeRecap takes them from the file.
    if (!WriteRows(rows, [&](int row) { rec_ = month.days[static_cast<std::size_t>(row - 1)]; }) || !ownRecords)
        month.known.assign(count, false);
    return month;
}

void Tfdo_akt::KeyF9(int) {
    ComputeMonth();
    Redraw();
}

void Tfdo_akt::Appearance(int) { MakeRecap(); }

void Tfdo_akt::MakeRecap() {
    // Each recap is made from days computed just now, so F9 need not be pressed before it.
    ComputedMonth month = ComputeMonth();
    Redraw();
    if (RowCount < 1) return;
    // The days come from F9; a day it could not read or write back is read
    // from the file, and one that cannot be read there is no day.
    std::vector<bool> present = month.known;
    {
        const tRecordTable::ReadAhead ahead = Table().ReadInSequence();
        for (std::size_t i = 0; i < present.size(); ++i)
            if (!present[i])
                present[i] = static_cast<bool>(Table().Read(static_cast<int>(i + 1), RecordBytes(month.days[i])));
    }
    // The days in the order of their keys, each employee's together
    // whatever was appended since the last sort; deleted days and days
    // outside the month are no attendance. The sort orders the keys, each
    // with the place of its day.
    struct tKeyedDay {
        // Sorting this small pair instead of whole day records moves far fewer bytes; the index
        // leads back to the day in month.days.
        PStr<10> key;
        std::int32_t index;
    };
    SortParams params;
    params.recordSize = sizeof(tKeyedDay);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    std::vector<tAttendanceRecap> recaps;
    tRecapBuilder builder;
    // The number whose days are being gathered. The days come sorted, so a different number means
    // that the previous employee is complete.
    std::string current;
    // The employees read once in one scan, each looked up among them as
    // FindEmployee looks him up in the file.
    employees_.Refresh();
    std::vector<tEmployee> staff(static_cast<std::size_t>(std::max(0, employees_.Count())));
    // The three vectors run in parallel by row. An employee who cannot be read keeps an empty key
    // and is ruled out later by staffRead.
    std::vector<std::string> staffKeys(staff.size());
    std::vector<bool> staffRead(staff.size());
    {
        const tRecordTable::ReadAhead ahead = employees_.ReadInSequence();
        for (std::size_t i = 0; i < staff.size(); ++i) {
            staffRead[i] = static_cast<bool>(employees_.Read(static_cast<std::int32_t>(i + 1), RecordBytes(staff[i])));
            if (staffRead[i]) staffKeys[i] = UpperCz(staff[i].personalNo.view());
        }
    }
    const auto finishEmployee = [&] {
        // True for the first day of all, when no employee has been gathered yet, and when the
        // month has no usable day.
        if (builder.Empty()) return;
        const std::int32_t row =
            staff.empty() ? -1
                          : BinarySearchCb(UpperCz(current), 1, static_cast<std::int32_t>(staff.size()),
                                           [&](std::int32_t r) { return staffKeys[static_cast<std::size_t>(r - 1)]; }, 0);
        const bool found = row >= 1 && staffRead[static_cast<std::size_t>(row - 1)];
        tEmployee e{};
        if (found) {
            // Unscrambled in a copy, so that staff stays as it was read.
            e = staff[static_cast<std::size_t>(row - 1)];
            if (ScrambleSwitch()) UnscrambleEmployee(e);
        }
        // An employee missing from the file still gets a recap, with 0 as his daily hours.
        recaps.push_back(builder.Finish(found, found ? static_cast<long double>(e.dailyHours) : 0));
    };
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& s) {
            for (std::size_t i = 0; i < present.size(); ++i) {
                const tAttendanceDay& d = month.days[i];
                if (!present[i] || IsDeletedAttendanceDay(d) || d.day < 1 || d.day > period_.days) continue;
                tKeyedDay k{};
                k.key = AttendanceDayKey(d);
                // The index counts from 0, as month.days does.
                k.index = static_cast<std::int32_t>(i);
                s.Add(&k);
            }
        },
        LessByText(offsetof(tKeyedDay, key), 10),
        [&](tSrtRecord& s) {
            tKeyedDay k;
            while (s.Next(&k)) {
                const tAttendanceDay& d = month.days[static_cast<std::size_t>(k.index)];
                if (d.personalNo.view() != current) {
                    // Must run before current changes, because it looks the finished employee up
                    // by that number.
                    finishEmployee();
                    current = d.personalNo.view();
                }
                builder.Add(d);
            }
            // The last employee has no change of number after him.
            finishEmployee();
        });
    if (!sorted.ok()) {
        ShowMessage(sorted.message);
        // After a failed sort nothing is written, so an earlier file for wages stays as it was.
        return;
    }
    std::string name = AttendanceRecapFile(StrToIntLoose(month_), StrToIntLoose(year_));
    // The foreman's result goes to a file of its own: the last three characters of the name become
    // "wrk", so the file made for the wages is not overwritten.
    if (foreman_) name = name.substr(0, name.size() - 3) + "wrk";
    // The file is the plain sequence of recap records; its size is their count times the record
    // size, and no recaps give an empty file.
    const std::string bytes(reinterpret_cast<const char*>(recaps.data()), recaps.size() * sizeof(tAttendanceRecap));
    if (const int rc = WriteWholeFile(DataPath(name), bytes); rc != 0) {
        ShowMessage(RecordFileError(" Soub: ", DataPath(name), rc));
        return;
    }
    ShowMessage(" Měsíc "_cp + month_ + "/" + year_ + " vyhodnocen pro mzdy");
    Tdomz& recap = fdomz();
    // The recap window reads the file just written, so it is opened after the write has succeeded.
    // It is closed as soon as the user leaves it.
    recap.OpenRecap(name);
    recap.ShowModal();
    recap.CloseRecap();
}

// Offers a choice for the field: an employee for a new personal number, a code for an absence, a
// reason with times for an interruption. The result then goes through FieldExit, so a chosen value
// meets the same checks as a typed one.
void Tfdo_akt::FieldAccepted(int field, std::string& text) {
    if (field == kDayPersonalNo && !EditExisting) {
        Tfpr_rol& pick = fpr_rol();
        pick.OpenList(kAttendanceEmployeeFile);
        pick.ShowModal();
        // A current row of 0 or less gives no employee, and the fields stay as they were.
        if (pick.GetCurrentRow() > 0) {
            tEmployee e = pick.Record();
            // As in NewEmployeeNumber, the fields already typed are saved into rec_ before it is
            // shown again.
            PackEditsIntoRecord();
            rec_.personalNo = e.personalNo.view();
            rec_.name = e.name.view();
            rec_.day = 1;
            rec_.weekday = tHolidayCalendar::DejDen("01" + month_ + year_).substr(0, 2);
            // The overtime type is the first character of the value kept under "Přesč" in the
            // employee's text of entries parted by semicolons.
            rec_.overtimeType = ListValue("Přesč"_cp, e.linkText.view(), ";").substr(0, 1);
            ShowRecordInEdits();
            text = Fields[kDayPersonalNo].Value;
        }
        // The list is closed whether or not somebody was chosen; his data was copied before.
        pick.Finish();
    } else if (field == kDayAbsence) {
        AbsenceCode(text, true);
    } else if (field >= kDayInterruption1 && field <= kDayInterruption3) {
        InterruptionAccepted(text);
    }
    FieldExit(field, text);
}

// ---------------------------------------------------------------------------

void InstallAttendance() {
    // Callers open and close the month through these two registered names, so they need not know
    // this window's class. One window serves every opening, and each opening needs its closing,
    // which sorts the file and ends the window's work.
    Modules().Register(handover::kOpenAttendanceMonth, [](std::string_view file) -> TfRol* {
        fdo_akt().OpenMonth(file);
        return &fdo_akt();
    });
    Modules().Register(handover::kCloseAttendanceMonth, [] { fdo_akt().CloseMonth(); });
    InstallTerminalLink();
}

}  // namespace zido
