// Meal vouchers as standing items: the worked days that are paid, and the
// items written by F6 of the gross-wage window and set to 0 by Ctrl+F6.
#include "gross/MealVouchers.h"

#include <gtest/gtest.h>

#include "employees/EmployeeItems.h"
#include "gross/tests/opened_month_fixture.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"

namespace zido::testing {
namespace {

using namespace forms;

// The key decides whether the days are paid ones: the cases below count those under keys 1 and 31
// and leave out those under key 3.
tWageLine Days(const std::string& pno, int daysKey, long double days) { return TypedLine(pno, 1, daysKey, days, 0, 0); }

// The first two cases show the rounding to whole days, 19.5 up to 20 and 19.4 down to 19, with no
// holiday taken off. In the fourth, 5 days under key 31 and 4 from the second list make 9; the 2
// days under key 3 and the 9 of employee 00002 stay out. The last has method 0, so the second list
// is ignored and 5 remain.
TEST(MealDays, WorkedDaysThatArePaid) {
    tGrossMonthValues month;
    month.periodWorkingDays = 21;
    month.periodHolidays = 1;
    struct Case {
        long double basePay;
        int method;
        // Both lists may hold several employees, because MealDays picks out the lines of the one
        // it is given.
        std::vector<tWageLine> lines, second;
        int days;
    } const cases[] = {
        {150, 2, {Days("00001", 1, 19.5L)}, {}, 20},
        {150, 2, {Days("00001", 1, 19.4L)}, {}, 19},
        // A monthly salary: the holiday off, at most the working days.
        {30000, 1, {Days("00001", 1, 22)}, {}, 21},
        {150, 2, {Days("00001", 31, 5), Days("00001", 3, 2), Days("00002", 1, 9)}, {Days("00001", 1, 4)}, 9},
        {150, 0, {Days("00001", 1, 5)}, {Days("00001", 1, 4)}, 5},
    };
    for (const Case& c : cases) {
        tEmployee e = BlankEmployee();
        e.personalNo = "00001";
        e.basePay = c.basePay;
        e.grossMethod = static_cast<std::uint8_t>(c.method);
        EXPECT_EQ(MealDays(e, c.lines, c.second, month), c.days) << c.basePay << " " << c.days;
    }
}

class MealVoucherActions : public OpenedMonthTest {
protected:
    void SetUp() override {
        OpenedMonthTest::SetUp();
        // Three supplements with different keys, so that one run covers the vouchers (372), the
        // flat allowance (220) and the lunch contribution (246).
        tEmployee e = MethodEmployee("00001", "Adamová Jana"_cp, 1, 30000);
        e.supplement1Key = 372;
        e.supplement1 = 87.5L;
        e.supplement2Key = 220;
        e.supplement2 = 87.5L;
        e.supplement3Key = 246;
        e.supplement3 = 30;
        // This employee has the voucher key and 10 worked days too, but also a leave date; the
        // tests expect no item for them.
        tEmployee left = MethodEmployee("00002", "Beneš Petr"_cp, 1, 30000);
        left.supplement1Key = 372;
        left.supplement1 = 100;
        left.leaveDate = "30042026";
        // An earlier voucher item of the employee is overwritten.
        WriteFile<tStandingItem>("PS.dta", {Item("00001", 372, 0, 500, "00100")});
        Open({e, left}, {Days("00001", 1, 22), Days("00002", 1, 10)}, {{"101", "Základní mzda"_cp}});
    }
    // The items come in file order, so the expected lists check the sorting as well as the
    // amounts.
    std::vector<std::string> Items() {
        std::vector<std::string> out;
        for (const tStandingItem& i : ReadFile<tStandingItem>("PS.dta"))
            out.push_back(i.personalNo.str() + "/" + std::to_string(i.key) + "/" + FormatNumZero("#####.##", i.amount));
        return out;
    }
};

TEST_F(MealVoucherActions, F6WritesTheMonthsItemsAndCtrlF6SetsThemTo0) {
    // 22 days less the holiday of a monthly salary, at most 19 working days.
    rig.script.Wait(20).Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
    // The keys must be queued before this call, which runs the dialogs: F2 confirms the keys' form
    // and Esc closes the standing items' window. The 19 days give 19 x 87.50 = 1662.50 under 372,
    // the same rounded to 1663 under 220, and 19 x 30 = 570 under both 246 and 346.
    window_.KeyF6(0);
    // The standing items' window, shown afterwards, sorted them.
    EXPECT_EQ(Items(), (std::vector<std::string>{"00001/220/ 1663.00", "00001/246/  570.00", "00001/346/  570.00",
                                                 "00001/372/ 1662.50"}));
    // The adjacent literals join into one message. The lunch contribution is counted once there,
    // although two items carry it.
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Počet zápisů : STRAVENKY -    1 za  1662.50 Kč   PAUŠÁL -    1 za  1663.00 Kč"_cp
                                        "     PŘÍSP.NA OBĚDY OD FIRMY -    1 za   570.00 Kč"_cp}));
    EXPECT_EQ(JobGet(kAllowanceKeySetting), "220");
    EXPECT_EQ(Locks().size(), 3u);

    messages_.clear();
    rig.script.Wait(20).Key(FunctionKey(2));
    window_.KeyCtrlF6(0);
    // The items stay in the file with a zero amount, 346 along with 246.
    EXPECT_EQ(Items(), (std::vector<std::string>{"00001/220/    0.00", "00001/246/    0.00", "00001/346/    0.00",
                                                 "00001/372/    0.00"}));
    // The totals are the amounts the items held before they were set to 0.
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Počet zrušených zápisů : STRAVENKY   1  s celkovou hodnotou  1662.50 Kč"_cp
                                        "   PAUŠÁL   1  s celkovou hodnotou  1663.00 Kč"_cp
                                        "   PŘÍPL.NA STRAV.OD FIRMY   1  s celkovou hodnotou   570.00 Kč"_cp}));
}

