// The benefit average of a new hire: the calendar days of the hiring
// month, the income that counts, and F6 in the gross-wage edit window.
#include "gross/NewHireAverage.h"

#include <gtest/gtest.h>

#include "gross/tests/opened_month_fixture.h"

namespace zido::testing {
namespace {

using namespace forms;

TEST(NewHireAverage, CalendarDaysAndTheIncomeThatCounts) {
    struct Case {
        std::string hired, left;
        int days;
    } const cases[] = {
        {"10062026", "00000000", 21},  // 10 to 30 June
        {"10062026", "20062026", 11},
        {"10062026", "20062025", 11},  // the leaving month of any year
        {"10052026", "00000000", 0},
    };
    for (const Case& c : cases) {
        tEmployee e = BlankEmployee();
        e.hireDate = c.hired;
        e.leaveDate = c.left;
        EXPECT_EQ(NewHireCalendarDays(e, 6, 2026), c.days) << c.hired << " " << c.left;
    }
    std::array<bool, kWageSheetKeys> base{};
    base[101] = base[131] = base[290] = true;
    tWageLine l = EmptyWageLine();
    l.personalNo = "00001";
    l.pairs[0] = {101, 20000};
    l.pairs[1] = {131, 1000};
    l.pairs[2] = {102, 500};   // not in the base
    l.pairs[3] = {290, 700};   // above 280
    tWageLine other = l;
    other.personalNo = "00002";
    tWageLine second = EmptyWageLine();
    second.personalNo = "00001";
    second.pairs[0] = {101, 300};
    const tStandingItem item = Item("00001", 131, 0, 50);
    const std::vector<tWageLine> lines = {l, other}, secondLines = {second};
    const std::vector<tStandingItem> items = {item};
    EXPECT_EQ(NewHireIncome("00001", lines, secondLines, true, items, base), 21350);
    EXPECT_EQ(NewHireIncome("00001", lines, secondLines, false, items, base), 21050);
    EXPECT_EQ(NewHireQuestion(21000, 21, 1000), "21000/21=1000.00  (příjem/kal.dny=průměr)  Zapsat ?"_cp);
}

class NewHireWindow : public OpenedMonthTest {
protected:
    // A new line of employee 00001, and F6 in its next field.
    ScriptFrontEnd& F6InANewLine() {
        return rig.script.Key(FunctionKey(4)).Wait(100).Type("00001").Key(kVkDown).Wait(20).Key(FunctionKey(6)).Wait(20);
    }
};

TEST_F(NewHireWindow, F6KeepsTheAverageInTheEmployeeAfterTheQuestions) {
    tEmployee hired = MethodEmployee("00001", "Adamová Jana"_cp, 0, 0);
    hired.hireDate = "11052026";  // 21 days of May
    hired.dailyHours = 0;
    tWageLine wage = EmptyWageLine();
    wage.personalNo = "00001";
    wage.wageType = 1;
    wage.pairs[0] = {101, 17000};
    Open({hired}, {wage}, {{"101", "Základní mzda"_cp}});
    GrossMonth().socialBaseKey[101] = true;
    F6InANewLine()
        .Type("22")  // more than the 21 days: told, and asked again
        .Key(FunctionKey(2))
        .Wait(20)
        .Type("4")
        .Key(FunctionKey(2))
        .Wait(20)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("17000/17=1000.00  (příjem/kal.dny=průměr)  Zapsat ?"_cp)); })
        .Key('A')
        .Wait(20)
        .Key(kVkEscape)
        .Type("a")  // the line's typing thrown away
        .Wait(20)
        .Key(kVkEscape);
    window_.ShowModal();
    const std::vector<tEmployee> employees = Employees();
    EXPECT_EQ(employees[0].wtaBalance, Real48(1000));
    EXPECT_EQ(employees[0].dailyHours, Real48(0));  // not the 8 the entry reads it as
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{
                  "Výpočet bude správný jedině v případě, že má pracovník vykázánu mzdu za ty části měsíce, kdy pracoval."_cp,
                  "Počet odpadlých dní nemůže být větší než celkový počet kal.dní."_cp}));
}

TEST_F(NewHireWindow, EscInTheQuestionOfTheDaysEndsTheComputation) {
    tEmployee hired = MethodEmployee("00001", "Adamová Jana"_cp, 0, 0);
    hired.hireDate = "31052026";  // one day: 1 excluded day would be asked for ever
    Open({hired}, {}, {{"101", "Základní mzda"_cp}});
    F6InANewLine()
        .Type("1")
        .Key(FunctionKey(2))
        .Wait(20)
        .Key(kVkEscape)
        .Wait(20)
        .Key(kVkEscape)
        .Type("a")  // the line's typing thrown away
        .Wait(20)
        .Key(kVkEscape);
    window_.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Employees()[0].wtaBalance, Real48(0));
}

}  // namespace
}  // namespace zido::testing
