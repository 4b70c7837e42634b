// The list of fixed-term employments that end within a period ("PR55"):
// the end date typed into "Prac.poměr do" read as 'DDMMYYYY' or 'DDMMYY'
// and compared as 'YYMMDD' with the period's bounds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"

namespace zido {

// The end date of a fixed-term employment as 'YYMMDD': the first 10
// characters of the field without blanks, 8 of them read as 'DDMMYYYY', 6 as
// 'DDMMYY'; any other length gives "999999".
std::string FixedTermEnd(std::string_view employedUntil);

// A period, both bounds 'DDMMYY'.
struct FixedTermPeriod {
    std::string from, to;
};
// The month of today ('DDMMYY'): its first to its last day (February with
// 29 days in years divisible by 4).
FixedTermPeriod DefaultFixedTermPeriod(std::string_view todayDdmmyy);

// Writes the listing into the open report: the employees (unscrambled, in
// file order) whose end lies within the period, paged by the report page
// length, and the closing line.
void WriteFixedTermList(const std::vector<tEmployee>& employees, const FixedTermPeriod& period);

}  // namespace zido
