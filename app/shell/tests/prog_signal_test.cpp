// The program ended from outside: SIGTERM, and the terminal closed under
// it (SIGHUP), end the real program as Esc would. It closes its windows,
// writes the changed key files back, logs "* KONEC - Zido" and releases its
// locks, also while a window that holds a lock is open.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/term/tests/tmux_session.h"
#include "services/common/jobstore.h"
#include "services/common/tests/readonly_folder.h"
#include "app/shell/tests/prog_fixture.h"
#include "app/shell/tests/shared_station.h"

namespace zido {
namespace {

using tmux_testing::TmuxSession;
using tmux_testing::WaitFor;

using testing::FileText;
using testing::MakeSharedStation;

enum class Ending { kSigterm, kTerminalClosed };

void EndFromOutside(Ending ending) {
#ifndef ZIDO_PROGRAM
    GTEST_SKIP() << "the program is not built with the tests";
#else
    if (!tmux_testing::HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession tmux;
    // A station of a shared data folder (so files there are locked), and a
    // stored report in the data folder, listed through "_sestavy.kde".
    const auto [data, work] = MakeSharedStation(tmux.Folder());
    testing::CopyReadOnly(ZIDO_DELIVERED_PROGRAM_FOLDER, tmux.Folder() / "prog");
    std::ofstream(work / "prog.adr", std::ios::binary) << (tmux.Folder() / "prog").string() << "/\r\n";
    std::ofstream(work / "_sestavy.kde", std::ios::binary) << data.string() << "/\r\n";
    std::ofstream(data / "MZ38.TXT", std::ios::binary) << "Sestava v datech\r\n";
    tmux.Start(ZIDO_PROGRAM, work);
    int col = 0, row = 0;

    ASSERT_TRUE(WaitFor([&] { return tmux_testing::FindOnScreen(tmux.Screen(), "[Tisky", col, row); }))
        << tmux.Screen();

    // The report opened from the stored reports holds its read lock.
    tmux.Keys(tmux_testing::ClickKeys(col + 1, row));
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("MZ38") != std::string::npos; })) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("Sestava v datech") != std::string::npos; }))
        << tmux.Screen();
    ASSERT_NE(FileText(data / "FOT.tab").find("MZ38.TXT"), std::string::npos) << "the report is locked";
    // The windows keep their places in a key file, written back at the end.
    const std::string places = FileText(work / "par" / "okna2.par");

    const int pid = tmux.Pid();
    ASSERT_GT(pid, 0);
    if (ending == Ending::kSigterm) ASSERT_EQ(::kill(pid, SIGTERM), 0);
    else tmux.CloseTerminal();
    ASSERT_TRUE(WaitFor([&] { return ::kill(pid, 0) != 0; })) << "the program has ended";

    // The last line of the protocol: station 1, user 01, the end.
    const std::string protocol = FileText(data / "PROTOKOL.PRT");
    ASSERT_GE(protocol.size(), 80u);
    const std::string last = protocol.substr(protocol.size() - 80 + 1, static_cast<unsigned char>(protocol[protocol.size() - 80]));
    EXPECT_TRUE(last.ends_with(" 1 01 * KONEC - Zido")) << last;
    EXPECT_NE(FileText(work / "par" / "okna2.par"), places) << "the key file is written back";
    EXPECT_NE(FileText(work / "par" / "okna2.par").find("fSpool "), std::string::npos);
    EXPECT_EQ(FileText(data / "FOT.tab").find("MZ38.TXT"), std::string::npos) << "the lock is released";
    testing::MakeWritable(tmux.Folder() / "prog");
#endif
}

// The data folder gone under the menu (a network drive lost), then the end
// requested: the program ends at once with exit code 0 and gives the
// terminal back as it found it, though neither its period nor its end line
// can be read or written. A shell runs the program and notes how it ended
// and the terminal's modes after it.
void EndWithTheDataFolderGone(Ending ending) {
#ifndef ZIDO_PROGRAM
    GTEST_SKIP() << "the program is not built with the tests";
#else
    if (!tmux_testing::HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession tmux;
    const auto [data, work] = MakeSharedStation(tmux.Folder());
    const std::filesystem::path shell = tmux.Folder() / "run.sh", rc = tmux.Folder() / "rc",
                                modes = tmux.Folder() / "modes";
    // The shell outlives the closed terminal to write the code down.
    std::ofstream(shell, std::ios::binary) << "trap '' HUP\n\"$@\"\necho $? > " << rc.string()
                                           << ".part && mv " << rc.string() << ".part " << rc.string()
                                           << "\nstty -a > " << modes.string() << " 2>&1\n";
    tmux.Start("sh " + shell.string() + " " + ZIDO_PROGRAM, work);
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("Nastaven\xC3\xA9 obdob\xC3\xAD : 01/") != std::string::npos; }))
        << tmux.Screen();
    std::filesystem::remove_all(data);
    const std::string program = tmux_testing::Run("pgrep -P " + std::to_string(tmux.Pid()));
    ASSERT_GT(std::atoi(program.c_str()), 0) << program;
    if (ending == Ending::kSigterm) ASSERT_EQ(::kill(std::atoi(program.c_str()), SIGTERM), 0);
    else tmux.CloseTerminal();
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(rc); })) << tmux.Screen();
    EXPECT_EQ(FileText(rc), "0\n");
    if (ending == Ending::kSigterm) {
        ASSERT_TRUE(WaitFor([&] { return FileText(modes).find("icanon") != std::string::npos; })) << FileText(modes);
        EXPECT_EQ(FileText(modes).find("-icanon"), std::string::npos) << FileText(modes);
        EXPECT_EQ(FileText(modes).find("-echo "), std::string::npos) << FileText(modes);
    }
#endif
}

TEST(ProgramEndedFromOutside, SigtermWithTheDataFolderGoneEndsItAndGivesTheTerminalBack) {
    EndWithTheDataFolderGone(Ending::kSigterm);
}

TEST(ProgramEndedFromOutside, AClosedTerminalWithTheDataFolderGoneEndsIt) {
    EndWithTheDataFolderGone(Ending::kTerminalClosed);
}

TEST(ProgramEndedFromOutside, SigtermEndsItAsEscWould) { EndFromOutside(Ending::kSigterm); }

TEST(ProgramEndedFromOutside, AClosedTerminalEndsItAsEscWould) { EndFromOutside(Ending::kTerminalClosed); }

}  // namespace
}  // namespace zido
