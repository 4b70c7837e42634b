// The overview of irregular income and of the 15 % withholding tax of the
// month ("Přehled nepravid.výpomocí, srážkové daně", window TfMZNR87,
// report "MZ87"): one row per employee of the month's payroll sheets
// ("ml.dta") with income from agreements or irregular help, with that
// income, the social-insurance base, their difference and the base of the
// withholding tax. Step H of the month closing prints it; it writes only
// the report.
#pragma once

#include <string>

#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
// One employee's amounts, as sorted and printed.
struct tIrregularIncomeRow {
    PStr<5> personalNo;   // upper-cased
    PStr<30> name;        // plain text
    PStr<10> birthNumber; // 'YYMMDDssss', a woman's month raised by 50
    Real48 grossKeys180;  // keys 180 and 185
    Real48 socialBase;    // key 301 (the last line of it)
    Real48 grossKeys187;  // keys 187 to 190 and 195: the row is printed only when not 0
    Real48 withholdingBase;  // key 317
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tIrregularIncomeRow, 72);

inline constexpr std::string_view kIrregularIncomeReport = "MZ87";

// Prints the overview of the closed month (month and year as 'MM' and
// 'YYYY'). A missing employee file or month without net wages, and a
// failed sort, are refused with their message and nothing is printed.
Status PrintIrregularIncome(const std::string& month, const std::string& year);

}  // namespace zido
