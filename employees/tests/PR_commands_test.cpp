// The employee list's commands over the whole file: the removal of leavers
// through the popup menu, the bulk changes of one field, the record of the
// time-clock terminal and the attendance program.
#include <gtest/gtest.h>

#include <cstring>

#include "employee_fixture.h"
#include "employees/AttendanceExport.h"
#include "employees/EmployeeBulk.h"
#include "employees/PR.h"
#include "platform/forms/keys.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"

namespace zido::testing {
namespace {

using namespace forms;

tEmployee Staff(const std::string& pno, std::uint8_t method, const char* kind, long double basePay) {
    tEmployee e = EmployeeRecord(pno, "Novák Jan"_cp);
    e.grossMethod = method;
    e.activityKind = kind;
    e.basePay = basePay;
    return e;
}

TEST(EmployeeBulk, TheGrossMethodOfTheChoice) {
    struct Case { std::uint8_t method; const char* kind; long double basePay; GrossMethodRewrite choice; bool written; int after; };
    for (const Case& c : {Case{0, "1    ", 500, GrossMethodRewrite::ZeroToAttendance, true, 11},
                          Case{0, "1    ", 499.99L, GrossMethodRewrite::ZeroToAttendance, true, 12},
                          Case{0, "11 T ", 500, GrossMethodRewrite::ZeroToAttendance, false, 0},
                          Case{2, "1    ", 500, GrossMethodRewrite::ZeroToAttendance, false, 2},
                          Case{6, "1    ", 500, GrossMethodRewrite::AllToZero, true, 0},
                          Case{6, "1    ", 500, GrossMethodRewrite::Nothing, false, 6}}) {
        tEmployee e = Staff("00001", c.method, c.kind, c.basePay);
        EXPECT_EQ(RewriteGrossMethod(e, c.choice), c.written) << int(c.method) << c.kind;
        EXPECT_EQ(e.grossMethod, c.after) << int(c.method) << c.kind;
    }
}

class EmployeeCommands : public EmployeeTest {
protected:
    void TearDown() override {
        fPr().Finish();
        EmployeeTest::TearDown();
    }
    // The drive D: of the station's drive map: a folder of the test.
    void MapDriveD() {
        std::filesystem::create_directories(dir_ / "drive_d");
        Write("drives.map", "D:  " + (dir_ / "drive_d").string() + "\n");
        ResetFolderCaches();
    }
};

TEST_F(EmployeeCommands, TheWorkAccountPeriodReplacesTheWholeNote) {
    tEmployee onAccount = Staff("00001", 6, "1    ", 0);
    onAccount.workPlaceText = "MP=12 KOD=3";
    tEmployee other = Staff("00002", 11, "1    ", 0);
    other.workPlaceText = "MP=12";
    EXPECT_EQ(WorkAccountPeriod(), "/-/");
    Write("data/MZKPD_PAR.DTA", "mesz : 01\r\nrokz : 2026\r\nmesk : 12\r\nrokk : 2026\r\n");
    ResetKeyFiles();
    const std::string period = WorkAccountPeriod();
    EXPECT_EQ(period, "01/2026-12/2026");
    EXPECT_TRUE(NoteWorkAccountPeriod(onAccount, period));
    EXPECT_EQ(onAccount.workPlaceText.str(), "Konto prac.doby: 01/2026-12/2026" + std::string(38, ' '));
    EXPECT_FALSE(NoteWorkAccountPeriod(other, period));
    EXPECT_EQ(other.workPlaceText.str(), "MP=12");
}

TEST(TerminalExport, TheRecordOfAnEmployeeWithAChip) {
    tEmployee e = EmployeeRecord("00123", "Procházka Petr Ing."_cp);
    e.chip = "0123456789ABCDEF0123";
    const std::optional<tTerminalPin> pin = TerminalPinOf(e);
    ASSERT_TRUE(pin);
    std::string expected;
    expected += '\x05';
    expected += "00123";
    expected += '\x10';
    expected += "0123456789ABCDEF";
    expected += '\x0b';
    expected += "Petr       ";
    expected += '\x10';
    expected += "Procházka        "_cp.substr(0, 16);
    ASSERT_EQ(expected.size(), 52u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&*pin), sizeof(tTerminalPin)), expected);
    e.chip = std::string(30, ' ');
    EXPECT_FALSE(TerminalPinOf(e));
}

// Ctrl+Z in the list: the year asked, the question confirmed, the leavers
// gone from the list shown.
TEST_F(EmployeeCommands, CtrlZRemovesTheLeaversOfTheYearTyped) {
    tEmployee gone = EmployeeRecord("00001", "Odešlý Karel"_cp);
    gone.leaveDate = "30062025";
    WriteEmployees({gone, EmployeeRecord("00002", "Zůstal Jan"_cp)});
    WriteFile<tStandingItem>("PS.dta", {Item("00001", 220, 0, 500), Item("00002", 220, 0, 100)});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key('Z', ShiftState::Ctrl()).Type("2025").Key(kVkReturn).Key('A')
        .Then([&] { EXPECT_EQ(list.GetRowCount(), 1); })
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    for (const std::string& m : messages_.messages()) ADD_FAILURE() << m;
    EXPECT_EQ(Keys(), std::vector<std::string>{"00002"});
    const auto items = ReadFile<tStandingItem>("PS.dta");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].personalNo.str(), "00002");
}

