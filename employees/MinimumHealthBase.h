// The minimum assessment base of health insurance of an employee in one
// calendar month: the one rule that the top-up of a base to the minimum,
// the payslip run's list of bases below the minimum and the checks of the
// month read.
//
// By the act on the premium of public health insurance, 592/1992 Sb. § 3,
// in its wording from 2015 (that of 2026 alike):
// - § 3(6): the assessment base of an employee is at least the monthly
//   minimum wage of the month (the legal table's "minimumWage");
// - § 3(9): where the employment does not last the whole calendar month,
//   or the employee is unfit for work (sickness, injury, quarantine), cares
//   for a member of his family, or belongs to the persons of § 3(8) for a
//   part of the month only, the minimum is the proportional part of the
//   minimum wage for the calendar days the employment lasted in the month,
//   less those days;
// - § 3(8): there is none for a person the state insures for the whole
//   month (a pensioner of the Czech pension insurance, a mother drawing
//   maternity benefit, a parent on parental leave) nor for a holder of a
//   ZTP or ZTP/P card;
// - § 3(10): the difference up to the minimum is topped up, its premium
//   paid by the employee.
// Unpaid leave and unexcused absence take no day out from 2015; before,
// their days were taken out because their base was added on its own.
//
// The proportional part is kept exact; a top-up is rounded up to whole
// crowns, so that the base with it is never below the minimum.
#pragma once

#include <functional>

#include "employees/Employee.h"

namespace zido {

struct tMinimumHealthBase {
    // § 3(8) the whole month: no minimum.
    bool exempt = false;
    // Calendar days of the month, and those the minimum is for.
    int monthDays = 0;
    long double days = 0;
    // Minimum wage x days / monthDays, unrounded; 0 when exempt.
    long double amount = 0;
};

// Whether the payroll-sheet key `key` states calendar days that the year's
// law takes out of the month: 7 sickness, 9 maternity, 14 care of a family
// member, 20 parental leave; before 2015 also 18, unpaid leave.
bool IsMinimumBaseDayKey(int key, int year);

// The minimum base of `employee` in `month` of `year` with the monthly
// minimum wage `minimumWage` (of the legal table) and `daysOut` calendar
// days of the keys above.
tMinimumHealthBase MinimumHealthBase(const tEmployee& employee, int year, int month, long double minimumWage,
                                     long double daysOut);

// The same with the days taken out and the base summed from the
// employee's payroll-sheet keys of the month (`key` gives a key's amount).
tMinimumHealthBase MinimumHealthBaseOfKeys(const tEmployee& employee, int year, int month, long double minimumWage,
                                           const std::function<long double(int)>& key);
// The employee's health-insurance assessment base of the month as the
// sheet holds it: key 302, the base he pays alone (303) and the top-ups to
// the minimum (305).
long double AssessedHealthBase(const std::function<long double(int)>& key);

// The top-up of `base` to the minimum, rounded up to whole crowns; 0 when
// the base reaches it or there is none.
long double MinimumBaseTopUp(const tMinimumHealthBase& minimum, long double base);

}  // namespace zido
