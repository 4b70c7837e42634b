// The employee-data commands of the main menu: their rules alone, then each
// command driven through the menu with stand-ins for the employee, sick-leave
// and record-sheet modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "services/common/Error.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "ui/dialogs/InOut.h"
#include "app/shell/tests/prog_employees_fixture.h"
#include "employees/MZPsk.h"

namespace zido {
namespace {

namespace fs = std::filesystem;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::MouseButton;
using forms::ScriptFrontEnd;
using forms::ShiftState;
using testing::EmployeeRecord;
using testing::TestEmployee;
using testing::Records;
using testing::StandIns;
// The arguments are the stage, the month, the year and one more character: ("NR", "12", "2008",
// 'P') is stage NR of December 2008.
const auto EmployeesStage = testing::StageOf;
// Gives a stage record as the bytes that the tests write to "MZRozpr.dta", so that a menu reading
// that file starts in the wanted stage.
const auto EmployeesBytes = testing::BytesOf;
using Lines = std::vector<std::string>;

// The table pins down the cases that differ. A kind 11 with a mark in its fourth place takes that
// mark ("11x2 " and "11 2 " give "2"), but with blanks there it gives "T". Kinds in the nineties
// give two digits ("95" gives "15", "90" gives "10"), others their first digit only ("89" gives
// "8"). Trailing blanks make no difference and an empty kind gives an empty code.
TEST(EmployeeRules, RelationCodeOfTheKindOfActivity) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"1", "1"},  {"1    ", "1"},  {"2A   ", "2"}, {"11x2 ", "2"}, {"11 2 ", "2"}, {"11   ", "T"},
        {"11", "T"}, {"95   ", "15"}, {"90", "10"},   {"89   ", "8"}, {"", ""},
    };
    for (const auto& [kind, code] : cases) EXPECT_EQ(RelationCode(kind), code) << '"' << kind << '"';
}

// The date is stored as day, month, year and written as two-digit year, month, day, with 50 added
// to the month for a woman: 05031980 gives 80, 03 + 50 = 53 and 05, so "805305" before the suffix.
// Blanks around the suffix are dropped, so " 12 " adds just "12".
TEST(EmployeeRules, BirthNumberAsTheImportFileWritesIt) {
    struct Case {
        bool female;
        std::string date;
        std::string suffix;
        std::string expected;
    };
    // In the damaged case "0503" the day 05 and the month 03 are still there but the year is not,
    // so its two places stay blank: "  0305". An empty date gives six blanks, so the result keeps
    // its width.
    const Case cases[] = {
        {true, "05031980", "1234", "8053051234"},
        {false, "05031980", "1234", "8003051234"},
        {true, "17121955", "123 ", "556217123"},
        {false, "01011901", " 12 ", "01010112"},
        // A damaged date gives blanks, never a read outside the text.
        {false, "0503", "", "  0305"},
        {false, "", "", "      "},
    };
    for (const Case& c : cases) {
        const std::string record = EmployeeRecord({"00001", c.female, c.date, c.suffix, "1"});
        tEmployee e;
        // The record is copied into the structure byte by byte, so the text built by the fixture
        // must be at least as long as tEmployee and laid out in the same way.
        std::memcpy(&e, record.data(), sizeof e);
        EXPECT_EQ(BirthNumberOf(e), c.expected) << c.date << "/" << c.suffix;
    }
}

TEST(EmployeeRules, StoredOicEmploymentIdArchiveNamesAndKeys) {
    // The number is set to the right of a field of ten characters: seven digits get three leading
    // blanks, ten digits fill it.
    EXPECT_EQ(StoredOic("1234567"), "   1234567");
    EXPECT_EQ(StoredOic("1234567890"), "1234567890");
    // The employment id is set to the left and filled with blanks to 70 characters: 5 of text and
    // 65 blanks.
    EXPECT_EQ(StoredEmploymentId("HPP 1"), "HPP 1" + std::string(65, ' '));

    // Blanks around the answer are ignored, and up to four digits are filled with zeros from the
    // left, so an empty answer means the year 0000. An empty file name means that the answer is no
    // year; the 41 digits check that a number too big for an integer is refused and does not wrap
    // round to some valid year.
    const std::pair<std::string_view, std::string_view> answers[] = {
        {"26", "mzpr0026.dta"},
        {"2019", "mzpr2019.dta"},
        {"  2019 ", "mzpr2019.dta"},
        {"", "mzpr0000.dta"},
        {"12345", ""},
        {"-1", ""},
        {std::string_view("99999999999999999999999999999999999999999"), ""},
    };
    for (const auto& [answer, file] : answers) EXPECT_EQ(ArchiveFileOfAnswer(answer), file) << answer;

    // The key is the personal number, the item key in three digits and the sequence in two:
    // "00012", "357" and "01". Letters are turned into capitals, but a short personal number is
    // not filled up, so "ab", 5, 12 gives "AB00512".
    EXPECT_EQ(DeductionKey("00012", 357, 1), "0001235701");
    EXPECT_EQ(DeductionKey("ab", 5, 12), "AB00512");
}

