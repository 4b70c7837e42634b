// The net-wage run killed before each change of a file and then run again:
// every file the run writes (the payroll sheets, the outputs, the reports,
// the deduction orders' files and the processing state) ends byte for byte
// as after one run that nobody interrupted.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "net/NetRunWindow.h"
#include "platform/forms/keys.h"
#include "platform/os/files.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"
#include "services/cp.h"
#include "tools/demodata/tests/small_company.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

// The small company of the month's tests paid from standing items alone:
// a salary each, no gross-wage lines to type.
constexpr std::string_view kSalaries = R"(00001      | 101 | 0        | 34400  | 00100
00002      | 101 | 0        | 40000  | 00100
00003      | 101 | 0        | 25600  | 00100
)";

// The change of a file at which the station is killed (0: none), and the
// changes counted so far. Left out are the lock table, the protocol and the
// temporary files that whole files are written into before they are put in
// place: a kill before their changes leaves the files of the month as a
// kill before the next change counted does.
int g_killAt = 0;
int g_changes = 0;
void CountChange(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    if (name.rfind("FOT", 0) == 0 || name == "PROTOKOL.PRT" || name.ends_with(".tmp")) return;
    if (++g_changes == g_killAt) ::raise(SIGKILL);
}

using Files = std::map<std::string, std::string>;

class NetRunKilled : public SmallCompanyTest {
protected:
    void SetUp() override {
        SmallCompanyTest::SetUp();
        MakeCompany(kSalaries);
        // The marker of station 02: nobody holds it once its station is killed.
        Write("data/FOT02.tab", "");
    }
    void TearDown() override {
        os::WatchFileChanges(nullptr);
        SmallCompanyTest::TearDown();
    }

    // The run on station 02, in a process of its own: the first action, the
    // company data confirmed, the payslips one to a sheet, No to the two
    // bank files of the deductions. Killed at the change `killAt` (0:
    // never); the exit code, -1 when killed.
    int RunOnStation02(int killAt) {
        return RunAsStation02([&] {
            g_killAt = killAt;
            g_changes = 0;
            os::WatchFileChanges(CountChange);
            rig.script.Key(forms::kVkReturn).Key(forms::FunctionKey(2)).Key(forms::kVkReturn).Key(forms::kVkReturn);
            rig.script.Type("n").Type("n");
            fMZCM().ClearRunOnce();
            fMZCM().FormActivate();
            os::WatchFileChanges(nullptr);
            std::ofstream(dir_ / "changes.txt") << g_changes;
            return rig.script.Finished() ? 0 : 2;
        });
    }

    // Every file under the test's folder but the lock table, the markers,
    // the protocol, the temporary files of killed writers and the windows'
    // places and grid widths ("par\okna2.par"), which are no data of the
    // month.
    Files Snapshot() const {
        Files files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            if (name.rfind("FOT", 0) == 0 || name == "PROTOKOL.PRT" || name == "changes.txt" ||
                name.ends_with(".tmp") || name == "okna2.par")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[fs::relative(entry.path(), dir_).string()] = bytes.str();
        }
        return files;
    }
    // The folders under the test's folder.
    std::set<std::string> Folders() const {
        std::set<std::string> folders;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            if (entry.is_directory()) folders.insert(fs::relative(entry.path(), dir_).string());
        return folders;
    }
    // The files and folders as they were: the next run makes the same
    // changes as the first.
    void Restore(const Files& files, const std::set<std::string>& folders) {
        for (const std::string& folder : Folders())
            if (!folders.contains(folder)) fs::remove_all(dir_ / folder);
        for (const auto& [name, bytes] : Snapshot())
            if (!files.contains(name)) fs::remove(dir_ / name);
        for (const auto& [name, bytes] : files) {
            fs::create_directories((dir_ / name).parent_path());
            std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << bytes;
        }
    }
    int Changes() const {
        int n = 0;
        std::ifstream(dir_ / "changes.txt") >> n;
        return n;
    }
};

TEST_F(NetRunKilled, AKillBeforeEachChangeAndTheNextRunGiveTheFilesOfOneRun) {
    const Files before = Snapshot();
    const std::set<std::string> folders = Folders();
    ASSERT_EQ(RunOnStation02(0), 0);
    const int changes = Changes();
    const Files once = Snapshot();
    for (const char* written : {"data/ml.dta", "data/MZRozpr.dta", "data/kbmz.wrk", "data/mzcmpp02.wrk",
                                "data/dfmz_srazky.wrk", "MZ71.TXT", "MZ78.TXT"})
        EXPECT_TRUE(once.contains(written)) << written;
    ASSERT_GT(changes, 10);

    for (int k = 1; k <= changes; ++k) {
        Restore(before, folders);
        ASSERT_EQ(RunOnStation02(k), -1) << "not killed at change " << k;
        ASSERT_EQ(RunOnStation02(0), 0) << "the run after the kill at change " << k;
        const Files after = Snapshot();
        for (const auto& [name, bytes] : once) {
            const auto it = after.find(name);
            ASSERT_NE(it, after.end()) << name << " missing after the kill at change " << k;
            EXPECT_EQ(it->second, bytes) << name << " differs after the kill at change " << k;
        }
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(once.contains(name)) << name << " left by the kill at change " << k;
    }
}

}  // namespace
}  // namespace zido::testing
