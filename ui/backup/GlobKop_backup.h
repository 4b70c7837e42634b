// The backup of a set of data files into the rotating copy folders of a
// drive or onto a series of diskettes, without any window: the backup
// window shows its progress and messages, the main window's commands call
// it through that window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/backup/GlobKop_sets.h"

namespace zido {

// One file about to be copied, for the window that shows the progress.
struct CopyStep {
    int index = 0;             // its place in the list of the set, from 1
    std::string name;
    std::int64_t size = 0;
    std::int64_t done = 0;     // bytes copied before it
    std::int64_t total = 0;    // bytes of the whole set
    int copyNumber = 0;        // the copy folder being filled
};

struct BackupRequest {
    std::string set;      // "ZIDO"
    char drive = 'C';     // target drive letter
    Packing packing = Packing::Plain;
    std::string series;   // four digits, written into the label
    // Told before each file is copied (may be empty).
    std::function<void(const CopyStep&)> progress;
};

enum class BackupResult {
    Done,
    NoListFile,      // "2\<set>.bck" is missing
    NoSpace,         // too little room on the drive; nothing copied
    CopyFailed,      // a file could not be written to the copy folder
    DisketteFailed,  // the diskette series could not be written (the message names the code)
    MarkNotStored,   // the copy is whole, but its outcome could not be stored in "master.job"
};

struct BackupOutcome {
    BackupResult result = BackupResult::NoListFile;
    int copyNumber = 0;     // the copy folder used, or the last diskette
    std::string message;    // what the user is told (empty when nothing)
    std::vector<std::string> files;  // the files copied, in order
};

// Copies the set into the next copy folder of its root on the drive, or
// onto a series of diskettes when the drive is A or B: the user is asked
// for every diskette after the first, a file that does not fit continues on
// the next one, and the label of the last diskette is marked 'P'. Each
// file is copied under a read lock, so a file that another station is
// writing is waited for (the red wait window) until it is free.
//
// A copy folder is made beside the one it replaces ('.nova.kopie.NNN'),
// with the list of its files' sizes and sums (kCopyListName) and its label,
// and takes the place of the earlier copy of its number only then;
// "CISLO.TXT" counts it after that. A backup that fails or is cut off
// leaves every earlier copy as it was. A diskette, as a real one, is
// erased when it is taken, so a series that fails leaves no earlier series
// whole on it.
//
// The protocol's "Kopie OK" is written only of a copy whole with its label,
// and an empty "COPYOK" is stored in the data folder's "master.job" only
// then; a copy whose outcome cannot be stored there is no success
// (MarkNotStored). A packed backup asks "Skončil již kompresni program"
// after the archiver; an archive that is not confirmed or that the archiver
// did not make without an error is dropped, and the files are copied
// unpacked.
BackupOutcome BackupSet(const BackupRequest& request);

}  // namespace zido
