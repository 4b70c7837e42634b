// The attendance window of a month through the script front end: F4 adds an
// employee's days from the shift plan or from his attendance data, the
// edits of a day, the letter keys, F8, the sort at closing, and two
// stations on one month.
#include "attendance/do_akt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "attendance/AttendanceFills.h"
#include "attendance/DoPlanSm.h"
#include "attendance/tests/attendance_days.h"
#include "attendance/do_sber.h"
#include "attendance/mzdo.h"
#include "platform/os/clock.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/tests/other_station.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/records/AttendanceRecap.h"
#include "services/records/AttendanceTime.h"
#include "services/records/RecordTable.h"
#include "ui/tests/printed_report.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

using namespace forms;

// An expected report kept beside the tests (UTF-8).
std::string ExpectedAttendanceText(const std::string& name) {
    std::string text;
    ReadWholeFile(Cat(ZIDO_ATTENDANCE_TEST_FOLDER, "/", name), text);
    return text;
}

tAttendanceDay BlankDay() { return BlankAttendanceDay(); }

// The days of an employee as the employee list makes them (no group).
std::vector<tAttendanceDay> DaysOf(const std::string& personalNo, const std::string& name, int from, int to) {
    std::vector<tAttendanceDay> days;
    for (int d = from; d <= to; ++d) {
        tAttendanceDay day = BlankDay();
        day.personalNo = personalNo;
        day.name = FitText(name, 30);
        day.day = d;
        days.push_back(day);
    }
    return days;
}

// A plan of April 2026 for group A: morning, afternoon, night, a free
// day, then mornings; a break of 30 minutes and a correction of 5.
tShiftPlan AprilPlan() { return ThreeShiftPlan("202604A", "RON R", 'R'); }

std::vector<std::string> DayKeys(const std::vector<tAttendanceDay>& days) {
    std::vector<std::string> keys;
    for (const tAttendanceDay& d : days) keys.push_back(AttendanceDayKey(d));
    return keys;
}
std::vector<std::string> KeysOf(const std::string& personalNo, int from, int to) {
    std::vector<std::string> keys;
    for (int d = from; d <= to; ++d) keys.push_back(AttendanceDayKey(personalNo, d));
    return keys;
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<tAttendanceDay> operator+(std::vector<tAttendanceDay> a, const std::vector<tAttendanceDay>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class AttendanceWindow : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallShiftPlans();
        InstallAttendance();
        tEmployee grouped = EmployeeRecord("00001", "Novák Jan"_cp);
        grouped.homeMunicipality = "A";
        grouped.oic = "M7";
        tEmployee plain = EmployeeRecord("00002", "Malá Eva"_cp);
        plain.ppvId = "Př1:6.00;Od1:10.00;Od2:14.30;Přest:0.30;Kor:5;T:2"_cp;
        tEmployee noPlan = EmployeeRecord("00003", "Bílý Petr"_cp);
        noPlan.homeMunicipality = "B";
        tEmployee daily = EmployeeRecord("00004", "Černá Jana"_cp);
        daily.dailyHours = 7.5L;
        WriteEmployees({grouped, plain, noPlan, daily, EmployeeRecord("00009", "Zelený Ota"_cp)});
        WriteFile<tShiftPlan>("Doplany.dta", {AprilPlan()});
    }
    void TearDown() override {
        fdo_akt().Finish();
        fDoPlanSm().Finish();
        EmployeeTest::TearDown();
    }
    // The month opened, the script run in its list, the month closed.
    void RunMonth(const std::string& name = "DOCH0426.dch") {
        rig.script.Key(kVkEscape);
        fdo_akt().OpenMonth(name);
        fdo_akt().ShowModal();
        fdo_akt().CloseMonth();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
    // F4 with a personal number confirmed.
    void NewEmployee(const std::string& personalNo) {
        rig.script.Key(FunctionKey(4)).Type(personalNo).Key(kVkDown).Key(FunctionKey(2));
    }
    // F7 and the action's item, then the item of its scope list (0: none
    // chosen yet, e.g. when the action is refused). The lists start on the
    // item chosen last with the same caption.
    void F7(int action, int scope) {
        rig.script.Key(FunctionKey(7));
        Choose(0, 5, action);
        if (scope > 0) Choose(action, action >= 4 ? 3 : 2, scope);
    }
    void Choose(int list, int count, int item) {
        int& at = chosen_[list];
        if (at == 0) at = 1;
        for (int i = 0; i < (item - at + count) % count; ++i) rig.script.Key(kVkDown);
        rig.script.Key(kVkReturn);
        at = item;
    }
    std::map<int, int> chosen_;
    std::vector<tAttendanceDay> Days(const std::string& name = "DOCH0426.dch") const {
        return ReadFile<tAttendanceDay>(name);
    }
    ScopedModules modules_;
};

// April 2026: the 3rd (Good Friday) and the 6th (Easter Monday) are weekday
// holidays, the 4th and 5th a weekend. An employee of group A takes the
// plan's shifts; one without a group his "Údaje pro docházku"; a group
// without a plan gets the message and the new employee goes again. The
// second F4 sorts the changed file first; the closing sorts it all.
TEST_F(AttendanceWindow, F4AddsTheMonthFromThePlanOrFromTheEmployeesData) {
    WriteFile("DOCH0426.dch", DaysOf("00009", "Zelený Ota"_cp, 1, 30));
    NewEmployee("00001");
    NewEmployee("00002");
    NewEmployee("00003");
    RunMonth();
    const std::vector<tAttendanceDay> days = Days();
    ASSERT_EQ(DayKeys(days), KeysOf("00001", 1, 30) + KeysOf("00002", 1, 30) + KeysOf("00009", 1, 30));
    struct Shift {
        int day;
        std::string shift;
        double from, to, hours, correction;
    };
    for (const Shift& s : {Shift{1, "R    ", 6.00, 14.30, 8.0, 5}, Shift{2, "O    ", 14.30, 22.00, 7.0, 5},
                           Shift{3, "N    ", 22.00, 6.00, 7.5, 5}, Shift{4, "VOLNO", 0, 0, 0, 0}}) {
        const tAttendanceDay& d = days[static_cast<std::size_t>(s.day - 1)];
        EXPECT_EQ(d.shift.str(), s.shift) << s.day;
        EXPECT_EQ(TimeToMinutes(d.shiftFrom), TimeToMinutes(s.from)) << s.day;
        EXPECT_EQ(TimeToMinutes(d.shiftTo), TimeToMinutes(s.to)) << s.day;
        EXPECT_DOUBLE_EQ(static_cast<double>(d.shiftHours), s.hours) << s.day;
        EXPECT_DOUBLE_EQ(static_cast<double>(d.correction), s.correction) << s.day;
        EXPECT_EQ(d.name.str(), FitText("Novák Jan"_cp, 30));
        EXPECT_EQ(d.foreman.str(), FitText("M7", 10));
        EXPECT_EQ(d.absence.str(), "   ");
    }
    EXPECT_EQ(days[0].weekday.str(), "st");
    EXPECT_EQ(days[5].weekday.str(), "po");
    std::string absences;
    for (int d = 1; d <= 7; ++d) {
        const tAttendanceDay& day = days[static_cast<std::size_t>(29 + d)];
        absences += day.absence.str() + "|";
        EXPECT_EQ(TimeToMinutes(day.shiftFrom), 360);
        EXPECT_EQ(TimeToMinutes(day.shiftTo), 870);
        EXPECT_DOUBLE_EQ(static_cast<double>(day.shiftHours), 8.0);
        EXPECT_DOUBLE_EQ(static_cast<double>(day.correction), 5);
        EXPECT_EQ(day.overtimeType.str(), "2");
        EXPECT_EQ(day.shift.str(), "     ");
    }
    // Holidays on the 3rd and the 6th only, never on the weekend.
    EXPECT_EQ(absences, "   |   |SVA|   |   |SVA|   |");
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Chybí vám plán směn pro měsíc 04/2026 pro skupinu B. "_cp +
                                       "Doplňte si ho a potom opakujte akci F4."_cp});
}

