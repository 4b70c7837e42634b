// The shift plans as their readers use them, and the attendance file of a
// month that the employee list makes from them (Ctrl+D).
#include "attendance/DoPlanSm.h"

#include <gtest/gtest.h>

#include "employees/AttendanceExport.h"
#include "employees/PR.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"

namespace zido::testing {
namespace {

using namespace forms;

// A plan of the days given (the rest free), its night shift through
// midnight with a break of 30 minutes.
tShiftPlan Plan(const std::string& key, std::string_view days) {
    tShiftPlan p{};
    p.key = key;
    p.nightFrom = 22.00L;
    p.nightTo = 6.00L;
    p.breakMinutes = 30;
    for (std::size_t d = 0; d < 31; ++d) p.days[d] = std::string(1, d < days.size() ? days[d] : ' ');
    p.note = std::string(50, ' ');
    return p;
}

class ShiftPlans : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallShiftPlans();
    }
    void TearDown() override {
        fDoPlanSm().Finish();
        fPr().Finish();
        EmployeeTest::TearDown();
    }
    std::vector<std::string> PlanKeys() const {
        std::vector<std::string> keys;
        for (const tShiftPlan& p : ReadFile<tShiftPlan>("Doplany.dta")) keys.push_back(p.key.str());
        return keys;
    }
    ScopedModules modules_;
};

// The key search covers the sorted plans and the plans appended since (the
// counter "DOPLANY" of master.job), a lower-case group letter finding its
// plan; the closing sorts the file, drops the deleted plan and empties the
// counter.
TEST_F(ShiftPlans, TheReadersFindEveryPlanAndTheClosingSortsTheFile) {
    WriteFile<tShiftPlan>("Doplany.dta", {Plan(".......", ""), Plan("202605A", "R"), Plan("202605C", "N"),
                                          Plan("202603A", "O")});
    SetCounter("DOPLANY", "1");
    TfDoPlanSm& plans = fDoPlanSm();
    plans.OpenPlans();
    struct Case {
        std::string key;
        std::string day1;  // nothing: no plan
    };
    for (const Case& c : {Case{ShiftPlanKey("2026", "05", 'A'), "R"}, Case{ShiftPlanKey("2026", "05", 'c'), "N"},
                          Case{ShiftPlanKey("2026", "03", 'A'), "O"}, Case{ShiftPlanKey("2026", "04", 'A'), ""}}) {
        const int row = plans.FindKey(c.key);
        if (c.day1.empty()) {
            EXPECT_LT(row, 1) << c.key;
            continue;
        }
        ASSERT_GE(row, 1) << c.key;
        plans.ReadRecord(row);
        EXPECT_EQ(plans.Record().key.str(), c.key);
        EXPECT_EQ(plans.Record().days[0].str(), c.day1) << c.key;
    }
    plans.Finish();
    EXPECT_EQ(PlanKeys(), (std::vector<std::string>{"202603A", "202605A", "202605C"}));
    EXPECT_EQ(CutBlanks(Counter("DOPLANY")), "");
}

// Ctrl+D for February '24: 29 days for each employee of the list, the one
// of group A with the shifts of its plan; the answer "N" takes the employee
// without a chip too and is remembered. The file again with "A": the
// question before it is overwritten, then only the employee with a chip.
// A month outside the year gets a message and the dialog again.
TEST_F(ShiftPlans, CtrlDMakesTheAttendanceFileOfAMonth) {
    WriteFile<tShiftPlan>("Doplany.dta", {Plan("202402A", "RON")});
    tEmployee shifts = EmployeeRecord("00001", "Novák Jan"_cp);
    shifts.homeMunicipality = "A";
    shifts.chip = "0011223344556677";
    tEmployee plain = EmployeeRecord("00002", "Malá Eva"_cp);
    WriteEmployees({shifts, plain});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key('D', ShiftState::Ctrl())
        .Type("13").Key(kVkTab).Type("24").Key(kVkTab).Type("n").Key(kVkReturn)  // no 13th month
        .Type("2").Key(kVkTab).Type("24").Key(kVkTab).Type("n").Key(kVkReturn)
        .Then([this] {
            const auto days = ReadFile<tAttendanceDay>("doch0224.dch");
            ASSERT_EQ(days.size(), 2u * 29);
            // Items by name: Malá before Novák.
            EXPECT_EQ(days[0].personalNo.str(), "00002");
            EXPECT_EQ(days[29].personalNo.str(), "00001");
            const std::string shiftsOfDays[] = {days[29].shift.str(), days[30].shift.str(), days[31].shift.str(),
                                                days[32].shift.str()};
            EXPECT_EQ(std::vector<std::string>(std::begin(shiftsOfDays), std::end(shiftsOfDays)),
                      (std::vector<std::string>{"R    ", "O    ", "N    ", "VOLNO"}));
            EXPECT_DOUBLE_EQ(static_cast<double>(days[31].shiftHours), 7.5);
            const int lastDay = days[57].day;
            EXPECT_EQ(lastDay, 29);
            EXPECT_EQ(CutBlanks(JobGetIn(DataPath(""), "MZDY_CIP")), "N");
        })
        .Key('D', ShiftState::Ctrl())
        .Type("2").Key(kVkTab).Type("24").Key(kVkTab).Type("a").Key(kVkReturn)
        .Type("n")  // do not overwrite
        .Then([this] { EXPECT_EQ(ReadFile<tAttendanceDay>("doch0224.dch").size(), 2u * 29); })
        .Key('D', ShiftState::Ctrl())
        .Type("2").Key(kVkTab).Type("24").Key(kVkTab).Type("a").Key(kVkReturn)
        .Type("a")  // overwrite
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const auto days = ReadFile<tAttendanceDay>("doch0224.dch");
    ASSERT_EQ(days.size(), 29u);
    EXPECT_EQ(days[0].personalNo.str(), "00001");
    const std::string created = "Soubor doch0224.dch vytvořen."_cp;
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Chybné období: měsíc musí být 01 až 12 a rok dvoumístný."_cp, created, created}));
}

}  // namespace
}  // namespace zido::testing
