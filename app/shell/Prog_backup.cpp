#include "app/shell/Prog_backup.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/os/clock.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/startup.h"
#include "services/cp.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/backup/GlobKop.h"
#include "app/shell/Prog.h"
#include "app/shell/Prog_gates.h"
#include "app/shell/SetRecordFiles.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

constexpr std::string_view kSet = "ZIDO";
// How long the failure of a backup command stays up.
constexpr int kFailureMessageMs = 3000;
// The note in a diskette label begins at its character 17 and is read to
// character 54.
constexpr std::size_t kNoteAt = 16;
constexpr std::size_t kNoteWidth = 38;

std::string Station() { return FormatNum("@@@", Real48(static_cast<long double>(Settings().StationNumber))); }

std::string DataFolder() { return DataPath(""); }

// The drive as the answer to the drive question gives it: its first
// character, a blank for an empty answer.
std::string DriveOfAnswer(std::string_view answer) { return answer.empty() ? " " : std::string(answer.substr(0, 1)); }

// The drive of a backup or a restore; nothing when the question is left
// with Esc, which then starts nothing: `notDone` says so.
std::optional<std::string> AskDrive(std::string_view prompt, std::string_view offered, std::string_view notDone) {
    const std::optional<std::string> answer = AskBackupDrive(prompt, offered, " ");
    if (!answer) {
        ShowMessage(notDone);
        return std::nullopt;
    }
    return DriveOfAnswer(*answer);
}
constexpr std::string_view kBackupNotDone = "Zabezpečení dat nebylo provedeno."_cpv;
constexpr std::string_view kRestoreNotDone = "Obnova dat nebyla provedena, data zůstala beze změny."_cpv;
// The restore for the unified report that restored nothing, or that did not
// complete (the next start completes it).
constexpr std::string_view kUnifiedNotRestored =
    "Obnova dat pro JMHZ nebyla provedena, data zůstala beze změny a aktuální údaje o pracovnících nebyly kopírovány."_cpv;
constexpr std::string_view kUnifiedNotFinished =
    "Obnova dat pro JMHZ nebyla dokončena, aktuální údaje o pracovnících nebyly kopírovány."_cpv;

// The stage record for the note of the backup: read under the write lock of
// "mzrozpr.dta", or created when the file is missing or empty.
bool StageForBackup(tProcessingStage& stage) {
    if (FileSizeRetry(DataPath(kStageFile)) < 1) {
        stage = BackupCommandStage();
        return WriteStage(stage);
    }
    return ReadOrCreateStage(stage);
}

// The drive holds the copy folders of the set (copy folders carried onto a
// drive A or B are restored as on any other drive), so no diskette series
// is looked for.
bool HoldsCopyFolders(std::string_view drive) {
    std::error_code ec;
    return std::filesystem::is_directory(
        HostPath(SetRoot(drive.empty() ? ' ' : drive[0], RelativeDataFolder(DataFolder()), kSet)), ec);
}

// The check of the first diskette of a series before a restore from A or B;
// false ends the command before anything is restored.
bool FirstDisketteAccepted(const std::string& drive) {
    if (HoldsCopyFolders(drive)) return true;
    BeepMessage("Do mech. \""_cp + drive + "\" vložte první datovou disketu ZIDO..."_cp);
    const std::string label = drive + ":\\" + std::string(kCopyLabelName);
    if (FileSizeRetry(label) < 1) {
        BeepMessage("Toto není první disketa ZIDO..."_cp);
        return false;
    }
    const std::string line = ReadFirstLine(label);
    const std::string note = line.size() > kNoteAt ? line.substr(kNoteAt, kNoteWidth) : std::string();
    if (!IsOwnNote(note)) {
        BeepMessage("Toto není disketa ZIDO..."_cp);
        return false;
    }
    return AskYesNo(10, 10, "Disketa obsahuje : "_cp + note + ".  OBNOVIT DATA ?");
}