TEST(EmployeeRules, YearlyCopyIsLeftOutAfterTheDecemberClosingOnly) {
    // Both the stage NR and the month 12 are needed to leave the copy out. Month 12 in the stages
    // CM and HM still allows it, as does NR in months 11 and 01, and the last character of the
    // stage (P or A) does not matter.
    const std::pair<tProcessingStage, bool> cases[] = {
        {EmployeesStage("NR", "12", "2008", 'P'), false}, {EmployeesStage("NR", "12", "2025", 'A'), false},
        {EmployeesStage("NR", "11", "2008", 'P'), true},  {EmployeesStage("CM", "12", "2008", '0'), true},
        {EmployeesStage("HM", "12", "2026", '0'), true},  {EmployeesStage("NR", "01", "2009", 'P'), true},
    };
    for (const auto& [stage, copy] : cases)
        EXPECT_EQ(YearlyCopyAllowed(stage), copy) << stage.stage.str() << stage.month.str() << stage.year.str();
    // Only the year goes into the name; the month 03 does not.
    EXPECT_EQ(YearlyArchiveName(EmployeesStage("CM", "03", "2026", '0')), "Mzpr2026.dta");
}

class EmployeeCommands : public testing::EmployeeCommandsTest {
protected:
    // Takes the whole data folder, subfolders included, as a map from relative path to contents.
    // Comparing two such maps shows a file that was added, removed or altered, not just a change
    // in the files a test thinks of.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), dir_).string()] = Read(fs::relative(entry.path(), dir_));
        return files;
    }
};

TEST_F(EmployeeCommands, WithoutTheirModulesEachSaysSoAndChangesNoFile) {
    // The order matters: the buttons are clicked in this order and the messages are expected in
    // the same one.
    const char* buttons[] = {"Button2", "Button4", "Button3", "BOIC", "bvycisti_psk", "bGDPR"};
    Write("pr2000.dta", Records({{"00001", false, "01011980", "1234", "1"}}));
    // The clearing ends without a message when the item file or the account file is empty. One
    // item record of 21 bytes and one account record of 247 bytes take it as far as asking for its
    // module.
    Write("ps.dta", std::string(21, 'p'));
    Write("psk.dta", std::string(247, 'k'));
    Write("mzpr2019.dta", "abc");
    Start();
    std::map<std::string, std::string> before;
    // The right click with Ctrl makes the button bGDPR visible, so it has to come before the
    // clicks on the buttons. The files are noted only here, with the menu already running, so that
    // whatever the menu writes at its start does not count as a change.
    rig_.script.ClickCell({125, 20}, MouseButton::kRight, ShiftState::Ctrl()).Then([&] { before = Files(); });
    for (const char* button : buttons) rig_.script.Click(button);
    // Filled by a step of the script, because the captions can be read only while the menu is
    // there, but compared after RunMenu has returned.
    Lines expected;
    rig_.script
        .Then([&] {
            EXPECT_EQ(Files(), before);
            for (const char* button : buttons)
                expected.push_back(NotAvailableText(forms::StripAccelerator(Main().MenuButton(button).Caption())));
        })
        .Key(kVkEscape);
    RunMenu();
    EXPECT_EQ(Messages(), expected);
    EXPECT_TRUE(rig_.script.Finished());
}

