// Commands of the employee list's popup menu that work on the whole file:
// the removal of leavers, the bulk changes of one field, the export for the
// time-clock terminal.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>

#include "employees/AttendanceExport.h"
#include "employees/EmployeeBulk.h"
#include "employees/FixedTermList.h"
#include "employees/Leavers.h"
#include "employees/PersonalCard.h"
#include "employees/PR.h"
#include "platform/forms/keys.h"
#include "registers/CodeListLookup.h"
#include "registers/Kalendar.h"
#include "services/common/jobstore.h"
#include "services/common/fileops.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/DrivePlace.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

void TfPr::AddRecordCommands() {
    struct Command {
        const char* name;
        std::string caption;
        char ctrl;  // 0: no shortcut
        void (TfPr::*handler)();
    };
    const Command commands[] = {
        {"H1", "&Zruš propuštěné pracovníky"_cp, 'Z', &TfPr::H1Click},
        {"zpusvypocto", "Způsob výpočtu HM - doplnění údaje"_cp, 0, &TfPr::zpusvypoctuClick},
        {"i1_konto", "Zapiš období konta prac.doby do poznámky na ML"_cp, 0, &TfPr::i1Click},
        {"j1_term", "E&xport pracovníků pro docházku (pro terminál)"_cp, 'X', &TfPr::j1Click},
        {"export_pc", "Export pra&covníků pro docházku (pro PC)"_cp, 'C', &TfPr::exportClick},
        {"k1_doch", "Vytvoř soubor pro &docházku"_cp, 'D', &TfPr::k1Click},
        {"doba", "&Výpis prac.pom.na dobu určitou"_cp, 'V', &TfPr::dobaClick},
        {"narozky", "Přehled narozenin"_cp, 'R', &TfPr::narozkyClick},
        {"G1", "Osobní &karty pracovníků"_cp, 'K', &TfPr::G1Click},
    };
    for (const Command& c : commands) {
        if (PopupMenu1.Find(c.name)) continue;
        forms::MenuItem& item = PopupMenu1.Add(c.name, c.caption, c.ctrl ? forms::kCtrlCode + c.ctrl : 0);
        item.OnClick([this, h = c.handler] { (this->*h)(); });
    }
}

void TfPr::H1Click() {
    // Esc leaves the command.
    if (!AskValues(28, 2, NoHelp, {" Rok propuštění RRRR "_cp, "    "}, "Zrušit pracovníky, kteří byli propuštěni v roce "_cp))
        return;
    const std::string year = DialogResults(1).substr(0, 4);
    if (!AskYesNo(0, 0, "Zrušit pracovníky propuštěné v roce "_cp + year)) return;
    const Result<LeaversRemoved> removed = RemoveLeaversOfYear(Table(), year);
    if (!removed) ShowMessage(removed.error());
    else if (removed.value().employees > 0) ChangedFlag = false;
    name_order_on_ = false;
    name_order_.clear();
    ReopenFile();
    Redraw();
}

void TfPr::zpusvypoctuClick() {
    const int choice = ChooseFromList(
        20, 5, NoHelp, {" všem na typ 0"_cp, " všem co mají typ=0 na typ 11 nebo 12"_cp, " nic neměnit"_cp},
        "Přepiš v pracovnících údaj ZPŮSOB VÝPOČTU hrubé mzdy"_cp);
    if (choice == static_cast<int>(GrossMethodRewrite::Nothing)) return;
    ReopenFile();
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        if (RewriteGrossMethod(rec_, static_cast<GrossMethodRewrite>(choice))) WriteRecord(n);
    }
    Redraw();
    ShowMessage("Hotovo");
}

void TfPr::i1Click() {
    const std::string period = WorkAccountPeriod();
    ReopenFile();
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        if (NoteWorkAccountPeriod(rec_, period)) WriteRecord(n);
    }
    Redraw();
}

namespace {
// The prompt of the drive of an export, with the letters of the drives present.
std::string DrivePrompt() {
    std::string letters;
    for (char c : DriveLetters()) {
        if (!letters.empty()) letters += ",";
        letters += c;
    }
    return "Označení disku ("_cp + letters + "): ";
}

// The drive answered: its letter, "c" when left empty.
std::string AnsweredDrive(std::string_view answer) {
    const std::string drive = RemoveBlanks(answer);
    return drive.empty() ? std::string("c") : drive.substr(0, 1);
}

// A drive that is not on this machine would lead nowhere: the message, and
// false.
bool DriveUsable(const std::string& drive) {
    if (DrivePresent(drive[0])) return true;
    ShowMessage("Disk "_cp + drive + ": není k dispozici, soubor nevytvořen."_cp);
    return false;
}
}  // namespace

