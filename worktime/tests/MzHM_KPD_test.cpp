// The working-time account's gross-wage window through the script front
// end: the opening of its month, the lines of its employees entered,
// refused and deleted, its meal vouchers, the sort of its lines and the
// locks that other stations wait for.
#include "worktime/MzHM_KPD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>

#include "app/shell/Prog_submenus.h"
#include "employees/MzPS.h"
#include "employees/tests/employee_fixture.h"
#include "gross/GrossPeriod.h"
#include "gross/MealVouchers.h"
#include "gross/MzObd.h"
#include "gross/WageLineEntry.h"
#include "gross/WageLineExplanation.h"
#include "gross/tests/line_texts_fixture.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "registers/CodeListLookup.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/text.h"
#include "services/records/WorkingTimeAccount.h"
#include "ui/base/Handovers.h"
#include "worktime/tests/kpd_listing.h"

namespace zido::testing {
namespace {

using namespace forms;

tProcessingStage Stage(std::string_view stage, std::string_view month, std::string_view year, char step) {
    return {stage, month, year, step};
}

tEmployee Person(const std::string& pno, const std::string& name, int method, long double basePay) {
    tEmployee e = EmployeeRecord(pno, name);
    e.grossMethod = static_cast<std::uint8_t>(method);
    e.basePay = basePay;
    e.dailyHours = 8;
    e.leaveDate = "00000000";
    return e;
}

tWageLine Line(const std::string& pno, int type, const std::string& days = "    ") {
    tWageLine l = EmptyWageLine();
    l.personalNo = pno;
    l.wageType = static_cast<std::uint16_t>(type);
    l.fromToDays = days;
    return l;
}

class KpdWindow : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        tEmployee adamova = Person("00001", "Adamová Jana"_cp, 6, 30000);
        adamova.supplement1Key = 372;
        adamova.supplement1 = 100;
        tEmployee apprentice = Person("00003", "Černý Jan"_cp, 6, 150);
        apprentice.education = "UČEŇ"_cp;
        WriteEmployees({adamova, Person("00002", "Beneš Petr"_cp, 5, 25000), apprentice});
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("001", "Odpracované dny"_cp), SheetKey("101", "Základní mzda"_cp),
                                          SheetKey("372", "Stravenky")});
        WriteFile<tStandingItem>("PS.dta", {});
        InstallCodeListLookups();
        InstallLegalTable();
    }
    void TearDown() override {
        window_.Finish();
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    void WriteStage(const tProcessingStage& s) { WriteFile<tProcessingStage>("MZRozpr.dta", {s}); }
    std::string StageText() {
        const std::vector<tProcessingStage> v = ReadFile<tProcessingStage>("MZRozpr.dta");
        if (v.size() != 1) return "records: " + std::to_string(v.size());
        return v[0].stage.str() + " " + v[0].month.str() + "/" + v[0].year.str() + " " + v[0].step;
    }
    // The protocol's lines of the period.
    std::vector<std::string> PeriodLines() {
        std::vector<std::string> out;
        for (const tProtocolRecord& r : ReadFile<tProtocolRecord>("PROTOKOL.PRT"))
            if (const std::string line = r.line.str(); line.find("Období : "_cp) != std::string::npos)
                out.push_back(line.substr(line.find("Období : "_cp)));
        return out;
    }
    // Opens May 2026 (the period dialog confirmed as offered) over the lines.
    void OpenMay(const std::vector<tWageLine>& lines) {
        WriteStage(Stage("HM", "05", "2026", '0'));
        WriteFile<tWageLine>("MZ052026.dta", lines);
        rig.script.Wait(20).Key(FunctionKey(2));
        ASSERT_TRUE(window_.OpenMonth(0));
    }
    std::vector<tWageLine> MayLines() { return ReadFile<tWageLine>("MZ052026.dta"); }
    // A new line: the personal number and the wage type, the type's dialog
    // (`dialog` types into it), F2 there, F2 in the line and in the form of
    // the job order.
    void Enter(const std::string& pno, const std::string& type, const std::function<void()>& dialog = [] {}) {
        auto& s = rig.script;
        s.Wait(20).Key(FunctionKey(4)).Wait(150).Type(pno).Key(kVkDown).Wait(150).Type(type).Key(kVkDown).Wait(20);
        dialog();
        s.Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2));
    }
    // Types into the current field of a dialog after moving down `down` fields.
    void TypeAt(int down, const std::string& text) {
        for (int i = 0; i < down; ++i) rig.script.Key(kVkDown);
        rig.script.Wait(150).Type(text);
    }

    ScopedModules modules_;
    TfMzHM_KPD window_;
};

// The main window's "KONTO PRACOVNÍ DOBY", its first item, the period and
// a line of a monthly wage; the items not built yet say so and the menu
// comes back.
TEST_F(KpdWindow, TheAccountsGrossWagesFromTheMainWindowsMenu) {
    InstallSubmenuCommands();
    InstallWorkingTimeGross();
    WriteStage(Stage("HM", "04", "2026", '0'));
    auto& s = rig.script;
    s.Wait(20).DoubleClick("rbVyber3").Wait(20).DoubleClick("rbVyber1").Wait(20).Key(FunctionKey(2));
    Enter("00001", "01");
    s.Wait(20).Key(kVkEscape).Wait(20).Key(kVkEscape);
    (*Modules().Find(handover::kWorkingTimeMenuCommand))();
    EXPECT_TRUE(s.Finished());
    EXPECT_EQ(StageText(), "HM 04/2026 0");
    const std::vector<tWageLine> lines = ReadFile<tWageLine>("MZ042026.dta");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].personalNo.str(), "00001");
    EXPECT_EQ(lines[0].pairs[0].amount, 30000);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{NotAvailableText("Vyhodnocení konta prac.doby"_cp)});
}

