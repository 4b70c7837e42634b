#include "app/shell/Prog_outputs.h"

#include <array>
#include <optional>
#include <span>

#include "platform/forms/message_box.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/DrivePlace.h"
#include "ui/dialogs/InOut.h"
#include "ui/dialogs/ReplaceQuestion.h"
#include "services/common/ModuleRegistry.h"
#include "ui/base/Handovers.h"
#include "ui/soub/Soub.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/dialogs/XmlOutput.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

// The captions of the buttons, as the not-available message names them.
constexpr std::string_view kSurveyCaption = "ISCP ver.1.8.2025 ";
constexpr std::string_view kReportCaption = "JMHZ - vytvoření"_cpv;
constexpr std::string_view kItemsCaption = "Úprava dat pro JMHZ"_cpv;

// The labels of the listing "mi_o", one per field of the survey's company
// record, in the order of the fields.
constexpr std::array<std::string_view, 21> kSurveyLabels = {
    "IČO"_cpv,
    "NÁZEV"_cpv,
    "ULICE A Č.P."_cpv,
    "MÍSTO"_cpv,
    "PSČ"_cpv,
    "ÚZEM.PODLE LAU1"_cpv,
    "HRUBÉ ZIDO -Q"_cpv,
    "NEPR.ODM.,PRÉMIE -Q"_cpv,
    "ODPRAC.HOD. -Q",
    "PŘESČAS.HOD. -Q"_cpv,
    "HOD.ABSENCE -Q",
    "HOD.ABS.PLACENÉ -Q"_cpv,
    "PRŮM.FYZ.POČ.ZAM.-Q"_cpv,
    "PR.PŘEP.POČ.ZAM. -Q"_cpv,
    "OST.OS.NÁKL. -Q"_cpv,
    "ODM.ZA PRAC.ČIN. -Q"_cpv,
    "HOD.PRAC.ČIN. -Q"_cpv,
    "ODM.DOH.PROV.PR.-Q",
    "HOD.DOH.PROV.PR.-Q",
    "ODM.ČL.STAT.ORG.-Q"_cpv,
    "ODSTUPNÉ,ODCHOD.-Q"_cpv,
};
constexpr int kSurveyLabelWidth = 19;

void ShowDriveMissing(std::string_view drive) {
    BeepMessage("Disk "_cp + std::string(drive) + " není k dispozici, nic se nezapíše"_cp);
}

// Creates the one folder (an existing folder is fine; missing parents are
// not made: what cannot be written then fails at the copy or the build).
void MakeOutputFolder(std::string_view path) { os::MakeFolder(HostPath(path)); }

// Erases the target and copies the source into it: 0 when done (a missing
// source copies nothing), the error code of the copy, or kTargetHeld when
// the old target could not be erased (EraseFiles has said so: appending to
// it would mix the old file with the new one).
constexpr int kTargetHeld = -1;
int CopySurveyFile(const std::string& source, const std::string& target) {
    EraseFiles(target);
    if (FileSizeRetry(target) >= 0) return kTargetHeld;
    return AppendFileTo(source, target);
}

// Asks for the diskette: true when it is said to be in, false when the box
// is left with Storno or Esc.
bool DisketteInserted(std::string_view drive) {
    forms::Beep();
    return forms::MessageDlg("Vložte disketu do mechaniky "_cp + std::string(drive), forms::MessageKind::kInformation,
                             forms::MessageButtons::kOkCancel) == forms::ModalResult::kOk;
}

// The file chooser over the report's item files: the chosen path, or
// nothing.
std::optional<std::string> ChooseItemFile() {
    return ChooseFile("Urči výkaz JHvyk.dta"_cp, DataPath("JHVYK????.dta"));
}

}  // namespace

SurveyDestination SurveyDestinationOf(std::string_view driveAnswer, std::string_view folderAnswer) {
    std::string letter = RemoveBlanks(driveAnswer).substr(0, 1);
    if (letter.empty()) letter = "a";
    return {UpperCz(letter) + ":", OutputFolder(folderAnswer)};
}

std::vector<std::string> SurveyCompanyLines(const std::vector<std::string>& fieldTexts) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < kSurveyLabels.size(); ++i)
        lines.push_back(PadText(kSurveyLabels[i], 'L', ' ', kSurveyLabelWidth) +
                        (i < fieldTexts.size() ? fieldTexts[i] : std::string()));
    return lines;
}