// A personal number whose day 1 is in the month, or who is not an
// employee, is refused and cleared; an employee with some days of the
// month but not day 1 gets day 1 and only the days he lacks.
TEST_F(AttendanceWindow, F4RefusesKnownAndUnknownNumbersAndAddsOnlyMissingDays) {
    std::vector<tAttendanceDay> some = DaysOf("00004", "Černá Jana"_cp, 2, 2) + DaysOf("00004", "Černá Jana"_cp, 5, 5);
    for (tAttendanceDay& d : some) d.note1 = FitText("kept", 50);
    WriteFile("DOCH0426.dch", DaysOf("00009", "Zelený Ota"_cp, 1, 30) + some);
    rig.script.Key(FunctionKey(4)).Type("00009").Key(kVkDown).Type("00005").Key(kVkDown);
    rig.script.Type("00004").Key(kVkDown).Key(FunctionKey(2));
    RunMonth();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{" Os.číslo 00009 již existuje ! "_cp, " Os.číslo 00005 není v pracovnících ! "_cp}));
    const std::vector<tAttendanceDay> days = Days();
    ASSERT_EQ(DayKeys(days), KeysOf("00004", 1, 30) + KeysOf("00009", 1, 30));
    for (int d = 1; d <= 30; ++d) {
        const tAttendanceDay& day = days[static_cast<std::size_t>(d - 1)];
        EXPECT_EQ(CutBlanks(day.note1.view()), d == 2 || d == 5 ? "kept" : "") << d;
        if (d != 2 && d != 5) {
            EXPECT_DOUBLE_EQ(static_cast<double>(day.shiftHours), 7.5) << d;
        }
    }
}

// February has 29 days in a leap year and 28 otherwise: F4 makes as many,
// and the closing drops the days beyond the month's last.
TEST_F(AttendanceWindow, FebruaryHasItsDaysAndTheClosingDropsTheRest) {
    struct Case {
        std::string file;
        int days;
    };
    for (const Case& c : {Case{"DOCH0228.dch", 29}, Case{"DOCH0226.dch", 28}}) {
        WriteFile(c.file, DaysOf("00009", "Zelený Ota"_cp, 1, 31));
        NewEmployee("00004");
        RunMonth(c.file);
        EXPECT_EQ(DayKeys(Days(c.file)), KeysOf("00004", 1, c.days) + KeysOf("00009", 1, c.days)) << c.file;
    }
}

