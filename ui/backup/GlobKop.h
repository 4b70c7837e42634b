// Backup and restore of the data: the window "Kopie dat ORBENA" (TfGlobKop)
// and the operations the main window's commands call.
//
// The copying itself is in GlobKop_backup.h and GlobKop_restore.h; the
// window adds what an operation does around it: the drive and the set name
// as the callers pass them, the series of the label, the protocol lines,
// the station's last drive "DISK2GO", the lines of the files being copied,
// and the list of copies a restore is chosen from (Enter or a double click
// restores the chosen copy, F8 deletes it, Esc leads to the copies of
// another data folder). Drive A or B takes a series of diskettes instead;
// a restore from A or B reads a series unless the drive holds copy folders.
//
// The outcome of an operation is what it returns. It is stored as well under
// "COPYOK" of the data folder's "master.job", where other stations see it:
// the callers store a non-empty value before an operation, the operation
// stores an empty one when it has completed, "S" when the user refused or
// left or a restore ended with nothing replaced, "V" when a copy was
// deleted. No caller takes that mark for the outcome: it may itself have
// failed to be written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/progress_bar.h"
#include "ui/backup/GlobKop_backup.h"
#include "ui/backup/GlobKop_restore.h"
#include "ui/backup/GlobKop_sets.h"

namespace zido {

// The drive of a backup: the first character of the text, upper-cased;
// the station's last drive "DISK2GO" (else C) when the text is empty.
char BackupDriveOf(std::string_view driveText);
// Whether a backup or a restore of the set on the drive (the first
// character of the text) stays in the folders the station maps
// (DrivePlace.h): on a disk the set's copy folders, whose "X:\or3" the data
// folder's "ZALOHY" is offered for; a diskette drive A or B as a whole,
// offered its folder of the data folder's "DISKY". A drive that is no
// letter is not asked about.
bool BackupPlaceMapped(std::string_view driveText, std::string_view set);
// The drive the backup and restore questions offer: the station's drive
// "DISK2GO" when it holds a letter, else A, the diskette. A station whose
// copies go to a disk keeps that disk's letter there.
std::string OfferedBackupDrive();
// The drive of a restore: the first character of the text, upper-cased,
// when it is a letter (then also stored as the station's "DISK2GO"), else
// the station's last drive, else C.
char RestoreDrive(std::string_view driveText);

// The lines of the list of copies of a set root: the position formatted
// with "#### ", the folder name, a blank and the note of its label, at most
// 70 characters ('   3 kopie.003 :001MZDYCM 05/2026 - ...').
std::vector<std::string> CopyListLines(std::string_view setRoot);
// The copy number a list line names (its characters 12 to 14).
int CopyNumberOfLine(std::string_view line);
// The line to select first: the one of the last copy made ("CISLO.TXT"), -1
// when there is none.
int PreselectedLine(std::string_view setRoot, const std::vector<std::string>& lines);
// The line of one file in the window: its number, the name padded or cut
// to 14 characters and its size grouped by thousands.
std::string FileLine(int number, std::string_view name, std::int64_t size);

// Deletes a copy folder (F8 of the list of copies) and returns the message
// for the user; "CISLO.TXT" is not changed, "COPYOK" becomes "V".
std::string DeleteCopy(std::string_view setRoot, int number);

// How a restore of the window ended.
enum class RestoreEnd {
    kDone,    // the copy is in the data folder
    kLeft,    // the user refused or left, or the restore was refused: nothing was replaced
    kFailed,  // the restore began to replace the data and did not complete (the next start completes it)
};

class TfGlobKop : public forms::Form {
public:
    TfGlobKop();

    // One backup of the set onto the drive named by the first character of
    // the drive text; the direction is only written to the protocol.
    // Whether the copy was made whole with its label and its outcome stored.
    bool Backup(std::string_view set, std::string_view direction, std::string_view drive, Packing packing);
    // Lets the user choose a copy of the set on the drive and restores it.
    RestoreEnd Restore(std::string_view set, std::string_view drive);

    forms::Label& Label3;        // headline: the last copy and the keys of the list
    forms::ListBox& ListBox1;    // the files copied, or the copies to choose from
    forms::Label& LabelID;       // identification of the copy
    forms::Label& Label2;        // the file being copied
    forms::ProgressBar& ProgressBar1;

    // On once a backup has run in this run of the program.
    bool AutomaticMode() const { return automatic_; }
    // The last key pressed on the window or its list.
    int LastKey() const { return last_key_; }

private:
    void FormKeyDown(int& key, forms::ShiftState shift);
    void FormClose();
    void ListBox1KeyDown(int& key, forms::ShiftState shift);
    void ShowCopyStep(const CopyStep& step);
    // Shows the list of copies of the set root modally.
    void ShowCopies(const std::vector<std::string>& lines);
    void RestoreChosenCopy();
    // The restore from a series of diskettes in drive A or B.
    void RestoreDiskettes();
    void DeleteChosenCopy();
    // The copies of another data folder: false when the user chose none.
    bool ChooseOtherFolder();
    std::string SetRootNow() const;
    std::string Identification(std::string_view copyNumber) const;

    char drive_ = 'C';
    std::string set_ = "ZIDO";
    std::string relative_;
    std::string series_;         // of the running backup onto diskettes
    bool automatic_ = false;
    Packing packing_ = Packing::Plain;
    RestoreEnd restore_end_ = RestoreEnd::kLeft;  // of the restore running
    int last_key_ = 0;
};

// The backup window of the program.
TfGlobKop& fGlobKop();

}  // namespace zido
