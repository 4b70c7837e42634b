// The gross-wage window through the script front end: the opening of the
// month with its period dialog, the stage record it leaves, the lock other
// stations wait for, the list of the month's lines and its sort, and the
// keys typed into a line.
#include "gross/MzHM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "employees/PR.h"
#include "gross/GrossPeriod.h"
#include "gross/MzObd.h"
#include "gross/ProvisionalPayslip.h"
#include "gross/SheetKeyChecks.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "registers/Cis30.h"
#include "registers/Cis60.h"
#include "registers/tests/code_lists_fixture.h"
#include "registers/CodeListLookup.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/protocol.h"
#include "services/common/reports.h"
#include "ui/dialogs/Vyber_.h"

namespace zido::testing {
namespace {

using namespace forms;

tProcessingStage Stage(std::string_view stage, std::string_view month, std::string_view year, char step) {
    return {stage, month, year, step};
}

tSheetKey SheetKey(const std::string& key, const std::string& name) {
    tSheetKey k{};
    k.key = key;
    k.name = Padded(name, 25);
    return k;
}

tWageLine Line(const std::string& pno, int type, const std::string& days = "    ") {
    tWageLine l = EmptyWageLine();
    l.personalNo = pno;
    l.wageType = static_cast<std::uint16_t>(type);
    l.fromToDays = days;
    return l;
}

class GrossMonthWindow : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        WriteEmployees({EmployeeRecord("00001", "Adamová Jana"_cp), EmployeeRecord("00002", "Beneš Petr"_cp),
                        EmployeeRecord("00003", "Černý Jan"_cp)});
        // The list in key order, as it lies on disk.
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("001", "Odpracované dny"_cp), SheetKey("089", "Vyměřovací základ"_cp),
                                          SheetKey("101", "Základní mzda"_cp), SheetKey("201", "Hrubá mzda"_cp),
                                          SheetKey("219", "Životní pojištění"_cp), SheetKey("401", "Mimo rozsah"_cp)});
        InstallCodeListLookups();
        // The program folder with the table of the legal values.
        std::filesystem::create_directories(dir_ / "prog" / "mz8");
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", dir_ / "prog" / "mz8" / "ROKY.TXT");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
    }
    void TearDown() override {
        window_.Finish();
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    void WriteStage(const tProcessingStage& s) { WriteFile<tProcessingStage>("MZRozpr.dta", {s}); }
    // Employee 00002 with 18 days of new leave and the days of old leave
    // given (8 hours a day), in March 2026.
    void WriteHolidayEmployee(int oldDays) {
        tEmployee e = EmployeeRecord("00002", "Beneš Petr"_cp);
        e.dailyHours = 8;
        e.leaveAverage = 200;
        e.oldLeaveDays = oldDays;
        e.oldLeaveHours = std::to_string(oldDays * 8) + ".00";
        e.newLeaveDays = 18;
        e.newLeaveHours = "144.00";
        WriteEmployees({e});
        WriteStage(Stage("HM", "03", "2026", '0'));
    }
    std::string StageText() {
        const std::vector<tProcessingStage> v = ReadFile<tProcessingStage>("MZRozpr.dta");
        if (v.size() != 1) return "records: " + std::to_string(v.size());
        return v[0].stage.str() + " " + v[0].month.str() + "/" + v[0].year.str() + " " + v[0].step;
    }
    std::string DialogText(int field) { return fMzObd().FieldEdit(field)->Text(); }
    // Types over the text of the dialog's current field.
    void TypeOver(const std::string& text) { rig.script.Wait(100).Type(text); }

    ScopedModules modules_;
    TfMzHM window_;
};

TEST_F(GrossMonthWindow, F2ConfirmsThePeriodWithTheTypedDayCountAndWritesStageHm) {
    WriteStage(Stage("CM", "03", "2026", 'D'));
    Write("data/mzso0226.dta", std::string(2457, '\0'));
    const tMonthCounts counted = CountMonth(3, 2026);
    rig.script.Wait(20)
        .Then([&] {
            EXPECT_EQ(DialogText(1), "03");
            EXPECT_EQ(DialogText(2), "2026");
            EXPECT_EQ(StrToIntLoose(DialogText(3)), counted.workingDays);
        })
        .Key(kVkDown)
        .Key(kVkDown);
    TypeOver("20");
    rig.script.Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    EXPECT_EQ(StageText(), "HM 03/2026 0");
    const tGrossMonthValues& v = GrossMonth();
    EXPECT_EQ(v.periodWorkingDays, 20);
    EXPECT_EQ(v.periodHolidays, counted.weekdayHolidays);
    EXPECT_EQ(v.periodWorkAndRestDays, 20 + counted.daysOff);
    EXPECT_EQ(v.monthDayFund, 20);  // "MZHM_DNY" missing: the working days alone
    EXPECT_EQ(window_.PeriodText(), "Zpracovávané období : 03/2026"_cp);
    EXPECT_EQ(PeriodLabel(), "Nastavené období : 03/2026"_cp);
    EXPECT_EQ(ParGet("par\\mzdy.par", "MMRR"), "0326");
    // On disk at once: a program killed before the window ends keeps it.
    EXPECT_NE(Read("par/mzdy.par").find("MMRR : 0326\r\n"), std::string::npos);
    // A year from 2021 reads the averages per hour without writing it
    // into MZ.PAR, which keeps its meaning for the years before.
    EXPECT_EQ(v.holidayPerHourSwitch, 'A');
    EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "MZPRD"), "");
    EXPECT_EQ(v.constants.periodMinimumWage, 22400);
    EXPECT_EQ(v.keyNames[101], "Základní mzda           "_cp);
    EXPECT_EQ(v.keyNames[102], "Neznámý klíč            "_cp);
    EXPECT_EQ(v.keyNames[89], "Vyměřovací základ       "_cp);
    EXPECT_EQ(v.keyNames[90], "Vym.zakl.soc.p.nad limit"_cp);
    EXPECT_EQ(v.keyNames[0], std::string(24, ' '));
    // The previous month's sheet file is open for the month's readers.
    EXPECT_TRUE(v.previousSheetFound);
    EXPECT_TRUE(messages_.messages().empty());
    // The stage stays locked for writing until the window finishes.
    std::vector<std::string> locks = Locks();
    std::ranges::sort(locks);
    EXPECT_EQ(locks, (std::vector<std::string>{"MZHM.DTA|01  |R", "MZROZPR.DTA|01  |W", "MZSO0226.DTA|01  |R",
                                               "PR2000.DTA|01  |R"}));
    window_.Finish();
    EXPECT_TRUE(Locks().empty());
}

TEST_F(GrossMonthWindow, AFinishedClosingOffersTheNextMonthAsCounted) {
    WriteStage(Stage("NR", "12", "2025", 'P'));
    rig.script.Wait(20)
        .Then([&] {
            EXPECT_EQ(DialogText(1), "01");
            EXPECT_EQ(DialogText(2), "2026");
        })
        .Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    EXPECT_EQ(StageText(), "HM 01/2026 0");
    EXPECT_EQ(GrossMonth().periodWorkingDays, CountMonth(1, 2026).workingDays);
    // January: no previous month's sheet.
    EXPECT_FALSE(GrossMonth().previousSheetFound);
}

