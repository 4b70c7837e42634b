// The dialogs of the leave, free-key, average and agreement types through
// the script front end: the refusal of more leave than is left, the hours
// that follow the days, the hour limit of an agreement, the recomputation
// of a free-key line and the method and factor of the average types.
#include <gtest/gtest.h>

#include "employees/tests/employee_fixture.h"
#include "gross/WageTypes.h"
#include "gross/tests/line_texts_fixture.h"
#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "services/common/ModuleRegistry.h"

namespace zido::testing {
namespace {

namespace lf = line_field;
using forms::FunctionKey;
using forms::kVkDown;

class LeaveDialogs : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        SetTypeDialogRunner({});
        tGrossMonthValues& m = GrossMonth();
        m.month = "03";
        m.year = "2026";
        m.periodWorkingDays = 20;
        m.monthDayFund = 20;
        m.holidayPerHourSwitch = 'N';
        m.daysBeforeEdit = m.hoursBeforeEdit = 0;
        m.constants.agreementHourLimit = 300;
        m.currentEmployee = EmployeeRecord("00001", "Adamová Jana"_cp);
        m.currentEmployee.dailyHours = 8;
        m.currentEmployee.oldLeaveDays = 5;
        m.currentEmployee.oldLeaveHours = "40.00";
        m.currentEmployee.leaveAverage = 1600;
    }
    void Compute(int type) {
        line.texts[lf::kWageType] = FormatNumZero("@@", type);
        ComputeWageLine(line);
    }
    tEmployee& Employee() { return GrossMonth().currentEmployee; }
    // Waits until the field's text is selected, so that typing replaces it.
    forms::ScriptFrontEnd& Typed(const std::string& text) { return rig.script.Wait(150).Type(text); }
    FakeLine line;
    ScopedModules modules_;
};

TEST_F(LeaveDialogs, MoreDaysThanTheOldLeaveFallBackToTheBalance) {
    rig.script.Wait(20).Then([&] { EXPECT_TRUE(rig.script.Shows("max. 5.0")); });
    Typed("6").Key(kVkDown).Then([&] {
        EXPECT_TRUE(rig.script.Shows("  5.0"));
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_EQ(messages_.messages()[0], "Pozor, tolik dní staré dovolené nemá"_cp);
    });
    // The cursor stayed in the days: 2 days give 16 hours.
    Typed("2").Key(kVkDown).Then([&] { EXPECT_TRUE(rig.script.Shows(" 16.0")); });
    Typed("41").Key(kVkDown).Then([&] {
        ASSERT_EQ(messages_.messages().size(), 2u);
        EXPECT_EQ(messages_.messages()[1], "Pozor, tolik hodin staré dovolené nemá"_cp);
    });
    // F2 on a refused value keeps the dialog open; back in the days, F2
    // leaves them unchanged: the hours keep the balance they fell back to,
    // and the dialog closes with it.
    rig.script.Key(kVkDown);
    Typed("41").Key(FunctionKey(2)).Then([&] {
        EXPECT_EQ(messages_.messages().size(), 3u);
        EXPECT_TRUE(rig.script.Shows("Hodiny dovolené"_cp));
    });
    rig.script.Key(FunctionKey(2));
    Compute(13);
    EXPECT_EQ(messages_.messages().size(), 3u);
    EXPECT_EQ(line.Number(lf::kDays), 2);
    EXPECT_EQ(line.Number(lf::kHours), 40);
    EXPECT_EQ(line.Number(lf::kRate), 200);
    EXPECT_EQ(line.Number(lf::PairAmount(5)), 8000);
}

