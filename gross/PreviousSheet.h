// The previous month's year-to-date sheet file "mzso<MM><YY>.dta"
// (tMonthSheet), as the gross-wage month and the net-wage run read an
// employee's amounts from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "gross/GrossMonth.h"
#include "services/common/recfile.h"
#include "services/records/MonthSheet.h"

namespace zido {

// Besides by its personal number, a record belongs to an employee by the
// first ten characters of the name other than blanks (without diacritics,
// upper case, padded with blanks) together with the birth date.
std::string MonthSheetNameKey(std::string_view name);

// Adds the amounts of keys 1 to 400 of every record of the open file that
// belongs to the employee to `keys` (which the caller has cleared); key 0
// has no amount in the file.
void SumMonthSheet(tRecFile& file, const tEmployee& employee, std::array<long double, kWageSheetKeys>& keys);

}  // namespace zido