// Esc in the year's dialog, or "Ne" to the question, removes nobody.
TEST_F(EmployeeCommands, CtrlZLeftWithEscOrNoRemovesNobody) {
    tEmployee gone = EmployeeRecord("00001", "Odešlý Karel"_cp);
    gone.leaveDate = "30062025";
    WriteEmployees({gone, EmployeeRecord("00002", "Zůstal Jan"_cp)});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key('Z', ShiftState::Ctrl()).Key(kVkEscape)
        .Key('Z', ShiftState::Ctrl()).Type("2025").Key(kVkReturn).Key('N')
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"00001", "00002"}));
}

// The choice "všem co mají typ=0 na typ 11 nebo 12" of the menu's command:
// the file rewritten record by record, then "Hotovo".
TEST_F(EmployeeCommands, TheGrossMethodChoiceRewritesTheFile) {
    WriteEmployees({Staff("00001", 0, "1    ", 500), Staff("00002", 0, "1    ", 100), Staff("00003", 0, "11   ", 500),
                    Staff("00004", 2, "1    ", 500)});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key(kVkDown).Key(kVkReturn);
    list.zpusvypoctuClick();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Hotovo"});
    std::vector<int> methods;
    for (const tEmployee& e : Employees()) methods.push_back(e.grossMethod);
    EXPECT_EQ(methods, (std::vector<int>{11, 12, 0, 2}));
}

// Ctrl+X: the drive asked (here D:, a folder of the test through the
// station's drive map); the folder DOCHTERM made; one record per employee
// with a chip, in file order.
TEST_F(EmployeeCommands, CtrlXWritesTheTerminalFile) {
    MapDriveD();
    tEmployee first = EmployeeRecord("00001", "Novák Jan"_cp);
    first.chip = "0011223344556677";
    tEmployee second = EmployeeRecord("00002", "Bez Čipu"_cp);
    tEmployee third = EmployeeRecord("00003", "Malá Eva"_cp);
    third.chip = "AABB";
    WriteEmployees({first, second, third});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key('X', ShiftState::Ctrl()).Type("d").Key(kVkReturn).Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    for (const std::string& m : messages_.messages()) ADD_FAILURE() << m;
    std::string expected;
    for (const tEmployee& e : {first, third}) {
        const tTerminalPin pin = *TerminalPinOf(e);
        expected.append(reinterpret_cast<const char*>(&pin), sizeof pin);
    }
    EXPECT_EQ(Read("drive_d/DOCHTERM/OSC_PIN.dta"), expected);
    EXPECT_EQ(ParGet(DataPath("do.par"), "DOCHAZKA_disk"), "d");
    ResetFolderCaches();
}

// A text of the export as the attendance program reads it: its length,
// its characters, zeros up to its width.
std::string Packed(std::string_view text, std::size_t width) {
    std::string out(1, static_cast<char>(text.size()));
    out += text;
    out.resize(width + 1, '\0');
    return out;
}

// Ctrl+C: drive D: and the folder typed "\exp ort"; the employees in the
// order of their names without diacritics, a blank chip included, the chip
// cut to 16 characters; the folder kept upper-cased with its "\".
TEST_F(EmployeeCommands, CtrlCWritesTheFileForTheAttendanceProgram) {
    MapDriveD();
    tEmployee simek = EmployeeRecord("00001", "Šimek Jan"_cp);
    simek.chip = "0123456789ABCDEF0123";
    tEmployee cap = EmployeeRecord("00002", "Čáp Ivo"_cp);
    cap.chip = "";
    cap.birthDate = "17111970";
    WriteEmployees({simek, DeletedEmployee(), cap});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key('C', ShiftState::Ctrl()).Type("d").Key(kVkTab).Type("\\exp ort").Key(kVkReturn).Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Vytvořen soubor d:\\EXPORT\\prdoch.dta"_cp});
    const std::string expected = Packed("00002", 5) + Packed("Čáp Ivo                       "_cp, 30) +
                                 Packed("17111970", 8) + Packed("", 16) + Packed("00001", 5) +
                                 Packed("Šimek Jan                     "_cp, 30) + Packed("05031985", 8) +
                                 Packed("0123456789ABCDEF", 16);
    ASSERT_EQ(expected.size(), 126u);
    EXPECT_EQ(Read("drive_d/EXPORT/prdoch.dta"), expected);
    EXPECT_EQ(ParGet(DataPath("mz.par"), "DOCH_disk"), "d");
    EXPECT_EQ(ParGet(DataPath("mz.par"), "DOCH_adres"), "EXPORT\\");
    ResetFolderCaches();
}

}  // namespace
}  // namespace zido::testing
