// The holiday-pay average of one employee.
#include "closing/HolidayAverages.h"

#include <algorithm>

#include "employees/Holidays.h"
#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

namespace {

constexpr int kDaysKey = 1, kHoursKey = 2, kAgreementAmountKey = 68, kAgreementHoursKey = 32;
constexpr int kOvertimeKeys[] = {22, 25, 26, 27};
constexpr int kFirstBaseKey = 35;
constexpr int kCurrentYearKeys = 100;  // keys below it carry the previous year's rewards
constexpr int kRewardTargetOffset = 80;
// Days of a working week and weeks of a month of the estimate.
constexpr long double kWeekDays = 5, kMonthWeeks = 4.348L;

}  // namespace

int AverageClassOf(std::string_view flag) {
    const int c = StrToIntLoose(flag);
    if (c <= 0) return 0;
    if (c == 3) return 2;
    return c > 4 ? 4 : c;
}

bool IsCreditKey(int key) { return (key >= 281 && key <= 287) || key == 332; }

bool SumsIntoAverage(int averageClass, int key, int month, AveragePeriod period,
                     const std::array<bool, 13>& marked) {
    if (key < 1 || key > kAverageKeys || month < 1 || month > 12) return false;
    const bool current = key >= kCurrentYearKeys;
    switch (averageClass) {
        case 4:
            return current || period == AveragePeriod::Quarter1 || period == AveragePeriod::Quarter2 ||
                   period == AveragePeriod::Quarter3;
        case 2:
            if (!current) return period == AveragePeriod::Quarter1;
            switch (period) {
                case AveragePeriod::Quarter1: return month <= 3 || month >= 10;
                case AveragePeriod::Quarter2: return month <= 6;
                case AveragePeriod::Quarter3: return month >= 4 && month <= 9;
                case AveragePeriod::Quarter4:
                case AveragePeriod::OldHoliday: return month >= 7;
                case AveragePeriod::Months: return marked[static_cast<std::size_t>(month)];
                case AveragePeriod::None: return false;
            }
            return false;
        default:
            return averageClass <= 1 && marked[static_cast<std::size_t>(month)];
    }
}

void EstimateRatesOf(const LegalYears& law, int year, long double& insuranceRate, long double& taxRate) {
    insuranceRate = law.Value("employeeSocialRate", year) + law.Value("healthRate", year) / 3;
    taxRate = law.Value("advanceTaxRate", year);
}

AverageResult EvaluateAverage(const AverageInput& in) {
    AverageResult r;
    auto sum = [&](int key) { return in.sums[static_cast<std::size_t>(key)]; };
    const long double daily = in.dailyHours == 0 ? 8 : in.dailyHours;
    long double hours = sum(kHoursKey);

    if (IsAgreementWorker(in.activityKind) && sum(kAgreementAmountKey) >= 1) {
        r.agreementPath = true;
        if (in.method == 2)
            for (int k : kOvertimeKeys) hours += sum(k);
        const long double divisor = sum(kAgreementHoursKey) + hours;
        r.perHour = divisor < 1 ? 0 : sum(kAgreementAmountKey) / divisor;
        r.hoursWorked = hours;
        // The average is per hour whatever the mode: an agreement worker's
        // day is not fixed.
        r.stored = r.perHour;
        return r;
    }

    for (int k = kFirstBaseKey; k <= kAverageKeys; ++k) {
        const int c = in.classes[static_cast<std::size_t>(k)];
        if (c <= 0) continue;
        if (c == 1) {
            r.base += sum(k);
            continue;
        }
        r.rewardShare += sum(k) / c;
        if (c >= 2 && c <= 4 && sum(k) != 0) {
            r.rewardsPresent = true;
            if (c == 4) {
                r.fullSum4 += sum(k);
                r.targetKey4 = k - kRewardTargetOffset;
            } else {
                r.fullSum2 += sum(k);
                r.targetKey2 = k - kRewardTargetOffset;
            }
            if (k < kCurrentYearKeys) r.previousYear += sum(k) / c;
        }
    }

    bool averaged = false;
    if (in.method == 1 && hours > 0) averaged = true;
    if (in.method == 2 && hours + sum(22) > 0) {
        for (int k : kOvertimeKeys) hours += sum(k);
        averaged = true;
    }
    if (averaged && hours != 0) {
        r.perDay = r.base / hours * daily;
        if (in.perHour) r.perHour = r.base / hours;
    }
    r.hoursWorked = hours;
    r.fund = hours;
    if (in.rewardAnswer == 1 && hours > 0) {
        r.addition = r.rewardShare / hours;
    } else if (in.rewardAnswer == 2) {
        r.fund = in.workingDays * daily;
        r.addition = r.fund == 0 ? 0 : r.rewardShare / r.fund;
    }
    r.perDay += r.addition * daily;
    if (in.perHour) r.perHour += r.addition;

    r.gross = r.perDay * kWeekDays * kMonthWeeks;
    if (r.gross < 0) {
        r.gross = 0;
    } else {
        r.insurance = r.gross * in.insuranceRate;
        const long double base = r.gross <= 100 ? CeilCrowns(r.gross) : CeilHundreds(r.gross);
        r.tax = std::max<long double>(0, CeilCrowns(base * in.taxRate) - in.creditSum);
        r.net = r.gross - r.insurance - r.tax;
    }
    r.stored = in.perHour ? r.perHour : r.perDay;
    return r;
}

}  // namespace zido
