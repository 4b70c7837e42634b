// The holiday rules of the employee edit window and the histories it keeps
// in the 70-character fields of the employee record, as plain functions:
//
// - agreement workers (activity kind "11" or "A" to "J") earn holiday in
//   hours from the hours they worked in the year (Labour Code, from 2024):
//   for every full fictitious week worked, that week's hours times the
//   employer's weeks of holiday divided by 52, from 80 hours worked on, for
//   an agreement of at least 28 days; the numbers are the year's lines of
//   the legal table, so that the closing and the employee window agree;
// - the estimate of the entitlement for the months of employment in the
//   processing year: 5/3 days a month, to the half day;
// - the entries of a change of working conditions and of a change of the
//   daily working time, appended to their history and cut to 70 characters.
//
// The entitlement of other employees is the holiday module's, computed from
// the record (HolidayEntitlementOf below), as are the hours and days taken
// that the cumulative payroll record of the year holds (YearSumOf).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "services/common/legalyears.h"
#include "services/common/Handover.h"

namespace zido {

// The activity kind (blanks removed, padded to two characters) is "11" or
// begins with "A" to "J".
bool IsAgreementWorker(std::string_view activityKind);

// The year's law of the agreement workers' holiday (mz8\ROKY.TXT); a year
// without a fictitious week (before 2024) gives no holiday.
struct AgreementLeaveLaw {
    long double weekHours = 0;   // hours of the fictitious week (20)
    long double minHours = 0;    // hours worked from which holiday is earned (80)
    long double minDays = 0;     // days the agreement must last (28)
    long double hourLimit = 0;   // hours a year above which a warning is due (300)
};
AgreementLeaveLaw AgreementLeaveLawOf(const LegalYears& table, int year);

// The holiday earned by `hoursWorked` (taken to the hundredth): for every
// full fictitious week, its hours x weeks of holiday / 52, the total
// rounded up to whole hours; weeks of holiday 0 (blank) count as 4.
long double AgreementLeaveOfWork(long double hoursWorked, long double leaveWeeks, const AgreementLeaveLaw& law);

// What the holiday rule of an agreement worker comes to.
struct AgreementHoliday {
    enum class Outcome {
        NotThisYear,   // the law of the year gives agreement workers no holiday
        NoLeaveDate,   // the date of leaving is not after the date of hiring: a reminder
        TooShort,      // shorter than 28 days: nothing
        TooFewHours,   // under 80 hours worked: nothing
        Hours,         // hours of entitlement
    } outcome = Outcome::NotThisYear;
    long double hours = 0;      // the entitlement less the holiday hours taken
    bool over300Worked = false;  // warned: more hours worked than the year's limit
    bool over24Earned = false;   // warned: more than 24 hours of entitlement
};
// Dates 'DDMMYYYY'; hours worked in the year and holiday hours taken.
AgreementHoliday AgreementHolidayOf(std::string_view hireDate, std::string_view leaveDate, long double hoursWorked,
                                    long double holidayHoursTaken, long double leaveWeeks,
                                    const AgreementLeaveLaw& law);

// The months of the estimate: hired in month M on day d of year Y, the
// processing period m/y: m - M + 1 (less one when hired after the 15th) in
// the processing year (0 when hired after the processing month), m for an
// earlier year, 0 for a later one.
int EstimateMonths(std::string_view hireDate, int month, int year);
// The days of n months: n x 5/3, to the half day below (a fraction of at
// least a half gives .5).
long double EstimateDays(int months);
// The message of the estimate.
std::string EstimateMessage(long double days, int month, int year);

// Appends the entry to the history (its trailing blanks removed) and cuts
// the result to the 70 characters of the field.
std::string AppendHistory(std::string_view history, std::string_view entry);
// The entry of a change of working conditions from the date 'DDMMYYYY'
// (the day before it is recorded), the activity kind before the change
// (5 characters), the excluded days and the gross income (zeros and an
// empty text as blanks): 23 characters.
std::string ConditionsEntry(std::string_view date, std::string_view kindBefore, std::string_view excludedDays,
                            std::string_view grossIncome);
// The entry of a change of the daily working time from the date: the day
// before, a blank, the hours before in "##.###" and ";".
std::string DailyHoursEntry(std::string_view date, long double hoursBefore);

// ---- the neighbouring modules ----
// The holiday entitlement of the year that the holiday module computes from
// an employee record: days and hours.
struct HolidayEntitlement {
    long double days = 0;
    long double hours = 0;
};
inline constexpr Handover<HolidayEntitlement(const tEmployee&)> kHolidayEntitlementOf{"TfMZNaroky.SpoctiNarok"};
// The sum over months 1 to 12 of one payroll-sheet key of an employee's
// year in the cumulative payroll record "mlnar.dta" (0 without records).
inline constexpr Handover<long double(std::string_view personalNo, int key)> kYearSumOf{"TfMzNar.YearSum"};
// The sum through the hand-over; 0 when the cumulative record is not there.
long double YearSumOf(std::string_view personalNo, int key);

}  // namespace zido
