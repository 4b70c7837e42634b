// The advance-tax administration switched on in the demo company ("ZALDAN"
// = "A" in MZ.PAR): the closings of January to March enter one record
// each, and the levy "DANZ" of each closing is the amount to remit that the
// administration left under "ODVOD". The March closing killed inside the
// administration's entry at each of its writes, or after it before the
// closing marked the month as handed over, and resumed by a fresh program
// leaves one March record and the levy of the closing nobody interrupted;
// so does the March closing failed on a full disk and resumed in the same
// program.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/Prog.h"
#include "closing/ClosingFiles.h"
#include "closing/TaxLevies.h"
#include "payments/LevyAccount.h"
#include "platform/forms/keys.h"
#include "platform/os/files.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"
#include "services/common/text.h"
#include "tax/AdvanceTax.h"
#include "tax/Mzzaldan.h"
#include "tools/demodata/DemoYear.h"
#include "tools/demodata/tests/small_company.h"
#include "tools/demodata/tests/year_windows.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

class DemoAdvanceTax : public SmallCompanyTest {
protected:
    // The demo company made afresh on January of the year before the
    // clock's, with the administration switched on.
    void MakeFolder() {
        rig.clock.Set(start_);
        RemakeYearFolder(dir_, start_.year - 1);
        InstallYearWindows();
        InstallAdvanceTax();
        ParSet(DataPath("MZ.PAR"), "ZALDAN", "A");
        ASSERT_TRUE(ParFlush());
    }
    // The levy "DANZ" as the closing left it.
    long double Levy() const {
        for (const tLevyAccount& a : ReadFile<tLevyAccount>(std::string(kLevyFile)))
            if (a.code.view() == "DANZ") return static_cast<long double>(a.amount);
        return -1;
    }
    std::vector<tAdvanceTaxRecord> Ledger() const { return ReadFile<tAdvanceTaxRecord>(std::string(kAdvanceTaxFile)); }
    std::string Answer() const { return CutBlanks(ParGet(kAdvanceTaxKeys, "ODVOD")); }
    // A key file's keys and values as the disk holds them, in no order.
    static std::map<std::string, std::string> KeysOf(std::string_view file) {
        std::vector<KeyFileEntry> entries;
        EXPECT_EQ(ReadKeyFileWhole(file, entries), 0);
        std::map<std::string, std::string> keys;
        for (const KeyFileEntry& e : entries) keys[e.key] = e.value;
        return keys;
    }

    // Every file below the test's folder.
    Snapshot Files() const {
        Snapshot files;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.is_regular_file()) files[fs::relative(e.path(), dir_).string()] = FileText(e.path());
        return files;
    }
    void Restore(const Snapshot& files) const {
        std::vector<fs::path> extra;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.is_regular_file() && !files.contains(fs::relative(e.path(), dir_).string())) extra.push_back(e.path());
        for (const fs::path& p : extra) fs::remove(p);
        for (const auto& [name, bytes] : files) {
            std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
    }

    // A program of station 02 on the folder, as a start after a killed one
    // makes it: its caches dropped, stale locks cleared, journals finished;
    // then `queue` (which ends the main window) and the main window. The exit
    // code (3 when `held`, asked in the program's process at its end, says
    // no); -1 when the program was killed.
    int Program(const std::function<void()>& before, const std::function<void()>& queue,
                const std::function<bool()>& held = [] { return true; }) {
        return RunAsStation02([&] {
            ResetKeyFiles();
            ResetFolderCaches();
            ClearStaleLocks(DataPath(""));
            AnnounceStation(DataPath(""));
            FinishJournals();
            before();
            queue();
            TForm1 main;
            main.ShowModal();
            if (!rig.script.Finished()) return 2;
            return held() ? 0 : 3;
        });
    }

    // January and February closed and March pressed up to its closing, in
    // this process; the levy "DANZ" and the administration's answer after
    // each closing, and the press of March's closing, which ends the main
    // window.
    void UpToTheClosingOfMarch(std::vector<std::pair<long double, std::string>>& levies,
                               std::function<void()>& closingOfMarch) {
        for (int month = 1; month <= 3; ++month)
            for (const DemoPress& press : DemoMonthPresses(month)) {
                if (month == 3 && press.button == "BNR") {
                    closingOfMarch = [queue = press.queue, this] {
                        queue(rig.script);
                        rig.script.Key(forms::kVkEscape);
                    };
                    break;
                }
                press.queue(rig.script);
                if (press.button == "BNR") {
                    rig.script.Then([this, &levies] {
                        ResetKeyFiles();
                        levies.emplace_back(Levy(), Answer());
                    });
                }
            }
        rig.script.Key(forms::kVkEscape);
        {
            TForm1 main;
            main.ShowModal();
        }
        ASSERT_TRUE(rig.script.Finished());
        ASSERT_TRUE(static_cast<bool>(closingOfMarch));
    }

    // The closing under way resumed: each window answered as the closing's
    // press answers it, until the main window is back.
    void AnswerClosing() {
        const std::string window = rig.script.Snapshots().back().window;
        const auto shows = [&](std::string_view name, std::string_view caption = {}) {
            return window.starts_with(name) && window.find(caption) != std::string::npos;
        };
        int key = 0;
        if (shows("Form1")) {
            rig.script.Key(forms::kVkEscape);
            return;
        }
        if (shows("fAkt") || shows("fPozri") || shows("fDotazy", "OSSZ")) key = forms::kVkEscape;
        else if (shows("fDotazy", "Zpracovat m") || shows("fDotazy", "Promile")) key = forms::kVkReturn;
        if (key == 0) {
            ADD_FAILURE() << "the resumed closing shows " << window;
            return;
        }
        rig.script.Key(key).Wait(20).Then([this] { AnswerClosing(); });
    }

    const os::DateTime start_ = rig.clock.Now();
    ScopedModules modules_;
};

