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

#include <functional>
#include <string>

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
};

struct RestoreOutcome {
    RestoreResult result = RestoreResult::Empty;
    std::string message;
};

// Restores the copy. On success stores empty "COPYOK" and "KOPW" in the data
// folder's "master.job" and writes the protocol line.
RestoreOutcome RestoreCopy(const RestoreRequest& request);

// Settles a restore that ended in the middle: a staging folder still being
// built is removed, a complete one not yet swapped is dropped, a swap that
// happened is finished. Called before every backup and restore; the program
// start calls it for the data folder as well.
void FinishInterruptedRestore();

// For tests: called at each step of a restore with the step's number, from
// 1 on (a test process may end itself there).
void SetRestoreStepHook(std::function<void(int)> hook);

}  // namespace zido