// Space: a break of 1.00 is kept, 1.01 becomes 0.30, as with F5. The
// letter keys write their codes; an absence asks whether to clear the
// times of a day that has them and always clears the 25 % overtime. F8
// blanks the name; the day goes at the closing.
TEST_F(AttendanceWindow, EditsLettersAndDeletion) {
    std::vector<tAttendanceDay> days = DaysOf("00009", "Zelený Ota"_cp, 1, 30);
    for (tAttendanceDay& d : days) {
        d.overtime25 = 1.00L;
        if (d.day <= 2) {
            d.arrival1 = 6.00L;
            d.departure1 = 14.30L;
            d.breakTime = 0.30L;
        }
    }
    WriteFile("DOCH0426.dch", days);
    const auto down = [this](int n) {
        for (int i = 0; i < n; ++i) rig.script.Key(kVkDown);
    };
    // Day 1: "D" and yes; day 2: "N" and no.
    rig.script.Key('D').Type("a");
    down(1);
    rig.script.Key('N').Type("n");
    // Days 3 to 13: the other letters, "U" with a work injury.
    for (const char letter : std::string("AEMOPRSVXQ")) {
        down(1);
        rig.script.Key(letter);
    }
    down(1);
    rig.script.Key('U').Key(kVkReturn);
    // Day 14 by Space: the break in minutes; day 15 by F5.
    down(1);
    rig.script.Key(kVkSpace);
    down(5);
    rig.script.Type("1.01").Key(FunctionKey(2));
    down(1);
    rig.script.Key(FunctionKey(5)).Type("7.00").Key(kVkTab).Type("15.30").Key(kVkTab).Key(kVkTab).Key(kVkTab);
    rig.script.Type("1.00").Key(kVkReturn);
    // Day 30 deleted: still in the file until the closing.
    rig.script.Key(kVkEnd).Key(FunctionKey(8)).Type("a").Then([this] {
        EXPECT_EQ(CutBlanks(Days().back().name.view()), "");
        EXPECT_EQ(Days().size(), 30u);
    });
    RunMonth();
    days = Days();
    ASSERT_EQ(DayKeys(days), KeysOf("00009", 1, 29));
    std::string codes;
    for (int d = 1; d <= 13; ++d) codes += days[static_cast<std::size_t>(d - 1)].absence.str() + "|";
    EXPECT_EQ(codes, "D  |N  |ABS|NEV|MD |OČR|PAR|RP |SVA|NV |   |   |PU |"_cp);
    std::string overtime;
    for (int d = 1; d <= 13; ++d) overtime += TimeToMinutes(days[static_cast<std::size_t>(d - 1)].overtime25) ? '1' : '0';
    // Kept by "SVA", the blank code and the letter that writes nothing.
    EXPECT_EQ(overtime, "0000000010110");
    EXPECT_DOUBLE_EQ(static_cast<double>(days[0].arrival1), 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(days[0].breakTime), 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(days[1].arrival1), 6.00);
    EXPECT_EQ(TimeToMinutes(days[1].breakTime), 30);
    EXPECT_EQ(TimeToMinutes(days[13].breakTime), 30);
    EXPECT_DOUBLE_EQ(static_cast<double>(days[14].arrival1), 7.00);
    EXPECT_EQ(TimeToMinutes(days[14].departure1), 930);
    EXPECT_DOUBLE_EQ(static_cast<double>(days[14].breakTime), 1.00);
}

// While another station holds the month, the closing leaves it as it is
// (nothing lost) and F4's search takes the unsorted tail; the next closing
// without the other station sorts it.
TEST_F(AttendanceWindow, AnotherStationsHoldKeepsTheFileUnsortedUntilTheNextClosing) {
    WriteFile("DOCH0426.dch", DaysOf("00009", "Zelený Ota"_cp, 1, 30));
    OtherStationHolds("DOCH0426.dch", 'R');
    NewEmployee("00004");
    rig.script.Key(FunctionKey(4)).Type("00004").Key(kVkDown).Key(kVkEscape);
    RunMonth();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{" Os.číslo 00004 již existuje ! "_cp});
    EXPECT_EQ(DayKeys(Days()), KeysOf("00009", 1, 30) + KeysOf("00004", 1, 30));
    OtherStationEnds();
    RunMonth();
    EXPECT_EQ(DayKeys(Days()), KeysOf("00004", 1, 30) + KeysOf("00009", 1, 30));
}

// Another station appends an employee's days while this one has the month
// open: F4 here finds them at the end of the file and refuses the number;
// another employee is added, and the closing sorts all of them.
TEST_F(AttendanceWindow, DaysAnotherStationAppendedAreFoundByF4) {
    WriteFile("DOCH0426.dch", DaysOf("00009", "Zelený Ota"_cp, 1, 30));
    rig.script.Then([this] {
        const int status = AsStationTwo([] {
            tRecordTable month;
            if (!month.Open("DOCH0426.dch", {.recordSize = sizeof(tAttendanceDay)}).empty()) return false;
            for (const tAttendanceDay& d : DaysOf("00001", "Novák Jan"_cp, 1, 30))
                if (!month.Append(RecordBytes(d))) return false;
            return month.Close().empty();
        });
        EXPECT_EQ(status, 0);
    });
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Key(kVkEscape);
    NewEmployee("00004");
    RunMonth();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{" Os.číslo 00001 již existuje ! "_cp});
    EXPECT_EQ(DayKeys(Days()), KeysOf("00001", 1, 30) + KeysOf("00004", 1, 30) + KeysOf("00009", 1, 30));
}

