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
    std::string screen = tmux.Screen();
    EXPECT_NE(screen.find("ORBENA "), std::string::npos) << screen;
    EXPECT_NE(screen.find("Pracovnici"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\xC4\x8Cist\xC3\xA9 mzdy"), std::string::npos) << screen;
    tmux.Keys("Escape");
    // The program has ended when its session is gone.
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().empty(); })) << tmux.Screen();
    EXPECT_EQ(ProtocolIn(work), (std::vector<std::string>{"* START - Zido", "* KONEC - Zido"}));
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
    // The first field takes the highest banknote.
    tmux.Keys("End BSpace BSpace BSpace BSpace");
    tmux.Keys("-l 2000");
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("2000") != std::string::npos; })) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("Nastaven\xC3\xAD parametr\xC5\xAF") == std::string::npos; }))
        << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().empty(); })) << tmux.Screen();
    std::ifstream in(work / "MZ.par", std::ios::binary);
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
    EXPECT_NE(first.Screen().find("ORBENA 01"), std::string::npos) << first.Screen();
    EXPECT_NE(second.Screen().find("ORBENA 02"), std::string::npos) << second.Screen();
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
