// The evaluation of the working-time account: the months of a period, the
// payments of one employee, the report and the proposals of a year table,
// and the proposals added to the standing items once a period.
#include "worktime/MZkpdvyh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "employees/MzPS.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "services/common/ProcessingStage.h"
#include "services/common/keyfiles.h"
#include "services/common/tests/delivered_law.h"
#include "services/common/journal.h"
#include "services/common/tests/other_station.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"
#include "worktime/tests/kpd_listing.h"

namespace zido::testing {
namespace {

using forms::kVkEscape;

tKpdMonthMarks MonthsOf(std::initializer_list<int> months) {
    tKpdMonthMarks marks{};
    for (int m : months) marks[static_cast<std::size_t>(m - 1)] = true;
    return marks;
}

TEST(KpdEvaluationPeriod, TheMonthsOfThePeriod) {
    struct Case {
        tKpdEvaluatedPeriod period;
        tKpdMonthMarks months;
    } const cases[] = {
        {{"11", "2025", "02", "2026"}, MonthsOf({11, 12, 1, 2})},  // across the year end
        {{"01", "2026", "12", "2026"}, MonthsOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
        {{"05", "2026", "05", "2026"}, MonthsOf({5})},
        {{"03", "2026", "01", "2026"}, MonthsOf({})},  // March to January: no month
        {{"", "", "", ""}, MonthsOf({})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KpdEvaluatedMonths(c.period), c.months) << c.period.Mark();
}

// One month of a year record: hours and wage worked, the holiday's hours
// and compensation, the hours and the wage paid.
tKpdYear OneMonth(const tKpdMonthValues& values) {
    tKpdYear y = NewKpdYear("00001", "Novák Jan"_cp);
    SetKpdMonth(y, 1, values);
    SetKpdMonth(y, 7, {999, 99999, 0, 0, 0, 0});  // outside the period
    return y;
}

// The payments of one employee. The overtime supplement is 25 % of the
// hourly average per hour (the legal table's rate), rounded up to whole
// crowns. By the labour code (§ 114, §§ 120 and 121) the supplement is owed
// in full even when the wage earned stays below the fixed wages paid: the
// overtime payment is S, never S + D.
TEST(KpdEvaluationOfOneEmployee, TheTopUpAndTheOvertime) {
    const long double rate = DeliveredLegalTable().Value("overtimeSupplementRate", 2026);
    ASSERT_EQ(rate, 0.25L);
    struct Case {
        const char* what;
        tKpdMonthValues values;
        tKpdEmployeeBasis basis;
        long double D, T, O, S, P;
    } const cases[] = {
        {"equal wage and hours: nothing", {160, 30000, 8, 1500, 168, 31500}, {200, 8, true, rate}, 0, 0, 0, 0, 0},
        {"a top-up and overtime", {170, 32000, 0, 0, 160, 30000}, {200, 8, true, rate}, 2000, 2000, 10, 500, 500},
        // D < 0 with S above |D| and below it: S in full either way.
        {"a shortfall below the supplement", {170, 29900, 0, 0, 160, 30000}, {200, 8, true, rate}, -100, 0, 10, 500,
         500},
        {"a shortfall above the supplement", {170, 29000, 0, 0, 160, 30000}, {200, 8, true, rate}, -1000, 0, 10, 500,
         500},
        {"no overtime: only the top-up", {150, 31000, 0, 0, 160, 30000}, {200, 8, true, rate}, 1000, 1000, -10, 0, 0},
        {"hours as paid", {160, 30000, 0, 0, 160, 30000}, {200, 8, true, rate}, 0, 0, 0, 0, 0},
        // "N": a daily average by the daily hours; none given counts as 8.
        {"a daily average", {170, 30000, 0, 0, 160, 30000}, {1600, 8, false, rate}, 0, 0, 10, 500, 500},
        {"a daily average, no daily hours", {170, 30000, 0, 0, 160, 30000}, {1600, 0, false, rate}, 0, 0, 10, 500,
         500},
        {"a daily average of 6 hours", {161, 30000, 0, 0, 160, 30000}, {1200, 6, false, rate}, 0, 0, 1, 50, 50},
        // A fraction below one heller still rounds up a whole crown.
        {"rounded up", {170, 30000, 0, 0, 160, 30000}, {200.0016L, 8, true, rate}, 0, 0, 10, 501, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tKpdEvaluation e = EvaluateKpdYear(OneMonth(c.values), MonthsOf({1}), c.basis);
        EXPECT_EQ(e.W, c.values[1] + c.values[3]);
        EXPECT_EQ(e.F, c.values[5]);
        EXPECT_EQ(e.H, c.values[0] + c.values[2]);
        EXPECT_EQ(e.FH, c.values[4]);
        EXPECT_EQ(e.D, c.D);
        EXPECT_EQ(e.T, c.T);
        EXPECT_NEAR(static_cast<double>(e.O), static_cast<double>(c.O), 1e-9);
        EXPECT_EQ(e.S, c.S);
        EXPECT_EQ(e.P, c.P);
    }
}

tEmployee Worker(const std::string& pno, const std::string& name, long double average, long double dailyHours) {
    tEmployee e = EmployeeRecord(pno, name);
    e.grossMethod = 6;
    e.leaveAverage = average;
    e.dailyHours = dailyHours;
    e.costCentre = "00010";
    return e;
}

class KpdEvaluation : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallLegalTable();
        // 00001 earned more and worked ten hours over; 00002 earned less
        // and worked twelve hours over; 00003 has left the employee file.
        tKpdYear novak = NewKpdYear("00001", "Novák Jan"_cp);
        SetKpdMonth(novak, 11, {170, 32000, 8, 1600, 168, 30000});
        SetKpdMonth(novak, 12, {160, 30000, 0, 0, 160, 30000});
        SetKpdMonth(novak, 1, {168, 31000, 0, 0, 168, 30000});
        SetKpdMonth(novak, 2, {160, 30400, 0, 0, 160, 30000});
        SetKpdMonth(novak, 6, {999, 99999, 0, 0, 0, 0});
        tKpdYear dvorak = NewKpdYear("00002", "Dvořák Petr"_cp);
        SetKpdMonth(dvorak, 1, {180, 29000, 0, 0, 168, 30000});
        tKpdYear gone = NewKpdYear("00003", "Odešel Karel"_cp);
        SetKpdMonth(gone, 12, {200, 40000, 0, 0, 160, 30000});
        WriteFile<tKpdYear>("mzkpdnar.dta", {novak, dvorak, gone});
        WriteEmployees({Worker("00001", "Novák Jan"_cp, 1600, 8), Worker("00002", "Dvořák Petr"_cp, 1600, 8)});
        Write("data/MZ.PAR", "MZPRD : N\r\n");
        Write("data/MZKPD_PAR.DTA", "mesz : 11\r\nrokz : 2025\r\nmesk : 02\r\nrokk : 2026\r\n");
        WriteFile<tStandingItem>("PS.dta", {Item("00001", 101, 0, 25000), Item("00002", 22, 0, 4)});
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("022", "Hodiny přesčasu"_cp), SheetKey("101", "Základní mzda"_cp),
                                          SheetKey("119", "Doplatek mzdy"), SheetKey("151", "Příplatek za přesčas"_cp)});
        WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "03", "2026", '0')});
    }
    void TearDown() override {
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    void Answer(bool yes) { rig.script.Wait(20).Click(yes ? "Button1" : "Button2"); }
    // The evaluation from its window: the button, the question of the
    // selection (no), the question of adding (`add`), then `between`, the
    // standing items' list left when it is shown, and the window closed.
    void RunWindow(bool add, bool listShown, const std::function<void()>& between = {}) {
        rig.script.Wait(20).Click("Button1");
        Answer(false);  // "Vybrat pracovníky ?"
        Answer(add);
        if (between) between();
        if (listShown) rig.script.Wait(150).Key(kVkEscape);
        rig.script.Wait(20).Then([] { fmzkpdvyh().Button1.SetFocus(); }).Key(kVkEscape);
        fmzkpdvyh().ShowModal();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
    std::vector<tStandingItem> Expected() {
        return {Item("00001", 119, 0, 5000), Item("00001", 22, 0, 10), Item("00001", 151, 0, 500),
                Item("00002", 22, 0, 12), Item("00002", 151, 0, 600)};
    }
    std::string Bytes(const std::vector<tStandingItem>& items) {
        return std::string(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(tStandingItem));
    }
};

// The report line for line and the proposals byte for byte: the top-up of
// 00001 with his overtime; 00002's shortfall leaves his overtime paid in
// full (600, not 600 - 1000); 00003, gone, is left out.
TEST_F(KpdEvaluation, TheReportAndTheProposalsOfAYearTable) {
    tKpdEvaluationRun run;
    run.months = MonthsOf({11, 12, 1, 2});
    run.overtimeRate = 0.25L;
    run.rows = ReadFile<tKpdYear>("mzkpdnar.dta");
    const Result<std::vector<tStandingItem>> written = WriteKpdEvaluation(run);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(Bytes(written.value()), Bytes(Expected()));
    EXPECT_EQ(Read("vyslkpd.wrk"), Bytes(Expected()));
    ExpectKpdListing(Read("MZKPDVYH.TXT"), "MZKPDVYH.expected");

    // Nobody chosen: the totals line alone, no proposals.
    run.rows.clear();
    const Result<std::vector<tStandingItem>> none = WriteKpdEvaluation(run);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none.value().empty());
    EXPECT_EQ(Read("vyslkpd.wrk"), "");
    EXPECT_EQ(ListingLines(Cp1250ToUtf8(Read("MZKPDVYH.TXT"))), std::vector<std::string>{Cp1250ToUtf8("      S O U Č T Y"_cp)});
}

