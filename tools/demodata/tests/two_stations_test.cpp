// Two stations on the demo company's data folder: station 01 closes a month
// while station 02, in a process of its own, presses the gross wages. Station
// 02 waits while the processing state is held; while the closing runs it is
// refused, whichever user code it has, with the program's own text; once
// the closing is done it opens the next month and enters that month's lines. Nothing is lost: the
// closing leaves the files a closing alone leaves, and the lines station 02
// entered are in the gross-wage file.
//
// The two processes wait for each other through pipes, at points where one
// of them holds what the other needs: station 01 stops while it writes the
// closing's first letter (under its write lock of the processing state) until
// station 02 waits for that lock, and stops again at the hand-over from the
// main window's gate to the closing's window until station 02 has had its
// answer; station 02 enters the next month when station 01 is done.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/Prog.h"
#include "closing/JmhzTransferItems.h"
#include "closing/MonthClosing.h"
#include "platform/forms/keys.h"
#include "platform/os/files.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/keyfiles.h"
#include "services/common/message_capture.h"
#include "services/common/startup.h"
#include "services/common/tests/other_station.h"
#include "tools/demodata/DemoYear.h"
#include "tools/demodata/DemoYearWindows.h"
#include "tools/demodata/tests/small_company.h"
#include "tools/demodata/tests/year_windows.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

// The month closed (the year's months before it run whole, its own gross
// wages and net-wage run done).
constexpr int kClosed = 2;

using Files = std::map<std::string, std::string>;

// The first press of month `month` on the main window's button `button`:
// the presses are found by what they press, not by their place in the
// month, which the year's events (a hire, absences, agreement hours) change.
DemoPress PressOf(int month, std::string_view button) {
    for (DemoPress& press : DemoMonthPresses(month))
        if (press.button == button) return press;
    ADD_FAILURE() << "no press of " << button << " in month " << month;
    return {};
}

// One byte through a pipe; 0 when the other end is gone. A station that
// ended early must fail the test, not end the other process with it.
struct IgnoreBrokenPipes {
    IgnoreBrokenPipes() : old(::signal(SIGPIPE, SIG_IGN)) {}
    ~IgnoreBrokenPipes() { ::signal(SIGPIPE, old); }
    void (*old)(int);
};
void Send(int fd, char c) { (void)!::write(fd, &c, 1); }
char Receive(int fd) {
    char c = 0;
    return ::read(fd, &c, 1) == 1 ? c : 0;
}

// Station 01's stop inside its first write of the processing state (the
// closing's letter 'A', written under the state's write lock): it tells
// station 02 to press, and goes on when station 02 waits (or has pressed
// without waiting).
int g_toStation02 = -1;
int g_fromStation02 = -1;
char g_station02Pressed = 0;
void StopAtTheFirstLetter(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The backup before the closing copies the file into the demo's disk C:
    // first: the stage meant is the data folder's.
    if (name != "mzrozpr.dta" || InDemoBackups(path) || g_station02Pressed) return;
    Send(g_toStation02, 'g');
    g_station02Pressed = Receive(g_fromStation02);
}

class TwoStations : public SmallCompanyTest {
protected:
    void SetUp() override {
        SmallCompanyTest::SetUp();
        rig.clock.Set(start_);
        // The maker makes the data folder and the station's files itself.
        fs::remove_all(dir_ / "data");
        fs::remove(dir_ / "data.adr");
        ASSERT_TRUE(static_cast<bool>(
            MakeDemoYearFolder(dir_.string(), ZIDO_PROGRAM_FOLDER, FileText(ZIDO_DEMO_DATA_SET), start_.year - 1)));
        Install();
        // The months before, and of the month closed every press before
        // its closing.
        for (int month = 1; month < kClosed; ++month) ScriptDemoMonth(rig.script, month);
        for (const DemoPress& press : DemoMonthPresses(kClosed)) {
            if (press.button == "BNR") break;
            press.queue(rig.script);
        }
        RunMain();
    }
    void TearDown() override {
        os::WatchFileChanges(nullptr);
        SmallCompanyTest::TearDown();
    }

    void Install() {
        InstallRunWindows();
        InstallDemoYearWindows();
        Modules().Register(handover::kJmhzIdentifier, [](std::string_view pn) { return "id-" + std::string(pn); });
    }
    // The main window over what is queued, ended by Esc.
    void RunMain() {
        rig.script.Key(forms::kVkEscape);
        TForm1 main;
        main.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
    }

