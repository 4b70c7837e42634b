// The unified monthly report of the demo company's January, from the items
// the month closing and the net-wage run's overviews wrote, built as the
// main window builds it (the templates' notes kept): byte for byte as
// expected, valid against the published schema in UTF-8, its archive
// beside it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "jmhz/JHxml.h"
#include "services/common/paths.h"
#include "services/records/JmhzItem.h"
#include "tools/demodata/tests/year_fixture.h"

namespace zido::testing {
namespace {

class DemoJmhzReport : public DemoYearTest {};

TEST_F(DemoJmhzReport, TheRegularReportOfJanuaryIsAsExpected) {
    MakeMonths(1);
    const int year = start_.year - 1;
    fJHXML().keepComments = true;
    const Status built = fJHXML().BuildReport(
        {.items = DataPath(JmhzMonthFileName(year, 1)), .output = DataPath("HL_JMHZ.xml"), .chosen = {}});
    fJHXML().keepComments = false;
    ASSERT_TRUE(built) << Cp1250ToUtf8(built.error());
    const fs::path xml = dir_ / "data" / "HL_JMHZ.xml";
    EXPECT_EQ(FileText(xml), FileText(fs::path(ZIDO_DEMO_EXPECTED) / "jmhz_report.expected.xml"));
    const std::string schema = std::string(ZIDO_JMHZ_SCHEMAS) + "/jmhzPodani.xsd";
    EXPECT_EQ(std::system(("xmllint --noout --schema " + schema + " " + xml.string()).c_str()), 0);
    EXPECT_EQ(std::system(("iconv -f utf-8 -t utf-16 " + xml.string() + " >/dev/null").c_str()), 0);
    EXPECT_TRUE(fs::exists(dir_ / "data" / "HL_JMHZ.ZIP"));
    EXPECT_TRUE(fJHXML().LeftOut().empty());
}

}  // namespace
}  // namespace zido::testing
