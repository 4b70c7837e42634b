// The attendance of March 2026 on the demo company from the main window:
// the employee list makes the month (Ctrl+D), "Docházka" opens it, a day is
// deleted and the employee added again with F4, days are edited with
// Space, F5 and the letter keys; the closing sorts the file, and after
// opening and closing it once more it is attendance0326.expected byte for
// byte. A month without a file gets the message that tells how to make it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/shell/Prog.h"
#include "app/shell/Prog_submenus.h"
#include "attendance/DoPlanSm.h"
#include "attendance/do_akt.h"
#include "employees/PR.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/paths.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoYearWindows.h"

namespace zido::testing {
namespace {

using namespace forms;

std::string AttendanceFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class DemoAttendance : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        ASSERT_TRUE(static_cast<bool>(
            MakeDemoFolder(dir_.string(), ZIDO_PROGRAM_FOLDER, AttendanceFileBytes(ZIDO_DEMO_DATA_SET))));
        ResetFolderCaches();
        InstallDemoYearWindows();
        InstallSubmenuCommands();
        InstallShiftPlans();
        InstallAttendance();
    }
    void TearDown() override {
        fdo_akt().Finish();
        fPr().Finish();
        EmployeeTest::TearDown();
    }
    void Keys(std::initializer_list<int> keys) {
        for (int key : keys) rig.script.Key(key).Wait(20);
    }
    // "Docházka" for the month and year typed.
    void OpenMonth(const std::string& month, const std::string& year) {
        rig.script.Click("bdochazka").Wait(20).Type(month).Key(kVkTab).Type(year).Key(kVkReturn).Wait(20);
    }
    ScopedModules modules_;
};

TEST_F(DemoAttendance, MarchIsMadeEditedAndSortedFromTheMainWindow) {
    // The employee list: every employee, chip or not.
    rig.script.Click("Button2").Wait(20).Key(kVkReturn).Wait(20);
    rig.script.Key('D', ShiftState::Ctrl()).Type("3").Key(kVkTab).Type("26").Key(kVkTab).Type("n").Key(kVkReturn);
    Keys({kVkEscape});
    // April has no file.
    OpenMonth("04", "26");
    OpenMonth("03", "26");
    // The list is in the order of the names: Černá Marie (00008) first.
    // Her day 1 is deleted and she comes back with F4, which sorts the
    // file first and then adds her day 1 alone.
    rig.script.Key(FunctionKey(8)).Type("a");
    rig.script.Key(FunctionKey(4)).Type("00008").Key(kVkDown).Key(FunctionKey(2)).Wait(20);
    // Her new day 1 (the last row): times and a break typed in minutes; the
    // day is computed as the times are left (8.00, all at 50 % on the
    // Sunday).
    rig.script.Key(kVkSpace).Key(kVkDown).Type("6.00").Key(kVkDown).Type("14.30");
    Keys({kVkDown, kVkDown, kVkDown});
    rig.script.Type("1.01").Key(FunctionKey(2)).Wait(20);
    // The sorted file's first days (00001): holiday, sickness, a work
    // injury, then F5 on the 4th.
    rig.script.Key(kVkHome).Key('D').Key(kVkDown).Key('N').Key(kVkDown).Key('U').Key(kVkReturn);
    rig.script.Key(kVkDown).Key(FunctionKey(5)).Type("7.00").Key(kVkTab).Type("15.30").Key(kVkReturn);
    Keys({kVkEscape});
    // Opened and closed once more: nothing changes.
    OpenMonth("03", "26");
    Keys({kVkEscape});
    rig.script.Key(kVkEscape);
    TForm1 main;
    main.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();

    const std::string made = Read("data/doch0326.dch");
    const std::filesystem::path expected_path = std::filesystem::path(ZIDO_DEMO_EXPECTED) / "attendance0326.expected";
    const std::string expected = AttendanceFileBytes(expected_path);
    EXPECT_EQ(made.size(), expected.size());
    EXPECT_TRUE(made == expected) << "doch0326.dch differs from attendance0326.expected";
    EXPECT_NE(std::ranges::count(messages_.messages(),
                                 "Vytvořte soubor pro docházku v akci Pracovníci klapka F10 nebo  Ctrl + D"_cp),
              0);
}

}  // namespace
}  // namespace zido::testing