// From the window: the proposals confirmed stand after the items there
// were; confirming the same period again is asked first, and "Ne" adds
// nothing; an item of a key the employee had keeps its sequence, the
// proposal takes the next.
TEST_F(KpdEvaluation, TheProposalsAddedOncePerPeriod) {
    std::vector<tStandingItem> all = {Item("00001", 101, 0, 25000), Item("00002", 22, 0, 4)};
    std::vector<tStandingItem> added = Expected();
    added[3].sequence = 1;  // 00002 had an item of key 22
    all.insert(all.end(), added.begin(), added.end());
    RunWindow(true, true, [&] {
        rig.script.Wait(150).Then([&] { EXPECT_EQ(Read("data/PS.dta"), Bytes(all)); });
    });
    // Sorted when the list was closed.
    std::sort(all.begin(), all.end(), [](const tStandingItem& a, const tStandingItem& b) {
        return std::tuple(a.personalNo.str(), std::uint16_t{a.key}, std::uint8_t{a.sequence}) <
               std::tuple(b.personalNo.str(), std::uint16_t{b.key}, std::uint8_t{b.sequence});
    });
    EXPECT_EQ(Read("data/PS.dta"), Bytes(all));
    EXPECT_EQ(KpdProposalsAddedFor(), "112025-022026");
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Proveďte nové zpracování Čistých mezd"_cp});

    messages_.clear();
    RunWindow(false, false);  // the proposals not added
    RunWindow(true, false, [&] {
        rig.script.Wait(20).Then([&] {
            EXPECT_TRUE(rig.script.Shows("už byly do mezd přidány"_cp));
        });
        Answer(false);  // the same period again: "Ne"
    });
    EXPECT_EQ(Read("data/PS.dta"), Bytes(all));
    EXPECT_TRUE(messages_.messages().empty());
}

