// The restore of a copy folder into the data folder, without any window.
//
// The data folder's own directory stays: a station or a shell working in it
// stays where it is, nothing is written beside it, and a data folder whose
// parent cannot be written is restored all the same. A restore builds the
// files of the copy in the work folder ".zido-obnova" inside the data folder
// and writes there the journal of the changes: the data files the set's
// delete list names go, the built files take the places of theirs. The
// journal is put in place in one step once everything is built. Before that
// a restore that is cut off has changed nothing, and its work folder is
// dropped; after it the journal is carried out to its end, by the restore
// itself or, when it was cut off, by FinishInterruptedRestore at the next
// start (each change of the journal can be made twice), which then stores
// the outcome of a completed restore and writes "Přerušená obnova dat byla
// dokončena" to the protocol.
//
// A restore refuses while another station works in the data folder: that
// station's files and key files in memory would be written over the
// restored ones.
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Handover.h"
#include "services/common/Result.h"

namespace zido {

struct RestoreRequest {
    std::string set;        // "ZIDO"
    std::string setRoot;    // R of the set (SetRoot)
    int copyNumber = 0;     // the copy folder to restore
};

enum class RestoreResult {
    Done,
    Empty,           // the copy folder holds no files: nothing to do
    NoSpace,         // too little room in the data folder; nothing changed
    CopyFailed,      // the files could not be built; nothing changed
    ArchiverFailed,  // the archiver did not end with status 0; nothing changed
    Damaged,         // a file of the copy is missing or not whole; nothing changed
    DisketteFailed,  // a diskette of the series was not read; nothing changed
    Refused,         // another station or restore works in the data folder, or it
                     // cannot be written; nothing changed
    Unfinished,      // the journal could not be carried out whole: it stays, and
                     // the next start carries it out
};

struct RestoreOutcome {
    RestoreResult result = RestoreResult::Empty;
    std::string message;
};

namespace handover {
// The size of the records of a data file of the set by its name (without
// its folder, compared without regard to case), 0 for a file that is no
// file of records the program knows; registered by the program, which
// knows the files of its modules. Without it a copy is checked by its list
// alone.
inline constexpr Handover<std::size_t(std::string_view name)> kSetRecordSize{"GlobKop.SetRecordSize"};
}  // namespace handover

// Whether the files of a copy (a copy folder, or the files joined from a
// series of diskettes) are whole: every file the copy's list notes is there
// with the size and sum noted, and every file of records holds whole
// records. The refusal names the file.
Status CopyIsWhole(const std::string& folder, const std::vector<std::string>& names);

// Restores the copy: its files, and its label "__ORBENA.001", which then
// names in the data folder the copy the data came from (the copy's list
// stays with the copy). The copy is checked whole first
// (CopyIsWhole); a packed copy's archive is checked by the archiver as it
// is unpacked, and the unpacked files as an unpacked copy's are. Once every file is in place stores empty "COPYOK",
// "KOPW" and "MZCOPYOK" in the data folder's "master.job" (a completed
// restore, also when it is cut off after that). A restore that ends before
// anything is replaced (nothing to restore, too little room, a damaged
// archive, a diskette not read) stores "S" under "COPYOK" as a refused one
// does: the data folder is as it was, and no restore waits to be completed.
// The archiver's failure names the copy's archive and the files the
// archiver found damaged. The outcome's message, of a restore made or
// refused, is written to the protocol whole.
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
// joins the parts of every file in a work folder inside the data folder, and
// only after the last diskette (its label marked 'P') puts the joined files
// in as RestoreCopy puts a copy folder, with the same outcome stored and
// written to the protocol (with the number of the last diskette). The
// diskettes' labels stay on them; a label an earlier restore left in the
// data folder goes, since it names a copy the data no longer come from.
RestoreOutcome RestoreFromDiskettes(const DisketteRestoreRequest& request);

// Settles a restore that ended in the middle: files still being built are
// dropped, a journal put in place is carried out to its end. Called before
// every backup and restore; the program start calls it for the data folder
// as well.
void FinishInterruptedRestore();

// Why a restore may not start now, or empty: another restore runs, the data
// folder cannot be written, another station works in it (the message names
// each one: station and user), or a restore cut off earlier cannot be
// completed. A refused restore stores "S" under "COPYOK".
std::string WhyNoRestore();

// For tests: called at each step of a restore with the step's number, from
// 1 on (a test process may end itself there): the work folder made, each
// file built (and the archive unpacked), the journal in place, each change
// made, the journal removed, the work folder removed.
namespace handover {
inline constexpr Handover<void(int step)> kRestoreStep{"Restore.Step"};
}

}  // namespace zido
