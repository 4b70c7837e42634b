// The employee list's commands over the whole file: the removal of leavers
// through the popup menu, the bulk changes of one field, the record of the
// time-clock terminal and the attendance program.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "employee_fixture.h"
#include "employees/AttendanceExport.h"
#include "employees/EmployeeBulk.h"
#include "employees/PR.h"
#include "employees/PR_listings.h"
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

// Both exports for attendance on a letter the station does not map (C:,
// the root of this machine): the door says so and offers the data folder's
// own folder; declined, the drive is asked for again and Esc writes
// nothing; taken, the file goes to that folder.
TEST_F(EmployeeCommands, TheAttendanceExportsSayALetterTheStationDoesNotMap) {
    tEmployee chip = EmployeeRecord("00001", "Novák Jan"_cp);
    chip.chip = "0011223344556677";
    WriteEmployees({chip});
    const std::string said = "Mechanika C: není v mapě mechanik této stanice (drives.map)"_cp;
    struct Case {
        const char* what;
        char key;
        std::string folder;  // typed after the drive (Ctrl+C only)
        char answer;
        std::string written;  // below the data folder, empty: nothing
    };
    const Case cases[] = {
        {"Ctrl+X declined", 'X', "", 'N', ""},
        {"Ctrl+X taken", 'X', "", 'A', "DISKY/C/DOCHTERM/OSC_PIN.dta"},
        {"Ctrl+C declined", 'C', "\\zidoexp", 'N', ""},
        {"Ctrl+C taken", 'C', "\\zidoexp", 'A', "DISKY/C/ZIDOEXP/prdoch.dta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "drives.map");
        std::filesystem::remove_all(dir_ / "data" / "DISKY");
        ResetFolderCaches();
        messages_.clear();
        bool offered = false;
        TfPr& list = fPr();
        list.OpenList("pr2000.dta");
        rig.script.Key(c.key, ShiftState::Ctrl()).Type("c");
        if (!c.folder.empty()) rig.script.Key(kVkTab).Type(c.folder);
        rig.script.Key(kVkReturn).Then([&] { offered = rig.script.Shows(said); }).Key(c.answer);
        if (c.written.empty()) rig.script.Key(kVkEscape);  // the drive asked for again
        rig.script.Key(kVkEscape);
        list.ShowModal();
        list.Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_TRUE(offered);
        if (c.written.empty()) {
            EXPECT_FALSE(Exists("data/DISKY"));
            EXPECT_FALSE(Exists("drives.map"));
            EXPECT_TRUE(messages_.messages().empty());
        } else {
            EXPECT_TRUE(Exists("data/" + c.written));
        }
    }
    ResetFolderCaches();
}

TEST(AttendanceMonth, DaysAndFileName) {
    struct Case {
        int month, year, days;
    };
    for (const Case& c : {Case{2, 24, 29}, Case{2, 23, 28}, Case{2, 0, 29}, Case{4, 26, 30}, Case{12, 26, 31}, Case{13, 26, 0}})
        EXPECT_EQ(AttendanceMonthDays(c.month, c.year), c.days) << c.month << "/" << c.year;
    EXPECT_EQ(AttendanceMonthFileName("05", "26"), "doch0526.dch");
}

// One day record laid out by hand at the offsets of the attendance day:
// texts as length-prefixed strings with zeros after them, 6-byte reals,
// the day a 32-bit integer.
struct DayFields {
    std::string personalNo, name, value;
    std::int32_t day;
    std::string weekday, holiday;
    long double arrival, departure, hours;
    std::string shift;
    long double correction;
    std::string oic, group;
};
std::string DayRecord(const DayFields& f) {
    std::string r(312, '\0');
    auto text = [&r](std::size_t at, std::size_t width, std::string_view t) { r.replace(at, width + 1, Packed(t, width)); };
    auto real = [&r](std::size_t at, long double v) {
        const Real48 x(v);
        r.replace(at, 6, std::string(reinterpret_cast<const char*>(&x), 6));
    };
    text(0, 5, f.personalNo);
    text(6, 30, f.name);
    text(37, 1, f.value);
    std::memcpy(r.data() + 39, &f.day, 4);  // little-endian, as the files have it
    text(43, 2, f.weekday);
    text(76, 3, f.holiday);
    for (std::size_t i = 0; i < 3; ++i) text(80 + 18 * i, 17, std::string(17, ' '));
    for (std::size_t i = 0; i < 2; ++i) text(158 + 51 * i, 50, std::string(50, ' '));
    real(260, f.arrival);
    real(266, f.departure);
    real(272, f.hours);
    text(278, 5, f.shift);
    real(284, f.correction);
    text(290, 10, f.oic);
    text(301, 10, f.group);
    return r;
}

// May 2026 begins on a Friday; the 1st and the 8th are holidays. An
// employee of group "a" takes the days of plan "202605A" (the group letter
// searched upper-cased): the morning, a free day, the night through
// midnight, then afternoons, each less the plan's break of 30 minutes; one
// without a group gets "SVA" on the holidays; group B has no plan: no days
// and the message.
TEST(AttendanceMonth, TheDayRecordsFollowTheLayoutAndTheShiftPlans) {
    tShiftPlan plan{};
    plan.key = "202605A";
    plan.morningFrom = 6.00L;
    plan.morningTo = 14.30L;
    plan.afternoonFrom = 14.30L;
    plan.afternoonTo = 22.00L;
    plan.nightFrom = 22.00L;
    plan.nightTo = 6.00L;
    plan.breakMinutes = 30;
    plan.correction = 5;
    for (auto& d : plan.days) d = "O";
    plan.days[0] = "R";
    plan.days[1] = " ";
    plan.days[2] = "N";
    std::vector<std::string> asked;
    const ShiftPlanLookup plans = [&](std::string_view key) -> std::optional<tShiftPlan> {
        asked.emplace_back(key);
        if (key == "202605A") return plan;
        return std::nullopt;
    };

    tEmployee shifts = EmployeeRecord("00001", "Novák Jan"_cp);
    shifts.homeMunicipality = "a";
    shifts.oic = "OIC1";
    tEmployee plain = EmployeeRecord("00002", "Malá Eva"_cp);
    plain.dailyHours = 7.5L;
    plain.ppvId = "T:2";
    tEmployee noPlan = EmployeeRecord("00003", "Bílý Petr"_cp);
    noPlan.homeMunicipality = "B";
    AttendanceMonthPeriod period{.month = "05", .year = "26", .days = 31};
    period.holiday[1] = period.holiday[8] = true;
    const AttendanceMonthContent content = AttendanceMonthRecords(
        {AttendanceDayOf(shifts), AttendanceDayOf(plain), AttendanceDayOf(noPlan)}, period, plans);

    const std::string weekdays[7] = {"pá"_cp, "so", "ne", "po", "út"_cp, "st", "čt"_cp};
    std::string expected;
    for (std::int32_t d = 1; d <= 31; ++d) {
        DayFields f{"00001", EmployeeRecord("", "Novák Jan"_cp).name.str(), "0", d, weekdays[(d - 1) % 7], "   ",
                    14.30L, 22.00L, 7.0L, "O    ", 5, "OIC1", "a"};
        if (d == 1) std::tie(f.arrival, f.departure, f.hours, f.shift) = std::tuple(6.00L, 14.30L, 8.0L, "R    ");
        if (d == 2) std::tie(f.arrival, f.departure, f.hours, f.shift, f.correction) = std::tuple(0, 0, 0, "VOLNO", 0);
        if (d == 3) std::tie(f.arrival, f.departure, f.hours, f.shift) = std::tuple(22.00L, 6.00L, 7.5L, "N    ");
        expected += DayRecord(f);
    }
    for (std::int32_t d = 1; d <= 31; ++d)
        expected += DayRecord({"00002", EmployeeRecord("", "Malá Eva"_cp).name.str(), "2", d, weekdays[(d - 1) % 7],
                               d == 1 || d == 8 ? "SVA" : "   ", 0, 0, 7.5L, "", 0, std::string(10, ' '),
                               std::string(10, ' ')});
    ASSERT_EQ(content.bytes.size(), expected.size());
    for (std::size_t r = 0; r < expected.size() / 312; ++r)
        EXPECT_EQ(content.bytes.substr(r * 312, 312), expected.substr(r * 312, 312)) << "record " << r + 1;
    EXPECT_EQ(asked, (std::vector<std::string>{"202605A", "202605B"}));
    EXPECT_EQ(content.messages,
              std::vector<std::string>{"Chybí vám plán směn pro měsíc 05/2026 pro skupinu B. Doplňte si ho a akci "_cp +
                                       "vytvoření souboru pro docházku opakujte."_cp});
}

}  // namespace
}  // namespace zido::testing
