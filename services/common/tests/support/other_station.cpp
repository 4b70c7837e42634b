/*
 * Lets a test play a second station, "02", beside its own. One way is to write that station's
 * entry straight into the lock table FOT.tab while a marker file is held open; Holds and Ends do
 * this. The other is to fork a process that runs a function under the settings of station 02 and
 * hands back its exit code. KillAtFileChange can make a process die at a chosen file change, to
 * see what a killed writer leaves behind.
 */
#include "services/common/tests/other_station.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/startup.h"
#include "services/common/text.h"

namespace zido::testing {

namespace {

int g_killAt = 0;
int g_changes = 0;
// Lock tables and markers don't count, so the number refers to changes of the other files: with 3
// the process dies at the third call that counts. SIGKILL can't be caught, so no destructor or
// exit handler tidies up.
void KillAtChange(const std::string& path) {
    if (std::filesystem::path(path).filename().string().starts_with("FOT")) return;
    if (++g_changes == g_killAt) ::raise(SIGKILL);
}

std::string ReadTable(const std::filesystem::path& file) {
    std::string bytes;
    if (std::filesystem::exists(file)) ReadWholeFile(file.string(), bytes);
    return bytes;
}

}  // namespace

// The marker is kept in marker_ so that it stays open after the call. The first entry with an
// empty or blank name is taken; if none is free, the table is written back as it was.
void OtherStation::Holds(const std::filesystem::path& dataFolder, const std::string& name, char mode) {
    marker_.emplace();
    ASSERT_EQ(marker_->Open((dataFolder / "FOT02.tab").string(), os::OpenMode::Create), 0);
    std::string table = ReadTable(dataFolder / "FOT.tab");
    // A missing or short table is filled up with zero bytes, which read as free entries. A longer
    // one keeps its length, so what follows the entries is written back untouched.
    table.resize(std::max<std::size_t>(table.size(), kLockEntries * sizeof(tLockEntry)), '\0');
    // The entries; the stations that follow them are this program's own.
    for (std::size_t at = 0; at < kLockEntries * sizeof(tLockEntry); at += sizeof(tLockEntry)) {
        tLockEntry e;
        std::memcpy(&e, table.data() + at, sizeof e);
        if (!e.name.empty() && e.name.view()[0] != ' ') continue;
        std::string padded = UpperCz(name);
        padded.resize(12, ' ');
        e.name = padded;
        e.owner = "02  ";
        e.mode = std::string(1, mode);
        std::memcpy(table.data() + at, &e, sizeof e);
        break;
    }
    ASSERT_EQ(WriteWholeFile((dataFolder / "FOT.tab").string(), table), 0);
}

// Frees the entries owned by station 02 by filling them with blanks and leaves those of other
// owners alone. The marker stays open.
void OtherStation::Ends(const std::filesystem::path& dataFolder) {
    std::string table = ReadTable(dataFolder / "FOT.tab");
    const std::size_t entries = std::min(table.size(), kLockEntries * sizeof(tLockEntry));
    for (std::size_t at = 0; at + sizeof(tLockEntry) <= entries; at += sizeof(tLockEntry)) {
        tLockEntry e;
        std::memcpy(&e, table.data() + at, sizeof e);
        if (e.owner.view() != "02  ") continue;
        e.name = std::string(12, ' ');
        e.owner = "    ";
        e.mode = " ";
        std::memcpy(table.data() + at, &e, sizeof e);
    }
    ASSERT_EQ(WriteWholeFile((dataFolder / "FOT.tab").string(), table), 0);
}

// Only the exit code comes back from the child: an expectation that fails inside the body does not
// fail the test, so the body has to report through its result.
int StartAsStation02(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        StationSettings s = Settings();
        s.UserCode = "02";
        s.UserNumber = 2;
        int code = 0;
        {
            // The block ends the scoped settings before _exit, which runs no destructors.
            ScopedSettings station(s);
            code = body();
        }
        ::_exit(code);
    }
    return pid < 0 ? -1 : pid;
}

int WaitForStation(int process) {
    if (process < 0) return -1;
    // A station that has not ended long after any test's work would (it
    // waits for a lock that a broken rule never lets go) is ended, and the
    // test fails instead of hanging to the time limit of its program.
    const auto bound = std::chrono::steady_clock::now() + kStationBound;
    int status = 0;
    pid_t ended = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs, its number once it has ended and
    // -1 on an error, so the loop goes on only for a running child.
    while ((ended = ::waitpid(process, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (ended == 0) {
        ADD_FAILURE() << "station 02 (process " << process << ") has not ended; it is ended now";
        ::kill(process, SIGKILL);
        ::waitpid(process, &status, 0);
        return -1;
    }
    // A station killed by a signal has no exit code and gives -1, which is also the result to
    // expect after KillAtFileChange.
    if (ended != process || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int RunAsStation02(const std::function<int()>& body) { return WaitForStation(StartAsStation02(body)); }

// The count starts again with each call, and 0 or less takes the watch away. The process that
// makes the changes is the one that dies, so a test that must survive calls this in the body of
// the other station.
void KillAtFileChange(int at) {
    g_killAt = at;
    g_changes = 0;
    os::WatchFileChanges(at > 0 ? KillAtChange : nullptr);
}

}  // namespace zido::testing
