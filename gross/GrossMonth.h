// The values of the opened gross-wage month: what the gross-wage window
// holds while it is open and what every wage type, line check, automat and
// listing of the month reads. The window fills them when it opens the month
// (TfMzHM::OpenMonth); the line checks set the current employee's values.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "gross/WageLine.h"
#include "services/pstr.h"

namespace zido {

// Payroll-sheet keys 0 to 400.
inline constexpr int kWageSheetKeys = 401;
// Wage types 0 to 40 that the user types.
inline constexpr int kTypedWageTypes = 41;

// The legal values of the processed year and month (LegalYears).
struct tGrossYearConstants {
    long double periodSmallScaleLimit = 0;
    long double monthSmallScaleLimit = 0;
    long double employerSocialRate = 0;
    long double employeeSocialRate = 0;
    long double maxSocialBase = 0;
    long double maxHealthBase = 0;
    long double contributionExemptLimit = 0;
    long double specialEmployeeRate = 0;
    long double specialEmployerRate = 0;
    long double agreementInsuranceLimit = 0;
    long double seizureBase = 0;
    long double seizureFactor = 0;
    long double seizureDependantAmount = 0;
    long double seizureThresholdBase = 0;
    long double periodMinimumWage = 0;
    long double solidarityLimit = 0;
    long double periodAgreementLimit = 0;
    long double childCredit = 0;
    long double taxBonusCap = 0;
    // The minimum wage of an employee of reduced capacity (0: none).
    long double reducedCapacityMinimumWage = 0;
    // The hours an agreement to complete a job may have.
    long double agreementHourLimit = 0;
    // The health-insurance rate (the top-up of the base to the minimum wage).
    long double healthInsuranceRate = 0;
};

// The wage types a gross-wage window takes, with their dialogs, default keys
// and result panels: those of the month's gross wages, or the few of the
// working-time account (1 to 12, 17 to 20 and 29), whose employees are paid
// on gross-wage method 6.
enum class WageTypeTable : std::uint8_t { Gross, WorkingTime };

// What the listings and automats ask of the window's sort of the lines.
enum class WageSortPurpose : std::int8_t {
    None = 0,
    Listing = 1,      // the chosen lines with their keys into "Mzhm.srt"
    AllLines = 5,     // every line not deleted into "mzdy.wrk"
    TopUpLines = 6,   // the lines the minimum-wage top-up counts into "mzdy.wrk"
};

struct tGrossMonthValues {
    // The processed period ("MM", "YYYY") as confirmed in the period dialog.
    std::string month, year;
    // The file of the lines the open window works on (the data folder's
    // name) and the wage types it takes.
    std::string lineFile{kWageLineFile};
    WageTypeTable wageTable = WageTypeTable::Gross;
    int periodWorkingDays = 0;
    int periodHolidays = 0;         // public holidays on Monday to Friday
    int periodWorkAndRestDays = 0;  // working days + all days off
    // The divisor of the monthly wages: working days, plus the holidays
    // when the MZ.PAR switch "MZHM_DNY" is "A".
    long double monthDayFund = 0;
    char dayFundSwitch = 'N';        // MZ.PAR "MZHM_DNY": 'A' or 'N'
    char holidayPerHourSwitch = 'N'; // MZ.PAR "MZPRD": 'A' holiday averages per hour
    long double minimumHourlyWage = 0;
    tGrossYearConstants constants;
    // master.job "ZAK1" (4 characters, upper case).
    std::string pieceworkCustomerSwitch;

    // The names of the payroll-sheet keys (24 characters each) and the
    // keys that count into the insurance bases, from code list 60.
    std::array<std::string, kWageSheetKeys> keyNames;
    std::array<bool, kWageSheetKeys> socialBaseKey{};
    std::array<bool, kWageSheetKeys> healthBaseKey{};

    // The previous month's year-to-date sheet file is open, and the
    // current employee's amounts in it.
    bool previousSheetFound = false;
    std::array<long double, kWageSheetKeys> previousSheetKeys{};

    // The empty line that every new, generated or deleted line starts from.
    tWageLine lineTemplate{};

    // Set by the line checks for the employee of the line being edited.
    tEmployee currentEmployee{};
    long double holidayAveragePerDay = 0;
    long double employeeMinimumWage = 0;
    // Of the last provisional payslip: the final health-insurance
    // assessment base (AssessedHealthBase) and the calendar days that the
    // minimum base takes out of the month (IsMinimumBaseDayKey).
    long double previewHealthBase = 0;
    long double previewDaysOut = 0;
    // A slip editor opened for the line was left with Esc: the line's edit
    // is then left as with Esc too (taken and reset by the wage-type field).
    bool slipLeftWithEsc = false;

    // The holiday lines: the leave that types 21 and 22 chose (1 the old
    // leave, 2 the new one), and the days and hours a corrected holiday
    // line held before, which it may take again.
    int leaveChoice = 0;
    long double daysBeforeEdit = 0, hoursBeforeEdit = 0;

    // The sort of the lines as its caller asks.
    WageSortPurpose sortPurpose = WageSortPurpose::None;
    int sortMode = 0;  // 1 to 6, with WageSortPurpose::Listing
};

// The names of wage types 0 to 40 ("01 - Fix, prémie %" ...), as the pick
// list offers them.
extern const std::array<std::string_view, kTypedWageTypes> WageTypeNames;
// The types the table takes, in the order of its pick list.
std::span<const int> OfferedWageTypes(WageTypeTable table);
// The name of a type in the table ("01 - Fix, prémie %"), empty for a type
// the table does not name.
std::string_view WageTypeNameOf(int type, WageTypeTable table);
// Whether the table refuses the type typed into a line.
bool TableRefusesType(int type, WageTypeTable table);

// The values of the month the gross-wage window has open (or had last).
tGrossMonthValues& GrossMonth();

}  // namespace zido
