// The month closing resumed at step D with the health-insurance overview
// offered: a month without the payroll sheets stops there with nothing of
// the step written; with them the step writes its files, its keys are on
// the disk, and the closing goes on from E to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closing/AccidentInsurance.h"
#include "closing/MonthClosing.h"
#include "closing/tests/closing_fixture.h"
#include "closing/tests/closing_run_fixture.h"
#include "health/HealthOverview.h"
#include "net/tests/run_window_fixture.h"
#include "payments/LevyAccount.h"
#include "platform/forms/keys.h"
#include "registers/ZdravPoj.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

class ClosingStepD : public ClosingRunTest {
protected:
    void SetUp() override {
        // Calls NetTest's set-up by name, so a set-up that ClosingRunTest may have of its own does
        // not run; the stage, the registers and the employee come from the lines below.
        NetTest::SetUp();
        JobSet("FJ", "A");
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("101", "Základní mzda"_cp), SheetKey("302", "Zákl.ZP"_cp),
                                          SheetKey("313", "ZP"_cp)});
        tEmployee worker = EmployeeRecord("00001", "Kučera Tomáš"_cp);
        worker.birthNoSuffix = "1234";
        worker.activityKind = "1    ";
        worker.healthInsurer = 1;
        worker.leaveDate = "00000000";
        WriteEmployees({worker});
        tHealthInsurer vzp{};
        vzp.insurerNo = "01";
        vzp.insurerName = "VZP";
        vzp.insurerCode = "111";
        WriteFile<tHealthInsurer>("zdravpoj.dta", {vzp});
        tLevyAccount levy{};
        levy.code = "ZP01";
        levy.account = "19-123456";
        WriteFile<tLevyAccount>("mzodv.dta", {levy});
        // The stored letter D is what makes Close resume at this step instead of starting the
        // month from its first one.
        WriteStage(StageOf("NR", "03", "2026", 'D'));
        // The question is answered with the stored value itself, so the closing needs no window to
        // get past it.
        Modules().Register(kAccidentRateQuestion, [](std::string_view stored) { return std::string(stored); });
        JobSet("MZPROMIL", "4.2");
        InstallHealthOverview();
    }
    // The module registry does not belong to the fixture, so both entries made by SetUp are taken
    // out by name; left in, they would still be found by later tests of the same process.
    void TearDown() override {
        Modules().Remove(kAccidentRateQuestion.name);
        Modules().Remove(handover::kHealthOverview.name);
        CloseLookupsAndFlush();
        NetTest::TearDown();
    }
};

TEST_F(ClosingStepD, StopsAtDWithoutTheSheetsAndGoesOnWithThem) {
    // An empty file stands for the missing sheets: it exists but holds no record, and the step
    // refuses it. The letter stays D, so the next Close begins with the same step.
    WriteFile<tSheetLine>("ml.dta", {});
    Close();
    EXPECT_EQ(StageText(), "NR/03/2026/D");
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Nemáte provedeny čisté mzdy"_cp});
    EXPECT_TRUE(ProtocolWith("KONEC - mznr96").empty());
    EXPECT_FALSE(Exists("MZ960326.TXT"));
    EXPECT_FALSE(Exists("data/ZDRP.WRK"));

    // The premium is 13.5 % of the base in key 302: 30000 x 0.135 = 4050. Key 313 holds the
    // employee's third of it, 1350, so nothing is left undeducted.
    WriteFile<tSheetLine>("ml.dta", {SheetLine("00001", 101, 1, 30000, "00010", "00010"),
                                     SheetLine("00001", 302, 1, 30000, "00010", "00010"),
                                     SheetLine("00001", 313, 1, 1350, "00010", "00010")});
    messages_.clear();
    Close();
    EXPECT_EQ(StageText(), "NR/03/2026/P");
    EXPECT_EQ(ProtocolWith("KONEC - mznr96").size(), 1u);
    EXPECT_TRUE(Exists("MZ960326.TXT"));
    // On the disk before the letter E was stored.
    EXPECT_NE(Read("data/ZDRP.WRK").find("VZPODV :     4050"), std::string::npos) << Read("data/ZDRP.WRK");
    // One record has to meet all three conditions at once. The account was written above without
    // amount or month, so both must have been filled in by the closing.
    bool paid = false;
    for (const tLevyAccount& a : ReadFile<tLevyAccount>("mzodv.dta"))
        paid = paid || (a.code.str() == "ZP01" && static_cast<long double>(a.amount) == 4050 && a.month == 3);
    EXPECT_TRUE(paid);
}

}  // namespace
}  // namespace zido::testing
