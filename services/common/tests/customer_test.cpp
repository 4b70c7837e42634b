#include "services/common/customer.h"

#include "services/common/jobstore.h"
#include "services/common/tests/paths_fixture.h"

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

}  // namespace
}  // namespace zido