// The restore with its mark: "D" while it runs, then as RestoreMarkAfter says.
RestoreEnd RestoreMarked(const std::string& drive) {
    const std::string data = DataFolder();
    const std::string before = JobGetIn(data, "MZCOPYOK");
    JobSetIn(data, "MZCOPYOK", "D");
    JobSetIn(data, "COPYOK", "A");
    const RestoreEnd end = fGlobKop().Restore(kSet, drive);
    JobSetIn(data, "MZCOPYOK", RestoreMarkAfter(end, before));
    return end;
}

// The period of the data folder as it is now, into the main window.
void ShowRestoredPeriod() {
    tProcessingStage stage = ReadStageForDisplay();
    SetPeriodLabel(PeriodLabelOf(stage));
    SetPeriodYear(stage.year.str());
    try {
        Form1().SetStageRecord(stage);
    } catch (const std::logic_error&) {
        // No main window (a command run on its own): the label is enough.
    }
}

bool DiskettesAccepted(const std::string& drive) { return !DisketteDrive(drive) || FirstDisketteAccepted(drive); }

}  // namespace

std::optional<std::string> AskBackupDrive(std::string_view prompt, std::string_view offered,
                                          std::string_view emptyAnswerDrive) {
    std::string answer(offered);
    for (;;) {
        if (!AskText(30, 10, std::string(prompt) + DriveLetters(), answer)) return std::nullopt;
        // A letter the station does not map leads to the root of this
        // machine: the data folder's own place is offered, and the drive
        // asked for again when it is not taken.
        if (BackupPlaceMapped(answer.empty() ? emptyAnswerDrive : std::string_view(answer), kSet)) return answer;
    }
}

tProcessingStage BackupCommandStage() {
    tProcessingStage stage;
    stage.stage = "CM";
    stage.month = "01";
    stage.year = std::to_string(os::CurrentClock().Now().year);
    stage.step = 'P';
    return stage;
}

std::string BackupCommandNote(const tProcessingStage& stage) {
    return ":" + Station() + std::string(kNoteProgram) + stage.stage.str() + " " + stage.month.str() + "/" +
           stage.year.str() + " - " + TodayText() + " " + TimeNowText() + "/P";
}

std::string RestoreMarkAfter(RestoreEnd end, std::string_view markBefore) {
    switch (end) {
        case RestoreEnd::kDone: return {};
        case RestoreEnd::kLeft: return std::string(markBefore);
        case RestoreEnd::kFailed: break;
    }
    return "D";
}

bool bZabDatClick() {
    const std::string data = DataFolder();
    tProcessingStage stage;
    if (!StageForBackup(stage)) return false;
    if (JobGetIn(data, "MZCOPYOK") == "D") {
        ShowMessage("Není dokončena obnova mezd z kopie"_cp);
        return false;
    }
    const std::optional<std::string> asked = AskDrive(" Data zkopírovat na mechaniku :"_cp, OfferedBackupDrive(), kBackupNotDone);
    if (!asked) return false;
    const std::string drive = *asked;
    const std::string note = BackupCommandNote(stage);
    const std::string noteFile = DataPath(kBackupNoteFile);
    if (int rc = WriteWholeFile(noteFile, note + "\r\n")) {
        ShowMessage("Chyba "_cp + IntToStrWidth(rc, 3) + " při zápisu "_cp + noteFile);
        return false;
    }
    const Packing packing = AskYesNo(30, 10, " Použít zhuštění dat ?"_cp) ? Packing::Archive : Packing::Plain;
    WriteProtocol("  START - Zabezpečení mezd "_cp);
    JobSetIn(data, "MZCOPYOK", "V");
    JobSetIn(data, "COPYOK", "A");
    if (!fGlobKop().Backup(kSet, "out", drive, packing)) {
        FlashMessageTimed("Při zabezpečení dat došlo k chybě"_cp, kFailureMessageMs);
        WriteProtocol("        !!! Chyba při zabezpečení !!!"_cp);
        return false;
    }
    if (DisketteDrive(drive)) {
        BeepMessage("Vyjměte disketu z mechaniky \""_cp + drive + "\"");
        BeepMessage("Na disketu(y) prosím N A P I Š T E : "_cp + Station() + " " + note.substr(4));
    } else {
        ShowMessage("Kopie dat jsou ve složce "_cp +
                    ShownPath(SetRoot(drive.empty() ? ' ' : drive[0], RelativeDataFolder(DataFolder()), kSet)));
    }
    JobSetIn(data, "MZCOPYOK", "");
    WriteProtocol("  KONEC - Zabezpečení mezd na "_cp + drive);
    return true;
}