// Esc ("údaje neplatí") confirms no period: nothing opens, the stage stays
// as stored (a finished December closing does not become next January's
// gross wages), and that is said.
TEST_F(GrossMonthWindow, EscOnThePeriodOpensNothingAndKeepsTheStage) {
    for (const char* stored : {"NR 12/2025 P", "HM 04/2026 0"}) {
        SCOPED_TRACE(stored);
        const std::string s(stored);
        WriteStage(Stage(s.substr(0, 2), s.substr(3, 2), s.substr(6, 4), s[11]));
        messages_.clear();
        rig.script.Wait(20).Key(kVkEscape);
        EXPECT_FALSE(window_.OpenMonth());
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(StageText(), s);
        EXPECT_TRUE(Locks().empty());
        EXPECT_EQ(messages_.messages(),
                  std::vector<std::string>{
                      "Období nebylo potvrzeno, hrubé mzdy se neotevírají; stav zpracování je beze změny."_cp});
    }
}

// The month's lines cannot be opened (a folder stands in their place):
// the failure is told and the window closes before the period dialog, so
// that no dialog waits over a month nobody could work on while the stage,
// the employees, the lines and the closing's mark stay locked against the
// other stations. Once the lines can be opened the month opens as ever.
TEST_F(GrossMonthWindow, LinesThatCannotBeOpenedCloseTheWindowBeforeThePeriodIsAsked) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    const std::filesystem::path lines = dir_ / "data" / std::string(kWageLineFile);
    std::filesystem::create_directories(lines);
    // Nothing is scripted: a dialog that waited for the user would fail.
    EXPECT_FALSE(window_.OpenMonth());
    ASSERT_EQ(messages_.messages().size(), 1u) << ::testing::PrintToString(messages_.messages());
    EXPECT_NE(messages_.messages()[0].find("Uz: 01 otvira soubor: MzHM.dta err"), std::string::npos)
        << messages_.messages()[0];
    EXPECT_TRUE(Locks().empty()) << ::testing::PrintToString(Locks());
    EXPECT_EQ(StageText(), "HM 04/2026 0");
    EXPECT_TRUE(rig.app.Forms().empty());

    std::filesystem::remove(lines);
    messages_.clear();
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    EXPECT_TRUE(messages_.messages().empty()) << ::testing::PrintToString(messages_.messages());
    EXPECT_EQ(window_.GetRowCount(), 0);
}

// The stage record cannot be written (a full disk: the file is the
// system's full device, which takes no byte): the failure leaves the opening
// as the error it is, to be told where the action ends, and the window has
// closed on the way, so that the stage, the employees and the lines are not
// left locked for the other stations until the program ends.
TEST_F(GrossMonthWindow, AStageThatCannotBeWrittenClosesTheWindowWithItsLocks) {
    std::filesystem::create_symlink("/dev/full", dir_ / "data" / "MZRozpr.dta");
    EXPECT_THROW(window_.OpenMonth(), ActionFailed);
    EXPECT_TRUE(Locks().empty()) << ::testing::PrintToString(Locks());
    EXPECT_FALSE(window_.StageLocked());
    EXPECT_TRUE(rig.app.Forms().empty());
}

TEST_F(GrossMonthWindow, F5OpensTheCalendarAndTheCountsAreShownAnew) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    const tMonthCounts counted = CountMonth(4, 2026);
    rig.script.Key(kVkDown).Key(kVkDown);
    TypeOver("5");
    rig.script.Key(kVkDown);
    TypeOver("9");
    rig.script.Key(FunctionKey(5))
        .Wait(20)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Den:")) << rig.script.Row(1); })
        .Key(kVkEscape)
        .Wait(20)
        .Then([&] {
            EXPECT_EQ(StrToIntLoose(DialogText(3)), counted.workingDays);
            EXPECT_EQ(StrToIntLoose(DialogText(4)), counted.weekdayHolidays);
        })
        .Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    EXPECT_EQ(GrossMonth().periodWorkingDays, counted.workingDays);
}

TEST_F(GrossMonthWindow, MonthThirteenIsRefusedUntilAMonthStands) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    TypeOver("13");
    rig.script.Key(kVkDown)
        .Wait(20)
        .Then([&] {
            ASSERT_FALSE(messages_.messages().empty());
            EXPECT_EQ(messages_.messages()[0], "Nesmyslný měsíc."_cp);
            EXPECT_EQ(CutBlanks(DialogText(1)), "");
            messages_.clear();
        })
        .Key(FunctionKey(2))
        .Wait(20)
        .Then([&] {
            // F2 refused: the dialog is still there.
            EXPECT_FALSE(messages_.messages().empty());
            messages_.clear();
        })
        .Key(kVkUp);
    TypeOver("05");
    rig.script.Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    EXPECT_EQ(StageText(), "HM 05/2026 0");
}

TEST_F(GrossMonthWindow, Year2007IsAskedAgainAndEscThereClosesWithNothingChanged) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    rig.script.Key(kVkDown);
    TypeOver("2007");
    rig.script.Key(FunctionKey(2))
        .Wait(20)
        .Then([&] {
            EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Tento program používejte počínaje rokem 2008."_cp});
            // The dialog again, with the year that stands.
            EXPECT_EQ(DialogText(2), "2007");
        })
        .Key(kVkEscape);
    EXPECT_FALSE(window_.OpenMonth());
    EXPECT_EQ(StageText(), "HM 04/2026 0");
    EXPECT_TRUE(Locks().empty());
}

