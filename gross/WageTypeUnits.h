// What the units of the wage-type table share besides their public face
// (WageTypes.h): the values they read of the opened month and its current
// employee, and the writing of their results into the line. Only the files
// that define units include it.
#pragma once

#include <array>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "gross/WageTypes.h"

namespace zido::wage_units {

namespace lf = line_field;

// ---- what the wage types read besides the line ----
const tEmployee& Emp();
// The employee's daily hours (0 taken as 8).
long double DailyHours();
long double WorkingDays();
long double DayFund();
// A division whose divisor may be zero: nothing to divide gives 0.
long double Div(long double a, long double b);
// The base pay per hour (an hourly rate when 500 or less).
long double BaseRatePerHour();
// The holiday average per hour (held per hour with MZPRD "A").
long double HourlyHolidayAverage();
struct tSupplement {
    int key;
    long double amount;
    int affects;
};
std::array<tSupplement, 3> Supplements();
long double SupplementOfKey(int key, long double otherwise);
// The supplement a new line of types 7 and 9 starts from: the last standing
// supplement below key 300 that affects the given key, and its key (the
// given one when none does; key 119 for 0).
std::pair<long double, long double> StandingAllowance(int affects, long double key);

// ---- writing the results ----
void Put(tLineTexts& line, int field, long double value);
void PutAmount(tLineTexts& line, int field, long double value);
void PutKey(tLineTexts& line, int field, long double key);
long double Written(const tLineTexts& line, int field);
void PutDaysAndHours(const tTypeValues& v, tLineTexts& line);
void PutCustomerHours(const tTypeValues& v, tLineTexts& line);
long double DaysInMonth(long double days);
long double PersonalByHours(long double hours);
long double BaseWageByHours(long double hours);

// The names of the methods that compute an average per hour (overtime,
// stand-by).
extern const std::array<std::string_view, 5> kMethodNames;

tWageTypeUnit Unit(int type, std::string_view title, bool hoursFromDays = true);

// A new line of days and hours at a part of the hourly holiday average:
// no days, no hours, the average, 100 %.
void PrefillAtHourlyAverage(tTypeValues& v);

// The processed year (0 when no month is open).
int ProcessedYear();
// A field's text as the dialog holds it, as a number.
long double TextNumber(const std::vector<std::string>& texts, int field);

// The units of the other files of the table.
std::vector<tWageTypeUnit> LeaveUnits();       // 13, 14, 15, 21 to 24, 27, 29
std::vector<tWageTypeUnit> FreeKeyUnits(WageTypeTable table);  // 17, 18, 19
std::vector<tWageTypeUnit> AverageUnits();     // 20, 25, 26, 28
std::vector<tWageTypeUnit> AgreementUnits();   // 16, 34, 37 to 40
// The working-time account's own units (3 is built with the account's
// table, 4, 7, 12 and 29 here), given the units it shares otherwise.
std::vector<tWageTypeUnit> AccountUnits(const std::map<int, tWageTypeUnit>& shared);

}  // namespace zido::wage_units