// Each case opens the current employees from the menu, leaves the list and checks what follows:
// the sort, the protocol and the copy to the archive of the stage's year. The copy depends on the
// stage alone and not on whether anything was changed.
TEST_F(EmployeeCommands, CurrentEmployeesAndTheYearlyCopy) {
    const std::string employees = Records({{"00001", false, "01011980", "1", "1"},
                                           {"00002", true, "02021990", "2", "1"},
                                           {"00003", false, "03031970", "3", "1"}});
    enum Change { kViewed, kChangedMark, kAppended };
    enum Closed { kEsc, kEnterThenEsc };
    struct Case {
        const char* what;
        // No value means that the file is not written at all; an empty string means a file of 0
        // bytes. In both cases there is no year to name an archive by, so no copy is expected.
        std::optional<std::string> stage;  // the bytes of "MZRozpr.dta"
        Change change;
        Closed closed;
        const char* archive;  // the archive the copy writes; nullptr: none
    };
    const Case cases[] = {
        {"viewed only: copied all the same", EmployeesBytes(EmployeesStage("CM", "03", "2026", '0')), kViewed, kEsc, "Mzpr2026.dta"},
        {"Enter shows it again; changes sort it", EmployeesBytes(EmployeesStage("HM", "12", "2026", '0')), kChangedMark, kEnterThenEsc,
         "Mzpr2026.dta"},
        {"appended records sort it", EmployeesBytes(EmployeesStage("NR", "11", "2008", 'P')), kAppended, kEsc, "Mzpr2008.dta"},
        {"December 2008 closed: no copy", EmployeesBytes(EmployeesStage("NR", "12", "2008", 'P')), kViewed, kEsc, nullptr},
        {"any December closing: no copy", EmployeesBytes(EmployeesStage("NR", "12", "2025", 'F')), kViewed, kEsc, nullptr},
        {"no stage file: no copy", std::nullopt, kViewed, kEsc, nullptr},
        {"empty stage file: no copy", std::string(), kViewed, kEsc, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        // The plugged modules write into this object while the menu runs, so it must live until
        // RunMenu has returned.
        StandIns s;
        // A change mark and appended records are two separate reasons for the sort; each case sets
        // at most one, so each is shown to be enough by itself.
        s.changed = c.change == kChangedMark;
        s.appended = c.change == kAppended ? 2 : 0;
        testing::PlugEmployeeList(s);
        Write("pr2000.dta", employees);
        // The archives hold an older copy, which only the yearly copy replaces.
        for (const char* year : {"2008", "2025", "2026"})
            Write(std::string("Mzpr") + year + ".dta", "year-end archive");
        if (c.stage) Write("MZRozpr.dta", *c.stage);
        Start();
        rig_.script.Click("Button2").Click("rbVyber1").Key(kVkReturn);
        // Enter in the list does not leave it but shows it once more, so the Esc that follows is
        // still needed.
        if (c.closed == kEnterThenEsc) rig_.script.Key(kVkReturn);
        tProcessingStage shown_stage;
        // The first Esc leaves the list and the second one the menu. The stage record is taken
        // between them, after the command has ended but while the main window still exists.
        rig_.script.Key(kVkEscape).Then([&] { shown_stage = Main().StageRecord(); }).Key(kVkEscape);
        RunMenu();

        // The two trails are kept apart: the first one holds the calls of the modules (picker,
        // open, sort), the second one what happened to the list itself.
        Lines trail = {"picker 0", "open pr2000.dta"}, list_trail = {"show 3", "finish"};
        Lines protocol = {"  START - Pracovníci, n=    3"_cp, "  KONEC - Pracovníci, n=    3"_cp};
        if (c.change != kViewed) trail.push_back("sort");
        // Only the showing is repeated; the list is still finished once, and the START and KONEC
        // lines of the protocol are not doubled either.
        if (c.closed == kEnterThenEsc) list_trail.insert(list_trail.begin(), "show 3");
        // The line of the copy comes after KONEC, so the list must be closed before its file is
        // copied.
        if (c.archive) protocol.push_back(" Překopírování pr2000.dta na "_cp + c.archive);
        EXPECT_EQ(s.trail, trail);
        EXPECT_EQ(s.employees.trail, list_trail);
        EXPECT_EQ(CommandLines(), protocol);
        // All three archives are looked at in each case, so a copy that went to the wrong year is
        // noticed as well as a missing one.
        for (const char* year : {"2008", "2025", "2026"}) {
            const std::string archive = std::string("Mzpr") + year + ".dta";
            const bool copied_here = c.archive && archive == c.archive;
            EXPECT_EQ(Read(archive), copied_here ? employees : "year-end archive") << archive;
        }
        if (c.stage && !c.stage->empty()) {
            // Byte for byte, the menu must hold the same stage as the file; the command and its
            // copy leave it alone.
            EXPECT_EQ(EmployeesBytes(shown_stage), *c.stage);
        }
        EXPECT_TRUE(Messages().empty());
        EXPECT_TRUE(rig_.script.Finished());
    }
}

// An employee file that is empty (0 bytes, or missing and made empty by the
// list) or ends in part of a record never replaces an archive of the year
// that holds employees: said as the list opens, or at the copy when the
// file became so while the list was open; said once.
TEST_F(EmployeeCommands, AnEmptyOrCutEmployeeFileLeavesTheYearsArchive) {
    const std::string three = Records({{"00001", false, "01011980", "1", "1"},
                                       {"00002", true, "02021990", "2", "1"},
                                       {"00003", false, "03031970", "3", "1"}});
    const std::string empty = "Soubor pracovníků pr2000.dta je prázdný; archiv Mzpr2026.dta se jím nepřepíše."_cp;
    // A file ending in part of a record gives two messages, first that it is damaged and then that
    // the archive is not overwritten. An empty file gives just one message, which says both.
    const std::string cut = "Archiv Mzpr2026.dta se poškozeným souborem pr2000.dta nepřepíše."_cp;
    const std::string damaged = "Soubor pr2000.dta je poškozen (neúplná věta)."_cp;
    struct Case {
        const char* what;
        std::optional<std::string> employees;  // nullopt: missing
        std::string archive;
        bool emptied;            // the employee file emptied while the list is open
        Lines at_opening;        // the messages said before the list is left
        Lines messages;          // all the messages
        bool copied;
    };
    // The part of a record has 100 bytes, once behind three whole records and once alone: whole
    // records in front of it do not make the file good enough to copy. In the last case the
    // archive holds no employees, so there is nothing to lose and the empty file is copied without
    // a message.
    const Case cases[] = {
        {"an empty file", std::string(), three, false, {empty}, {empty}, false},
        {"a missing file", std::nullopt, three, false, {empty}, {empty}, false},
        {"a file cut short", three + std::string(100, 'x'), three, false, {damaged, cut}, {damaged, cut}, false},
        {"less than a record", std::string(100, 'x'), three, false, {damaged, cut}, {damaged, cut}, false},
        {"emptied while the list is open", three, three, true, {}, {empty}, false},
        {"an archive without employees takes the empty file", std::string(), "", false, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        StandIns s;
        testing::PlugEmployeeList(s);
        if (c.employees) Write("pr2000.dta", *c.employees);
        Write("Mzpr2026.dta", c.archive);
        Write("MZRozpr.dta", EmployeesBytes(EmployeesStage("CM", "03", "2026", '0')));
        Start();
        Lines at_opening;
        // The messages are noted with the list still open, which tells those said at opening from
        // those said at the copy. The file is emptied only after that, so the check at opening has
        // already passed and the one before the copy has to catch it.
        rig_.script.Click("Button2").Click("rbVyber1").Key(kVkReturn).Then([&] {
            at_opening = Messages();
            if (c.emptied) Write("pr2000.dta", "");
        });
        rig_.script.Key(kVkEscape).Key(kVkEscape);
        RunMenu();
        EXPECT_TRUE(rig_.script.Finished());
        EXPECT_EQ(at_opening, c.at_opening);
        EXPECT_EQ(Messages(), c.messages);
        // In the last case both files are empty, so this comparison would hold without a copy too;
        // there the count of protocol lines below is what proves that the copy was made.
        EXPECT_EQ(Read("Mzpr2026.dta"), c.copied ? Read("pr2000.dta") : c.archive);
        const Lines lines = CommandLines();
        const std::string copyLine = " Překopírování pr2000.dta na Mzpr2026.dta"_cp;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), copyLine), c.copied ? 1 : 0);
    }
}

