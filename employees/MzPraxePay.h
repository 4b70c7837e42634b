// Recognised work experience and the pay step of the public-service salary
// scale, from an employee's periods of experience (MzPraxe.DTA).
//
// The day arithmetic uses years of 365 days and ignores leap days, as the
// scale's own rules count: 1.1.2000 to 31.12.2000 is 365 days.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"

namespace zido {

// Day number of a date 'DDMMYYYY' on the 365-day calendar.
std::int64_t PraxeDayNumber(std::string_view ddmmyyyy);
// The date 'DDMMYYYY' of a day number (the inverse of PraxeDayNumber).
std::string PraxeDateOfDayNumber(std::int64_t n);

// How a period counts, decided by its kind text: "PECE" (care of a child
// or relative), "JINA" (other experience), "PRAXE" (full); none counts
// nothing.
enum class PraxeKind : std::uint8_t { None, Care, Other, Full };
PraxeKind ClassifyPraxeKind(std::string_view kind);

// The education level of an education code ("SV   ", padded to 5).
std::string EducationLevel(std::string_view education);
// Years deducted for missing education by pay class and level.
int EducationDeduction(int payClass, std::string_view level);
// The pay class read from its text: the digits left to right, 1 when that
// gives 0.
int PayClassOf(std::string_view payClass);
// The pay step (1 to 6) of a number of recognised years.
int PayStepOfYears(int years);
// The tariff of a step and a pay class (classes above 16 take class 16's).
std::int32_t PayTariff(int step, int payClass);

// One period: dates 'DDMMYYYY'.
struct PraxePeriod {
    std::string dateFrom;
    std::string dateTo;
    std::string kind;
};

struct PayStepOutcome {
    std::int64_t rawDays = 0;     // every period's days summed
    std::int64_t totalDays = 0;   // recognised, after the deduction
    int years = 0;                // recognised, after the deduction
    int step = 1;
    std::int32_t tariff = 0;
    std::string postup;           // 'DD.MM.YYYY = 01.MM.YYYY', or " = 01"
};
// The recognised experience and the step of an employee's periods (in file
// order; the last period's end is the reference date of the next step).
PayStepOutcome ComputePayStep(const std::vector<PraxePeriod>& periods, int payClass, std::string_view level);

// The workload coefficient of the salary: the employee's workload field
// ("Prac.úvaz."). A workload that is not above 0 (not filled in) is refused
// with a message naming the employee, so that no salary is computed from a
// silent 0.
Result<long double> WorkloadCoefficient(long double workload, std::string_view personalNo);
// trunc(tariff x coefficient).
std::int64_t PraxeSalary(std::int32_t tariff, long double coefficient);

}  // namespace zido