void bObnovaDatClick() {
    const std::optional<std::string> drive = AskDrive(" Data obnovit z mechaniky : "_cp, OfferedBackupDrive(), kRestoreNotDone);
    if (!drive || !DiskettesAccepted(*drive)) return;
    WriteProtocol("  START - OBNOVA MEZD "_cp + Settings().UserCode);
    RestoreMarked(*drive);
    ShowRestoredPeriod();
    WriteProtocol("  KONEC - OBNOVA MEZD "_cp + Settings().UserCode);
}

void bobnovaJMHZClick() {
    ShowMessage("NEJDŔÍVE ZABEZPEČENÍ AKTUÁLNÍCH MZDOVÝCH DAT pro pozdější návrat k aktuálním datům"_cp);
    // Without a backup of the current data there would be no way back to
    // them after the restore: the command stops here.
    if (!bZabDatClick()) return;
    const std::string data = DataFolder();
    const std::string kept = DataPath(kKeptDataFolder);
    const std::string list = ProgPath(kKeptDataList);
    CopyListedNewer(data, kept, list);
    const std::optional<std::string> drive = AskDrive(" Data obnovit z mechaniky : "_cp, "C", kRestoreNotDone);
    if (!drive || !DiskettesAccepted(*drive)) return;
    WriteProtocol("  START - OBNOVA MEZD PRO JMHZ"_cp + Settings().UserCode);
    const RestoreEnd end = RestoreMarked(*drive);
    ShowRestoredPeriod();
    // Without the older data restored, the current employee data are not
    // copied anywhere: the period stays the current one, and nothing is
    // made ready for the unified report of another month.
    if (end != RestoreEnd::kDone) {
        const std::string text(end == RestoreEnd::kLeft ? kUnifiedNotRestored : kUnifiedNotFinished);
        ShowMessage(text);
        WriteProtocolWhole("  " + text);
        return;
    }
    CopyListedNewer(kept, data, list);
    ShowMessage(
        "DO VRÁCENÝCH DAT PŘEPSÁNY AKTUÁLNÍ ÚDAJE o PRACOVNÍCÍCH, data připravena pro zpracování JMHZ z vráceného období"_cp);
    ShowMessage(
        "Po zpracování JMHZ za vrácené období se vraťte Obnovou dat (v nabídce ZIDO vlevo dole) k aktuálním datům."_cp);
    WriteProtocol("  KONEC - OBNOVA MEZD PRO JMHZ "_cp + Settings().UserCode);
}

void InstallBackupCommands() {
    Modules().Register(handover::kBackupCommand, [] { bZabDatClick(); });
    Modules().Register(handover::kRestoreCommand, [] { bObnovaDatClick(); });
    Modules().Register(handover::kUnifiedBackupCommand, [] { bobnovaJMHZClick(); });
    // A restore knows the payroll's files of records, to refuse a copy cut
    // short.
    Modules().Register(handover::kSetRecordSize, [](std::string_view name) { return SetRecordSizeOf(name); });
    Modules().Register(handover::kBackup, [](std::string_view set, std::string_view direction,
                                             std::string_view drive, Compression compression) {
        return fGlobKop().Backup(set, direction, drive,
                                 compression == Compression::kOn ? Packing::Archive : Packing::Plain);
    });
}

}  // namespace zido