void TfPr::j1Click() {
    const std::string parFile = DataPath("do.par");
    std::string drive = RemoveBlanks(ParGet(parFile, "DOCHAZKA_disk"));
    if (drive.empty()) drive = "c";
    // A letter the station does not map is asked for again unless the data
    // folder's own place is taken for it.
    do {
        if (!AskValues(20, 5, NoHelp, {DrivePrompt(), drive}, "UMÍSTĚNÍ VÝSTUPNÍHO SOUBORU"_cp)) return;
        drive = AnsweredDrive(DialogResults(1));
    } while (!DrivePlaceMapped(drive + ":\\" + std::string(kTerminalExportFolder)));
    ParSet(parFile, "DOCHAZKA_disk", drive);
    if (!DriveUsable(drive)) return;
    const std::string folder = drive + ":\\" + std::string(kTerminalExportFolder);
    ForceFolders(folder);
    std::string content;
    ReopenFile();
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        if (const std::optional<tTerminalPin> pin = TerminalPinOf(rec_))
            content.append(reinterpret_cast<const char*>(&*pin), sizeof(tTerminalPin));
    }
    const std::string path = folder + std::string(kTerminalExportFile);
    if (const int rc = WriteWholeFile(path, content); rc != 0)
        ShowMessage(FileNotWrittenText(rc, path));
}

void TfPr::exportClick() {
    const std::string parFile = DataPath("mz.par");
    std::string drive = RemoveBlanks(ParGet(parFile, "DOCH_disk"));
    if (drive.empty()) drive = "c";
    std::string folder = ParGet(parFile, "DOCH_adres");
    do {
        if (!AskValues(20, 5, NoHelp, {DrivePrompt(), drive, "Adresář :"_cp, folder + std::string(70, ' ')},
                       "UMÍSTĚNÍ VÝSTUPNÍHO SOUBORU"_cp))
            return;
        drive = AnsweredDrive(DialogResults(1));
        folder = UpperCz(RemoveBlanks(DialogResults(2)));
        if (!folder.empty()) {
            if (folder.front() == '\\') folder.erase(0, 1);
            if (folder.empty() || folder.back() != '\\') folder += '\\';
        }
    } while (!DrivePlaceMapped(drive + ":\\" + folder));
    ParSet(parFile, "DOCH_disk", drive);
    ParSet(parFile, "DOCH_adres", folder);
    if (!DriveUsable(drive)) return;
    if (!folder.empty()) ForceFolders(drive + ":\\" + folder);
    ReopenFile();
    const std::vector<tAttendanceExportItem> items = AttendanceExportItems();
    const std::string path = drive + ":\\" + folder + std::string(kPcExportFile);
    if (const int rc = WriteWholeFile(path, AttendanceExportContent(items)); rc != 0) {
        ShowMessage(FileNotWrittenText(rc, path));
        return;
    }
    ShowMessage("Vytvořen soubor "_cp + path);
}

namespace {

// The holidays on weekdays of the month: the calendar is asked for each day
// only when the month has one.
// The shift plans opened for the look-ups of one command and closed with it.
class OpenedShiftPlans {
public:
    OpenedShiftPlans() : plans_(OpenCodeList(kShiftPlanWindow)) {}
    ~OpenedShiftPlans() {
        if (plans_) plans_->Finish();
    }
    OpenedShiftPlans(const OpenedShiftPlans&) = delete;
    OpenedShiftPlans& operator=(const OpenedShiftPlans&) = delete;

    std::optional<tShiftPlan> Find(std::string_view key) {
        if (!plans_) return std::nullopt;
        const int row = plans_->FindKey(key);
        if (row < 1 || row > plans_->GetRowCount()) return std::nullopt;
        plans_->ReadRecord(row);
        tShiftPlan plan{};
        const std::span<char> buffer = plans_->RecordBuffer();
        if (buffer.size() != sizeof plan) return std::nullopt;
        std::memcpy(&plan, buffer.data(), sizeof plan);
        return plan;
    }

private:
    TfSoub* plans_;
};

}  // namespace

