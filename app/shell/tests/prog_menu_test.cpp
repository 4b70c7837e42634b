// The main menu: every button reached by mouse and by keys, the message of a
// module that is not there yet, the patterns the commands follow with
// stand-ins for the modules, the help of the buttons, the user's rights and
// the rest of the start-up work of the first activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "ui/base/Handovers.h"
#include "app/shell/Prog_rules.h"
#include "app/shell/tests/prog_fixture.h"
#include "ui/base/Manual.h"

namespace zido {
namespace {

namespace fs = std::filesystem;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::kVkTab;
using forms::MouseButton;
using forms::ScriptFrontEnd;
using forms::ShiftState;
using testing::FakeList;

// The tests share one shape: Start() sets the menu up, input and checks are queued on rig_.script,
// and RunMenu() plays that queue until Escape ends the menu. The functions given to Then therefore
// run inside RunMenu(), not where they are written, and what they capture by reference has to live
// until it returns. Checks written after RunMenu() look at what those functions collected.
class Menu : public testing::ProgTest {
protected:
    // Every file of the working folder with its content.
    std::map<std::string, std::string> Files() const {
        // The key is the full path, while Read is given the path relative to dir_. Comparing two
        // such maps notices an added, a removed and a changed file; folders are skipped, so a new
        // empty folder goes unnoticed.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            if (entry.is_regular_file()) files[entry.path().string()] = Read(fs::relative(entry.path(), dir_));
        return files;
    }
    // The buttons of the menu that show, in the order of the focus chain.
    std::vector<std::string> ShownButtons() {
        // The cast leaves out labels and other controls. Disabled buttons are included, and the
        // order of Children() is the order the Tab test expects from the focus.
        std::vector<std::string> names;
        for (forms::Control* c : Main().Children())
            if (dynamic_cast<forms::Button*>(c) && c->Visible()) names.push_back(c->Name());
        return names;
    }
    // Hidden buttons are left out even when they are disabled, so a button that a setting hides
    // does not disturb the comparison of the rights.
    std::vector<std::string> DisabledButtons() {
        std::vector<std::string> names;
        for (forms::Control* c : Main().Children())
            if (dynamic_cast<forms::Button*>(c) && c->Visible() && !c->Enabled()) names.push_back(c->Name());
        return names;
    }
    // Without a focused control the result is an empty string, so a wrong focus makes a comparison
    // fail instead of following a null pointer.
    std::string Focused() {
        forms::Control* c = Main().ActiveControl();
        return c ? c->Name() : std::string();
    }
    // A cell of the window's background, right of the panel.
    static forms::Cell Background() { return {125, 20}; }
};

TEST_F(Menu, EveryButtonWithoutItsModuleSaysSoOnceAndChangesNoFile) {
    // The value A keeps bzaldan enabled. Disabled, it would ignore its click and the number of
    // messages would fall behind the number of clicks.
    Write("MZ.par", "ZALDAN : A\r\n");
    Start();
    std::map<std::string, std::string> before;
    std::vector<std::string> clicked;
    // The list of buttons is taken inside this step because the click before it makes bGDPR
    // visible; taken earlier, it would lack that button. The clicks and the closing Escape are
    // queued from here as well, so they follow in that order.
    rig_.script.ClickCell(Background(), MouseButton::kRight, ShiftState::Ctrl()).Then([&] {
        before = Files();
        for (const std::string& name : ShownButtons()) {
            if (name == "bhelp" || name == "bpruvodce") continue;  // help and guide: their own tests
            // The name is copied because the loop has finished by the time the step runs. The
            // vector clicked is shared, so after the n-th click exactly n messages must exist: a
            // silent button or a second message fails at once, and back() is not reached on an
            // empty list.
            rig_.script.Click(name).Then([&, name] {
                clicked.push_back(name);
                ASSERT_EQ(Messages().size(), clicked.size()) << name;
                EXPECT_EQ(Messages().back(),
                          NotAvailableText(forms::StripAccelerator(Main().MenuButton(name).Caption())))
                    << name;
            });
        }
        // The files are compared before Escape, so that only the clicks lie between the two
        // pictures of the folder.
        rig_.script.Then([&] { EXPECT_EQ(Files(), before); }).Key(kVkEscape);
    });
    RunMenu();
    EXPECT_EQ(clicked.size(), 54u);  // every button but help and guide, bGDPR shown by Ctrl + right click
    // The loop builds its expectation with the function under test, so the wording itself is
    // pinned here once as a literal.
    EXPECT_EQ(NotAvailableText("Odvody z mezd"), "Tato část programu zatím není k dispozici: Odvody z mezd"_cp);
}

// The names are collected while the menu runs and compared as a whole afterwards, which checks the
// order of the chain as well as its members.
TEST_F(Menu, TabReachesEveryButtonAndEnterRunsTheFocusedOne) {
    Write("MZ.par", "ZALDAN : A\r\n");
    Start();
    std::vector<std::string> chain, expected;
    int advances = 0;
    Modules().Register(handover::kAdvances, [&] { ++advances; });
    rig_.script.Then([&] {
        // The first entry is the button focused at the start, so the loop begins at 1: for 55
        // buttons it queues 54 Tabs, and the one queued after it must wrap around to Button2.
        expected = ShownButtons();
        chain.push_back(Focused());
        for (std::size_t i = 1; i < expected.size(); ++i)
            rig_.script.Key(kVkTab).Then([&] { chain.push_back(Focused()); });
        // Around the end back to the first; the arrows move along the chain.
        rig_.script.Key(kVkTab).Then([&] { EXPECT_EQ(Focused(), "Button2"); });
        // Two steps down and one up leave the focus one place behind Button2, on the second button
        // of the chain.
        rig_.script.Key(forms::kVkDown).Key(forms::kVkDown).Key(forms::kVkUp).Then([&] {
            EXPECT_EQ(Focused(), "Bpr_dod");
        });
        for (int i = 0; i < 6; ++i) rig_.script.Key(forms::kVkRight);
        rig_.script.Then([&] { EXPECT_EQ(Focused(), "bMZZAL"); }).Key(kVkReturn).Key(kVkEscape);
    });
    RunMenu();
    EXPECT_EQ(chain, expected);
    // The set drops duplicates, so 55 means that no button was visited twice. The number fits the
    // click test: its 54 buttons plus help and guide, less bGDPR, which stays hidden here.
    EXPECT_EQ(std::set<std::string>(chain.begin(), chain.end()).size(), 55u);
    EXPECT_EQ(advances, 1);
}

TEST_F(Menu, CommandPatternsProtocolLinesAndTheFocusAfterwards) {
    struct Fakes {
        FakeList list{4};
        FakeList company{1};
        forms::Form window{"fInfo"};
        std::vector<std::string> trail;
    };
    struct Case {
        const char* button;
        std::function<void(Fakes&)> plug;
        std::function<void(ScriptFrontEnd&)> person;
        std::vector<std::string> protocol;
        std::vector<std::string> list_trail;
        std::vector<std::string> trail;
        // Many commands leave the focus on their own button, but some hand it on: BMzOdv leads to
        // bsocpoj, that to bVPDPP, that to bzdravpoj and that to duc25.
        const char* focus_after;
    };
    using namespace handover;
    const auto action = [](Handover<Action> h) {
        return [h](Fakes& f) { Modules().Register(h, [&f, h] { f.trail.push_back(std::string(h.name)); }); };
    };
    // The menu gets a pointer to a list that the Fakes object keeps; the list records in its own
    // trail how it was shown and finished.
    const auto list = [](Handover<ListSetup> h) {
        return [h](Fakes& f) { Modules().Register(h, [&f]() -> TfRol* { return &f.list; }); };
    };
    // A list or window has to be left with Escape before the menu has its turn again. An action
    // returns by itself, so its row uses none: an Escape there would already end the menu.
    const auto esc = [](ScriptFrontEnd& s) { s.Key(kVkEscape); };
    const auto none = [](ScriptFrontEnd&) {};
    const Case cases[] = {
        {"bMZZAL", action(kAdvances), none, {"  START - Zálohy"_cp, "  KONEC - Zálohy"_cp}, {}, {"fMZZAL"}, "bMZZAL"},
        {"BMzOdv",
         list(kLevyAccounts),
         esc,
         {"  START - Odvody z mezd", "  KONEC - Odvody z mezd"},
         {"show 4", "finish"},
         {},
         "bsocpoj"},
        {"bVPDPP",
         action(kDppIncomeReport),
         none,
         {"  START - Výkaz příjmů DPP"_cp, "  KONEC - Výkaz příjmů DPP"_cp},
         {},
         {"TfMZVPDPP.delej"},
         "bzdravpoj"},
        {"bsocpoj", action(kPremiumOverviewCommand), none, {}, {}, {"TForm1.bsocpojClick"}, "bVPDPP"},
        {"bzdravpoj", action(kHealthOverviewsCommand), none, {}, {}, {"TForm1.bzdravpojClick"}, "duc25"},
        {"BMZPru",
         action(kHolidayAverages),
         none,
         {"  START - Průměry"_cp, "  KONEC - Průměry"_cp},
         {},
         {"fMZPRU"},
         "BMZPru"},
        {"bMzOpisy", action(kReportsMenu), none, {"  START - Opisy", "  KONEC - Opisy"}, {}, {"fMZOPIS"}, "bMzOpisy"},
        {"bMZROZU",
         action(kTaxSettlement),
         none,
         {"  START - Roční zúčtování"_cp, "  KONEC - Roční zúčtování"_cp},
         {},
         {"fMZROZU"},
         "bMZROZU"},
        {"bMzNaroky",
         action(kHolidayEntitlements),
         none,
         {"  START - Nároky na dovolenou"_cp, "  KONEC - Nároky na dovolenou"_cp},
         {},
         {"TfMZNaroky.delej"},
         "bMzNaroky"},
        {"bml373", action(kSavingsExport), none, {}, {}, {"fMZ373"}, "bml373"},
        {"bMF5241", action(kTaxBonusRequest), none, {}, {}, {"fMF5241"}, "bMF5241"},
        {"bMZOprNar",
         list(kCumulativeCorrections),
         esc,
         {"  START - Oprava nárustových ML, n=         4"_cp, "  KONEC - Oprava nárustových ML, n=         4"_cp},
         {"show 4", "finish"},
         {},
         "bMZOprNar"},
        {"Bpr_dod", list(kEmployeeAddenda), esc, {}, {"show 1", "finish"}, {}, "Bpr_dod"},
        {"bodvcz", list(kStates), esc, {}, {"show 1", "finish"}, {}, "bodvcz"},
        {"Button5", list(kWorkExperience), esc, {}, {"show 1", "finish"}, {}, "Button5"},
        {"bmzsoudy", list(kCourtPayments), esc, {}, {"show 1", "finish"}, {}, "bmzsoudy"},
        {"bNempoj",
         [](Fakes& f) {
             // The company is asked for before the notices are opened, and a null answer does not
             // stop the command. The trail fixes both the order and the file name, which carries
             // the year 2026.
             Modules().Register(kLoadCompany, [&f]() -> TfSoub* {
                 f.trail.push_back("company");
                 return nullptr;
             });
             Modules().Register(kOpenNotices, [&f](std::string_view file) -> TfRol* {
                 f.trail.push_back(std::string(file));
                 return &f.list;
             });
         },
         // Enter picks a notice and the list comes again; Esc ends it.
         [](ScriptFrontEnd& s) { s.Key(kVkReturn).Key(kVkEscape); },
         {},
         {"show 1", "show 1", "finish"},
         {"company", "mzsocp2026.dta"},
         "bNempoj"},
        {"bzakran",
         [](Fakes& f) {
             // This list is given back through a handover of its own, so its trail ends with "show
             // 1" and has no "finish"; the closing appears in the common trail instead.
             Modules().Register(kOpenJobLimits, [&f](std::string_view file) -> TfRol* {
                 f.trail.push_back(std::string(file));
                 return &f.list;
             });
             Modules().Register(kCloseJobLimits, [&f](TfRol&) { f.trail.push_back("CloseJobLimits"); });
         },
         esc,
         {},
         {"show 1"},
         {"zakran.dta", "CloseJobLimits"},
         "bzakran"},
        {"binfo",
         [](Fakes& f) {
             // The trail is written from OnShow, so it proves that the window really appeared and
             // was not just fetched. The window closes itself on Escape, as the menu's own Escape
             // comes later.
             Modules().Register(kInfoLinks, [&f]() -> forms::Form* { return &f.window; });
             f.window.OnShow([&f] { f.trail.push_back("shown"); });
             f.window.OnKeyDown([&f](int& key, ShiftState) {
                 if (key == kVkEscape) f.window.Close();
             });
         },
         esc,
         {},
         {},
         {"shown"},
         "binfo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ClearFolder();
        testing::ClearModules();
        Start();
        Fakes fakes;
        c.plug(fakes);
        rig_.script.Click(c.button);
        c.person(rig_.script);
        std::string focus_after;
        // The focus is read while the menu is still open, after the command has returned and
        // before the Escape that ends the program.
        rig_.script.Then([&] { focus_after = Focused(); }).Key(kVkEscape);
        RunMenu();
        // The first and the last line belong to the program itself and are cut off: four lines for
        // BMzOdv leave its START and KONEC. With fewer than two lines the range would be invalid,
        // hence the ASSERT before it.
        std::vector<std::string> lines = Protocol();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1), c.protocol);
        EXPECT_EQ(fakes.list.trail, c.list_trail);
        EXPECT_EQ(fakes.trail, c.trail);
        EXPECT_EQ(focus_after, c.focus_after);
        EXPECT_TRUE(Messages().empty());
        EXPECT_TRUE(rig_.script.Finished());
    }
}

TEST_F(Menu, InformationOfTheYearClosesWhenTheFocusLeavesItsButton) {
    Start();
    // Both windows are locals handed out by pointer, so they must stay alive until RunMenu()
    // returns.
    forms::Form info("fmzinfo2026");
    info.SetBounds(100, 100, 200, 100);
    forms::Form jmhz("fmzinfoJMHZ");
    jmhz.SetBounds(300, 300, 200, 100);
    Modules().Register(handover::kInfo2026, [&]() -> forms::Form* { return &info; });
    Modules().Register(handover::kInfoJmhz, [&]() -> forms::Form* { return &jmhz; });
    // The window stays while the focus is on BitBtn2, even through a second click, and goes when
    // the focus moves to Button2. The other window is closed directly, so that the last Escape is
    // left for the menu.
    rig_.script.Click("BitBtn2")
        .Then([&] { EXPECT_TRUE(info.Visible()); })
        .Click("BitBtn2")  // shown already: it only comes forward
        .Then([&] { EXPECT_TRUE(info.Visible()); })
        .Then([&] { Main().FocusButton("Button2"); })
        .Then([&] { EXPECT_FALSE(info.Visible()); })
        .Click("BitJMHZinfo")
        .Then([&] { EXPECT_TRUE(jmhz.Visible()); })
        .Then([&] { jmhz.Close(); })
        .Key(kVkEscape);
    RunMenu();
}

TEST_F(Menu, HelpOfTheButtonsByF1AndTheRightMouseButton) {
    Start();
    std::vector<std::string> shown;
    // File and topic are joined into one string, so each expected call is a single entry such as
    // "\mz8\pr|pracovnici".
    Modules().Register(handover::kShowHelpTopic, [&](std::string_view file, std::string_view topic) {
        shown.push_back(std::string(file) + "|" + std::string(topic));
    });
    struct Case {
        const char* button;
        int key;  // 0: the right mouse button
        ShiftState shift;
        std::vector<std::string> help;
    };
    // F1 works with Ctrl, Alt or Shift held too. The two ways to the help are not equal: bdochazka
    // answers F1 but not the right button, and Bpr_dod answers neither.
    const Case cases[] = {
        {"Button2", forms::kVkF1, {}, {"\\mz8\\pr|pracovnici"}},
        {"Button2", 0, {}, {"\\mz8\\pr|pracovnici"}},
        {"BHM", forms::kVkF1, ShiftState::Ctrl(), {"\\mz8\\mz|Hrubé mzdy"_cp}},
        {"bTisky", forms::kVkF1, ShiftState::Alt(), {"\\2\\spool|Tisky"}},
        {"bml373", forms::kVkF1, ShiftState::Shift(), {"\\mz8\\mz_spor|Podnikové spoření"_cp}},
        {"bSleva", 0, {}, {"\\mz8\\mz|Pracovníci pro slevu soc.poj."_cp}},
        {"bMF5241", 0, {}, {"\\mz8\\mz|Žádost o poukázání chybějící částky na daňové bonusy"_cp}},
        {"bdochazka", forms::kVkF1, {}, {"\\mz8\\mz|Docházka"_cp}},
        {"bdochazka", 0, {}, {}},
        {"Bpr_dod", forms::kVkF1, {}, {}},
        {"Bpr_dod", 0, {}, {}},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.button) + (c.key ? " F1" : " right button");
        // The focus is set first because F1 asks for the help of the focused button. The loop only
        // queues, so the local text what is copied, while c refers into the array, which lasts
        // until the end of the test.
        rig_.script.Then([&] { Main().FocusButton(c.button); });
        if (c.key)
            rig_.script.Key(c.key, c.shift);
        else
            rig_.script.Click(c.button, MouseButton::kRight);
        // The record is cleared after each check, so a case that expects no help cannot be
        // confused by the call of the case before it.
        rig_.script.Then([&, what] {
            EXPECT_EQ(shown, c.help) << what;
            shown.clear();
        });
    }
    // The help button shows the program's topic and hands the focus to the employees.
    rig_.script.Click("bhelp").Then([&] {
        EXPECT_EQ(shown, (std::vector<std::string>{"\\mz8\\mz|Zido"}));
        EXPECT_EQ(Focused(), "Button2");
    });
    rig_.script.Key(kVkEscape);
    RunMenu();
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Menu, HelpBeforeTheHelpWindowExists) {
    Write("mz8/mz.hlp", "$Hrubé mzdy\r\n"_cp);
    Start();
    rig_.script.Then([&] { Main().FocusButton("BHM"); })
        .Key(forms::kVkF1)
        .Then([&] { Main().FocusButton("Button2"); })
        .Key(forms::kVkF1)  // "\mz8\pr.hlp" is missing: nothing at all
        .Key(kVkEscape);
    RunMenu();
    EXPECT_EQ(Messages(), (std::vector<std::string>{NotAvailableText("Nápověda"_cp)}));
}