// Two stations on one month: the window holds the month for reading only,
// so station 02 opens it too while this station's window is open, and
// writes day 1 with its letter key "S". Meanwhile this station's F5 or
// letter key (which read the day before their dialog) waits in its
// dialog: its write is refused and station 02's change stays. The
// gatehouse's collection is edited the same way.
TEST_F(AttendanceWindow, AnEditOfADayAnotherStationChangedMeanwhileIsRefused) {
    const std::string month = "DOCH0426.dch", gate = "DO010426.dpo";
    struct Case {
        std::string what;
        bool month;  // else the collection
        std::function<void()> ask, answer;
    };
    auto keys = [this](std::initializer_list<int> ks) {
        return [this, ks = std::vector<int>(ks)] {
            for (int k : ks) rig.script.Key(k);
        };
    };
    // A text typed, then a key (none: 0).
    auto typed = [this](std::string text, int key) {
        return [this, text, key] {
            rig.script.Type(text);
            if (key != 0) rig.script.Key(key);
        };
    };
    const Case cases[] = {
        {"F5 of the month", true, keys({FunctionKey(5)}), typed("7.00", kVkReturn)},
        {"a letter of the month, its question answered", true, keys({'D'}), typed("a", 0)},
        {"F5 of the collection", false, keys({FunctionKey(5)}), typed("7.00", kVkReturn)},
        {"the injury of the collection chosen", false, keys({'U'}), keys({kVkReturn})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<tAttendanceDay> days = DaysOf("00009", "Zelený Ota"_cp, 1, 30);
        days[0].arrival1 = 6.00L;
        days[0].departure1 = 14.00L;
        WriteFile(month, days);
        tCollectionDay worked{};
        worked.personalNo = "00009";
        worked.name = FitText("Zelený Ota"_cp, 30);
        worked.day = "01";
        worked.arrival1 = 6.00L;
        worked.departure1 = 14.00L;
        worked.absence = "   ";
        WriteFile(gate, std::vector<tCollectionDay>{worked});
        messages_.clear();
        c.ask();
        rig.script.Then([&] {
            const int status = AsStationTwo([&] {
                const auto holds = [this](const std::string& entry) {
                    const std::vector<std::string> locks = Locks();
                    return std::find(locks.begin(), locks.end(), entry) != locks.end();
                };
                const std::string file = UpperCz(c.month ? month : gate);
                // Both stations hold the file for reading at once.
                const auto bothHold = [&] { return holds(file + "|01  |R") && holds(file + "|02  |R"); };
                bool opened = false;
                if (c.month) {
                    Tfdo_akt other;
                    other.OpenMonth(month);
                    opened = other.GetRowCount() == 30 && bothHold();
                    other.KeyLetter('S');
                    other.CloseMonth();
                } else {
                    Tfdo_sber other;
                    other.OpenCollection(gate);
                    opened = other.GetRowCount() == 1 && bothHold();
                    other.KeyLetter('S');
                    other.Finish();
                }
                return opened;
            });
            EXPECT_EQ(status, 0);
        });
        c.answer();
        Real48 arrival;
        std::string absence;
        if (c.month) {
            RunMonth();
            arrival = Days()[0].arrival1;
            absence = Days()[0].absence.str();
        } else {
            rig.script.Key(kVkEscape);
            fdo_sber().OpenCollection(gate);
            fdo_sber().ShowModal();
            fdo_sber().CloseCollection();
            EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
            const std::vector<tCollectionDay> collected = ReadFile<tCollectionDay>(gate);
            ASSERT_EQ(collected.size(), 1u);
            arrival = collected[0].arrival1;
            absence = collected[0].absence.str();
        }
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{std::string(kChangedByAnotherUser)});
        EXPECT_EQ(absence, "SVA");
        EXPECT_EQ(TimeToMinutes(arrival), 360);
    }
}

// A code in "Volno" that is not one of the twelve opens "Zvolte kód"; Enter
// in an interruption asks the reason and the times of leaving and return.
TEST_F(AttendanceWindow, AbsenceCodeAndInterruptionFromTheirLists) {
    WriteFile("DOCH0426.dch", DaysOf("00009", "Zelený Ota"_cp, 1, 30));
    rig.script.Key(kVkSpace);
    for (int i = 0; i < 6; ++i) rig.script.Key(kVkDown);
    rig.script.Type("xx").Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkReturn);
    rig.script.Key(kVkReturn).Key(kVkDown).Key(kVkReturn).Type("9.5").Key(kVkTab).Type("10.15").Key(kVkReturn);
    rig.script.Key(FunctionKey(2));
    RunMonth();
    const tAttendanceDay day = Days().at(0);
    EXPECT_EQ(day.absence.str(), "OCR");
    EXPECT_EQ(day.interruptions[0].str(), "Služ.: 9.50 10.15"_cp);
}

// A foreman's copy (a name ending in "dta") may not get new employees or
// lose days.
TEST_F(AttendanceWindow, AForemansCopyRefusesF4AndF8) {
    WriteFile("MI0426.dta", DaysOf("00009", "Zelený Ota"_cp, 1, 30));
    rig.script.Key(FunctionKey(4)).Key(FunctionKey(8));
    RunMonth("MI0426.dta");
    EXPECT_TRUE(fdo_akt().ForemanMode());
    EXPECT_EQ(fdo_akt().Month(), "04");
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"K této akci nemáte oprávnění."_cp, "K této akci nemáte oprávnění."_cp}));
    EXPECT_EQ(DayKeys(Days("MI0426.dta")), KeysOf("00009", 1, 30));
}

// The first days of April 2026 with their weekdays (the 4th a Saturday).
std::vector<tAttendanceDay> AprilDays(const std::string& personalNo, const std::string& name, int to) {
    const std::string weekdays[] = {"st", "čt"_cp, "pá"_cp, "so", "ne", "po"};
    std::vector<tAttendanceDay> days = DaysOf(personalNo, name, 1, to);
    for (tAttendanceDay& d : days) d.weekday = weekdays[(d.day - 1) % 6];
    return days;
}

// F2 shows each problem of a day, opens the day, and asks whether to go on;
// yes ends the checks. An empty month shows nothing at all.
TEST_F(AttendanceWindow, F2ShowsTheProblemsOfEachDayUntilBrokenOff) {
    std::vector<tAttendanceDay> days = DaysOf("00002", "Malá Eva"_cp, 1, 4);
    days[0].arrival1 = 6.00L;
    days[0].departure1 = 14.00L;
    days[1].arrival1 = 6.00L;
    days[2].arrival1 = 14.00L;
    days[2].departure1 = 6.00L;
    days[3].departure1 = 14.00L;
    WriteFile("DOCH0426.dch", days);
    // Day 2: its edit window left and the checks go on; day 3: broken off.
    rig.script.Key(FunctionKey(2)).Key(kVkEscape).Type("n").Key(kVkEscape).Type("a");
    RunMonth();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Den: 2-Malá Eva : chybí odchod 1"_cp,
                                        "Den: 3-Malá Eva : odchod 1 je dřív než příchod 1"_cp, "HOTOVO"}));

    messages_.clear();
    WriteFile<tAttendanceDay>("DOCH0526.dch", {});
    fdo_akt().OpenMonth("DOCH0526.dch");
    fdo_akt().KeyF2(0);
    fdo_akt().CloseMonth();
    EXPECT_TRUE(messages_.messages().empty());
}

