// The employee lists handed to the attendance side: for the time-clock
// terminal "OSC_PIN.dta", one 52-byte record per employee with a chip, in
// the order of the employee file; for the attendance program "prdoch.dta",
// one 63-byte record per employee, in name order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "employees/Employee.h"
#include "employees/EmployeeSort.h"
#include "services/pstr.h"
#include "services/record.h"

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

}  // namespace zido
