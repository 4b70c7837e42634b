// The gross-wage window's automatic actions through the script front end:
// a month holding lines typed by hand gets its automatic lines in one
// action and loses them in one action; the minimum-wage top-up the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gross/AutoLines.h"
#include "gross/MinimumWageTopUp.h"
#include "gross/MzObd.h"
#include "gross/ProvisionalPayslip.h"
#include "gross/tests/opened_month_fixture.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"

namespace zido::testing {
namespace {

using namespace forms;

std::string Bytes(const tWageLine& l) { return {reinterpret_cast<const char*>(&l), sizeof l}; }

class AutomaticActions : public OpenedMonthTest {
protected:
    void SetUp() override {
        OpenedMonthTest::SetUp();
        tEmployee hourly = MethodEmployee("00002", "Beneš Petr"_cp, 12, 150);
        hourly.leaveAverage = 200;
        hourly.oldLeaveDays = 3;
        hourly.newLeaveDays = 10;
        tEmployee piece = MethodEmployee("00003", "Černý Jan"_cp, 0, 0);
        piece.activityKind = "1    ";
        tAttendanceRecap r{};
        r.personalNo = "00002";
        r.holidayDays = 5;
        r.workedDays = 14;
        r.workedHours = 112;
        WriteFile<tAttendanceRecap>("MZDO0526.dta", {r});
        typed_ = {TypedLine("00001", 13, 3, 2, 0, 0), TypedLine("00003", 8, 0, 0, 160, 18000)};
        Open({MethodEmployee("00001", "Adamová Jana"_cp, 1, 30000), hourly, piece}, typed_,
             {{"101", "Základní mzda"_cp}});
    }
    std::vector<std::string> Made(const std::vector<tWageLine>& lines) {
        std::vector<std::string> out;
        for (std::size_t i = typed_.size(); i < lines.size(); ++i)
            out.push_back(IsDeletedLine(lines[i]) ? "deleted"
                                                  : lines[i].personalNo.str() + "/" + std::to_string(lines[i].wageType));
        return out;
    }
    void ExpectTypedAsThey(const std::vector<tWageLine>& lines) {
        ASSERT_GE(lines.size(), typed_.size());
        for (std::size_t i = 0; i < typed_.size(); ++i) EXPECT_EQ(Bytes(lines[i]), Bytes(typed_[i])) << i;
    }

    std::vector<tWageLine> typed_;
};

TEST_F(AutomaticActions, F7MakesTheMonthsAutomaticLinesAndF9CancelsThemAll) {
    window_.KeyF7(0);
    std::vector<tWageLine> lines = Lines();
    ExpectTypedAsThey(lines);
    EXPECT_EQ(Made(lines), (std::vector<std::string>{"00002/63", "00002/69", "00001/91", "00002/62"}));
    EXPECT_EQ(Employees()[1].newLeaveDays, Real48(8));
    EXPECT_EQ(Employees()[1].oldLeaveDays, Real48(0));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "mzdy.wrk"));
    EXPECT_EQ(window_.GetRowCount(), 6);

    rig.script.Wait(20).Key('A');
    window_.KeyF9(0);
    lines = Lines();
    ExpectTypedAsThey(lines);
    EXPECT_EQ(Made(lines), (std::vector<std::string>(4, "deleted")));
    EXPECT_EQ(Employees()[1].newLeaveDays, Real48(13));
    // The deleted lines stay in the file, out of the list; the lines made
    // again after them are cancelled again in their own places.
    EXPECT_EQ(window_.GetRowCount(), 2);
    window_.KeyF7(0);
    const std::vector<std::string> again = {"deleted",  "deleted",  "deleted",  "deleted",
                                            "00002/63", "00002/69", "00001/91", "00002/62"};
    EXPECT_EQ(Made(Lines()), again);
    EXPECT_EQ(window_.GetRowCount(), 6);
    rig.script.Wait(20).Key('A');
    window_.KeyF9(0);
    EXPECT_EQ(Made(Lines()), (std::vector<std::string>(8, "deleted")));
    EXPECT_EQ(Employees()[1].newLeaveDays, Real48(13));
    for (const std::string& m : messages_.messages()) ADD_FAILURE() << m;
}

