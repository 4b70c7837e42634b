// The employee lists handed to the attendance side: for the time-clock
// terminal "OSC_PIN.dta", one 52-byte record per employee with a chip, in
// the order of the employee file; for the attendance program "prdoch.dta",
// one 63-byte record per employee, in name order; the attendance file of a
// month "doch<MM><RR>.dch" in the data folder, one 312-byte day record per
// employee and day, its shifts from the shift plans of the attendance side.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "employees/EmployeeSort.h"
#include "services/pstr.h"
#include "services/record.h"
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

inline constexpr std::string_view kTerminalExportFile = "OSC_PIN.dta";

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

// The day records of the month: for every employee's first day (in the
// order given) the days 1 to the last, each with its weekday; an employee
// of a shift group takes each day's shift from the group's plan of the
// month, one without a group the holiday mark of a flagged day. An employee
// whose group has no plan gets no days, and the message says which plan
// is missing.
struct AttendanceMonthContent {
    std::string bytes;
    std::vector<std::string> messages;
};
AttendanceMonthContent AttendanceMonthRecords(const std::vector<tAttendanceDayItem>& employees,
                                              const AttendanceMonthPeriod& period, const ShiftPlanLookup& plans);

}  // namespace zido
