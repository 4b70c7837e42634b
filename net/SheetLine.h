// One payroll-sheet line (42 bytes): one amount of one employee under one
// payroll-sheet key. The records of the net-wage run's work file "vse.wrk"
// and of the month's payroll sheets "ml.dta".
#pragma once

#include <cstdint>
#include <string_view>

#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tSheetLine {
    PStr<5> personalNo;      // upper case in "vse.wrk"
    std::uint16_t key;       // 1 to 400
    std::uint8_t sequence;   // "vse.wrk": the item's sequence; "ml.dta": the pay point
    Real48 amount;
    PStr<5> costCentre;
    PStr<20> text;           // job order, or the cost centre followed by blanks
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSheetLine, 42);

inline constexpr std::string_view kWorkFile = "vse.wrk";
inline constexpr std::string_view kSheetFile = "ml.dta";

}  // namespace zido