// The lines of an open month stay that month's: another period is refused
// until the month is closed; a month without lines (deleted lines do not
// count) may be changed.
TEST_F(GrossMonthWindow, AnotherPeriodIsRefusedWhileTheOpenMonthHoldsLines) {
    struct Case {
        const char* what;
        std::vector<tWageLine> lines;
        const char* after;
    } const cases[] = {
        {"lines of December", {Line("00001", 1)}, "HM 12/2025 0"},
        {"only a deleted line", {DeletedWageLine()}, "HM 01/2026 0"},
        {"no lines", {}, "HM 01/2026 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        WriteStage(Stage("HM", "12", "2025", '0'));
        WriteFile<tWageLine>("MzHM.dta", c.lines);
        TypeOver("01");
        rig.script.Key(kVkDown);
        TypeOver("2026");
        rig.script.Key(FunctionKey(2));
        const bool refused = std::string_view(c.after) == "HM 12/2025 0";
        if (refused) {
            rig.script.Wait(20)
                .Then([&] {
                    EXPECT_EQ(messages_.messages(),
                              std::vector<std::string>{"Hrubé mzdy obsahují záznamy období 12/2025,\nkteré není "_cp +
                                                       "uzavřeno. Jiné období nelze zvolit."_cp});
                    // The dialog again, with the open month.
                    EXPECT_EQ(DialogText(1), "12");
                    EXPECT_EQ(DialogText(2), "2025");
                })
                .Key(FunctionKey(2));
        }
        ASSERT_TRUE(window_.OpenMonth());
        EXPECT_EQ(StageText(), c.after);
        if (!refused) {
            EXPECT_TRUE(messages_.messages().empty());
        }
        window_.Finish();
    }
}

TEST_F(GrossMonthWindow, TheStoredStageAtTheOpening) {
    struct Case {
        const char* what;
        std::optional<tProcessingStage> stored;
        bool dialog;
        const char* after;
    } const cases[] = {
        {"an unfinished closing opens its month and is kept", Stage("NR", "11", "2025", 'K'), false, "NR 11/2025 K"},
        {"a missing file is created and opened", std::nullopt, true, nullptr},
        {"net wages under way open again", Stage("CM", "06", "2026", 'E'), true, "HM 06/2026 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "data" / "MZRozpr.dta");
        if (c.stored) WriteStage(*c.stored);
        if (c.dialog) rig.script.Wait(20).Key(FunctionKey(2));
        ASSERT_TRUE(window_.OpenMonth());
        if (c.after) {
            EXPECT_EQ(StageText(), c.after);
        } else {
            EXPECT_EQ(StageText().substr(0, 6), "HM 01/");
        }
        window_.Finish();
    }
    EXPECT_EQ(GrossMonth().month, "06");
}

TEST_F(GrossMonthWindow, AYearAfterTheLegalTableKeepsItsLastValuesAndSaysSoOnce) {
    WriteStage(Stage("HM", "02", "2027", '0'));
    for (int opening = 1; opening <= 2; ++opening) {
        messages_.clear();
        rig.script.Wait(20).Key(FunctionKey(2));
        ASSERT_TRUE(window_.OpenMonth());
        EXPECT_EQ(GrossMonth().constants.periodMinimumWage, 22400);
        EXPECT_EQ(GrossMonth().constants.maxSocialBase, 2350416);
        if (opening == 1) {
            EXPECT_EQ(messages_.messages(), std::vector<std::string>{
                                                "Parametry roku 2027 nejsou v programu, použity hodnoty roku 2026."_cp});
        } else {
            EXPECT_TRUE(messages_.messages().empty());
        }
        window_.Finish();
    }
}

TEST_F(GrossMonthWindow, From2021TheHolidayAveragesArePerHourWhateverMzParSays) {
    WriteStage(Stage("HM", "05", "2021", '0'));
    Write("data/MZ.PAR", "MZPRD : N\r\nMZHM_DNY : A\r\n");
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    EXPECT_EQ(GrossMonth().holidayPerHourSwitch, 'A');
    EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "MZPRD"), "N");
    EXPECT_EQ(GrossMonth().monthDayFund, GrossMonth().periodWorkingDays + GrossMonth().periodHolidays);
    EXPECT_EQ(GrossMonth().constants.periodMinimumWage, 15200);
}

TEST_F(GrossMonthWindow, ASecondStationWaitsForTheStageLock) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    OtherStationHolds("MZROZPR.DTA", 'W');
    waits_.OnWait([&] { OtherStationEnds(); });
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    ASSERT_EQ(waits_.shown().size(), 1u);
    EXPECT_EQ(waits_.shown()[0].text.substr(0, 30), "Soubor MZROZPR.DTA  W užívá 02"_cp);
    EXPECT_TRUE(window_.StageLocked());
}

// A deleted line stays in the file but not in the list.
TEST_F(GrossMonthWindow, TheLinesAreListedWithTheEmployeesNames) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    WriteFile<tWageLine>("MzHM.dta", {Line("00002", 1, "0115"), DeletedWageLine(), Line("00099", 23, "01")});
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    ASSERT_EQ(window_.GetRowCount(), 2);
    std::string row;
    window_.RowText(1, row);
    EXPECT_EQ(row.substr(0, 30), "Beneš Petr"_cp + std::string(20, ' '));
    EXPECT_NE(row.find("01-15"), std::string::npos) << row;
    window_.RowText(2, row);
    EXPECT_EQ(row.substr(0, 20), "NEZNÁMÉ"_cp + std::string(13, ' '));
    EXPECT_NE(row.find(" 01 "), std::string::npos) << row;
    EXPECT_EQ(window_.FirstRowOf("00099"), 2);
}

// On the terminal of 142 x 40 cells: the period stands on the search line
// beside the count of the lines, not over the list; the correction of a line
// shows its three-digit keys and the amounts of all eight pairs; the name of
// a wage type keeps its room after a line whose type has a shorter one.
TEST_F(GrossMonthWindow, TheListAndTheEditWindowShowThePeriodKeysAmountsAndTypeName) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    tWageLine line = Line("00002", 1);
    line.daysKey = 33;
    for (int i = 0; i < 8; ++i) {
        line.pairs[i].key = static_cast<std::uint16_t>(101 + i);
        line.pairs[i].amount = Real48(1111.0 * (i + 1));
    }
    WriteFile<tWageLine>("MzHM.dta", {Line("00003", 40), line});
    rig.script.Resize({142, 40});
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    std::optional<Cell> search, period;
    std::vector<std::string> amounts;
    bool keyShown = false, typeNameShown = false;
    rig.script.Wait(20)
        .Then([&] {
            search = rig.script.Find("Najdi [F3]");
            period = rig.script.Find("Zpracovávané období : 04/2026"_cp);
        })
        .Key(kVkSpace)
        .Wait(50)
        .Then([&] {
            keyShown = rig.script.Shows("KL dny   033");
            for (int i = 1; i <= 8; ++i)
                if (rig.script.Shows(FormatNum("#####.##", Real48(1111.0 * i)))) amounts.push_back(std::to_string(i));
        })
        .Key(kVkEscape)
        .Wait(20)
        .Key(kVkUp)
        .Key(kVkSpace)
        .Wait(50)
        .Then([&] { typeNameShown = rig.script.Shows("- Dohoda o provedení prá"_cp); })
        .Key(kVkEscape)
        .Wait(20)
        .Key(kVkEscape);
    window_.ShowModal();
    ASSERT_TRUE(search && period);
    EXPECT_EQ(period->row, search->row);
    EXPECT_TRUE(keyShown);
    EXPECT_EQ(amounts, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_TRUE(typeNameShown);
}

// Every column of the list is as wide as its values: the days of four
// digits, the hours and the amounts of seven stand apart from the keys
// beside them.
TEST_F(GrossMonthWindow, TheListsColumnsAreAsWideAsTheirValues) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    tWageLine line = Line("00002", 1);
    line.daysKey = 1;
    line.days = Real48(1234.5L);
    line.hoursKey = 2;
    line.hours = Real48(9999.99L);
    line.percent = Real48(100);
    line.pairs[0] = {101, Real48(1234567.89L)};
    line.pairs[1] = {131, Real48(7654321.5L)};
    WriteFile<tWageLine>("MzHM.dta", {line});
    rig.script.Resize({240, 40});
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    std::vector<std::string> shown;
    std::string screen;
    // The list is wider than the screen: Right moves its columns until the
    // last amount is in sight.
    const auto look = [&] {
        for (const char* text : {"001 1234.5 002 9999.99", "100.00 101 1234567.89  131 7654321.50 "})
            if (rig.script.Shows(text) && std::find(shown.begin(), shown.end(), text) == shown.end())
                shown.push_back(text);
        screen = rig.script.ScreenText();
    };
    rig.script.Wait(20).Then(look);
    for (int i = 0; i < 4; ++i) rig.script.Key(kVkRight).Wait(20).Then(look);
    rig.script.Key(kVkEscape);
    window_.ShowModal();
    EXPECT_EQ(shown.size(), 2u) << screen;
}

