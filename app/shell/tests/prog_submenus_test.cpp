// The main menu's sub-menus and period prompts: the names and periods they
// build, then each command driven through the menu with stand-ins for the
// modules it hands over to.
#include "app/shell/Prog_submenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/edit.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Volby.h"
#include "app/shell/tests/prog_fixture.h"
#include "ui/tests/soub_window.h"

namespace zido {
namespace {

namespace fs = std::filesystem;
using forms::FunctionKey;
using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::ScriptFrontEnd;
using testing::FakeList;
using namespace handover;

TEST(SubmenuRules, PremiumOverviewByPeriod) {
    struct Case {
        const char* month;
        const char* year;
        PremiumOverview overview;
        const char* period;
    };
    const Case cases[] = {
        {"07", "2020", PremiumOverview::k2020, "0720"},  {"10", "2020", PremiumOverview::kNone, "1020"},
        {"03", "2021", PremiumOverview::k2021, "0321"},  {"01", "2025", PremiumOverview::k2025, "0125"},
        {"05", "2020", PremiumOverview::kNone, "0520"},  {"06", "2020", PremiumOverview::k2020, "0620"},
        {"08", "2020", PremiumOverview::k2020, "0820"},  {"09", "2020", PremiumOverview::kNone, "0920"},
        {"02", "2021", PremiumOverview::kNone, "0221"},  {"12", "2022", PremiumOverview::k2021, "1222"},
        {"01", "2023", PremiumOverview::k2023, "0123"},  {"12", "2024", PremiumOverview::k2023, "1224"},
        {"12", "2019", PremiumOverview::kNone, "1219"},
        // A month typed with one digit names the file the closing writes.
        {"2", "2026", PremiumOverview::k2025, "0226"},   {" 6", "2020", PremiumOverview::k2020, "0620"},
        {"07", "20", PremiumOverview::kNone, "07"},
        // A month that is none is refused.
        {"", "", PremiumOverview::kNone, ""},            {"123", "2026", PremiumOverview::kNone, ""},
        {"13", "2025", PremiumOverview::kNone, ""},      {"0", "2025", PremiumOverview::kNone, ""},
        {"x", "2025", PremiumOverview::kNone, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PremiumOverviewFor(c.month, c.year), c.overview) << c.month << "/" << c.year;
        EXPECT_EQ(OverviewPeriodOf(c.month, c.year), c.period) << c.month << "/" << c.year;
    }
    SetOverviewPeriod("072020");
    EXPECT_EQ(OverviewPeriod(), "0720");
}

TEST(SubmenuRules, FileNamesOfTheMonthOrYear) {
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {AttendanceFileName("03", "26"), "DOCH0326.dch"},
        {AttendanceFileName("3", "26"), "DOCH0326.dch"},
        {AttendanceFileName("12", "2025"), "DOCH1220.dch"},  // each answer is cut to 2 characters
        {AttendanceFileName("ab", "x"), "DOCH0000.dch"},
        {JobOrderArchiveName("2025", "4"), "mzhm2025.004"},
        {JobOrderArchiveName("2025", "12"), "mzhm2025.012"},
        {JobOrderArchiveName("    ", "  "), "mzhm0000.000"},
        {JobOrderArchiveName("rrrr", "mm"), "mzhm0000.000"},
        {JobOrderArchiveName(std::string(60, '9'), "4"), "mzhm0000.004"},  // beyond any number
        {RecordSheetYear("2024    "), "2024"},
        {RecordSheetYear(" 2008"), "2008"},
        {RecordSheetYear("rok"), "0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);

    struct Files {
        const char* year;
        const char* period_year;
        RecordSheetFiles files;
    };
    const Files files[] = {
        {"2026", "2026", {"pr2000.dta", "mlnar.dta", "mzel2026.dta"}},
        {"2024", "2026", {"mzpr2024.dta", "mlnr2024.dta", "mzel2024.dta"}},
        {"0000", "2026", {"mzpr0000.dta", "mlnr0000.dta", "mzel0000.dta"}},
    };
    for (const Files& f : files) {
        RecordSheetFiles got = RecordSheetFilesFor(f.year, f.period_year);
        EXPECT_EQ(got.employees, f.files.employees) << f.year;
        EXPECT_EQ(got.cumulative, f.files.cumulative) << f.year;
        EXPECT_EQ(got.sheets, f.files.sheets) << f.year;
    }
}

TEST(SubmenuRules, SickLeaveMenuStandsUnderItsButton) {
    struct Case {
        int button_left, button_top, window_left, window_top, cell_width, cell_height;
        MenuCell cell;
    };
    const Case cases[] = {
        {570, 194, 0, 0, 8, 18, {71, 15}},
        {570, 194, 100, 50, 8, 18, {83, 18}},
        {570, 194, 0, 0, 10, 20, {57, 14}},
    };
    for (const Case& c : cases) {
        DialogLook look;
        look.cell_width = c.cell_width;
        look.cell_height = c.cell_height;
        MenuCell got = SickLeaveMenuCell(c.button_left, c.button_top, c.window_left, c.window_top, look);
        EXPECT_EQ(got.column, c.cell.column) << c.window_left << " " << c.cell_width;
        EXPECT_EQ(got.row, c.cell.row) << c.window_left << " " << c.cell_width;
    }
}

class Submenus : public testing::ProgTest {
protected:
    void SetUp() override {
        ProgTest::SetUp();
        InstallSubmenuCommands();
    }
    // A fresh folder and registry for the next case of a table.
    void Fresh() {
        ClearFolder();
        testing::ClearModules();
        InstallSubmenuCommands();
    }
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            if (entry.is_regular_file()) files[entry.path().string()] = Read(fs::relative(entry.path(), dir_));
        return files;
    }
    std::string Focused() {
        forms::Control* c = Main().ActiveControl();
        return c ? c->Name() : std::string();
    }
    std::string Caption(const char* button) { return forms::StripAccelerator(Main().MenuButton(button).Caption()); }
    // The menu lines of the protocol between the program's own lines.
    std::vector<std::string> CommandLines() const {
        std::vector<std::string> lines = Protocol();
        if (!lines.empty() && lines.front() == "* START - Zido") lines.erase(lines.begin());
        if (!lines.empty() && lines.back() == "* KONEC - Zido") lines.pop_back();
        return lines;
    }
    // Runs the menu: a click on the button, the person's steps, Esc.
    void Run(const char* button, const std::function<void(ScriptFrontEnd&)>& person) {
        rig_.script.Click(button);
        person(rig_.script);
        rig_.script.Key(kVkEscape);
        RunMenu();
        EXPECT_TRUE(rig_.script.Finished());
    }
};

TEST_F(Submenus, WithoutAllTheirModulesTheCommandsSayItOnceAndChangeNothing) {
    const auto action = [](Handover<Action> h) { return [h] { Modules().Register(h, [] {}); }; };
    struct Case {
        const char* button;
        std::function<void()> plug;
    };
    const auto nothing = [] {};
    const Case cases[] = {
        {"bsocpoj", nothing},
        {"bsocpoj", action(kPremiumOverview2025)},
        {"bzdravpoj", action(kVzpOverviewPage)},
        {"bdochazka", action(kCloseAttendanceMonth)},
        {"bmzoprhm", nothing},
        {"bkonto_prac_doby", action(kWorkingTimeEvaluation)},
        {"duc25", [] { Modules().Register(kEditUnattachedEntries, [](std::string_view) {}); }},
        {"bBanky", action(kSavingsBankFile)},
        {"bIPB", action(kSavingsBankFile)},  // the other bank's module
        {"bmzel", [] { Modules().Register(kRecordSheetsSilent, [](int) { FAIL() << "set"; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Fresh();
        c.plug();
        Start();
        std::map<std::string, std::string> before;
        rig_.script.Then([&] { before = Files(); });
        Run(c.button, [&](ScriptFrontEnd& s) {
            s.Then([&] {
                EXPECT_EQ(app_.ActiveForm(), &Main());
                EXPECT_EQ(Files(), before);
                EXPECT_EQ(Messages(), std::vector<std::string>{NotAvailableText(Caption(c.button))});
            });
        });
        EXPECT_TRUE(CommandLines().empty());
    }
}

TEST_F(Submenus, PremiumOverviewOfThePeriodAsked) {
    struct Case {
        const char* what;
        std::optional<tProcessingStage> stage;
        std::function<void(ScriptFrontEnd&)> person;
        std::vector<std::string> offered;  // month and year in the form
        const char* shown;                 // the overview window, or nothing
        const char* period;
    };
    const auto typed = [](const char* month, const char* year, int end) {
        return [=](ScriptFrontEnd& s) { s.Type(month).Key(kVkDown).Type(year).Key(end); };
    };
    const auto enter = [](ScriptFrontEnd& s) { s.Key(kVkReturn); };
    const Case cases[] = {
        {"no stage file: January of this year", std::nullopt, enter, {"01", "2026"}, "fmzsp2025", "0126"},
        {"the stored period", testing::StageOf("NR", "07", "2020", 'P'), enter, {"07", "2020"}, "fmzsp2020", "0720"},
        {"October 2020 has no overview",
         testing::StageOf("CM", "03", "2026", '0'),
         typed("10", "2020", kVkReturn),
         {"03", "2026"},
         nullptr,
         "1020"},
        {"March 2021",
         testing::StageOf("CM", "03", "2026", '0'),
         typed("03", "2021", kVkReturn),
         {"03", "2026"},
         "fmzsp2021",
         "0321"},
        {"January 2025",
         testing::StageOf("CM", "03", "2026", '0'),
         typed("01", "2025", kVkReturn),
         {"03", "2026"},
         "fmzsp2025",
         "0125"},
        {"2023",
         testing::StageOf("CM", "03", "2026", '0'),
         typed("11", "2023", kVkReturn),
         {"03", "2026"},
         "fmzsp2023",
         "1123"},
        {"Esc takes the answers all the same",
         testing::StageOf("CM", "03", "2026", '0'),
         typed("12", "2022", kVkEscape),
         {"03", "2026"},
         "fmzsp2021",
         "1222"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SetOverviewPeriod("");
        if (c.stage) Write("MZRozpr.dta", testing::BytesOf(*c.stage));
        Start();
        std::vector<std::string> shown;
        for (Handover<Action> h :
             {kPremiumOverview2025, kPremiumOverview2023, kPremiumOverview2021, kPremiumOverview2020})
            Modules().Register(h, [&shown, h] { shown.push_back(std::string(h.name) + " " + OverviewPeriod()); });
        std::string focus_after;
        Run("bsocpoj", [&](ScriptFrontEnd& s) {
            s.Then([&] {
                ASSERT_EQ(app_.ActiveForm(), &fDotazy());
                EXPECT_EQ(fDotazy().Caption(), "Přehled za období "_cp);
                EXPECT_EQ(fDotazy().Field(1)->Text(), c.offered[0]);
                EXPECT_EQ(fDotazy().Field(2)->Text(), c.offered[1]);
            });
            c.person(s);
            s.Then([&] { focus_after = Focused(); });
        });
        std::vector<std::string> expected;
        if (c.shown) expected.push_back(std::string(c.shown) + " " + c.period);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(OverviewPeriod(), c.period);
        EXPECT_EQ(focus_after, "bVPDPP");
        // The file is read, never written; a missing one is left empty.
        EXPECT_EQ(Read("MZRozpr.dta"), c.stage ? testing::BytesOf(*c.stage) : std::string());
        EXPECT_TRUE(Messages().empty());
    }
}

// A month that is none names no values file: it is said, and no overview
// is shown, nor the period changed.
TEST_F(Submenus, PremiumOverviewRefusesAMonthThatIsNone) {
    Fresh();
    SetOverviewPeriod("0125");
    Start();
    std::vector<std::string> shown;
    for (Handover<Action> h : {kPremiumOverview2025, kPremiumOverview2023, kPremiumOverview2021, kPremiumOverview2020})
        Modules().Register(h, [&shown, h] { shown.emplace_back(h.name); });
    Run("bsocpoj", [&](ScriptFrontEnd& s) { s.Type("13").Key(kVkDown).Type("2025").Key(kVkReturn); });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(OverviewPeriod(), "0125");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Měsíc 13 neexistuje, zadejte 1 až 12."_cp});
}

TEST_F(Submenus, HealthInsurerOverviewsOfTheTickedInsurers) {
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> person;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"VZP and the ministry's insurer",
         [](ScriptFrontEnd& s) { s.Click("cbVolby4").Click("cbVolby1").Key(FunctionKey(2)); },
         {"fMZZPVZP", "fMZPZPMV"}},
        {"all four in their order",
         [](ScriptFrontEnd& s) {
             for (const char* box : {"cbVolby3", "cbVolby2", "cbVolby4", "cbVolby1"}) s.Click(box);
             s.Key(FunctionKey(2));
         },
         {"fMZZPVZP", "fMZZOBOR", "fMZZPCN", "fMZPZPMV"}},
        {"none ticked", [](ScriptFrontEnd& s) { s.Key(FunctionKey(2)); }, {}},
        // An earlier dialog's results are no answer.
        {"Esc shows nothing", [](ScriptFrontEnd& s) { s.Click("cbVolby2").Key(kVkEscape); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Start();
        std::vector<std::string> pages;
        for (Handover<Action> h : {kVzpOverviewPage, kOborovaOverviewPage, kCpzpOverviewPage, kZpmvOverviewPage})
            Modules().Register(h, [&pages, h] { pages.push_back(std::string(h.name)); });
        for (int i = 1; i <= 4; ++i) SetDialogResults(i, "A");
        std::string focus_after;
        Run("bzdravpoj", [&](ScriptFrontEnd& s) {
            s.Then([&] { EXPECT_EQ(fVolby().Caption(), "Zvolte pojišťovny"_cp); });
            c.person(s);
            s.Then([&] { focus_after = Focused(); });
        });
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(focus_after, "duc25");
    }
}

// The insurers' choice shows the focused insurer's caption selected, and
// only that one, as the focus goes down the boxes.
TEST_F(Submenus, TheFocusedInsurerOfTheChoiceShowsSelected) {
    Fresh();
    Start();
    for (Handover<Action> h : {kVzpOverviewPage, kOborovaOverviewPage, kCpzpOverviewPage, kZpmvOverviewPage})
        Modules().Register(h, [] {});
    const std::string insurers[] = {"VZP", "OBOROVÁ"_cp, "ČESKÁ PRŮMYSLOVÁ"_cp, "MINISTERSTVA VNITRA"};
    Run("bzdravpoj", [&](ScriptFrontEnd& s) {
        for (int focused = 0; focused < 4; ++focused) {
            s.Then([&s, &insurers, focused] {
                for (int i = 0; i < 4; ++i) {
                    const std::optional<forms::Cell> at = s.Find("[ ] " + insurers[i]);
                    ASSERT_TRUE(at) << insurers[i] << "\n" << s.ScreenText();
                    const forms::CellStyle caption = s.StyleAt({at->col + 4, at->row});
                    EXPECT_EQ(caption.background == forms::kHighlight, i == focused) << insurers[i] << " " << focused;
                    EXPECT_NE(s.StyleAt({at->col, at->row}).background, forms::kHighlight) << insurers[i];
                }
            });
            s.Key(kVkDown);
        }
        s.Key(kVkEscape);
    });
}

TEST_F(Submenus, AttendanceOfTheMonthAsked) {
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> person;
        int records;  // -1: the module could not open the month
        const char* file;
        std::vector<std::string> trail;
        std::vector<std::string> messages;
    };
    const std::string create = "Vytvořte soubor pro docházku v akci Pracovníci klapka F10 nebo  Ctrl + D"_cp;
    const Case cases[] = {
        {"today's month",
         [](ScriptFrontEnd& s) { s.Key(kVkReturn).Key(kVkEscape); },
         4,
         "DOCH0326.dch",
         {"open DOCH0326.dch", "show 1", "close"},
         {}},
        {"a month typed with one digit",
         [](ScriptFrontEnd& s) { s.Type("3").Key(kVkReturn).Key(kVkEscape); },
         2,
         "DOCH0326.dch",
         {"open DOCH0326.dch", "show 1", "close"},
         {}},
        {"December of 2025",
         [](ScriptFrontEnd& s) { s.Type("12").Key(kVkDown).Type("25").Key(kVkReturn).Key(kVkEscape); },
         1,
         "DOCH1225.dch",
         {"open DOCH1225.dch", "show 1", "close"},
         {}},
        {"letters give 00",
         [](ScriptFrontEnd& s) { s.Type("xy").Key(kVkReturn); },
         0,
         "DOCH0026.dch",
         {"open DOCH0026.dch", "close"},
         {create}},
        {"Esc opens no month (and makes no file of one)",
         [](ScriptFrontEnd& s) { s.Key(kVkEscape); },
         0,
         "",
         {},
         {}},
        {"no records: the message",
         [](ScriptFrontEnd& s) { s.Key(kVkReturn); },
         0,
         "DOCH0326.dch",
         {"open DOCH0326.dch", "close"},
         {create}},
        {"the month not opened: closed all the same",
         [](ScriptFrontEnd& s) { s.Key(kVkReturn); },
         -1,
         "DOCH0326.dch",
         {"open DOCH0326.dch", "close"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Start();
        FakeList grid(c.records < 0 ? 0 : c.records);
        std::vector<std::string> trail;
        Modules().Register(kOpenAttendanceMonth, [&](std::string_view file) -> TfRol* {
            trail.push_back("open " + std::string(file));
            return c.records < 0 ? nullptr : &grid;
        });
        Modules().Register(kCloseAttendanceMonth, [&] { trail.push_back("close"); });
        grid.OnShow([&] { trail.push_back("show " + std::to_string(grid.GetCurrentRow())); });
        Run("bdochazka", [&](ScriptFrontEnd& s) {
            s.Then([&] {
                EXPECT_EQ(fDotazy().Caption(), "Zpracovat období"_cp);
                EXPECT_EQ(fDotazy().Field(1)->Text(), "03");
                EXPECT_EQ(fDotazy().Field(2)->Text(), "26");
            });
            c.person(s);
        });
        EXPECT_EQ(trail, c.trail);
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(Submenus, JobOrderCorrectionInTheMonthArchive) {
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> person;
        const char* file;
    };
    const Case cases[] = {
        {"April 2025", [](ScriptFrontEnd& s) { s.Type("2025").Key(kVkDown).Type("4").Key(kVkReturn); }, "mzhm2025.004"},
        {"Esc with the blanks", [](ScriptFrontEnd& s) { s.Key(kVkEscape); }, "mzhm0000.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Start();
        FakeList archive(3);
        std::vector<std::string> opened;
        Modules().Register(kJobOrderArchive, [&](std::string_view file) -> TfRol* {
            opened.push_back(std::string(file));
            return &archive;
        });
        Run("bmzoprhm", [&](ScriptFrontEnd& s) {
            s.Then([&] { EXPECT_EQ(fDotazy().Caption(), "Volba archivu HM za období"_cp); });
            c.person(s);
            s.Key(kVkEscape);
        });
        EXPECT_EQ(opened, std::vector<std::string>{c.file});
        EXPECT_EQ(archive.trail, (std::vector<std::string>{"show 1", "finish"}));
    }
}

TEST_F(Submenus, SickLeaveSlipsByRuleYear) {
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> person;
        std::vector<std::string> protocol;
        std::vector<std::string> marks;
        std::vector<std::string> trail;  // of the editor opened
        int editor;                      // 0: none, 1 to 3 as the items
    };
    const Case cases[] = {
        {"from 2009",
         [](ScriptFrontEnd& s) { s.Key(kVkReturn).Key(kVkEscape); },
         {" START - Oprava nemoc.lístků 2009, n=     3"_cp, " KONEC - Oprava nemoc.lístků 2009, n=     3"_cp},
         {"2009 0"},
         {"show 3", "finish"},
         1},
        {"2008 and the transition",
         [](ScriptFrontEnd& s) { s.DoubleClick("rbVyber2").Key(kVkEscape); },
         {" START - Oprava nemoc.lístků 2008, n=     5"_cp, " KONEC - Oprava nemoc.lístků 2008, n=     5"_cp},
         {"2008 0"},
         {"show 5", "finish"},
         2},
        {"up to 2007: no mark",
         [](ScriptFrontEnd& s) { s.DoubleClick("rbVyber3").Key(kVkEscape); },
         {" START - Oprava nemoc.lístků, n=     7"_cp, " KONEC - Oprava nemoc.lístků, n=     7"_cp},
         {},
         {"show 7", "finish"},
         3},
        {"Esc", [](ScriptFrontEnd& s) { s.Key(kVkEscape); }, {}, {}, {}, 0},
    };
    const std::string title = "NEMOCENSKÉ LÍSTKY A NÁHRADY ZA NEMOC"_cp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Start();
        FakeList editors[3] = {FakeList(3), FakeList(5), FakeList(7)};
        std::vector<std::string> marks;
        Modules().Register(kSickSlips2009, [&]() -> TfRol* { return &editors[0]; });
        Modules().Register(kSickSlips2008, [&]() -> TfRol* { return &editors[1]; });
        Modules().Register(kSickSlipsBefore2008, [&]() -> TfRol* { return &editors[2]; });
        Modules().Register(kSickSlips2009Inside, [&](int v) { marks.push_back("2009 " + std::to_string(v)); });
        Modules().Register(kSickSlips2008Inside, [&](int v) { marks.push_back("2008 " + std::to_string(v)); });
        Run("bMZOprNeml", [&](ScriptFrontEnd& s) {
            s.Then([&] { EXPECT_EQ(fVyber().Caption(), title); });
            c.person(s);
        });
        EXPECT_EQ(CommandLines(), c.protocol);
        EXPECT_EQ(marks, c.marks);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(editors[i].trail, c.editor == i + 1 ? c.trail : std::vector<std::string>{}) << i;
        for (const char* key : {" VyberLeft", " VyberTop"})
            EXPECT_EQ(ParGet("par\\okna2.par", CaptionPrefix(title) + key), "0") << key;
    }
}

// With the editor of one generation only, the menu opens; the others'
// items say that their part is not available and open nothing.
TEST_F(Submenus, SickLeaveMenuWithTheEditorsThatExist) {
    Start();
    FakeList slips2008(5);
    Modules().Register(kSickSlips2008, [&]() -> TfRol* { return &slips2008; });
    Modules().Register(kSickSlips2008Inside, [](int) {});
    Run("bMZOprNeml", [](ScriptFrontEnd& s) { s.DoubleClick("rbVyber1"); });
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Tato část programu zatím není k dispozici: Od roku 2009"_cp});
    EXPECT_EQ(slips2008.trail, std::vector<std::string>{});
    Run("bMZOprNeml", [](ScriptFrontEnd& s) { s.DoubleClick("rbVyber2").Key(kVkEscape); });
    EXPECT_EQ(slips2008.trail, (std::vector<std::string>{"show 5", "finish"}));
}

TEST_F(Submenus, SickLeaveMenuOpensAtItsButtonAgainNextTime) {
    const std::string title = "NEMOCENSKÉ LÍSTKY A NÁHRADY ZA NEMOC"_cp;
    Write("par/okna2.par",
          CaptionPrefix(title) + " VyberLeft : 000400\r\n" + CaptionPrefix(title) + " VyberTop : 000300\r\n");
    Start();
    for (Handover<ListSetup> h : {kSickSlips2009, kSickSlips2008, kSickSlipsBefore2008})
        Modules().Register(h, []() -> TfRol* { return nullptr; });
    for (Handover<void(int)> h : {kSickSlips2009Inside, kSickSlips2008Inside}) Modules().Register(h, [](int) {});
    std::vector<std::pair<int, int>> places;
    const auto place = [&] { places.emplace_back(fVyber().Left(), fVyber().Top()); };
    rig_.script.Click("bMZOprNeml").Then(place).Key(kVkEscape).Click("bMZOprNeml").Then(place).Key(kVkEscape);
    std::pair<int, int> at_button;
    rig_.script
        .Then([&] {
            const forms::Button& b = Main().MenuButton("bMZOprNeml");
            MenuCell cell = SickLeaveMenuCell(b.Left(), b.Top(), Main().Left(), Main().Top(), CurrentDialogLook());
            at_button = {(cell.column - 1) * 8, (cell.row - 1) * 18};
        })
        .Key(kVkEscape);
    RunMenu();
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], std::make_pair(400, 300));
    EXPECT_EQ(places[1], at_button);
}

TEST_F(Submenus, WorkingTimeAccountMenuComesBackAfterEachActionUntilEsc) {
    Write("MZKPD_PAR.DTA", "mesz : 09\r\nrokz : 2025\r\n");
    Start();
    FakeList gross(2), records(6);
    std::vector<std::string> trail, help;
    Modules().Register(kWorkingTimeGross, [&](int mode) -> TfRol* {
        trail.push_back("gross " + std::to_string(mode));
        return &gross;
    });
    Modules().Register(kWorkingTimeRecords, [&](int caller) -> TfRol* {
        trail.push_back("records " + std::to_string(caller));
        records.Open(6, 5);  // set up anew for every use, as the module does
        return &records;
    });
    Modules().Register(kWorkingTimeRecordsSwitches, [&](int v) { trail.push_back("switches " + std::to_string(v)); });
    Modules().Register(kWorkingTimeEvaluation, [&] { trail.push_back("fmzkpdvyh"); });
    Modules().Register(kWorkingTimeSettings, [&] { trail.push_back("fnastaveniKPD"); });
    Modules().Register(kFixedWage, [&](std::string_view month, std::string_view year, std::string_view hours) {
        trail.push_back("fMZFIX_kpd " + std::string(month) + "|" + std::string(year) + "|" + std::string(hours));
    });
    Modules().Register(kShowHelpTopic, [&](std::string_view file, std::string_view topic) {
        help.push_back(std::string(file) + "|" + std::string(topic));
    });
    struct Step {
        int item;
        bool list_shown;  // the action's window waits for Esc
        std::vector<std::string> trail;
    };
    const Step steps[] = {
        {1, true, {"gross 0"}},        {2, true, {"records 0", "switches 0"}},   {3, false, {"fmzkpdvyh"}},
        {4, false, {"fnastaveniKPD"}}, {5, false, {"fMZFIX_kpd 09|2025|80   "}}, {2, true, {"records 0", "switches 0"}},
    };
    rig_.script.Click("bkonto_prac_doby");
    for (const Step& step : steps) {
        rig_.script.Then([&] {
            EXPECT_EQ(app_.ActiveForm(), &fVyber());
            EXPECT_EQ(fVyber().Caption(), "KONTO PRACOVNÍ DOBY - ZVOLTE AKCI   (F1=help)"_cp);
            trail.clear();
        });
        rig_.script.DoubleClick("rbVyber" + std::to_string(step.item));
        if (step.list_shown) rig_.script.Key(kVkEscape);
        rig_.script.Then([&] { EXPECT_EQ(trail, step.trail) << step.item; });
    }
    rig_.script.Key(FunctionKey(1)).Key(kVkEscape).Then([&] { EXPECT_EQ(app_.ActiveForm(), &Main()); });
    rig_.script.Key(kVkEscape);
    RunMenu();
    EXPECT_EQ(help, std::vector<std::string>{"\\mz8\\mz|KONTO PRACOVNÍ DOBY"_cp});
    EXPECT_EQ(gross.trail, (std::vector<std::string>{"show 1", "finish"}));
    EXPECT_EQ(records.trail, (std::vector<std::string>{"show 1", "finish", "show 1", "finish"}));
    EXPECT_TRUE(rig_.script.Finished());
}

TEST_F(Submenus, AccountingMenu) {
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> person;
        std::vector<std::string> trail;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"corrections", [](ScriptFrontEnd& s) { s.DoubleClick("rbVyber1"); }, {"edit MZuc.dta"}, {}},
        {"listing", [](ScriptFrontEnd& s) { s.DoubleClick("rbVyber2"); }, {"print MZUC.dta"}, {}},
        {"attaching", [](ScriptFrontEnd& s) { s.DoubleClick("rbVyber3"); }, {"attach MZuc.dta|"}, {}},
        // The export tool is not installed here: it is simply not started.
        {"the export for the tool",
         [](ScriptFrontEnd& s) { s.DoubleClick("rbVyber4"); },
         {},
         {"V následující tabulce zvolte Ctrl+D"_cp}},
        {"Esc", [](ScriptFrontEnd& s) { s.Key(kVkEscape); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Write("mzuc_mrp.dta", "");
        Start();
        std::vector<std::string> trail;
        Modules().Register(kEditUnattachedEntries,
                           [&](std::string_view f) { trail.push_back("edit " + std::string(f)); });
        Modules().Register(kPrintUnattachedEntries,
                           [&](std::string_view f) { trail.push_back("print " + std::string(f)); });
        Modules().Register(kAttachEntriesToJournal, [&](std::string_view f, std::string_view second) {
            trail.push_back("attach " + std::string(f) + "|" + std::string(second));
        });
        Run("duc25", [&](ScriptFrontEnd& s) {
            s.Then([&] { EXPECT_EQ(fVyber().Caption(), " Účetnictví z mezd "_cp); });
            c.person(s);
        });
        EXPECT_EQ(trail, c.trail);
        EXPECT_EQ(Messages(), c.messages);
    }
}

// The export the tool would read cannot be: the cause is said instead of
// the way on in the tool, and the tool is not started.
TEST_F(Submenus, AnExportThatCannotBeReadIsSaidByItsCause) {
    struct Case {
        const char* what;
        bool gone;  // the data folder moved away after the start
        std::string_view said;
    };
    const Case cases[] = {
        {"the data folder gone", true, " - neexistuje složka "_cpv},
        {"the export never made", false, "mzuc_mrp.dta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        fs::create_directories(dir_ / "data");
        Write("data.adr", ProgramFolder("data") + "\r\n");
        Start();
        if (c.gone) fs::rename(dir_ / "data", dir_ / "moved");
        Modules().Register(kEditUnattachedEntries, [](std::string_view) {});
        Modules().Register(kPrintUnattachedEntries, [](std::string_view) {});
        Modules().Register(kAttachEntriesToJournal, [](std::string_view, std::string_view) {});
        Run("duc25", [](ScriptFrontEnd& s) { s.DoubleClick("rbVyber4"); });
        // The folder gone is told by each action that meets it (the menu's
        // protocol lines too), the cause and never the way on in the tool.
        ASSERT_FALSE(Messages().empty());
        if (!c.gone) {
            EXPECT_EQ(Messages().size(), 1u);
        }
        EXPECT_TRUE(std::any_of(Messages().begin(), Messages().end(), [&](const std::string& m) {
            return m.find(std::string(c.said)) != std::string::npos;
        }));
        for (const std::string& said : Messages()) EXPECT_EQ(said.find("Ctrl+D"), std::string::npos) << said;
        if (c.gone) {
            fs::rename(dir_ / "moved", dir_ / "data");
        }
    }
}

TEST_F(Submenus, TheExportToolGetsTheFieldListAndTheDataFile) {
    fs::create_directories(dir_ / "prog folder" / "dlib");
    fs::create_directories(dir_ / "data");
    Write("prog.adr", ProgramFolder("prog folder") + "\r\n");
    Write("data.adr", ProgramFolder("data") + "\r\n");
    const std::string prog = (dir_ / "prog folder").string();
    EXPECT_EQ(TableExportCommandLine(), "\"" + prog + "/tabexport\" \"" + prog + "/dlib/upz_dbf.pol\" \"" +
                                            (dir_ / "data" / "mzuc_mrp.dta").string() + "\"");
}

// The firm's bank header data: one record in a record-file window that
// writes down its finish.
class FirmData : public testing::TfZdravPoj {
public:
    explicit FirmData(std::vector<std::string>& trail) : trail_(trail) {}
    void Finish() override {
        trail_.push_back("finish");
        TfZdravPoj::Finish();
    }

private:
    std::vector<std::string>& trail_;
};

TEST_F(Submenus, BankFilesTakeTheFirmsRecordAsTheUserLeavesIt) {
    struct Case {
        const char* button;
        Handover<TfSoub*()> data;
        Handover<void(std::string_view)> header;
        Handover<Action> build;
        const char* file;
        std::function<void(ScriptFrontEnd&)> person;
        const char* name_after;
    };
    const auto corrected = [](ScriptFrontEnd& s) { s.Key(kVkDown).Wait(20).Type("Opraveno").Key(FunctionKey(2)); };
    const auto left = [](ScriptFrontEnd& s) { s.Key(kVkDown).Wait(20).Type("Opraveno").Key(kVkEscape).Type("a"); };
    const Case cases[] = {
        {"bBanky", kSavingsBankCompanyData, kSavingsBankHeader, kSavingsBankFile, "Mzcspuz.dta", corrected, "Opraveno"},
        {"bIPB", kCsobCompanyData, kCsobHeader, kCsobFile, "Mzipuz.dta", corrected, "Opraveno"},
        {"bIPB", kCsobCompanyData, kCsobHeader, kCsobFile, "Mzipuz.dta", left, "Firma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.name_after);
        Fresh();
        const testing::tInsurer firm = testing::Insurer("01", "Firma");
        Write(c.file, std::string(reinterpret_cast<const char*>(&firm), sizeof firm));
        Start();
        std::vector<std::string> trail;
        FirmData data(trail);
        std::string header;
        Modules().Register(c.data, [&]() -> TfSoub* {
            data.Open(c.file);
            return &data;
        });
        Modules().Register(c.header, [&](std::string_view record) {
            header = std::string(record);
            trail.push_back("header");
        });
        Modules().Register(c.build, [&] { trail.push_back("built"); });
        Run(c.button, c.person);
        const std::string stored = Read(c.file);
        EXPECT_EQ(header, stored);
        ASSERT_EQ(stored.size(), sizeof(testing::tInsurer));
        testing::tInsurer after;
        std::memcpy(&after, stored.data(), sizeof after);
        EXPECT_EQ(CutBlanksRight(after.name.view()), c.name_after);
        EXPECT_EQ(trail, (std::vector<std::string>{"header", "finish", "built"}));
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(Submenus, RecordSheetsOfTheYearChosen) {
    struct Case {
        const char* what;
        std::vector<const char*> files;  // present in the data folder
        std::function<void(ScriptFrontEnd&)> person;
        std::vector<std::string> handed;  // employees, cumulative, sheets, for each try
        std::vector<std::string> opened;
        std::vector<std::string> trail;  // of the record sheets
        const char* year_after;
    };
    const std::string question = "Data pro rok 2008 nejsou k dispozici. NOVÁ VOLBA ?"_cp;
    const auto year = [](const char* y) { return [y](ScriptFrontEnd& s) { s.Type(y).Key(kVkReturn); }; };
    const Case cases[] = {
        {"the year of the processing period: the current files",
         {"pr2000.dta", "mlnar.dta"},
         [](ScriptFrontEnd& s) { s.Type("2026").Key(kVkReturn).Key(kVkReturn).Key(kVkEscape); },
         {"pr2000.dta", "mlnar.dta", "mzel2026.dta"},
         {"mzel2026.dta"},
         {"show 1", "show 1", "finish"},
         "2026"},
        {"an archive year",
         {"mzpr2024.dta", "mlnr2024.dta"},
         [](ScriptFrontEnd& s) { s.Type("2024").Key(kVkReturn).Key(kVkEscape); },
         {"mzpr2024.dta", "mlnr2024.dta", "mzel2024.dta"},
         {"mzel2024.dta"},
         {"show 1", "finish"},
         "2024"},
        {"2008 without data, no: nothing opens",
         {},
         [&](ScriptFrontEnd& s) {
             year("2008")(s);
             s.Then([&s, &question] { EXPECT_TRUE(s.Shows(question)); }).Click("Button2");
         },
         {"mzpr2008.dta", "mlnr2008.dta", "mzel2008.dta"},
         {},
         {},
         "2008"},
        {"2010 without data, no: opened all the same",
         {"mzpr2010.dta"},
         [&](ScriptFrontEnd& s) {
             year("2010")(s);
             s.Click("Button2").Key(kVkEscape);
         },
         {"mzpr2010.dta", "mlnr2010.dta", "mzel2010.dta"},
         {"mzel2010.dta"},
         {"show 1", "finish"},
         "2010"},
        {"without data, yes: the year is asked again",
         {"pr2000.dta", "mlnar.dta"},
         [&](ScriptFrontEnd& s) {
             year("2023")(s);
             s.Click("Button1");
             year("2026")(s);
             s.Key(kVkEscape);
         },
         {"mzpr2023.dta", "mlnr2023.dta", "mzel2023.dta", "pr2000.dta", "mlnar.dta", "mzel2026.dta"},
         {"mzel2026.dta"},
         {"show 1", "finish"},
         "2026"},
        {"letters: year 0000",
         {},
         [&](ScriptFrontEnd& s) {
             year("rok")(s);
             s.Click("Button2");
         },
         {"mzpr0000.dta", "mlnr0000.dta", "mzel0000.dta"},
         {},
         {},
         "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Write("MZRozpr.dta", testing::BytesOf(testing::StageOf("CM", "03", "2026", '0')));
        for (const char* f : c.files) Write(f, "x");
        Start();
        FakeList sheets(1);
        std::vector<std::string> handed, opened, silent;
        Modules().Register(kRecordSheetsSilent, [&](int v) { silent.push_back(std::to_string(v)); });
        Modules().Register(kRecordSheetEmployeeFile, [&](std::string_view f) { handed.emplace_back(f); });
        Modules().Register(kRecordSheetCumulativeFile, [&](std::string_view f) { handed.emplace_back(f); });
        Modules().Register(kRecordSheetFile, [&](std::string_view f) { handed.emplace_back(f); });
        Modules().Register(kRecordSheetsOfYear, [&](std::string_view f) -> TfRol* {
            opened.emplace_back(f);
            return &sheets;
        });
        Run("bmzel", [&](ScriptFrontEnd& s) {
            s.Then([&] { EXPECT_EQ(fDotazy().Caption(), "EVIDENČNÍ LISTY - VOLBA ROKU"_cp); });
            c.person(s);
        });
        EXPECT_EQ(silent, std::vector<std::string>{"0"});
        EXPECT_EQ(handed, c.handed);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(sheets.trail, c.trail);
        EXPECT_EQ(JobGet("mzelzrok"), c.year_after);
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(Submenus, TheRecordSheetYearTypedLastIsOfferedFirstAfterARestart) {
    for (Handover<void(std::string_view)> h : {kRecordSheetEmployeeFile, kRecordSheetCumulativeFile, kRecordSheetFile})
        Modules().Register(h, [](std::string_view) {});
    Modules().Register(kRecordSheetsSilent, [](int) {});
    Modules().Register(kRecordSheetsOfYear, [](std::string_view) -> TfRol* { return nullptr; });
    Start();
    Run("bmzel", [](ScriptFrontEnd& s) { s.Type("2024").Key(kVkReturn).Click("Button2"); });
    // The program starts again: the year comes from the station's "master.job".
    Forget();
    Start();
    std::string offered;
    Run("bmzel", [&](ScriptFrontEnd& s) {
        s.Then([&] { offered = fDotazy().Field(1)->Text(); }).Key(kVkReturn).Click("Button2");
    });
    EXPECT_EQ(offered, "2024    ");
    EXPECT_TRUE(Exists("master.job"));
}

}  // namespace
}  // namespace zido
