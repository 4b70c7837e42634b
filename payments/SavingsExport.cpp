#include "payments/SavingsExport.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "employees/Employee.h"
#include "employees/EmployeeScramble.h"
#include "net/SheetLine.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/ReplaceQuestion.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kPageLines = 64;
constexpr std::string_view kAmountMask = "########.##-";

struct tSavingsList {
    int page = 0;
    int lines = 0;
};

void PrintSavingsHeader(tSavingsList& list) {
    ++list.page;
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine("");
    ReportLine(PadText(Settings().MONPAR, 'L', ' ', 24) + Spaces(30) + "L:" +
               FormatNum("##", Real48(static_cast<long double>(list.page))) + " D:" + TodayText());
    ReportLine("");
    ReportLine(Spaces(10) + "VÝPIS KLÍČE ML 373 Z MĚSÍCE "_cp);
    ReportLine("");
    ReportLine("Osč   Jméno                          Rodné číslo     částka"_cp);
    ReportLine(std::string(68, '='));
    list.lines = 8;
}

// The pay day of the company record, "15" without one.
std::string PayDay() {
    std::vector<tCompany> companies;
    const std::string file = DataPath(TfMzFma::CompanyFile());
    ScopedDataLock lock(file, "R");
    if (ReadWholeRecords(file, companies) != 0 || companies.empty()) return "15";
    const std::string day = RemoveBlanks(companies.front().payday.view());
    return day.empty() ? std::string("15") : FormatNumZero("@@", StrToIntLoose(day));
}

}  // namespace

std::string SavingsFilePath() {
    std::string place;
    if (ReadWholeFile(DataPath(std::string(kSavingsPlaceFile)), place) == 0) {
        const std::size_t end = place.find_first_of("\r\n");
        place = CutBlanks(place.substr(0, end));
        if (!place.empty()) return place + std::string(kSavingsFile);
    }
    return DataPath(std::string(kSavingsFile));
}

std::string SavingsCreditDate(std::string_view confirmed) {
    std::string date(confirmed.substr(0, 6));
    if (date.size() >= 5 && date[4] == '0') date[4] = 'O';
    return date;
}

std::string SavingsBirthNumber(std::string_view ddmmyyyy, std::string_view suffix, bool woman) {
    const std::string d = PadText(ddmmyyyy, 'L', ' ', 8);
    std::string month = d.substr(2, 2);
    if (woman && month[0] >= '0' && month[0] <= '4') month[0] = static_cast<char>(month[0] + 5);
    return (d.substr(6, 2) + month + d.substr(0, 2) + "/" + std::string(suffix)).substr(0, 12);
}

void RunSavingsExport() {
    const tProcessingStage stage = ReadStageForDisplay();
    const std::string proposed = PayDay() + stage.month.str() + stage.year.str().substr(2, 2);
    // Esc asks for nothing to be done, as "N" does.
    if (!AskCheckedValues(10, 10, NoHelp, {"                DDMMRR : ", proposed, "Provést ? (A,N)"_cp, "A"},
                          " Výplaty připsat ke dni : "_cp, {PairKind{.pair = 1, .kind = ValueKind::kDate6}}))
        return;
    const std::string answer = CutBlanks(DialogResults(2));
    if (!answer.empty() && (answer[0] == 'N' || answer[0] == 'n')) return;
    // The file goes to the bank: it carries a day, never none.
    const std::string typed = RemoveBlanks(DialogResults(1));
    if (typed.empty() || typed == "000000" || TypedDate6Invalid(typed)) {
        ShowMessage("Soubor pro spoření se nezapíše: "_cp +
                    MissingDateText("datum připsání výplat"_cpv, {{"Výplaty připsat ke dni"_cpv, typed}}) + ".");
        return;
    }
    const std::string date = SavingsCreditDate(typed);

    // The savings program's folder must exist: a file under another name or
    // in another place would never reach it.
    const std::string target = SavingsFilePath();
    const std::size_t slash = target.find_last_of('\\');
    if (slash != std::string::npos && slash > 0 && !std::filesystem::is_directory(HostPath(target.substr(0, slash)))) {
        ShowMessage("Složka "_cp + target.substr(0, slash + 1) + " ze souboru "_cp + std::string(kSavingsPlaceFile) +
                    " neexistuje, soubor pro spoření se nezapíše."_cp);
        return;
    }

    // The savings program may not have taken the last file yet.
    if (!MayReplaceFiles({target})) return;

    std::vector<tSheetLine> lines;
    std::vector<tEmployee> employees;
    {
        const std::string sheets = DataPath(std::string(kSheetFile));
        const std::string people = DataPath(std::string(kCurrentEmployeeFile));
        ScopedDataLock sheetLock(sheets, "R");
        ScopedDataLock peopleLock(people, "R");
        ReadWholeRecords(sheets, lines);
        ReadWholeRecords(people, employees);
    }
    std::map<std::string, const tEmployee*> byNumber;
    for (const tEmployee& e : employees) byNumber.emplace(UpperCz(e.personalNo.str()), &e);

    std::vector<tSavingsItem> items;
    tSavingsList list;
    long double total = 0;
    OpenReport(kSavingsReport, kSavingsReportWidth);
    for (const tSheetLine& l : lines) {
        if (l.key != 373) continue;
        if (list.page == 0 || list.lines > kPageLines) PrintSavingsHeader(list);
        const std::string personalNo = UpperCz(l.personalNo.str());
        std::string name(30, ' '), birth(11, ' ');
        bool known = false;
        if (auto found = byNumber.find(personalNo); found != byNumber.end()) {
            tEmployee e = *found->second;
            if (ScrambleSwitch()) UnscrambleEmployee(e);
            name = PadText(e.name.view(), 'L', ' ', 30);
            birth = SavingsBirthNumber(e.birthDate.view(), e.birthNoSuffix.view(), e.sex == 1);
            known = true;
        }
        const long double amount = static_cast<long double>(l.amount);
        ReportLine(PadText(l.personalNo.view(), 'L', ' ', 5) + " " + name + " " + birth + " " +
                   FormatNum(kAmountMask, l.amount));
        ++list.lines;
        total += amount;
        tSavingsItem item{};
        std::string number = birth;
        if (const std::size_t s = number.find('/'); s != std::string::npos) number.erase(s, 1);
        item.birthNumber = known ? PadText(CutBlanks(number), 'L', ' ', 10) : std::string();
        item.creditDate = date;
        item.code = 11;
        item.amount = l.amount;
        items.push_back(item);
    }
    ReportLine("SOUČET"_cp + Spaces(43) + FormatNum(kAmountMask, Real48(total)));
    if (list.page == 0) {
        PrintSavingsHeader(list);
        ReportLine("Nejsou data.");
    }
    CloseReport();
    const std::string_view bytes(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(tSavingsItem));
    if (int rc = WriteWholeFile(target, bytes)) {
        ShowMessage(OutputWriteFailure(rc, target, ", soubor pro spoření nebyl zapsán."_cp));
        return;
    }
    ShowReport(kSavingsReport);
}

void InstallSavingsExport() { Modules().Register(handover::kSavingsExport, [] { RunSavingsExport(); }); }

}  // namespace zido
