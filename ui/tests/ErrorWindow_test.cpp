// The red wait window of the locks, driven through the script front end:
// a station that cannot get its lock waits in it and tries again every
// second on the program's clock.
#include "ui/dialogs/ErrorWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/tests/rig.h"
#include "platform/os/end_request.h"
#include "platform/os/files.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/locks.h"
#include "services/common/locktable.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {
namespace {

namespace fs = std::filesystem;

// This station is user 01 on the data folder "data"; another station (user
// 02, "ÚČTÁRNA") is played by the test through the lock table.
class RedWindow : public testing::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        fs::create_directories(dir_ / "data");
        StationSettings s;
        s.UserCode = "01";
        s.UserNumber = 1;
        s.WorkFolder = UpperCz(ProgramFolder());
        settings_.emplace(s);
        InstallWaitWindow();
        // User 02 is working now: it holds its marker in the data folder.
        ASSERT_EQ(other_.Open((dir_ / "data" / "FOT02.tab").string(), os::OpenMode::Create), 0);
        std::string names(100 * 25, '\0');
        for (int i = 0; i < 100; ++i) {
            PStr<24> name(i == 2 ? "ÚČTÁRNA"_cp : std::string(24, ' '));
            std::memcpy(names.data() + i * 25, &name, 25);
        }
        Write("JMENA.tab", names);
        Seed({});
    }
    void TearDown() override {
        Modules().Register(handover::kWaitWindow, {});
        ReleaseAllLocks();
        settings_.reset();
        WorkFolderTest::TearDown();
    }

    std::string Path(const std::string& name) const { return ProgramFolder("data") + name; }
    std::int64_t Now() const { return rig_.clock.MonotonicMs(); }
    bool RedWindowOnTop() const { return rig_.app.ActiveForm() == &fErr(); }

    // The lock table: user 02's entry for the name (or none), the rest free.
    void Seed(const std::optional<std::array<std::string, 2>>& held) {
        std::vector<tLockEntry> entries(kLockEntries);
        for (tLockEntry& e : entries) {
            e.name = std::string(12, ' ');
            e.owner = "    ";
            e.mode = " ";
        }
        if (held) {
            std::string name = (*held)[0];
            name.resize(12, ' ');
            entries[0].name = name;
            entries[0].owner = "02  ";
            entries[0].mode = (*held)[1];
        }
        Write("data/FOT.tab", std::string_view(reinterpret_cast<const char*>(entries.data()),
                                               entries.size() * sizeof(tLockEntry)));
    }
    // Another station has the lock table open for a moment.
    void HoldTable() {
        ASSERT_EQ(os::OpenExclusive(table_, (dir_ / "data" / "FOT.tab").string(), os::OpenMode::ReadWrite), 0);
    }

    std::optional<ScopedSettings> settings_;
    os::File other_;
    os::File table_;
    forms::Rig rig_;
};

TEST_F(RedWindow, NamesTheModeAndTheHoldingUserAndRetriesEverySecond) {
    Seed(std::array<std::string, 2>{"PR2000.DTA", "R"});
    std::vector<std::int64_t> checks;
    rig_.script
        .Then([&] {
            checks.push_back(Now());
            EXPECT_TRUE(RedWindowOnTop());
            EXPECT_TRUE(rig_.script.Shows("Počkejte na uvolnění !!!"_cp));
            std::optional<forms::Cell> text = rig_.script.Find("Soubor PR2000.DTA   R užívá 02   ÚČTÁRNA"_cp);
            ASSERT_TRUE(text);
            EXPECT_EQ(rig_.script.StyleAt(*text).foreground, forms::kYellow);
            EXPECT_EQ(rig_.script.StyleAt(*text).background, forms::kRed);
        })
        .Wait(1500)
        .Then([&] {
            // The second showing, after one retry; the other station lets go now.
            checks.push_back(Now());
            EXPECT_TRUE(RedWindowOnTop());
            Seed({});
        });
    EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "W"), LockResult::Granted);
    EXPECT_EQ(checks, (std::vector<std::int64_t>{0, 1500}));
    EXPECT_EQ(Now(), 2000);  // two waits of a second each
    EXPECT_TRUE(rig_.app.Forms().empty());
    EXPECT_TRUE(rig_.script.Finished());
}

