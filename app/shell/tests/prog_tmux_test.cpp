// The program itself in a terminal: the real `zido` runs under tmux in an
// empty temporary working folder, shows its menu, ends with Esc, and leaves
// the start and end lines in its protocol. Every wait is bounded; the tmux
// server of the test, on its own socket, is killed at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/term/tests/tmux_session.h"
#include "services/common/jobstore.h"
#include "app/shell/tests/prog_fixture.h"

namespace zido {
namespace {

using tmux_testing::TmuxSession;
using tmux_testing::WaitFor;

std::vector<std::string> ProtocolIn(const std::filesystem::path& folder) {
    std::ifstream in(folder / "PROTOKOL.PRT", std::ios::binary);
    return testing::ProtocolMessages(std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST(ProgramInTerminal, ShowsTheMenuEndsWithEscAndLogsStartAndEnd) {
#ifndef ZIDO_PROGRAM
    GTEST_SKIP() << "the program is not built with the tests";
#else
    if (!tmux_testing::HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession tmux;
    const std::filesystem::path work = tmux.Folder() / "work";
    std::filesystem::create_directories(work);
    tmux.Start(ZIDO_PROGRAM, work);
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("Nastaven\xC3\xA9 obdob\xC3\xAD : ") != std::string::npos; }))
        << tmux.Screen();
    std::string screen = tmux.SettledScreen();
    EXPECT_NE(screen.find("ORBENA "), std::string::npos) << screen;
    EXPECT_NE(screen.find("Pracovnici"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\xC4\x8Cist\xC3\xA9 mzdy"), std::string::npos) << screen;
    tmux.Keys("Escape");
    // The program has ended when its session is gone.
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().empty(); })) << tmux.Screen();
    EXPECT_EQ(ProtocolIn(work), (std::vector<std::string>{"* START - Zido", "* KONEC - Zido"}));
#endif
}

#ifdef ZIDO_PROGRAM
// Starts the program in an empty working folder of the session.
void StartInEmptyFolder(TmuxSession& tmux, const std::string& program) {
    std::filesystem::create_directories(tmux.Folder() / "work");
    tmux.Start(program, tmux.Folder() / "work");
}
#endif

// The menu in terminals of several sizes: the window follows the terminal,
// the period and the captions show whole, and on a small terminal the
// buttons scroll with the focus.
TEST(ProgramInTerminal, TheMenuFollowsTheTerminalsSize) {
#ifndef ZIDO_PROGRAM
    GTEST_SKIP() << "the program is not built with the tests";
#else
    if (!tmux_testing::HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession tmux;
    StartInEmptyFolder(tmux, ZIDO_PROGRAM);
    const std::string period = "Nastaven\xC3\xA9 obdob\xC3\xAD : 01/";
    const std::string closing = "[P\xC5\x99" "enos mezd do n\xC3\xA1rustu]";
    const std::string savings = "[V\xC3\xBDstup pro spo\xC5\x99" "en\xC3\xAD]";
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find(period) != std::string::npos; })) << tmux.Screen();
    const auto resize = [&](int cols, int rows) {
        tmux_testing::Run(tmux.Tmux("resize-window -t demo -x " + std::to_string(cols) + " -y " + std::to_string(rows)));
    };
    // The window's bottom frame, as wide as the terminal.
    const auto frame = [](int cols) { return "+" + std::string(static_cast<std::size_t>(cols - 2), '-') + "+"; };
    resize(142, 40);
    ASSERT_TRUE(WaitFor([&] {
        const std::string screen = tmux.Screen();
        return screen.find(closing) != std::string::npos && screen.find(savings) != std::string::npos &&
               screen.find(period) != std::string::npos && screen.find(frame(142)) != std::string::npos;
    })) << tmux.Screen();
    resize(80, 24);
    ASSERT_TRUE(WaitFor([&] {
        const std::string screen = tmux.Screen();
        return screen.find(closing) != std::string::npos && screen.find(savings) == std::string::npos &&
               screen.find(period) != std::string::npos && screen.find(frame(80) + "\n") != std::string::npos;
    })) << tmux.Screen();
    // Up from the first button goes around to the last one, which scrolls in.
    for (int i = 0; i < 6; ++i) tmux.Keys("Up");
    ASSERT_TRUE(WaitFor([&] {
        const std::string screen = tmux.Screen();
        return screen.find(savings) != std::string::npos && screen.find(period) != std::string::npos;
    })) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().empty(); })) << tmux.Screen();
