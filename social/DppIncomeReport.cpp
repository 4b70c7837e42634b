#include "social/DppIncomeReport.h"

#include <cmath>
#include <optional>
#include <utility>

#include "closing/ClosingFiles.h"
#include "closing/MzNar.h"
#include "employees/EmployeeScramble.h"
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
#include "ui/dialogs/Vyber_.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido {

namespace {

constexpr int kFirstReportedEnd = 202407;  // agreements ended before July 2024 are not reported
constexpr int kHeaderLines = 6;
constexpr std::string_view kColumns =
    "Por. Osč   Jméno                          Rodné č.   Dat.přij Dat.nást DPP do     KódZP DPP     částka   Akce"_cpv;

// The surname and the first name: the runs before and after the first
// blank or comma, within the first 30 characters.
void SplitDppName(std::string_view name, std::string& surname, std::string& firstName) {
    surname.clear();
    firstName.clear();
    int part = 0;
    for (std::size_t i = 0; i < name.size() && i < 30 && part < 2; ++i) {
        const char c = name[i];
        if (c == ' ' || c == ',') {
            ++part;
            continue;
        }
        (part == 0 ? surname : firstName) += c;
    }
}

std::string BirthNumberOf(const tEmployee& e) {
    const std::string suffix = CutBlanks(e.birthNoSuffix.view());
    if (!suffix.empty() && (suffix[0] == 'X' || suffix[0] == 'x')) {
        std::string assigned = e.assignedBirthNo.str();
        if (const std::size_t slash = assigned.find('/'); slash != std::string::npos) assigned.erase(slash, 1);
        return RemoveBlanks(assigned).substr(0, 10);
    }
    const std::string d = PadText(e.birthDate.view(), 'L', ' ', 8);
    std::string month = d.substr(2, 2);
    if (e.sex == 1 && !month.empty() && month[0] >= '0' && month[0] <= '4') month[0] = static_cast<char>(month[0] + 5);
    return RemoveBlanks(d.substr(6, 2) + month + d.substr(0, 2) + suffix).substr(0, 10);
}

int PageLength() {
    const int lines = Settings().PageLines;
    return lines > 0 ? lines : 64;
}

struct tDppList {
    int page = 0;
    int lines = 100;
    long double total = 0;
};

void PrintDppPageHeader(tDppList& list, const tDppPeriod& period) {
    ++list.page;
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine("");
    ReportLine(ReportTitleLine(list.page, HeaderDate::kNoBlank, 78));
    ReportLine("");
    ReportLine(Spaces(45) + "SEZNAM - HLÁŠENÍ PŘÍJMŮ DPP za období "_cp + FormatNumZero("@@", period.month) + "/" +
               FormatNumZero("@@@@", period.year));
    ReportLine(kColumns);
    ReportLine(std::string(132, '='));
    list.lines = kHeaderLines;
}

std::string KindText(const tDppPerson& p) {
    switch (p.action) {
        case 2: return " 2 příjem + nástup"_cp;
        case 3: return " 3 příjem + skončení"_cp;
        default: return p.afterEnd ? " 1 příjem po skončení"_cp : " 1 příjem"_cp;
    }
}

}  // namespace

int DppMonthOf(std::string_view ddmmyyyy) {
    const std::string d = RemoveBlanks(ddmmyyyy);
    if (d.size() != 8) return 0;
    return StrToIntLoose(d.substr(4, 4)) * 100 + StrToIntLoose(d.substr(2, 2));
}

bool DppReportable(const tEmployee& e, const tDppPeriod& period) {
    if (!e.activityKind.view().starts_with("11")) return false;
    // An agreement without an end date still runs.
    const int end = DppMonthOf(e.leaveDate.view());
    if (end != 0 && end < kFirstReportedEnd) return false;
    return period.Key() >= DppMonthOf(e.hireDate.view());
}

