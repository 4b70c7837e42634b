// The yes/no question through the script front end.
#include "ui/dialogs/Dotaz_.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/common/numbers.h"
#include "services/cp.h"
#include "ui/base/Manual.h"
#include "ui/tests/dialog_fixture.h"

namespace zido {
namespace {

using forms::FunctionKey;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::ScriptFrontEnd;
using testing::DialogTest;

TEST(YesNoRules, WidthOfTheQuestion) {
    struct Case {
        int length;
        double scale;
        int width;
    };
    const Case cases[] = {
        {17, 1, 188},                         // (17 + 6) x 8 = 184, raised to 188
        {18, 1, 192},                         // wider than 188
        {0, 1, 188},
        {17, 1.25, 287},                      // trunc(1.25 x 23 x 8) = 230, then x 1.25
        {10, 1.25, 235},                      // 160 raised to 188, then x 1.25
    };
    for (const Case& c : cases) {
        DialogLook look;
        look.scale = c.scale;
        EXPECT_EQ(YesNoWidth(c.length, look), c.width) << c.length << " " << c.scale;
    }
}

class YesNo : public DialogTest {
protected:
    // Its 14 characters need only (14 + 6) x 8 = 160, so the window gets the least width, 188,
    // which the placing test expects.
    const std::string question_ = "Zrušit záznam?"_cp;
};

// Every way of answering is played through both calls. AskYesNoOrLeave tells a window left without
// an answer from a no, while AskYesNo returns false for both.
TEST_F(YesNo, AnswersByKeysAndButtons) {
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> steps;
        YesNoAnswer answer;
    };
    constexpr YesNoAnswer yes = YesNoAnswer::Yes, no = YesNoAnswer::No, left = YesNoAnswer::Left;
    // With nothing remembered the window opens on Ne. There are two buttons, so one move in any
    // direction reaches Ano and a second one returns to Ne.
    const Case cases[] = {
        {"Enter on the offered Ne", [](ScriptFrontEnd& s) { s.Key(kVkReturn); }, no},
        {"the A key", [](ScriptFrontEnd& s) { s.Type("a"); }, yes},
        {"the A key with Shift", [](ScriptFrontEnd& s) { s.Type("A"); }, yes},
        {"the N key", [](ScriptFrontEnd& s) { s.Type("n"); }, no},
        // Left without an answer: no to AskYesNo.
        {"Esc", [](ScriptFrontEnd& s) { s.Key(kVkEscape); }, left},
        {"a click on Ano", [](ScriptFrontEnd& s) { s.Click("Button1"); }, yes},
        {"a click on Ne", [](ScriptFrontEnd& s) { s.Click("Button2"); }, no},
        {"the close box", [](ScriptFrontEnd& s) { s.CloseWindow(); }, left},
        {"Tab to Ano and Enter", [](ScriptFrontEnd& s) { s.Key(forms::kVkTab).Key(kVkReturn); }, yes},
        // The arrows move between the buttons as Tab does.
        {"Left to Ano and Enter", [](ScriptFrontEnd& s) { s.Key(forms::kVkLeft).Key(kVkReturn); }, yes},
        {"Right to Ano and Enter", [](ScriptFrontEnd& s) { s.Key(forms::kVkRight).Key(kVkReturn); }, yes},
        {"Up to Ano and Enter", [](ScriptFrontEnd& s) { s.Key(forms::kVkUp).Key(kVkReturn); }, yes},
        {"Down to Ano and Enter", [](ScriptFrontEnd& s) { s.Key(forms::kVkDown).Key(kVkReturn); }, yes},
        {"Left twice: back on Ne", [](ScriptFrontEnd& s) { s.Key(forms::kVkLeft).Key(forms::kVkLeft).Key(kVkReturn); },
         no},
    };
    for (const Case& c : cases) {
        for (const bool leaveTold : {false, true}) {
            // The remembered answer is wiped before each pass; a yes kept from an earlier one
            // would open the window on Ano, and a bare Enter would then answer yes.
            ResetKeyFiles();
            Write("par/dotaz.par", "");
            c.steps(rig_.script);
            if (leaveTold) EXPECT_EQ(AskYesNoOrLeave(10, 5, question_), c.answer) << c.what;
            else EXPECT_EQ(AskYesNo(10, 5, question_), c.answer == yes) << c.what;
            // Only a yes is remembered, as "A"; a no and a window left unanswered both read back
            // as empty.
            EXPECT_EQ(ParGet("par\\dotaz.par", "Zrušit záznam? ANO"_cp), c.answer == yes ? "A" : "") << c.what;
            EXPECT_TRUE(rig_.script.Finished()) << c.what;
            EXPECT_TRUE(rig_.app.Forms().empty()) << c.what;
        }
    }
}

TEST_F(YesNo, OpensOnTheAnswerGivenLastTime) {
    const std::string records = "Zrušit všechny záznamy?"_cp;
    const std::string rows = "Zrušit všechny řádky?"_cp;  // the same first 15 characters
    // Bold type and size as a pair: the focused button is expected at (true, 10), the other at
    // (false, 8).
    auto emphasis = [](const forms::Button& b) { return std::make_pair(b.GetFont().bold, b.GetFont().size); };
    rig_.script
        .Then([&] {
            EXPECT_TRUE(rig_.script.Shows(" Zrušit všechny záznamy?"_cp));
            EXPECT_TRUE(rig_.script.Shows("[Ano]"));
            EXPECT_TRUE(fDotaz().Button2.Focused());
            EXPECT_EQ(emphasis(fDotaz().Button2), std::make_pair(true, 10));
            EXPECT_EQ(emphasis(fDotaz().Button1), std::make_pair(false, 8));
        })
        .Type("a");
    EXPECT_TRUE(AskYesNo(10, 5, records));

    // Yes last time: "Ano" is offered and Enter repeats the answer.
    rig_.script
        .Then([&] {
            EXPECT_TRUE(fDotaz().Button1.Focused());
            EXPECT_EQ(emphasis(fDotaz().Button1), std::make_pair(true, 10));
            EXPECT_EQ(emphasis(fDotaz().Button2), std::make_pair(false, 8));
        })
        .Key(forms::kVkTab)
        .Then([&] { EXPECT_EQ(emphasis(fDotaz().Button2), std::make_pair(true, 10)); })
        .Key(forms::kVkTab)
        .Key(kVkReturn);
    // Two Tabs go from Ano to Ne and back, so Enter says yes again. The check between them shows
    // that the emphasis follows the focus, not the remembered answer.
    EXPECT_TRUE(AskYesNo(10, 5, records));

    // A question that shares its first 15 characters shares the answer; no
    // clears it.
    rig_.script.Then([&] { EXPECT_TRUE(fDotaz().Button1.Focused()); }).Type("n");
    EXPECT_FALSE(AskYesNo(10, 5, rows));
    // A no removes the entry instead of storing another letter, so the file on disk ends up empty.
    // It was given to the other question, yet this one opens on Ne again as well.
    EXPECT_EQ(Flushed("par/dotaz.par"), "");
    rig_.script.Then([&] { EXPECT_TRUE(fDotaz().Button2.Focused()); }).Key(kVkReturn);
    EXPECT_FALSE(AskYesNo(10, 5, records));
}

// A kept place wins over the cell, each coordinate for itself. In the last case the kept left of
// 3000 is brought back to 924, while the top, which was not kept, comes from the cell: 2 x 22 =
// 44.
TEST_F(YesNo, PlaceFromTheCellOrTheKeptPlace) {
    struct Case {
        int column, row;
        std::string keys;
        int left, top;
    };
    // The second case relies on the first, whose window stood at 80, 110, so the two must stay in
    // this order.
    const Case cases[] = {
        {10, 5, "", 80, 110},  // 10 x 8, 5 x (18 + 4), no - 1 here
        {0, 0, "", 80, 110},   // a zero cell leaves the window where it stood
        {3, 2, "Zrušit záznam? DotazLeft : 000500\r\nZrušit záznam? DotazTop : 000300\r\n"_cp, 500, 300},
        {3, 2, "Zrušit záznam? DotazLeft : 003000\r\n"_cp, 924, 44},
    };
    for (const Case& c : cases) {
        ResetKeyFiles();
        Write("par/okna2.par", c.keys);
        rig_.script
            .Then([&] {
                EXPECT_EQ(fDotaz().Left(), c.left) << c.column;
                EXPECT_EQ(fDotaz().Top(), c.top) << c.column;
                EXPECT_EQ(fDotaz().Height(), 90);
                EXPECT_EQ(fDotaz().Width(), 188);
                EXPECT_EQ(fDotaz().Color(), 0xC8C8FFu);
            })
            .Key(kVkEscape);
        AskYesNo(c.column, c.row, question_);
        // The place is stored even when the window is left with Esc, and it is the corrected one:
        // 924, not 3000.
        EXPECT_EQ(ParGet("par\\okna2.par", "Zrušit záznam? DotazLeft"_cp), FormatNum("@@@@@@", Real48(c.left)));
    }
}

TEST_F(YesNo, ManualOfTheQuestion) {
    // Ctrl+F1 opens the manual above the question. Esc closes the manual alone, so the "a" after
    // it still reaches the question and answers yes.
    rig_.script.Key(forms::kCtrlCode + FunctionKey(1))
        .Then([&] {
            EXPECT_EQ(Windows(), (std::vector<std::string>{"fDotaz", "fHint"}));
            // The file's name is built from the question's text; only the end is compared, which
            // leaves the folder open.
            EXPECT_TRUE(fHint().ManualFile().ends_with(CleanManualName(question_) + ".nav"));
        })
        .Key(kVkEscape)
        .Type("a");
    EXPECT_TRUE(AskYesNo(1, 1, question_));
}

}  // namespace
}  // namespace zido