// "Jen označeným" takes the marked days wherever they stand, the first row
// unmarked or not, and unmarks each; the values of the dialog go to the
// days of an employee without his own, his own settings to his.
TEST_F(AttendanceWindow, F7FillsTheMarkedDaysOnlyAndUnmarksThem) {
    WriteFile("DOCH0426.dch", AprilDays("00002", "Malá Eva"_cp, 3) + AprilDays("00009", "Zelený Ota"_cp, 3));
    // Rows 2 and 5 marked; then "Doplnit Příchod,odchod,přest.", "Jen
    // označeným", and the dialog's arrival 7.00 and departure 15.30.
    // (Insert marks and steps down.)
    rig.script.Key(kVkDown).Key(kVkInsert).Key(kVkDown).Key(kVkDown).Key(kVkInsert);
    F7(2, 2);
    rig.script.Type("7.00").Key(kVkDown).Type("15.30").Key(kVkDown).Key(kVkDown).Key(kVkDown).Type("0.30");
    rig.script.Key(kVkReturn);
    rig.script.Then([] { EXPECT_EQ(fdo_akt().GetMarkedCount(), 0); });
    RunMonth();
    const std::vector<tAttendanceDay> days = Days();
    std::string filled;
    for (const tAttendanceDay& d : days)
        filled += FormatNum("##.##", d.arrival1) + "-" + FormatNum("##.##", d.departure2) + "|";
    EXPECT_EQ(filled, "     -     | 6.00-14.30|     -     |     -     | 7.00-     |     -     |");
    EXPECT_EQ(TimeToMinutes(days[4].departure1), 930);
    EXPECT_TRUE(FilledArrivalsAutomatically(days[1]));
    EXPECT_FALSE(FilledArrivalsAutomatically(days[0]));
}

// A group without its plan: "Doplnit Příchod,odchod,přest." says so once and
// leaves the group's days as typed; the others are filled.
TEST_F(AttendanceWindow, F7ArrivalsLeaveAGroupWithoutItsPlanAsTyped) {
    std::vector<tAttendanceDay> noPlan = AprilDays("00003", "Bílý Petr"_cp, 2);
    for (tAttendanceDay& d : noPlan) {
        d.arrival1 = 6.20L;
        d.departure1 = 14.10L;
    }
    WriteFile("DOCH0426.dch", AprilDays("00002", "Malá Eva"_cp, 2) + noPlan);
    F7(2, 1);
    rig.script.Key(kVkReturn);
    RunMonth();
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Chybí vám plán směn pro měsíc 04/2026 pro skupinu B. "_cp +
                                       "Doplňte si ho a akci vytvoření souboru pro docházku opakujte."_cp});
    const std::vector<tAttendanceDay> days = Days();
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(TimeToMinutes(days[0].arrival1), 360);
    for (int i : {2, 3}) {
        EXPECT_EQ(TimeToMinutes(days[static_cast<std::size_t>(i)].arrival1), 380) << i;
        EXPECT_FALSE(FilledArrivalsAutomatically(days[static_cast<std::size_t>(i)])) << i;
    }
}

// The plan filled for all, then deleted for the automatic days only: a day
// planned by hand keeps its shift, and a second delete changes nothing.
TEST_F(AttendanceWindow, F7DeletesOnlyWhatTheFillWrote) {
    std::vector<tAttendanceDay> byHand = AprilDays("00004", "Černá Jana"_cp, 1);
    byHand[0].shiftFrom = 7.00L;
    byHand[0].group = FitText("C", 10);
    WriteFile("DOCH0426.dch", AprilDays("00001", "Novák Jan"_cp, 2) + byHand + AprilDays("00009", "Zelený Ota"_cp, 1));
    // "Doplnit plán směn" for all, its prefill confirmed.
    F7(3, 1);
    rig.script.Key(kVkReturn);
    rig.script.Then([&] {
        const std::vector<tAttendanceDay> days = Days();
        EXPECT_EQ(days[0].shift.str() + days[1].shift.str(), "R    O    ");
        EXPECT_TRUE(FilledPlanAutomatically(days[0]) && FilledPlanAutomatically(days[1]));
        // Found without a group or settings: left as it is.
        EXPECT_FALSE(FilledPlanAutomatically(days[2]) || FilledPlanAutomatically(days[3]));
    });
    // "Smazat plán směn", "Jen zápisy z automatu", twice.
    F7(5, 3);
    std::string once;
    rig.script.Then([&] { once = Read("data/DOCH0426.dch"); });
    F7(5, 3);
    RunMonth();
    EXPECT_EQ(Read("data/DOCH0426.dch"), once);
    const std::vector<tAttendanceDay> days = Days();
    EXPECT_EQ(TimeToMinutes(days[0].shiftFrom) + TimeToMinutes(days[1].shiftTo), 0);
    EXPECT_EQ(days[0].shift.str(), "R    ");
    EXPECT_EQ(TimeToMinutes(days[2].shiftFrom), 420);
    EXPECT_EQ(days[2].group.str(), FitText("C", 10));
}

// A foreman may fill and delete arrivals; the break and the plan's actions
// are refused.
TEST_F(AttendanceWindow, AForemanMayNotTouchBreaksNorThePlan) {
    std::vector<tAttendanceDay> days = AprilDays("00002", "Malá Eva"_cp, 2);
    days[0].arrival1 = 6.00L;
    WriteFile("MI0426.dta", days);
    F7(1, 0);
    F7(3, 0);
    F7(5, 0);
    F7(4, 1);
    RunMonth("MI0426.dta");
    EXPECT_EQ(messages_.messages(), std::vector<std::string>(3, "K této akci nemáte oprávnění."_cp));
    EXPECT_EQ(TimeToMinutes(Days("MI0426.dta")[0].arrival1), 0);
}

