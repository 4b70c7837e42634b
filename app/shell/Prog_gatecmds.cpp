// The three gates of the monthly run on the main menu: gross wages, net
// wages and the month closing with its backup of the wages.
#include <optional>

#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "app/shell/Prog.h"
#include "app/shell/Prog_backup.h"
#include "app/shell/Prog_gates.h"
#include "ui/backup/GlobKop.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

// A protocol line of the closing gate's own steps.
void LogStep(std::string_view text) { WriteProtocol(std::string(kStepIndent) + std::string(text)); }

}  // namespace

void TForm1::BHMClick() {
    const auto* open = Module(handover::kOpenGrossWages, "BHM");
    if (!open) return;
    std::optional<tProcessingStage> stored;
    if (!ReadStageLocked(stored)) return;
    if (stored) stage_ = *stored;
    // An unfinished month closing refuses the gross wages: its month's
    // lines are archived already, so a line typed now would never be paid,
    // and the next month must wait for the closing's last step.
    if (std::string refusal = GrossWagesRefusal(stage_); !refusal.empty()) {
        ShowMessage(refusal);
        return;
    }
    TfRol* wages = (*open)();
    if (!wages) return;
    const std::string name = "Hrubé mzdy, n="_cp;
    try {
        WriteProtocol("  START - " + name + ProtocolCount("#######", wages->GetRowCount()));
        if (int rows = Recount(*wages); rows > 0) wages->GoToRow(rows, static_cast<int>(RowPlacement::kBottom));
        wages->ShowModal();
        WriteProtocol("  KONEC - " + name + ProtocolCount("#######", Recount(*wages)));
    } catch (...) {
        // A line that cannot be read on the way in ends the action with its
        // box; the window closes all the same and lets go of its locks.
        wages->Finish();
        throw;
    }
    wages->Finish();
    FocusButton("bSleva");
}

void TForm1::BCMClick() {
    const auto* run = Module(handover::kNetWageRun, "BCM");
    if (!run) return;
    // The net-wage run makes its own checks of the month's state. A run that
    // a failed step (or a refusal) stopped has no end line: it is resumed.
    if (!CommandStart("  START - Čisté mzdy"_cp)) return;
    if (!(*run)()) return;
    WriteProtocol("  KONEC - Čisté mzdy"_cp);
    // The prints of the run are the next thing to look at; the print list
    // then leaves the focus on itself (an earlier closing's hint is gone).
    next_step_hint_ = 0;
    FocusButton("bTisky");
}

void TForm1::BNRClick() {
    const auto* closing = Module(handover::kMonthClosing, "BNR");
    if (!closing) return;
    if (!CommandStart("  START - Přenos mezd do nárustu"_cp)) return;
    tProcessingStage stage;
    if (!ReadOrCreateStage(stage)) return;
    ClosingCheck check = CheckMonthClosing(stage, JobGetIn(DataPath(""), "MZCOPYOK"));
    for (const std::string& message : check.messages) {
        ShowMessage(message);
        LogStep(message);
    }
    if (check.gate == ClosingGate::kRefused) return;
    // The closing's lock is held from before its first letter is stored:
    // the gross wages of another station, which do not open while it is
    // held, never open the month half-way between the gate and the closing.
    if (std::string elsewhere = ClosingOnAnotherStation(); !elsewhere.empty()) {
        ShowMessage(elsewhere);
        LogStep(elsewhere);
        return;
    }
    const std::string lock = DataPath(std::string(kClosingLock));
    const LockResult locked = LockDataFile(lock, "W");
    if (locked == LockResult::GaveUp) return;
    ScopeExit unlock([&] {
        if (locked == LockResult::Granted) UnlockDataFile(lock);
    });
    const std::string data = DataPath("");
    if (check.gate == ClosingGate::kResume && JobGetIn(data, kClosingBackupKey) != ClosingBackupMonth(stage)) {
        // The closing was begun without its backup (it failed, or the user
        // went on without it): the backup is offered again before it goes on.
        if (!BackUpBeforeClosing(stage)) return;
    }
    if (check.gate == ClosingGate::kBegin) {
        // A damaged input stops the closing before its first letter is
        // stored: the month stays open, so that its sheets can be mended.
        if (const auto* inputs = Modules().Find(handover::kMonthClosingInputs)) {
            if (const std::string refusal = (*inputs)(stage); !refusal.empty()) {
                ShowMessage(refusal);
                LogStep(refusal);
                return;
            }
        }
        if (!BackUpBeforeClosing(stage)) return;
        // Another station may have begun the closing of the month while
        // this one made its backup: only one of them goes on.
        const tProcessingStage checked = stage;
        stage.stage = "NR";
        stage.step = 'A';
        bool changed = false;
        if (!WriteStageIfStill(checked, stage, changed)) return;
        if (changed) {
            const std::string text = "Stav zpracování mezd mezitím změnila jiná stanice, přenos do nárustu se nespouští."_cp;
            ShowMessage(text);
            LogStep(text);
            return;
        }
    }
    // A closing that a step stopped (or that did not run) has no end line:
    // it is resumed at the step's letter.
    if (!(*closing)(stage)) return;
    WriteProtocol("  KONEC - Přenos mezd do nárustu"_cp);
    next_step_hint_ = 2;
    FocusButton("bTisky");
}

