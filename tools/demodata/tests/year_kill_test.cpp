// The demo company's year killed at fifty points spread over it: after each
// kill a fresh program on the same folder presses again the button that was
// under way, then the rest of the year. Every file of the folder ends byte
// for byte as after the year that nobody interrupted.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/Prog.h"
#include "gross/AutoLines.h"
#include "gross/MzHM.h"
#include "gross/WageLine.h"
#include "platform/forms/keys.h"
#include "platform/os/files.h"
#include "services/common/ProcessingStage.h"
#include "services/common/journal.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"
#include "tools/demodata/DemoYear.h"
#include "tools/demodata/DemoYearStaff.h"
#include "employees/Employee.h"
#include "employees/MzKonta.h"
#include "employees/MzPS.h"
#include "tools/demodata/tests/small_company.h"
#include "tools/demodata/tests/year_windows.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 50;
// Where the presses stand, outside the data folder: the press under way
// and the next kill's number, as the killed program left them.
constexpr const char* kProgressFile = "year_kill.txt";
// The count of changes at each press's start in the year without kills.
constexpr const char* kPressStartsFile = "year_press_starts.txt";

// The state of the program's process, copied into each process of a
// making: the changes counted, the kill points (changes of the year without
// kills, ascending), the next kill, and the changes at each press's start.
struct KillState {
    fs::path progress;
    std::vector<int> kills;
    std::size_t nextKill = 0;
    int changes = 0;
    std::size_t press = 0;
    std::vector<int> pressStarts;  // of the year without kills
    // At each press's start in the year without kills: the gross-wage
    // lines of the month stored, and the bytes of the file that the press
    // changes (its hash).
    std::vector<std::size_t> linesAtStart;
    std::vector<std::size_t> fileAtStart;
};
KillState g_state;

void WriteProgress() {
    std::ofstream(g_state.progress, std::ios::trunc) << g_state.press << ' ' << g_state.nextKill << '\n';
}

// Ends the process when the count of changes has reached the next kill.
void KillWhenDue() {
    if (g_state.nextKill < g_state.kills.size() && g_state.changes >= g_state.kills[g_state.nextKill]) {
        ++g_state.nextKill;
        WriteProgress();
        ::raise(SIGKILL);
    }
}

// Every change of a file counts but those of the lock table and the
// stations' markers, the protocol and the temporary files that whole files
// are written into before they are put in place: a kill before them leaves
// the data as a kill before the next change counted does. The copies that
// the closings' backups make do not count either: the kills fall on the
// changes of the data, as many as before the closings made backups.
void CountChange(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    if (name.starts_with("FOT") || name == "PROTOKOL.PRT" || name.ends_with(".tmp") || InDemoBackups(path)) return;
    ++g_state.changes;
    KillWhenDue();
}

// Fifty changes of the `total` of the year, one in each fiftieth of it, at
// a place drawn from a fixed seed, so that the test repeats exactly. Another
// seed may be given in YEAR_KILL_SEED to try other places.
std::vector<int> KillPoints(int total) {
    std::vector<int> kills;
    std::uint32_t seed = 20250101;
    if (const char* given = std::getenv("YEAR_KILL_SEED")) seed = static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    for (int i = 0; i < kKills; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int from = 1 + total * i / kKills, to = total * (i + 1) / kKills;
        const int at = from + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(to - from + 1));
        if (kills.empty() || at > kills.back()) kills.push_back(at);
    }
    return kills;
}

using Files = std::map<std::string, std::string>;

class DemoYearKilled : public SmallCompanyTest {
protected:
    void TearDown() override {
        os::WatchFileChanges(nullptr);
        SmallCompanyTest::TearDown();
    }

    // The demo company made afresh in the test's folder on its processing
    // of January, the windows of the year installed.
    void MakeFolder() {
        RemakeYearFolder(dir_, start_.year - 1);
        InstallRunWindows();
        InstallYearWindows();
    }

    // Each press on a clock of its own, whichever program presses it.
    os::DateTime PressTime(std::size_t press) const {
        os::DateTime at = start_;
        at.hour += static_cast<int>(press / 60);
        at.minute = static_cast<int>(press % 60);
        return at;
    }