// An archive year is opened by the second choice of the picker and the year typed after it. Unlike
// the current employees, an archive leaves only a START line without a count, with no KONEC line,
// no sort and no yearly copy.
TEST_F(EmployeeCommands, ArchiveYearsAndNoChoice) {
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> person;
        Lines trail;
        Lines protocol;
        Lines messages;
        const char* created;
    };
    // The typed text and the key are captured by value, because the returned function is run
    // later, when the arguments of this call are gone.
    const auto answer = [](std::string typed, int key) {
        return [typed, key](ScriptFrontEnd& s) {
            s.Click("Button2").Click("rbVyber2").Key(kVkReturn).Type(typed).Key(key);
        };
    };
    const Case cases[] = {
        {"26 is the year 0026",
         answer("26", kVkReturn),
         {"open mzpr0026.dta"},
         {"  START - Pracovníci za rok 0026, n=     "_cp},
         {},
         "mzpr0026.dta"},
        {"an answer left with Esc counts",
         answer("2019", kVkEscape),
         {"open mzpr2019.dta"},
         {"  START - Pracovníci za rok 2019, n=     "_cp},
         {},
         "mzpr2019.dta"},
        {"no year", answer("12345", kVkReturn), {}, {}, {"Údaj RRRR je chybný"_cp}, nullptr},
        {"no choice", [](ScriptFrontEnd& s) { s.Click("Button2").Key(kVkEscape); }, {}, {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        StandIns s;
        testing::PlugEmployeeList(s);
        Start();
        c.person(rig_.script);
        rig_.script.Key(kVkEscape);  // the list, or the menu
        // If a list was opened, the Esc above only left the list and the menu needs its own. With
        // no list that Esc already closed the menu, and one more would stay unused in the script.
        if (!c.trail.empty()) rig_.script.Key(kVkEscape);
        RunMenu();
        EXPECT_EQ(s.trail, c.trail);
        EXPECT_EQ(CommandLines(), c.protocol);
        EXPECT_EQ(Messages(), c.messages);
        if (c.created) {
            // No archive was written beforehand, so the file exists only because the command
            // opened that year.
            EXPECT_TRUE(Exists(c.created));
        }
        EXPECT_FALSE(Exists("glob_pr"));
        EXPECT_TRUE(rig_.script.Finished());
    }
}

// Both commands first call a module with the value 0, then open their list, show it again after
// each Enter and finish it once on Esc.
TEST_F(EmployeeCommands, StandingItemsAndPayoutAccounts) {
    using namespace handover;
    struct Case {
        const char* button;
        std::function<void(StandIns&)> plug;
        std::function<void(ScriptFrontEnd&)> person;
        Lines trail;
        Lines list_trail;
        Lines protocol;
    };
    // Each set registers two modules, the one called first with a number and the one that gives
    // the list. They write into s by reference, so s must outlive the run of the menu.
    const auto items = [](StandIns& s) {
        Modules().Register(kStandingItemsCaller, [&s](int v) { s.trail.push_back("caller " + std::to_string(v)); });
        Modules().Register(kStandingItems, [&s]() -> TfRol* { return &s.list; });
    };
    const auto accounts = [](StandIns& s) {
        Modules().Register(kPayoutAccountsEmployeeForm,
                           [&s](int v) { s.trail.push_back("form " + std::to_string(v)); });
        Modules().Register(kPayoutAccounts, [&s]() -> TfRol* { return &s.list; });
    };
    const auto esc = [](ScriptFrontEnd& s) { s.Key(kVkEscape); };
    const auto again = [](ScriptFrontEnd& s) { s.Key(kVkReturn).Key(kVkEscape); };
    // The count stands behind five blanks here and behind four for the accounts. The protocol
    // lines are compared character by character, so the difference matters.
    const std::string ps = "Příplatky,odpočty,srážky, n=     4"_cp;
    const std::string konta = "Konta pracovníků, n=    4"_cp;
    const Case cases[] = {
        {"Button4", items, esc, {"caller 0"}, {"show 4", "finish"}, {"  START - " + ps, "  KONEC - " + ps}},
        {"Button4", items, again, {"caller 0"}, {"show 4", "show 4", "finish"}, {"  START - " + ps, "  KONEC - " + ps}},
        {"Button3",
         accounts,
         again,
         {"form 0"},
         {"show 4", "show 4", "finish"},
         {"  START - " + konta, "  KONEC - " + konta}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        NextCase();
        StandIns s;
        c.plug(s);
        Start();
        rig_.script.Click(c.button);
        c.person(rig_.script);
        // The steps of the case end with the Esc that leaves the list; this one closes the menu.
        rig_.script.Key(kVkEscape);
        RunMenu();
        EXPECT_EQ(s.trail, c.trail);
        EXPECT_EQ(s.list.trail, c.list_trail);
        EXPECT_EQ(CommandLines(), c.protocol);
        EXPECT_TRUE(Messages().empty());
    }
}

// A line belongs to an employee when its first field equals the birth number and its sixth the
// relation code. Its ninth field then becomes the employment id and its tenth the stored number.
// Later employees with the same pair get nothing from that line.
TEST_F(EmployeeCommands, OicImportTakesTheFirstMatchingEmployeeOfEachLine) {
    const std::vector<TestEmployee> employees = {
        {"00001", false, "05031980", "1234", "1    "},  // 8003051234, code 1
        {"00002", true, "05031980", "1234", "11x2 "},   // 8053051234, code 2
        {"00003", true, "05031980", "1234", "11x2 "},   // the same: the line goes to 00002
        {"00004", true, "17121955", "123 ", "95   "},   // 556217123, code 15
        {"00005", false, "01012001", "0007", "11   "},  // 0101010007, code T
        {"00006", false, "02021960", "9999", "1    "},  // no line
    };
    Write("pr2000.dta", Records(employees));
    // Besides the heading, three lines must change nothing: code 2 for a birth number whose only
    // employee has code 1, a line of nine fields without the number, and the empty line at the
    // end. The short line would match 00001, so taking it would spoil the "HPP" stored before. The
    // suffix _cp applies to all the adjacent pieces, as they form one literal.
    Write("oic.csv",
          // The heading would match 00001: it is skipped.
          "8003051234;a;b;c;d;1;e;f;HEADING;999\r\n"
          "8053051234;;;;;2;;;Prac. poměr 1;1234567\r\n"_cp
          "8003051234;;;;;1;;;HPP;7654321\r\n"
          "556217123;;;;;15;;;DPP;12\r\n"
          "8003051234;;;;;2;;;wrong relation;1\r\n"
          "8003051234;;;;;1;;;too short\r\n"
          "0101010007;;;;;T;;;Dohoda;55\r\n"
          "\r\n");
    StandIns s;
    Modules().Register(handover::kEmployeePickList, [&s](std::string_view file) -> TfRol* {
        s.trail.push_back("open " + std::string(file));
        s.employees.Open(file);
        return &s.employees;
    });
    Start();
    rig_.script.Click("BOIC")
        .Click("eSoub")
        .Then([] { fInOut().Find<forms::Edit>("eSoub")->SetText("oic.csv"); })
        .Key(kVkReturn)
        .Then([&] { EXPECT_EQ(s.employees.GetRowCount(), 6); })
        .Key(kVkEscape)  // the pick list shows the result
        .Key(kVkEscape);
    RunMenu();
    EXPECT_EQ(s.trail, Lines{"open pr2000.dta"});
    EXPECT_EQ(s.employees.trail, (Lines{"show 6", "finish"}));
    const std::string after = Read("pr2000.dta");
    // The import rewrites records in place and must not change their number. The test stops here
    // if the size is wrong, because the loop below cuts the text at fixed offsets.
    ASSERT_EQ(after.size(), employees.size() * kEmployeeRecordSize);
    // In the order of the employees, not of the lines. The pair for 00003 is empty although it
    // equals 00002 in birth number and code, since the line went to the first of them.
    const std::pair<std::string, std::string> stored[] = {
        {"   7654321", "HPP"}, {"   1234567", "Prac. poměr 1"_cp}, {"", ""},
        {"        12", "DPP"}, {"        55", "Dohoda"},           {"", ""},
    };
    for (std::size_t i = 0; i < employees.size(); ++i) {
        std::string record = after.substr(i * kEmployeeRecordSize, kEmployeeRecordSize);
        tEmployee e;
        std::memcpy(&e, record.data(), sizeof e);
        EXPECT_EQ(e.oic.str(), stored[i].first) << i;
        const std::string& id = stored[i].second;
        // The id is stored filled with blanks to 70 characters, but in a record that no line
        // matched the field stays empty and is not filled.
        EXPECT_EQ(e.ppvId.str(), id.empty() ? id : id + std::string(70 - id.size(), ' ')) << i;
        // Nothing else of the record moved.
        const std::string original = EmployeeRecord(employees[i]);
        tEmployee expected;
        std::memcpy(&expected, original.data(), sizeof expected);
        // The two imported fields, checked above, are taken over into the original record, so the
        // comparison of the whole structure covers the other bytes. For an employee without a line
        // nothing is taken over and the record must equal the original entirely.
        if (!id.empty()) {
            expected.oic = e.oic.view();
            expected.ppvId = e.ppvId.view();
        }
        EXPECT_EQ(0, std::memcmp(&e, &expected, sizeof e)) << i;
    }
    EXPECT_TRUE(Messages().empty());
}

// Whether the choice is left with Esc or the chosen file cannot be opened, the command ends before
// it opens the pick list and leaves the employee file as it was. Only the second case gives a
// message.
TEST_F(EmployeeCommands, OicImportWithoutAFileChangesNothing) {
    const std::string employees = Records({{"00001", false, "05031980", "1234", "1"}});
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> person;
        std::string message_begins;  // empty: no message
    };
    const Case cases[] = {
        {"nothing chosen", [](ScriptFrontEnd& s) { s.Key(kVkEscape); }, ""},
        {"a file that is not there",
         [](ScriptFrontEnd& s) {
             s.Click("eSoub").Then([] { fInOut().Find<forms::Edit>("eSoub")->SetText("chybi.csv"); }).Key(kVkReturn);
         },
         "Chyba   2 při otevírání "_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        Write("pr2000.dta", employees);
        StandIns s;
        Modules().Register(handover::kEmployeePickList, [&s](std::string_view) -> TfRol* {
            s.trail.push_back("open");
            return &s.employees;
        });
        Start();
        rig_.script.Click("BOIC");
        c.person(rig_.script);
        rig_.script.Key(kVkEscape);
        RunMenu();
        EXPECT_TRUE(s.trail.empty());
        EXPECT_EQ(Read("pr2000.dta"), employees);
        // The test has to stop on a wrong count, because the first message is read right below.
        ASSERT_EQ(Messages().size(), c.message_begins.empty() ? 0u : 1u);
        if (!c.message_begins.empty()) {
            // Searching backwards from position 0 can match only at the very start, so this checks
            // how the message begins and leaves the rest of it open.
            EXPECT_EQ(Messages()[0].rfind(c.message_begins, 0), 0u) << Messages()[0];
        }
    }
}

// A standing item or a deduction account: personal number, key, sequence,
// then the rest of the record ('i' or, for an account, its bank account).
std::string ItemRecord(std::string_view pn, std::uint16_t key, std::uint8_t seq) {
    std::string r(21, 'i');
    testing::PutText(r, 0, pn);
    // The key takes two bytes at offset 6 in the byte order of the machine: 357 is 0x0165, so a
    // little-endian machine stores 65 01. The sequence follows as a single byte at offset 8, not
    // as a digit.
    std::memcpy(r.data() + 6, &key, 2);
    r[8] = static_cast<char>(seq);
    return r;
}
std::string AccountRecord(std::string_view pn, std::uint16_t key, std::uint8_t seq, std::string_view bank) {
    // The first nine bytes are laid out as in a standing item, which is what lets an account be
    // matched to its item. The bank account starts at offset 15, and the letters 'a' around it
    // show up any byte the clearing should not touch.
    std::string r(247, 'a');
    testing::PutText(r, 0, pn);
    std::memcpy(r.data() + 6, &key, 2);
    r[8] = static_cast<char>(seq);
    testing::PutText(r, 15, bank);
    return r;
}

// An account keeps its bank account only if an item has the same personal number, key and
// sequence. Without such an item the bank account is overwritten with dots, while the record stays
// in its place with its length unchanged.
TEST_F(EmployeeCommands, ClearingMarksTheAccountsWhoseItemIsGone) {
    // Twenty dots are the mark that replaces the bank account of a cleared record.
    const std::string dots(20, '.');
    // Items out of order in the file: the search does not rely on it.
    const std::string items = ItemRecord("00012", 357, 1) + ItemRecord("00007", 5, 1) + ItemRecord("00012", 100, 2) +
                              ItemRecord("a0001", 1, 1);
    // The second account differs from an item only in its sequence, 2 instead of 1, and 00099 has
    // no item at all; these two are marked. The personal number with a small letter, a0001, must
    // still find its item.
    const std::string accounts = AccountRecord("00012", 357, 1, "123/0100") +
                                 AccountRecord("00012", 357, 2, "555/0300") + AccountRecord("00007", 5, 1, "1/0800") +
                                 AccountRecord("00099", 1, 1, "9/0100") + AccountRecord("a0001", 1, 1, "7/0100");
    const std::string cleared = AccountRecord("00012", 357, 1, "123/0100") + AccountRecord("00012", 357, 2, dots) +
                                AccountRecord("00007", 5, 1, "1/0800") + AccountRecord("00099", 1, 1, dots) +
                                AccountRecord("a0001", 1, 1, "7/0100");
    struct Case {
        const char* what;
        std::optional<std::string> ps;
        std::optional<std::string> psk;
        std::string psk_after;
        Lines trail;
        Lines messages;
    };
    const Lines list = {"open", "mark", "finish"};
    // Without items each account would count as left over, so an empty or missing item file must
    // stop the command rather than clear them all. In those cases, and with no accounts, the list
    // is not even opened and no message is given.
    const Case cases[] = {
        {"items and accounts", items, accounts, cleared, list, {"Vyčistěno."_cp}},
        {"no items at all", std::string(), accounts, accounts, {}, {}},
        {"no item file", std::nullopt, accounts, accounts, {}, {}},
        {"no accounts", items, std::string(), "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        Lines trail;
        testing::FakeList psk(0);
        // No case expects "shown": the hook is there to make the test fail if the clearing
        // displays the list to the user.
        psk.OnShow([&] { trail.push_back("shown"); });
        Modules().Register(handover::kDeductionAccounts, [&]() -> TfRol* {
            trail.push_back("open");
            return &psk;
        });
        Modules().Register(handover::kMarkDeductionAccountsChanged, [&] { trail.push_back("mark"); });
        if (c.ps) Write("ps.dta", *c.ps);
        if (c.psk) Write("psk.dta", *c.psk);
        Start();
        rig_.script.Click("bvycisti_psk").Key(kVkEscape);
        RunMenu();
        // The last entry of the list's own trail is added after the run, so "finish" shows how the
        // list ended but not its order against "mark".
        if (!psk.trail.empty()) trail.push_back(psk.trail.back());
        EXPECT_EQ(trail, c.trail);
        EXPECT_EQ(Read("psk.dta"), c.psk_after);
        // The clearing only reads the items. A missing item file is compared with an empty text,
        // since it has no contents to read.
        EXPECT_EQ(Read("ps.dta"), c.ps.value_or(""));
        EXPECT_EQ(Messages(), c.messages);
    }
}

// With the deduction accounts' own window the clearing ends in its sort:
// the marked accounts, and those of keys without a payee (key 5), leave
// the file; the accounts of key 357 and of an execution (64) stay in order.
TEST_F(EmployeeCommands, ClearingWithTheAccountsWindowDropsTheClearedAccounts) {
    // Here the modules lead to the real window, so the mark set through MarkChanged is what makes
    // closing the list sort the file.
    Modules().Register(handover::kDeductionAccounts, []() -> TfRol* {
        fMZPsk().OpenList();
        return &fMZPsk();
    });
    Modules().Register(handover::kMarkDeductionAccountsChanged, [] { fMZPsk().MarkChanged(); });
    // The account 00007 does have its item, so it is not marked as cleared; it leaves the file
    // only because of its key 5. The account 00012 with sequence 2 has no item and leaves because
    // of its mark.
    Write("ps.dta", ItemRecord("00012", 357, 1) + ItemRecord("00007", 5, 1) + ItemRecord("00003", 64, 0));
    Write("psk.dta", AccountRecord("00012", 357, 2, "555/0300") + AccountRecord("00012", 357, 1, "123/0100") +
                         AccountRecord("00007", 5, 1, "1/0800") + AccountRecord("00003", 64, 0, ""));
    Start();
    rig_.script.Click("bvycisti_psk").Key(kVkEscape);
    RunMenu();
    // What remains is in order of the personal number, so 00003 now stands before 00012 although
    // it was written last. Its empty bank account is no reason to drop it.
    EXPECT_EQ(Read("psk.dta"), AccountRecord("00003", 64, 0, "") + AccountRecord("00012", 357, 1, "123/0100"));
    EXPECT_EQ(Messages(), Lines{"Vyčistěno."_cp});
}

class ScrambleArchives : public testing::EmployeeCommandsTest {
protected:
    // Stand-ins of the three modules, each conversion written down by the
    // file it converted.
    void Plug(Lines& trail, std::string failOn = {}) {
        using namespace handover;
        // The opened name is kept in open_, and the conversion, which gets no argument, writes
        // that name down. The trail thus proves that each file was open when it was converted.
        Modules().Register(kEmployeeList, [this](std::string_view file) -> TfRol* {
            open_ = std::string(file);
            return &list_;
        });
        Modules().Register(kEncryptEmployees, [&trail, this, failOn] {
            // The exception comes before the entry in the trail, so the file that failed does not
            // count as converted. With the default empty text no opened file matches and nothing
            // fails.
            if (open_ == failOn) throw ActionFailed("Chyba 5", 5);
            trail.push_back("scrambled " + open_);
        });
        Modules().Register(kRecordSheetsSilent, [&trail](int v) { trail.push_back("silent " + std::to_string(v)); });
        Modules().Register(kRecordSheetFile, [this](std::string_view file) { sheet_file_ = std::string(file); });
        Modules().Register(kRecordSheetsOfYear, [this](std::string_view file) -> TfRol* {
            // The name must have been announced through kRecordSheetFile before the sheets are
            // opened. If it was not, or differs, the added text gets into the trail and the
            // comparison fails.
            open_ = std::string(file) + (file == sheet_file_ ? "" : " (not the sheet file)");
            return &list_;
        });
        Modules().Register(kScrambleRecordSheets, [&trail, this] { trail.push_back("scrambled " + open_); });
        Modules().Register(kSickSlips2009, [this]() -> TfRol* {
            open_ = "slips";
            return &list_;
        });
        Modules().Register(kScrambleSickSlips2009, [&trail, this] { trail.push_back("scrambled " + open_); });
    }
    void Archives() {
        Write("pr2000.dta", std::string(1812, 'p'));
        // Three bytes are enough to count as an archive here. One name is in capitals, yet the
        // trail is expected to show it in small letters like the others.
        for (const char* f : {"mzpr2005.dta", "MZPR2019.DTA", "mzpr2023.dta", "mzel2015.dta", "mzel2024.dta"})
            Write(f, "abc");
        Write("mzpr2010.dta", "ab");  // 2 bytes: no archive
        Write("mzel2012.dta", "a");
        Write("mzprABCD.dta", "abc");   // no year
        Write("mzpr20199.dta", "abc");  // no year of four digits
    }
    std::string open_, sheet_file_;
    testing::FakeList list_{1};
};

TEST_F(ScrambleArchives, EveryArchiveYearOnceAndTheButtonHidesAgain) {
    Archives();
    Lines trail;
    Plug(trail);
    Start();
    // Visibility is noted in the script, while the menu exists, and checked after it has closed.
    bool shown = false, hidden_after = false;
    rig_.script.ClickCell({125, 20}, MouseButton::kRight, ShiftState::Ctrl())
        .Then([&] { shown = Main().MenuButton("bGDPR").Visible(); })
        .Click("bGDPR")
        .Then([&] { hidden_after = !Main().MenuButton("bGDPR").Visible(); })
        .Key(kVkEscape);
    RunMenu();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hidden_after);
    // The current employees come first, then the archives of employees by rising year, then the
    // record sheets by rising year and the slips at the end. The silent mode is switched on just
    // before the sheets and off right after them.
    const Lines all = {"scrambled pr2000.dta",
                       "scrambled mzpr2005.dta",
                       "scrambled mzpr2019.dta",
                       "scrambled mzpr2023.dta",
                       "silent 1",
                       "scrambled mzel2015.dta",
                       "scrambled mzel2024.dta",
                       "silent 0",
                       "scrambled slips"};
    EXPECT_EQ(trail, all);
    // One finish for each list opened: the current employees, three employee archives, two sheet
    // archives and the slips make 1 + 3 + 2 + 1 = 7.
    EXPECT_EQ(list_.trail, Lines(7, "finish"));

    // A second run converts nothing.
    trail.clear();
    // Called directly, as the menu is already closed. The silent mode is still switched on and
    // off, but no file is converted a second time, because the first run noted each of them as
    // done.
    ScrambleArchivesCommand();
    EXPECT_EQ(trail, (Lines{"silent 1", "silent 0"}));
}

// The year 2019 fails after the current employees and 2005 have been converted. The next run must
// begin with 2019 and must not convert the first two again.
TEST_F(ScrambleArchives, AnInterruptedRunIsTakenUpWhereItStopped) {
    Archives();
    Lines trail;
    Plug(trail, "mzpr2019.dta");
    EXPECT_THROW(ScrambleArchivesCommand(), ActionFailed);
    EXPECT_EQ(trail, (Lines{"scrambled pr2000.dta", "scrambled mzpr2005.dta"}));
    // The state is in the data folder, written file by file.
    ResetKeyFiles();
    trail.clear();
    // Registers the same modules again, this time without a file that fails.
    Plug(trail);
    ScrambleArchivesCommand();
    EXPECT_EQ(trail, (Lines{"scrambled mzpr2019.dta", "scrambled mzpr2023.dta", "silent 1", "scrambled mzel2015.dta",
                            "scrambled mzel2024.dta", "silent 0", "scrambled slips"}));
}

// With no archive of either kind the silent mode is still switched on and off around the empty set
// of sheets, and the employees and the slips are converted as usual.
TEST_F(ScrambleArchives, WithNoArchivesOnlyTheEmployeesAndTheSlips) {
    Write("pr2000.dta", std::string(1812, 'p'));
    Lines trail;
    Plug(trail);
    ScrambleArchivesCommand();
    EXPECT_EQ(trail, (Lines{"scrambled pr2000.dta", "silent 1", "silent 0", "scrambled slips"}));
}

}  // namespace
}  // namespace zido
