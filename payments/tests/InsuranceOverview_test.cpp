// The half of the wage compensation taken off the premium, and the annual
// overview of the employer's insurance from "mzszp09.dta".
#include "payments/InsuranceOverview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/paths.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

TEST(HalfCompensation, ByYearAndTheCompanysPercentage) {
    struct Case {
        long double compensation;
        int year;
        long double percent;
        long double half;
    } cases[] = {
        {1001, 2010, 2.3L, 501},
        {1000, 2010, 2.3L, 500},
        {1000.01L, 2010, 2.3L, 501},  // 500.005: any fraction rounds up
        // From 2011 only an employer in the scheme of the premium act
        // (589/1992 Sb. § 7a) takes half of the compensation off.
        {1001, 2011, 2.3L, 0},
        {1001, 2012, 3.0L, 0},
        {1001, 2026, 3.3L, 501},
        {0, 2010, 2.3L, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HalfCompensationDeducted(c.compensation, c.year, c.percent), c.half)
            << static_cast<double>(c.compensation) << " " << c.year;
}

tPremiumMonth Month(long double social, long double health, long double benefits, long double compensation) {
    tPremiumMonth m{};
    m.socialPremium = social;
    m.healthPremium = health;
    m.benefits = benefits;
    m.compensation = compensation;
    m.text = std::string(30, ' ');
    return m;
}

std::vector<tPremiumMonth> Year() {
    std::vector<tPremiumMonth> months(12, Month(0, 0, 0, 0));
    months[0] = Month(10000, 5000, 0, 1001);
    // Benefits and the half compensation above the premium.
    months[1] = Month(300, 0, 200, 400);
    return months;
}

TEST(AnnualOverview, TheRowsOfTheYear) {
    const std::vector<std::string> lines = AnnualOverviewLines(Year(), "2010", 2.3L);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1], Spaces(30) + "Přehled odvodu sociálního a zdravotního pojištění v roce : 2010"_cp);
    const std::string empty10 = Spaces(80);
    EXPECT_EQ(lines[5], "Soc.poj.:   10000     300" + empty10 + "        10 300");
    EXPECT_EQ(lines[6], "Nem.dáv.:"_cp + Spaces(8) + "     200" + empty10 + "           200");
    EXPECT_EQ(lines[7], "1/2 Náhr:     501     200"_cp + empty10 + "           701");
    EXPECT_EQ(lines[9], "Rozdíl :     9499    -100"_cp + empty10 + "         9 399");
    EXPECT_EQ(lines[10], "Zdr.p. :     5000" + Spaces(8) + empty10 + "         5 000");
    EXPECT_EQ(lines[4], std::string(130, '='));
    // The same months of a company outside the scheme in 2012: nothing
    // taken off, as the premium overview paid it.
    const std::vector<std::string> later = AnnualOverviewLines(Year(), "2012", 2.3L);
    EXPECT_EQ(later[9], "Rozdíl :    10000     100"_cp + empty10 + "        10 100");
}

class AnnualOverviewFile : public DataFolderTest {};

TEST_F(AnnualOverviewFile, NothingToPrintWithoutTheFile) {
    ASSERT_TRUE(PrintAnnualInsuranceOverview(2.3L));
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Není co tisknout."_cp});
    EXPECT_FALSE(Exists("MZODV03.TXT"));
}

TEST_F(AnnualOverviewFile, TheYearIsThatOfTheProcessingStage) {
    const std::vector<tPremiumMonth> months = Year();
    Write("data/mzszp09.dta", std::string(reinterpret_cast<const char*>(months.data()), months.size() * sizeof(tPremiumMonth)));
    const tProcessingStage stage = StageOf("NR", "03", "2010", 'E');
    Write("data/MZRozpr.dta", std::string(reinterpret_cast<const char*>(&stage), sizeof stage));
    ASSERT_TRUE(PrintAnnualInsuranceOverview(2.3L));
    const std::string report = Read("MZODV03.TXT");
    EXPECT_NE(report.find("v roce : 2010"), std::string::npos);
    EXPECT_NE(report.find("Rozdíl :     9499    -100"_cp), std::string::npos);
}

}  // namespace
}  // namespace zido::testing
