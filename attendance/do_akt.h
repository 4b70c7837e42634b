// The attendance of a month ("Zpracování docházky", Tfdo_akt): the list
// window over the month's day records "DOCH<MM><RR>.dch" (tAttendanceDay,
// services/records/AttendanceDay.h), which the employee list makes (F10,
// Ctrl+D) and the main window's "Docházka" opens:
//
//     Tfdo_akt& month = fdo_akt();
//     month.OpenMonth("DOCH0326.dch");
//     if (month.GetRowCount() > 0) month.ShowModal();
//     month.CloseMonth();   // sorts the file into the order of its keys
//
// The file is kept in the order of the personal number and the day. Days
// appended since the last sort (F4 here or on another station) follow at
// its end; the key search (FindAttendanceDay) takes the part that is in
// order by halving and the rest day by day, so nothing appended is missed.
// A sort writes the file anew beside the old one and swaps it in only when
// complete; it is left to a later closing while another station holds the
// file, and a failure is told.
//
// F4 adds an employee to the month: the edit window takes the personal
// number (filled from the employee file), then every day of the month the
// employee does not have yet is appended with its shift from the group's
// shift plan (employees/AttendanceExport.h, the same rule as the month file
// the employee list makes). Space edits a day, F8 deletes it (its name
// blanked until the next sort), the letter keys write an absence code, F5
// the arrivals and departures. Other stations may have the month open at
// the same time: what Space, a letter key or F5 write is refused when
// another station changed the day since it was read for them.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attendance/AttendanceFills.h"
#include "employees/AttendanceExport.h"
#include "services/records/AttendanceDay.h"
#include "services/records/RecordTable.h"
#include "ui/soub/Soub.h"

namespace zido {

struct tCollectionDay;

// What became of a sort of the month.
enum class MonthSortOutcome {
    Sorted,         // written anew in the order of the keys
    AlreadySorted,  // in order with nothing to drop: nothing written
    HeldElsewhere,  // another station holds the file: left for a later sort
    Failed,         // told to the user; the file as it was
};

class Tfdo_akt : public TfSoub {
public:
    Tfdo_akt();

    // Prepares the window over a month's file: a name ending in "dta" is a
    // foreman's copy (foreman mode; the month its characters 3-4, the year
    // "20" + 5-6), otherwise the file is the last 12 characters of the name
    // (month characters 5-6, year "20" + 7-8).
    void OpenMonth(std::string_view name);
    // Closes the employee file, sorts the month and closes it.
    void CloseMonth();
    // Sorts the month: the days of 1 to the last day of the month whose
    // name is not blank, by personal number and day.
    MonthSortOutcome SortMonth();
    // The row of the day key (personal number + day "@@") among rows
    // lo..hi, or a negative number when absent.
    int FindAttendanceDay(std::string_view key, int lo, int hi);

    const tAttendanceDay& Record() const { return rec_; }
    const std::string& Month() const { return month_; }  // 'MM'
    const std::string& Year() const { return year_; }    // 'YYYY'
    bool ForemanMode() const { return foreman_; }
    bool WeekdayHoliday(int day) const { return day >= 1 && day <= 31 && period_.holiday[static_cast<std::size_t>(day)]; }
    int MonthDays() const { return period_.days; }

    // ---- the list's hooks ----
    void RecordKey(int row, std::string& key) override;
    void Help(int) override {}
    void ShowManual(int) override;
    void FieldManual(int field) override;
    void EditRecord() override;
    void NewRecord(int code) override;
    void AppendRecord(int n) override;
    void DeleteRecord(int arg) override;
    void KeyLetter(int code) override;
    void KeyF5(int) override;
    // F2: the times of every day checked; a day with a problem is shown in
    // its edit window, after which the checks may be broken off.
    void KeyF2(int) override;
    // F7: "VOLBA AKCE", the automatic fills and deletes over many days.
    void KeyF7(int) override;
    // F9: every day of the month computed and written back in file order.
    void KeyF9(int) override;
    // F11: the recap for payroll.
    void Appearance(int) override;
    // The month's recap "MZDO<MM><RR>.dta" (".wrk" in foreman mode) made
    // from the days in the order of their keys (days deleted or outside the
    // month left out), each employee once, written beside the old one and
    // put in its place whole; then shown.
    void MakeRecap();
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;

