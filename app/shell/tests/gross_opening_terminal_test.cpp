// The gross wages opened from the menu of the real program under tmux, on a
// station of a shared data folder. Keys typed at once with the click that
// opens them were meant for the menu: the period dialog the click brings
// does not take them. The month's lines that cannot be opened end the
// opening at once: the menu is usable, no dialog waits behind it, and
// nothing of the opening stays locked in "FOT.tab".
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/shell/tests/prog_fixture.h"
#include "app/shell/tests/shared_station.h"
#include "platform/term/tests/tmux_session.h"
#include "services/common/tests/readonly_folder.h"

namespace zido {
namespace {

using testing::FileText;
using testing::MakeSharedStation;
using tmux_testing::FindOnScreen;
using tmux_testing::TmuxSession;
using tmux_testing::WaitFor;

// What the screens show, in UTF-8.
const std::string kGrossButton = "[Hrub\xC3\xA9 mzdy a n\xC3\xA1hrady]";
const std::string kMenuPeriod = "Nastaven\xC3\xA9 obdob\xC3\xAD : ";
const std::string kPeriodDialog = "Zpracov\xC3\xA1van\xC3\xBD m\xC4\x9Bs\xC3\xAD" "c";
const std::string kNotConfirmed = "Obdob\xC3\xAD nebylo potvrzeno";
const std::string kLinesRefused = "otvira soubor: MzHM.dta err";

// The files the opening of the gross wages locks that "FOT.tab" still
// names.
std::vector<std::string> OpeningLocksLeft(const std::filesystem::path& data) {
    const std::string table = FileText(data / "FOT.tab");
    std::vector<std::string> left;
    for (const char* name : {"MZHM.DTA", "MZROZPR.DTA", "PR2000.DTA", "MZNR.LCK"})
        if (table.find(name) != std::string::npos) left.emplace_back(name);
    return left;
}

// Whether the protocol of the data folder holds the start of the gross wages.
bool GrossWagesStarted(const std::filesystem::path& data) {
    for (const std::string& line : testing::ProtocolMessages(FileText(data / "PROTOKOL.PRT")))
        if (line.find("START - Hrub"_cp) != std::string::npos) return true;
    return false;
}

#ifdef ZIDO_PROGRAM
// Starts the program of the station and waits until its menu takes keys;
// the cell of the gross wages' button.
bool StartAtTheMenu(TmuxSession& tmux, const testing::SharedStation& station, int& col, int& row) {
    tmux.Start(ZIDO_PROGRAM, station.work, 80, 24);
    return tmux.AwaitFocus([&](const tmux_testing::Focus& f) {
        return f.screen.find(kMenuPeriod) != std::string::npos && FindOnScreen(f.screen, kGrossButton, col, row);
    });
}

// Answers the messages the end of the program shows (a key file that
// cannot be written) until the program has ended.
bool EndsAfterItsMessages(TmuxSession& tmux) {
    for (int told = 0; told < 4; ++told) {
        if (WaitFor([&] { return tmux.Screen().empty() || tmux.Screen().find("[OK]") != std::string::npos; }) &&
            tmux.Screen().empty())
            return true;
        tmux.Keys("Enter");
    }
    return WaitFor([&] { return tmux.Screen().empty(); });
}
#endif

// A click on "Hrubé mzdy a náhrady" and Esc typed at once, as a user who
// means to leave the menu types on: the Esc was typed while the menu was
// on the screen, so the period dialog the click brings does not take it and
// waits, seen, for its own keys. With the working folder's "par" that
// cannot be written (the windows' places and the choices are not kept) it
// goes the same way; only the end tells what it could not keep.
TEST(GrossWagesInTerminal, KeysTypedWithTheClickThatOpensThemDoNotReachThePeriodDialog) {
#ifndef ZIDO_PROGRAM
    GTEST_SKIP() << "the program is not built with the tests";
#else
    if (!tmux_testing::HaveTmux()) GTEST_SKIP() << "tmux is missing";
    for (const bool parWritable : {true, false}) {
        SCOPED_TRACE(parWritable ? "par writable" : "par read-only");
        TmuxSession tmux;
        const testing::SharedStation station = MakeSharedStation(tmux.Folder());
        std::filesystem::create_directories(station.work / "par");
        std::optional<testing::UnwritableFolder> par;
        if (!parWritable) {
            par.emplace(station.work / "par");
            if (!par->Holds()) GTEST_SKIP() << "the working folder's par cannot be made read-only here";
        }
        int col = 0, row = 0;
        ASSERT_TRUE(StartAtTheMenu(tmux, station, col, row)) << tmux.Screen();

        // The click's press and release and the Esc in one write.
        tmux.Keys(tmux_testing::ClickKeys(col + 1, row) + " 1b");
        tmux_testing::Focus seen;
        ASSERT_TRUE(tmux.AwaitFocus([](const tmux_testing::Focus& f) { return f.screen.find(kPeriodDialog) != std::string::npos; },
                                    &seen))
            << seen.screen;
        EXPECT_EQ(seen.screen.find(kNotConfirmed), std::string::npos) << seen.screen;

        // Its own Esc leaves it, with the message, and the menu comes back
        // usable with nothing of the opening locked.
        tmux.Keys("Escape");
        ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find(kNotConfirmed) != std::string::npos; })) << tmux.Screen();
        tmux.Keys("Enter");
        ASSERT_TRUE(tmux.AwaitFocus([](const tmux_testing::Focus& f) {
            return f.screen.find(kMenuPeriod) != std::string::npos && f.screen.find(kNotConfirmed) == std::string::npos;
        }, &seen))
            << seen.screen;
        EXPECT_EQ(seen.screen.find(kPeriodDialog), std::string::npos) << seen.screen;
        EXPECT_TRUE(OpeningLocksLeft(station.data).empty()) << ::testing::PrintToString(OpeningLocksLeft(station.data));
        tmux.Keys("M-x");
        EXPECT_TRUE(EndsAfterItsMessages(tmux)) << tmux.Screen();
        EXPECT_FALSE(GrossWagesStarted(station.data));
    }
