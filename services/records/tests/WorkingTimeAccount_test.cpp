// The working-time account's year record: its layout, the write of one
// month (a new employee appended, an existing record filled in place, a
// repeated month replacing its values) and the sums of the six groups.
#include "services/records/WorkingTimeAccount.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {
namespace {

std::vector<tKpdYear> YearRecords(const std::string& bytes) {
    std::vector<tKpdYear> out(bytes.size() / sizeof(tKpdYear));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(tKpdYear));
    return out;
}

long double At(const tKpdYear& r, KpdGroup g, int m) { return r.values[static_cast<int>(g)][m - 1]; }

TEST(KpdRecords, ValuesLieWhereTheYearTableKeepsThem) {
    // Month m of group g at 37 + 78 (g - 1) + 6 (m - 1), the sum after month 12.
    tKpdYear r = NewKpdYear("00012", "Novák Jan"_cp);
    const auto* base = reinterpret_cast<const char*>(&r);
    EXPECT_EQ(reinterpret_cast<const char*>(&r.values[2][4]) - base, 37 + 78 * 2 + 6 * 4);
    EXPECT_EQ(reinterpret_cast<const char*>(&r.values[5][12]) - base, 37 + 78 * 5 + 72);
    EXPECT_EQ(r.name.size(), 30u);
    EXPECT_EQ(std::size(kKpdYearFields), 80u);
    tKpdMonthTotals t{};
    EXPECT_EQ(reinterpret_cast<const char*>(&t.holidayCompensation) - reinterpret_cast<const char*>(&t), 25);
}

TEST(KpdRecords, SumsCoverAllTwelveMonthsOfAPeriodAcrossTheYearEnd) {
    tKpdYear r = NewKpdYear("1", "");
    for (int m : {11, 12, 1, 2}) SetKpdMonth(r, m, {160, 30000.5L, 8, 1200, 168, 31000});
    SetKpdMonth(r, 12, {150, 28000, 0, 0, 168, 31000});  // the month run again
    EXPECT_EQ(At(r, KpdGroup::WorkedHours, 12), 150);
    EXPECT_EQ(At(r, KpdGroup::WorkedHours, 3), 0);
    EXPECT_EQ(r.values[0][12], 160 * 3 + 150);
    EXPECT_EQ(r.values[1][12], Real48(30000.5L * 3 + 28000));
    EXPECT_EQ(r.values[2][12], 24);
    EXPECT_EQ(r.values[5][12], 4 * 31000);
}

class KpdYearFile : public testing::DataFolderTest {};

TEST_F(KpdYearFile, AppendsANewEmployeeAndFillsAnExistingOneInPlace) {
    ASSERT_TRUE(WriteKpdYearMonth(kKpdYearFile, "00012", "Novák Jan"_cp, 3, {160, 30000, 8, 1200, 168, 31000}));
    ASSERT_TRUE(WriteKpdYearMonth(kKpdYearFile, "a7", "Malá Eva"_cp, 3, {80, 15000, 0, 0, 84, 16000}));
    // The next month of the first, by his number in lower case; the name
    // is not changed.
    ASSERT_TRUE(WriteKpdYearMonth(kKpdYearFile, "00012", "Jiný"_cp, 4, {170, 32000, 0, 0, 176, 31000}));
    ASSERT_TRUE(WriteKpdYearMonth(kKpdYearFile, "A7", "Malá Eva"_cp, 3, {90, 16000, 0, 0, 84, 16000}));
    const std::string bytes = Read("data/mzkpdnar.dta");
    ASSERT_EQ(bytes.size(), 2 * sizeof(tKpdYear));
    const std::vector<tKpdYear> records = YearRecords(bytes);
    EXPECT_EQ(records[0].personalNo.str(), "00012");
    EXPECT_EQ(records[0].name.str(), FitText("Novák Jan"_cp, 30));
    EXPECT_EQ(At(records[0], KpdGroup::EarnedWage, 3), 30000);
    EXPECT_EQ(At(records[0], KpdGroup::EarnedWage, 4), 32000);
    EXPECT_EQ(records[0].values[1][12], 62000);
    EXPECT_EQ(records[1].personalNo.str(), "a7   ");
    EXPECT_EQ(At(records[1], KpdGroup::WorkedHours, 3), 90);
    EXPECT_EQ(records[1].values[0][12], 90);
    EXPECT_EQ(records[1].values[4][12], 84);
}

}  // namespace
}  // namespace zido