// Esc in the keys' form starts neither the generation nor the cancelling.
TEST_F(MealVoucherActions, EscInTheKeysFormChangesNothing) {
    const std::vector<std::string> before = Items();
    rig.script.Wait(20).Key(kVkEscape);
    window_.KeyF6(0);
    rig.script.Wait(20).Key(kVkEscape);
    window_.KeyCtrlF6(0);
    // Both queued Esc keys were used, so the form did open for each action.
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Items(), before);
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Náhrady za stravenky se negenerují."_cp, "Náhrady za stravenky se neruší."_cp}));
    // The allowance key is stored only once the form is confirmed.
    EXPECT_EQ(JobGet(kAllowanceKeySetting), "");
}

TEST_F(MealVoucherActions, AnotherStationMaintainingTheItemsRefusesBoth) {
    OtherStationHolds("GLOB_PS", 'W');
    window_.KeyF6(0);
    window_.KeyCtrlF6(0);
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(messages_.messages(), std::vector<std::string>(2, "Aktualizaci PS užívá právě jiný uživatel"_cp));
    // The item from SetUp keeps its 500.
    EXPECT_EQ(Items(), (std::vector<std::string>{"00001/372/  500.00"}));
    OtherStationEnds();
}

// The days of the second gross-wage file count at F6 as they are paid by
// the run, from the same file.
TEST_F(OpenedMonthTest, F6CountsTheDaysOfTheSecondGrossWageFile) {
    // Method 2 matters here, since MealDays passes over the second list under method 0.
    tEmployee e = MethodEmployee("00001", "Adamová Jana"_cp, 2, 150);
    e.supplement1Key = 372;
    e.supplement1 = 100;
    Open({e}, {Days("00001", 1, 5)}, {{"101", "Základní mzda"_cp}});
    WriteFile<tWageLine>("mzhm_a.dta", {Days("00001", 1, 4)});
    rig.script.Wait(20).Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
    window_.KeyF6(0);
    const std::vector<tStandingItem> items = ReadFile<tStandingItem>("PS.dta");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].key, 372);
    // (5 + 4) days x 100 = 900; the month's own file alone would give 500.
    EXPECT_EQ(items[0].amount, Real48(900));
}

}  // namespace
}  // namespace zido::testing