    // One program on the folder as station 02, in a process of its own:
    // from the press that the progress file names to the end of the year,
    // killed at the kill points. The exit code; -1 when killed.
    int RunProgram(const std::vector<int>& kills) {
        g_state.progress = dir_ / kProgressFile;
        g_state.kills = kills;
        {
            std::ifstream in(g_state.progress);
            in >> g_state.press >> g_state.nextKill;
        }
        return RunAsStation02([&] {
            // Changes of the program's start count from the press's start.
            g_state.changes = kills.empty() ? 0 : g_state.pressStarts.at(g_state.press);
            rig.clock.Set(PressTime(g_state.press));
            os::WatchFileChanges(CountChange);
            // What the program's start does for a station killed before:
            // its locks cleared, its marker held, an action over several
            // files that it left in the middle finished.
            ClearStaleLocks(DataPath(""));
            AnnounceStation(DataPath(""));
            FinishJournals();
            // At each press's start the count goes on from the year
            // without kills: a press done again after a kill may change
            // fewer files than the first time, and a kill that it did not
            // reach falls on the next change (at the year's end, at once).
            const auto begin = [this, learn = kills.empty()](std::size_t p) {
                rig.script.Then([this, p, learn] {
                    g_state.press = p;
                    if (learn) {
                        g_state.pressStarts.push_back(g_state.changes);
                        g_state.linesAtStart.push_back(StoredLines());
                        g_state.fileAtStart.push_back(p < presses_.size() ? PressFileHash(presses_[p]) : 0);
                    } else {
                        g_state.changes = g_state.pressStarts.at(p);
                    }
                    WriteProgress();
                    if (p == presses_.size()) KillWhenDue();
                    rig.clock.Set(PressTime(p));
                });
            };
            // The press under way is pressed again as the program now asks;
            // the rest of the year is queued once it is over.
            const auto rest = [this, begin](std::size_t from) {
                for (std::size_t p = from; p < presses_.size(); ++p) {
                    begin(p);
                    presses_[p].queue(rig.script);
                }
                begin(presses_.size());
                rig.script.Key(forms::kVkEscape);
            };
            if (g_state.press < presses_.size()) {
                const std::size_t again = g_state.press;
                begin(again);
                QueueAgain(again, [rest, again] { rest(again + 1); });
            } else {
                rest(presses_.size());
            }
            try {
                TForm1 main;
                main.ShowModal();
            } catch (const std::exception& e) {
                std::cerr << (g_state.press < presses_.size() ? presses_[g_state.press].what : "the end") << ": "
                          << e.what() << '\n';
                return 3;
            }
            os::WatchFileChanges(nullptr);
            if (kills.empty()) {
                std::ofstream starts(dir_ / kPressStartsFile);
                for (std::size_t p = 0; p < g_state.pressStarts.size(); ++p)
                    starts << g_state.pressStarts[p] << ' ' << g_state.linesAtStart[p] << ' '
                           << g_state.fileAtStart[p] << '\n';
                starts << g_state.changes << " 0 0\n";
            }
            // The windows the program went through, for the failure.
            if (!rig.script.Finished())
                for (const auto& snapshot : rig.script.Snapshots()) std::cerr << snapshot.window << '\n';
            return rig.script.Finished() ? 0 : 2;
        });
    }

    // The stored processing stage of the folder.
    tProcessingStage Stage() const {
        tProcessingStage stage{};
        const std::string bytes = FileText(dir_ / "data" / std::string(kStageFile));
        if (bytes.size() >= sizeof stage) std::memcpy(&stage, bytes.data(), sizeof stage);
        return stage;
    }

    // Whether the month's lines hold the automatic lines (made all in one
    // action or not at all).
    bool AutomaticLinesMade() const {
        return std::ranges::any_of(ReadFile<tWageLine>(std::string(kWageLineFile)), [](const tWageLine& line) {
            return !IsDeletedLine(line) && IsAutomaticType(line.wageType);
        });
    }