// F1 in the list and in the edit window shows the help of the gross wages,
// Alt+F1 the keys of the list and of the edit window; each topic is in the
// delivered help files, so no "not available" message comes.
TEST_F(GrossMonthWindow, F1ShowsTheTopicsOfTheGrossWages) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    WriteFile<tWageLine>("MzHM.dta", {Line("00002", 1)});
    for (const char* file : {"mz.hlp", "mzhm_ovl.hlp"})
        std::filesystem::copy_file(std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "mz8" / file,
                                   dir_ / "prog" / "mz8" / file);
    static std::vector<std::string> viewed;
    viewed.clear();
    Modules().Register(handover::kReportViewer, [](std::string_view name) {
        viewed.push_back(std::string(name) + ": " + CutBlanksRight(ParGet("par\\okna2.par", "fPozri Index")));
    });
    rig.script.Wait(20).Key(FunctionKey(1)).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    rig.script.Wait(20)
        .Key(FunctionKey(1))
        .Key(kAltCode + FunctionKey(1))
        .Key(kVkSpace)
        .Wait(50)
        .Key(FunctionKey(1))
        .Key(kAltCode + FunctionKey(1))
        .Key(kVkEscape)
        .Wait(20)
        .Key(kVkEscape);
    window_.ShowModal();
    Modules().Register(handover::kReportViewer, {});
    EXPECT_TRUE(messages_.messages().empty()) << messages_.messages()[0];
    // The period dialog's topic, then F1 and Alt+F1 in the list and in the
    // edit window: F1 the same topic both times, Alt+F1 two others.
    ASSERT_EQ(viewed.size(), 5u);
    EXPECT_EQ(viewed[1], viewed[3]);
    EXPECT_EQ(viewed[1].substr(0, 6), "help: ");
    EXPECT_NE(viewed[0], viewed[1]);
    EXPECT_NE(viewed[1], viewed[2]);
    EXPECT_NE(viewed[2], viewed[4]);
}

TEST_F(GrossMonthWindow, TheSortOfTheLinesForListingsAndAutomats) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    WriteFile<tWageLine>("MzHM.dta", {Line("00003", 1, "0110"), Line("00001", 13), DeletedWageLine(),
                                      Line("00002", 90), Line("00001", 22, "0105")});
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    tGrossMonthValues& v = GrossMonth();
    struct Case {
        WageSortPurpose purpose;
        int mode;
        std::vector<std::string> order;  // personal number and wage type of each line
    } const cases[] = {
        // Lines of one employee come in the engine's order of equal keys,
        // the later line first.
        {WageSortPurpose::AllLines, 0, {"00001/22", "00001/13", "00002/90", "00003/1"}},
        {WageSortPurpose::TopUpLines, 0, {"00002/90"}},
        {WageSortPurpose::Listing, 1, {"00001/13", "00001/22", "00002/90", "00003/1"}},
        {WageSortPurpose::Listing, 5, {"00001/22"}},
        {WageSortPurpose::Listing, 6, {"00003/1"}},
    };
    for (const Case& c : cases) {
        v.sortPurpose = c.purpose;
        v.sortMode = c.mode;
        EXPECT_EQ(window_.SortWageLines(222), 0);
        std::vector<std::string> order;
        if (c.purpose == WageSortPurpose::Listing) {
            for (const tWageListingItem& i : ReadFile<tWageListingItem>("Mzhm.srt"))
                order.push_back(i.line.personalNo.str() + "/" + std::to_string(i.line.wageType));
            UnlockDataFile(DataPath("Mzhm.srt"));
        } else {
            for (const tWageLine& l : ReadFile<tWageLine>("mzdy.wrk"))
                order.push_back(l.personalNo.str() + "/" + std::to_string(l.wageType));
            UnlockDataFile(DataPath("mzdy.wrk"));
        }
        EXPECT_EQ(order, c.order) << static_cast<int>(c.purpose) << " mode " << c.mode;
    }
    // A month without lines gives an empty file, held for the caller.
    std::filesystem::remove(dir_ / "data" / "Mzhm.srt");
    WriteFile<tWageLine>("MzHM.dta", {DeletedWageLine()});
    v.sortPurpose = WageSortPurpose::Listing;
    v.sortMode = 1;
    EXPECT_EQ(window_.SortWageLines(222), 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "Mzhm.srt"));
    EXPECT_EQ(Read("data/Mzhm.srt"), "");
    const std::vector<std::string> locks = Locks();
    EXPECT_NE(std::ranges::find(locks, "MZHM.SRT|01  |W"), locks.end());
    // The listing key of the name order: the name without diacritics.
    EXPECT_EQ(WageListingKey(Line("00003", 1, "0110"), 3, "CERNY JAN      "), "CERNY JAN      000030110");
    EXPECT_EQ(LineSearchKey(Line("ab01č"_cp, 1)), "AB01Č"_cp);
    // Names that differ only after the fifteenth character: by personal number.
    EXPECT_LT(WageListingKey(Line("00004", 1), 3, "NOVAKOVA MARIE "), WageListingKey(Line("00005", 1), 3, "NOVAKOVA MARIE "));

    const std::vector<std::string> choices = WageTypeChoices(65);
    ASSERT_EQ(choices.size(), 40u);
    EXPECT_EQ(choices[0], "*01 - Fix, prémie %"_cp);
    EXPECT_EQ(WageTypeChoices(23)[22], "*23 - Dovolená-čerpání nové"_cp);
    EXPECT_EQ(WageTypeChoices(23)[0][0], ' ');
}