    // ---- the popup menu ----
    // "Opis": every day of the month ("Dochazka").
    void PrintDays();
    // "Přehled": a line an employee, a column a day ("DOCH_pre"), shown in
    // the condensed font at width 15.
    void PrintOverview();
    // "&Export dat pro mistra": the days of a foreman's people copied into
    // his file "DO<user><MM><RR><code>.dta", their names in the month
    // 30 "X" until they come back.
    void ExportForForeman();
    // "&Vrať data od mistra": the foreman's days written back into the
    // month, then his file erased.
    void ReturnFromForeman();
    // "Přepiš časy o hodinu": every entered time of a range of days moved
    // by whole hours.
    void ShiftTimes();
    // F6: a collection file "*.dpo" chosen by the user shown and, when
    // confirmed, taken into the month.
    void KeyF6(int) override;
    // "Načtení docházky z vrátnice": the month's collection file of the
    // gatehouse ("DO<user><MM><RR>.dpo") taken into the month up to
    // yesterday (all of a past month), the rest kept in it; the month
    // and the collection copied to "ARCHIV\<stamp>\" first.
    void ImportGatehouse();

private:
    // What an action does with one day.
    enum class DayStep { Skip, Write, Stop };
    // The scope asked with `caption` ("Jen zápisy z automatu" offered
    // with `automaticTest`); `prepare` given the day of the current row
    // (its values asked; false ends the action); then every day in the
    // scope read, handed to `change` and written when it says so; a marked
    // row taken is unmarked. False when the action ended unchosen.
    bool ForDaysInScope(std::string_view caption, bool (*automaticTest)(const tAttendanceDay&),
                        const std::function<DayStep(tAttendanceDay&)>& change,
                        const std::function<bool(const tAttendanceDay&)>& prepare = {});
    void FillBreaks();
    void FillArrivals();
    void FillPlans();
    // What the employee file says of a personal number, looked up once
    // for the days of one employee.
    const AttendanceEmployeeData& EmployeeData(std::string_view personalNo);
    std::optional<std::string> employee_data_of_;
    AttendanceEmployeeData employee_data_;
    struct MonthScan {
        int sortedRows = 0;  // rows from the first that are in key order
        bool clean = true;   // in order, with no day for the sort to drop
    };
    // One pass over the file's keys.
    MonthScan ScanMonth();
    // The days of the file as F9 left them, by record (record r at r - 1);
    // `known` false for a record F9 could not read or write back.
    struct ComputedMonth {
        std::vector<tAttendanceDay> days;
        std::vector<bool> known;
    };
    // F9's computation and write-back; the days it leaves in the file.
    ComputedMonth ComputeMonth();
    // F4's search: the part in order and the tail as the file now stands,
    // sorted first when it is out of order and no other station holds it.
    void PrepareSearch();
    // The days of the employee just appended (its day 1 at new_row_).
    void CompleteNewEmployee(int rowsBefore);
    // The personal number of a new employee left in the edit window.
    void NewEmployeeNumber(std::string& text);
    // The absence code left in (or chosen with Enter in) "Volno".
    void AbsenceCode(std::string& text, bool offerAlways);
    void InterruptionAccepted(std::string& text);
    // The employee of the personal number in "pr2000.dta" (binary search).
    bool FindEmployee(std::string_view personalNo, tEmployee& found);
    // The field states of a Space edit and of an F4 edit.
    void SpaceStates();
    void NewEmployeeStates();
    void PackEditsIntoRecord();
    void ShowRecordInEdits();
    // The collection's day written into the month's day of its key;
    // false when the month has no such day or the write failed.
    bool TakeCollectionDay(const tCollectionDay& c);

    tAttendanceDay rec_{};
    tAttendanceDay shown_{};
    tAttendanceDay template_{};
    AttendanceMonthPeriod period_;  // month 'MM', year 'RR', days, holidays
    std::string month_, year_;      // 'MM', 'YYYY'
    bool foreman_ = false;
    bool new_employee_done_ = false;  // an F4 ran since the window was opened
    int sorted_rows_ = -1;            // -1: not known yet
    int new_row_ = 0;
    tRecordTable employees_;
};

// The one attendance window of the program.
Tfdo_akt& fdo_akt();

// Registers the attendance's hand-overs: the month opened and closed.
void InstallAttendance();

}  // namespace zido
