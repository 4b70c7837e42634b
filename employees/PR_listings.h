// Listings of the employee list's popup menu: the plain listing of the
// file ("PR02"), the holiday still to take ("PR12") and the average
// headcount of a period ("PR15"). The reckoning of the last two stands
// apart from the report so that the listings and the tests share it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"

namespace zido {

// A period of whole months within one year, as typed: "od MMRRRR" and "do MM".
struct HeadcountPeriod {
    int fromMonth = 0;
    int year = 0;
    int toMonth = 0;
};

// The message for a period that the month tables cannot hold (a month
// outside 1 to 12, a year outside 1 to 9999), empty for a usable one. A
// period whose first month is after its last is usable but asked again.
std::string HeadcountPeriodError(const HeadcountPeriod& period);
// The calendar days of the period (February 29 days in a year divisible by 4).
int HeadcountPeriodDays(const HeadcountPeriod& period);

// An employee's share of a period: the days employed within it, the share
// of the period's days (0 for a negative daily working time) and whether
// he left within the period.
struct HeadcountShare {
    int days = 0;
    double average = 0;
    bool leaver = false;
};
HeadcountShare EmployeeHeadcountShare(const tEmployee& employee, const HeadcountPeriod& period);
// Whether the employee's activity kind is an employment relation (1 to 6).
bool CountsInHeadcount(const tEmployee& employee);

// The holiday still to take of one employee at his averages, per hour
// (daily hours, 8 when none) or per day.
struct HolidayToTake {
    double oldAverage = 0;
    double oldValue = 0;
    double newValue = 0;
};
HolidayToTake EmployeeHolidayToTake(const tEmployee& employee, bool perHour);

// The numbers of a typed list: the pieces between blanks and commas whose
// first three characters read as a number other than 0, at most 30.
std::vector<int> ParseNumberList(std::string_view text);

// Whether job 2 takes an employee for the month and year of the forms: not
// one of the categories left out, and not gone before the month.
bool PrePrintKept(const tEmployee& employee, const std::vector<int>& excludedCategories, int month, int year);

}  // namespace zido
