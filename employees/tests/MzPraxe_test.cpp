// The listings of the work experience ("MZPRAXE") against the expected
// listings kept beside this test; the salary at the employee's workload.
#include "employees/MzPraxe.h"

#include <gtest/gtest.h>

#include "employee_fixture.h"
#include "platform/forms/edit.h"
#include "services/codepage.h"
#include "services/common/text.h"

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

// A new period moves to its place by personal number and start date, its
// dates as typed with their four-digit years (1935 is no 2035), a date that
// is no day refused and the box kept for the day; a deleted one goes to the
// front as "00000" and the closing drops it.
TEST_F(PraxeList, NewPeriodsMoveIntoPlaceAndTheClosingDropsTheDeleted) {
    WriteFile<tWorkPeriod>(std::string(kWorkPeriodFile), {Period("00001", "20100101", "20101231", "praxe"),
                                                          Period("00002", "20200101", "20201231", "praxe")});
    TfMzPraxe& list = fMzPraxe();
    list.OpenPraxe();
    EXPECT_EQ(list.GetRowCount(), 2);
    int row = 0;
    rig.script.Key(kVkEnd).Key(FunctionKey(4)).Wait(20).Type("00002").Key(kVkDown).Wait(20);
    for (const char* refused : {"31.02.2025", "0101xx99", "15.3.35"})
        rig.script.Then([this] { messages_.clear(); }).Type(refused).Key(kVkDown).Wait(20).Then([&list, this, refused] {
            EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp}) << refused;
            EXPECT_EQ(list.GetCurrentField(), 2) << refused;
            // The new period's empty date, as the box shows it.
            EXPECT_EQ(list.EditForm()->Find<Edit>("Edit2")->Text().find_first_not_of(". "), std::string::npos)
                << refused;
        });
    rig.script.Type("15.3.1935").Key(kVkDown).Wait(20).Type("31.12.1936").Key(kVkDown).Wait(20)
        .Type("jiná praxe"_cp).Key(FunctionKey(2))
        .Then([&] { row = list.GetCurrentRow(); })
        .Key(kVkHome).Key(FunctionKey(8)).Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(row, 2);
    EXPECT_EQ(File(), (std::vector<std::string>{"00000|        |        |                    ",
                                                "00002|19350315|19361231|jiná praxe          "_cp,
                                                "00002|20200101|20201231|praxe"}));
    list.Finish();
    EXPECT_EQ(File(), (std::vector<std::string>{"00002|19350315|19361231|jiná praxe          "_cp,
                                                "00002|20200101|20201231|praxe"}));
}

}  // namespace
}  // namespace zido::testing
