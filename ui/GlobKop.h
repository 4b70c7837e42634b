// Backup and restore of the data ("Kopie dat ORBENA"): the operations the
// main window's commands call.
//
// The copying itself is in GlobKop_backup.h and GlobKop_restore.h; this unit
// adds what an operation does around it: the drive and the set name as the
// callers pass them, the series of the label, the protocol lines, the
// station's last drive "DISK2GO", and the lines of the list of copies a
// restore is chosen from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/GlobKop_backup.h"
#include "ui/GlobKop_restore.h"
#include "ui/GlobKop_sets.h"

namespace zido {

// One backup of the set onto the drive named by the first character of the
// drive text (the station's "DISK2GO", else C, when the text is empty).
// Writes "KOPIE START <set> <direction> <drive>" and "KOPIE STOP " to the
// protocol, shows the outcome's message, and stores an empty "COPYOK" only
// when the copy is complete: the caller stores a non-empty value before and
// reads it afterwards.
BackupOutcome GlobKopBackup(std::string_view set, std::string_view direction, std::string_view drive,
                            Packing packing);

// The drive of a restore: the first character of the text, upper-cased,
// when it is a letter (then also stored as the station's "DISK2GO"), else
// the station's last drive, else C.
char RestoreDrive(std::string_view driveText);

// The lines of the list of copies of a set root: the position formatted
// with "#### ", the folder name, a blank and the note of its label, at most
// 70 characters ('   3 kopie.003 :001ZIDOCM 05/2026 - ...').
std::vector<std::string> CopyListLines(std::string_view setRoot);
// The copy number a list line names (its characters 12 to 14).
int CopyNumberOfLine(std::string_view line);
// The line to select first: the one of the last copy made ("CISLO.TXT"), -1
// when there is none.
int PreselectedLine(std::string_view setRoot, const std::vector<std::string>& lines);

// Deletes a copy folder (F8 of the list of copies) and returns the message
// for the user; "CISLO.TXT" is not changed, "COPYOK" becomes "V".
std::string DeleteCopy(std::string_view setRoot, int number);

}  // namespace zido