// A second F7 adds nothing, nor does it name a bonus typed after the wage.
// A holiday entered after the monthly wage is named on F7 and on F5 (No leaves the month as it stands), and Yes makes
// that employee's automatic lines anew in one action: his wage then leaves
// the holiday out, the other employees' lines stay as they were.
TEST_F(AutomaticActions, AHolidayEnteredAfterTheWageIsNamedAndTheWageMadeAnewOnRequest) {
    const long double fund = GrossMonth().monthDayFund;
    window_.KeyF7(0);
    const std::vector<tWageLine> made = Lines();
    window_.KeyF7(0);
    EXPECT_EQ(Lines().size(), made.size());
    EXPECT_TRUE(messages_.messages().empty());

    // A bonus typed after the wage holds no days under its days key: F7
    // names nothing, asks nothing and adds nothing.
    tWageLine bonus = TypedLine("00001", 17, 1, 0, 0, 0);
    bonus.pairs[3] = {144, 5000};
    std::vector<tWageLine> lines = made;
    lines.push_back(bonus);
    WriteFile<tWageLine>("MzHM.dta", lines);
    window_.ReopenFile();
    window_.KeyF7(0);
    EXPECT_EQ(Lines().size(), lines.size());
    EXPECT_TRUE(messages_.messages().empty());

    lines.push_back(TypedLine("00001", 23, 3, 1, 8, 0));
    WriteFile<tWageLine>("MzHM.dta", lines);
    window_.ReopenFile();
    std::string asked;
    const auto answer = [&](int key) {
        rig.script.Wait(20).Then([&] { asked += rig.script.ScreenText(); }).Key(key);
    };
    // F7 answered No: nothing is added, the wage stays.
    answer('N');
    window_.KeyF7(0);
    EXPECT_EQ(Lines().size(), lines.size());
    const std::string named = "Mzdy vzniklé automatem nejsou kráceny o doby vykázané po nich:\nos.č. 00001  TM 91 "_cp +
                              FormatNum("###.#", Real48(fund - 2)) + " dne, po něm TM 23   1.0 dne"_cp;
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{named});
    EXPECT_NE(asked.find("Zrušit jejich záznamy automatu a vytvořit je znovu ?"_cp), std::string::npos) << asked;

    // F5 on the holiday line, answered Yes: the wage made anew, then the
    // payslip of the employee.
    std::vector<std::string> payslips;
    Modules().Register(handover::kProvisionalPayslip,
                       [&] { payslips.push_back(GrossMonth().currentEmployee.personalNo.str()); });
    window_.GoToRow(static_cast<int>(lines.size()), 0);
    asked.clear();
    answer('A');
    window_.KeyF5(0);
    EXPECT_NE(asked.find("Zrušit záznamy automatu pracovníka a vytvořit je znovu (F7) ?"_cp), std::string::npos) << asked;
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{named, named}));
    EXPECT_EQ(payslips, std::vector<std::string>{"00001"});
    const std::vector<tWageLine> now = Lines();
    std::vector<std::string> wages;
    for (const tWageLine& l : now)
        if (!IsDeletedLine(l) && l.wageType == 91) wages.push_back(FormatNum("##.#", l.days));
    // The month's days less the 2 typed before the first F7 and the 1 after.
    EXPECT_EQ(wages, std::vector<std::string>{FormatNum("##.#", Real48(fund - 3))});
    // Only his lines were made anew: the hourly worker's stand in their places.
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (made[i].personalNo.str() == "00002") {
            EXPECT_EQ(Bytes(now[i]), Bytes(made[i])) << i;
        }
    }
    EXPECT_EQ(now.size(), lines.size() + 1);
    EXPECT_TRUE(StaleAutomatWages(now).empty());
    // F5 once more: nothing to name.
    window_.KeyF5(0);
    EXPECT_EQ(messages_.messages().size(), 2u);
}

