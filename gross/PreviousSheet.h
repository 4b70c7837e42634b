// The previous month's year-to-date sheet file "mzso<MM><YY>.dta" (2457-byte
// records: a 51-byte header with the personal number at its start, the name
// at byte 12 and the birth date at byte 43, then the amounts of keys 0 to
// 400 as 6-byte reals), as the gross-wage month and the net-wage run read
// an employee's amounts from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "gross/GrossMonth.h"
#include "services/common/recfile.h"

namespace zido {

inline constexpr std::int32_t kMonthSheetSize = 2457;
inline constexpr std::size_t kMonthSheetKeyZero = 51;  // the amount of key k at 51 + 6 k

// Besides by its personal number, a record belongs to an employee by the
// first ten characters of the name other than blanks (without diacritics,
// upper case, padded with blanks) together with the birth date.
std::string MonthSheetNameKey(std::string_view name);

// Adds the amounts of every record of the open file that belongs to the
// employee to `keys` (which the caller has cleared).
void SumMonthSheet(tRecFile& file, const tEmployee& employee, std::array<long double, kWageSheetKeys>& keys);

}  // namespace zido
