// The attendance recapitulation opened as its readers and its window do.
#include "attendance/mzdo.h"

#include <gtest/gtest.h>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/records/AttendanceTime.h"

namespace zido::testing {
namespace {

using namespace forms;

tAttendanceRecap Recap(const std::string& personalNo, const std::string& name) {
    tAttendanceRecap r{};
    r.personalNo = personalNo;
    r.name = FitText(name, 30);
    for (auto& m : r.dayMaps) m = std::string(93, ' ');
    for (auto& n : r.notes) n = std::string(90, ' ');
    return r;
}

class RecapWindow : public EmployeeTest {
protected:
    void TearDown() override {
        fdomz().Finish();
        EmployeeTest::TearDown();
    }
};

// A folder in front of the name opens the data folder's file; the key
// search finds an employee by the personal number and misses one without
// a record; a map stored shorter than 93 characters reads as filled with
// blanks.
TEST_F(RecapWindow, OpensTheDataFoldersFileAndFindsEmployees) {
    tAttendanceRecap shortMap = Recap("00002", "Malá Eva"_cp);
    shortMap.dayMaps[0] = "D  D  ";
    WriteFile<tAttendanceRecap>("MZDO0326.dta", {Recap("00001", "Novák Jan"_cp), shortMap});
    Tdomz& recap = fdomz();
    recap.OpenRecap("C:\\JINDE\\MZDO0326.dta");
    EXPECT_EQ(recap.GetRowCount(), 2);
    EXPECT_EQ(recap.Month(), "03");
    EXPECT_EQ(recap.Year(), "2026");
    const int row = recap.FindKey("00002");
    ASSERT_EQ(row, 2);
    recap.ReadRecord(row);
    EXPECT_EQ(recap.Record().name.str(), FitText("Malá Eva"_cp, 30));
    EXPECT_EQ(recap.Record().dayMaps[0].str(), FitText("D  D", 93));
    EXPECT_EQ(recap.Record().dayMaps[1].str(), std::string(93, ' '));
    EXPECT_LT(recap.FindKey("00003"), 1);
    recap.CloseRecap();
}

// The headers above the maps have a cell for each day of the month.
TEST_F(RecapWindow, TheHeadersHaveTheDaysOfTheMonth) {
    struct Case {
        std::string file;
        int days;
        std::string firstDays;  // of the weekday header
    };
    for (const Case& c : {Case{"MZDO0326.dta", 31, " ne po út"_cp}, Case{"MZDO0426.dta", 30, " st čt pá"_cp},
                          Case{"MZDO0228.dta", 29, " út st čt"_cp}, Case{"MZDO0226.dta", 28, " ne po út"_cp}}) {
        fdomz().OpenRecap(c.file);
        EXPECT_EQ(fdomz().WeekdayHeader().size(), 3u * c.days) << c.file;
        EXPECT_EQ(fdomz().WeekdayHeader().substr(0, 9), c.firstDays) << c.file;
        EXPECT_EQ(fdomz().DayHeader(), RecapDayHeader(c.days)) << c.file;
        EXPECT_EQ(fdomz().DayHeader().size(), 3u * c.days) << c.file;
        fdomz().CloseRecap();
    }
    EXPECT_EQ(RecapDayHeader(31),
              " 1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31");
}

// The window is the recap for payroll, its list titled so; its edit window,
// the evaluation for payroll, lets the overtime
// and the second note be changed: its first field is the 25 % overtime,
// and the counts stay as they were.
TEST_F(RecapWindow, OnlyTheOvertimeAndTheSecondNoteAreEdited) {
    tAttendanceRecap r = Recap("00001", "Novák Jan"_cp);
    r.workedHours = 160.30L;
    WriteFile<tAttendanceRecap>("MZDO0326.dta", {r});
    fdomz().OpenRecap("MZDO0326.dta");
    // The list is the recap; its record's edit window the evaluation.
    EXPECT_EQ(fdomz().ListTitle(), "Rekapitulace docházky pro mzdy"_cp);
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows("Rekapitulace docházky pro mzdy"_cp)) << rig.script.ScreenText();
        EXPECT_FALSE(rig.script.Shows("Vyhodnocení"_cp)) << rig.script.ScreenText();
    });
    rig.script.Key(kVkSpace).Then([&] {
        EXPECT_TRUE(rig.script.Shows(" Vyhodnocení docházky pro mzdy "_cp)) << rig.script.ScreenText();
    });
    rig.script.Type("2.15").Key(kVkDown).Key(kVkDown).Key(kVkDown).Type("opraveno");
    rig.script.Key(FunctionKey(2)).Key(kVkEscape);
    fdomz().ShowModal();
    fdomz().CloseRecap();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const tAttendanceRecap after = ReadFile<tAttendanceRecap>("MZDO0326.dta").at(0);
    EXPECT_EQ(TimeToMinutes(after.overtime25), 135);
    EXPECT_EQ(TimeToMinutes(after.workedHours), 160 * 60 + 30);
    EXPECT_EQ(CutBlanks(after.notes[1].view()), "opraveno");
    EXPECT_EQ(CutBlanks(after.notes[0].view()), "");
}

}  // namespace
}  // namespace zido::testing