#endif
}

// The month's lines cannot be opened (a folder stands in their place): the
// failure is told, and after OK the menu takes the keys at once, with no
// period dialog behind it and no lock of the opening in "FOT.tab"; a click
// on the button tells it again, and Esc ends the program.
TEST(GrossWagesInTerminal, LinesThatCannotBeOpenedLeaveTheMenuUsableAndNothingLocked) {
#ifndef ZIDO_PROGRAM
    GTEST_SKIP() << "the program is not built with the tests";
#else
    if (!tmux_testing::HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession tmux;
    const testing::SharedStation station = MakeSharedStation(tmux.Folder());
    std::filesystem::create_directories(station.data / "MzHM.dta");
    int col = 0, row = 0;
    ASSERT_TRUE(StartAtTheMenu(tmux, station, col, row)) << tmux.Screen();
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE("click " + std::to_string(click));
        tmux.Keys(tmux_testing::ClickKeys(col + 1, row));
        ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find(kLinesRefused) != std::string::npos; })) << tmux.Screen();
        tmux.Keys("Enter");
        tmux_testing::Focus seen;
        ASSERT_TRUE(tmux.AwaitFocus([](const tmux_testing::Focus& f) {
            return f.screen.find(kMenuPeriod) != std::string::npos && f.screen.find(kLinesRefused) == std::string::npos;
        }, &seen))
            << seen.screen;
        EXPECT_EQ(seen.screen.find(kPeriodDialog), std::string::npos) << seen.screen;
        EXPECT_TRUE(OpeningLocksLeft(station.data).empty()) << ::testing::PrintToString(OpeningLocksLeft(station.data));
    }
    tmux.Keys("Escape");
    EXPECT_TRUE(WaitFor([&] { return tmux.Screen().empty(); })) << tmux.Screen();
    EXPECT_FALSE(GrossWagesStarted(station.data));
#endif
}

}  // namespace
}  // namespace zido