    // The gross-wage lines of the month stored (not deleted).
    std::size_t StoredLines() const {
        return static_cast<std::size_t>(std::ranges::count_if(ReadFile<tWageLine>(std::string(kWageLineFile)),
                                                              [](const tWageLine& line) { return !IsDeletedLine(line); }));
    }
    bool LineStored(std::string_view personalNo, int wageType) const {
        return std::ranges::any_of(ReadFile<tWageLine>(std::string(kWageLineFile)), [&](const tWageLine& line) {
            return !IsDeletedLine(line) && line.personalNo.view() == personalNo && line.wageType == wageType;
        });
    }

    // The file that a press of the staff's cards, items or accounts
    // changes; none for the other presses.
    static std::string PressFile(const DemoPress& press) {
        if (press.button == "Button2") return std::string(kCurrentEmployeeFile);
        if (press.button == "Button3") return std::string(kPayoutAccountsFile);
        if (press.button == "Button4") return std::string(kStandingItemsFile);
        return {};
    }
    std::size_t PressFileHash(const DemoPress& press) const {
        const std::string file = PressFile(press);
        return file.empty() ? 0 : std::hash<std::string>{}(FileText(dir_ / "data" / file));
    }

    // The press under way when the program was killed, pressed again as
    // the accountant does on what the program shows now; `then` queues
    // what follows once the press is over.
    //
    // In the gross-wage window the accountant sees which of the press's
    // lines are in the list already and types only the rest: the absences
    // not yet there, the automatic lines unless they are made (F7 again
    // would add the holiday compensation a second time, as it does for any
    // accountant who presses it twice), the top-up unless it is there.
    // The window is opened and left in any case, so that what it does on
    // leaving is done.
    //
    // A card, a standing item or an account whose file holds the press's
    // change already is not entered again: its window is opened and left;
    // the new hire's declaration, saved after his card, is saved again.
    //
    // A month closing begun (the stage "NR" stored with a step's letter) is
    // resumed: the main window tells that it goes on and asks nothing of
    // the backup, and the closing asks only what its steps still to run
    // ask; each window is answered as the whole closing answers it
    // (AnswerClosing). A closing whose month is closed already is not
    // pressed again. Any other press is pressed again as it was.
    void QueueAgain(std::size_t p, const std::function<void()>& then) {
        const DemoPress& press = presses_[p];
        // The year without kills begins with its first press as it is.
        if (g_state.linesAtStart.empty()) {
            press.queue(rig.script);
            rig.script.Then(then);
            return;
        }
        const tProcessingStage stage = Stage();
        const std::size_t typed = StoredLines() - g_state.linesAtStart.at(p);
        const auto openGross = [this] { rig.script.Click("BHM").Wait(20).Key(forms::FunctionKey(2)).Wait(20); };
        const auto leaveGross = [this] { rig.script.Key(forms::kVkEscape).Wait(20); };
        if (press.what.starts_with("gross wages")) {
            openGross();
            if (!AutomaticLinesMade()) {
                QueueDemoAbsences(rig.script, press.month, typed);
                rig.script.Key(forms::FunctionKey(7)).Wait(20).Key('A').Wait(20);
            }
            if (!LineStored("00004", 16)) QueueDemoTopUp(rig.script);
            leaveGross();
        } else if (press.what.starts_with("leave paid out")) {
            openGross();
            QueueDemoLeavePaidOut(rig.script, typed);
            leaveGross();
        } else if (press.what.starts_with("agreement hours") && typed > 0) {
            openGross();
            leaveGross();
        } else if (!PressFile(press).empty() && PressFileHash(press) != g_state.fileAtStart.at(p)) {
            rig.script.Click(press.button).Wait(20);
            if (press.button == "Button2") rig.script.Click("rbVyber1").Key(forms::kVkReturn).Wait(20);
            rig.script.Key(forms::kVkEscape).Wait(20);
            if (press.what.starts_with("new hire")) QueueDemoHireDeclaration(rig.script);
        } else if (press.button == "BNR" && stage.stage.view() == "NR" &&
                   std::stoi(stage.month.str()) == press.month) {
            if (stage.step != 'P') {
                rig.script.Click("BNR").Wait(20);
                rig.script.Then([this, then] { AnswerClosing(then); });
                return;
            }
        } else {
            press.queue(rig.script);
        }
        rig.script.Then(then);
    }

