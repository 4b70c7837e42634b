// The yearly holiday entitlement of employees, in days and hours, from the
// employer's weeks of holiday a year, the days of employment in the year
// and the daily working time, which may have changed during the year (its
// history in `avgDailyHours`), with the list "mznar" ("NÁROKY NA
// DOVOLENOU") of the main window's button "Nároky na dovolenou".
//
// The Labour Code counts a year as 52 weeks of 5 working days: a period of
// w whole weeks gives weeks-a-year x 5 x w / 52 days, times the daily hours
// in hours. An employee who leaves during the year gets the part of the
// year up to the leave date; one who left before the year gets nothing.
// Agreement workers ("11", "A" to "J") earn their holiday from the hours
// worked at the month closing and are left out here, as are the kinds 10
// and 99.
//
//     long double hours = 0, weeks = 0;
//     long double days = SpoctiNarok(employee, 2025, hours, weeks);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "services/common/Result.h"

namespace zido {

inline constexpr std::string_view kEntitlementReport = "mznar";
inline constexpr int kEntitlementReportWidth = 120;
// The station setting with the date ('DD.MM.YY') of the last run that
// wrote the entitlements and moved the rest into the old holiday.
inline constexpr std::string_view kEntitlementMoveSetting = "MZNAROKY";

// The entitlement of the period from `start` to `end` (both 'DDMMYYYY',
// both included) in days; `hours` receives it in hours at `dailyHours` a
// day, `weeks` the whole weeks of the period. A period whose start lies
// after its end gives nothing.
long double PeriodEntitlement(std::string_view start, std::string_view end, long double& hours,
                              long double dailyHours, long double weeksPerYear, long double& weeks);

// The employee's entitlement for the year in days, rounded to the half day;
// `hours` receives it in whole hours (rounded up), `weeks` the whole weeks
// of employment counted in the year.
long double SpoctiNarok(const tEmployee& employee, int year, long double& hours, long double& weeks);

// What a run of the list does with the records.
struct EntitlementChoice {
    int year = 0;       // the year of the entitlements
    bool write = false; // the entitlements written into the employees
    bool move = false;  // (with writing) the rest of the holiday moved into the old holiday
};

// The employee file of the year: "pr2000.dta" for the processing year and
// the year after it, the year's archive "MZPR<yyyy>.dta" for other years.
std::string EntitlementEmployeeFile(int year, int processingYear);

// The whole run without its questions: the report "mznar" written (not
// shown), the employees written through one action of the journal when
// asked, "MZNAROKY" set after a run that wrote and moved. A failure is
// returned with nothing written.
Status WriteEntitlements(const EntitlementChoice& choice, int processingYear);

// The module's window: never shown, its operations called on it.
class TfMZNaroky {
public:
    // Asks the year and whether to write and move, then runs the list and
    // shows it.
    void delej();
    // The entitlement for the processing year of the main window.
    long double SpoctiNarok(const tEmployee& employee, long double& hours, long double& weeks) const;
};

TfMZNaroky& fMZNaroky();

// Registers the button's run and the employee window's computation.
void InstallHolidayEntitlements();

}  // namespace zido
