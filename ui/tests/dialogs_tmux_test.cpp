// The standard dialogs on a real terminal: a choice list answered by keys,
// the same list answered by a double click of the mouse, and a value form
// typed into and confirmed with F2, all drawn with their Czech texts.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/term/tests/tmux_session.h"
#include "services/codepage.h"
#include "services/cp.h"

namespace zido {
namespace {

using namespace tmux_testing;


TEST(DialogsInTerminal, ChoiceListAndValueFormByKeysAndMouse) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession tmux;
    tmux.Start(ZIDO_DIALOGS_DEMO);
    std::vector<std::string> expected{"ready"};
    ASSERT_TRUE(tmux.LogReads(expected)) << "the demo did not start";
    const std::string march = Cp1250ToUtf8("Březen"_cp);
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find(march) != std::string::npos; })) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find(Cp1250ToUtf8("Měsíc zpracování"_cp)), std::string::npos) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find(Cp1250ToUtf8("Únor"_cp)), std::string::npos) << tmux.Screen();

    // Keys: the list opens on its first item; Down and Enter take the second.
    tmux.Keys("Down Enter");
    expected.push_back("choice 2");
    ASSERT_TRUE(tmux.LogReads(expected)) << "after Down Enter\n" << tmux.Screen();

    // The mouse: a double click on "Duben" takes the fourth.
    int col = 0, row = 0;
    ASSERT_TRUE(WaitFor([&] { return FindOnScreen(tmux.Screen(), "Duben", col, row); })) << tmux.Screen();
    tmux.Keys(ClickKeys(col, row) + ClickKeys(col, row).substr(3));
    expected.push_back("choice 4");
    ASSERT_TRUE(tmux.LogReads(expected)) << "after the double click\n" << tmux.Screen();

    // The value form: Czech text typed into the first field once it has
    // the focus, F2 confirms.
    ASSERT_TRUE(tmux.AwaitFocusIn(Cp1250ToUtf8("Příjmení:"_cp))) << tmux.Screen();
    tmux.Keys("-l '" + Cp1250ToUtf8("Dvořák"_cp) + "'");
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find(Cp1250ToUtf8("Dvořák"_cp)) != std::string::npos; })) << tmux.Screen();
    tmux.Keys("F2");
    ASSERT_TRUE(WaitFor([&] { return tmux.Log().size() >= 5; })) << tmux.Screen();
    const std::vector<std::string> log = tmux.Log();
    EXPECT_EQ(log[3].rfind("values yes [" + Cp1250ToUtf8("Dvořák"_cp), 0), 0u) << log[3];
    EXPECT_EQ(log.back(), "end");
}

// The file chooser at 80 x 24 over a folder of more item files than its
// list shows: the list has the focus, marks that more lies below, follows
// Down to the last file, and Enter chooses it for OK.
TEST(DialogsInTerminal, FileChooserListScrollsToTheLastFile) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession tmux;
    std::vector<std::string> files;
    for (int month = 0; month < 23; ++month) {
        char name[32];
        std::snprintf(name, sizeof name, "JHVyk%02d%02d.dta", 25 + month / 12, month % 12 + 1);
        files.push_back(name);
        std::ofstream(tmux.Folder() / name) << "x";
    }
    tmux.Start(ZIDO_CHOOSER_DEMO, {}, 80, 24);
    std::vector<std::string> expected{"ready"};
    ASSERT_TRUE(tmux.LogReads(expected)) << "the demo did not start";
    int col = 0, row = 0, last = 0;
    // Where things stand is read on the screen once it is settled.
    std::string screen;
    ASSERT_TRUE(WaitFor([&] { return FindOnScreen(screen = tmux.SettledScreen(), files.front(), col, row); })) << screen;
    // The list's right edge: the mark of the rows below stands in its last
    // column, a cell left of the window's frame.
    const auto lines = [&] {
        std::vector<std::string> out;
        std::istringstream in(screen);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    const auto markAt = [&](int r) {
        const std::vector<std::string> s = lines();
        if (r >= static_cast<int>(s.size())) return std::string();
        const std::string& line = s[static_cast<std::size_t>(r)];
        const std::size_t frame = line.rfind('|');
        return frame == std::string::npos || frame < 1 ? std::string() : line.substr(frame - 2, 1);
    };
    for (last = row; last + 1 < 24 && lines()[static_cast<std::size_t>(last + 1)].find("JHVyk") != std::string::npos;)
        ++last;
    EXPECT_LT(last - row + 1, 23) << screen;
    EXPECT_EQ(markAt(last), "v") << screen;
    // The list has the focus: the cursor stands on its first row.
    EXPECT_TRUE(WaitFor([&] { return tmux.CursorCell().second == row; })) << tmux.Screen();
    std::string keys;
    for (int i = 0; i < 23; ++i) keys += " Down";
    tmux.Keys(keys);
    ASSERT_TRUE(WaitFor([&] { return FindOnScreen(screen = tmux.SettledScreen(), files.back(), col, last); })) << screen;
    EXPECT_TRUE(WaitFor([&] { return tmux.CursorCell().second == last; })) << tmux.Screen();
    EXPECT_EQ(markAt(row), "^") << screen;
    EXPECT_NE(markAt(last), "v") << screen;
    // Enter chooses the file; Tab goes to OK, which confirms it.
    tmux.Keys("Enter");
    const std::string field = Cp1250ToUtf8("Název soubor "_cp) + files.back();
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find(field) != std::string::npos; })) << tmux.Screen();
    tmux.Keys("Tab Enter");
    expected.push_back("chosen " + files.back());
    expected.push_back("end");
    EXPECT_TRUE(tmux.LogReads(expected)) << tmux.Screen();
}

}  // namespace
}  // namespace zido