TEST_F(KpdWindow, TheOpeningOfTheAccountsMonth) {
    const std::string thisYear = "20" + TodayText().substr(6, 2);
    struct Case {
        const char* what;
        std::optional<tProcessingStage> stored;
        int mode;
        std::function<void(ScriptFrontEnd&)> person;
        std::string stage;
        std::string file;
        bool protocol;
    };
    const auto confirm = [](ScriptFrontEnd& s) { s.Wait(20).Key(FunctionKey(2)); };
    const auto nothing = [](ScriptFrontEnd&) {};
    const Case cases[] = {
        {"a finished closing moves on to January", Stage("NR", "12", "2025", 'P'), 0, confirm, "HM 01/2026 0",
         "MZ012026.dta", true},
        // A closing under way keeps its record and its month.
        {"an unfinished closing", Stage("NR", "11", "2025", 'K'), 0, nothing, "NR 11/2025 K", "MZ112025.dta", false},
        {"F2 in the dialog keeps the stored month", Stage("HM", "04", "2026", '0'), 0,
         [](ScriptFrontEnd& s) { s.Wait(20).Key(FunctionKey(2)); }, "HM 04/2026 0", "MZ042026.dta", true},
        {"another month chosen", Stage("HM", "04", "2026", '0'), 0,
         [](ScriptFrontEnd& s) { s.Wait(100).Type("06").Key(FunctionKey(2)); }, "HM 06/2026 0", "MZ062026.dta", true},
        {"mode 1 takes the stored month", Stage("CM", "06", "2026", 'E'), 1, nothing, "CM 06/2026 E", "MZ062026.dta",
         false},
        {"mode 1 without a stage record writes none", std::nullopt, 1, nothing, "records: 0",
         "MZ01" + thisYear + ".dta", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "data" / "MZRozpr.dta");
        std::filesystem::remove(dir_ / "data" / "PROTOKOL.PRT");
        if (c.stored) WriteStage(*c.stored);
        c.person(rig.script);
        ASSERT_TRUE(window_.OpenMonth(c.mode));
        EXPECT_EQ(StageText(), c.stage);
        EXPECT_EQ(GrossMonth().lineFile, c.file);
        EXPECT_EQ(PeriodLines().size(), c.protocol ? 1u : 0u);
        // The key names serve the listings in either mode.
        EXPECT_EQ(GrossMonth().keyNames[101], "Základní mzda           "_cp);
        EXPECT_TRUE(window_.StageLocked());
        window_.Finish();
        EXPECT_TRUE(Locks().empty());
    }
    // Esc in the dialog confirms no period: nothing opens, the stage stays.
    WriteStage(Stage("HM", "04", "2026", '0'));
    rig.script.Wait(20).Key(kVkEscape);
    EXPECT_FALSE(window_.OpenMonth(0));
    EXPECT_EQ(StageText(), "HM 04/2026 0");
    EXPECT_TRUE(Locks().empty());
    const tMonthCounts may = CountMonth(6, 2026);
    WriteStage(Stage("HM", "06", "2026", '0'));
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth(0));
    EXPECT_EQ(PeriodLines().back(), CutBlanks(PeriodProtocolLine("06", "2026", may.workingDays, may.weekdayHolidays)));
}

// The account's month file of the chosen period cannot be opened (a folder
// stands in its place): the failure is told and the window closes with
// every lock it took released, the stage lock among them.
TEST_F(KpdWindow, AMonthFileThatCannotBeOpenedClosesTheWindow) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    std::filesystem::create_directories(dir_ / "data" / "MZ042026.dta");
    rig.script.Wait(20).Key(FunctionKey(2));
    EXPECT_FALSE(window_.OpenMonth(0));
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_EQ(messages_.messages().size(), 1u) << ::testing::PrintToString(messages_.messages());
    EXPECT_NE(messages_.messages()[0].find("otvira soubor: MZ042026.dta err"), std::string::npos)
        << messages_.messages()[0];
    EXPECT_FALSE(window_.StageLocked());
    EXPECT_TRUE(Locks().empty()) << ::testing::PrintToString(Locks());
}

TEST_F(KpdWindow, FebruaryOfALeapYearAndOfTheNextInOneRun) {
    for (const auto& [year, days] : {std::pair{"2028", 29}, std::pair{"2027", 28}}) {
        WriteStage(Stage("HM", "02", year, '0'));
        rig.script.Wait(20).Key(FunctionKey(2));
        ASSERT_TRUE(window_.OpenMonth(0));
        EXPECT_EQ(GrossMonth().periodWorkAndRestDays, days) << year;
        window_.Finish();
    }
}

TEST_F(KpdWindow, Year2007IsAskedAgain) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    rig.script.Wait(20).Key(kVkDown).Wait(100).Type("2007").Key(FunctionKey(2)).Wait(20).Then([&] {
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Tento program používejte počínaje rokem 2008."_cp});
        EXPECT_EQ(fMzObd().FieldEdit(2)->Text(), "2007");
    });
    rig.script.Key(kVkEscape);
    EXPECT_FALSE(window_.OpenMonth(0));
    EXPECT_EQ(StageText(), "HM 04/2026 0");
}

