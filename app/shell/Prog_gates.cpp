#include "app/shell/Prog_gates.h"

#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/backup/GlobKop_sets.h"

namespace zido {

namespace {

std::string GateStation() { return FormatNum("@@@", Real48(static_cast<long double>(Settings().StationNumber))); }

std::string Period(const tProcessingStage& stage) { return stage.month.str() + "/" + stage.year.str(); }

}  // namespace

bool ClosingUnfinished(const tProcessingStage& stage) { return stage.stage == "NR" && stage.step != 'P'; }

std::string GrossWagesRefusal(const tProcessingStage& stage) {
    return ClosingUnfinished(stage) ? "Nemáte dokončen přenos mezd do nárustu."_cp : std::string();
}

ClosingCheck CheckMonthClosing(const tProcessingStage& stage, std::string_view restoreMark) {
    ClosingCheck check;
    bool refused = false;
    if (restoreMark == "D") {
        check.messages.push_back("Není dokončena obnova mezd z kopie"_cp);
        refused = true;
    }
    if (ClosingUnfinished(stage)) {
        if (refused) return check;
        check.messages.push_back("Přenos mezd do nárustu - pokračování"_cp);
        check.gate = ClosingGate::kResume;
        return check;
    }
    if (stage.stage != "CM") {
        check.messages.push_back("Nemáte provedeny čisté mzdy !"_cp);
        if (stage.stage == "NR")
            check.messages.push_back(" Poslední přenos do nárustu byl proveden za měsíc "_cp + stage.month.str());
        else if (stage.stage == "HM")
            check.messages.push_back(" Máte rozpracovány mzdy za měsíc "_cp + stage.month.str());
        refused = true;
    } else if (stage.step != '0') {
        check.messages.push_back("Čisté mzdy nejsou dokončeny. Nejprve je dokončete."_cp);
        refused = true;
    }
    check.gate = refused ? ClosingGate::kRefused : ClosingGate::kBegin;
    return check;
}

std::string BackupDrive(std::string_view answer) { return answer.empty() ? "A" : std::string(answer.substr(0, 1)); }

Compression BackupCompression(std::string_view drive) {
    return UpperCz(drive) == "A" ? Compression::kOn : Compression::kOff;
}

bool DisketteDrive(std::string_view drive) { return drive == "A" || drive == "B"; }

std::string ClosingBackupMonth(const tProcessingStage& stage) { return stage.month.str() + stage.year.str(); }

std::string BackupNoteLine(const tProcessingStage& stage) {
    return ":" + GateStation() + std::string(kNoteProgram) + "NR  " + Period(stage) + " - " + TodayText() + " " + TimeNowText();
}

std::string DisketteLabelText(const tProcessingStage& stage) {
    return "Na disketu(y) prosím N A P I Š T E : "_cp + GateStation() + " " + std::string(kNoteProgram) + "NR  " + Period(stage) + " - " + TodayText();
}

}  // namespace zido