// April 2026 for the recap: 00002 works days 1 to 3 from 6.00 to 14.30 with
// half an hour's break, and its day 4 was appended since the file's last
// sort; 00004 works days 1 and 2, and a deleted day 3 still holds times.
std::vector<tAttendanceDay> RecapMonth() {
    std::vector<tAttendanceDay> days = DaysOf("00002", "Malá Eva"_cp, 1, 3) + DaysOf("00004", "Černá Jana"_cp, 1, 3);
    days.push_back(DaysOf("00002", "Malá Eva"_cp, 4, 4)[0]);
    for (tAttendanceDay& d : days) {
        d.arrival1 = 6.00L;
        d.departure1 = 14.30L;
        d.breakTime = 0.30L;
        d.shiftFrom = 6.00L;
        d.shiftTo = 14.30L;
        d.shiftHours = 8;
    }
    days[5].name = std::string(30, ' ');
    return days;
}

TEST_F(AttendanceWindow, TheRecapTakesEachEmployeeOnceAndNoDeletedDay) {
    WriteFile("DOCH0426.dch", RecapMonth());
    rig.script.Key(FunctionKey(11)).Key(kVkEscape).Key(kVkEscape);
    fdo_akt().OpenMonth("DOCH0426.dch");
    fdo_akt().ShowModal();
    fdo_akt().CloseMonth();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{" Měsíc 04/2026 vyhodnocen pro mzdy"_cp});
    const std::vector<tAttendanceRecap> recap = ReadFile<tAttendanceRecap>("MZDO0426.dta");
    ASSERT_EQ(recap.size(), 2u);
    EXPECT_EQ(recap[0].personalNo.str() + " " + recap[1].personalNo.str(), "00002 00004");
    EXPECT_EQ(TimeToMinutes(recap[0].workedHours), 4 * 480);
    EXPECT_EQ(TimeToMinutes(recap[1].workedHours), 2 * 480);
    EXPECT_DOUBLE_EQ(static_cast<double>(recap[0].workedDays), 4);
    // The days were computed and written back on the way.
    EXPECT_EQ(TimeToMinutes(Days()[0].workedHours), 480);
}

// A month cut off inside a day is refused with its name before F11 writes
// the days or a recap.
TEST_F(AttendanceWindow, ACutOffMonthGetsNoRecap) {
    WriteFile("DOCH0426.dch", RecapMonth());
    const std::string month = Read("data/DOCH0426.dch");
    const std::string cut = month.substr(0, month.size() - sizeof(tAttendanceDay) / 2);
    Write("data/DOCH0426.dch", cut);
    rig.script.Key(FunctionKey(11)).Key(kVkEscape).Key(kVkEscape);
    fdo_akt().OpenMonth("DOCH0426.dch");
    fdo_akt().ShowModal();
    fdo_akt().CloseMonth();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Soubor DOCH0426.dch je poškozen (neúplná věta)."_cp});
    EXPECT_EQ(Read("data/DOCH0426.dch"), cut);
    EXPECT_FALSE(Exists("data/MZDO0426.dta"));
}

// Killed at each change of the files while F11 runs, the recap of payroll
// is the earlier one or the whole new one, never a part; the next F11 after
// the kill makes the same recap as one run nobody interrupted.
TEST_F(AttendanceWindow, AKilledRecapLeavesTheEarlierOneUntilTheNewIsWhole) {
    WriteFile("DOCH0426.dch", RecapMonth());
    const std::string earlier(sizeof(tAttendanceRecap), 'e');
    Write("data/MZDO0426.dta", earlier);
    Write("data/FOT02.tab", "");
    const auto recapOnce = [this] {
        rig.script.Key(FunctionKey(11)).Key(kVkEscape).Key(kVkEscape);
        fdo_akt().OpenMonth("DOCH0426.dch");
        fdo_akt().ShowModal();
        fdo_akt().CloseMonth();
        return 0;
    };
    const std::string month = Read("data/DOCH0426.dch");
    std::string whole;
    for (int at = 1; at < 400; ++at) {
        Write("data/DOCH0426.dch", month);
        Write("data/MZDO0426.dta", earlier);
        const int killed = RunAsStation02([&] {
            KillAtFileChange(at);
            return recapOnce();
        });
        const std::string recap = Read("data/MZDO0426.dta");
        if (killed != -1) {
            whole = recap;
            break;
        }
        EXPECT_TRUE(recap == earlier || recap.size() == 2 * sizeof(tAttendanceRecap)) << at;
    }
    ASSERT_EQ(whole.size(), 2 * sizeof(tAttendanceRecap));
    Write("data/DOCH0426.dch", month);
    recapOnce();
    EXPECT_EQ(Read("data/MZDO0426.dta"), whole);
}

