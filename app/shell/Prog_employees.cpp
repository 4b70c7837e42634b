#include "app/shell/Prog_employees.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "employees/EmployeeItems.h"
#include "employees/EmployeeSort.h"
#include "services/common/csv.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/recfile.h"
#include "services/common/scramble.h"
#include "services/common/sort.h"
#include "services/common/text.h"
#include "services/common/wholerecords.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/scope_exit.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/InOut.h"
#include "app/shell/Prog.h"
#include "ui/soub/Soub.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// The bank account of an account whose item is gone.
const std::string kClearedAccount(kDeletedAccount);

constexpr std::string_view kEmployeesLock = "glob_pr";
constexpr std::string_view kItemsLock = "glob_ps";
constexpr int kDialogColumn = 30;
constexpr int kDialogRow = 15;

// The list pattern of the main window: the last record current at the
// bottom, shown again while it closes with Enter.
void ShowAtLastWhileEnter(TfRol& list) { Form1().ShowList(list, ListStart::kAtLast, ListRepeat::kWhileEnter); }

// A list between a start and an end line of the protocol, each with its
// record count; nothing when the list could not be set up.
void ShowCountedList(TfRol* list, const std::string& name, std::string_view mask) {
    if (!list) return;
    WriteProtocol("  START - " + name + TForm1::ProtocolCount(mask, list->GetRowCount()));
    ShowAtLastWhileEnter(*list);
    const int count = TForm1::Recount(*list);
    list->Finish();
    WriteProtocol("  KONEC - " + name + TForm1::ProtocolCount(mask, count));
}

// Whether the employee list reports changes: its changed mark or records
// appended since its file was last sorted.
bool ListChanged(TfRol& list) {
    auto* file = dynamic_cast<TfSoub*>(&list);
    return file && (file->ChangedData() || file->GetCounterValue() > 0);
}

// The employee list over a file, shown as the menu shows it, sorted when it
// changed, reopened and finished; the record count afterwards.
int EditEmployeeFile(TfRol& list) {
    ShowAtLastWhileEnter(list);
    if (ListChanged(list)) Operation(handover::kSortEmployees)();
    const int count = TForm1::Recount(list);
    list.Finish();
    return count;
}

// What keeps the employee file from replacing the archive of the year (a
// file name of the data folder): the file is empty, or ends in part of a
// record, while the archive holds employees. A file lost, emptied or cut
// short would otherwise empty the year's copy too. Empty when nothing does.
std::string ArchiveKeptFrom(const std::string& archive) {
    const Result<std::string> archivePath = CheckedDataPath(archive);
    if (!archivePath || FileSizeRetry(archivePath.value()) < kEmployeeRecordSize) return {};
    const std::string employees(kEmployeeFile);
    const std::int64_t size = FileSizeRetry(DataPath(employees));
    if (size <= 0)
        return "Soubor pracovníků "_cp + employees + " je prázdný; archiv "_cp + archive + " se jím nepřepíše."_cp;
    if (!WholeRecords(size, kEmployeeRecordSize))
        return "Archiv "_cp + archive + " se poškozeným souborem "_cp + employees + " nepřepíše."_cp;
    return {};
}

// Said as the current employee list opens: what will keep the yearly copy
// from replacing the archive of the stored year (its damage the list tells
// itself). What was said, or an empty text.
std::string TellArchiveKept() {
    if (FileSizeRetry(DataPath(kStageFile)) <= 0) return {};
    const std::optional<tProcessingStage> stage = GlanceAtStage();
    if (!stage || !YearlyCopyAllowed(*stage)) return {};
    std::string kept = ArchiveKeptFrom(YearlyArchiveName(*stage));
    if (!kept.empty()) ShowMessage(kept);
    return kept;
}