    // Every file under the test's folder but the lock table and the
    // stations' markers, the protocol (its lines name the station and the
    // user), the windows' places and the labels of the backups' copies
    // (each with a random series).
    Files Snapshot() const {
        Files files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            if (name.starts_with("FOT") || name == "PROTOKOL.PRT" || name == "okna2.par" || name == "station02.txt" ||
                IsCopyLabel(entry.path()))
                continue;
            files[fs::relative(entry.path(), dir_).string()] = FileText(entry.path());
        }
        return files;
    }
    // The files as they were, with the station's key files read anew.
    void Restore(const Files& files) {
        CloseLookupsAndFlush();
        ResetKeyFiles();
        for (const auto& [name, bytes] : Snapshot())
            if (!files.contains(name)) fs::remove(dir_ / name);
        for (const auto& [name, bytes] : files)
            std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << bytes;
        Install();
    }

    const os::DateTime start_ = rig.clock.Now();
    ScopedModules modules_;
};

// Differences of two snapshots, by name.
std::vector<std::string> Differ(const Files& a, const Files& b) {
    std::vector<std::string> differ;
    for (const auto& [name, bytes] : a)
        if (!b.contains(name) || b.at(name) != bytes) differ.push_back(name);
    for (const auto& [name, bytes] : b)
        if (!a.contains(name)) differ.push_back(name);
    return differ;
}