// The recap's three prints over a month: a night shift with a doctor's
// visit over midnight (2.45), the same visit on a day shift (no doctor's
// time), a day of 30 minutes, and an employee without overtime.
TEST_F(AttendanceWindow, TheRecapsThreePrintsLineForLine) {
    std::vector<tAttendanceDay> days = RecapMonth();
    days[1].shift = "N    ";
    days[1].arrival1 = 22.00L;
    days[1].departure1 = 6.00L;
    days[1].shiftFrom = 22.00L;
    days[1].shiftTo = 6.00L;
    days[1].interruptions[0] = FitText("Lékař:22.30 01.15"_cp, 17);
    days[2].departure1 = 6.30L;
    days[2].breakTime = 0;
    days[6].interruptions[0] = FitText("Lékař:22.30 01.15"_cp, 17);
    days[6].departure1 = 16.30L;
    WriteFile("DOCH0426.dch", days);
    rig.script.Key(FunctionKey(11));
    rig.script.Key(kCtrlCode + 'O').Key(kCtrlCode + 'P').Key(kCtrlCode + 'K');
    rig.script.Key(kVkEscape).Key(kVkEscape);
    fdo_akt().OpenMonth("DOCH0426.dch");
    fdo_akt().ShowModal();
    fdo_akt().CloseMonth();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    for (const char* report : {"Doch_mz", "mzdopreh", "Dochmzkr"}) {
        SCOPED_TRACE(report);
        EXPECT_EQ(ListingLines(Cp1250ToUtf8(Read(std::string(report) + ".TXT"))),
                  ListingLines(ExpectedAttendanceText(std::string(report) + ".expected")));
        // Printed from the viewer, the PDF holds the report's characters.
        const std::string printed = PrintedReportText(dir_, report, rig.script);
        ASSERT_FALSE(printed.empty());
        EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read(std::string(report) + ".TXT"))));
    }
}

// The days of three employees for the foreman tests: Novák's foreman is
// "AB", Malá's "A", Černá's "B".
std::vector<tAttendanceDay> ForemanMonth() {
    std::vector<tAttendanceDay> days =
        DaysOf("00001", "Novák Jan"_cp, 1, 3) + DaysOf("00002", "Malá Eva"_cp, 1, 3) + DaysOf("00004", "Černá Jana"_cp, 1, 3);
    for (tAttendanceDay& d : days) {
        const std::string no = d.personalNo.str();
        d.foreman = FitText(no == "00001" ? "AB" : no == "00002" ? "a" : "B", 10);
        d.arrival1 = 6.00L;
    }
    return days;
}

std::vector<std::string> NamesOf(const std::vector<tAttendanceDay>& days) {
    std::vector<std::string> names;
    for (const tAttendanceDay& d : days) names.push_back(CutBlanks(d.name.view()));
    return names;
}

// Foreman "A" takes the days of "A" and "AB"; their names in the month are
// 30 "X" while he has them. Exported again, the copy holds the names from
// the employee file, not the "X". The return writes his times and the
// names back, says so in the second note and erases his file.
TEST_F(AttendanceWindow, AForemanTakesHisPeoplesDaysAndReturnsThem) {
    WriteFile("DOCH0426.dch", ForemanMonth());
    const std::string x30(30, 'X');
    const std::vector<std::string> away = {x30, x30, x30, x30, x30, x30, "Černá Jana"_cp, "Černá Jana"_cp, "Černá Jana"_cp};
    const std::vector<std::string> names = NamesOf(ForemanMonth());
    rig.script.Key(kCtrlCode + 'E').Type("a").Key(kVkReturn).Then([&] {
        EXPECT_EQ(NamesOf(Days()), away);
        EXPECT_EQ(NamesOf(ReadFile<tAttendanceDay>("DO010426A.dta")),
                  std::vector<std::string>(names.begin(), names.begin() + 6));
        EXPECT_EQ(JobGet("Mistr"), "a");
    });
    // Again, over the file that exists: the names come from the employees.
    rig.script.Key(kCtrlCode + 'E').Key(kVkReturn).Type("a").Then([&] {
        EXPECT_EQ(NamesOf(Days()), away);
        std::vector<tAttendanceDay> copy = ReadFile<tAttendanceDay>("DO010426A.dta");
        EXPECT_EQ(NamesOf(copy), std::vector<std::string>(names.begin(), names.begin() + 6));
        // The foreman enters times on the second day of Novák.
        copy[1].arrival1 = 7.00L;
        copy[1].absence = "D  ";
        WriteFile("DO010426A.dta", copy);
    });
    rig.script.Key(kCtrlCode + 'V').Key(kVkReturn);
    RunMonth();
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{" Počet převedených vět =     6"_cp,
                                                              " Počet převedených vět =     6"_cp,
                                                              " Počet vrácených vět =     6"_cp}));
    const std::vector<tAttendanceDay> days = Days();
    EXPECT_EQ(NamesOf(days), names);
    EXPECT_EQ(days[1].arrival1, Real48(7.00L));
    EXPECT_EQ(days[1].absence.view(), "D  ");
    EXPECT_EQ(CutBlanks(days[0].note2.view()), "Vráceno od mistra"_cp);
    EXPECT_EQ(CutBlanks(days[6].note2.view()), "");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "DO010426A.dta"));
}

// A code of three letters is cut to two on the way out and on the way back;
// a foreman without a file is told; a foreman's copy may do neither.
TEST_F(AttendanceWindow, ForemanCodesAreCutAlikeAndAMissingFileIsTold) {
    WriteFile("DOCH0426.dch", ForemanMonth());
    rig.script.Key(kCtrlCode + 'E').Type("ABC").Key(kVkReturn);
    rig.script.Key(kCtrlCode + 'V').Type("B").Key(kVkReturn);
    rig.script.Key(kCtrlCode + 'V').Type("ABC").Key(kVkReturn);
    RunMonth();
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{" Počet převedených vět =     3"_cp,
                                                              "Soubor od mistra B neexistuje",
                                                              " Počet vrácených vět =     3"_cp}));
    EXPECT_EQ(NamesOf(Days()), NamesOf(ForemanMonth()));
    messages_.clear();
    WriteFile("MI0426.dta", ForemanMonth());
    rig.script.Key(kCtrlCode + 'E').Key(kCtrlCode + 'V');
    RunMonth("MI0426.dta");
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"K této akci nemáte oprávnění."_cp, "K této akci nemáte oprávnění."_cp}));
}

