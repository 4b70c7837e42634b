// The holiday-pay average of one employee: the classes of the keys, which
// months of a key count for each period, and the evaluation with its
// estimate of the gross and net wage by the law of the year.
#include "closing/HolidayAverages.h"

#include <gtest/gtest.h>

#include "services/common/fileops.h"

namespace zido {
namespace {

const LegalYears& DeliveredLaw() {
    static const LegalYears table = [] {
        std::string text;
        EXPECT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text), 0);
        return LegalYears::OfText(text).value();
    }();
    return table;
}

TEST(HolidayAverages, TheClassOfAKey) {
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"2", 2}, {"3", 2}, {"4", 4}, {"5", 4},
                                                 {"9", 4}, {"0", 0}, {" ", 0}, {"A", 0}};
    for (const auto& [flag, expected] : cases) EXPECT_EQ(AverageClassOf(flag), expected) << flag;
}

TEST(HolidayAverages, TheMonthsEachClassSumsByPeriod) {
    using P = AveragePeriod;
    std::array<bool, 13> none{}, march{};
    march[3] = true;
    struct Case {
        int cls, key, month;
        P period;
        const std::array<bool, 13>& marked;
        bool sums;
    } cases[] = {
        {1, 101, 3, P::Quarter1, march, true},  {1, 101, 4, P::Quarter1, march, false},
        {1, 101, 3, P::None, none, false},      {0, 101, 3, P::Quarter1, march, true},
        {4, 150, 7, P::None, none, true},       {4, 50, 7, P::Quarter3, none, true},
        {4, 50, 7, P::Quarter4, none, false},   {2, 150, 11, P::Quarter1, none, true},
        {2, 150, 5, P::Quarter1, none, false},  {2, 150, 6, P::Quarter2, none, true},
        {2, 150, 3, P::Quarter3, none, false},  {2, 150, 7, P::Quarter4, none, true},
        {2, 150, 6, P::OldHoliday, none, false}, {2, 150, 3, P::Months, march, true},
        {2, 50, 2, P::Quarter1, none, true},    {2, 50, 2, P::Quarter2, none, false},
        {2, 150, 7, P::None, none, false},      {1, 401, 3, P::Quarter1, march, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SumsIntoAverage(c.cls, c.key, c.month, c.period, c.marked), c.sums)
            << c.cls << " " << c.key << " " << c.month << " " << static_cast<int>(c.period);
}

TEST(HolidayAverages, TheEvaluationOfOneEmployee) {
    auto input = [](long double base, long double hours) {
        AverageInput in;
        in.classes[101] = 1;
        in.classes[150] = 2;
        in.classes[160] = 4;
        in.sums[101] = base;
        in.sums[2] = hours;
        return in;
    };
    struct Case {
        std::string what;
        AverageInput in;
        long double perDay, perHour, stored;
    };
    std::vector<Case> cases;
    cases.push_back({"per day", input(30000, 160), 1500, 0, 1500});
    {
        AverageInput in = input(30000, 160);
        in.perHour = true;
        cases.push_back({"per hour", in, 1500, 187.5L, 187.5L});
    }
    {
        AverageInput in = input(30000, 160);
        in.perHour = true;
        in.sums[150] = 6000;
        in.rewardAnswer = 1;
        cases.push_back({"a half-year reward over the hours worked", in, 1650, 206.25L, 206.25L});
    }
    {
        AverageInput in = input(30000, 160);
        in.sums[160] = 8000;
        in.rewardAnswer = 2;
        in.workingDays = 62.5L;
        cases.push_back({"a yearly reward over the working-time fund", in, 1500 + 2000 / 500.0L * 8, 0,
                         1500 + 2000 / 500.0L * 8});
    }
    {
        AverageInput in = input(30000, 150);
        in.method = 2;
        in.sums[22] = 10;
        cases.push_back({"method 2 adds the overtime", in, 1500, 0, 1500});
    }
    {
        AverageInput in = input(30000, 160);
        in.dailyHours = 0;
        cases.push_back({"daily hours 0 count as 8", in, 1500, 0, 1500});
    }
    {
        AverageInput in = input(30000, 0);
        cases.push_back({"no hours worked", in, 0, 0, 0});
    }
    {
        AverageInput in = input(0, 0);
        in.activityKind = "A";
        in.sums[68] = 5000;
        in.sums[32] = 10;
        in.sums[2] = 90;
        cases.push_back({"an agreement worker per hour", in, 0, 50, 50});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AverageResult r = EvaluateAverage(c.in);
        EXPECT_NEAR(r.perDay, c.perDay, 1e-9);
        EXPECT_NEAR(r.perHour, c.perHour, 1e-9);
        EXPECT_NEAR(r.stored, c.stored, 1e-9);
    }
    AverageInput in = input(30000, 160);
    in.sums[150] = 6000;
    in.sums[60] = 1000;
    in.classes[60] = 2;
    const AverageResult r = EvaluateAverage(in);
    EXPECT_EQ(r.targetKey2, 70);
    EXPECT_EQ(r.fullSum2, 7000);
    EXPECT_EQ(r.rewardShare, 3500);
    EXPECT_EQ(r.previousYear, 500);
    EXPECT_TRUE(r.rewardsPresent);
}

// The estimate takes the employee's insurance and the advance tax of the
// year's law (2024: 7.1 % social and a third of 13.5 % health; 15 % tax).
TEST(HolidayAverages, TheEstimateOfTheMonthByTheLawOfTheYear) {
    AverageInput in;
    in.classes[101] = 1;
    in.sums[101] = 1000;
    in.sums[2] = 8;
    EstimateRatesOf(DeliveredLaw(), 2024, in.insuranceRate, in.taxRate);
    EXPECT_NEAR(in.insuranceRate, 0.116L, 1e-9);
    EXPECT_NEAR(in.taxRate, 0.15L, 1e-9);
    in.creditSum = 2570;
    AverageResult r = EvaluateAverage(in);
    EXPECT_NEAR(r.gross, 21740, 1e-9);
    EXPECT_NEAR(r.insurance, 2521.84L, 1e-9);
    EXPECT_EQ(r.tax, 700);  // 21 800 x 15 % less the credit
    EXPECT_NEAR(r.net, 21740 - 2521.84L - 700, 1e-9);
    // The credits never make the tax negative.
    in.creditSum = 5000;
    EXPECT_EQ(EvaluateAverage(in).tax, 0);
}

}  // namespace
}  // namespace zido
