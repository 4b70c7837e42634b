// The employee list handed to the time-clock terminal: "OSC_PIN.dta", one
// 52-byte record per employee with a chip, in the order of the employee
// file.
#pragma once

#include <optional>
#include <string>

#include "employees/Employee.h"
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

}  // namespace zido