TEST_F(GrossMonthWindow, ANewLineGetsTheKeysOfItsWageTypeAndItsExplanation) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    WriteFile<tWageLine>("MzHM.dta", {});
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    std::vector<std::string> panel;
    // The wage type's dialog confirmed as it opens; the line's F2 asks the
    // job order, confirmed as offered.
    rig.script.Key(FunctionKey(4)).Wait(100).Type("00002").Key(kVkDown).Wait(100).Type("05").Key(kVkDown).Wait(20)
        .Key(FunctionKey(2))
        .Wait(20)
        .Then([&] { panel = window_.PanelShown(); })
        .Key(FunctionKey(2))
        .Wait(20)
        .Key(FunctionKey(2))
        .Wait(20)
        .Key(kVkEscape);
    window_.ShowModal();
    ASSERT_EQ(panel.size(), 8u);
    EXPECT_EQ(panel[0].substr(0, 24), "Odpracované dny         "_cp);
    EXPECT_EQ(panel[7].substr(0, 24), "Neznámý klíč            "_cp);
    const std::vector<tWageLine> lines = ReadFile<tWageLine>("MzHM.dta");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].personalNo.str(), "00002");
    EXPECT_EQ(int{lines[0].wageType}, 5);
    EXPECT_EQ(int{lines[0].daysKey}, 1);
    EXPECT_EQ(int{lines[0].hoursKey}, 2);
    const int keys[8] = {101, 131, 102, 119, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(int{lines[0].pairs[i].key}, keys[i]) << i;
    EXPECT_EQ(GrossMonth().currentEmployee.personalNo.str(), "00002");
    EXPECT_EQ(GrossMonth().currentEmployee.dailyHours, Real48(8));
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(GrossMonthWindow, TypedKeysCheckedAgainstCodeList60) {
    const std::string summary = "Součtový klíč nelze takto vykazovat !"_cp;
    const std::string reserved = "Klíč je rezervován pro penzijní přip.nebo životní poj.."_cp;
    struct Case {
        std::string typed;
        bool escFromList;  // the list is offered and left
        bool invalid;
        std::string after;
        std::vector<std::string> messages;
    } const cases[] = {
        {"000", false, false, "000", {}},
        {"   ", false, false, "   ", {}},
        {"101", false, false, "101", {}},
        {"201", false, true, "", {summary}},
        {"219", false, true, "", {reserved}},
        {"555", true, true, "555", {}},
    };
    for (const Case& c : cases) {
        messages_.clear();
        if (c.escFromList) rig.script.Wait(20).Key(kVkEscape);
        std::string text = c.typed;
        const bool invalid = CheckSheetKey(text) || CheckBookableKey(text);
        EXPECT_EQ(invalid, c.invalid) << c.typed;
        EXPECT_EQ(text, c.after) << c.typed;
        EXPECT_EQ(messages_.messages(), c.messages) << c.typed;
    }
}

// An accountant's month through the window: three employees get a monthly
// salary, an hourly line with its overtime and a piece-work line; one line
// is corrected and an attendance absence is deleted with its days given
// back.
TEST_F(GrossMonthWindow, LinesEnteredCorrectedAndDeletedThroughTheWindow) {
    tEmployee monthly = EmployeeRecord("00001", "Adamová Jana"_cp);
    monthly.basePay = 30000;
    monthly.dailyHours = 8;
    tEmployee hourly = EmployeeRecord("00002", "Beneš Petr"_cp);
    hourly.basePay = 150;
    hourly.dailyHours = 8;
    hourly.leaveAverage = 200;
    hourly.newLeaveDays = 18;
    hourly.oldLeaveDays = 1;
    tEmployee piece = EmployeeRecord("00003", "Černý Jan"_cp);
    piece.basePay = 12.5L;
    piece.dailyHours = 8;
    WriteEmployees({monthly, hourly, piece});
    WriteStage(Stage("HM", "03", "2026", '0'));
    tWageLine absence = Line("00002", 68);
    absence.days = 5;
    WriteFile<tWageLine>("MzHM.dta", {absence});
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    const int fund = static_cast<int>(GrossMonth().monthDayFund);

    auto& s = rig.script;
    // A new line: the personal number and the wage type, then the type's
    // dialog (its typing), F2 there, F2 in the line and in the job order.
    const auto enter = [&](const std::string& pno, const std::string& type, const std::function<void()>& dialog) {
        s.Wait(20).Key(FunctionKey(4)).Wait(150).Type(pno).Key(kVkDown).Wait(150).Type(type).Key(kVkDown).Wait(20);
        dialog();
        s.Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2));
    };
    enter("00001", "01", [] {});
    enter("00002", "05", [] {});
    // Overtime of the weekday: 10 hours at 125 % of the hourly holiday average.
    enter("00002", "03", [&] { s.Key(kVkDown).Wait(150).Type("10"); });
    // Piece work: 500 pieces at the employee's rate.
    enter("00003", "08", [&] { s.Key(kVkDown).Key(kVkDown).Wait(150).Type("500"); });
    // The monthly salary corrected to 11 days.
    // The personal number of a stored line stays as it is: the edit starts
    // at the wage type, whose leaving opens the dialog.
    s.Wait(20).Key(kVkHome).Key(kVkDown).Key(kVkSpace).Wait(20).Key(kVkDown).Wait(150).Type("11");
    s.Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2));
    // The attendance absence deleted.
    s.Wait(20).Key(kVkHome).Key(FunctionKey(8)).Wait(20).Type("a");
    s.Wait(20).Then([&] {
         std::string row;
         window_.RowText(1, row);
         EXPECT_EQ(row.substr(0, 12), "Adamová Jana"_cp) << row;
     }).Key(kVkEscape);
    window_.ShowModal();

    const std::vector<tWageLine> lines = ReadFile<tWageLine>("MzHM.dta");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(IsDeletedLine(lines[0]));
    const tWageLine& salary = lines[1];
    EXPECT_EQ(salary.personalNo.str(), "00001");
    EXPECT_EQ(salary.days, 11);
    EXPECT_EQ(salary.pairs[0].amount, WholeCrowns(11 * 30000.0L / fund));
    EXPECT_EQ(int{salary.pairs[0].key}, 101);
    EXPECT_EQ(salary.jobOrder.str().substr(0, 4), "0326");
    const tWageLine& hours = lines[2];
    EXPECT_EQ(hours.rate, 150);
    EXPECT_EQ(hours.pairs[0].amount, 150 * hours.hours);
    EXPECT_EQ(hours.pairs[3].amount, WholeCrowns(150 * hours.hours * 0.25L));
    const tWageLine& overtime = lines[3];
    EXPECT_EQ(int{overtime.hoursKey}, 22);
    EXPECT_EQ(int{overtime.pairs[3].key}, 151);
    // From 2021 the holiday average is kept per hour ("MZPRD" "A").
    EXPECT_EQ(overtime.rate, 200);
    EXPECT_EQ(overtime.pairs[3].amount, 2500);
    const tWageLine& pieces = lines[4];
    EXPECT_EQ(pieces.quantity, 500);
    EXPECT_EQ(pieces.pairs[0].amount, 6250);
    // The absence's five days went back to the new balance, capped at 20.
    const tEmployee benes = Employees()[1];
    EXPECT_EQ(benes.newLeaveDays, 20);
    EXPECT_EQ(benes.oldLeaveDays, 4);
}