    // Answers the window the closing waits with as the closing of the year
    // without kills answers it, until the main window is back; then `then`.
    // A window the closing does not show there ends the script.
    void AnswerClosing(const std::function<void()>& then) {
        const std::string window = rig.script.Snapshots().back().window;
        const auto shows = [&](std::string_view name, std::string_view caption = {}) {
            return window.starts_with(name) && window.find(caption) != std::string::npos;
        };
        int key = 0;
        if (shows("Form1")) return then();
        if (shows("fAkt") || shows("fPozri") || shows("fDotazy", "OSSZ")) key = forms::kVkEscape;
        else if (shows("fDotazy", "Zpracovat m") || shows("fDotazy", "Promile")) key = forms::kVkReturn;
        if (key == 0) {
            std::cerr << "the resumed closing shows " << window << '\n';
            return;
        }
        rig.script.Key(key).Wait(20).Then([this, then] { AnswerClosing(then); });
    }

    // Every file below the test's folder but the lock table and the
    // stations' markers (who works, not what the month holds), the protocol
    // (it says when each program started and what it was told), the
    // temporary files a killed writer left (never read: a writer begins
    // its temporary file anew), the windows' places and grid widths
    // ("okna2.par"), the test's own progress files, and the copies of the
    // closings' backups: a closing pressed again after a kill before its
    // first step makes its backup again, a copy more of the same data, as
    // an accountant's second press does.
    Files Snapshot() const {
        Files files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            if (!entry.is_regular_file() || InDemoBackups(entry.path().string())) continue;
            const std::string name = entry.path().filename().string();
            if (name.starts_with("FOT") || name == "PROTOKOL.PRT" || name.ends_with(".tmp") || name == "okna2.par" ||
                name == kProgressFile || name == kPressStartsFile)
                continue;
            files[fs::relative(entry.path(), dir_).string()] = FileText(entry.path());
        }
        return files;
    }

    const os::DateTime start_ = rig.clock.Now();
    ScopedModules modules_;
    std::vector<DemoPress> presses_;
};

TEST_F(DemoYearKilled, FiftyKillsEachFollowedByARestartGiveTheFilesOfTheYearWithoutKills) {
    for (int month = 1; month <= 12; ++month)
        for (DemoPress& press : DemoMonthPresses(month)) presses_.push_back(std::move(press));

    // The year without kills, in a program of its own as the killed ones are.
    ASSERT_NO_FATAL_FAILURE(MakeFolder());
    std::ofstream(dir_ / kProgressFile) << "0 0\n";
    ASSERT_EQ(RunProgram({}), 0);
    std::vector<int> starts;
    {
        std::ifstream in(dir_ / kPressStartsFile);
        std::size_t lines = 0, hash = 0;
        for (int at; in >> at >> lines >> hash;) {
            starts.push_back(at);
            g_state.linesAtStart.push_back(lines);
            g_state.fileAtStart.push_back(hash);
        }
    }
    ASSERT_EQ(starts.size(), presses_.size() + 2);
    const int total = starts.back();
    starts.pop_back();
    const Files once = Snapshot();
    ASSERT_GT(total, 10 * kKills);

    // The same year with the kills.
    g_state.pressStarts = starts;
    const std::vector<int> kills = KillPoints(total);
    ASSERT_EQ(kills.size(), static_cast<std::size_t>(kKills));
    ASSERT_NO_FATAL_FAILURE(MakeFolder());
    std::ofstream(dir_ / kProgressFile) << "0 0\n";
    int killed = 0;
    for (int code = -1; code == -1; ++killed) {
        code = RunProgram(kills);
        ASSERT_TRUE(code == 0 || code == -1) << "the program ended with " << code << " after " << killed << " kills";
        ASSERT_LE(killed, kKills);
    }
    EXPECT_EQ(killed - 1, kKills);

    const Files after = Snapshot();
    for (const auto& [name, bytes] : once) {
        const auto it = after.find(name);
        if (it == after.end()) ADD_FAILURE() << name << " missing after the kills";
        else EXPECT_TRUE(it->second == bytes) << name << " differs after the kills";
    }
    for (const auto& [name, bytes] : after) EXPECT_TRUE(once.contains(name)) << name << " left by the kills";
}

}  // namespace
}  // namespace zido::testing
