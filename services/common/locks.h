// Locking of data files between stations.
//
// Several stations may work on one data folder. Before a module opens a data
// file it locks the file by name, for reading ("R", or an empty text) or for
// writing ("W"), and unlocks it after closing; a few logical names are locked
// the same way to keep two stations out of one run. A reader is refused only
// while another holder writes, a writer while anybody else holds the name.
//
// The locks are kept in the lock table "FOT.tab" of the locked file's folder,
// or by the lock server when the station settings name one (uClient.h). The
// server and the entries know a file by its name and folder upper-cased;
// the table is opened in the folder as the path writes it, never through
// the upper-cased name, which on this machine may lead into another folder
// whose name differs only in case.
// Nothing is locked when locking is off or the folder is the working folder.
// A station that is refused waits in the red wait window (Error.h) and tries
// again every second.
//
// Beyond the table's own rules:
// - The holder of an entry is the station that took it. Every station of a
//   company works under the company's user code, so the table keeps beside
//   each entry the number of its station (locktable.h): a station releases
//   only entries it took, and a wait and WhoHoldsFile name the station that
//   holds the file, never the one asking. An entry an older station took
//   names its user code alone.
// - A station never waits for a lock it holds itself: it remembers its locks,
//   and its own entries in the table do not stand in its way.
// - A release that cannot be written (the folder gone, the table not to be
//   used) is owed: the station no longer holds the lock, and the release is
//   made at the next use of that table, by MakeOwedReleases, and at the end.
// - Entries left behind by a station that ended without unlocking are
//   cleared. Every station announces itself in a folder whose table it uses
//   by keeping its marker files there open (with the system's file locks)
//   until it ends: "FOT<user code>S<station>.tab" of its own, and
//   "FOT<user code>.tab" of its user code. The entries of a station whose
//   marker nobody holds belong to no working station, whatever the other
//   stations of its user code do; those of an older station are judged by
//   the marker of its user code. They are removed when they stand in
//   another station's way, and a station clears its own leftovers when it
//   first uses a table in a run. The entries of working stations always stay.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/pstr.h"
#include "services/record.h"

namespace zido {

// One entry of "FOT.tab". A free entry has a blank name.
#pragma pack(push, 1)
struct tLockEntry {
    PStr<12> name;   // file name without folder, upper case, padded to 12
    PStr<4> owner;   // user code followed by two blanks
    PStr<1> mode;    // 'R', 'W', or ' ' when free
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tLockEntry, 20);

inline constexpr int kLockEntries = 99;            // 1,980 bytes
inline constexpr int kOldLockEntries = 23;         // an older table of 460 bytes
inline constexpr int kLockTableShortRead = 100;    // the code of a short (older) table

// How a lock request ended.
enum class LockResult {
    Granted,    // the lock is held until UnlockDataFile
    NotNeeded,  // nothing to lock: locking is off, no folder, or the working folder
    GaveUp,     // no lock: the folder is missing, the table cannot be used, or
                // the user chose to ignore the protection of the files
};

// Locks the file for reading or writing ("W"); returns when the lock is
// granted or given up.
LockResult LockDataFile(std::string_view path, std::string_view mode);
// Removes this station's latest lock on the file (nothing when it holds
// none there).
void UnlockDataFile(std::string_view path);

// A lock held for a scope: taken at construction, released at the end of the
// scope however it ends (only when it was granted).
class ScopedDataLock {
public:
    ScopedDataLock(std::string_view path, std::string_view mode)
        : path_(path), granted_(LockDataFile(path_, mode) == LockResult::Granted) {}
    ~ScopedDataLock() {
        if (granted_) UnlockDataFile(path_);
    }
    ScopedDataLock(const ScopedDataLock&) = delete;
    ScopedDataLock& operator=(const ScopedDataLock&) = delete;
    bool Granted() const { return granted_; }

private:
    std::string path_;
    bool granted_;
};
// Empty when no other station holds the file; else, upper case, the holder's
// mode, a blank, user code, a blank, its station where the table knows it,
// and user name ('W 03 ÚČTÁRNA', 'R 01 STANICE 2 ÚČTÁRNA'); with a lock
// server, its reply.
std::string WhoHoldsFile(std::string_view path);

// The name of a user (24 characters) from "JMENA.tab" of the program folder;
// blanks when unknown. A missing file is created blank.
std::string UserNameOf(std::string_view userCode);

// Releases every lock this station holds, the latest first, and makes the
// releases it owes. The program's end and the fatal exit run it.
void ReleaseAllLocks();
// The station ends its work: every lock released (ReleaseAllLocks) and its
// markers let go, so that no folder counts it as working any more. The
// program's end runs it.
void EndStation();
// Releases the locks a command (command.h) took that are still held, the
// latest first.
void ReleaseLocksOfCommand(unsigned command);
// Number of locks this station holds.
int HeldLockCount();
// Makes the releases this station owes to tables it could not use before,
// where the table can be used now; tells nothing and does not wait. The
// main window tries it while it waits for a command.
void MakeOwedReleases();
// Number of releases still owed.
int OwedReleaseCount();

// Removes the entries that this station left in the lock table of a folder
// (with its trailing '\') in an earlier run, unless another run of it is
// working there. The first lock in a folder
// does it by itself; the main window calls it for the data folder at start.
void ClearStaleLocks(std::string_view folder);

// Every station announces itself in the data folder for as long as it runs
// by keeping its marker "FOT<user code>S<station>.tab" open ('FOT03S012.tab'
// for station 012 of user 03), whether it locks files there or not (the
// working folder may be the data folder, a lock server may keep the locks).
// The folder has its trailing '\'; an empty folder is the working folder.
// Announcing twice does nothing.
void AnnounceStation(std::string_view folder);
// The other stations working in the folder (a second run of this station
// included), each as 'stanice 012 uživatel 03 ÚČTÁRNA' (the user's name
// from "JMENA.tab", left out when blank).
std::vector<std::string> OtherStationsIn(std::string_view folder);

}  // namespace zido
