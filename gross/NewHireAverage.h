// The benefit average of an employee who falls ill in the month he was
// hired: the month's income that counts into the social-insurance base,
// divided by his calendar days of employment in the month less the days
// the user says do not count. F6 in the gross-wage edit window computes it
// and, when the user agrees, keeps it in the employee's record (the field
// that a new sick-leave slip of the 2008 rules reads as the daily average).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "gross/GrossMonth.h"
#include "gross/WageLine.h"

namespace zido {

// The income of the employee under the keys 1 to 280 that count into the
// social-insurance base: the days, hours and pair amounts of his lines and
// of the second file's lines (`withSecond`), and his standing items.
long double NewHireIncome(std::string_view personalNo, std::span<const tWageLine> lines,
                          std::span<const tWageLine> secondLines, bool withSecond,
                          std::span<const tStandingItem> items, const std::array<bool, kWageSheetKeys>& socialBase);

// The calendar days from the hire date to the leaving date (when it lies
// in the processed month of any year) or to the month's last day, both
// included; 0 when the hire date is not in the processed month and year.
int NewHireCalendarDays(const tEmployee& e, int month, int year);

// I "/" d "=" average "  (příjem/kal.dny=průměr)  Zapsat ?"
std::string NewHireQuestion(long double income, int days, long double average);

}  // namespace zido