// The month of the stage not yet through the net-wage run and marked: the
// question, "Ne" ends; a stage of a month outside the period asks nothing.
TEST_F(KpdEvaluation, TheStageQuestion) {
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("HM", "01", "2026", '0')});
    std::filesystem::remove(dir_ / "vyslkpd.wrk");
    rig.script.Wait(20).Click("Button1");
    rig.script.Wait(20).Then([&] {
        EXPECT_TRUE(rig.script.Shows("Pro správné vyhodnocení musíte napřed zpracovat Čisté mzdy."_cp));
    });
    Answer(false);
    rig.script.Wait(20).Then([] { fmzkpdvyh().Button1.SetFocus(); }).Key(kVkEscape);
    fmzkpdvyh().ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_FALSE(Exists("vyslkpd.wrk"));

    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("HM", "04", "2026", '0')});
    RunWindow(false, false);
    EXPECT_TRUE(Exists("vyslkpd.wrk"));
}

// "Vybrat pracovníky ?" with yes: only the rows marked with Ins in the year
// table are evaluated; nobody marked gives the totals line alone and no
// question of adding.
TEST_F(KpdEvaluation, TheEmployeesChosen) {
    struct Case {
        std::vector<int> keys;
        std::string proposals;
    } const cases[] = {
        {{forms::kVkHome, forms::kVkDown, forms::kVkInsert}, Bytes({Expected()[3], Expected()[4]})},
        {{}, ""},
    };
    for (const Case& c : cases) {
        rig.script.Wait(20).Click("Button1");
        Answer(true);
        rig.script.Wait(150);
        for (int key : c.keys) rig.script.Key(key).Wait(20);
        rig.script.Key(kVkEscape);
        if (!c.proposals.empty()) Answer(false);
        rig.script.Wait(20).Then([] { fmzkpdvyh().Button1.SetFocus(); }).Key(kVkEscape);
        fmzkpdvyh().ShowModal();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(Read("vyslkpd.wrk"), c.proposals);
    }
    EXPECT_EQ(ListingLines(Cp1250ToUtf8(Read("MZKPDVYH.TXT"))),
              std::vector<std::string>{Cp1250ToUtf8("      S O U Č T Y"_cp)});
}

