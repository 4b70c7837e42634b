// The options dialog: its rules as plain functions, and the window through
// the script front end.
#include "ui/dialogs/Volby.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/check_box.h"
#include "services/cp.h"
#include "ui/base/Manual.h"
#include "ui/tests/dialog_fixture.h"

namespace zido {
namespace {

using forms::FunctionKey;
using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::kVkSpace;
using forms::ScriptFrontEnd;
using testing::DialogTest;

// Checks how the options dialog reads its items, lays them out, and returns and remembers the
// ticks. A '*' before an item ticks it and a '-' switches it off; the same two signs, one position
// for each item, form the text remembered in par\VOLBY.PAR under the caption. The window tests
// queue the script's steps before calling ChooseOptions, since that call returns only after the
// dialog has closed. A confirmed dialog leaves "A" or an empty text in DialogResults for each
// option and stores the ticks, while a cancelled one changes neither.
TEST(OptionRules, MarkersAndTheRememberedText) {
    struct Case {
        std::string text;
        std::string shown;
        bool ticked;
        ItemState state;
    };
    const Case cases[] = {
        {"Leden", "Leden", false, ItemState::kUsable},
        {"*Leden", "Leden", true, ItemState::kUsable},
        {"-Leden", "Leden", false, ItemState::kSwitchedOff},
        {"*-Leden", "Leden", true, ItemState::kSwitchedOff},
        {"-*Leden", "*Leden", false, ItemState::kSwitchedOff},  // only the order "*-" takes both
        {"", "", false, ItemState::kUsable},
    };
    for (const Case& c : cases) {
        OptionItem got = ReadOptionMarkers(c.text);
        EXPECT_EQ(got.text, c.shown) << c.text;
        EXPECT_EQ(got.ticked, c.ticked) << c.text;
        EXPECT_EQ(got.state, c.state) << c.text;
    }

    struct MarkCase {
        std::vector<std::string> items;
        std::string remembered;
        std::vector<std::string> marked;
    };
    // Position i of the remembered text belongs to item i, and a blank leaves its item alone: "*
    // -" marks A and C and passes over B. In "x*" the x is no marker and the '*' has no item to
    // stand on.
    const MarkCase marks[] = {
        {{"A", "B", "C"}, "* -", {"*A", "B", "-C"}},
        {{"*A", "-B", ""}, "*-*", {"*A", "-B", ""}},  // no second marker, nothing for an empty item
        {{"A", "B"}, "", {"A", "B"}},
        {{"A"}, "x*", {"A"}},
    };
    for (const MarkCase& m : marks) {
        auto marked = MarkOptions(m.items, m.remembered);
        for (std::size_t i = 0; i < m.marked.size(); ++i) EXPECT_EQ(marked[i], m.marked[i]) << m.remembered << i;
    }
}

TEST(OptionRules, SecondColumnStandsLevelWithTheFirst) {
    DialogLook look;
    std::array<std::string, kDialogPlaces> texts;
    for (int i = 0; i < 60; ++i) texts[i] = "Volba " + std::to_string(i + 1);
    texts[0] = "*Volba 1";  // the given text, markers counted, sets the width
    ChoiceLayout layout = LayOutOptions(texts, texts, look);
    // The size is asserted first because the lines below index up to place 59.
    ASSERT_EQ(layout.places.size(), 60u);
    EXPECT_EQ(layout.places[30].top, layout.places[0].top);
    EXPECT_EQ(layout.places[59].top, layout.places[29].top);
    // Column 2 begins at 8 x 14 = 112 pixels: the 8 characters of the longest text in column 1 and
    // 6 cells more.
    EXPECT_EQ(layout.places[30].left, 8 * (8 + 6));
    EXPECT_EQ(layout.width, 8 * (8 + 8 + 12));
    // Column 1 holds 30 of the options, so the height is 31 rows and 4 more, 35 x 18 = 630 pixels.
    EXPECT_EQ(layout.height, 31 * 18 + 4 * 18);
    look.scale = 1.25;
    ChoiceLayout scaled = LayOutOptions(texts, texts, look);
    // The height is scaled once more over the scaled top and height.
    EXPECT_EQ(scaled.height, static_cast<int>(1.25 * (static_cast<int>(1.25 * 31 * 18) + 4 * 22)));
}

class Options : public DialogTest {
protected:
    // The caption is also the key under which the ticks and the window's place are stored, so the
    // expected file texts below spell it out again.
    const std::string caption_ = "Výběr měsíců"_cp;
    const std::vector<std::string> months_{"Leden", "Únor"_cp, "Březen"_cp, "Duben"};
};

TEST_F(Options, TicksComeBackWhenConfirmed) {
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> steps;
        bool confirmed;
        std::vector<std::string> results;  // entries 1 to 4
    };
    // Enter toggles the focused option and leaves the focus where it is. In the first case Enter
    // ticks option 1, two Downs lead to option 3 and Enter ticks that too. The close box counts as
    // a confirmation here, unlike in the choice list, where it leaves without a choice.
    const Case cases[] = {
        {"Enter ticks the focused option, F2 confirms",
         [](ScriptFrontEnd& s) { s.Key(kVkReturn).Key(kVkDown).Key(kVkDown).Key(kVkReturn).Key(FunctionKey(2)); },
         true, {"A", "", "A", ""}},
        {"Space ticks, q confirms", [](ScriptFrontEnd& s) { s.Key(kVkDown).Key(kVkSpace).Type("q"); }, true,
         {"", "A", "", ""}},
        {"a click on an option and on the button",
         [](ScriptFrontEnd& s) { s.Click("cbVolby4").Click("F2Klapka"); }, true, {"", "", "", "A"}},
        {"the close box confirms", [](ScriptFrontEnd& s) { s.Key(kVkReturn).CloseWindow(); }, true,
         {"A", "", "", ""}},
        {"Enter twice takes the tick back", [](ScriptFrontEnd& s) { s.Key(kVkReturn).Key(kVkReturn).Key(FunctionKey(2)); },
         true, {"", "", "", ""}},
        {"Esc leaves", [](ScriptFrontEnd& s) { s.Key(kVkReturn).Key(kVkEscape); }, false, {"x", "x", "x", "x"}},
    };
    for (const Case& c : cases) {
        // The cases share one caption, so ticks remembered from the case before would be offered
        // in the next one and upset its results.
        ResetKeyFiles();
        // The "x" tells a result that was left alone from one that was set to an empty text, which
        // is what the Esc case relies on.
        for (int i = 1; i <= 4; ++i) SetDialogResults(i, "x");
        c.steps(rig_.script);
        EXPECT_EQ(ChooseOptions(10, 10, NoHelp, months_, caption_), c.confirmed) << c.what;
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(DialogResults(i), c.results[i - 1]) << c.what << i;
        // Steps left over would mean that the dialog closed earlier than the case expects.
        EXPECT_TRUE(rig_.script.Finished()) << c.what;
        EXPECT_TRUE(rig_.app.Forms().empty()) << c.what;
    }
}

TEST_F(Options, RemembersTheTicksOfTheLastConfirmedDialog) {
    rig_.script
        .Then([&] {
            EXPECT_TRUE(rig_.script.Shows(" Výběr měsíců"_cp));
            EXPECT_TRUE(rig_.script.Shows("[ ] Únor"_cp));
            // Column and row count from 1: (10 - 1) x 8 = 72 and (10 - 1) x 18 = 162.
            EXPECT_EQ(fVolby().Left(), 72);
            EXPECT_EQ(fVolby().Top(), 162);
        })
        .Key(kVkDown)
        .Key(kVkReturn)
        .Key(FunctionKey(2));
    EXPECT_TRUE(ChooseOptions(10, 10, NoHelp, months_, caption_));
    // One character for each of the four options, with the '*' in position 2 for the option that
    // was ticked.
    EXPECT_EQ(ParGet("par\\VOLBY.PAR", caption_), " *  ");

    // Opened again, the dialog offers those ticks; a cancelled one keeps them.
    rig_.script
        .Then([&] {
            EXPECT_TRUE(rig_.script.Shows("[x] Únor"_cp));
            EXPECT_TRUE(fVolby().OptionControl(2)->Checked());
        })
        .Key(kVkReturn)
        .Key(kVkEscape);
    // Enter has ticked option 1 as well, but Esc drops that, so the stored text below still has
    // the one '*'.
    EXPECT_FALSE(ChooseOptions(10, 10, NoHelp, months_, caption_));
    EXPECT_EQ(Flushed("par/VOLBY.PAR"), "Výběr měsíců :  *  \r\n"_cp);
    EXPECT_EQ(ParGet("par\\okna2.par", "Výběr měsíců VolbyLeft"_cp), "000072");
    EXPECT_EQ(ParGet("par\\okna2.par", "Výběr měsíců VolbyTop"_cp), "000162");
}

TEST_F(Options, MarkersAndSwitchedOffOptions) {
    // '-' in the remembered text switches option 4 off; the caller ticks 1
    // and switches 3 off.
    Write("par/VOLBY.PAR", "Výběr měsíců :    -\r\n"_cp);
    // With its two markers "*-Březen" is 8 characters long, the longest text here; the width 8 x
    // (8 + 12) passed to Background further down is built from it.
    std::vector<std::string> items{"*Leden", "Únor"_cp, "*-Březen"_cp, "Duben"};
    rig_.script
        .Then([&] {
            EXPECT_TRUE(fVolby().OptionControl(1)->Checked());
            EXPECT_TRUE(fVolby().OptionControl(3)->Checked());
            EXPECT_FALSE(fVolby().OptionControl(3)->Enabled());
            EXPECT_FALSE(fVolby().OptionControl(4)->Enabled());
            EXPECT_TRUE(rig_.script.Shows("[x] Březen"_cp));
        })
        // Ctrl with the right button on the background switches every option on.
        .ClickCell(Background(8 * (8 + 12)), forms::MouseButton::kRight, forms::ShiftState::Ctrl())
        .Then([&] {
            EXPECT_TRUE(fVolby().OptionControl(3)->Enabled());
            EXPECT_TRUE(fVolby().OptionControl(4)->Enabled());
        })
        .Key(FunctionKey(2));
    EXPECT_TRUE(ChooseOptions(1, 1, NoHelp, items, caption_));
    // Confirming replaces the whole remembered text: options 1 and 3 are ticked, and the '-' that
    // stood in position 4 is gone.
    EXPECT_EQ(ParGet("par\\VOLBY.PAR", caption_), "* * ");
}

TEST_F(Options, SixtyOptionsInTwoColumns) {
    std::vector<std::string> items;
    for (int i = 1; i <= 60; ++i) items.push_back("Volba " + std::to_string(i));
    rig_.script
        .Then([&] {
            for (int i = 1; i <= 60; ++i) ASSERT_NE(fVolby().OptionControl(i), nullptr) << i;
            // The blank at the end keeps the search from matching "Volba 10" to "Volba 19".
            std::optional<forms::Cell> first = rig_.script.Find("Volba 1 ");
            std::optional<forms::Cell> thirty_first = rig_.script.Find("Volba 31");
            std::optional<forms::Cell> sixtieth = rig_.script.Find("Volba 60");
            ASSERT_TRUE(first && thirty_first && sixtieth);
            EXPECT_EQ(thirty_first->row, first->row);
            EXPECT_EQ(sixtieth->row, rig_.script.Find("Volba 30")->row);
        })
        .Click("cbVolby60")
        .Key(FunctionKey(2));
    EXPECT_TRUE(ChooseOptions(1, 1, NoHelp, items, "Šedesát"_cp));
    EXPECT_EQ(DialogResults(60), "A");
    EXPECT_EQ(DialogResults(59), "");
    // The text reaches as far as option 60: 59 blanks for the unticked options and then the '*'.
    EXPECT_EQ(ParGet("par\\VOLBY.PAR", "Šedesát"_cp), std::string(59, ' ') + "*");
}

TEST_F(Options, MoreThanSixtyItemsAreRefused) {
    // The dialog itself does not open; Enter closes the message, and the call returns false after
    // one beep.
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows("Volby - příliš mnoho parametrů"_cp)); }).Key(kVkReturn);
    EXPECT_FALSE(ChooseOptions(1, 1, NoHelp, std::vector<std::string>(61, "x"), "Volby"));
    EXPECT_EQ(rig_.script.Beeps(), 1);
}

