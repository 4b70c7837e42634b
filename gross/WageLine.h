// One gross-wage line of the processed month (171 bytes): one employee, one
// wage type, the days and hours it covers, the inputs of its computation and
// up to eight payroll-sheet keys with their amounts. The records of
// "MzHM.dta", "mzhm_a.dta", the month archives "Mzhm<yyyy>.0<mm>", "mzdy.wrk"
// and the working-time account's "MZ<mm><yyyy>.dta".
//
// A deleted line is the empty line with the personal number "ZRUŠ.": deleting
// never shortens a file, and readers skip it because no employee has that
// number.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tWagePair {
    std::uint16_t key;  // payroll-sheet key 1 to 400; 0 with amount 0: empty
    Real48 amount;
};
struct tWageLine {
    PStr<5> personalNo;      // "ZRUŠ.": a deleted line
    std::uint16_t wageType;  // 1 to 96
    PStr<5> costCentre;
    PStr<4> fromToDays;      // 'DDDD', first and last day; blanks when not given
    std::uint16_t daysKey;
    Real48 days;
    std::uint16_t hoursKey;
    Real48 hours;
    Real48 rate;
    Real48 quantity;
    Real48 percent;
    // basic wage, bonus, personal evaluation, supplement, holiday pay,
    // social benefits, compensation, other (the usual content of each pair)
    tWagePair pairs[8];
    Real48 sickSlipNo;       // the slip of a sick-leave line (wage types 30 to 32)
    Real48 spareAmount;      // always written as 0, read by nobody
    PStr<20> jobOrder;
    PStr<20> reserve;        // type 16: health top-up; attendance lines: absence code
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tWageLine, 171);

inline constexpr std::string_view kDeletedLineMark = "ZRUŠ."_cpv;
inline constexpr std::string_view kWageLineFile = "MzHM.dta";
inline constexpr std::string_view kSecondWageLineFile = "mzhm_a.dta";

}  // namespace zido
