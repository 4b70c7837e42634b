// The restore of a copy folder into the data folder, without any window.
//
// The data folder is never half restored: the restored folder is built whole
// in a staging folder beside the data folder ('<data>.obnova-cast'), the
// files the set's delete list does not name are carried over by hard links
// (copies where links are impossible), the copy goes in on top, and only a
// complete staging folder (renamed to '<data>.obnova' and marked) is swapped
// with the data folder in one step. A restore ended at any moment leaves the
// data folder as it was or as the copy had it; FinishInterruptedRestore
// tidies the staging folders afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/common/Handover.h"

namespace zido {

struct RestoreRequest {
    std::string set;        // "ZIDO"
    std::string setRoot;    // R of the set (SetRoot)
    int copyNumber = 0;     // the copy folder to restore
};

enum class RestoreResult {
    Done,
    Empty,           // the copy folder holds no files: nothing to do
    NoSpace,         // too little room beside the data folder; nothing changed
    CopyFailed,      // the staging folder could not be built; nothing changed
    ArchiverFailed,  // the archiver did not end with status 0; nothing changed
    SwapFailed,      // the swap was refused; nothing changed
    DisketteFailed,  // a diskette of the series was not read; nothing changed
};

struct RestoreOutcome {
    RestoreResult result = RestoreResult::Empty;
    std::string message;
};

// Restores the copy. On success stores empty "COPYOK" and "KOPW" in the data
// folder's "master.job" and writes the protocol line.
RestoreOutcome RestoreCopy(const RestoreRequest& request);

// A restore from a series of diskettes in drive A or B.
struct DisketteRestoreRequest {
    std::string set;        // "ZIDO"
    char drive = 'A';
    // Off before any backup of this run: then diskette 001 is asked for too.
    bool automatic = false;
    // Told when a diskette is taken (its number) and for each of its files.
    std::function<void(int)> diskette;
    std::function<void(int, const std::string&, std::int64_t)> file;
};

// Reads the series diskette by diskette, asking for each (a diskette of
// another set or series, or none at all, is asked for again or given up),
// joins the parts of every file in a work folder beside the data folder, and
// only after the last diskette (its label marked 'P') puts the joined files
// in as RestoreCopy puts a copy folder. On success stores an empty "COPYOK"
// and writes the line of the restore, with the number of the last diskette,
// to the protocol.
RestoreOutcome RestoreFromDiskettes(const DisketteRestoreRequest& request);

// Settles a restore that ended in the middle: a staging folder still being
// built is removed, a complete one not yet swapped is dropped, a swap that
// happened is finished. Called before every backup and restore; the program
// start calls it for the data folder as well.
void FinishInterruptedRestore();

// For tests: called at each step of a restore with the step's number, from
// 1 on (a test process may end itself there).
namespace handover {
inline constexpr Handover<void(int step)> kRestoreStep{"Restore.Step"};
}

}  // namespace zido