void TfPr::k1Click() {
    const std::string remembered = JobGetIn(DataPath(""), "MZDY_CIP");
    AttendanceMonthPeriod period;
    std::string answer;
    // A period no month file can be named for gets the message and the
    // dialog again.
    for (;;) {
        if (!AskValues(20, 5, NoHelp,
                       {"       měsíc MM : "_cp, "  ", "         rok RR : ", "  ",
                        "Nahrát jen pracovníky s čipem?(A,N)"_cp, remembered + " "},
                       "Vytvořit soubor na období"_cp))
            return;
        const int month = StrToIntLoose(DialogResults(1)), year = StrToIntLoose(DialogResults(2));
        answer = UpperCz(RemoveBlanks(DialogResults(3))).substr(0, 1);
        if (month >= 1 && month <= 12 && year >= 0 && year <= 99) {
            period.month = FormatNumZero("@@", month);
            period.year = FormatNumZero("@@", year);
            period.days = AttendanceMonthDays(month, year);
            break;
        }
        ShowMessage("Chybné období: měsíc musí být 01 až 12 a rok dvoumístný."_cp);
    }
    JobSetIn(DataPath(""), "MZDY_CIP", answer);
    period.holiday = WeekdayHolidays(period.month, period.year, period.days);
    const std::string name = AttendanceMonthFileName(period.month, period.year);
    const std::string path = DataPath(name);
    if (FileSizeRetry(path) > 0 && !AskYesNo(0, 0, "POZOR, SOUBOR UŽ EXISTUJE, PŘEPSAT?"_cp)) return;
    ReopenFile();
    const std::vector<tAttendanceDay> employees = AttendanceMonthItems(answer == "A", period.month, period.year);
    AttendanceMonthContent content;
    {
        OpenedShiftPlans plans;
        content = AttendanceMonthRecords(employees, period, [&plans](std::string_view key) { return plans.Find(key); });
    }
    for (const std::string& m : content.messages) ShowMessage(m);
    // The whole file in one step: never seen half-written.
    if (const int rc = WriteWholeFile(path, content.bytes); rc != 0) {
        ShowMessage(FileNotWrittenText(rc, name));
        return;
    }
    ShowMessage("Soubor "_cp + name + " vytvořen."_cp);
}

void TfPr::dobaClick() {
    FixedTermPeriod period = DefaultFixedTermPeriod(DateWithoutDots(TodayText()));
    if (!AskCheckedValues(20, 5, NoHelp, {"Od DDMMRR :                ", period.from, "Do DDMMRR :", period.to},
                          "Konec prac.poměru v období"_cp,
                          {PairKind{.pair = 1, .kind = ValueKind::kDate6}, PairKind{.pair = 2, .kind = ValueKind::kDate6}}))
        return;
    period = {RemoveBlanks(DialogResults(1)).substr(0, 6), RemoveBlanks(DialogResults(2)).substr(0, 6)};
    OpenReport("PR55", 80);
    ReopenFile();
    std::vector<tEmployee> employees;
    employees.reserve(static_cast<std::size_t>(RowCount));
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        employees.push_back(rec_);
    }
    WriteFixedTermList(employees, period);
    CloseReport();
    ShowReport("PR55");
}

void TfPr::narozkyClick() {
    const std::string thisYear = YymmddToYyyymmdd(SwapDate6(ParseDate6(TodayText()))).substr(0, 4);
    std::string year;
    // A year the ages cannot be reckoned from gets the message and the dialog again.
    for (;;) {
        if (!AskValues(20, 5, NoHelp, {"Rok ve tvaru RRRR", thisYear}, "Narozeniny v roce"_cp)) return;
        year = RemoveBlanks(DialogResults(1));
        if (year.size() == 4 && year.find_first_not_of("0123456789") == std::string::npos && year[0] != '0') break;
        ShowMessage("Rok musí být čtyřmístný."_cp);
    }
    OpenReport("PR_nar", 80);
    PrintBirthdays(StrToIntLoose(year));
    CloseReport();
    ShowReport("PR_nar");
}

void TfPr::G1Click() {
    const CardKeyNames keys = LoadCardKeyNames();
    if (!keys.listFound) ShowMessage("Nenašel jsem číselník"_cp);
    if (FileChanged()) SortEmployees();
    OpenReport("PR09", 80);
    ReopenFile();
    // Fields 1 to 110 of the record (index 0 unused).
    const std::size_t count = std::max<std::size_t>(Fields.size(), 111);
    std::vector<std::string> labels(count), values(count);
    int page = 0;
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        if (IsDeletedEmployee(rec_)) continue;
        UnpackRecord();
        for (std::size_t i = 1; i < Fields.size(); ++i) {
            labels[i] = Fields[i].Label;
            values[i] = Fields[i].Value;
        }
        WritePersonalCard(labels, values, keys, ++page);
    }
    CloseReport();
    ShowReport("PR09");
}

}  // namespace zido