// A month of the account through the window: a monthly wage, a driver's
// line with its two further lines, a deleted line, and the list's names.
TEST_F(KpdWindow, LinesEnteredAndDeletedThroughTheWindow) {
    OpenMay({Line("00099", 1)});
    Enter("00001", "01");
    Enter("00001", "11", [&] {
        TypeAt(2, "100");
        TypeAt(1, "5");
        TypeAt(1, "2");
        TypeAt(1, "100");
        TypeAt(2, "3");
        TypeAt(1, "80");
    });
    std::string unknown;
    rig.script.Wait(20).Then([&] { window_.RowText(1, unknown); });
    rig.script.Key(kVkHome).Key(FunctionKey(8)).Wait(20).Type("a");
    // The deleted line stays in the account's list.
    std::string deleted;
    rig.script.Wait(20).Then([&] { window_.RowText(1, deleted); });
    // A driver's line is not corrected.
    rig.script.Wait(20).Key(kVkDown).Key(kVkDown).Key(kVkSpace).Wait(20).Key(kVkEscape);
    window_.ShowModal();
    EXPECT_EQ(unknown.substr(0, 20), "NEZNÁMÉ"_cp + std::string(13, ' '));
    EXPECT_EQ(deleted.substr(0, 20), "NEZNÁMÉ"_cp + std::string(13, ' '));
    EXPECT_NE(deleted.find("ZRUŠ."_cp), std::string::npos) << deleted;
    const std::vector<tWageLine> lines = MayLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(IsDeletedLine(lines[0]));
    const tWageLine& wage = lines[1];
    EXPECT_EQ(int{wage.wageType}, 1);
    EXPECT_EQ(int{wage.daysKey}, 1);
    EXPECT_EQ(int{wage.pairs[0].key}, 101);
    EXPECT_EQ(wage.pairs[0].amount, 30000);
    EXPECT_EQ(wage.jobOrder.str().substr(0, 4), "0526");
    struct Expected {
        int key1;
        long double amount1;
        long double rate;
        int key8;
        long double amount8;
    } const driver[] = {{116, 500, 5, 70, 100}, {114, 200, 100, 30, 2}, {117, 240, 80, 28, 3}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const tWageLine& l = lines[static_cast<std::size_t>(i) + 2];
        EXPECT_EQ(int{l.wageType}, 11);
        EXPECT_EQ(l.personalNo.str(), "00001");
        EXPECT_EQ(int{l.pairs[0].key}, driver[i].key1);
        EXPECT_EQ(l.pairs[0].amount, driver[i].amount1);
        EXPECT_EQ(l.rate, driver[i].rate);
        EXPECT_EQ(int{l.pairs[7].key}, driver[i].key8);
        EXPECT_EQ(l.pairs[7].amount, driver[i].amount8);
    }
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Typ mzdy 11 nelze opravovat"_cp});
}

// On the terminal of 80 x 24 cells the correction of a line shows every
// field of the account at its own place, the days and the hours on the row
// where the gross wages head their results, the result lines beside the
// fields; no text stands over another, and the hidden fields are not shown.
// The key lines name only the keys the account has.
TEST_F(KpdWindow, TheAccountsFieldsStandAtTheirPlacesOn80x24) {
    tWageLine line = Line("00001", 1);
    line.daysKey = 1;
    line.days = Real48(20);
    line.hoursKey = 2;
    line.hours = Real48(160);
    line.pairs[0] = {101, Real48(30000)};
    rig.script.Resize({80, 24});
    OpenMay({line});
    std::string list, edit;
    std::vector<std::string> panel;
    rig.script.Wait(20).Then([&] { list = rig.script.ScreenText(); }).Key(kVkSpace).Wait(50);
    // Leaving the wage type opens its dialog; left with Esc, the results
    // are drawn. The line's keys were written anew: the changes are given
    // up.
    rig.script.Key(kVkDown).Wait(50).Key(kVkEscape).Wait(50).Then([&] {
        edit = rig.script.ScreenText();
        panel = window_.PanelShown();
    });
    rig.script.Key(kVkEscape).Wait(20).Type("a").Wait(20).Key(kVkEscape);
    window_.ShowModal();

    std::vector<std::string> rows;
    for (std::size_t from = 0; from <= edit.size();) {
        const std::size_t end = std::min(edit.find('\n', from), edit.size());
        rows.push_back(edit.substr(from, end - from));
        from = end + 1;
    }
    // The first row from `from` on that holds the text.
    auto rowOf = [&](const std::string& text, int from = 0) {
        for (std::size_t r = static_cast<std::size_t>(from); r < rows.size(); ++r)
            if (rows[r].find(text) != std::string::npos) return static_cast<int>(r);
        return -1;
    };
    // The fields of one row of the account's layout, each caption with its
    // value whole, in their order from the left; the rows from the top (the
    // edit window shows them in cells of the terminal's own height).
    const std::vector<std::vector<std::string>> layout = {
        {"KL dny   001", "Dny            20.0"},
        {"KL hod.  002", "Hodiny        160.00"},
        {"Sazba        "},
        {"Množství     "_cp},
        {"%            "},
        {"KL z.mz. 101", "Základ.mzda    30000.00"_cp},
        {"KL prém. 131"_cp, "Prémie       "_cp},
        {"KL os.oh. 102", "Osobní ohod. "_cp},
        {"KL přípl. 000"_cp, "Příplatek    "_cp},
        {"KL dovol.", "Dovolená     "_cp},
        {"KL soc.d.", "Soc.dávky    "_cp},
        {"KL náhr. "_cp, "Náhrady      "_cp},
        {"KL ost.  ", "Ostatní      "_cp},
        {"Nemoc.lístek "_cp},
    };
    int previous = rowOf("TM 01");
    ASSERT_GE(previous, 0) << Cp1250ToUtf8(edit);
    for (const auto& fields : layout) {
        const int row = rowOf(fields.front(), previous + 1);
        // The edit window scrolls down to the rows below the screen.
        if (row < 0 && previous == static_cast<int>(rows.size()) - 3) break;
        EXPECT_GT(row, previous) << Cp1250ToUtf8(fields.front()) << "\n" << Cp1250ToUtf8(edit);
        std::size_t column = 0;
        for (const std::string& f : fields) {
            const std::size_t at = row >= 0 ? rows[static_cast<std::size_t>(row)].find(f, column) : std::string::npos;
            EXPECT_NE(at, std::string::npos) << Cp1250ToUtf8(f) << "\n" << Cp1250ToUtf8(edit);
            if (at != std::string::npos) column = at + f.size();
        }
        previous = row;
    }
    // Every result line whole, right of every field.
    for (const std::string& line : panel) {
        const std::string text = CutBlanksRight(line);
        if (text.empty()) continue;
        const int row = rowOf(text);
        EXPECT_GE(row, 0) << Cp1250ToUtf8(text) << "\n" << Cp1250ToUtf8(edit);
    }
    // The results of a monthly wage beside the fields, under no heading.
    EXPECT_EQ(edit.find("VÝSLEDEK"_cp), std::string::npos) << Cp1250ToUtf8(edit);
    EXPECT_NE(edit.find("Základní mzda"_cp), std::string::npos) << Cp1250ToUtf8(edit);
    for (const std::string& hidden : {std::string("xxx "), std::string("Rez "), "Zakázka"_cp})
        EXPECT_EQ(edit.find(hidden), std::string::npos) << Cp1250ToUtf8(hidden) << "\n" << Cp1250ToUtf8(edit);
    EXPECT_EQ(edit.find("F5="), std::string::npos) << Cp1250ToUtf8(edit);
    EXPECT_EQ(edit.find("F6=prům"_cp), std::string::npos) << Cp1250ToUtf8(edit);
    // The list's key line.
    EXPECT_NE(list.find("F8=zruš F9=zruš automat"_cp), std::string::npos) << Cp1250ToUtf8(list);
    for (const char* none : {"F5=", "F7=", "^F7="})
        EXPECT_EQ(list.find(none), std::string::npos) << none << "\n" << Cp1250ToUtf8(list);
}