// Killed at each change of the files while the proposals go in, the
// standing items, their counter and the period's mark are all as before or
// all as after: never items without the mark (added twice by the next
// confirmation) nor the mark without the items.
TEST_F(KpdEvaluation, AKilledAdditionIsWholeOrNothing) {
    // The files as they lie, read and put back without locks: a station
    // killed in the middle leaves its locks to be cleared by the next
    // station that meets them.
    const auto state = [&] {
        return Read("data/PS.dta") + "|" + Read("data/master.job") + "|" + Read("data/MZKPD_PAR.DTA");
    };
    Write("data/FOT02.tab", "");
    const std::string items = Read("data/PS.dta"), settings = Read("data/MZKPD_PAR.DTA");
    const std::string job = Read("data/master.job");
    const auto add = [&](int killAt) {
        Write("data/PS.dta", items);
        Write("data/MZKPD_PAR.DTA", settings);
        Write("data/master.job", job);
        return RunAsStation02([&] {
            KillAtFileChange(killAt);
            const Result<int> added = AddKpdProposals(Expected(), "112025-022026");
            KillAtFileChange(0);
            return added && added.value() == 5 ? 0 : 1;
        });
    };
    const std::string before = state();
    ASSERT_EQ(add(0), 0);
    const std::string after = state();
    bool ranThrough = false;
    for (int at = 1; at < 50 && !ranThrough; ++at) {
        const int killed = add(at);
        ASSERT_TRUE(killed == 0 || killed == -1) << at;
        ranThrough = killed == 0;
        EXPECT_TRUE(FinishJournals());
        EXPECT_TRUE(state() == before || state() == after) << "killed at change " << at;
    }
    EXPECT_TRUE(ranThrough);
    EXPECT_EQ(Read("data/PS.dta").size(), items.size() + 5 * sizeof(tStandingItem));
    EXPECT_EQ(CutBlanks(Counter("PS")), "5");
    EXPECT_EQ(KpdProposalsAddedFor(), "112025-022026");
}

}  // namespace
}  // namespace zido::testing
