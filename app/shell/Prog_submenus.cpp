#include "app/shell/Prog_submenus.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/os/process.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/recfile.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "app/shell/Prog.h"
#include "app/shell/Prog_rules.h"
#include "ui/base/Handovers.h"
#include "services/common/ProcessingStage.h"
#include "ui/soub/Soub.h"
#include "ui/dialogs/Volby.h"
#include "social/PremiumOverview.h"

namespace zido {

namespace {

// The suite's table export tool, a program of the program folder that turns
// a data file into a table by a field list. Its name is a setting of the
// installation, not of the payroll; only its two arguments are fixed.
constexpr std::string_view kTableExportTool = "tabexport";
constexpr std::string_view kTableExportFields = "\\dlib\\upz_dbf.pol";
constexpr std::string_view kTableExportData = "mzuc_mrp.dta";

// The key file of the windows' places; the sick-leave menu resets its own.

// The accounting entries of the payroll.
constexpr std::string_view kEntries = "MZuc.dta";
constexpr std::string_view kEntriesPrinted = "MZUC.dta";

// Characters `from` (from 1) to `from + count - 1` of a text, as far as it
// reaches.
std::string Chars(std::string_view text, std::size_t from, std::size_t count) {
    if (from < 1 || from > text.size()) return {};
    return std::string(text.substr(from - 1, count));
}

// A typed number written through a digit mask. A number too large for the
// mask's number type counts as not typed: such a period gives 0, as letters
// do.
std::string Masked(std::string_view mask, double value) {
    if (!std::isfinite(value)) value = 0;
    try {
        return FormatMask(mask, Real48(static_cast<long double>(value)));
    } catch (const std::range_error&) {
        return FormatMask(mask, Real48(0.0L));
    }
}

void KeepStage(const tProcessingStage& stage) {
    if (TForm1* main = MainWindowIfAny()) main->SetStageRecord(stage);
}

tProcessingStage KnownStage() {
    if (TForm1* main = MainWindowIfAny()) return main->StageRecord();
    return DefaultStage();
}

// The list pattern of the main menu; without the main window the list is
// shown once as it was set up.
void ShowListed(TfRol& list, ListStart start, ListRepeat repeat) {
    if (TForm1* main = MainWindowIfAny()) {
        main->ShowList(list, start, repeat);
        return;
    }
    list.ShowModal();
}

// A list shown modally once and finished.
void ShowFinished(TfRol* list) {
    if (!list) return;
    list->ShowModal();
    list->Finish();
}

// ---- Premium overview by period ----

struct OverviewWindow {
    PremiumOverview overview;
    Handover<handover::Action> window;
};
constexpr OverviewWindow kOverviewWindows[] = {
    {PremiumOverview::k2025, handover::kPremiumOverview2025},
    {PremiumOverview::k2023, handover::kPremiumOverview2023},
    {PremiumOverview::k2021, handover::kPremiumOverview2021},
    {PremiumOverview::k2020, handover::kPremiumOverview2020},
};

void PremiumOverviewCommand() {
    using namespace handover;
    if (!OperationsAvailable("bsocpoj", kPremiumOverview2025, kPremiumOverview2023, kPremiumOverview2021,
                    kPremiumOverview2020))
        return;
    // The stored period is read under the write lock that every writer of
    // the stage record takes; a missing file is made empty, not filled.
    if (!StageFileSound()) return;
    tProcessingStage stage = DefaultStage();
    {
        tRecFile file;
        if (RecFileOpen(file, kStageFile, 'U', sizeof(tProcessingStage))) {
            if (!RecFileEof(file)) RecFileRead(file, &stage);
            RecFileClose(file);
            KeepStage(stage);
        }
    }
    AskValues(40, 15, NoHelp,
              {"                měsíc : "_cp, stage.month.str(), "                  rok : ", stage.year.str()},
              "Přehled za období "_cp);
    const std::string month = DialogResults(1);
    const std::string year = DialogResults(2);
    const std::string period = OverviewPeriodOf(month, year);
    if (period.empty()) {
        ShowMessage("Měsíc "_cp + CutBlanks(month) + " neexistuje, zadejte 1 až 12."_cp);
        return;
    }
    SetOverviewPeriod(period);
    const PremiumOverview overview = PremiumOverviewFor(month, year);
    for (const OverviewWindow& w : kOverviewWindows)
        if (w.overview == overview) Operation(w.window)();
}

// ---- Health-insurer overviews ----

struct InsurerPage {
    std::string_view option;
    Handover<handover::Action> page;
};
constexpr InsurerPage kInsurerPages[] = {
    {"VZP", handover::kVzpOverviewPage},
    {"OBOROVÁ"_cpv, handover::kOborovaOverviewPage},
    {"ČESKÁ PRŮMYSLOVÁ"_cpv, handover::kCpzpOverviewPage},
    {"MINISTERSTVA VNITRA", handover::kZpmvOverviewPage},
};

void HealthOverviewsCommand() {
    using namespace handover;
    if (!OperationsAvailable("bzdravpoj", kVzpOverviewPage, kOborovaOverviewPage, kCpzpOverviewPage,
                    kZpmvOverviewPage))
        return;
    std::vector<std::string> options;
    for (const InsurerPage& p : kInsurerPages) options.emplace_back(p.option);
    // A cancelled dialog leaves the results of an earlier dialog behind:
    // they are no answer, so nothing is shown then.
    if (!ChooseOptions(10, 10, NoHelp, options, "Zvolte pojišťovny"_cp)) return;
    for (std::size_t i = 0; i < std::size(kInsurerPages); ++i)
        if (DialogResults(static_cast<int>(i) + 1) == "A") Operation(kInsurerPages[i].page)();
}

// ---- Attendance of a month ----

void AttendanceCommand() {
    using namespace handover;
    if (!OperationsAvailable("bdochazka", kOpenAttendanceMonth, kCloseAttendanceMonth)) return;
    const std::string today = TodayText();
    // Esc goes back: opening a month would make its file.
    if (!AskValues(10, 10, NoHelp, {"Měsíc MM"_cp, Chars(today, 4, 2), "Rok RR", Chars(today, 7, 2)},
                   "Zpracovat období"_cp))
        return;
    const std::string file = AttendanceFileName(DialogResults(1), DialogResults(2));
    if (TfRol* attendance = Operation(kOpenAttendanceMonth)(file)) {
        if (attendance->GetRowCount() > 0)
            attendance->ShowModal();
        else
            ShowMessage("Vytvořte soubor pro docházku v akci Pracovníci klapka F10 nebo  Ctrl + D"_cp);
    }
    Operation(kCloseAttendanceMonth)();
}

// ---- Job-order correction in a month archive ----

void JobOrderCorrectionCommand() {
    using namespace handover;
    if (!OperationsAvailable("bmzoprhm", kJobOrderArchive)) return;
    AskValues(30, 10, NoHelp, {"Rok ve tvaru RRRR : ", "    ", "Měsíc          MM : "_cp, "  "},
              "Volba archivu HM za období"_cp);
    ShowFinished(Operation(kJobOrderArchive)(JobOrderArchiveName(DialogResults(1), DialogResults(2))));
}

// ---- Sick-leave slips by rule year ----

struct SlipEditor {
    Handover<handover::ListSetup> open;
    // The editor's mark that it runs inside another module; none for the
    // slips before 2008.
    const Handover<void(int)>* inside;
    std::string_view name;
};

// An editor not registered is told by the menu item's name; the others
// are used all the same.
void RunSlips(const SlipEditor& editor, std::string_view item) {
    if (!Modules().Find(editor.open) || (editor.inside && !Modules().Find(*editor.inside))) {
        ShowNotAvailable(item);
        return;
    }
    TfRol* slips = Operation(editor.open)();
    if (!slips) return;
    WriteProtocol(" START - " + std::string(editor.name) + TForm1::ProtocolCount("######", TForm1::Recount(*slips)));
    // Opened from the menu the editor opens and closes the employee file itself.
    if (editor.inside) {
        const auto& clear_mark = Operation(*editor.inside);
        clear_mark(0);
    }
    ShowListed(*slips, ListStart::kAtLast, ListRepeat::kOnce);
    WriteProtocol(" KONEC - " + std::string(editor.name) + TForm1::ProtocolCount("######", TForm1::Recount(*slips)));
    slips->Finish();
}

void SickLeaveCommand() {
    using namespace handover;
    if (!Modules().Find(kSickSlips2009) && !Modules().Find(kSickSlips2008) && !Modules().Find(kSickSlipsBefore2008)) {
        ShowNotAvailable(MenuCaption("bMZOprNeml"));
        return;
    }
    const std::string title = "NEMOCENSKÉ LÍSTKY A NÁHRADY ZA NEMOC"_cp;
    MenuCell cell;
    if (TForm1* main = MainWindowIfAny()) {
        const forms::Button& button = main->MenuButton("bMZOprNeml");
        cell = SickLeaveMenuCell(button.Left(), button.Top(), main->Left(), main->Top(), CurrentDialogLook());
    } else {
        cell = SickLeaveMenuCell(0, 0, 0, 0, CurrentDialogLook());
    }
    const std::vector<std::string> items = {"Od roku 2009", "Rok 2008 a přchodné obd.2009"_cp, "Do roku 2007"};
    ChooseFromList(cell.column, cell.row, NoHelp, items, title);
    // The list is placed at its button every time, not where it was left.
    const std::string prefix = CaptionPrefix(title);
    ParSet(kWindowKeyFile, prefix + " VyberLeft", "0");
    ParSet(kWindowKeyFile, prefix + " VyberTop", "0");
    switch (ChosenItem()) {
        case 1:
            RunSlips({kSickSlips2009, &kSickSlips2009Inside, "Oprava nemoc.lístků 2009, n="_cpv}, items[0]);
            break;
        case 2:
            RunSlips({kSickSlips2008, &kSickSlips2008Inside, "Oprava nemoc.lístků 2008, n="_cpv}, items[1]);
            break;
        case 3:
            RunSlips({kSickSlipsBefore2008, nullptr, "Oprava nemoc.lístků, n="_cpv}, items[2]);
            break;
        default:
            break;
    }
}

// ---- Working-time account ----

constexpr std::string_view kWorkingTimeParameters = "MZKPD_PAR.DTA";

void WorkingTimeMenuCommand() {
    using namespace handover;
    // The account's parts are built one by one: each item that is not there
    // yet says so when chosen, and the menu comes back.
    if (!OperationsAvailable("bkonto_prac_doby", kWorkingTimeGross)) return;
    // F1 shows the account's topic of the payroll's help, whatever the item.
    const DialogHelp help = [](int, std::string&) {
        if (const auto* show = Modules().Find(kShowHelpTopic)) (*show)(kWorkingTimeHelp.file, kWorkingTimeHelp.topic);
    };
    const std::vector<std::string> items = {
        "Hrubé mzdy-vykazování"_cp,
        "Ukaž rekapitulaci"_cp,
        "Vyhodnocení konta prac.doby"_cp,
        "Počáteční nastavení před započetím období konta prac.doby"_cp,
        "Stanovení fixní mzdy pri kontu pracovní doby"_cp,
    };
    const auto available = [&](int item, auto... handovers) {
        if ((Modules().Find(handovers) && ...)) return true;
        ShowNotAvailable(items[static_cast<std::size_t>(item - 1)]);
        return false;
    };
    for (;;) {
        ChooseFromList(16, 28, help, items, "KONTO PRACOVNÍ DOBY - ZVOLTE AKCI   (F1=help)"_cp);
        switch (const int item = ChosenItem(); item) {
            case 0:
                return;
            case 1:
                // Mode 0: opened from the menu, the screen asks the period.
                ShowFinished(Operation(kWorkingTimeGross)(0));
                break;
            case 2:
                if (!available(item, kWorkingTimeRecords, kWorkingTimeRecordsSwitches)) break;
                if (TfRol* records = Operation(kWorkingTimeRecords)(0)) {
                    Operation(kWorkingTimeRecordsSwitches)(0);
                    ShowFinished(records);
                }
                break;
            case 3:
                if (available(item, kWorkingTimeEvaluation)) Operation(kWorkingTimeEvaluation)();
                break;
            case 4:
                if (available(item, kWorkingTimeSettings)) Operation(kWorkingTimeSettings)();
                break;
            case 5: {
                if (!available(item, kFixedWage)) break;
                const std::string parameters = DataPath(kWorkingTimeParameters);
                Operation(kFixedWage)(ParGet(parameters, "mesz"), ParGet(parameters, "rokz"), "80   ");
                break;
            }
            default:
                break;
        }
    }
}

// ---- Accounting menu ----

void AccountingMenuCommand() {
    using namespace handover;
    if (!OperationsAvailable("duc25", kEditUnattachedEntries, kPrintUnattachedEntries, kAttachEntriesToJournal))
        return;
    ChooseFromList(10, 10, NoHelp,
                   {" Opravy nepřipojených zápisů "_cp, " Opis nepřipojených zápisů "_cp,
                    " Připojování účetních zápisů "_cp, " Vytvoření výstupu pro MRP "_cp},
                   " Účetnictví z mezd "_cp);
    switch (ChosenItem()) {
        case 1:
            Operation(kEditUnattachedEntries)(kEntries);
            break;
        case 2:
            Operation(kPrintUnattachedEntries)(kEntriesPrinted);
            break;
        case 3:
            Operation(kAttachEntriesToJournal)(kEntries, "");
            break;
        case 4: {
            // The tool reads the export of the postings: one it could not
            // read (its folder gone, never made) is said here, by its cause.
            const std::string exported = DataPath(kTableExportData);
            if (const std::int64_t size = FileSizeRetry(exported); size < 0) {
                const int code = static_cast<int>(-size);
                TellFileFailure(code, exported, FileFailureText(code, " při otevírání "_cp, exported));
                break;
            }
            ShowMessage("V následující tabulce zvolte Ctrl+D"_cp);
            // The tool goes on by itself; the payroll does not wait for it.
            os::RunHidden(TableExportCommandLine());
            break;
        }
        default:
            break;
    }
}

// ---- Bank files ----

struct BankFile {
    std::string_view button;
    Handover<TfSoub*()> company_data;
    Handover<void(std::string_view header)> header;
    Handover<handover::Action> build;
};

void BankFileCommand(const BankFile& bank) {
    if (!OperationsAvailable(bank.button, bank.company_data, bank.header, bank.build)) return;
    TfSoub* data = Operation(bank.company_data)();
    if (!data) return;
    // The user checks or corrects the firm's single record; the bank file
    // takes it as it then stands in the file.
    if (data->GetRowCount() >= 1) {
        data->GoToRow(1, static_cast<int>(RowPlacement::kTop));
        data->EditRecord();
        data->ReadRecord(1);
    } else {
        // No record yet: the window's edit starts from its defaults and
        // writes the record only when the user saves it.
        data->EditRecord();
        if (data->GetRowCount() >= 1) data->ReadRecord(1);
    }
    const std::span<char> record = data->RecordBuffer();
    Operation(bank.header)(std::string_view(record.data(), record.size()));
    data->Finish();
    Operation(bank.build)();
}

// ---- Record sheets of a year ----

void RecordSheetsCommand() {
    using namespace handover;
    if (!OperationsAvailable("bmzel", kRecordSheetsSilent, kRecordSheetEmployeeFile, kRecordSheetCumulativeFile,
                    kRecordSheetFile, kRecordSheetsOfYear))
        return;
    // Opened from the menu the record sheets first show the firm's data for checking.
    Operation(kRecordSheetsSilent)(0);
    std::string year = Chars(JobGet("mzelzrok"), 1, 4);
    RecordSheetFiles files;
    for (;;) {
        AskValues(30, 10, NoHelp, {"    pracovat s rokem : ", year + "    "}, "EVIDENČNÍ LISTY - VOLBA ROKU"_cp);
        year = RecordSheetYear(DialogResults(1));
        JobSet("mzelzrok", year);
        if (FileSizeRetry(DataPath(kStageFile)) > 0) {
            std::optional<tProcessingStage> stored;
            if (ReadStageLocked(stored) && stored) KeepStage(*stored);
        }
        files = RecordSheetFilesFor(year, KnownStage().year.str());
        Operation(kRecordSheetEmployeeFile)(files.employees);
        Operation(kRecordSheetCumulativeFile)(files.cumulative);
        Operation(kRecordSheetFile)(files.sheets);
        if (FileSizeRetry(DataPath(files.cumulative)) > 0 && FileSizeRetry(DataPath(files.employees)) > 0) break;
        if (!AskYesNo(10, 5, "Data pro rok " + year + " nejsou k dispozici. NOVÁ VOLBA ?"_cp)) break;
    }
    if (StrToIntLoose(year) < 2009) return;
    if (TfRol* sheets = Operation(kRecordSheetsOfYear)(files.sheets)) {
        ShowListed(*sheets, ListStart::kAsSetUp, ListRepeat::kWhileEnter);
        sheets->Finish();
    }
}

}  // namespace

std::string OverviewPeriodOf(std::string_view month, std::string_view year) {
    // The closing names the values file with a two-digit month: "2" is "02".
    const int m = StrToIntLoose(month);
    if (m < 1 || m > 12) return {};
    return Masked("@@", m) + Chars(year, 3, 2);
}

PremiumOverview PremiumOverviewFor(std::string_view month, std::string_view year) {
    const int m = StrToIntLoose(month);
    if (m < 1 || m > 12) return PremiumOverview::kNone;
    const std::string key = std::string(year) + Masked("@@", m);
    if (key > "202412") return PremiumOverview::k2025;
    if (key > "202212") return PremiumOverview::k2023;
    if (key > "202102") return PremiumOverview::k2021;
    if (key > "202005" && key < "202009") return PremiumOverview::k2020;
    return PremiumOverview::kNone;
}

std::string AttendanceFileName(std::string_view month, std::string_view year) {
    const auto two = [](std::string_view answer) { return Masked("@@", StrToIntLoose(Chars(answer, 1, 2))); };
    return "DOCH" + two(month) + two(year) + ".dch";
}

std::string JobOrderArchiveName(std::string_view year, std::string_view month) {
    return "mzhm" + Masked("@@@@", StrToFloatLoose(year)) + ".0" + Masked("@@", StrToFloatLoose(month));
}

std::string RecordSheetYear(std::string_view answer) { return Masked("@@@@", StrToIntLoose(answer)); }

RecordSheetFiles RecordSheetFilesFor(std::string_view year, std::string_view periodYear) {
    RecordSheetFiles files;
    if (year != periodYear) {
        files.employees = "mzpr" + std::string(year) + ".dta";
        files.cumulative = "mlnr" + std::string(year) + ".dta";
    } else {
        files.employees = "pr2000.dta";
        files.cumulative = "mlnar.dta";
    }
    files.sheets = "mzel" + std::string(year) + ".dta";
    return files;
}

MenuCell SickLeaveMenuCell(int buttonLeft, int buttonTop, int windowLeft, int windowTop, const DialogLook& look) {
    MenuCell cell;
    cell.column = (buttonLeft + windowLeft) / look.cell_width;
    cell.row = (buttonTop + windowTop) / look.cell_height + 5;
    return cell;
}

std::string TableExportCommandLine() {
    // Host paths, each quoted, since the tool runs on this machine and the
    // folders may hold blanks.
    const auto quoted = [](std::string_view path) { return "\"" + HostPath(path) + "\""; };
    return quoted(ProgPath(kTableExportTool)) + " " + quoted(ProgPath(kTableExportFields)) + " " +
           quoted(DataPath(kTableExportData));
}

void InstallSubmenuCommands() {
    using namespace handover;
    Modules().Register(kPremiumOverviewCommand, [] { PremiumOverviewCommand(); });
    Modules().Register(kHealthOverviewsCommand, [] { HealthOverviewsCommand(); });
    Modules().Register(kAttendanceCommand, [] { AttendanceCommand(); });
    Modules().Register(kJobOrderCorrectionCommand, [] { JobOrderCorrectionCommand(); });
    Modules().Register(kSickLeaveCommand, [] { SickLeaveCommand(); });
    Modules().Register(kWorkingTimeMenuCommand, [] { WorkingTimeMenuCommand(); });
    Modules().Register(kAccountingMenuCommand, [] { AccountingMenuCommand(); });
    Modules().Register(kSavingsBankFileCommand, [] {
        BankFileCommand({"bBanky", kSavingsBankCompanyData, kSavingsBankHeader, kSavingsBankFile});
    });
    Modules().Register(kCsobFileCommand, [] { BankFileCommand({"bIPB", kCsobCompanyData, kCsobHeader, kCsobFile}); });
    Modules().Register(kRecordSheetsCommand, [] { RecordSheetsCommand(); });
}

}  // namespace zido