TEST_F(KpdWindow, TheWindowRefusesOtherEmployeesAndTypes) {
    struct Case {
        const char* pno;
        const char* type;
        std::string message;
    } const cases[] = {
        {"00002", nullptr, "Tento pracovník nemá nastaveno konto pracovní doby, t.j.způsob výpočtu HM 6."_cp},
        {"00099", nullptr, "Toto osobní číslo není v pracovnících."_cp},
        {"00001", "13", "Chybný typ mzdy"_cp},
        {"00001", "21", "Chybný typ mzdy"_cp},
        {"00001", "00", "Chybný typ mzdy"_cp},
    };
    OpenMay({});
    auto& s = rig.script;
    std::vector<std::string> told;
    for (const Case& c : cases) {
        s.Wait(20).Key(FunctionKey(4)).Wait(150).Type(c.pno).Key(kVkDown).Wait(20);
        if (c.type) s.Wait(130).Type(c.type).Key(kVkDown).Wait(20);
        s.Then([&] {
            told.push_back(messages_.messages().empty() ? std::string() : messages_.messages().front());
            messages_.clear();
        });
        // The line's typing is thrown away (a number typed again into the
        // emptied field makes it a change to be thrown away).
        if (!c.type) s.Wait(150).Type("00001");
        s.Key(kVkEscape).Wait(20).Type("a");
    }
    s.Wait(20).Key(kVkEscape);
    window_.ShowModal();
    EXPECT_TRUE(MayLines().empty());
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.push_back(c.message);
    EXPECT_EQ(told, expected);
}