// The yearly copy of the current employees into the archive of the stored
// year, under a read lock of the stage file and a write lock of the
// employee file (which waits while another station reads it). An employee
// file that must not replace the archive leaves it as it is; why is said
// unless it was `told` as the list opened.
void CopyEmployeesToYearlyArchive(const std::string& told) {
    const std::string stagePath = DataPath(kStageFile);
    if (FileSizeRetry(stagePath) <= 0) return;
    ScopedDataLock stageLock(stagePath, "R");
    std::optional<tProcessingStage> stage;
    if (!ReadStageLocked(stage) || !stage) return;
    if (TForm1* main = MainWindowIfAny()) main->SetStageRecord(*stage);
    if (!YearlyCopyAllowed(*stage)) return;

    const std::string archive = YearlyArchiveName(*stage);
    // The year comes from the stage record: the archive stays in the data
    // folder whatever the record holds.
    const Result<std::string> archivePath = CheckedDataPath(archive);
    if (!archivePath) {
        ShowMessage(archivePath.status().error());
        return;
    }
    int rc = 0;
    std::string kept;
    {
        const std::string employees = DataPath(kEmployeeFile);
        ScopedDataLock employeesLock(employees, "W");
        kept = ArchiveKeptFrom(archive);
        // The copy goes into a new file beside the archive and replaces it
        // only when complete: the archive is never missing or half-written.
        if (kept.empty()) rc = CopyFileOver(employees, archivePath.value());
    }
    if (!kept.empty()) {
        if (kept != told) ShowMessage(kept);
        return;
    }
    if (rc) {
        ShowMessage("Chyba "_cp + IntToStrWidth(rc, 3) + " při kopírování "_cp + std::string(kEmployeeFile) + " na " +
                    archive);
        return;
    }
    WriteProtocol(" Překopírování pr2000.dta na "_cp + archive);
}

void CurrentEmployees() {
    if (!WhoHoldsFile(DataPath("GLOB_PS")).empty()) {
        ShowMessage("Jiný uživatel používá pracovníky v aktualizaci PS "_cp);
        return;
    }
    ScopedDataLock employeesInUse(DataPath(kEmployeesLock), "R");
    Operation(handover::kEmployeeListPicker)(0);
    TfRol* list = Operation(handover::kEmployeeList)(kEmployeeFile);
    if (!list) return;
    const std::string told = TellArchiveKept();
    const std::string name = "Pracovníci, n="_cp;
    WriteProtocol("  START - " + name + TForm1::ProtocolCount("#####", list->GetRowCount()));
    const int count = EditEmployeeFile(*list);
    WriteProtocol("  KONEC - " + name + TForm1::ProtocolCount("#####", count));
    CopyEmployeesToYearlyArchive(told);
}

void ArchiveEmployees() {
    // The answer counts whether the form was confirmed or not.
    AskValues(kDialogColumn, kDialogRow, NoHelp, {"RRRR : ", "    "}, "Pracovníci za rok"_cp);
    const std::string file = ArchiveFileOfAnswer(DialogResults(1));
    if (file.empty()) {
        ShowMessage("Údaj RRRR je chybný"_cp);
        return;
    }
    TfRol* list = Operation(handover::kEmployeeList)(file);
    if (!list) return;
    WriteProtocol("  START - Pracovníci za rok "_cp + file.substr(4, 4) + ", n=" + TForm1::ProtocolCount("#####", list->GetRowCount()));
    EditEmployeeFile(*list);
}

// The OIČ import over the employee pick list: every further line of the
// file goes to the first employee whose birth number and relation code it
// names. The reader is closed at the end.
void ImportOic(tFormSoub& reader, TfSoub& employees) {
    // The keys of the employees, read once: the import changes neither.
    struct Keys {
        std::string birthNumber;
        std::string relation;
    };
    std::vector<Keys> keys;
    const int rows = employees.GetRowCount();
    tEmployee e;
    for (int i = 1; i <= rows; ++i) {
        employees.ReadRecordRaw(i);
        std::memcpy(&e, employees.RecordBuffer().data(), sizeof e);
        keys.push_back({BirthNumberOf(e), RelationCode(e.activityKind.view())});
    }

    while (!reader.endOfFile) {
        CsvReadLine(reader);
        // A line that does not reach the OIČ is no line of the import.
        if (!reader.lineHasData || reader.fieldCount < 10) continue;
        const std::string& birthNumber = reader.Field(1);
        const std::string& relation = reader.Field(6);
        for (int i = 1; i <= rows; ++i) {
            const Keys& k = keys[static_cast<std::size_t>(i - 1)];
            if (k.birthNumber != birthNumber || k.relation != relation) continue;
            employees.ReadRecordRaw(i);
            std::memcpy(&e, employees.RecordBuffer().data(), sizeof e);
            e.oic = StoredOic(reader.Field(10));
            e.ppvId = StoredEmploymentId(reader.Field(9));
            std::memcpy(employees.RecordBuffer().data(), &e, sizeof e);
            employees.WriteRecordRaw(i);
            break;
        }
    }
    CsvClose(reader);
}

