// The employee lists handed to the attendance side: for the time-clock
// terminal "OSC_PIN.dta", one 52-byte record per employee with a chip, in
// the order of the employee file; for the attendance program "prdoch.dta",
// one 63-byte record per employee, in name order; the attendance file of a
// month "doch<MM><RR>.dch" in the data folder, one 312-byte day record per
// employee and day, its shifts from the shift plans of the attendance side.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "employees/EmployeeSort.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/records/RecordFields.h"
#include "services/records/ShiftPlan.h"

namespace zido {

#pragma pack(push, 1)
struct tTerminalPin {
    PStr<5> personalNo;
    PStr<16> chip;       // the chip's first 16 characters
    PStr<11> firstName;  // padded with blanks to 11
    PStr<16> surname;    // padded with blanks to 16
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tTerminalPin, 52);

// The fields of the terminal's record as the chip list shows them, each on
// its own row of the edit window.
inline constexpr RecordField kTerminalPinFields[] = {
    {.offset = offsetof(tTerminalPin, personalNo), .caption = "Osc      ", .mask = "P", .width = 5, .column = 2, .row = 1},
    {.offset = offsetof(tTerminalPin, chip), .caption = "Pin      ", .mask = "L", .width = 16, .column = 2, .row = 2},
    {.offset = offsetof(tTerminalPin, firstName), .caption = "Jméno    "_cpv, .mask = "X", .width = 11, .column = 2, .row = 3},
    {.offset = offsetof(tTerminalPin, surname), .caption = "Příjmení "_cpv, .mask = "X", .width = 16, .column = 2, .row = 4},
};
ZIDO_RECORD_FIELDS(tTerminalPin, kTerminalPinFields);

inline constexpr std::string_view kTerminalExportFile = "OSC_PIN.dta";
// The folder of that file on the drive the export names.
inline constexpr std::string_view kTerminalExportFolder = "DOCHTERM\\";

// The terminal's record of an employee (unscrambled); nothing for an
// employee whose chip is blank (deleted records among them).
std::optional<tTerminalPin> TerminalPinOf(const tEmployee& e);

inline constexpr std::string_view kPcExportFile = "prdoch.dta";

// The content of "prdoch.dta": the items as they stand, one after another.
std::string AttendanceExportContent(const std::vector<tAttendanceExportItem>& items);

// ---- the attendance file of a month ----

// The days of a month (1 to 12) of the two-digit year: February has 29 when
// the year is divisible by 4.
int AttendanceMonthDays(int month, int year);

// The file's name: "doch" + 'MM' + 'RR' + ".dch".
std::string AttendanceMonthFileName(std::string_view month, std::string_view year);

// The period the file is made for and what its days get.
struct AttendanceMonthPeriod {
    std::string month, year;          // 'MM', 'RR'
    int days = 0;                     // the days of the month
    std::array<bool, 32> holiday{};   // day d a holiday on a weekday (1 .. days)
};

// The plan of a key ("RRRRMMS"), nothing when there is none.
using ShiftPlanLookup = std::function<std::optional<tShiftPlan>(std::string_view key)>;

// The weekday holidays of a month ('MM', 'RR'): flag d is set when the
// calendar marks day d off and it is neither a Saturday nor a Sunday.
std::array<bool, 32> WeekdayHolidays(std::string_view month, std::string_view year, int days);

// The shift plan an employee's days follow: none for an employee without a
// shift group; the group's plan of the month; or, when the group has none,
// the message "Chybí vám plán směn pro měsíc MM/YYYY pro skupinu G" with
// the caller's ending (what the user is to repeat).
struct GroupShiftPlan {
    bool grouped = false;
    std::optional<tShiftPlan> plan;
    std::string missing;
};
GroupShiftPlan ShiftPlanOfGroup(std::string_view shiftGroup, const AttendanceMonthPeriod& period,
                                const ShiftPlanLookup& plans, std::string_view retry);

// Day `day` of an employee's record: the day and the first two letters of
// its weekday; without a group "SVA" on a weekday holiday and blanks
// otherwise; with the plan its letter of the day: blank a free day
// ("VOLNO", the shift's times, hours, correction and break 0), "R", "O" or
// "N" the morning, afternoon or night shift with the plan's correction and
// the span of the shift less the plan's break in decimal hours; any other
// letter leaves the shift fields as they are. Both the month file the
// employee list makes and a new employee of the attendance window get
// their days by this.
void PlanAttendanceDay(tAttendanceDay& d, int day, const GroupShiftPlan& group, const AttendanceMonthPeriod& period);

// The day records of the month: for every employee's first day (in the
// order given) the days 1 to the last by PlanAttendanceDay. An employee
// whose group has no plan gets no days, and the message says which plan
// is missing.
struct AttendanceMonthContent {
    std::string bytes;
    std::vector<std::string> messages;
};
AttendanceMonthContent AttendanceMonthRecords(const std::vector<tAttendanceDay>& employees,
                                              const AttendanceMonthPeriod& period, const ShiftPlanLookup& plans);

// What the employee file says of an employee for his attendance days.
struct AttendanceEmployeeData {
    bool found = false;
    std::string settings;  // "Údaje pro docházku": "Př1:6.00;Od1:14.30;..."
    std::string foreman;   // 10 characters
    std::string group;     // 10 characters; its first character names the plan
    long double dailyHours = 0;
    bool Grouped() const;
    bool HasSettings() const;
};
AttendanceEmployeeData AttendanceDataOf(const tEmployee& e);

// The shift an employee works by his attendance data: "Př1" to "Od2" (or
// "Od1"), the hours to work that span less "Přest" in decimal hours or,
// without both times, the daily hours (`hoursWhenNone` when those are 0),
// "Kor" as the correction in whole minutes, the employee's foreman and
// group, and the overtime type "T". The month file the employee list makes,
// a new employee of the attendance window and the plan fill of a day take
// it so.
void ShiftFromSettings(tAttendanceDay& d, const AttendanceEmployeeData& e, long double hoursWhenNone);

}  // namespace zido