#endif
}

// A command built into the program, tried as a user would: a click on
// "Parametry" opens the payroll parameters, a typed answer is kept, Esc
// stores the form and returns to the menu, Esc ends the program, and the
// key file is on disk afterwards.
TEST(ProgramInTerminal, TheParametersCommandStoresWhatWasTyped) {
#ifndef ZIDO_PROGRAM
    GTEST_SKIP() << "the program is not built with the tests";
#else
    if (!tmux_testing::HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession tmux;
    const std::filesystem::path work = tmux.Folder() / "work";
    std::filesystem::create_directories(work);
    tmux.Start(ZIDO_PROGRAM, work);
    int col = 0, row = 0;
    ASSERT_TRUE(WaitFor([&] { return tmux_testing::FindOnScreen(tmux.Screen(), "[Parametry", col, row); }))
        << tmux.Screen();
    tmux.Keys(tmux_testing::ClickKeys(col + 1, row));
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("Nastaven\xC3\xAD parametr\xC5\xAF") != std::string::npos; }))
        << tmux.Screen();
    // The first field takes the highest banknote, typed once it has the
    // focus and takes keys.
    ASSERT_TRUE(tmux.AwaitFocusIn("Nejvy\xC5\xA1\xC5\xA1\xC3\xAD bankovka pro v\xC3\xBDpl.listinu :")) << tmux.Screen();
    tmux.Keys("End BSpace BSpace BSpace BSpace");
    tmux.Keys("-l 2000");
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("2000") != std::string::npos; })) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("Nastaven\xC3\xAD parametr\xC5\xAF") == std::string::npos; }))
        << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().empty(); })) << tmux.Screen();
    std::ifstream in(work / "MZ.PAR", std::ios::binary);
    const std::string parameters(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(parameters.find("MZCM72_A : 2000\r\n"), std::string::npos) << parameters;
    EXPECT_NE(parameters.find("ZALDAN : A\r\n"), std::string::npos) << parameters;
#endif
}

// Two stations, users 01 and 02, each with its own working folder and one
// shared data folder named by "data.adr": both reach the menu at once and
// both log their start and end in the data folder's protocol.
TEST(ProgramInTerminal, TwoStationsOnOneDataFolder) {
#ifndef ZIDO_PROGRAM
    GTEST_SKIP() << "the program is not built with the tests";
#else
    if (!tmux_testing::HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession first, second;
    const std::filesystem::path data = first.Folder() / "data";
    std::filesystem::create_directories(data);
    TmuxSession* stations[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        const std::filesystem::path work = stations[i]->Folder() / "work";
        std::filesystem::create_directories(work);
        std::ofstream(work / "data.adr", std::ios::binary) << data.string() << "/\r\n";
        JobSetIn(work.string() + "/", "UZIVATEL", i == 0 ? "01" : "02");
    }
    for (TmuxSession* station : stations) {
        station->Start(ZIDO_PROGRAM, station->Folder() / "work");
        ASSERT_TRUE(WaitFor([&] { return station->Screen().find("Nastaven\xC3\xA9 obdob\xC3\xAD : ") != std::string::npos; }))
            << station->Screen();
    }
    const std::string screens[2] = {first.SettledScreen(), second.SettledScreen()};
    EXPECT_NE(screens[0].find("ORBENA 01"), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("ORBENA 02"), std::string::npos) << screens[1];
    for (TmuxSession* station : stations) {
        station->Keys("Escape");
        ASSERT_TRUE(WaitFor([&] { return station->Screen().empty(); })) << station->Screen();
    }
    std::vector<std::string> starts, ends;
    for (const std::string& line : ProtocolIn(data)) {
        if (line == "* START - Zido") starts.push_back(line);
        if (line == "* KONEC - Zido") ends.push_back(line);
    }
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(ends.size(), 2u);
#endif
}

}  // namespace
}  // namespace zido