TEST_F(DemoAdvanceTax, ThreeClosingsThreeRecordsAndAKilledMarchClosingResumed) {
    ASSERT_NO_FATAL_FAILURE(MakeFolder());
    const int year = start_.year - 1;
    // January and February, and March up to its closing; after each
    // closing its levy against the administration's answer.
    std::vector<std::pair<long double, std::string>> levies;
    std::function<void()> closingOfMarch;
    ASSERT_NO_FATAL_FAILURE(UpToTheClosingOfMarch(levies, closingOfMarch));
    ASSERT_EQ(levies.size(), 2u);
    for (const auto& [levy, answer] : levies) {
        EXPECT_GT(levy, 0);
        EXPECT_EQ(answer, CutBlanks(FormatNum("##########", Real48(levy))));
    }
    // The empty ledger of January had nothing to continue from, so nothing
    // to say that it does not follow; February and March follow.
    const std::vector<std::string>& shown = messages_.messages();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string(kClosingPrefix) + std::string(kPeriodDoesNotFollow)), 0);
    const Snapshot beforeMarch = Files();

    // The March closing nobody interrupts.
    ASSERT_EQ(Program([] {}, closingOfMarch), 0);
    ResetKeyFiles();
    const std::vector<tAdvanceTaxRecord> once = Ledger();
    const long double levy = Levy();
    ASSERT_EQ(once.size(), 3u);
    for (int m = 1; m <= 3; ++m) {
        const tAdvanceTaxRecord& r = once[static_cast<std::size_t>(m - 1)];
        EXPECT_EQ(r.period.str(), AdvanceTaxPeriod(year, m));
        // Nothing is carried in the demo: each month's due is paid.
        EXPECT_EQ(static_cast<long double>(r.paid), static_cast<long double>(r.due));
        if (m < 3) {
            EXPECT_EQ(static_cast<long double>(r.paid), levies[static_cast<std::size_t>(m - 1)].first);
        }
    }
    EXPECT_EQ(static_cast<long double>(once[2].paid), levy);
    EXPECT_EQ(Answer(), CutBlanks(FormatNum("##########", once[2].paid)));

    // Killed at each write of the administration's entry, then after it
    // before the closing's mark; each time resumed by a fresh program.
    const auto real = *Modules().Find(kAdvanceTaxFromRecap);
    bool ranThrough = false;
    int kills = 0;
    for (int killAt = 1; killAt < 100; ++killAt) {
        SCOPED_TRACE(killAt);
        const bool afterTheEntry = ranThrough;
        Restore(beforeMarch);
        const int killed = Program(
            [&] {
                Modules().Register(kAdvanceTaxFromRecap, [&] {
                    if (!afterTheEntry) KillAtFileChange(killAt);
                    const Status added = real();
                    KillAtFileChange(0);
                    if (afterTheEntry) ::raise(SIGKILL);
                    return added;
                });
            },
            closingOfMarch);
        if (killed != -1) {
            // The entry ran through without the kill: once more, killed
            // right after it.
            ASSERT_EQ(killed, 0);
            ASSERT_FALSE(afterTheEntry);
            ranThrough = true;
            --killAt;
            continue;
        }
        ++kills;
        const int resumed = Program([] {}, [this] {
            rig.script.Click("BNR").Wait(20);
            rig.script.Then([this] { AnswerClosing(); });
        });
        EXPECT_EQ(resumed, 0);
        ResetKeyFiles();
        EXPECT_TRUE(std::string(BytesOf(Ledger())) == std::string(BytesOf(once)));
        EXPECT_EQ(Levy(), levy);
        if (afterTheEntry) break;
    }
    EXPECT_TRUE(ranThrough);
    // The entry writes the lock table, the new ledger beside the old one
    // and puts it in place: killed at each of them, and once after it.
    EXPECT_GE(kills, 4);
}

