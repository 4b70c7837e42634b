// The cumulative payroll record of the year, "mlnar.dta": one item per
// employee, month and payroll-sheet key, in order of the personal number
// (compared upper-cased), the month and the key. The month closing adds each
// month's payroll-sheet lines to it; every yearly output reads it back one
// employee at a time. A closed year is kept as "Mlnr<yyyy>.dta".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

#pragma pack(push, 1)
// The shape of a standing item with the month in place of its sequence.
struct tCumulativeItem {
    PStr<5> personalNo;
    std::uint16_t key;    // payroll-sheet key 1 to 400
    std::uint8_t month;   // 1 to 12
    Real48 amount;
    PStr<5> costCentre;   // beginning with "!": entered or corrected by hand
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCumulativeItem, 21);

inline constexpr RecordField kCumulativeItemFields[] = {
    {.offset = offsetof(tCumulativeItem, personalNo), .caption = "Osobní číslo"_cpv, .mask = "P", .width = 5, .row = 1},
    {.offset = offsetof(tCumulativeItem, key), .caption = "Klíč"_cpv, .mask = "@@@W", .initial = "000", .row = 2},
    {.offset = offsetof(tCumulativeItem, month), .caption = "Měsíc číslo"_cpv, .mask = "@@B", .initial = "00", .row = 3},
    {.offset = offsetof(tCumulativeItem, amount), .caption = "Částka"_cpv, .mask = "########.##-R", .width = 12, .row = 4},
    {.offset = offsetof(tCumulativeItem, costCentre), .caption = "Středisko"_cpv, .mask = "P", .width = 5, .row = 5},
};
ZIDO_RECORD_FIELDS(tCumulativeItem, kCumulativeItemFields);

// The statutory sick-pay compensation (key 240, from 2009) of a month is
// income from employment that the month's advance tax counted, unless the
// month was taxed by withholding alone: no base of the advance (key 316)
// and a base of the withholding tax (key 317).
inline constexpr int kSickPayCompensationKey = 240;
inline constexpr int kSickPayCompensationFrom = 2009;
inline bool AdvanceCountedSickPay(long double advanceBase, long double withholdingBase) {
    return advanceBase != 0 || withholdingBase == 0;
}

// The files of the record (data folder).
inline constexpr std::string_view kCumulativeFile = "mlnar.dta";
// The record as it was before the last transfer of a month.
inline constexpr std::string_view kCumulativeBeforeFile = "MLNAR.WRK";

}  // namespace zido