// The edit of a stored line shows its keys whole (the days key "001" is
// not covered by a text beside it) and the name of its own cost centre,
// not that of the line edited before.
// A line entered and deleted leaves the list at once and stays out of it
// when the month is opened again; the rows after a deleted line still
// delete and correct their own lines.
TEST_F(GrossMonthWindow, ADeletedLineLeavesTheListAndStaysOutWhenOpenedAgain) {
    WriteStage(Stage("HM", "03", "2026", '0'));
    WriteFile<tWageLine>("MzHM.dta", {Line("00002", 1), Line("00001", 1)});
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    auto& s = rig.script;
    const auto rows = [&] {
        std::vector<std::string> out;
        for (int r = 1; r <= window_.GetRowCount(); ++r) {
            std::string row;
            window_.RowText(r, row);
            out.push_back(CutBlanksRight(row.substr(0, 30)) + "|" + CutBlanks(row.substr(30, 7)));
        }
        return out;
    };
    s.Wait(20).Key(FunctionKey(4)).Wait(150).Type("00001").Key(kVkDown).Wait(150).Type("01").Key(kVkDown).Wait(20);
    s.Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2));
    s.Wait(20).Then([&] { EXPECT_EQ(window_.GetRowCount(), 3); });
    // The new line is the current one: deleted, it leaves the list.
    s.Key(FunctionKey(8)).Wait(20).Type("a").Wait(20).Then([&] {
        EXPECT_EQ(rows(), (std::vector<std::string>{"Beneš Petr|00002"_cp, "Adamová Jana|00001"_cp}));
    });
    // The first line deleted: the list goes on at the line after it, which
    // is corrected in its own place in the file.
    s.Key(kVkHome).Key(FunctionKey(8)).Wait(20).Type("a").Wait(20).Then([&] {
        EXPECT_EQ(rows(), std::vector<std::string>{"Adamová Jana|00001"_cp});
        EXPECT_EQ(window_.GetCurrentRow(), 1);
    });
    s.Key(kVkSpace).Wait(20).Key(kVkDown).Wait(150).Type("11");
    s.Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
    window_.ShowModal();
    std::vector<tWageLine> lines = ReadFile<tWageLine>("MzHM.dta");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(IsDeletedLine(lines[0]));
    EXPECT_EQ(lines[1].personalNo.str(), "00001");
    EXPECT_EQ(lines[1].days, 11);
    EXPECT_TRUE(IsDeletedLine(lines[2]));
    // Opened again: the deleted lines are still in the file, not in the list.
    window_.Finish();
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    EXPECT_EQ(rows(), std::vector<std::string>{"Adamová Jana|00001"_cp});
    EXPECT_EQ(ReadFile<tWageLine>("MzHM.dta").size(), 3u);
}

TEST_F(GrossMonthWindow, TheEditOfAStoredLineShowsItsKeysAndItsCentreName) {
    WriteStage(Stage("HM", "03", "2026", '0'));
    tCostCentre office{}, store{};
    office.centre = "00100";
    office.name = Padded("Kancelář"_cp, 30);
    store.centre = "00300";
    store.name = Padded("Sklad", 30);
    WriteFile<tCostCentre>(std::string(kCostCentreList.file), {office, store});
    std::vector<tWageLine> lines;
    for (const char* centre : {"00100", "00300"}) {
        tWageLine salary = Line(lines.empty() ? "00001" : "00002", 1);
        salary.costCentre = centre;
        salary.daysKey = 1;
        salary.days = 20;
        salary.hoursKey = 2;
        salary.hours = 160;
        lines.push_back(salary);
    }
    WriteFile<tWageLine>("MzHM.dta", lines);
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    const auto edit = [&](const std::string& centreName) {
        rig.script.Wait(20)
            .Key(kVkSpace)
            .Wait(20)
            .Then([&, centreName] {
                EXPECT_TRUE(rig.script.Shows("KL dny   001")) << rig.script.ScreenText();
                EXPECT_TRUE(rig.script.Shows("KL hod.  002")) << rig.script.ScreenText();
                EXPECT_TRUE(rig.script.Shows(centreName)) << rig.script.ScreenText();
            })
            .Key(kVkEscape)
            .Wait(20);
    };
    rig.script.Key(kVkHome);
    edit("Kancelář"_cp);
    rig.script.Key(kVkDown);
    edit("Sklad");
    rig.script.Key(kVkEscape);
    window_.ShowModal();
}

TEST_F(GrossMonthWindow, ARefusedWageTypeOrAnAbandonedDialogStoresNothing) {
    WriteStage(Stage("HM", "03", "2026", '0'));
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    auto& s = rig.script;
    // Type 33: refused, the line cannot be confirmed.
    s.Wait(20).Key(FunctionKey(4)).Wait(150).Type("00001").Key(kVkDown).Wait(150).Type("33").Key(kVkDown);
    s.Wait(20).Key(FunctionKey(2)).Wait(20).Key(kVkEscape).Type("a");
    // Type 1: the dialog left with Esc, then the line (its typing thrown
    // away after the question).
    s.Wait(20).Key(FunctionKey(4)).Wait(150).Type("00001").Key(kVkDown).Wait(150).Type("01").Key(kVkDown);
    s.Wait(20).Key(kVkEscape).Wait(20).Key(kVkEscape).Type("a");
    s.Wait(20).Key(kVkEscape);
    window_.ShowModal();
    EXPECT_TRUE(ReadFile<tWageLine>("MzHM.dta").empty());
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_EQ(messages_.messages()[0], "Chybný typ mzdy"_cp);
}

// Enter in the personal number and in the wage type: a value that exists
// is taken as typed, as Tab takes it (no list, so no second Enter can take
// another row); another value opens the list on it or the nearest one, and
// Esc there leaves the typed text, without "Chybný typ mzdy". The name
// beside the number never says NEEXISTUJE while nothing is typed.
TEST_F(GrossMonthWindow, EnterTakesATypedValueThatExistsAndOpensTheListOnAnother) {
    WriteStage(Stage("HM", "03", "2026", '0'));
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    auto& s = rig.script;
    auto edit = [&](int field) { return window_.EditForm()->Find<Edit>("Edit" + std::to_string(field)); };
    auto note = [&](int field) { return window_.EditForm()->Find<Label>("Help" + std::to_string(field)); };
    s.Wait(20).Key(FunctionKey(4)).Wait(150).Then([&] {
        ASSERT_NE(note(1), nullptr);
        EXPECT_EQ(CutBlanks(note(1)->Caption()), "");
    });
    // 00008 is nobody's: the list opens on the last number, 00003.
    s.Type("00008").Key(kVkReturn).Wait(20).Then([&] {
        ASSERT_EQ(rig.app.ActiveForm()->Name(), "fPr");
        EXPECT_EQ(fPr().GetCurrentRow(), 3);
    });
    s.Key(kVkEscape).Wait(20).Then([&] {
        EXPECT_EQ(rig.app.ActiveForm()->Name(), "fAkt");
        EXPECT_EQ(window_.GetCurrentField(), 1);
        EXPECT_EQ(edit(1)->Text().substr(0, 5), "00008");
    });
    // 00000 stands before everybody: the list opens on 00001; Enter takes it.
    s.Wait(150).Type("0").Key(kVkReturn).Wait(20).Then([&] {
        ASSERT_EQ(rig.app.ActiveForm()->Name(), "fPr");
        EXPECT_EQ(fPr().GetCurrentRow(), 1);
    });
    s.Key(kVkEscape).Wait(20);
    // 00003 exists: Enter takes it and goes on to the wage type.
    s.Wait(150).Type("00003").Key(kVkReturn).Wait(20).Then([&] {
        EXPECT_EQ(rig.app.ActiveForm()->Name(), "fAkt");
        EXPECT_EQ(window_.GetCurrentField(), 2);
        EXPECT_EQ(edit(1)->Text().substr(0, 5), "00003");
        EXPECT_EQ(note(1)->Caption().substr(0, 9), "Černý Jan"_cp);
    });
    // Type 45 has no dialog: the list opens on 40, the nearest; its Esc
    // leaves 45 in the field.
    s.Wait(150).Type("45").Key(kVkReturn).Wait(20).Then([&] {
        ASSERT_EQ(rig.app.ActiveForm()->Name(), "fVyber");
        EXPECT_EQ(fVyber().CurrentItem(), 40);
    });
    s.Key(kVkEscape).Wait(20).Then([&] {
        EXPECT_EQ(rig.app.ActiveForm()->Name(), "fAkt");
        EXPECT_EQ(window_.GetCurrentField(), 2);
        EXPECT_EQ(CutBlanks(edit(2)->Text()), "45");
    });
    // Type 34 exists: Enter takes it and opens its dialog, left with Esc;
    // the line, changed, is thrown away after the question.
    s.Wait(150).Type("34").Key(kVkReturn).Wait(20).Then([&] {
        EXPECT_NE(rig.app.ActiveForm()->Name(), "fVyber");
        EXPECT_NE(rig.app.ActiveForm()->Name(), "fAkt");
    });
    s.Key(kVkEscape).Wait(20);
    s.Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), "fAkt"); }).Key(kVkEscape).Wait(20).Type("a");
    s.Wait(20).Key(kVkEscape);
    window_.ShowModal();
    EXPECT_TRUE(ReadFile<tWageLine>("MzHM.dta").empty());
    EXPECT_TRUE(messages_.messages().empty()) << messages_.messages().front();
}