// The wage-type field of a stored line keeps its type, the account's types
// open their dialogs, and an apprentice books under the account's keys.
TEST_F(KpdWindow, TheLineChecksOfTheAccount) {
    GrossMonth().wageTable = WageTypeTable::WorkingTime;
    StubTypeDialogs dialogs;
    dialogs.InstallStub();
    struct Case {
        int storedType;
        const char* typed;
        bool invalid;
        int shown;
        std::vector<std::string> messages;
    } const cases[] = {
        {1, "02", false, 1, {"Typ mzdy měnit nemůžete."_cp}},
        {-1, "29", false, 29, {}},
        {-1, "17", false, 17, {}},
        {-1, "39", true, 0, {"Chybný typ mzdy"_cp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages_.clear();
        dialogs.shown = 0;
        FakeLine line;
        line.existing = c.storedType >= 0;
        line.texts[line_field::kWageType] = c.typed;
        const tWageTypeExit exit = LeaveWageTypeField(line, c.storedType, false);
        EXPECT_EQ(exit.invalid, c.invalid);
        EXPECT_EQ(dialogs.shown, c.shown);
        EXPECT_EQ(messages_.messages(), c.messages);
    }
    GrossMonth().currentEmployee = Employees()[2];
    FakeLine line;
    line.texts[line_field::kWageType] = "03";
    std::string last;
    // The job order's form confirmed as offered.
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(ConfirmLine(line, last));
    EXPECT_EQ(line.Key(12) * 1000000 + line.Key(14) * 1000 + line.Key(16), 163164165);
}

TEST_F(KpdWindow, TheAccountsWageTypesOfTheirOwn) {
    GrossMonth().wageTable = WageTypeTable::WorkingTime;
    GrossMonth().periodHolidays = 2;
    GrossMonth().holidayPerHourSwitch = 'A';
    tEmployee e = Person("00001", "Adamová Jana"_cp, 6, 30000);
    e.leaveAverage = 150;
    TakeLineEmployee(e);
    StubTypeDialogs dialogs;
    dialogs.InstallStub();
    struct Case {
        const char* type;
        std::map<int, long double> typed;
        std::vector<std::pair<int, long double>> values;  // line field and its value
    } const cases[] = {
        {"04", {{1, 4}, {2, 150}, {3, 30}}, {{6, 4}, {9, 150}, {11, 30}, {19, 180}}},
        {"29", {}, {{6, 2}, {9, 1200}, {24, 154}, {25, 2400}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        dialogs.typed = c.typed;
        FakeLine line;
        line.texts[line_field::kWageType] = c.type;
        ASSERT_TRUE(ComputeWageLine(line));
        for (const auto& [field, value] : c.values) EXPECT_EQ(line.Number(field), value) << field;
    }
    // A driver's dialog left with Esc leaves the basic wage as it is: the
    // kilometres of an earlier line are not this line's.
    PendingDriverValues() = {100, 5, 0, 0, 0, 0};
    dialogs.esc = true;
    FakeLine driver;
    driver.texts[line_field::kWageType] = "11";
    EXPECT_FALSE(ComputeWageLine(driver));
    EXPECT_EQ(driver.Text(line_field::PairAmount(1)), "");
    for (const auto& [field, key] : DefaultKeys(11, false, LeaveChoice::None, WageTypeTable::WorkingTime))
        EXPECT_NE(field, line_field::PairAmount(1));
    dialogs.esc = false;
    // The universal key's value goes to the field of its key; the account
    // books 148 as a supplement and 263 nowhere but in pair 8.
    struct Placed {
        const char* key;
        int keyField;
    } const placed[] = {{"113", 12}, {"148", 18}, {"263", 26}, {"300", 26}};
    for (const Placed& p : placed) {
        FakeLine line;
        line.texts[26] = p.key;
        line.texts[27] = "500.00";
        PlaceKeyedValue(line);
        EXPECT_EQ(line.Text(p.keyField), p.key);
        EXPECT_EQ(line.Number(p.keyField + 1), 500) << p.key;
    }
    using Keys = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(DefaultKeys(4, false, LeaveChoice::None, WageTypeTable::WorkingTime), (Keys{{5, "032"}, {18, "129"}}));
    const PanelSource source{[](int) { return std::string(); }, [](int) { return std::string(24, ' '); }};
    for (const auto& [type, lines] : {std::pair{5, 8u}, std::pair{6, 7u}, std::pair{12, 7u}, std::pair{29, 2u}})
        EXPECT_EQ(ExplanationPanel(type, source, {}, WageTypeTable::WorkingTime).size(), lines) << type;
    // The account's list of types, the type in the field marked.
    const std::vector<std::string> offered = WageTypeChoices(29, WageTypeTable::WorkingTime);
    ASSERT_EQ(offered.size(), 17u);
    EXPECT_EQ(offered[2], " 03 - Příplatky"_cp);
    EXPECT_EQ(offered[16], "*29 - Náhrady za svátky"_cp);
}

TEST_F(KpdWindow, MealVoucherDaysOfTheAccount) {
    tGrossMonthValues month;
    month.wageTable = WageTypeTable::WorkingTime;
    month.month = "05";
    month.year = "2026";
    month.periodWorkingDays = 21;
    month.periodHolidays = 2;
    struct Case {
        long double basePay;
        int daysKey;
        long double days;
        int expected;
    } const cases[] = {
        {30000, 1, 23, 21},  // a monthly salary: at most the working days
        {30000, 1, 20, 20},  // no holidays taken off
        {150, 1, 23, 23},    // an hourly wage: the days as entered
        {30000, 31, 5, 0},   // only days key 1 counts
    };
    for (const Case& c : cases) {
        const tEmployee e = Person("00001", "A", 6, c.basePay);
        tWageLine l = Line("00001", 1);
        l.daysKey = static_cast<std::uint16_t>(c.daysKey);
        l.days = c.days;
        EXPECT_EQ(MealDays(e, std::vector<tWageLine>{l}, {}, month), c.expected) << c.basePay << " " << c.days;
    }
}

TEST_F(KpdWindow, F6WritesTheVouchersAndCtrlF6SetsThemToZero) {
    tWageLine worked = Line("00001", 1);
    worked.daysKey = 1;
    worked.days = 23;
    OpenMay({worked});
    JobSet(kVoucherKeySetting, "372");
    auto& s = rig.script;
    // Esc in the form: nothing written, the key kept.
    s.Wait(20).Key(FunctionKey(6)).Wait(100).Type("999").Key(kVkEscape);
    s.Wait(20).Then([&] {
        EXPECT_EQ(JobGet(kVoucherKeySetting), "372");
        EXPECT_TRUE(ReadFile<tStandingItem>("PS.dta").empty());
        EXPECT_TRUE(messages_.messages().empty());
    });
    // F6 confirmed: the item, then the standing items shown.
    s.Key(FunctionKey(6)).Wait(20).Key(FunctionKey(2)).Wait(20).Then([&] {
        EXPECT_EQ(rig.app.ActiveForm(), &fMzPS());
    });
    s.Key(kVkEscape).Wait(20).Key(kCtrlCode + FunctionKey(6)).Wait(20).Key(FunctionKey(2));
    s.Wait(20).Key(kVkEscape);
    window_.ShowModal();
    const std::vector<tStandingItem> items = ReadFile<tStandingItem>("PS.dta");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].personalNo.str(), "00001");
    EXPECT_EQ(int{items[0].key}, 372);
    EXPECT_EQ(items[0].amount, 0);
    // A monthly salary: 23 days entered, the working days of May paid.
    const std::string sum = std::to_string(GrossMonth().periodWorkingDays * 100) + ".00";
    ASSERT_EQ(messages_.messages().size(), 2u);
    EXPECT_TRUE(messages_.messages()[0].starts_with("Počet zápisů :   1"_cp)) << messages_.messages()[0];
    EXPECT_NE(messages_.messages()[0].find(sum), std::string::npos) << messages_.messages()[0];
    EXPECT_TRUE(messages_.messages()[1].starts_with("Počet zrušených zápisů :   1"_cp));
    EXPECT_NE(messages_.messages()[1].find(sum), std::string::npos);
    // The standing items are free again.
    for (const std::string& lock : Locks()) EXPECT_FALSE(lock.starts_with("GLOB_PS")) << lock;
}

TEST_F(KpdWindow, F6WhileAnotherStationMaintainsTheStandingItems) {
    OpenMay({});
    OtherStationHolds("GLOB_PS", 'W');
    rig.script.Wait(20).Key(FunctionKey(6)).Wait(20).Key(kCtrlCode + FunctionKey(6)).Wait(20).Key(kVkEscape);
    window_.ShowModal();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>(2, "Aktualizaci PS užívá právě jiný uživatel"_cp));
}

// The sort of the lines for the listings: the module file sort's
// parameters, the order kinds, equal keys last-added first, deleted lines
// never sorted.
TEST_F(KpdWindow, TheSortedOrderOfTheLines) {
    const SortParams p = WageSortParams(222);
    EXPECT_EQ(p.memoryBudget, 32'000'000);
    EXPECT_EQ(p.runLimit, 250'000);
    EXPECT_EQ(p.recordLimit, 10'000'000);
    EXPECT_EQ(p.equalKeys, EqualKeys::LastAddedFirst);
    tWageLine first = Line("00001", 1, "0105"), second = Line("00001", 2, "0105");
    OpenMay({Line("00001", 1, "0620"), first, DeletedWageLine(), Line("00003", 1, "0101"), second});
    struct Case {
        int mode;
        std::vector<std::string> order;  // personal number and type of each sorted line
    } const cases[] = {
        {3, {"00001 2", "00001 1", "00001 1", "00003 1"}},
        {1, {"00001 2", "00001 1", "00001 1", "00003 1"}},
        {5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GrossMonth().sortPurpose = WageSortPurpose::Listing;
        GrossMonth().sortMode = c.mode;
        EXPECT_EQ(window_.SortWageLines(222), 0);
        UnlockDataFile(DataPath(kWageSortFile));
        std::vector<std::string> order;
        for (const tWageListingItem& item : ReadFile<tWageListingItem>("Mzhm.srt"))
            order.push_back(item.line.personalNo.str() + " " + std::to_string(int{item.line.wageType}) + " " +
                            item.line.fromToDays.str());
        std::vector<std::string> expected = c.order;
        // The days of each: two lines of 1 May (the later first), then June.
        const char* days[] = {"0105", "0105", "0620", "0101"};
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] += std::string(" ") + days[i];
        EXPECT_EQ(order, expected);
    }
}

// The net-wage run's listing: each employee's month totals in personal-
// number order, the cancelled line left out, the other hours (type 3) and
// pair 8 under key 34 outside them, the public holidays (type 29) in hours
// by the working day (none for an employee missing from the list).
TEST_F(KpdWindow, TheNetRunsListingWritesTheMonthTotalsOfEachEmployee) {
    auto line = [](const std::string& pno, int type, long double days, long double hours,
                   std::initializer_list<std::pair<int, tWagePair>> pairs) {
        tWageLine l = Line(pno, type);
        l.days = Real48(days);
        l.hours = Real48(hours);
        for (const auto& [at, pair] : pairs) l.pairs[at] = pair;
        return l;
    };
    WriteStage(Stage("CM", "05", "2026", 'C'));
    WriteFile<tWageLine>("MZ052026.dta",
                         {line("00003", 1, 12, 100, {{0, {101, Real48(15000)}}, {6, {150, Real48(500)}},
                                                     {7, {34, Real48(700)}}}),
                          line("00009", 1, 1, 8, {{0, {101, Real48(1000)}}}),
                          line("00001", 1, 20, 160, {{0, {101, Real48(30000)}}}), DeletedWageLine(),
                          line("00001", 3, 0, 10, {{1, {110, Real48(2000)}}}),
                          line("00001", 29, 2, 0, {{6, {150, Real48(1500)}}}),
                          line("00009", 29, 1, 0, {{6, {150, Real48(200)}}})});
    Write("mzkpd.wrk", "last month's");
    ASSERT_TRUE(window_.OpenMonth(1));
    ASSERT_TRUE(window_.WriteMonthTotals());
    window_.Finish();
    auto totals = [](const std::string& pno, long double worked, long double earned, long double holidayHours,
                     long double compensation) {
        tKpdMonthTotals t{};
        t.personalNo = pno;
        t.workedHours = Real48(worked);
        t.earnedWage = Real48(earned);
        t.holidayHours = Real48(holidayHours);
        t.holidayCompensation = Real48(compensation);
        return std::string(reinterpret_cast<const char*>(&t), sizeof t);
    };
    EXPECT_EQ(Read("mzkpd.wrk"), totals("00001", 160, 32000, 16, 1500) + totals("00003", 100, 15000, 0, 500) +
                                     totals("00009", 8, 1000, 0, 200));
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_TRUE(Locks().empty());
}

// The account's sorted listings from the window's menu, line for line
// against listings kept beside the tests: the from-to days ("0315" as
// 03-15, a single digit as stored), the rate masks (1 200 whole, 850 and
// 850.50 with decimals), pair 8 in the line total under key 35 but not 34
// or 300, the other hours of type 3 under the subtotal, the key list
// without pairs 5 and 6 and its continuation line, keys 302 + 304 in the
// month's recapitulation, the job-order listing, and the listing in the
// order of entry.
TEST_F(KpdWindow, TheAccountsSortedListings) {
    WriteFile<tSheetKey>("CI60.DTA",
                         {SheetKey("001", "Odpracované dny"_cp), SheetKey("002", "Odpracované hodiny"_cp),
                          SheetKey("022", "Hodiny přesčasu"_cp), SheetKey("034", "Náhrada nepočítaná"_cp),
                          SheetKey("035", "Odměna mimořádná"_cp), SheetKey("101", "Základní mzda"_cp),
                          SheetKey("103", "Dovolená"_cp), SheetKey("131", "Prémie"_cp),
                          SheetKey("140", "Náhrada za svátek"_cp), SheetKey("151", "Příplatek přesčas"_cp),
                          SheetKey("300", "Srážka"_cp), SheetKey("302", "Zvýšení základu ZP"_cp),
                          SheetKey("304", "Vyměř.základ ZP"_cp)});
    auto line = [](const std::string& pno, int type, const std::string& days, long double rate, long double hours,
                   std::initializer_list<std::pair<int, tWagePair>> pairs) {
        tWageLine l = Line(pno, type, days);
        l.costCentre = "00100";
        l.rate = Real48(rate);
        l.hoursKey = 2;
        l.hours = Real48(hours);
        for (const auto& [at, pair] : pairs) l.pairs[at - 1] = pair;
        return l;
    };
    tWageLine month = line("00001", 1, "0315", 1200, 160, {{1, {101, Real48(30000)}}, {2, {131, Real48(3000)}},
                                                           {8, {35, Real48(400)}}});
    month.daysKey = 1;
    month.days = Real48(20);
    month.jobOrder = "Z-17";
    tWageLine overtime = line("00001", 3, "3", 850, 10, {{4, {151, Real48(500)}}, {8, {34, Real48(600)}}});
    overtime.jobOrder = "Z-17";
    tWageLine holiday = line("00001", 29, "0508", 0, 0, {{7, {140, Real48(1500)}}});
    holiday.days = Real48(1);
    tWageLine third = line("00003", 1, "0131", 850.5L, 80, {{1, {101, Real48(15000)}}, {5, {103, Real48(700)}},
                                                             {6, {304, Real48(500)}}, {7, {140, Real48(0)}},
                                                             {8, {300, Real48(200)}}});
    third.pairs[6].key = 0;
    third.jobOrder = "A-1";
    tWageLine raise = line("00003", 22, "0102", 0, 0, {{8, {302, Real48(1000)}}});
    OpenMay({month, overtime, holiday, DeletedWageLine(), third, raise});
    struct Case {
        std::vector<int> keys;
        std::string report, expected;
    } const cases[] = {
        {{kVkReturn, kVkReturn}, "MZ53KPD1.TXT", "MZ53KPD1_numbers.expected"},
        {{kVkReturn, kVkDown, kVkReturn}, "MZ53KPD2.TXT", "MZ53KPD2_numbers.expected"},
        {{kVkDown, kVkDown, kVkDown, kVkDown, kVkReturn}, "MZ53KPD1.TXT", "MZ53KPD1_job_orders.expected"},
    };
    for (const Case& c : cases) {
        rig.script.Wait(20);
        for (int key : c.keys) rig.script.Key(key);
        window_.I1Click();
        EXPECT_TRUE(rig.script.Finished());
        ExpectKpdListing(Read(c.report), c.expected);
    }
    // The lines in the order of the window's file: the rates as the entry
    // listing prints them (850 whole, 850.50 with decimals), the hours in
    // the recapitulation under each line's own hours key.
    window_.H1Click();
    ExpectKpdListing(Read("MZ52.TXT"), "MZ52.expected");
    EXPECT_TRUE(messages_.messages().empty());
}

// A sort whose sorted file cannot be written is told, and nothing is
// listed from it (no viewer waits for the script).
TEST_F(KpdWindow, AFailedSortIsToldAndNothingIsListed) {
    OpenMay({Line("00001", 15)});
    std::filesystem::create_directories(dir_ / "data" / "Mzhm.srt");
    window_.K1Click();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("Mzhm.srt"), std::string::npos) << messages_.messages()[0];
    EXPECT_TRUE(rig.script.Finished());
}

TEST_F(KpdWindow, AnotherStationsLineGoesBeforeTheOneEnteredMeanwhile) {
    OpenMay({});
    OtherStationHolds("MZHM", 'W');
    waits_.OnWait([&] {
        WriteFile<tWageLine>("MZ052026.dta", {Line("00003", 1)});
        OtherStationEnds();
    });
    Enter("00001", "01");
    rig.script.Wait(20).Key(kVkEscape);
    window_.ShowModal();
    const std::vector<tWageLine> lines = MayLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].personalNo.str(), "00003");
    EXPECT_EQ(lines[1].personalNo.str(), "00001");
}

