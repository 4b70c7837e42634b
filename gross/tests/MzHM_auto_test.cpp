// The gross-wage window's automatic actions through the script front end:
// a month holding lines typed by hand gets its automatic lines in one
// action and loses them in one action; the minimum-wage top-up the same.
#include <gtest/gtest.h>

#include <vector>

#include "employees/tests/employee_fixture.h"
#include "gross/AutoLines.h"
#include "gross/MinimumWageTopUp.h"
#include "gross/MzHM.h"
#include "platform/forms/keys.h"
#include "registers/Cis60.h"
#include "registers/CodeListLookup.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/keyfiles.h"

namespace zido::testing {
namespace {

using namespace forms;

tWageLine Typed(const std::string& pno, int type, int daysKey, long double days, long double hours,
                long double wage) {
    tWageLine l = EmptyWageLine();
    l.personalNo = pno;
    l.wageType = static_cast<std::uint16_t>(type);
    l.daysKey = static_cast<std::uint16_t>(daysKey);
    l.days = days;
    l.hoursKey = hours != 0 ? 2 : 0;
    l.hours = hours;
    l.pairs[0] = {static_cast<std::uint16_t>(wage != 0 ? 101 : 0), wage};
    return l;
}

std::string Bytes(const tWageLine& l) { return {reinterpret_cast<const char*>(&l), sizeof l}; }

class AutomaticActions : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        auto employee = [](const std::string& pno, const std::string& name, int method, long double pay) {
            tEmployee e = EmployeeRecord(pno, name);
            e.grossMethod = static_cast<std::uint8_t>(method);
            e.basePay = pay;
            e.dailyHours = 8;
            e.leaveDate = "00000000";
            e.hireDate = "01012020";
            return e;
        };
        tEmployee hourly = employee("00002", "Beneš Petr"_cp, 12, 150);
        hourly.leaveAverage = 200;
        hourly.oldLeaveDays = 3;
        hourly.newLeaveDays = 10;
        tEmployee piece = employee("00003", "Černý Jan"_cp, 0, 0);
        piece.activityKind = "1    ";
        const tEmployee monthly = employee("00001", "Adamová Jana"_cp, 1, 30000);
        WriteEmployees({monthly, hourly, piece});
        tAttendanceRecap r{};
        r.personalNo = "00002";
        r.holidayDays = 5;
        r.workedDays = 14;
        r.workedHours = 112;
        WriteFile<tAttendanceRecap>("MZDO0526.dta", {r});
        typed_ = {Typed("00001", 13, 3, 2, 0, 0), Typed("00003", 8, 0, 0, 160, 18000)};
        WriteFile<tWageLine>("MzHM.dta", typed_);
        WriteFile<tProcessingStage>("MZRozpr.dta", {tProcessingStage{std::string_view("HM"), std::string_view("05"), std::string_view("2026"), '0'}});
        tSheetKey key{};
        key.key = "101";
        key.name = PadText("Základní mzda"_cp, 'L', ' ', 25);
        WriteFile<tSheetKey>("CI60.DTA", {key});
        InstallCodeListLookups();
        std::filesystem::create_directories(dir_ / "prog" / "mz8");
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", dir_ / "prog" / "mz8" / "ROKY.TXT");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        rig.script.Wait(20).Key(FunctionKey(2));
        EXPECT_TRUE(window_.OpenMonth());
    }
    void TearDown() override {
        window_.Finish();
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    std::vector<tWageLine> Lines() { return ReadFile<tWageLine>("MzHM.dta"); }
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

    ScopedModules modules_;
    TfMzHM window_;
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
    for (const std::string& m : messages_.messages()) ADD_FAILURE() << m;
}

TEST_F(AutomaticActions, CtrlF7TopsUpToTheMinimumHourlyWageOfTheYearAndCtrlF9CancelsIt) {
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

}  // namespace
}  // namespace zido::testing