TEST_F(Menu, TheGuideOpensTheManualWindowAndHandsTheFocusToTheEmployees) {
    Start();
    // The first Escape closes the manual and the second the menu. In between, the focus must be on
    // Button2 and not back on the button that was clicked.
    rig_.script.Click("bpruvodce")
        .Then([&] {
            EXPECT_EQ(app_.ActiveForm(), &fHint());
            EXPECT_EQ(fHint().ManualFile(), ProgPath("\\NAVODY\\") + "MZ.nav");
        })
        .Key(kVkEscape)
        .Then([&] { EXPECT_EQ(Focused(), "Button2"); })
        .Key(kVkEscape);
    RunMenu();
}

TEST_F(Menu, UserRightsFromTheStationSettings) {
    struct Case {
        const char* cteni;
        const char* zido;
        bool message;
        std::vector<std::string> disabled;
    };
    // The expected names come from the program's own lists, so this test checks when they are
    // applied, not what they contain. The blocked set is the restricted one plus the extra
    // buttons.
    std::vector<std::string> restricted(RestrictedButtons().begin(), RestrictedButtons().end());
    std::vector<std::string> blocked = restricted;
    blocked.insert(blocked.end(), BlockedExtraButtons().begin(), BlockedExtraButtons().end());
    // A value in CTENI restricts, BLOK in ZIDO blocks and wins when both are set, and ANO in ZIDO
    // alone takes nothing away.
    const Case cases[] = {
        {"", "", false, {}},         {"X", "", true, restricted},
        {"", "BLOK", true, blocked}, {"ANO", "BLOK", true, blocked},
        {"", "ANO", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("CTENI ") + c.cteni + ", ZIDO " + c.zido);
        ClearFolder();
        // Without this line bzaldan would be disabled for a reason of its own and would turn up
        // among the buttons the rights disable.
        Write("MZ.par", "ZALDAN : A\r\n");
        JobSet("UZIVATEL", "01");
        JobSet("CTENI", c.cteni);
        JobSet("ZIDO", c.zido);
        Start();
        std::vector<std::string> disabled;
        // The state is read before the clicks. Opening and closing the manual then activates the
        // menu a second time, which must not repeat the message about the rights.
        rig_.script.Then([&] { disabled = DisabledButtons(); })
            .Click("BHM")  // a disabled button does nothing
            .Click("bpruvodce")
            .Key(kVkEscape)  // back from the manual: a second activation repeats nothing
            .Key(kVkEscape);
        RunMenu();
        // The program's lists and the focus chain have different orders, so both sides are sorted
        // before they are compared.
        std::vector<std::string> expected = c.disabled;
        std::sort(expected.begin(), expected.end());
        std::sort(disabled.begin(), disabled.end());
        EXPECT_EQ(disabled, expected);
        std::vector<std::string> messages = Messages();
        // With full rights BHM is enabled and its click reports the missing module, which is
        // expected and taken out. With reduced rights nothing is removed, so a message from BHM
        // would fail the test.
        if (!c.message)
            messages.erase(std::remove(messages.begin(), messages.end(), NotAvailableText("Hrubé mzdy a náhrady"_cp)),
                           messages.end());
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{NoRightsText()} : std::vector<std::string>{});
        // Two activations still give one start line and one end line.
        EXPECT_EQ(Protocol(), (std::vector<std::string>{"* START - Zido", "* KONEC - Zido"}));
    }
}