TEST_F(KpdWindow, ASecondStationWaitsForTheStageLock) {
    WriteStage(Stage("HM", "04", "2026", '0'));
    OtherStationHolds("MZROZPR.DTA", 'W');
    waits_.OnWait([&] { OtherStationEnds(); });
    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth(0));
    ASSERT_EQ(waits_.shown().size(), 1u);
    EXPECT_EQ(waits_.shown()[0].text.substr(0, 30), "Soubor MZROZPR.DTA  W užívá 02"_cp);
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

// The health insurance of unpaid leave is out of sight in the account's
// menu and reached by Ctrl+V: the account takes neither wage type 15 nor
// 22, so a month of its own lines reports none.
TEST_F(KpdWindow, UnpaidLeaveInsuranceByItsKeyReportsNoneForTheAccountsLines) {
    OpenMay({Line("00001", 1), Line("00003", 11)});
    std::string menu;
    rig.script.Wait(20).Key(FunctionKey(10)).Wait(50).Then([&] { menu = rig.script.ScreenText(); }).Key(kVkEscape);
    rig.script.Wait(20).Key(kCtrlCode + 'V').Wait(50).Key(kVkEscape);
    window_.ShowModal();
    EXPECT_NE(menu.find("Setřízené opisy HM a náhrad"_cp), std::string::npos) << menu;
    EXPECT_EQ(menu.find("Přehled zdrav.poj."_cp), std::string::npos) << menu;
    const std::vector<std::string> report = ListingLines(Read("MZ58.TXT"));
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[2], std::string(25, ' ') + " PŘEHLED ZDRAVOTNÍHO POJIŠTĚNÍ ZA NEPLACENÉ VOLNO - typy mezd 15 a 22"_cp);
    EXPECT_EQ(report[3], std::string(25, ' ') + " za měsíc : "_cp + "05/2026");
    EXPECT_EQ(report[6], "Není vykázáno žádné neplacené volno"_cp);
}