// The keys of the standing items, sorted for the search.
std::vector<std::string> StandingItemKeys() {
    std::vector<std::string> keys;
    tRecFile items;
    if (!RecFileOpen(items, "ps.dta", 'I', sizeof(tStandingItem))) return keys;
    while (!RecFileEof(items)) {
        tStandingItem item;
        RecFileRead(items, &item);
        keys.push_back(DeductionKey(item.personalNo.view(), item.key, item.sequence));
    }
    RecFileClose(items);
    auto at = [&keys](std::int32_t i) -> std::string& { return keys[static_cast<std::size_t>(i - 1)]; };
    SortWithCallbacks(
        static_cast<std::int32_t>(keys.size()), [&](std::int32_t i, std::int32_t j) { return at(i) < at(j); },
        [&](std::int32_t i, std::int32_t j) { std::swap(at(i), at(j)); });
    return keys;
}

// Marks with 20 full stops the bank account of every deduction account
// whose standing item is gone.
void MarkAccountsWithoutItem() {
    const std::vector<std::string> keys = StandingItemKeys();
    const auto count = static_cast<std::int32_t>(keys.size());
    auto fetch = [&keys](std::int32_t i) { return keys[static_cast<std::size_t>(i - 1)]; };
    tRecFile accounts;
    if (!RecFileOpen(accounts, "psk.dta", 'U', sizeof(tDeductionAccount))) return;
    for (std::int32_t n = 1; !RecFileEof(accounts); ++n) {
        tDeductionAccount account;
        RecFileRead(accounts, &account);
        const std::string key = DeductionKey(account.personalNo.view(), account.key, account.sequence);
        if (BinarySearchCb(key, 1, count, fetch, 0) > 0 || account.bankAccount.view() == kClearedAccount) continue;
        account.bankAccount = kClearedAccount;
        RecFileSeek(accounts, n);
        RecFileWrite(accounts, &account);
    }
    RecFileClose(accounts);
}

// Runs the conversion of one file unless it was converted before, and
// records it as converted when the conversion finished.
void ScrambleOnce(std::string_view file, const std::function<bool()>& convert) {
    if (AlreadyScrambled(file)) return;
    if (convert()) MarkScrambled(file);
}

// The years of the archives "<prefix><YYYY>.dta" of the data folder larger
// than 2 bytes, ascending.
std::vector<std::string> ArchiveYears(std::string_view prefix) {
    std::vector<std::string> years;
    // A data folder that is the working folder has no name of its own.
    std::string folder = DataPath("");
    if (folder.empty()) folder = ".\\";
    for (const std::string& name : ListFiles(folder + std::string(prefix) + "####.DTA", 13, 10000)) {
        const std::string year = name.substr(prefix.size(), 4);
        if (FileSizeRetry(DataPath(std::string(prefix) + year + ".dta")) > 2) years.push_back(year);
    }
    // The names come in the spelling of the disk; the years go in order.
    SortFoundNames(years);
    return years;
}

// The employee file in the employee list, every record rewritten scrambled.
bool ScrambleEmployeeFile(const std::string& file) {
    TfRol* list = Operation(handover::kEmployeeList)(file);
    if (!list) return false;
    Operation(handover::kEncryptEmployees)();
    list->Finish();
    return true;
}

}  // namespace