// A disk that is full from a moment on: no file can be written beside its
// old one and put in its place (the sync of every new file fails), while a
// record written over in place still goes in, as on a full disk.
bool g_diskFull = false;
int FullDisk(const std::string&) { return g_diskFull ? os::kErrDiskFull : 0; }

// The disk fills at the question of the accident insurance's rate of
// March's closing: the administration cannot enter March, and step E fails
// with its letter kept, saying that cause once. Space freed, the closing resumed without leaving the
// program hands March over again and ends with every file of the closing
// nobody interrupted: March in the ledger, "DANZ" as the administration
// answered it, the working folder's "ZALDAN" with the answer.
TEST_F(DemoAdvanceTax, AClosingFailedOnAFullDiskAndResumedInTheSameRunGivesTheFilesOfOneClosing) {
    ASSERT_NO_FATAL_FAILURE(MakeFolder());
    std::vector<std::pair<long double, std::string>> levies;
    std::function<void()> closingOfMarch;
    ASSERT_NO_FATAL_FAILURE(UpToTheClosingOfMarch(levies, closingOfMarch));
    const Snapshot beforeMarch = Files();
    ASSERT_EQ(Program([] {}, closingOfMarch), 0);
    ResetKeyFiles();
    const long double levy = Levy();
    const Snapshot once = Files();
    const std::vector<tAdvanceTaxRecord> ledger = Ledger();
    ASSERT_EQ(ledger.size(), 3u);
    const std::map<std::string, std::string> answered = KeysOf(kAdvanceTaxKeys);
    ASSERT_EQ(answered.at("PREDANO"), "03" + std::to_string(start_.year - 1));
    ASSERT_FALSE(CutBlanks(answered.at("ODVOD")).empty());

    Restore(beforeMarch);
    std::optional<tProcessingStage> failedAt;
    std::size_t sortRefused = 0, computedTold = 0, recapTold = 0;
    const auto told = [this](std::string_view text) {
        const std::vector<std::string>& shown = messages_.messages();
        return static_cast<std::size_t>(std::count_if(shown.begin(), shown.end(), [text](const std::string& m) {
            return m.find(text) != std::string::npos;
        }));
    };
    const int resumed = Program(
        [] { os::CheckSyncs(FullDisk); },
        [&] {
            // The backup onto C:, its message, the company's two windows,
            // the month; the disk fills at the rate's question.
            rig.script.Click("BNR").Wait(20);
            for (int key : {forms::kVkReturn, forms::kVkEscape, forms::kVkEscape, forms::kVkEscape, forms::kVkReturn})
                rig.script.Key(key).Wait(20);
            rig.script.Then([] { g_diskFull = true; }).Key(forms::kVkReturn).Wait(20);
            rig.script.Then([&] {
                ReadStageLocked(failedAt);
                sortRefused = told("Správu zálohové daně se nepodařilo setřídit"_cp);
                computedTold = told("nevrátila částku k odvodu"_cp);
                recapTold = told("MZ99");
                g_diskFull = false;
            });
            rig.script.Click("BNR").Wait(20).Then([this] { AnswerClosing(); });
        },
        [&] {
            // Step E failed with its letter kept, told once by the
            // administration's cause alone (no answer claimed for a step
            // that wrote nothing, no word of the recapitulation it dropped);
            // the resumed step took the answer.
            return failedAt && failedAt->stage.str() == "NR" && failedAt->step == 'E' && sortRefused == 1 &&
                   computedTold == 0 && recapTold == 0 && told("nevrátila částku k odvodu"_cp) == 0;
        });
    os::CheckSyncs(nullptr);
    EXPECT_EQ(resumed, 0);
    ResetKeyFiles();
    EXPECT_TRUE(std::string(BytesOf(Ledger())) == std::string(BytesOf(ledger)));
    EXPECT_EQ(Levy(), levy);
    // The answer and the mark as the closing nobody interrupted left them
    // (the lines in another order: the failed step's answer taken back was
    // written out before the resumed step set it anew).
    EXPECT_EQ(KeysOf(kAdvanceTaxKeys), answered);
    // Every other file byte for byte, but the protocol, which tells the
    // failure and the resume, and the station's window places.
    const Snapshot again = Files();
    for (const auto& [name, bytes] : once) {
        if (name == std::string(kAdvanceTaxKeys) || name == (fs::path("data") / "PROTOKOL.PRT").string() ||
            name == (fs::path("par") / "okna2.par").string())
            continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(again.contains(name));
        EXPECT_TRUE(again.at(name) == bytes);
    }
    for (const auto& [name, bytes] : again) EXPECT_TRUE(once.contains(name)) << name;
}

}  // namespace
}  // namespace zido::testing