// Lines of wage types 15 and 22 in the account's month file (brought in
// from elsewhere) are overviewed by their pair-8 key: 302 splits the
// levy's third to the employee, 303 puts it all on him; two lines of one
// employee, key and type form one group.
TEST_F(KpdWindow, UnpaidLeaveInsuranceOfTheAccountsMonthByKey) {
    auto leave = [](const std::string& pno, int type, int key, long double base) {
        tWageLine l = Line(pno, type);
        l.costCentre = "00100";
        l.days = 2;
        l.pairs[7].key = static_cast<std::uint16_t>(key);
        l.pairs[7].amount = Real48(base);
        return l;
    };
    OpenMay({leave("00001", 15, 302, 6000), leave("00001", 15, 302, 4000), leave("00003", 22, 303, 10000)});
    rig.script.Wait(20).Key(kCtrlCode + 'V').Wait(50).Key(kVkEscape);
    window_.ShowModal();
    const std::vector<std::string> report = ListingLines(Read("MZ58.TXT"));
    ASSERT_EQ(report.size(), 9u);
    EXPECT_EQ(report[6], "00001 Adamová Jana      15 00100     4.0        10000.00       900.00            4.5% :   450.00"_cp);
    EXPECT_EQ(report[7], "00003 Černý Jan         22 00100     2.0        10000.00                        13.5% :  1350.00"_cp);
    EXPECT_EQ(report[8].substr(0, 6), "***** ");
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

// The employee beside the personal number of the account's window: the
// leave days without their hours; the employee on the account with his
// fixed wage and bonus percentage, the others with a column of sickness
// and no percentage.
TEST(KpdEmployeeSummary, TheHeadingAndTheValuesOfTheAccountWindow) {
    tEmployee e{};
    for (const auto& [field, value] :
         {std::pair{&tEmployee::oldLeaveDays, 12.5L}, {&tEmployee::newLeaveDays, 20.0L},
          {&tEmployee::leaveAverage, 1234.56L}, {&tEmployee::basePay, 30000.0L}, {&tEmployee::wtaBalance, 31000.0L},
          {&tEmployee::personalBonus, 500.0L}, {&tEmployee::bonusPercent, 10.0L}})
        e.*field = value;
    const struct {
        int method;
        bool perHour;
        std::string heading, values;
    } cases[] = {
        {6, false, " SDov   NDov dov/den   Plat  HM-konto  Os.ohod.   Prémie    Příplatky"_cp,
         " 12.5  20.0 1234.5630000.00   31000   500.00    10.00 %"},
        {1, true, " SDov   NDov dov/hod   nemoc     Plat  Os.ohod.   Prémie    Příplatky"_cp,
         " 12.5  20.0 1234.5631000.00 30000.00   500.00"},
        {1, false, " SDov   NDov dov/den   nemoc     Plat  Os.ohod.   Prémie    Příplatky"_cp,
         " 12.5  20.0 1234.5631000.00 30000.00   500.00"},
    };
    for (const auto& c : cases) {
        e.grossMethod = static_cast<std::uint8_t>(c.method);
        const EmployeeSummary s = SummaryOf(e, c.perHour, WageTypeTable::WorkingTime);
        EXPECT_EQ(s.heading, c.heading) << c.method << c.perHour;
        EXPECT_EQ(s.values, c.values) << c.method << c.perHour;
    }
}

}  // namespace
}  // namespace zido::testing
