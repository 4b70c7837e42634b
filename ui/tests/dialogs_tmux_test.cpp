// The standard dialogs on a real terminal: a choice list answered by keys,
// the same list answered by a double click of the mouse, and a value form
// typed into and confirmed with F2, all drawn with their Czech texts.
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

    // The value form: Czech text typed into the first field, F2 confirms.
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find(Cp1250ToUtf8("Příjmení:"_cp)) != std::string::npos; }))
        << tmux.Screen();
    tmux.Keys("-l '" + Cp1250ToUtf8("Dvořák"_cp) + "'");
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find(Cp1250ToUtf8("Dvořák"_cp)) != std::string::npos; })) << tmux.Screen();
    tmux.Keys("F2");
    ASSERT_TRUE(WaitFor([&] { return tmux.Log().size() >= 5; })) << tmux.Screen();
    const std::vector<std::string> log = tmux.Log();
    EXPECT_EQ(log[3].rfind("values yes [" + Cp1250ToUtf8("Dvořák"_cp), 0), 0u) << log[3];
    EXPECT_EQ(log.back(), "end");
}

}  // namespace
}  // namespace zido
