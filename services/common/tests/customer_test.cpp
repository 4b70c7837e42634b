#include "services/common/customer.h"

#include "services/common/jobstore.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

namespace zido {
namespace {

using CustomerNameTest = testing::WorkFolderTest;

TEST_F(CustomerNameTest, JoinsTheThreePartsPaddedAndCutTo24) {
    struct Case {
        const char *zak1, *zak2, *zak3, *want;
    };
    const Case cases[] = {
        {"Stavby N", "ovak s.r", ".o.", "Stavby Novak s.r.o.     "},
        {"", "", "", "                        "},
        {"ABCDEFGH", "IJKLMNOP", "QRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {" Firma", "", "", " Firma                  "},  // leading blank kept
    };
    for (const Case& c : cases) {
        ResetJobStore();
        JobSet("ZAK1", c.zak1);
        JobSet("ZAK2", c.zak2);
        JobSet("ZAK3", c.zak3);
        EXPECT_EQ(CustomerName(), c.want);
    }
}

TEST_F(CustomerNameTest, DataCustomerNameReadsTheDataFolderCopy) {
    Write("data.adr", ProgramFolder("data") + "\r\n");
    std::filesystem::create_directories(dir_ / "data");
    Write("master.job", std::string(3600, '\0'));  // the station's own copy
    JobSetIn(ProgramFolder("data"), "ZAK1", "Data a.s");
    JobSet("ZAK1", "Stanice");
    EXPECT_EQ(DataCustomerName(), "Data a.s                ");
    EXPECT_EQ(CustomerName(), "Stanice                 ");
}

// The report heading: the station's own "MONPAR" key, else the customer
// name; in capitals (Czech letters too), 24 characters.
TEST_F(CustomerNameTest, ReportHeadingIsTheStationsKeyOrTheCustomerNameInCapitals) {
    struct Case {
        std::string zak1, zak2, zak3, monpar, want;
    };
    const Case cases[] = {
        {"Stavby N", "ovák s.r"_cp, ".o.", "", "STAVBY NOVÁK S.R.O.     "_cp},
        {"Stavby N", "ovák s.r"_cp, ".o.", "Říčany"_cp, "ŘÍČANY                  "_cp},
        {"ABCDEFGH", "IJKLMNOP", "qrstuvwx", "   ", "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {"", "", "", "", std::string(24, ' ')},
    };
    for (const Case& c : cases) {
        ResetJobStore();
        Write("master.job", std::string(3600, '\0'));
        JobSet("ZAK1", c.zak1);
        JobSet("ZAK2", c.zak2);
        JobSet("ZAK3", c.zak3);
        JobSet("MONPAR", c.monpar);
        EXPECT_EQ(ReportHeading(), c.want) << c.monpar;
    }
}

}  // namespace
}  // namespace zido