// A new line of an employee whose automat computes his wage: the automat
// question, the wage type's dialog and the job order, each confirmed or
// left. A line is stored only with the values its wage type computed; Esc
// anywhere stores nothing and keeps what was entered.
TEST_F(GrossMonthWindow, ALineIsStoredOnlyWithItsComputedValues) {
    tEmployee automat = EmployeeRecord("00001", "Adamová Jana"_cp);
    automat.grossMethod = 1;
    automat.basePay = 150;
    automat.dailyHours = 8;
    WriteEmployees({automat});
    WriteStage(Stage("HM", "03", "2026", '0'));
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    struct Case {
        const char* path;  // the keys after the wage type is left
        bool stored;
    };
    // "a" answers the question Yes; Enter takes its offered answer, No the
    // first time (which is why that case follows an Esc, answered No).
    const Case cases[] = {
        // No: back to the personal number; F2 in the line is refused at
        // the wage type and asks no job order. Esc in the line throws its
        // typing away after the question ("a").
        {"Esc F2 Esc a", false},
        {"Enter F2 Esc a", false},
        // Leaving the wage type again asks again.
        {"n Down Down a F2 F2 F2", true},
        {"a F2 F2 F2", true},
        // The dialog left: the wage type stays to be entered; F2 leaves it
        // again and asks again.
        {"a Esc F2 Esc Esc a", false},
        {"a Esc F2 a F2 F2 F2", true},
        // The job order left: back in the line with its values.
        {"a F2 F2 Esc Esc a", false},
        {"a F2 F2 Esc F2 F2", true},
    };
    auto& s = rig.script;
    std::size_t expected = 0;
    for (const Case& c : cases) {
        s.Wait(20).Key(FunctionKey(4)).Wait(150).Type("00001").Key(kVkDown).Wait(150).Type("05").Key(kVkDown);
        std::istringstream keys(c.path);
        for (std::string k; keys >> k;) {
            s.Wait(50);
            if (k == "F2") s.Key(FunctionKey(2));
            else if (k == "Esc") s.Key(kVkEscape);
            else if (k == "Enter") s.Key(kVkReturn);
            else if (k == "Down") s.Key(kVkDown);
            else s.Type(k);
        }
        if (c.stored) ++expected;
        s.Wait(50).Then([this, &c, expected] {
            const std::vector<tWageLine> lines = ReadFile<tWageLine>("MzHM.dta");
            ASSERT_EQ(lines.size(), expected) << c.path;
            if (!c.stored) return;
            const tWageLine& l = lines.back();
            EXPECT_EQ(int{l.wageType}, 5) << c.path;
            EXPECT_GT(l.hours, 0) << c.path;
            EXPECT_EQ(l.pairs[0].amount, 150 * l.hours) << c.path;
            EXPECT_EQ(l.jobOrder.str().substr(0, 4), "0326") << c.path;
        });
    }
    s.Wait(20).Key(kVkEscape);
    window_.ShowModal();
    EXPECT_EQ(ReadFile<tWageLine>("MzHM.dta").size(), expected);
}

TEST_F(GrossMonthWindow, F5ShowsTheProvisionalPayslipOfTheLinesEmployee) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    WriteFile<tWageLine>("MzHM.dta", {Line("00099", 1), Line("00002", 1)});
    std::vector<std::string> shown;
    Modules().Register(handover::kProvisionalPayslip,
                       [&] { shown.push_back(GrossMonth().currentEmployee.personalNo.str()); });
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    // In the list: the current line's employee, then a line of an unknown
    // one; in the edit window: the employee of the typed number.
    rig.script.Wait(20)
        .Key(FunctionKey(5))
        .Wait(20)
        .Key(kVkUp)
        .Wait(20)
        .Key(FunctionKey(5))
        .Wait(20)
        .Key(FunctionKey(4))
        .Wait(100)
        .Type("00003")
        .Key(kVkDown)
        .Wait(20)
        .Key(FunctionKey(5))
        .Wait(20)
        .Key(kVkEscape)
        .Type("a")
        .Wait(20)
        .Key(kVkEscape);
    window_.ShowModal();
    EXPECT_EQ(shown, (std::vector<std::string>{"00002", "00003"}));
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Toto osobní číslo není v pracovnících."_cp}));
}

