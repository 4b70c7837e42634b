// The list of fixed-term employments ending within a period ("PR55"): the
// end dates as typed, through the list's menu, paged by the report page
// length, against the expected listing kept beside this test.
#include "employees/FixedTermList.h"

#include <gtest/gtest.h>

#include "employee_fixture.h"
#include "employees/PR.h"
#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "services/common/startup.h"

namespace zido::testing {
namespace {

using namespace forms;

TEST(FixedTermList, EndDatesAsTyped) {
    struct Case { const char* typed; const char* yymmdd; };
    for (const Case& c : {Case{"31032026", "260331"}, Case{"310326", "260331"}, Case{"31 03 2026", "260331"},
                          Case{"31.03.26", "26.031"}, Case{"31.12.2026", "999999"}, Case{"", "999999"}}) {
        EXPECT_EQ(FixedTermEnd(c.typed), c.yymmdd) << c.typed;
    }
    EXPECT_EQ(DefaultFixedTermPeriod("150228").from, "010228");
    EXPECT_EQ(DefaultFixedTermPeriod("150228").to, "290228");
    EXPECT_EQ(DefaultFixedTermPeriod("150227").to, "280227");
    EXPECT_EQ(DefaultFixedTermPeriod("020426").to, "300426");
}

class FixedTermListing : public EmployeeTest {
protected:
    void TearDown() override {
        fPr().Finish();
        EmployeeTest::TearDown();
    }
};

// Three employees a page (a page length of 8 lines); the default period is
// the month of today (2 March 2026).
TEST_F(FixedTermListing, ListsTheEndsWithinTheMonthPageByPage) {
    StationSettings s = Settings();
    s.PageLines = 8;
    settings_.reset();
    settings_.emplace(s);
    auto until = [](const std::string& pno, const std::string& name, const std::string& date) {
        tEmployee e = EmployeeRecord(pno, name);
        e.employedUntil = date;
        return e;
    };
    WriteEmployees({until("00001", "Adámek Jan"_cp, "31032026"), until("00002", "Bílá Eva"_cp, "150326"),
                    until("00003", "Cejp Petr", "01042026"), until("00004", "Dušek Ota"_cp, ""),
                    until("00005", "Eliáš Jiří"_cp, "01 03 2026"), until("00006", "Fiala Adam", "01.03.26"),
                    DeletedEmployee(), until("00007", "Gregor Jan", "020326"), until("00008", "Horák Jan"_cp, "100326")});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key('V', ShiftState::Ctrl()).Key(kVkReturn).Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    for (const std::string& m : messages_.messages()) ADD_FAILURE() << m;
    EXPECT_EQ(ListingLines(Cp1250ToUtf8(Read("PR55.TXT"))), ListingLines(ExpectedListing("PR55.expected")));
}

}  // namespace
}  // namespace zido::testing