// An action killed before each change of a file (in a station of its own)
// leaves, once the next start has finished the journals, the month's lines
// and the employees both as before or both as after the whole action: the
// holiday lines of the recap never without the days they take, nor without
// the wages the same F7 makes; the cancellation never half done. So the
// accountant who comes back finds the action done or to be done.
TEST_F(AutomaticActions, AnActionKilledAtEveryChangeLeavesTheLinesAndEmployeesOldOrNew) {
    const auto files = [this] { return std::pair{Read("data/MzHM.dta"), Read("data/pr2000.dta")}; };
    const auto put = [this](const std::pair<std::string, std::string>& f) {
        Write("data/MzHM.dta", f.first);
        Write("data/pr2000.dta", f.second);
    };
    const struct Case {
        std::string what;
        std::function<void()> action;
    } cases[] = {
        {"F7", [this] { window_.KeyF7(0); }},
        {"F9",
         [this] {
             rig.script.Wait(20).Key('A');
             window_.KeyF9(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::pair<std::string, std::string> before = files();
        ASSERT_EQ(RunAsStation02([&] {
                      c.action();
                      return 0;
                  }),
                  0);
        const std::pair<std::string, std::string> after = files();
        ASSERT_NE(after.first, before.first);
        ASSERT_NE(after.second, before.second);
        bool ranThrough = false;
        for (int killAt = 1; !ranThrough; ++killAt) {
            put(before);
            const int status = RunAsStation02([&] {
                KillAtFileChange(killAt);
                c.action();
                KillAtFileChange(0);
                return 0;
            });
            ASSERT_TRUE(status == 0 || status == -1);
            ranThrough = status == 0;
            EXPECT_TRUE(FinishJournals());
            const std::pair<std::string, std::string> now = files();
            EXPECT_TRUE(now == before || now == after) << "killed at change " << killAt;
        }
        put(after);
    }
}

TEST_F(AutomaticActions, CtrlF7TopsUpToTheMinimumHourlyWageOfTheYearAndCtrlF9CancelsIt) {
    // Esc in the form tops up nothing and keeps no amount.
    rig.script.Wait(20).Key(kVkEscape);
    window_.KeyCtrlF7(0);
    EXPECT_EQ(Made(Lines()), std::vector<std::string>{});
    EXPECT_EQ(JobGetIn(DataPath(""), kMinimumHourlyWageKey), "");
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Doplatky do minimální mzdy se nevytvářejí."_cp});

    rig.script.Wait(20).Key(FunctionKey(2));
    window_.KeyCtrlF7(0);
    std::vector<tWageLine> lines = Lines();
    ExpectTypedAsThey(lines);
    ASSERT_EQ(Made(lines), (std::vector<std::string>{"00003/90"}));
    EXPECT_EQ(int{lines[2].pairs[7].key}, kTopUpKey);
    EXPECT_NEAR(static_cast<double>(lines[2].pairs[7].amount), 134.40 * 160 - 18000, 0.001);
    EXPECT_EQ(JobGetIn(DataPath(""), kMinimumHourlyWageKey), "134.40");

    // A second run counts the top-up and adds nothing; No keeps the line.
    rig.script.Wait(20).Key(FunctionKey(2));
    window_.KeyCtrlF7(0);
    rig.script.Wait(20).Key('N');
    window_.KeyCtrlF9(0);
    EXPECT_EQ(Made(Lines()), (std::vector<std::string>{"00003/90"}));

    rig.script.Wait(20).Key('A');
    window_.KeyCtrlF9(0);
    lines = Lines();
    ExpectTypedAsThey(lines);
    EXPECT_EQ(Made(lines), (std::vector<std::string>{"deleted"}));
}

TEST_F(AutomaticActions, ARecapCutInARecordIsToldAndMakesNothing) {
    Write("data/MZDO0526.dta", std::string(900, ' '));
    window_.KeyF7(0);
    EXPECT_EQ(Made(Lines()), std::vector<std::string>{});
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Soubor MZDO0526.dta je poškozen (neúplná věta)."_cp}));
    EXPECT_EQ(Employees()[1].newLeaveDays, Real48(10));
}

// A month whose wages stand in full: F7 adds nothing to a monthly wage of
// all the month's days; what it does add beside a wage that stands (the
// hourly worker's holiday compensation, the day a short line leaves) is
// told in one message. A bonus typed before F7 on a line whose days key
// stands at its default holds no days: the wage made beside it is not
// told.
TEST_F(OpenedMonthTest, F7AddsNothingToAWagePaidInFullAndTellsWhatItAddsBesideAWage) {
    const tMonthCounts may = CountMonth(5, 2026);
    const long double fund = may.workingDays;
    tEmployee hourly = MethodEmployee("00002", "Beneš Petr"_cp, 2, 150);
    hourly.leaveAverage = 200;
    tWageLine bonus = TypedLine("00004", 17, 1, 0, 0, 0);
    bonus.pairs[3] = {144, 5000};
    const std::vector<tWageLine> typed = {TypedLine("00001", 1, 1, fund, fund * 8, 30000),
                                          TypedLine("00002", 6, 1, fund, fund * 8, fund * 8 * 150),
                                          TypedLine("00003", 1, 1, fund - 1, (fund - 1) * 8, 30000), bonus};
    Open({MethodEmployee("00001", "Adamová Jana"_cp, 1, 30000), hourly,
          MethodEmployee("00003", "Černý Jan"_cp, 1, 30000), MethodEmployee("00004", "Dvořák Jiří"_cp, 1, 30000)},
         typed, {{"101", "Základní mzda"_cp}});
    ASSERT_EQ(GrossMonth().monthDayFund, fund);
    window_.KeyF7(0);
    const std::vector<tWageLine> lines = Lines();
    ASSERT_EQ(lines.size(), typed.size() + 3);
    EXPECT_EQ(lines[4].personalNo.str() + "/" + std::to_string(lines[4].wageType), "00002/92");
    EXPECT_EQ(static_cast<long double>(lines[4].days), may.weekdayHolidays);
    EXPECT_EQ(lines[5].personalNo.str() + "/" + std::to_string(lines[5].wageType), "00003/91");
    EXPECT_EQ(static_cast<long double>(lines[5].days), 1);
    EXPECT_EQ(lines[6].personalNo.str() + "/" + std::to_string(lines[6].wageType), "00004/91");
    EXPECT_EQ(static_cast<long double>(lines[6].days), fund);
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Automat přidal řádky i k již vykázaným mzdám:\nos.č. 00002  TM 92 "_cp +
                                       FormatNum("###.#", Real48(may.weekdayHolidays)) +
                                       " dne\nos.č. 00003  TM 91   1.0 dne"_cp});
}

}  // namespace
}  // namespace zido::testing
