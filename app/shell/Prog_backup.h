// The backup and restore commands of the main menu: "Zabezpečení dat",
// "Obnova dat" and "Zabezpečení aktuálních dat a Obnova dat jen pro účely
// JMHZ" (the current data backed up, an older backup restored with the
// current employee data kept, for the unified monthly report of a past
// period).
//
// The commands mark what they do in the data folder's "master.job", where
// every station sees it: "MZCOPYOK" is "V" from the start of a backup until
// it has completed, and "D" from the start of a restore until one has
// completed; a backup and the month closing refuse to start while it is
// "D". "COPYOK" is the outcome word of the backup window (GlobKop.h); the
// commands go by what the window's operations return.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/common/ProcessingStage.h"
#include "ui/backup/GlobKop.h"

namespace zido {

// The accompanying note of a backup, rewritten by the backup command and
// carried into the label of the copy.
inline constexpr std::string_view kBackupNoteFile = "pruvodka.abc";
// The current employee data that the restore for the unified monthly report
// keeps: masks of the program folder's list, the files kept in "KOPIE" of
// the data folder.
inline constexpr std::string_view kKeptDataList = "2\\MZJH.bck";
inline constexpr std::string_view kKeptDataFolder = "KOPIE";

// The drive question of a backup or a restore (AskText at 30, 10: the
// prompt followed by the drive letters present, the offered answer): the
// answer typed, or nothing when the question is left with Esc. A drive the
// station does not map (`emptyAnswerDrive` stands for an empty answer) is
// said and the data folder's own place offered (BackupPlaceMapped); the
// question is asked again when it is not taken.
std::optional<std::string> AskBackupDrive(std::string_view prompt, std::string_view offered,
                                          std::string_view emptyAnswerDrive);

// The record the backup command writes into a missing or empty
// "MZRozpr.dta": stage "CM", month "01", the current year, step 'P'.
tProcessingStage BackupCommandStage();
// The note of the backup command: ':' + station '@@@' + the note's program
// text + stage + ' ' + month/year + " - " + today + ' ' + time + "/P".
std::string BackupCommandNote(const tProcessingStage& stage);

// "MZCOPYOK" after a restore command: cleared after a completed restore,
// back to its value before the command when nothing was restored, and "D"
// (the month closing and the backup stay refused) after a failure.
std::string RestoreMarkAfter(RestoreEnd end, std::string_view markBefore);

// The commands; the backup command answers whether the backup completed.
bool bZabDatClick();
void bObnovaDatClick();
void bobnovaJMHZClick();

// Registers the three commands, the backup hand-over of the month closing
// (handover::kBackup) and the restore's sizes of the files of records
// (handover::kSetRecordSize).
void InstallBackupCommands();

}  // namespace zido
