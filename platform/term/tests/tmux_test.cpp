// The terminal front end end to end: the demo program runs in a detached
// tmux session of a fixed size; keys, chords and a mouse click are sent to
// it, and both the screen (as tmux shows it, in UTF-8) and the program's log
// of received key codes are checked. After each step the log must read
// exactly the lines expected so far, so a line too many (an early "end")
// fails at once instead of standing in for a later step. Every wait is
// bounded; the tmux server of the test, on its own socket, is killed at the
// end.
#include "platform/term/tests/tmux_session.h"

namespace {

using namespace zido::tmux_testing;

TEST(TerminalEndToEnd, CzechTextKeysChordsAndMouseReachTheWindow) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession tmux;
    tmux.Start(ZIDO_TERM_DEMO);
    std::vector<std::string> expected{"ready"};
    ASSERT_TRUE(tmux.LogReads(expected)) << "the demo did not start";
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("Březen") != std::string::npos; })) << tmux.Screen();
    std::string screen = tmux.SettledScreen();
    EXPECT_NE(screen.find("Zkouška obrazovky"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Příliš žluťoučký kůň úpěl ďábelské ódy"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Šťastný"), std::string::npos) << screen;
    EXPECT_NE(screen.find("╔════╗"), std::string::npos) << screen;  // a report's frame shows as lines

    struct Step {
        std::string keys;
        std::vector<std::string> logged;
    };
    const Step steps[] = {
        {"Down", {"key 40", "click lbMonths 1"}},  // a list moved by a key raises its click
        {"Up", {"key 38", "click lbMonths 0"}},
        {"Enter", {"key 13"}},
        {"F5", {"key 116"}},
        {"C-e", {"key 1069"}},
        {"M-x", {"key 3088"}},
        {"C-F5", {"key 1116"}},
        {"S-F4", {"key 2115"}},
        {"M-1", {"key 1112"}},  // the stand-in for Ctrl+F1
        {"Escape", {"key 27"}},  // a lone ESC, told from a sequence once nothing follows it
    };
    for (const Step& s : steps) {
        tmux.Keys(s.keys);
        expected.insert(expected.end(), s.logged.begin(), s.logged.end());
        ASSERT_TRUE(tmux.LogReads(expected)) << "after " << s.keys;
    }

    // A click on "Březen" through the terminal's mouse report (SGR, 1-based).
    int col = 0, row = 0;
    ASSERT_TRUE(WaitFor([&] { return FindOnScreen(tmux.Screen(), "Březen", col, row); })) << tmux.Screen();
    tmux.Keys(ClickKeys(col + 1, row));
    expected.push_back("click lbMonths 2");
    ASSERT_TRUE(tmux.LogReads(expected)) << "after the click";

    // F2 asks a question; the message box shows its Czech text; N answers.
    tmux.Keys("F2");
    expected.push_back("key 113");
    ASSERT_TRUE(tmux.LogReads(expected)) << "after F2";
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("Uložit změny?") != std::string::npos; })) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("[Ano]"), std::string::npos);
    tmux.Keys("n");
    expected.push_back("answer no");
    ASSERT_TRUE(tmux.LogReads(expected)) << "after n";

    // Alt+F4, through its stand-in Alt+Shift+F4, closes the window as any
    // window of the program: the demo's log ends with it.
    tmux.Keys("M-S-F4");
    expected.push_back("key 3115");
    expected.push_back("end");
    ASSERT_TRUE(tmux.LogReads(expected)) << "after M-S-F4";
}

// A key typed while a command works (here the Enter of a quick double
// Enter) was sent by the terminal but not yet read when the command's
// question comes on top: it was meant for the window before and does not
// answer the question, which waits for a key of its own.
TEST(TerminalEndToEnd, AKeyTypedWhileACommandWorksDoesNotAnswerItsQuestion) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession tmux;
    tmux.Start(ZIDO_TERM_DEMO);
    std::vector<std::string> expected{"ready"};
    ASSERT_TRUE(tmux.LogReads(expected)) << "the demo did not start";
    ASSERT_TRUE(tmux.AwaitFocus([](const Focus& f) { return f.screen.find("Březen") != std::string::npos; }));
    tmux.Keys("F3");
    expected.insert(expected.end(), {"key 114", "working"});
    ASSERT_TRUE(tmux.LogReads(expected)) << "after F3";
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.AwaitFocus([](const Focus& f) { return f.screen.find("Uložit změny?") != std::string::npos; }))
        << tmux.Screen();
    EXPECT_EQ(tmux.Log(), expected) << "the Enter typed while the command worked answered its question";
    tmux.Keys("n");
    expected.push_back("answer no");
    ASSERT_TRUE(tmux.LogReads(expected)) << "after n";
}

}  // namespace