// The right button, or Esc, stops the wait and asks whether to ignore the
// protection of the files: a yes gives the wait up, for the lock table as
// for a file another station holds; a no waits on.
TEST_F(RedWindow, RightClickOrEscAsksWhetherToIgnoreTheProtection) {
    using S = forms::ScriptFrontEnd;
    const std::string question = "Došlo k poruše, chcete ignorovat ochranu souborů"_cp;
    struct Case {
        const char* what;
        std::function<void()> block;
        std::function<void(S&)> answer;
        LockResult result;
        std::int64_t took;
        bool ends_action = false;  // a file held by another station: the asking action ends
    };
    const forms::Cell corner = [&] {
        forms::CellRect client = forms::FormPlacement(fErr(), rig_.script.Size()).Client();
        return forms::Cell{client.col + client.cols - 1, client.row + client.rows - 1};
    }();
    // The next showing of the window, in which the other station lets go.
    auto again = [&](S& s, std::function<void()> release) {
        s.Then([this, release] {
            EXPECT_TRUE(RedWindowOnTop());
            release();
        });
    };
    const Case cases[] = {
        {"table held, yes", [&] { HoldTable(); },
         [&](S& s) {
             s.Click("Label1", forms::MouseButton::kRight).Then([&] { EXPECT_TRUE(s.Shows(question)); }).Type("A");
         },
         LockResult::GaveUp, 0},
        {"table held, a left click does nothing, no", [&] { HoldTable(); },
         [&](S& s) {
             s.ClickCell(corner).ClickCell(corner, forms::MouseButton::kRight).Type("N");
             again(s, [this] { table_.Close(); });
         },
         LockResult::Granted, 1000},
        {"file held, yes", [&] { Seed(std::array<std::string, 2>{"PR2000.DTA", "W"}); },
         [&](S& s) { s.ClickCell(corner, forms::MouseButton::kRight).Type("A"); }, LockResult::GaveUp, 0, true},
        {"file held, Esc and yes", [&] { Seed(std::array<std::string, 2>{"PR2000.DTA", "W"}); },
         [&](S& s) {
             s.Key(forms::kVkEscape).Then([&] { EXPECT_TRUE(s.Shows(question)); }).Type("A");
         },
         LockResult::GaveUp, 0, true},
        {"file held, Esc and no", [&] { Seed(std::array<std::string, 2>{"PR2000.DTA", "W"}); },
         [&](S& s) {
             s.Key(forms::kVkEscape).Type("N");
             again(s, [this] { Seed({}); });
         },
         LockResult::Granted, 1000},
        {"table held, Esc and yes", [&] { HoldTable(); }, [&](S& s) { s.Key(forms::kVkEscape).Type("A"); },
         LockResult::GaveUp, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.block();
        c.answer(rig_.script);
        std::int64_t start = Now();
        if (c.ends_action) {
            // A file another station holds is never written beside its
            // protection: the action that asked for the lock ends.
            EXPECT_THROW(LockDataFile(Path("PR2000.DTA"), "R"), ActionFailed);
        } else {
            EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), c.result);
        }
        EXPECT_EQ(Now() - start, c.took);
        EXPECT_EQ(LockWaitCancelled(), c.result == LockResult::GaveUp);
        EXPECT_TRUE(rig_.script.Finished());
        EXPECT_TRUE(rig_.app.Forms().empty());
        table_.Close();
        ReleaseAllLocks();
        Seed({});
    }
}

// A program asked to end (a signal, the terminal closed) stops waiting: the
// window closes, and the action that asked for the lock ends without it.
TEST_F(RedWindow, AWaitEndsWhenTheProgramIsAskedToEnd) {
    Seed(std::array<std::string, 2>{"PR2000.DTA", "W"});
    rig_.script.Then([&] { EXPECT_TRUE(RedWindowOnTop()); }).Then([] { os::RequestEnd(); });
    try {
        LockDataFile(Path("PR2000.DTA"), "R");
        ADD_FAILURE() << "the lock must not be taken";
    } catch (const ActionFailed& e) {
        EXPECT_EQ(std::string(e.what()), "Čekání na soubor PR2000.DTA skončilo, program se ukončuje."_cp);
    }
    os::ForgetEndRequest();
    EXPECT_EQ(HeldLockCount(), 0);
    EXPECT_TRUE(rig_.app.Forms().empty());
}

// Two stations of one user code: the wait names the station that holds the
// file, which the table keeps beside its entry.
TEST_F(RedWindow, NamesTheStationThatHoldsTheFile) {
    // Station 2 of user 01 works and holds the file for writing.
    os::File station2;
    ASSERT_EQ(station2.Open((dir_ / "data" / "FOT01.tab").string(), os::OpenMode::Create), 0);
    std::vector<tLockEntry> entries(kLockEntries);
    std::vector<tLockStation> stations(kLockEntries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].name = std::string(12, ' ');
        entries[i].owner = "    ";
        entries[i].mode = " ";
        stations[i].entry = entries[i];
        stations[i].station = "";
    }
    entries[0].name = "MZROZPR.DTA ";
    entries[0].owner = "01  ";
    entries[0].mode = "W";
    stations[0].entry = entries[0];
    stations[0].station = "2";
    std::string table(reinterpret_cast<const char*>(entries.data()), entries.size() * sizeof(tLockEntry));
    table.append(reinterpret_cast<const char*>(stations.data()), stations.size() * sizeof(tLockStation));
    Write("data/FOT.tab", table);

    rig_.script
        .Then([&] { EXPECT_TRUE(rig_.script.Shows("Soubor MZROZPR.DTA  W užívá stanice 2 uživatel 01"_cp)); })
        .Key(forms::kVkEscape)
        .Type("A");
    try {
        LockDataFile(Path("MZROZPR.DTA"), "R");
        ADD_FAILURE() << "the lock must not be taken";
    } catch (const ActionFailed& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("Soubor MZROZPR.DTA  W užívá stanice 2 uživatel 01"_cp, 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(". Ochranu souboru nelze ignorovat, akce se neprovedla."_cp)) << text;
    }
    EXPECT_TRUE(rig_.script.Finished());
}

TEST_F(RedWindow, ModalPauseShowsItsTextAsCaptionAndComesBackWhole) {
    rig_.script.Then([&] {
        EXPECT_TRUE(RedWindowOnTop());
        EXPECT_EQ(fErr().Caption(), "Tisk");
        EXPECT_EQ(fErr().Width(), 10);
        EXPECT_EQ(fErr().Height(), 10);
    });
    ModalPause("Tisk", 500);
    EXPECT_EQ(Now(), 500);
    EXPECT_EQ(fErr().Caption(), "Počkejte na uvolnění !!! "_cp);
    EXPECT_EQ(fErr().Width(), 700);
    EXPECT_EQ(fErr().Height(), 95);

    WaitMessage("Soubor je blokován"_cp, 1000);
    EXPECT_EQ(Now(), 1500);
    EXPECT_FALSE(LockWaitCancelled());
    EXPECT_EQ(fErr().Label1.Caption(), "Soubor je blokován"_cp);
}

}  // namespace
}  // namespace zido