// The time shift moves the entered times of the days asked, nothing else.
TEST_F(AttendanceWindow, TheTimeShiftMovesTheDaysAsked) {
    std::vector<tAttendanceDay> days = DaysOf("00009", "Zelený Ota"_cp, 1, 30);
    for (tAttendanceDay& d : days) {
        d.arrival1 = 6.00L;
        d.departure1 = 14.30L;
    }
    days[26].interruptions[0] = FitText("Oběd :12.00"_cp, 17);
    WriteFile("DOCH0426.dch", days);
    // The menu's last item; one hour forward from the 27th to the 28th.
    rig.script.Key(FunctionKey(10));
    for (int i = 0; i < 6; ++i) rig.script.Key(kVkDown);
    rig.script.Key(kVkReturn).Type("1").Key(kVkDown).Type("27").Key(kVkDown).Type("28").Key(kVkReturn);
    RunMonth();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"hotovo"});
    days = Days();
    for (const tAttendanceDay& d : days) {
        const int day = d.day;
        const bool moved = day == 27 || day == 28;
        EXPECT_EQ(TimeToMinutes(d.arrival1), moved ? 420 : 360) << day;
        EXPECT_EQ(TimeToMinutes(d.departure1), moved ? 930 : 870) << day;
        EXPECT_EQ(TimeToMinutes(d.arrival2), 0) << day;
    }
    EXPECT_EQ(days[26].interruptions[0].view(), "Oběd :13.00      "_cp);
}

// The two prints of the month's days, line for line and as PDF.
TEST_F(AttendanceWindow, TheMonthsTwoPrintsLineForLine) {
    std::vector<tAttendanceDay> days = RecapMonth();
    days[1].interruptions[0] = FitText("Lékař: 9.00 10.15"_cp, 17);
    days[1].workedHours = 6.45L;
    days[1].overtime25 = 0.15L;
    days[2].absence = "D  ";
    days[6].absence = "OČR"_cp;
    WriteFile("DOCH0426.dch", days);
    // The overview is shown in the condensed font at width 15, which is
    // put back afterwards.
    ParSet("cond.fnt", "Width", "20");
    rig.script.Key(kCtrlCode + 'O').Key(kCtrlCode + 'P');
    RunMonth();
    EXPECT_EQ(ParGet("cond.fnt", "Width"), "20");
    for (const char* report : {"Dochazka", "DOCH_pre"}) {
        SCOPED_TRACE(report);
        EXPECT_EQ(ListingLines(Cp1250ToUtf8(Read(std::string(report) + ".TXT"))),
                  ListingLines(ExpectedAttendanceText(std::string(report) + ".expected")));
        const std::string printed = PrintedReportText(dir_, report, rig.script);
        ASSERT_FALSE(printed.empty());
        EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read(std::string(report) + ".TXT"))));
    }
}

tCollectionDay CollectionDay(const std::string& personalNo, const std::string& name, int day, long double arrival) {
    tCollectionDay c{};
    c.personalNo = personalNo;
    c.name = FitText(name, 30);
    c.day = FormatNumOf("@@", day);
    c.arrival1 = arrival;
    c.departure1 = 14.30L;
    c.absence = "   ";
    for (auto& i : c.interruptions) i = std::string(17, ' ');
    c.note = FitText("vrátnice"_cp, 50);
    c.password = "     ";
    return c;
}

// The month's import on the 15th of the month takes the days 1 to 14 and
// keeps the later ones in the gatehouse's file; of a past month it takes
// every day and erases the file. A day the month has not is passed over.
// Both files are in the archive as they were before.
TEST_F(AttendanceWindow, TheGatehouseImportTakesTheDaysUpToYesterday) {
    os::ManualClock clock({2026, 4, 15, 10, 20, 30});
    os::ScopedClock useClock(clock);
    const std::vector<tAttendanceDay> month = DaysOf("00009", "Zelený Ota"_cp, 1, 30);
    WriteFile("DOCH0426.dch", month);
    const std::vector<tCollectionDay> gate = {
        CollectionDay("00009", "Zelený Ota"_cp, 14, 6.00L), CollectionDay("00009", "Zelený Ota"_cp, 15, 6.15L),
        CollectionDay("00007", "Adam Petr", 3, 7.00L), CollectionDay("00009", "Zelený Ota"_cp, 2, 5.45L)};
    WriteFile("DO010426.dpo", gate);
    const std::string gateBytes = Read("data/DO010426.dpo"), monthBytes = Read("data/DOCH0426.dch");
    const auto importGate = [this] {
        rig.script.Key(FunctionKey(10));
        for (int i = 0; i < 4; ++i) rig.script.Key(kVkDown);
        rig.script.Key(kVkReturn).Type("a");
    };
    importGate();
    RunMonth();
    EXPECT_EQ(Read("data/ARCHIV/260415-102030/DO010426.dpo"), gateBytes);
    EXPECT_EQ(Read("data/ARCHIV/260415-102030/DOCH0426.dch"), monthBytes);
    std::vector<tAttendanceDay> days = Days();
    EXPECT_EQ(TimeToMinutes(days[1].arrival1), 345);
    EXPECT_EQ(CutBlanks(days[1].note1.view()), "vrátnice"_cp);
    EXPECT_EQ(TimeToMinutes(days[13].arrival1), 360);
    EXPECT_EQ(TimeToMinutes(days[14].arrival1), 0);
    // Computed on the way.
    EXPECT_EQ(TimeToMinutes(days[13].workedHours), 8 * 60 + 30);
    std::vector<tCollectionDay> left = ReadFile<tCollectionDay>("DO010426.dpo");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].day.view(), "15");
    // In May the rest of April comes in and the file goes.
    clock.Set({2026, 5, 2, 8, 0, 0});
    importGate();
    RunMonth();
    days = Days();
    EXPECT_EQ(TimeToMinutes(days[14].arrival1), 375);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "DO010426.dpo"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "ARCHIV" / "260502-080000" / "DO010426.dpo"));
}

}  // namespace
}  // namespace zido::testing