// Fewer hours of leave than the days make: the hours fall back to the
// balance once, and the dialog is left with F2 over them or with Esc,
// which stores nothing; changed days set the hours anew.
TEST_F(LeaveDialogs, TooFewHoursOfLeaveDoNotHoldTheDialog) {
    Employee().newLeaveDays = 10;
    Employee().newLeaveHours = "12.0";
    const std::string refusal = "Pozor, tolik hodin nové dovolené nemá"_cp;
    struct Case {
        const char* what;
        int leaveBy;  // the key that leaves the dialog after the refusal
        const char* days;
        const char* hours;
    } const cases[] = {{"F2 over the balance", FunctionKey(2), "   2.0", "  12.0"},
                       {"Esc", forms::kVkEscape, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        line.texts = {};
        Typed("2").Key(kVkDown).Then([&] { EXPECT_TRUE(rig.script.Shows(" 16.0")); });
        // Leaving the hours refuses them; the cursor is back in the days.
        rig.script.Key(kVkDown).Then([&] {
            EXPECT_EQ(messages_.messages(), std::vector<std::string>{refusal});
            EXPECT_TRUE(rig.script.Shows(" 12.0"));
        });
        // Through the days and the hours again: nothing is refused.
        rig.script.Key(kVkDown).Key(kVkDown).Key(forms::kVkUp).Key(forms::kVkUp);
        rig.script.Key(c.leaveBy);
        // Esc throws the typing away after the question.
        if (c.leaveBy == forms::kVkEscape) rig.script.Type("a");
        Compute(23);
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{refusal});
        EXPECT_EQ(CutBlanks(line.Text(lf::kDays)), CutBlanks(c.days));
        EXPECT_EQ(CutBlanks(line.Text(lf::kHours)), CutBlanks(c.hours));
    }
    // Days changed after a refusal: the hours follow them.
    messages_.clear();
    Typed("1").Key(kVkDown).Then([&] { EXPECT_TRUE(rig.script.Shows("  8.0")); }).Key(FunctionKey(2));
    Compute(23);
    EXPECT_TRUE(messages_.messages().empty());
    EXPECT_EQ(line.Number(lf::kHours), 8);
}

// Holiday for an employee without that leave: the days are refused naming
// the entitlement, and the dialog confirmed over no days and no hours gives
// no values (the line is not stored empty).
TEST_F(LeaveDialogs, HolidayWithoutTheEntitlementIsRefusedAndMakesNoLine) {
    Employee().newLeaveDays = 0;
    Employee().newLeaveHours = "";
    Typed("25").Key(kVkDown).Then([&] {
        EXPECT_EQ(messages_.messages(),
                  std::vector<std::string>{"Pracovník nemá nárok na novou dovolenou, zbývá 0.0 dne."_cp});
    });
    rig.script.Key(FunctionKey(2)).Key(FunctionKey(2));
    line.texts[lf::kWageType] = "23";
    EXPECT_FALSE(ComputeWageLine(line));
    EXPECT_EQ(messages_.messages().back(), "Nejsou zadány dny ani hodiny dovolené, řádek nelze zapsat."_cp);
    EXPECT_EQ(CutBlanks(line.Text(lf::kDays)), "");
    EXPECT_EQ(CutBlanks(line.Text(lf::PairAmount(5))), "");
}

TEST_F(LeaveDialogs, ACorrectedLineMayTakeAgainWhatItTook) {
    // Stored with 3 days, the balance is now 2.
    Employee().oldLeaveDays = 2;
    GrossMonth().daysBeforeEdit = 3;
    line.existing = true;
    line.texts[lf::kDays] = "   3.0";
    line.texts[lf::kHours] = "  24.0";
    line.texts[lf::kRate] = "  200.00";
    Typed("5").Key(kVkDown).Then([&] { EXPECT_TRUE(messages_.messages().empty()); });
    rig.script.Key(forms::kVkUp);
    Typed("6").Key(kVkDown).Then([&] {
        EXPECT_EQ(messages_.messages().size(), 1u);
        EXPECT_TRUE(rig.script.Shows("  2.0"));
    });
    rig.script.Key(forms::kVkEscape).Type("a");
    Compute(13);
    EXPECT_EQ(line.Text(lf::kDays), "   3.0");
}

