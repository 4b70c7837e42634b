// The month-state rules of the main menu's three gates: gross wages ("HM"),
// net wages ("CM") and the month closing ("NR"). Each gate reads the stage
// record of "MZRozpr.dta" and lets its module begin only in a state where
// the month's road allows it; the month-closing gate also takes the backup
// of the wages before the closing begins. The windows' side of the gates
// is in TForm1 (Prog_gatecmds.cpp); the rules are here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/base/Handovers.h"
#include "services/common/ProcessingStage.h"

namespace zido {

// The month-closing gate's own protocol lines are indented by 12 blanks,
// the lines of its backup by 10.
inline constexpr std::string_view kStepIndent = "            ";
inline constexpr std::string_view kBackupIndent = "          ";
// The number the failed-backup message shows: the backup reports no number
// of its own, only that it did not complete.
inline constexpr int kBackupErrorNumber = 1;

// A month closing was begun and has not reached its last step: the gross
// wages must not move the period on, which would lose the closing's resume
// point.
bool ClosingUnfinished(const tProcessingStage& stage);
// The gross-wage gate's refusal (an unfinished month closing), or an empty
// text when the gross wages open.
std::string GrossWagesRefusal(const tProcessingStage& stage);

enum class ClosingGate {
    kRefused,  // the messages were the reasons; nothing more happens
    kResume,   // an interrupted closing goes on at its stored letter
    kBegin,    // the backup, then the closing from step 'A'
};
struct ClosingCheck {
    ClosingGate gate = ClosingGate::kRefused;
    // Shown one after another and each written to the protocol after 12 blanks.
    std::vector<std::string> messages;
};
// The month-closing gate's checks of the stage record and of the data
// folder's "MZCOPYOK" mark ("D": a restore of the wages was left unfinished).
ClosingCheck CheckMonthClosing(const tProcessingStage& stage, std::string_view restoreMark);

// The month whose closing has its backup made: the key of the data folder's
// "master.job" and its value, the stage's month and year ('032026'). It is
// stored only once the backup has completed, so that a closing resumed
// after a backup that failed, or that was waived, offers it again.
inline constexpr std::string_view kClosingBackupKey = "MZNRKOP";
std::string ClosingBackupMonth(const tProcessingStage& stage);

// The drive of the backup from the answer to the drive question: its first
// character ("A" for an empty answer).
std::string BackupDrive(std::string_view answer);
// The backup is compressed exactly for drive A, in either case.
Compression BackupCompression(std::string_view drive);
// The diskette messages follow a completed backup onto drive "A" or "B"
// (as typed: a lower-case letter gets none).
bool DisketteDrive(std::string_view drive);

// The accompanying note of the month-closing backup, the one line of
// "pruvodka.abc": ':' + station '@@@' + "MZDYNR  " + month/year + " - " +
// today + " " + the time of day.
std::string BackupNoteLine(const tProcessingStage& stage);
// What the user is asked to write on the diskettes.
std::string DisketteLabelText(const tProcessingStage& stage);

}  // namespace zido