TEST_F(Menu, StartUpCaptionColourAccountingAndAdvanceTaxButtons) {
    struct Case {
        const char* user;
        const char* background;
        const char* fj;
        const char* zaldan;
        std::string caption;
        forms::Colour colour;
        bool accounting_shown;
        bool advance_tax_enabled;
    };
    // In FJ the first character decides, in either case: "a" and "Ano" hide duc25, while " A" with
    // its leading blank does not. ZALDAN is stricter, as "A" enables bzaldan and "a" does not. A
    // colour that is missing or is no number gives 0.
    const Case cases[] = {
        {"07", "12632256", "a", "A", "ORBENA 07", 12632256, false, true},
        {"12", "", " A", "", "ORBENA 12", 0, true, false},
        {"01", "255", "", "N", "ORBENA 01", 255, true, false},
        {"01", "x", "Ano", "a", "ORBENA 01", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption + " FJ '" + c.fj + "'");
        ClearFolder();
        JobSet("UZIVATEL", c.user);
        JobSet("FJ", c.fj);
        // An empty value leaves the file out altogether, so these rows cover a missing file, not
        // an empty setting.
        if (*c.background) Write("par/sys.par", std::string("Pozadi8 : ") + c.background + "\r\n");
        if (*c.zaldan) Write("MZ.par", std::string("ZALDAN : ") + c.zaldan + "\r\n");
        // An installation may carry window geometry in its program folder; it goes at the start.
        Write("mz8/par/okna2.par", "Form1 Left : 10\r\n");
        Start();
        rig_.script.Then([&] {
            EXPECT_EQ(Main().Caption(), c.caption);
            EXPECT_EQ(Main().Color(), c.colour);
            EXPECT_EQ(Main().MenuButton("duc25").Visible(), c.accounting_shown);
            EXPECT_EQ(Main().MenuButton("bzaldan").Enabled(), c.advance_tax_enabled);
            EXPECT_FALSE(Exists("mz8/par/okna2.par"));
        });
        rig_.script.Key(kVkEscape);
        RunMenu();
    }
    // The user part of the caption is cut to two characters, so "123" gives "12".
    EXPECT_EQ(MainCaption("123"), "ORBENA 12");
}

