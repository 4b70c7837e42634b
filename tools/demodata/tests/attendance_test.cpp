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
#include "gross/WageLine.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/paths.h"
#include "services/records/AttendanceRecap.h"
#include "services/records/AttendanceTime.h"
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

// March filled automatically with the times of the dialog (the demo's
// employees keep no times of their own, so the part-timers' hours above
// their daily ones count as overtime), a day of leave for Černá Marie
// (00008), the recap for payroll (F11) byte for byte as recap0326.expected;
// then the gross wages' automatic lines take her leave from it.
TEST_F(DemoAttendance, MarchsRecapGivesTheGrossWagesTheirLeave) {
    rig.script.Click("Button2").Wait(20).Key(kVkReturn).Wait(20);
    rig.script.Key('D', ShiftState::Ctrl()).Type("3").Key(kVkTab).Type("26").Key(kVkTab).Type("n").Key(kVkReturn);
    Keys({kVkEscape});
    OpenMonth("03", "26");
    // F7 "Doplnit Příchod,odchod,přest." for all: 7.00 to 15.30, half an
    // hour's break.
    Keys({FunctionKey(7), kVkDown, kVkReturn, kVkReturn});
    rig.script.Type("7.00").Key(kVkDown).Type("15.30").Key(kVkDown).Key(kVkDown).Key(kVkDown).Type("0.30");
    Keys({kVkReturn});
    // Her 2 March (a Monday) a day of leave, its times cleared.
    Keys({kVkHome, kVkDown, 'D'});
    rig.script.Type("a").Wait(20);
    // F11: the message, the recap's window left, the month left.
    Keys({FunctionKey(11), kVkEscape, kVkEscape});
    // Gross wages of March: the automatic lines from the recap.
    rig.script.Resize({150, 42}).Click("BHM").Wait(20).Key(FunctionKey(2)).Wait(20);
    Keys({FunctionKey(7), kVkEscape});
    rig.script.Key(kVkEscape);
    TForm1 main;
    main.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_NE(std::ranges::count(messages_.messages(), " Měsíc 03/2026 vyhodnocen pro mzdy"_cp), 0);

    const std::string made = Read("data/MZDO0326.dta");
    const std::string expected =
        AttendanceFileBytes(std::filesystem::path(ZIDO_DEMO_EXPECTED) / "recap0326.expected");
    EXPECT_TRUE(made == expected) << "MZDO0326.dta differs from recap0326.expected";
    const std::vector<tAttendanceRecap> recap = ReadFile<tAttendanceRecap>("MZDO0326.dta");
    // One record each in the order of the personal numbers; March 2026 has
    // 22 working days of 8 hours.
    std::string numbers;
    for (const tAttendanceRecap& r : recap) numbers += r.personalNo.str() + " ";
    EXPECT_EQ(numbers, "00001 00002 00003 00004 00005 00006 00007 00008 00009 00010 ");
    const auto marieAt = std::ranges::find_if(recap, [](const tAttendanceRecap& r) { return r.personalNo.str() == "00008"; });
    ASSERT_NE(marieAt, recap.end());
    const tAttendanceRecap& marie = *marieAt;
    EXPECT_EQ(TimeToMinutes(recap[0].workedHours), 22 * 480);
    EXPECT_EQ(static_cast<double>(marie.holidayDays), 1);
    EXPECT_EQ(static_cast<double>(marie.workedDays), 21);
    EXPECT_EQ(TimeToMinutes(marie.workedHours), 21 * 480);

    // Her leave as one line of type 63: a day under days key 3 at her
    // average of a day (key 103); nobody else is on leave.
    std::vector<tWageLine> leave;
    for (const tWageLine& l : ReadFile<tWageLine>("MzHM.dta"))
        if (l.wageType == 63) leave.push_back(l);
    ASSERT_EQ(leave.size(), 1u);
    EXPECT_EQ(leave[0].personalNo.str(), "00008");
    EXPECT_EQ(static_cast<int>(leave[0].daysKey), 3);
    EXPECT_EQ(static_cast<double>(leave[0].days), 1);
    EXPECT_EQ(static_cast<int>(leave[0].pairs[4].key), 103);
    EXPECT_GT(static_cast<double>(leave[0].pairs[4].amount), 0);
}

}  // namespace
}  // namespace zido::testing