tDppPerson PrepareDppEmployee(const tEmployee& e, const std::vector<tHealthInsurer>& insurers,
                              const tDppPeriod& period, long double income) {
    tDppPerson p;
    p.personalNo = e.personalNo.str();
    p.name = e.name.str();
    SplitDppName(e.name.view(), p.surname, p.firstName);
    p.birthNumber = BirthNumberOf(e);
    p.birthDate = StoredDateToIso(e.birthDate.view());
    p.birthPlace = CutBlanksRight(e.birthPlace.view());
    p.birthName = CutBlanksRight(e.birthName.view());
    p.sex = e.sex == 1 ? "Z" : "M";
    for (const tHealthInsurer& i : insurers)
        if (StrToIntLoose(i.insurerNo.view()) == e.healthInsurer) {
            p.insurerCode = RemoveBlanks(i.insurerCode.view());
            break;
        }
    const std::string citizenship = UpperCz(CutBlanks(e.citizenship.view()));
    p.citizenship = citizenship.empty() ? std::string("CZ") : citizenship.substr(0, 2);
    const std::string kind = PadText(e.activityKind.view(), 'L', ' ', 5);
    p.agreementCode = AgreementCode(kind);
    p.hireDate = e.hireDate.str();
    p.startDate = std::string(EmploymentStart(e));
    p.leaveDate = e.leaveDate.str();
    p.income = income;
    const int end = DppMonthOf(e.leaveDate.view());
    p.afterEnd = end != 0 && period.Key() > end;
    p.action = 1;
    if (period.Key() == DppMonthOf(p.startDate)) p.action = 2;
    if (end != 0 && period.Key() == end) p.action = 3;

    // The dates the form carries: the administration refuses a filing
    // whose date is none.
    const auto missing = [&p](const std::string& text) { p.missingDates += (p.missingDates.empty() ? "" : ", ") + text; };
    if (p.birthDate.empty()) missing(MissingDateText("datum narození"_cpv, {{"Dat.nar.", e.birthDate.view()}}));
    if (StoredDateToIso(p.startDate).empty())
        missing(MissingDateText("datum nástupu"_cpv,
                                {{"Dat.nást."_cpv, e.startDate.view()}, {"Dat.přij."_cpv, e.hireDate.view()}}));
    if (DppLeavingWritten(p) && StoredDateToIso(p.leaveDate).empty())
        missing(MissingDateText("datum ukončení"_cpv, {{"Dat.prop.", e.leaveDate.view()}}));
    return p;
}

bool DppLeavingWritten(const tDppPerson& p) { return p.afterEnd || p.action == 3; }

bool DppLeftOut(const tDppPerson& p) { return p.afterEnd && std::fabs(p.income) < 0.00009L; }