TEST_F(Menu, CtrlAndTheRightButtonOnTheBackgroundShowTheScramblingButton) {
    struct Case {
        MouseButton button;
        ShiftState shift;
        bool shown;
    };
    // Ctrl has to be the only key held: adding Shift, leaving Ctrl out or using the left button
    // keeps bGDPR hidden.
    const Case cases[] = {
        {MouseButton::kRight, ShiftState::Ctrl(), true},
        {MouseButton::kRight, ShiftState::Ctrl() | ShiftState::Shift(), false},
        {MouseButton::kRight, {}, false},
        {MouseButton::kLeft, ShiftState::Ctrl(), false},
    };
    // Each case starts the menu anew, so the button shown by the first one cannot still be visible
    // in the next.
    for (const Case& c : cases) {
        ClearFolder();
        Start();
        bool shown = false;
        rig_.script.ClickCell(Background(), c.button, c.shift)
            .Then([&] { shown = Main().MenuButton("bGDPR").Visible(); })
            .Key(kVkEscape);
        RunMenu();
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(Menu, PeriodLabelFollowsTheStageFileAtEveryActivation) {
    Start();
    std::string first_label, first_year, later_label, later_year;
    rig_.script
        .Then([&] {
            // The values are copied while the menu runs, because the file is changed in this same
            // step and the label changes later.
            first_label = Main().lobdobi.Caption();
            first_year = PeriodYear();
            EXPECT_TRUE(rig_.script.Shows("Nastavené období : 01/2026"_cp));
            // Another station moves the period meanwhile.
            tProcessingStage moved;
            moved.stage = "HM";
            moved.month = "05";
            moved.year = "2027";
            // The file is the plain memory image of the structure. The length is passed
            // explicitly, so a zero byte inside it does not cut the content short.
            Write("MZRozpr.dta", std::string(reinterpret_cast<const char*>(&moved), sizeof moved));
        })
        .Click("bpruvodce")
        .Key(kVkEscape)
        .Then([&] {
            // Closing the manual has activated the menu again, and that activation must have
            // picked up the new month and year without a restart.
            later_label = Main().lobdobi.Caption();
            later_year = PeriodYear();
        })
        .Key(kVkEscape);
    RunMenu();
    EXPECT_EQ(first_label, "Nastavené období : 01/2026"_cp);
    EXPECT_EQ(first_year, "2026");
    EXPECT_EQ(later_label, "Nastavené období : 05/2027"_cp);
    EXPECT_EQ(later_year, "2027");
    EXPECT_EQ(PeriodLabel(), later_label);
    // The characters the other modules take the month and the year from.
    EXPECT_EQ(later_label.substr(19, 2), "05");
    // The text before the month takes 19 characters, so the month is at 19 and 20, the slash at 21
    // and the year from 22. This holds only while an accented letter takes one byte; two-byte
    // letters would shift both positions.
    EXPECT_EQ(later_label.substr(22, 4), "2027");
}

}  // namespace
}  // namespace zido