TEST_F(LeaveDialogs, NewLeaveHoursFollowTheDaysWithOneDecimal) {
    Employee().dailyHours = 7.5;
    Employee().newLeaveDays = 10;
    Employee().newLeaveHours = "80.00";
    rig.script.Wait(20).Then([&] {
        EXPECT_TRUE(rig.script.Shows("NOVÁ DOVOLENÁ"_cp));
        EXPECT_TRUE(rig.script.Shows("max.10.0"));
        EXPECT_TRUE(rig.script.Shows("max 80"));
    });
    Typed("2").Key(kVkDown).Then([&] { EXPECT_TRUE(rig.script.Shows(" 15.0")); }).Key(FunctionKey(2));
    Compute(23);
    EXPECT_EQ(line.Text(lf::kHours), "  15.0");
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(LeaveDialogs, TrainingHoursFollowTheDays) {
    Employee().leaveAverage = 150;
    rig.script.Wait(20).Then([&] {
        EXPECT_TRUE(rig.script.Shows(" TYP ZIDO 24"));
        EXPECT_TRUE(rig.script.Shows("150.00"));
    });
    Typed("2").Key(kVkDown).Then([&] { EXPECT_TRUE(rig.script.Shows(" 16.0")); }).Key(FunctionKey(2));
    Compute(24);
    EXPECT_EQ(line.Number(lf::PairAmount(7)), 2400);
}

TEST_F(LeaveDialogs, AJobAgreementKeepsToItsHourLimit) {
    for (const auto& [limit, hours, message] :
         std::vector<std::tuple<long double, std::string, std::string>>{
             {150, "150", "POZOR! Dohoda o prov.práce může mít max.150 hodin!"_cp}, {300, "160", ""}}) {
        messages_.clear();
        GrossMonth().constants.agreementHourLimit = limit;
        rig.script.Wait(20).Key(kVkDown);
        Typed("160").Key(kVkDown).Key(FunctionKey(2));
        Compute(40);
        EXPECT_EQ(line.Number(lf::kHours), StrToFloatLoose(hours)) << hours;
        if (message.empty()) {
            EXPECT_TRUE(messages_.messages().empty());
        } else {
            ASSERT_EQ(messages_.messages().size(), 1u);
            EXPECT_EQ(messages_.messages()[0], message);
        }
    }
}

TEST_F(LeaveDialogs, AnAgreementByRateShowsItsTotal) {
    Employee().basePay = 150;
    rig.script.Wait(20).Then([&] { EXPECT_TRUE(rig.script.Shows("Částka/hod."_cp)); }).Key(kVkDown);
    Typed("40").Key(kVkDown).Then([&] { EXPECT_TRUE(rig.script.Shows("t.j.celkem 6000")); }).Key(FunctionKey(2));
    Compute(40);
    EXPECT_EQ(line.Number(lf::PairAmount(8)), 6000);
}

TEST_F(LeaveDialogs, AFreeKeyLineFollowsTheDays) {
    Employee().basePay = 25000;
    Employee().personalBonus = 2000;
    Typed("10").Key(kVkDown).Then([&] {
        EXPECT_TRUE(rig.script.Shows(" 80.00"));
        EXPECT_TRUE(rig.script.Shows("12500.00"));
        EXPECT_TRUE(rig.script.Shows("1000.00"));
    });
    rig.script.Key(FunctionKey(2));
    Compute(17);
    EXPECT_EQ(line.Number(lf::PairAmount(1)), 12500);
    EXPECT_EQ(line.Number(lf::PairAmount(3)), 1000);
}

TEST_F(LeaveDialogs, StandByMethodSetsTheAverage) {
    Employee().supplement2Key = 150;
    Employee().supplement2 = 180;
    rig.script.Wait(20).Key(kVkDown).Key(kVkDown);
    Typed("4").Key(kVkDown).Then([&] {
        EXPECT_TRUE(rig.script.Shows("180.00"));
        EXPECT_TRUE(rig.script.Shows("Ze zadaného prům."_cp));
    });
    rig.script.Key(forms::kVkUp);
    Typed("2").Key(kVkDown).Then([&] { EXPECT_FALSE(rig.script.Shows("180.00")); }).Key(FunctionKey(2));
    Compute(20);
    EXPECT_EQ(line.Number(lf::kRate), 200);
}

TEST_F(LeaveDialogs, AnExerciseIsPaidByTheFactorOfTheDependants) {
    GrossMonth().holidayAveragePerDay = 1500;
    rig.script.Wait(20).Click("rbVyber2").Key(forms::kVkReturn).Wait(20);
    Typed("4").Key(kVkDown);
    Typed("2").Key(kVkDown).Key(FunctionKey(2));
    Compute(26);
    EXPECT_EQ(line.Number(lf::PairAmount(7)), 5400);
    EXPECT_EQ(line.Number(lf::kQuantity), 2);
    EXPECT_EQ(line.Text(lf::kPercent), "  0.90");
}

}  // namespace
}  // namespace zido::testing