void WriteDppForm(XmlWriter& x, int sequence, const tDppPerson& p, const tDppPeriod& period,
                  std::string_view companyName, std::string_view ico, std::string_view varSymbol) {
    const std::string number = std::to_string(sequence);
    x.Open(0, "formularVpdpp", {{"poradoveCislo", number}});
    x.Open(0, "hlavicka");
    x.Element(0, "obdobiMesic", FormatNumZero("@@", period.month));
    x.Element(0, "obdobiRok", FormatNumZero("@@@@", period.year));
    x.Element(0, "kodOssz", RemoveBlanks(PadText(varSymbol, 'L', ' ', 3).substr(0, 3)));
    x.Close(0, "hlavicka");
    x.Open(0, "zamestnavatel");
    x.Element(0, "nazev", CutBlanksRight(companyName));
    x.Element(0, "ico", RemoveBlanks(ico));
    x.Element(0, "vs", RemoveBlanks(varSymbol));
    x.Close(0, "zamestnavatel");
    x.Open(0, "zamestnanec");
    x.Element(0, "prijmeni", RemoveBlanks(p.surname));
    x.Element(0, "jmeno", RemoveBlanks(p.firstName));
    x.Element(0, "rodneCislo", RemoveBlanks(p.birthNumber));
    x.Element(0, "datumNarozeni", p.birthDate);
    x.ElementIfAny(0, "mistoNarozeni", p.birthPlace);
    x.Element(0, "pohlavi", p.sex);
    x.ElementIfAny(0, "rodnePrijmeni", p.birthName);
    x.Element(0, "kodZdravotniPojistovny", p.insurerCode);
    x.Element(0, "statniObcanstvi", RemoveBlanks(p.citizenship));
    x.Close(0, "zamestnanec");
    x.Open(0, "vykazPrijmu");
    x.Element(0, "akce", std::to_string(p.action));
    x.Element(0, "zamestnaniOd", StoredDateToIso(p.startDate));
    if (DppLeavingWritten(p)) x.Element(0, "zamestnaniDo", StoredDateToIso(p.leaveDate));
    if (p.action == 1 && p.afterEnd) x.Element(0, "prijemPoSkonceni", "1");
    x.Element(0, "kodDpp", p.agreementCode);
    if (period.year >= 2025) x.Element(0, "zmr", "0");
    x.Element(0, "prijmyZuctovane",
              p.income < 0.1L ? std::string("0")
                              : RemoveBlanks(FormatNum("@##########", Real48(std::round(p.income)))));
    x.Close(0, "vykazPrijmu");
    x.Close(0, "formularVpdpp");
}

std::string DppListLine(int sequence, const tDppPerson& p) {
    return FormatNum("####", Real48(static_cast<long double>(sequence))) + " " + p.personalNo + " " +
           PadText(p.name, 'L', ' ', 30) + " " + PadText(p.birthNumber, 'L', ' ', 10) + " " + p.hireDate + " " +
           p.startDate + " " + p.leaveDate + "    " + PadText(p.insurerCode, 'L', ' ', 3) + "   " + p.agreementCode +
           " " + FormatNum("### ### ###", Real48(std::round(p.income))) + "  " + KindText(p);
}

