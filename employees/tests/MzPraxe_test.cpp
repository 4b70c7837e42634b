// The listings of the work experience ("MZPRAXE") against the expected
// listings kept beside this test; the salary at the employee's workload.
#include "employees/MzPraxe.h"

#include <gtest/gtest.h>

#include "employee_fixture.h"
#include "services/codepage.h"

namespace zido::testing {
namespace {

tWorkPeriod Period(const std::string& pno, const std::string& from, const std::string& to, const std::string& kind) {
    tWorkPeriod p{};
    p.personalNo = pno;
    p.dateFrom = from;
    p.dateTo = to;
    p.kind = kind;
    return p;
}

class PraxeListings : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        // The records as the edit window writes them: the workload in its
        // field, the history of the daily hours beside it.
        auto employee = [](const std::string& pno, const std::string& name, const char* payClass, const char* education,
                           long double workload) {
            tEmployee e = EmployeeRecord(pno, name);
            e.payClass = payClass;
            e.education = education;
            e.workload = workload;
            e.avgDailyHours = "31082019  8.000;";
            return e;
        };
        WriteEmployees({employee("00001", "Učitelová Marie"_cp, "12 ", "D1    ", 1.0L),
                        employee("00002", "Školník Petr"_cp, "5  ", "A     ", 0.5L)});
        WriteFile<tWorkPeriod>(std::string(kWorkPeriodFile),
                               {Period("00000", "", "", ""), Period("00001", "19900101", "20091231", "praxe"),
                                Period("00001", "20100101", "20100927", "péče o dítě"_cp),
                                Period("00002", "20200101", "20241231", "jiná praxe"_cp),
                                Period("00003", "20150101", "20191231", "praxe")});
    }
};

TEST_F(PraxeListings, SummaryAndDetails) {
    const std::vector<std::string> messages = WritePraxeListing(PraxeListing::Summary);
    EXPECT_EQ(ListingLines(Cp1250ToUtf8(Read("MZPRAXE.TXT"))), ListingLines(ExpectedListing("MZPRAXE_opis.expected")));
    // The salary at the workload of the employee's field; the employee
    // missing from the employee file gets a message and no salary.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("00003"), std::string::npos);
    EXPECT_TRUE(WritePraxeListing(PraxeListing::Details).empty());
    EXPECT_EQ(ListingLines(Cp1250ToUtf8(Read("MZPRAXE.TXT"))), ListingLines(ExpectedListing("MZPRAXE_detaily.expected")));
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

using namespace forms;

class PraxeList : public EmployeeTest {
protected:
    void TearDown() override {
        fMzPraxe().Finish();
        EmployeeTest::TearDown();
    }
    std::vector<std::string> File() const {
        std::vector<std::string> out;
        for (const tWorkPeriod& p : ReadFile<tWorkPeriod>(std::string(kWorkPeriodFile)))
            out.push_back(p.personalNo.str() + "|" + p.dateFrom.str() + "|" + p.dateTo.str() + "|" + p.kind.str());
        return out;
    }
};

// A new period moves to its place by personal number and start date (the
// two-digit year 35 read as 2035); a deleted one goes to the front as
// "00000" and the closing drops it.
TEST_F(PraxeList, NewPeriodsMoveIntoPlaceAndTheClosingDropsTheDeleted) {
    WriteFile<tWorkPeriod>(std::string(kWorkPeriodFile), {Period("00001", "20100101", "20101231", "praxe"),
                                                          Period("00002", "20200101", "20201231", "praxe")});
    TfMzPraxe& list = fMzPraxe();
    list.OpenPraxe();
    EXPECT_EQ(list.GetRowCount(), 2);
    int row = 0;
    rig.script.Key(FunctionKey(4)).Wait(20).Type("00001").Key(kVkDown).Wait(20).Type("15.3.1935").Key(kVkDown)
        .Wait(20).Type("31.12.2036").Key(kVkDown).Wait(20).Type("jiná praxe"_cp).Key(FunctionKey(2))
        .Then([&] { row = list.GetCurrentRow(); })
        .Key(kVkHome).Key(FunctionKey(8)).Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(row, 2);
    EXPECT_EQ(File(), (std::vector<std::string>{"00000|        |        |                    ",
                                                "00001|20350315|20361231|jiná praxe          "_cp,
                                                "00002|20200101|20201231|praxe"}));
    list.Finish();
    EXPECT_EQ(File(), (std::vector<std::string>{"00001|20350315|20361231|jiná praxe          "_cp,
                                                "00002|20200101|20201231|praxe"}));
}

}  // namespace
}  // namespace zido::testing