// ---- rules ----

std::string RelationCode(std::string_view kindOfActivity) {
    std::string code(kindOfActivity.substr(0, 1));
    if (kindOfActivity.substr(0, 2) == "11") {
        code = kindOfActivity.size() > 3 ? RemoveBlanks(kindOfActivity.substr(3, 1)) : std::string();
        if (code.empty()) code = "T";
    }
    if (const std::int32_t n = StrToIntLoose(kindOfActivity.substr(0, 2)); n >= 90) code = FormatNum("##", n - 80);
    return code;
}

std::string BirthNumberOf(const tEmployee& employee) {
    return BirthDatePart(employee) + CutBlanks(employee.birthNoSuffix.view());
}

std::string StoredOic(std::string_view field) { return PadText(field, 'P', ' ', 10); }
std::string StoredEmploymentId(std::string_view field) { return PadText(field, 'L', ' ', 70); }

bool YearlyCopyAllowed(const tProcessingStage& stage) {
    return !(stage.stage.view() == "NR" && stage.month.view() == "12");
}

std::string YearlyArchiveName(const tProcessingStage& stage) { return "Mzpr" + stage.year.str() + ".dta"; }

std::string ArchiveFileOfAnswer(std::string_view answer) {
    const double year = StrToFloatLoose(answer);
    if (!(year > -0.5 && year < 9999.5)) return {};
    return ("mzpr" + FormatNum("@@@@", Real48(static_cast<long double>(year))) + ".dta").substr(0, 12);
}

std::string DeductionKey(std::string_view personalNumber, std::uint16_t key, std::uint8_t sequence) {
    return ItemSortKey(personalNumber, key, sequence);
}

// ---- commands ----

void EmployeesCommand() {
    using namespace handover;
    if (!OperationsAvailable("Button2", kEmployeeList, kEmployeeListPicker, kSortEmployees)) return;
    const int chosen = ChooseFromList(kDialogColumn, kDialogRow, NoHelp, {"Současný"_cp, "Archivní z minulých let"_cp},
                                      "Aktualizace souboru pracovníků"_cp);
    if (chosen == 1) CurrentEmployees();
    if (chosen == 2) ArchiveEmployees();
}

void StandingItemsCommand() {
    using namespace handover;
    if (!OperationsAvailable("Button4", kStandingItems, kStandingItemsCaller)) return;
    if (!WhoHoldsFile(DataPath("GLOB_PS")).empty()) {
        ShowMessage("Aktualizaci PS užívá právě jiný uživatel"_cp);
        return;
    }
    if (!WhoHoldsFile(DataPath("GLOB_PR")).empty()) {
        ShowMessage("Jiný uživatel sítě užívá PRACOVNÍKY"_cp);
        return;
    }
    ScopedDataLock itemsInUse(DataPath(kItemsLock), "W");
    Operation(kStandingItemsCaller)(0);
    ShowCountedList(Operation(kStandingItems)(), "Příplatky,odpočty,srážky, n="_cp, "######");
}

void PayoutAccountsCommand() {
    using namespace handover;
    if (!OperationsAvailable("Button3", kPayoutAccounts, kPayoutAccountsEmployeeForm)) return;
    Operation(kPayoutAccountsEmployeeForm)(0);
    ShowCountedList(Operation(kPayoutAccounts)(), "Konta pracovníků, n="_cp, "#####");
}

