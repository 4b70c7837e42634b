// The average earnings for holiday pay of one employee, from the sums of
// the payroll-sheet keys of the cumulative record over the chosen months:
// per day or per hour worked, with the rewards paid for longer periods
// (half-years and years) shared out over the quarter, and an estimate of
// the monthly gross and net wage by the law of the year.
//
// Each key has an average class in code list 60: 1 counts in the base of
// the average, 2 marks a reward for half a year and 4 one for a year (3 is
// taken as 2, 5 to 9 as 4), 0 keeps the key out of the base.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "services/common/legalyears.h"

namespace zido {

inline constexpr int kAverageKeys = 400;

// The period choices of the run.
enum class AveragePeriod : int {
    None = 0,        // the choice list left without a choice
    Quarter1 = 1,
    Quarter2 = 2,
    Quarter3 = 3,
    Quarter4 = 4,
    Months = 5,      // months picked one by one
    OldHoliday = 6,  // the fourth quarter of the year before, for the old holiday
};

// The class of a key from its flag in code list 60 (3 is 2, above 4 is 4,
// a blank or a letter 0).
int AverageClassOf(std::string_view flag);

// Whether an amount of a key of class `averageClass` in `month` is summed
// for the period (`marked`: the months chosen, 1 to 12).
bool SumsIntoAverage(int averageClass, int key, int month, AveragePeriod period,
                     const std::array<bool, 13>& marked);

// The keys whose latest amount is a tax credit lowering the estimated tax.
bool IsCreditKey(int key);

// What one employee's evaluation takes.
struct AverageInput {
    std::array<long double, kAverageKeys + 1> sums{};  // by key 0..400
    std::array<int, kAverageKeys + 1> classes{};       // normalised, by key
    long double creditSum = 0;                          // the latest amounts of the credit keys
    long double dailyHours = 8;                         // 0 counts as 8
    std::string activityKind;
    int method = 1;          // 1 base / hours worked, 2 base / (hours worked + overtime); 0 none
    bool perHour = false;
    int rewardAnswer = 0;    // rewards for longer periods shared by 1 worked time, 2 working-time fund; 0 none
    long double workingDays = 0;  // of the period, from the holiday calendar
    // The employee's share of insurance and the advance-tax rate of the year.
    long double insuranceRate = 0, taxRate = 0;
};

struct AverageResult {
    bool agreementPath = false;  // computed per hour from key 68 (agreement workers)
    long double base = 0, rewardShare = 0, previousYear = 0;
    long double fullSum2 = 0, fullSum4 = 0;  // the full rewards of class 2 and 4
    int targetKey2 = 0, targetKey4 = 0;      // the standing-item keys that carry them
    long double hoursWorked = 0;             // key 2 (with method 2 the overtime added)
    long double perDay = 0, perHour = 0, addition = 0, fund = 0;
    long double gross = 0, insurance = 0, tax = 0, net = 0;
    long double stored = 0;  // what the employee record keeps
    bool rewardsPresent = false;  // a key of class 2 to 4 has an amount (the question is due)
};

// The insurance and tax rates of the estimate for a year.
void EstimateRatesOf(const LegalYears& law, int year, long double& insuranceRate, long double& taxRate);

// The evaluation of one employee.
AverageResult EvaluateAverage(const AverageInput& in);

}  // namespace zido
