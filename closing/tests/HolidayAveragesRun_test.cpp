// The run of the holiday-pay averages over a small company: the averages
// written into the employee, the report's line, the standing items of the
// fourth quarter, and the window shown again after a refusal.
#include "closing/HolidayAveragesRun.h"

#include <gtest/gtest.h>

#include "closing/tests/closing_fixture.h"
#include "employees/MzPS.h"
#include "employees/tests/employee_fixture.h"
#include "registers/Cis60.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/codepage.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

class AveragesRun : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallLegalTable();
        tEmployee e = EmployeeRecord("00001", "Kučera Tomáš"_cp);
        e.dailyHours = 0;
        e.leaveAverage = 150;
        e.costCentre = "00020";
        WriteEmployees({e});
        auto key = [](const char* k, const std::string& name, const char* cls) {
            tSheetKey s = SheetKey(k, name);
            s.inHolidayAverage = cls;
            return s;
        };
        WriteFile<tSheetKey>("CI60.DTA", {key("002", "Hodiny", "0"), key("101", "Mzda", "1"),
                                          key("150", "Odměna"_cp, "3"), key("281", "Sleva", "0")});
        WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "05", "2026", '0')});
    }
    void Year(int first) {
        std::vector<tCumulativeItem> items;
        for (int m = first; m < first + 3; ++m) {
            items.push_back(Item("00001", 2, m, 160));
            items.push_back(Item("00001", 101, m, 30000));
        }
        items.push_back(Item("00001", 150, first + 2, 6000));
        items.push_back(Item("00001", 281, first + 2, 2570));
        WriteFile<tCumulativeItem>("mlnar.dta", items);
    }
    ScopedModules modules_;
};

TEST_F(AveragesRun, TheFirstQuarterWrittenPerHourWithTheRewardOverTheHoursWorked) {
    Year(1);
    int asked = 0;
    AverageRunChoice choice;
    choice.period = AveragePeriod::Quarter1;
    choice.method = 1;
    choice.write = true;
    choice.rewards = [&] {
        ++asked;
        return 1;
    };
    ASSERT_TRUE(RunHolidayAverages(choice).ok());
    EXPECT_EQ(asked, 1);
    const tEmployee e = Employees().at(0);
    // 90 000 / 480 hours, and a third of 6 000 (class 3 as 2) / 480 hours.
    EXPECT_NEAR(static_cast<long double>(e.leaveAverage), 187.5L + 6.25L, 1e-9);
    EXPECT_EQ(static_cast<long double>(e.dailyHours), 8);
    EXPECT_EQ(CutBlanks(e.grossNet.str()).substr(0, 5), "33697");
    EXPECT_EQ(RemoveBlanks(ParGet(DataPath("MZ.PAR"), "MZPRD")), "A");
    const std::string report = Read("mz92.TXT");
    EXPECT_NE(report.find("00001 Ku"), std::string::npos);
    EXPECT_NE(report.find("(90000.00/480.00)+(3000.00 /480.00)"), std::string::npos) << report;
    EXPECT_NE(report.find("POČÍTÁNY Z MĚSÍCŮ :  1,  2,  3, /2026"_cp), std::string::npos);
    // Printed from the viewer, the PDF gives back the report's text.
    const std::string printed = PrintedReportText(dir_, "mz92", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(report)));
}

TEST_F(AveragesRun, TheFourthQuarterCarriesTheRewardIntoAStandingItem) {
    Year(10);
    AverageRunChoice choice;
    choice.period = AveragePeriod::Quarter4;
    choice.method = 1;
    choice.write = false;
    choice.rewards = [] { return 2; };
    ASSERT_TRUE(RunHolidayAverages(choice).ok());
    const std::vector<tStandingItem> items = ReadFile<tStandingItem>("PS.dta");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].key, 70);
    EXPECT_EQ(items[0].sequence, 1);
    EXPECT_EQ(static_cast<long double>(items[0].amount), 6000);
    EXPECT_EQ(items[0].costCentre.str(), "00020");
    // Not written into the employee.
    EXPECT_EQ(static_cast<long double>(Employees().at(0).leaveAverage), 150);
    // Again: the item gets the amount, nothing appended.
    ASSERT_TRUE(RunHolidayAverages(choice).ok());
    EXPECT_EQ(ReadFile<tStandingItem>("PS.dta").size(), 1u);
}

// The fourth quarter written moves the kept average to the old leave's
// once a year: run again (after a kill, or with corrected averages) it
// leaves the old leave at the average kept before the first run.
TEST_F(AveragesRun, TheFourthQuarterMovesTheKeptAverageToTheOldLeaveOnce) {
    Year(10);
    AverageRunChoice choice;
    choice.period = AveragePeriod::Quarter4;
    choice.method = 1;
    choice.write = true;
    choice.rewards = [] { return 0; };
    ASSERT_TRUE(RunHolidayAverages(choice).ok());
    const tEmployee first = Employees().at(0);
    EXPECT_EQ(StrToFloatLoose(first.oldLeaveAverage.view()), 150);
    EXPECT_NE(static_cast<long double>(first.leaveAverage), 150);
    EXPECT_EQ(RemoveBlanks(ParGet(DataPath("MZ.PAR"), "PRUMQ4")), "2026");
    // The program killed once the run was stored, before its key files
    // were written back: a new program reads the mark from the data folder.
    ResetKeyFiles();
    ASSERT_TRUE(RunHolidayAverages(choice).ok());
    const tEmployee again = Employees().at(0);
    EXPECT_EQ(again.oldLeaveAverage.str(), first.oldLeaveAverage.str());
    EXPECT_EQ(static_cast<long double>(again.leaveAverage), static_cast<long double>(first.leaveAverage));
}

TEST_F(AveragesRun, EveryPressAfterARefusalRunsAgain) {
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "05", "2026", '5')});
    InstallHolidayAverages();
    const auto* run = Modules().Find(handover::kHolidayAverages);
    ASSERT_TRUE(run);
    (*run)();
    (*run)();
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>(2, "Jsou ropracovány čisté mzdy. Dokončete je"_cp)));
}

}  // namespace
}  // namespace zido::testing
