// The periods of recognised work experience of the employees paid by the
// public-service salary scale ("MzPraxe.DTA") and the listings made from
// them ("MZPRAXE"): per employee the recognised years, the pay step, the
// tariff, the salary at the employee's workload and the date of the next
// step.
#pragma once

#include <string>
#include <vector>

#include "employees/MzPraxePay.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tWorkPeriod {
    PStr<5> personalNo;  // "00000": a deleted record
    PStr<8> dateFrom;    // 'YYYYMMDD'
    PStr<8> dateTo;      // 'YYYYMMDD'
    PStr<20> kind;       // "praxe", "jiná praxe", "péče o dítě" ...
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tWorkPeriod, 45);

inline constexpr std::string_view kWorkPeriodFile = "MzPraxe.DTA";

enum class PraxeListing : std::uint8_t {
    Summary,  // "Opis": one line per employee
    Details,  // "Opis s detaily": every period, then the employee's summary
};

// Writes the report "MZPRAXE" (width 200) from "MzPraxe.DTA" and the
// employee file "pr2000.dta" of the data folder and closes it. The result
// holds one message for every employee whose workload text cannot be read as
// a number: his salary is then left out of the listing rather than computed
// from 0.
std::vector<std::string> WritePraxeListing(PraxeListing kind);

}  // namespace zido
