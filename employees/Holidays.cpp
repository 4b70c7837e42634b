// The holiday rules of the employee edit window.
#include "employees/Holidays.h"

#include <algorithm>
#include <cmath>

#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {
constexpr std::size_t kHistoryWidth = 70;
constexpr long double kWarnHoursEarned = 24;
constexpr long double kDefaultLeaveWeeks = 4;
constexpr long double kWeeksOfYear = 52;
constexpr int kCountedFromDay = 15;

}  // namespace

bool IsAgreementWorker(std::string_view activityKind) {
    const std::string kind = FitText(RemoveBlanks(activityKind), 2);
    return kind == "11" || (kind[0] >= 'A' && kind[0] <= 'J');
}

AgreementLeaveLaw AgreementLeaveLawOf(const LegalYears& table, int year) {
    return {table.Value("agreementLeaveWeekHours", year), table.Value("agreementLeaveMinHours", year),
            table.Value("agreementLeaveMinDays", year), table.Value("agreementHourLimit", year)};
}

long double AgreementLeaveOfWork(long double hoursWorked, long double leaveWeeks, const AgreementLeaveLaw& law) {
    if (law.weekHours <= 0) return 0;
    // Hours are kept to the hundredth: sums of binary fractions must not
    // lose a whole week.
    const long double worked = RoundCurr2(Curr::From(hoursWorked)).ToLongDouble();
    const long double weeks = leaveWeeks > 0 ? leaveWeeks : kDefaultLeaveWeeks;
    const long double fullWeeks = std::floor(worked / law.weekHours);
    return CeilCrowns(fullWeeks * law.weekHours * weeks / kWeeksOfYear);
}

AgreementHoliday AgreementHolidayOf(std::string_view hireDate, std::string_view leaveDate, long double hoursWorked,
                                    long double holidayHoursTaken, long double leaveWeeks,
                                    const AgreementLeaveLaw& law) {
    AgreementHoliday r;
    if (law.weekHours <= 0) return r;
    r.outcome = AgreementHoliday::Outcome::NoLeaveDate;
    if (!(DdmmyyyyToYyyymmdd(leaveDate) > DdmmyyyyToYyyymmdd(hireDate))) return r;
    r.outcome = AgreementHoliday::Outcome::TooShort;
    if (DateToDays(leaveDate) - DateToDays(hireDate) + 1 < law.minDays) return r;
    r.outcome = AgreementHoliday::Outcome::TooFewHours;
    if (hoursWorked < law.minHours) return r;
    r.outcome = AgreementHoliday::Outcome::Hours;
    r.over300Worked = law.hourLimit > 0 && hoursWorked > law.hourLimit;
    const long double earned = AgreementLeaveOfWork(hoursWorked, leaveWeeks, law);
    r.over24Earned = earned > kWarnHoursEarned;
    r.hours = earned - holidayHoursTaken;
    return r;
}

int EstimateMonths(std::string_view hireDate, int month, int year) {
    const std::string date = FitText(hireDate, 8);
    const int d = static_cast<int>(StrToFloatLoose(date.substr(0, 2)));
    const int hireMonth = static_cast<int>(StrToFloatLoose(date.substr(2, 2)));
    const int hireYear = static_cast<int>(StrToFloatLoose(date.substr(4, 4)));
    // Hired after the processing month: no month yet (never a negative
    // entitlement).
    if (hireYear == year) return std::max(0, month - hireMonth + 1 - (d > kCountedFromDay ? 1 : 0));
    if (hireYear < year) return month;
    return 0;
}

long double EstimateDays(int months) {
    const long fifths = 5L * months;
    const long whole = fifths / 3;
    return static_cast<long double>(whole) + (fifths % 3 == 2 ? 0.5L : 0.0L);
}

std::string EstimateMessage(long double days, int month, int year) {
    return "Nárok na dovolenou by měl být **"_cp + FormatNum("##.#", days) + " dní ** "_cp +
           " pokud zaměstnanec splnil podmínky stanovené ZP"_cp + " a pokud bude mít ukončen prac.poměr od 15. do konce"_cp +
           FormatNum("##", month) + ". měsíce "_cp + FormatNum("####", year) + ".";
}

std::string AppendHistory(std::string_view history, std::string_view entry) {
    std::string text = CutBlanksRight(history) + std::string(entry);
    if (text.size() > kHistoryWidth) text.resize(kHistoryWidth);
    return text;
}

std::string ConditionsEntry(std::string_view date, std::string_view kindBefore, std::string_view excludedDays,
                            std::string_view grossIncome) {
    return AddDays(date, -1) + ":" + FitText(kindBefore, 5) + FormatNum("##", StrToIntLoose(excludedDays)) +
           FormatNum("######", StrToFloatLoose(grossIncome)) + ",";
}

std::string DailyHoursEntry(std::string_view date, long double hoursBefore) {
    return AddDays(date, -1) + " " + FormatNum("##.###", hoursBefore) + ";";
}

long double YearSumOf(std::string_view personalNo, int key) {
    const auto* sum = Modules().Find(kYearSumOf);
    if (!sum || !*sum) return 0;
    return (*sum)(personalNo, key);
}

}  // namespace zido
