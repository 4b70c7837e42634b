// The working papers of the statistical report on work incapacity for
// sickness and injury (menu item 10, report "MZ39"): for a half-year or a
// whole year, section 210 (the average number of sickness-insured
// employees, the new cases and the calendar days of incapacity by cause,
// with a column for women), section 211 (juveniles) and the empty frames of
// sections 212 and 213 that the user fills by hand. The cases and days come
// from the sick-leave slips of the year, the insured count from the
// cumulative record of the year weighted by the days of each month the
// employee belonged to the company.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "services/common/Result.h"
#include "services/cp.h"

namespace zido {

inline constexpr std::string_view kIncapacityReport = "MZ39";
inline constexpr std::string_view kNoSlipFile = "Neexistuje soubor nemoc.lístků"_cpv;
// The first year the report serves; the slips of earlier years follow
// other rules.
inline constexpr int kIncapacityFirstYear = 2008;
std::string IncapacityYearRefusal(int year);

enum class IncapacityPeriod { kFirstHalf = 1, kSecondHalf = 2, kYear = 3 };

// What one report is made of: the year, its period, and the year's files
// of employees and of the cumulative record.
struct tIncapacityChoice {
    int year = 0;
    IncapacityPeriod period = IncapacityPeriod::kYear;
    std::string employeeFile;
    std::string cumulativeFile;
};

// The columns of a row: 1 all employees, 2 adult women, 3 juveniles.
using tIncapacityRow = std::array<long double, 4>;
struct tIncapacityTotals {
    tIncapacityRow insured{};  // month weights, not yet divided by the months
    tIncapacityRow sicknessCases{}, workInjuryCases{}, otherInjuryCases{};
    tIncapacityRow sicknessDays{}, workInjuryDays{}, otherInjuryDays{};
};

// The slip file of a year ("mznl2008.dta" for 2008, "mznl2009.dta" later).
std::string IncapacitySlipFile(int year);

// Counts the choice and writes the report: false with the message when the
// slip file or the cumulative record of the year is missing or empty, a
// file cannot be read or the slips cannot be sorted; no report then.
Result<tIncapacityTotals> WriteIncapacityReport(const tIncapacityChoice& choice);

class TfMZOPIS39 {
public:
    inline static constexpr std::string_view kCaption = "Výkaz Nem.Úr. 1-02 o prac.nesch."_cpv;
    // The year, the period, the report, shown at the end.
    void delej();
};
TfMZOPIS39& fMZOPIS39();

}  // namespace zido