TEST_F(TwoStations, GrossWagesWaitOrAreRefusedWhileAnotherStationClosesAndNothingIsLost) {
    const Files before = Snapshot();
    const DemoPress closing = PressOf(kClosed, "BNR");
    const DemoPress nextGross = PressOf(kClosed + 1, "BHM");
    ASSERT_TRUE(closing.queue && nextGross.queue);

    // The closing alone on station 01, then the next month's gross wages.
    // The time at the hand-over from the gate to the closing's window is
    // noted: station 01 may wait there for station 02 (on the program's
    // clock) when both press, and the closing then begins at the same time.
    const os::DateTime closingTime = rig.clock.Now();
    os::DateTime handedOver = closingTime;
    const auto window = *Modules().Find(handover::kMonthClosing);
    Modules().Register(handover::kMonthClosing, [&, window](const tProcessingStage& stage) {
        handedOver = rig.clock.Now();
        return window(stage);
    });
    Files closedAlone;
    closing.queue(rig.script);
    rig.script.Then([&] { closedAlone = Snapshot(); });
    nextGross.queue(rig.script);
    RunMain();
    const std::string linesAlone = Read("data/MzHM.dta");
    const std::string stageAlone = Read("data/MZRozpr.dta");
    ASSERT_FALSE(linesAlone.empty());

    // The second station: of another user code, or of the company's own
    // user code (as the stations of one company are set up), which the lock
    // table does not tell apart. Either finds the closing's first letter
    // stored and is refused: the closing is not finished.
    struct Case {
        const char* userCode;
        bool refused;
        std::vector<std::string> messages;
    };
    const std::string unfinished = "Nemáte dokončen přenos mezd do nárustu."_cp;
    const Case cases[] = {
        {"02", true, {unfinished}},
        {"01", true, {unfinished}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userCode);
        Restore(before);
        fs::remove(dir_ / "station02.txt");
        rig.clock.Set(closingTime);
        const IgnoreBrokenPipes brokenPipes;
        int toStation02[2], fromStation02[2];
        ASSERT_EQ(::pipe(toStation02), 0);
        ASSERT_EQ(::pipe(fromStation02), 0);
        const pid_t station02 = ::fork();
        if (station02 == 0) {
            os::WatchFileChanges(nullptr);
            ::close(toStation02[1]);
            ::close(fromStation02[0]);
            StationSettings settings = Settings();
            settings.UserCode = c.userCode;
            settings.UserNumber = static_cast<std::uint8_t>(std::stoi(c.userCode));
            settings.StationNumber = 2;
            settings.StationText = "2";
            ScopedSettings station(settings);
            if (Receive(toStation02[0]) != 'g') ::_exit(3);
            ScopedMessageCapture messages;
            ScopedWaitRecorder waits;
            bool told = false, closingWaited = false;
            const auto tell = [&](char answer) {
                if (told) return;
                told = true;
                Send(fromStation02[1], answer);
            };
            // The first wait (for the processing state) lets station 01 go
            // on; a wait for the closing's lock is told once and lasts until
            // station 01 has closed the month.
            waits.OnWait([&] {
                tell('w');
                if (closingWaited || waits.shown().back().text.find("MZNR.LCK") == std::string::npos) return;
                closingWaited = true;
                Send(fromStation02[1], 'l');
                Receive(toStation02[0]);
            });
            int code = 0;
            try {
                if (c.refused) {
                    rig.script.Click("BHM").Wait(20);
                    RunMain();
                    // Answered (and the main window left): station 01 goes
                    // on, and the next month's lines follow its closing.
                    tell('x');
                    Send(fromStation02[1], 'r');
                    if (Receive(toStation02[0]) != 'c') ::_exit(4);
                }
                nextGross.queue(rig.script);
                RunMain();
            } catch (const std::exception& e) {
                std::ofstream(dir_ / "station02.txt", std::ios::binary) << "failed: " << e.what() << "\n";
                code = 5;
            }
            std::ofstream out(dir_ / "station02.txt", std::ios::binary | std::ios::app);
            for (const auto& shown : waits.shown()) out << "wait: " << shown.text << "\n";
            for (const std::string& text : messages.messages()) out << "message: " << text << "\n";
            out.close();
            ::_exit(code != 0 ? code : rig.script.Finished() ? 0 : 2);
        }
        ASSERT_GT(station02, 0);
        ::close(toStation02[0]);
        ::close(fromStation02[1]);
        g_toStation02 = toStation02[1];
        g_fromStation02 = fromStation02[0];
        g_station02Pressed = 0;
        os::WatchFileChanges(StopAtTheFirstLetter);
        // The hand-over to the closing's window waits until station 02 has
        // had its answer or waits for the closing's lock.
        char answered = 0;
        Modules().Register(handover::kMonthClosing, [&, window](const tProcessingStage& stage) {
            answered = Receive(fromStation02[0]);
            rig.clock.Set(handedOver);
            return window(stage);
        });
        Files closedTogether;
        closing.queue(rig.script);
        rig.script.Then([&] {
            os::WatchFileChanges(nullptr);
            closedTogether = Snapshot();
        });
        RunMain();
        os::WatchFileChanges(nullptr);
        Send(toStation02[1], 'c');
        ::close(toStation02[1]);
        EXPECT_EQ(WaitForStation(station02), 0);
        ::close(fromStation02[0]);
        EXPECT_EQ(g_station02Pressed, 'w') << "station 02 did not wait for the processing state";
        EXPECT_EQ(answered, c.refused ? 'r' : 'l');

        // What station 02 was shown: the wait for the state held by station
        // 01, the unfinished closing, and that station 01 is closing right
        // now or the wait for its closing.
        std::vector<std::string> waits, messages;
        bool closingWaited = false;
        std::istringstream told(Read("station02.txt"));
        for (std::string line; std::getline(told, line);) {
            if (line.starts_with("wait: ")) {
                waits.push_back(line.substr(6));
                closingWaited = closingWaited || line.starts_with("wait: Soubor MZNR.LCK     W užívá 01"_cp);
            } else if (line.starts_with("message: ")) {
                messages.push_back(line.substr(9));
            } else {
                ADD_FAILURE() << line;
            }
        }
        ASSERT_FALSE(waits.empty());
        EXPECT_TRUE(waits[0].starts_with("Soubor MZROZPR.DTA  W užívá 01"_cp)) << Cp1250ToUtf8(waits[0]);
        EXPECT_EQ(closingWaited, !c.refused);
        ASSERT_EQ(messages.size(), c.messages.size()) << Cp1250ToUtf8(Read("station02.txt"));
        for (std::size_t i = 0; i < messages.size(); ++i)
            EXPECT_TRUE(messages[i].starts_with(c.messages[i])) << Cp1250ToUtf8(messages[i]);

        // Nothing lost: the closing's files as alone, and the next month's
        // lines and state as station 01 would have made them.
        EXPECT_TRUE(Differ(closedAlone, closedTogether).empty())
            << ::testing::PrintToString(Differ(closedAlone, closedTogether));
        EXPECT_EQ(Read("data/MzHM.dta"), linesAlone);
        EXPECT_EQ(Read("data/MZRozpr.dta"), stageAlone);
    }
}

}  // namespace
}  // namespace zido::testing