void EarningsSurveyCommand() {
    const auto* open = Modules().Find(handover::kSurveyCompanyData);
    const auto* hand = Modules().Find(handover::kSurveyCompanyRecord);
    const auto* output = Modules().Find(handover::kSurveyOutput);
    if (!open || !hand || !output) {
        ShowNotAvailable(kSurveyCaption);
        return;
    }

    // The firm's data of the survey, checked by the user in the record
    // editor, go to the survey module as they then stand.
    TfSoub* company = (*open)();
    if (!company) return;
    if (company->GetRowCount() >= 1 &&
        (company->GetCurrentRow() < 1 || company->GetCurrentRow() > company->GetRowCount()))
        company->SetCurrentRowValue(1);
    company->EditRecord();
    const std::span<const char> record = company->RecordBuffer();
    (*hand)(std::string_view(record.data(), record.size()));
    const std::vector<std::string> texts = company->RecordFieldTexts();
    company->Finish();

    // A run that made no files (given up, refused, failed) has said why;
    // the files of an earlier run are not offered as this one's.
    if (!(*output)()) return;

    OpenReport("mi_o", 90);
    for (const std::string& line : SurveyCompanyLines(texts)) ReportLine(line);
    CloseReport();

    std::string stored_drive = ParGet(kSurveyKeyFile, "DISK");
    std::string stored_folder = ParGet(kSurveyKeyFile, "ADR");
    SurveyDestination to;
    for (;;) {
        // Esc is "not now": nothing goes to the place and nothing typed
        // there is kept.
        if (!AskValues(10, 10, NoHelp,
                       {"Označení disku ("_cp + JoinedDriveLetters() + "): ", stored_drive + std::string(10, ' '),
                        "Adresář "_cp, stored_folder + std::string(70, ' ')},
                       "UMÍSTĚNÍ VÝSTUPNÍCH SOUBORŮ MI.TXT a MP.TXT"_cp)) {
            ShowNothingWritten();
            return;
        }
        to = SurveyDestinationOf(DialogResults(1), DialogResults(2));
        // A letter the station does not map would put the files at the
        // root of this machine: the data folder's own place is offered, and
        // the place asked for again when it is not taken.
        if (DrivePlaceMapped(to.drive + "\\" + to.folder)) break;
        stored_drive = to.drive.substr(0, 1);
        stored_folder = to.folder;
    }
    ParSet(kSurveyKeyFile, "DISK", to.drive.substr(0, 1));
    ParSet(kSurveyKeyFile, "ADR", to.folder);
    if (!DrivePresent(to.drive[0])) {
        ShowDriveMissing(to.drive);
        return;
    }

    const std::string place = to.drive + "\\" + to.folder;
    if (!to.folder.empty()) MakeOutputFolder(place);
    if (!MayReplaceFiles({place + "mi.txt", place + "mp.txt"})) return;
    const bool diskette = to.drive == "A:" || to.drive == "B:";
    if (diskette && !DisketteInserted(to.drive)) {
        ShowNothingWritten();
        return;
    }

    FlashMessage("Kopíruji soubory mi.txt a mp.txt"_cp);
    int rc = 0;
    std::string target;
    for (const char* file : {"mi.txt", "mp.txt"}) {
        target = place + file;
        if ((rc = CopySurveyFile(DataPath(file), target))) break;
    }
    FlashClose();
    if (rc > 0) ShowMessage("Err" + FormatNum("##### ", Real48(static_cast<long double>(rc))) + target);
    if (rc) return;

    if (diskette)
        BeepMessage("Vyjměte disketu z mechaniky \""_cp + to.drive + "\"");
    else
        BeepMessage("Soubory mi.txt a mp.txt jsou překopírovávy do "_cp + place);
    WriteProtocol("  KONEC - Výstup ISCP na "_cp + to.drive + to.folder);
}

void UnifiedReportCommand() {
    const auto* notes = Modules().Find(handover::kReportBuilderNotes);
    const auto* build = Modules().Find(handover::kBuildMonthlyReport);
    if (!notes || !build) {
        ShowNotAvailable(kReportCaption);
        return;
    }
    const std::optional<std::string> items = ChooseItemFile();
    if (!items) return;

    const std::optional<XmlOutput> out = AskXmlOutput({.keyPrefix = "HLJMHZ",
                                                       .caption = "UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU XML - JMHZ)"_cpv,
                                                       .shownName = "prsocp_JMHZ",
                                                       .blankName = "HL_JMHZ",
                                                       .written = {".xml", ".ZIP"}});
    if (!out) return;

    (*notes)(1);
    const Status built = (*build)(*items, out->file);
    if (!built) {
        if (!built.error().empty()) ShowMessage(built.error());
        return;
    }
    OfferSubmission("Vytvořen soubor "_cp + out->file + " - " + out->name, "Načíst přes e-portál ČSSZ "_cp);
}

void UnifiedItemsCommand() {
    const auto* open = Modules().Find(handover::kUnifiedItems);
    if (!open) {
        ShowNotAvailable(kItemsCaption);
        return;
    }
    const std::optional<std::string> items = ChooseItemFile();
    if (!items) return;
    // '=' makes the path the module's file exactly as chosen.
    if (TfRol* editor = (*open)("=" + *items)) {
        editor->ShowModal();
        editor->Finish();
    }
}

void InstallOutputCommands() {
    Modules().Register(handover::kEarningsSurveyCommand, [] { EarningsSurveyCommand(); });
    Modules().Register(handover::kUnifiedReportCommand, [] { UnifiedReportCommand(); });
    Modules().Register(handover::kUnifiedItemsCommand, [] { UnifiedItemsCommand(); });
}

}  // namespace zido