// A correction of a holiday line, by Space or by Shift+F4, is stored with
// the leave it moves; one that another station changed meanwhile is
// refused, and the leave stays as the stored line took it. Shift+F4 edits
// the line under the cursor, whatever line was read last.
TEST_F(GrossMonthWindow, ACorrectionMovesTheLeaveUnlessAnotherStationChangedTheLine) {
    struct Case {
        std::string name;
        int key;
        bool meanwhile;  // another station changes the line during the edit
    };
    const Case cases[] = {
        {"Space", kVkSpace, false},
        {"Shift+F4", kShiftCode + FunctionKey(4), false},
        {"Space, changed meanwhile", kVkSpace, true},
        {"Shift+F4, changed meanwhile", kShiftCode + FunctionKey(4), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHolidayEmployee(3);
        tWageLine holiday = Line("00002", 13);
        holiday.days = 2;
        holiday.hours = 16;
        tWageLine other = Line("00002", 1);
        WriteFile<tWageLine>("MzHM.dta", {holiday, other});
        rig.script.Wait(20).Key(FunctionKey(2));
        ASSERT_TRUE(window_.OpenMonth());
        auto& s = rig.script;
        // The second line read last: the key corrects the first.
        s.Wait(20).Key(kVkEnd).Then([&] { window_.ReadRecord(2); }).Key(kVkHome).Key(c.key);
        // One day instead of two.
        s.Wait(20).Then([&] {
             Form* edit = window_.EditForm();
             ASSERT_NE(edit, nullptr);
             EXPECT_EQ(CutBlanks(edit->Find<Edit>("Edit1")->Text()), "00002");
             EXPECT_EQ(CutBlanks(edit->Find<Edit>("Edit2")->Text()), "13");
         })
            .Key(kVkDown)
            .Wait(150)
            .Type("1")
            .Key(kVkDown);
        tWageLine changed = holiday;
        changed.costCentre = "00200";
        if (c.meanwhile) s.Then([&] { WriteFile<tWageLine>("MzHM.dta", {changed, other}); });
        s.Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
        messages_.clear();
        window_.ShowModal();
        window_.Finish();
        const std::vector<tWageLine> lines = ReadFile<tWageLine>("MzHM.dta");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(std::memcmp(&lines[1], &other, sizeof other), 0);
        if (c.meanwhile) {
            EXPECT_EQ(messages_.messages(),
                      std::vector<std::string>{"Vaše opravy neplatí, větu změnil jiný uživatel"_cp});
            EXPECT_EQ(std::memcmp(&lines[0], &changed, sizeof changed), 0);
            EXPECT_EQ(Employees()[0].oldLeaveDays, 3);
            EXPECT_EQ(StrToFloatLoose(Employees()[0].oldLeaveHours.view()), 24);
        } else {
            EXPECT_EQ(messages_.messages(), std::vector<std::string>{});
            EXPECT_EQ(lines[0].personalNo.str(), "00002");
            EXPECT_EQ(lines[0].days, 1);
            // The day taken back returns to the old leave.
            EXPECT_EQ(Employees()[0].oldLeaveDays, 4);
            EXPECT_EQ(StrToFloatLoose(Employees()[0].oldLeaveHours.view()), 32);
        }
    }
}

// A line the automat made is not corrected, by Space nor by Shift+F4: each
// names the type of its own row, and no line changes.
TEST_F(GrossMonthWindow, ShiftF4RefusesWhatSpaceRefusesOnItsOwnRow) {
    WriteStage(Stage("HM", "03", "2026", '0'));
    const std::vector<tWageLine> stored = {Line("00001", 91), Line("00002", 96)};
    WriteFile<tWageLine>("MzHM.dta", stored);
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    messages_.clear();
    rig.script.Wait(20)
        .Key(kVkHome)
        .Key(kVkSpace)
        .Key(kVkDown)
        .Key(kShiftCode + FunctionKey(4))
        .Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), window_.Name()); })
        .Key(kVkEscape);
    window_.ShowModal();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Typ mzdy 91 nelze opravovat"_cp, "Typ mzdy 96 nelze opravovat"_cp}));
    const std::vector<tWageLine> lines = ReadFile<tWageLine>("MzHM.dta");
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(std::memcmp(&lines[i], &stored[i], sizeof(tWageLine)), 0) << "line " << i + 1;
}

TEST_F(GrossMonthWindow, HolidayLinesMoveTheLeaveBalancesOfTheEmployee) {
    WriteHolidayEmployee(5);
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());

    auto& s = rig.script;
    const auto leave = [&] { return Employees()[0]; };
    // A new line of the type; `dialog` types into its dialog.
    const auto enter = [&](const std::string& type, const std::function<void()>& dialog) {
        s.Wait(20).Key(FunctionKey(4)).Wait(150).Type("00002").Key(kVkDown).Wait(150).Type(type).Key(kVkDown).Wait(20);
        dialog();
        s.Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Wait(20);
    };
    // Two days of the old leave: 16 hours follow the days.
    enter("13", [&] { s.Wait(150).Type("2").Key(kVkDown); });
    s.Then([&] {
        EXPECT_EQ(leave().oldLeaveDays, 3);
        EXPECT_EQ(StrToFloatLoose(leave().oldLeaveHours.view()), 24);
    });
    // Such a line is not deleted: its storno gives the days back.
    s.Key(kVkHome).Key(FunctionKey(8)).Wait(20).Then([&] {
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_EQ(messages_.messages()[0], "Pro tento typ mzdy musíte použít storno"_cp);
    });
    enter("13", [&] { s.Wait(150).Type("-2").Key(kVkDown); });
    s.Then([&] {
        EXPECT_EQ(leave().oldLeaveDays, 5);
        EXPECT_EQ(StrToFloatLoose(leave().oldLeaveHours.view()), 40);
    });
    // A day of untaken new leave paid, then the payment deleted: its day and
    // hours come back to the new leave, which keeps at most 20 days.
    enter("21", [&] {
        s.Click("rbVyber2").Key(kVkReturn).Wait(20).Wait(150).Type("3").Key(kVkDown).Wait(150).Type("24").Key(kVkDown);
    });
    s.Then([&] {
        EXPECT_EQ(leave().newLeaveDays, 15);
        EXPECT_EQ(StrToFloatLoose(leave().newLeaveHours.view()), 120);
    });
    s.Key(kVkHome).Key(kVkDown).Key(kVkDown).Key(FunctionKey(8)).Wait(20).Type("a").Wait(20).Then([&] {
        EXPECT_EQ(leave().newLeaveDays, 18);
        EXPECT_EQ(StrToFloatLoose(leave().newLeaveHours.view()), 144);
        EXPECT_EQ(leave().oldLeaveDays, 5);
    });
    s.Key(kVkEscape);
    window_.ShowModal();
    const std::vector<tWageLine> lines = ReadFile<tWageLine>("MzHM.dta");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(int{lines[0].pairs[4].key}, 118);
    EXPECT_EQ(lines[0].pairs[4].amount, 3200);
    EXPECT_EQ(int{lines[0].daysKey}, 16);
    EXPECT_EQ(lines[1].days, -2);
    EXPECT_TRUE(IsDeletedLine(lines[2]));
}

// Untaken leave paid out is paid at the employee's average valid now, the
// old leave's days too, not at the old leave's average of the year before
// (labour code 262/2006 Sb. § 222(2) with § 351 and § 352).
TEST_F(GrossMonthWindow, UntakenLeavePaidOutAtTheCurrentAverageForEitherLeave) {
    WriteHolidayEmployee(5);
    tEmployee e = Employees()[0];
    e.oldLeaveAverage = "180.00";
    WriteEmployees({e});
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth());
    auto& s = rig.script;
    for (const char* leave : {"rbVyber1", "rbVyber2"})
        s.Wait(20).Key(FunctionKey(4)).Wait(150).Type("00002").Key(kVkDown).Wait(150).Type("21").Key(kVkDown)
            .Wait(20).Click(leave).Key(kVkReturn).Wait(150).Type("2").Key(kVkDown).Wait(150).Type("16").Key(kVkDown)
            .Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Wait(20);
    s.Key(kVkEscape);
    window_.ShowModal();
    const std::vector<tWageLine> lines = ReadFile<tWageLine>("MzHM.dta");
    ASSERT_EQ(lines.size(), 2u);
    for (const tWageLine& line : lines) {
        EXPECT_EQ(static_cast<double>(line.rate), 200);
        EXPECT_EQ(int{line.pairs[4].key}, 173);
        EXPECT_EQ(static_cast<double>(line.pairs[4].amount), 3200);
    }
    EXPECT_EQ(Employees()[0].oldLeaveDays, 3);
    EXPECT_EQ(Employees()[0].newLeaveDays, 16);
}

}  // namespace
}  // namespace zido::testing