void OicImportCommand() {
    using namespace handover;
    if (!OperationsAvailable("BOIC", kEmployeePickList)) return;
    TfInOut& chooser = fInOut();
    chooser.Prepare("Urči soubor CSV"_cp, "*.csv");
    chooser.ShowModal();
    if (!chooser.Confirmed() || chooser.FileName().empty() || IsFileMask(chooser.FileName())) return;
    const std::string csvFile = chooser.FullName();
    tFormSoub reader;
    if (int rc = CsvOpen(reader, csvFile)) {
        ShowMessage("Chyba "_cp + IntToStrWidth(rc, 3) + " při otevírání "_cp + csvFile);
        return;
    }
    // The first line is the heading.
    if (!reader.endOfFile) CsvReadLine(reader);

    TfRol* list = Operation(kEmployeePickList)(kEmployeeFile);
    if (!list) return;
    auto* employees = dynamic_cast<TfSoub*>(list);
    if (!employees || employees->RecordSize() < kEmployeeRecordSize) {
        // Not the employee file's window: nothing is read or written.
        list->Finish();
        ShowNotAvailable(MenuCaption("BOIC"));
        return;
    }
    ImportOic(reader, *employees);
    // The user sees the result.
    list->ShowModal();
    list->Finish();
}

void ClearDeductionAccountsCommand() {
    using namespace handover;
    if (!OperationsAvailable("bvycisti_psk", kDeductionAccounts, kMarkDeductionAccountsChanged)) return;
    if (FileSizeRetry(DataPath("psk.dta")) <= 0 || FileSizeRetry(DataPath("ps.dta")) <= 0) return;
    MarkAccountsWithoutItem();
    if (TfRol* list = Operation(kDeductionAccounts)()) {
        // Its finish re-sorts the accounts.
        Operation(kMarkDeductionAccountsChanged)();
        list->Finish();
    }
    ShowMessage("Vyčistěno."_cp);
}

void ScrambleArchivesCommand() {
    using namespace handover;
    if (!OperationsAvailable("bGDPR", kEmployeeList, kEncryptEmployees, kRecordSheetsSilent, kRecordSheetFile,
                   kRecordSheetsOfYear, kScrambleRecordSheets, kSickSlips2009, kScrambleSickSlips2009))
        return;
    {
        ScopeExit closeFlash([] { FlashClose(); });
        const std::string employees = "Převádím Pracovníky"_cp;
        ScrambleOnce(kEmployeeFile, [&] {
            FlashMessage(employees);
            return ScrambleEmployeeFile(std::string(kEmployeeFile));
        });
        for (const std::string& year : ArchiveYears("MZPR")) {
            const std::string file = "mzpr" + year + ".dta";
            ScrambleOnce(file, [&] {
                FlashMessage(employees + year);
                return ScrambleEmployeeFile(file);
            });
        }
        {
            // The record sheets open without their company-data check meanwhile.
            Operation(kRecordSheetsSilent)(1);
            ScopeExit loud([] { Operation(kRecordSheetsSilent)(0); });
            for (const std::string& year : ArchiveYears("MZEL")) {
                const std::string file = "mzel" + year + ".dta";
                ScrambleOnce(file, [&] {
                    Operation(kRecordSheetFile)(file);
                    FlashMessage("Převádím Evidenční listy"_cp + year);
                    TfRol* sheets = Operation(kRecordSheetsOfYear)(file);
                    if (!sheets) return false;
                    Operation(kScrambleRecordSheets)();
                    sheets->Finish();
                    return true;
                });
            }
        }
        ScrambleOnce("mznl2009.dta", [&] {
            FlashMessage("Převádím Nemocenské lístky"_cp);
            TfRol* slips = Operation(kSickSlips2009)();
            if (!slips) return false;
            Operation(kScrambleSickSlips2009)();
            slips->Finish();
            return true;
        });
    }
    if (TForm1* main = MainWindowIfAny()) main->MenuButton("bGDPR").SetVisible(false);
}

void InstallEmployeeCommands() {
    using namespace handover;
    Modules().Register(kEmployeesCommand, [] { EmployeesCommand(); });
    Modules().Register(kStandingItemsCommand, [] { StandingItemsCommand(); });
    Modules().Register(kPayoutAccountsCommand, [] { PayoutAccountsCommand(); });
    Modules().Register(kOicImportCommand, [] { OicImportCommand(); });
    Modules().Register(kClearDeductionAccountsCommand, [] { ClearDeductionAccountsCommand(); });
    Modules().Register(kScrambleArchivesCommand, [] { ScrambleArchivesCommand(); });
}

}  // namespace zido
