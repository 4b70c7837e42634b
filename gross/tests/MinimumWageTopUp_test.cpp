// The minimum-wage top-up without the window: who takes part, the hourly
// minimum of a shorter week, the top-up of an hourly employee by the legal
// minimum of the year, and its cancellation.
#include "gross/MinimumWageTopUp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "services/common/legalyears.h"
#include "services/cp.h"

namespace zido {
namespace {

tEmployee Employee(const std::string& pno, const std::string& kind, long double dailyHours = 8) {
    tEmployee e = BlankEmployee();
    e.personalNo = pno;
    e.costCentre = "00200";
    e.activityKind = kind;
    e.dailyHours = dailyHours;
    return e;
}

tWageLine PieceWork(const std::string& pno, int type, long double hours, long double wage, int key4 = 0,
                    long double amount4 = 0) {
    tWageLine l = EmptyWageLine();
    l.personalNo = pno;
    l.wageType = static_cast<std::uint16_t>(type);
    l.hoursKey = 2;
    l.hours = hours;
    l.pairs[0] = {101, wage};
    l.pairs[3] = {static_cast<std::uint16_t>(key4), amount4};
    return l;
}

LegalYears DeliveredTable() {
    std::ifstream in(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Result<LegalYears> table = LegalYears::OfText(text.str());
    EXPECT_TRUE(table.ok()) << table.error();
    return table.value();
}

TEST(MinimumWageTopUp, AnHourlyEmployeeUnderTheMinimumOfTheYearAndTheCancellation) {
    const LegalYears table = DeliveredTable();
    // 160 hours of piece work paid 18 000 (112.50 an hour), a supplement
    // under a counted key and one under a key that does not count.
    const std::vector<tWageLine> typed = {PieceWork("00001", 8, 100, 11000, 116, 500),
                                          PieceWork("00001", 17, 60, 6500, 150, 900)};
    struct Case {
        int year;
        long double hourly;
        long double topUp;  // 160 x hourly - 18 000
    } const cases[] = {{2025, 124.40L, 1904}, {2026, 134.40L, 3504}};
    for (const Case& c : cases) {
        const long double h = OfferedHourlyMinimum("", table.Value("minimumHourlyWage", c.year));
        EXPECT_NEAR(static_cast<double>(h), static_cast<double>(c.hourly), 1e-9) << c.year;
        std::vector<tWageLine> lines = typed;
        const std::vector<tEmployee> employees = {Employee("00001", "1 "), Employee("00002", "A1")};
        ASSERT_EQ(AppendMinimumWageTopUps(lines, employees, lines, h, EmptyWageLine()), 1) << c.year;
        ASSERT_EQ(lines.size(), 3u);
        const tWageLine& top = lines[2];
        EXPECT_EQ(top.personalNo.str(), "00001");
        EXPECT_EQ(int{top.wageType}, kTopUpWageType);
        EXPECT_EQ(top.costCentre.str(), "00200");
        EXPECT_EQ(int{top.pairs[7].key}, kTopUpKey);
        EXPECT_NEAR(static_cast<double>(top.pairs[7].amount), static_cast<double>(c.topUp), 0.001) << c.year;
        // A second run counts the top-up line and adds nothing.
        EXPECT_EQ(AppendMinimumWageTopUps(lines, employees, lines, h, EmptyWageLine()), 0) << c.year;
        EXPECT_EQ(CancelMinimumWageTopUps(lines), 1);
        EXPECT_TRUE(IsDeletedLine(lines[2]));
        EXPECT_EQ(int{lines[0].wageType}, 8);
        EXPECT_EQ(int{lines[1].wageType}, 17);
    }
}

TEST(MinimumWageTopUp, WhoAndHowMuch) {
    EXPECT_NEAR(static_cast<double>(EmployeeHourlyMinimum(100, 7.5L)), 106.7, 1e-9);
    EXPECT_EQ(EmployeeHourlyMinimum(100, 0), 100);
    const std::vector<tWageLine> lines = {PieceWork("00001", 8, 160, 14000)};
    EXPECT_EQ(ComputeMinimumWageTopUp(Employee("00001", "1 "), lines, 100), 2000);
    // At the minimum exactly: nothing.
    EXPECT_EQ(ComputeMinimumWageTopUp(Employee("00001", "1 "), lines, 87.5L), 0);
    for (const char* kind : {"1 ", "6 "}) EXPECT_TRUE(TakesMinimumWageTopUp(Employee("1", kind))) << kind;
    for (const char* kind : {"11", "A ", "7 ", ""}) EXPECT_FALSE(TakesMinimumWageTopUp(Employee("1", kind))) << kind;
    // A stored minimum below the year's legal one is not offered.
    EXPECT_EQ(OfferedHourlyMinimum("140.00", 134.4L), 140);
    EXPECT_EQ(OfferedHourlyMinimum("36.90", 134.4L), 134.4L);
}

}  // namespace
}  // namespace zido