TEST_F(Options, HelpCalculatorManualAndPrintingKeys) {
    std::vector<std::pair<int, std::string>> helped;
    int calculated = 0, printed = 0;
    DialogSupport support;
    support.calculator = [&](long double) -> std::optional<long double> {
        ++calculated;
        return std::nullopt;
    };
    support.print_window = [&](forms::Form&) { ++printed; };
    // The callbacks write into locals of this test by reference, so they may be called only while
    // it runs.
    UseDialogSupport(support);
    DialogHelp help = [&](int item, std::string& text) { helped.push_back({item, text}); };
    // F1 works on the current option, which Enter moves to the focused one.
    rig_.script.Key(FunctionKey(1))
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(FunctionKey(1))
        .Key(kVkReturn)
        .Key(FunctionKey(1))
        .Key(FunctionKey(9))
        .Key(FunctionKey(10))
        .Key(kVkDown)
        .Key(forms::kCtrlCode + FunctionKey(1))  // the focused option becomes the current one
        .Then([&] {
            EXPECT_EQ(Windows(), (std::vector<std::string>{"fVolby", "fHint"}));
            EXPECT_TRUE(fHint().ManualFile().ends_with(CleanManualName(caption_ + "Duben") + ".nav"));
        })
        .Key(kVkEscape)
        .Key(FunctionKey(1))
        .Key(kVkEscape);
    EXPECT_FALSE(ChooseOptions(1, 1, help, months_, caption_));
    // The second F1 still reports option 1, because the two Downs moved the focus but not the
    // current option. Enter then made option 3 current, and Ctrl+F1 did the same for option 4.
    EXPECT_EQ(helped, (std::vector<std::pair<int, std::string>>{{1, "Leden"}, {1, "Leden"}, {3, "Březen"_cp}, {4, "Duben"}}));
    EXPECT_EQ(calculated, 1);
    EXPECT_EQ(printed, 1);
}

}  // namespace
}  // namespace zido