void RunDppIncomeReport() {
    // The period: the processing month offered; Esc takes what is shown.
    const tProcessingStage stage = ReadStageForDisplay();
    AskValues(40, 15, NoHelp,
              {"                měsíc (MM) : "_cp, stage.month.str(), "                rok (RRRR) : ", stage.year.str()},
              "Výkaz příjmů DPP za období "_cp);
    tDppPeriod period;
    period.month = StrToIntLoose(DialogResults(1));
    period.year = static_cast<int>(StrToFloatLoose(DialogResults(2)));
    if (period.month < 1 || period.month > 12) {
        ShowMessage("Měsíc "_cp + CutBlanks(DialogResults(1)) + " neexistuje, zadejte 01 až 12."_cp);
        return;
    }
    if (period.year < 1900 || period.year > 2999) {
        ShowMessage("Rok "_cp + CutBlanks(DialogResults(2)) + " není platný."_cp);
        return;
    }

    // The company's first record: name, IČO and the variable symbol.
    std::vector<tCompany> companies;
    if (Status s = ReadRecords(DataPath(TfMzFma::CompanyFile()), companies); !s) {
        ShowMessage(s.error());
        return;
    }
    const tCompany firm = companies.empty() ? tCompany{} : companies.front();

    // The incomes of the year: the current record for the processing year,
    // the year's archive for another.
    const std::string record = period.year == StrToIntLoose(stage.year.view())
                                   ? std::string("mlnar.dta")
                                   : "Mlnr" + FormatNumZero("@@@@", period.year) + ".dta";
    if (record != "mlnar.dta" && FileSizeRetry(DataPath(record)) < 0) {
        ShowMessage("Pro rok "_cp + FormatNumZero("@@@@", period.year) + " není archiv mezd "_cp + DataPath(record) +
                    ", výkaz nelze sestavit."_cp);
        return;
    }

    const std::string employeeFile = DataPath(std::string(kCurrentEmployeeFile));
    ScopedDataLock lock(employeeFile, "R");
    std::vector<tEmployee> employees;
    if (Status s = ReadRecords(employeeFile, employees); !s) {
        ShowMessage(s.error());
        return;
    }
    if (employees.empty()) return;
    std::vector<tHealthInsurer> insurers;
    if (Status s = ReadRecords(DataPath("zdravpoj.dta"), insurers); !s) ShowMessage(s.error());

    const std::optional<XmlOutput> out = AskXmlOutput(
        {.keyPrefix = "PRVPDPP", .caption = "UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU"_cpv, .shownName = "vpdpp", .blankName = "vpdpp"});
    if (!out) return;

    TfMzNar& nar = fMzNar();
    for (const Status& s : nar.OpenList(record))
        if (!s) ShowMessage(s.error());
    XmlWriter x;
    x.Open(0, "podaniVpdpp", {{"xmlns", kDppNamespace}});
    OpenReport(kDppReport, kDppReportWidth);
    tDppList list;
    int sequence = 1;
    std::string refused;
    const tRecordTable::ReadAhead run = nar.ReadInSequence();
    for (tEmployee e : employees) {
        if (ScrambleSwitch()) UnscrambleEmployee(e);
        if (!DppReportable(e, period)) continue;
        if (Status s = nar.LoadEmployee(e.personalNo.view()); !s) {
            ShowMessage(s.error());
            nar.Finish();
            CloseReport();
            return;
        }
        const tYearTable& t = std::as_const(nar).Table();
        const long double income = static_cast<long double>(t.At(period.month, 107)) +
                                   static_cast<long double>(t.At(period.month, 109)) +
                                   static_cast<long double>(t.At(period.month, 187));
        const tDppPerson p = PrepareDppEmployee(e, insurers, period, income);
        if (DppLeftOut(p)) continue;
        if (!p.missingDates.empty()) {
            refused += "\r\nOs.č. "_cp + p.personalNo + " " + CutBlanksRight(p.name) + ": " + p.missingDates;
            continue;
        }
        WriteDppForm(x, sequence, p, period, firm.companyName.view(), firm.ico.view(), firm.socialVarSymbol.view());
        if (list.page == 0 || list.lines > PageLength()) PrintDppPageHeader(list, period);
        ReportLine(DppListLine(sequence, p));
        ++list.lines;
        list.total += p.income;
        ++sequence;
    }
    nar.Finish();
    x.Close(0, "podaniVpdpp");
    ReportLine("");
    ReportLine("Hlášený příjem celkem :"_cp + Spaces(64) + FormatNum("### ### ### ### Kč"_cp, Real48(list.total)));
    CloseReport();
    // A form without its dates would have the whole filing refused: none is
    // written until the records hold them.
    if (!refused.empty()) {
        ShowMessage("Výkaz příjmů DPP nelze podat, soubor "_cp + out->file + " se nevytváří:"_cp + refused);
        return;
    }
    // A filing without a form is refused by the administration: none is
    // written.
    if (sequence == 1) {
        ShowMessage("Za období "_cp + FormatNumZero("@@", period.month) + "/" + FormatNumZero("@@@@", period.year) +
                    " není koho hlásit, soubor "_cp + out->file + " se nevytváří."_cp);
        return;
    }
    if (int rc = x.WriteTo(out->file)) {
        ShowMessage(OutputWriteFailure(rc, out->file, ", výkaz nebyl vytvořen."_cp));
        return;
    }
    ShowReport(kDppReport);
    OfferSubmission("Vytvořen soubor "_cp + out->file, "Načíst do e-podání ČSSZ "_cp);
}

void InstallDppIncomeReport() { Modules().Register(handover::kDppIncomeReport, [] { RunDppIncomeReport(); }); }

}  // namespace zido
