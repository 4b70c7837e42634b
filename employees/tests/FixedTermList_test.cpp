// The list of fixed-term employments ending within a period ("PR55"): the
// end dates as typed, through the list's menu, paged by the report page
// length, against the expected listing kept beside this test; the birthday
// list ("PR_nar") the same way.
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

// An employee with one date field as typed.
template <class Field>
tEmployee Dated(Field tEmployee::*field, const std::string& pno, const std::string& name, const std::string& date) {
    tEmployee e = EmployeeRecord(pno, name);
    e.*field = date;
    return e;
}

class FixedTermListing : public EmployeeTest {
protected:
    void TearDown() override {
        fPr().Finish();
        EmployeeTest::TearDown();
    }
    void SetPageLines(int lines) {
        StationSettings s = Settings();
        s.PageLines = lines;
        settings_.reset();
        settings_.emplace(s);
    }
};

// Three employees a page (a page length of 8 lines); the default period is
// the month of today (2 March 2026).
TEST_F(FixedTermListing, ListsTheEndsWithinTheMonthPageByPage) {
    SetPageLines(8);
    auto until = [](const std::string& pno, const std::string& name, const std::string& date) {
        return Dated(&tEmployee::employedUntil, pno, name, date);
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

// Ctrl+R: a year not of four digits asked again, then the birthdays of
// 2027 of those still employed, in the order of the calendar, three a page.
TEST_F(FixedTermListing, ListsTheBirthdaysOfTheYearTyped) {
    SetPageLines(7);
    auto born = [](const std::string& pno, const std::string& name, const std::string& date) {
        return Dated(&tEmployee::birthDate, pno, name, date);
    };
    tEmployee left = born("00005", "Odešlý Karel"_cp, "01011960");
    left.leaveDate = "31122026";
    WriteEmployees({born("00001", "Adámek Jan"_cp, "29021980"), born("00002", "Bílá Eva"_cp, "05011990"),
                    DeletedEmployee(), born("00003", "Cejp Petr", "05011970"), left,
                    born("00004", "Dušek Ota"_cp, "31121985")});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key('R', ShiftState::Ctrl()).Key(kVkBack).Key(kVkBack).Key(kVkBack).Key(kVkBack).Type("27")
        .Key(kVkReturn).Key(kVkBack).Key(kVkBack).Key(kVkBack).Key(kVkBack).Type("2027")
        .Key(kVkReturn).Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Rok musí být čtyřmístný."_cp});
    EXPECT_EQ(ListingLines(Cp1250ToUtf8(Read("PR_nar.TXT"))), ListingLines(ExpectedListing("PR_nar.expected")));
}

}  // namespace
}  // namespace zido::testing
