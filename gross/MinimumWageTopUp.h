// The minimum-wage top-up of the month: an employee in an ordinary
// employment whose piece-work and free-key lines pay less per hour than the
// minimum hourly wage gets a line (wage type 90, key 111) of the difference
// (Ctrl+F7 of the gross-wage window); Ctrl+F9 cancels every top-up line.
//
// The minimum hourly wage of a 40-hour week is asked at each run and kept
// for all stations in the data folder's "master.job" under "MZMINH"; a
// shorter working week raises the hourly minimum in proportion.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "gross/WageLine.h"

namespace zido {

inline constexpr std::string_view kMinimumHourlyWageKey = "MZMINH";
inline constexpr int kTopUpWageType = 90;
inline constexpr int kTopUpKey = 111;

// Whether the employee's activity kind is an ordinary employment ("1 " to
// "6 ").
bool TakesMinimumWageTopUp(const tEmployee& e);

// The hourly minimum of the employee: h for 8 daily hours (0 counts as 8),
// else h x 40 / (5 x daily hours), the factor to three decimals.
long double EmployeeHourlyMinimum(long double h, long double dailyHours);

// The top-up of the employee from his counted lines (wage types 8, 9, 17,
// 18, 19, 89 and 90) in hellers; 0 when he earns the minimum or has no
// hours.
long double ComputeMinimumWageTopUp(const tEmployee& e, std::span<const tWageLine> employeeLines, long double h);

// The minimum the run offers: the stored one, or the legal minimum of the
// processed year when none is stored or the stored one is below it (a
// value kept from an earlier year must not pay less than the law).
long double OfferedHourlyMinimum(std::string_view stored, long double legal);

// Appends the top-up lines of the employees (in file order) to the month's
// lines; `work` holds the counted lines in order of personal numbers. The
// number of lines appended.
int AppendMinimumWageTopUps(std::vector<tWageLine>& lines, const std::vector<tEmployee>& employees,
                            std::span<const tWageLine> work, long double h, const tWageLine& lineTemplate);

// Overwrites every top-up line as deleted; the number of lines cancelled.
int CancelMinimumWageTopUps(std::vector<tWageLine>& lines);

}  // namespace zido