bool TForm1::BackUpBeforeClosing(const tProcessingStage& stage) {
    // Esc starts neither the backup nor the closing after it. A drive the
    // station does not map is treated as the backup command treats it: the
    // data folder's own place is offered, another drive asked for.
    const std::optional<std::string> answer =
        AskBackupDrive(" Vyberte mechaniku pro zabezpečení mezd "_cp, OfferedBackupDrive(), BackupDrive(""));
    if (!answer) {
        const std::string text = "Zabezpečení dat nebylo provedeno, přenos mezd do nárustu se nespouští."_cp;
        ShowMessage(text);
        LogStep(text);
        return false;
    }
    const std::string drive = BackupDrive(*answer);

    const std::string data = DataPath("");
    const std::string note = DataPath("pruvodka.abc");
    if (int rc = WriteWholeFile(note, BackupNoteLine(stage) + "\r\n"))
        ShowMessage("Chyba "_cp + IntToStrWidth(rc, 3) + " při zápisu "_cp + note);
    JobSetIn(data, "MZCOPYOK", "V");
    JobSetIn(data, "COPYOK", "A");
    WriteProtocol(std::string(kBackupIndent) + "START - Zabezpečení mezd"_cp);
    // The backup counts as made only by what it returns, never by the mark
    // "COPYOK", which may itself have failed to be written; and only once
    // the month's mark of the made backup is stored, which a resumed
    // closing looks for.
    bool done = false;
    if (const auto* backup = Modules().Find(handover::kBackup))
        done = (*backup)("ZIDO", "out", drive, BackupCompression(drive));
    if (done) done = JobSetIn(data, kClosingBackupKey, ClosingBackupMonth(stage)) == 0;
    if (!done) {
        const std::string failure = "Při zabezpečení dat došlo k chybě ERR="_cp +
                                    FormatNum("##", Real48(static_cast<long double>(kBackupErrorNumber)));
        LogStep(failure);
        if (!AskYesNo(10, 20, failure + ".Pokračovat ve zpracování?"_cp)) {
            LogStep("Zastaveno uživatelem"_cp);
            return false;
        }
        LogStep("Pokračovat bez vytvořené kopie"_cp);
    } else if (DisketteDrive(drive)) {
        BeepMessage("Vyjměte disketu z mechaniky \""_cp + drive + "\"");
        BeepMessage(DisketteLabelText(stage));
    }
    JobSetIn(data, "MZCOPYOK", "");
    if (done) WriteProtocol(std::string(kBackupIndent) + "KONEC - Zabezpečení dat na "_cp + drive);
    return true;
}

}  // namespace zido
