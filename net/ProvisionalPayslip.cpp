#include "net/ProvisionalPayslip.h"

#include <cmath>
#include <cstring>
#include <set>

#include "employees/EmployeeItems.h"
#include "employees/MinimumHealthBase.h"
#include "employees/MzPS.h"
#include "gross/ProvisionalPayslip.h"
#include "gross/WageLine.h"
#include "net/NetWorkArea.h"
#include "net/RunKeyTables.h"
#include "net/WorkFile.h"
#include "registers/CodeList.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/csv.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::string_view kReportName = "mzvypll";
constexpr int kReportWidth = 80;

template <class Record>
std::vector<Record> RecordsOfFile(std::string_view name, Status& status) {
    std::string bytes;
    const std::string path = DataPath(name);
    if (FileSizeRetry(path) <= 0) return {};
    if (int rc = ReadWholeFile(path, bytes)) {
        status = Status::Failed("Soubor "_cp + std::string(name) + " nelze přečíst (chyba "_cp + std::to_string(rc) +
                                "), výplatní lístek nelze stanovit."_cp);
        return {};
    }
    return RecordsOfBytes<Record>(bytes);
}

// The run-wide tables as the net-wage run takes them at its start: the
// payroll-sheet keys (code list 60), the union-dues bands (code list 51;
// a list too long for the run gives its first bands here) and the company
// record.
Result<tNetRunContext> PreviewContext(const tGrossMonthValues& month) {
    tNetRunContext run;
    run.currentMonth = month.month;
    run.currentYear = month.year;
    Result<std::vector<std::string>> keys = ReadSheetKeys(run, false);
    if (!keys) return keys.status();
    FillUnionDues(run);
    Status status;
    const std::vector<tCompany> company = RecordsOfFile<tCompany>(TfMzFma::CompanyFile(), status);
    if (!status) return status;
    if (!company.empty()) {
        run.companyCopy = company.front();
    } else {
        // The company record as the company window first writes it: the
        // initial values of its fields.
        Result<std::string> initial = PackRecordTexts(kCompanyFields, {});
        if (!initial) return initial.status();
        std::memcpy(static_cast<void*>(&run.companyCopy), initial.value().data(), sizeof(tCompany));
    }
    return run;
}

// The personal numbers computed together with the employee, as the run
// computes them together: his own, his second number, and those of the
// employees whose second number he is.
std::set<std::string> ComputedTogether(const tEmployee& employee, Status& status) {
    const std::string own = UpperCz(CutBlanksRight(employee.personalNo.view()));
    std::set<std::string> numbers{own};
    auto secondOf = [](const tEmployee& e) { return UpperCz(CutBlanks(ListValue("OSC2", e.linkText.view(), ";"))); };
    const std::string second = secondOf(employee);
    if (!second.empty() && second != "00000") numbers.insert(second);
    for (const tEmployee& e : RecordsOfFile<tEmployee>(kCurrentEmployeeFile, status))
        if (secondOf(e) == own) numbers.insert(UpperCz(CutBlanksRight(e.personalNo.view())));
    return numbers;
}

tSheetLine WorkLine(std::string_view personalNo, int key, int sequence, Real48 amount, std::string_view centre,
                    std::string_view text) {
    tSheetLine line{};
    line.personalNo = UpperCz(personalNo);
    line.key = static_cast<std::uint16_t>(key);
    line.sequence = static_cast<std::uint8_t>(sequence);
    line.amount = amount;
    line.costCentre = FitText(centre, 5);
    line.text = FitText(text, 20);
    return line;
}

// The work lines of the employees from the month's gross-wage lines and
// their standing items, as the merge of the run makes them.
std::vector<tSheetLine> WorkLinesOf(const std::set<std::string>& numbers, int year, Status& status) {
    std::vector<tSheetLine> work;
    auto ours = [&](std::string_view personalNo) { return numbers.count(UpperCz(CutBlanksRight(personalNo))) > 0; };
    for (const tWageLine& w : RecordsOfFile<tWageLine>(kWageLineFile, status)) {
        if (IsDeletedLine(w) || !ours(w.personalNo.view())) continue;
        ForEachSheetAmount(w, [&](int key, Real48 amount) {
            if (key <= kSheetKeys - 1) work.push_back(WorkLine(w.personalNo.view(), key, 0, amount, w.costCentre.view(), w.jobOrder.view()));
        });
    }
    // The standing items are read under the read lock of their file; the
    // run's first step clears the amounts of key 282 from 2005 on.
    ScopedDataLock lock(DataPath(kStandingItemsFile), "R");
    for (const tStandingItem& item : RecordsOfFile<tStandingItem>(kStandingItemsFile, status)) {
        if (!EntersWorkFile(item) || !ours(item.personalNo.view())) continue;
        if (item.key > kSheetKeys - 1 || (item.key == 282 && year >= 2005)) continue;
        work.push_back(WorkLine(item.personalNo.view(), item.key, item.sequence, item.amount, item.costCentre.view(),
                                item.costCentre.view()));
    }
    return work;
}

// The mark of a key in the report.
std::string_view MarkOf(int key) {
    switch (key) {
        case 68: case 89: case 90: case 91: case 92: return "INF";
        case 320: case 324: case 329: case 333: return "D+";
        case 311: case 314: return "FO";
        case 332: case 300: return "D-";
        case 180: case 185: case 195: case 199: case 201: case 202: case 280: case 380: return "**";
        case 334: case 335: case 336: return "*D";
        case 87: case 301: case 302: case 306: case 307: case 315: case 316: case 317: return "*";
        default: return key >= 281 && key <= 299 ? "!" : "";
    }
}

std::string Amount(double x) { return FormatNumZero("#######.##-", Real48(x)); }

std::vector<std::string> ReportLines(const tProvisionalPayslip& p, const tGrossMonthValues& month) {
    const tEmployee& e = month.currentEmployee;
    std::vector<std::string> lines;
    lines.push_back(".Předběžné stanovení částky k přijetí pro osč.:"_cp + e.personalNo.str() + " - " + e.name.str());
    lines.push_back("Není zohledněn případný příjem v měsíci z druhého prac.poměru a přesné srážky exekucí"_cp);
    lines.push_back(std::string(80, '-'));
    const bool employerTaxPart = StrToIntLoose(month.year) <= 2020;
    for (const auto& [key, amount] : p.keys) {
        if (key < 1 || key > 400) continue;
        if (!employerTaxPart && (key == 311 || key == 314)) continue;
        // The sheet keeps a few keys of 0 for its printouts; of those only
        // the tax after credits is listed here.
        if (std::abs(amount) < 0.0001 && key != 334) continue;
        lines.push_back(FormatNum("###", Real48(key)) + " " + FitText(month.keyNames[static_cast<std::size_t>(key)], 24) +
                        " : " + Amount(amount) + std::string(MarkOf(key)));
    }
    lines.push_back("*** Součet srážek z příjmů   : "_cp + Amount(p.deductions));
    lines.push_back("*** Částka k přijetí  ***    : "_cp + Amount(p.netPay) + "***");
    return lines;
}

}  // namespace

Result<tProvisionalPayslip> ComputeProvisionalPayslip(const tGrossMonthValues& month) {
    tProvisionalPayslip p;
    const tEmployee& employee = month.currentEmployee;
    const std::string country = UpperCz(RemoveBlanks(employee.insuranceCountry.view()));
    if (!country.empty() && country.substr(0, 2) != "CZ") {
        p.foreign = true;
        p.messages.push_back("Cizí státní příslušník-pro výplatní lístek proveďte čisté mzdy"_cp);
        return p;
    }
    Result<tNetRunContext> run = PreviewContext(month);
    if (!run) return run.status();
    Status status;
    const std::set<std::string> numbers = ComputedTogether(employee, status);
    std::vector<tSheetLine> work = WorkLinesOf(numbers, StrToIntLoose(month.year), status);
    if (!status) return status;
    Result<tNetPreview> computed = ComputeWithoutWriting(run.value(), std::move(work));
    if (!computed) return computed.status();
    const std::string own = UpperCz(CutBlanksRight(employee.personalNo.view()));
    for (const tSheetLine& line : computed->sheet)
        if (line.personalNo.view() == own) p.keys[line.key] += static_cast<double>(line.amount.value());
    p.messages = std::move(computed->messages);
    auto key = [&](int k) { return p.keys.count(k) ? p.keys.at(k) : 0.0; };
    p.deductions = key(380);
    p.netPay = key(385) + key(390) + key(400);
    const auto amount = [&](int k) { return static_cast<long double>(key(k)); };
    p.healthBase = static_cast<double>(AssessedHealthBase(amount));
    const int year = StrToIntLoose(month.year);
    for (const auto& [k, value] : p.keys)
        if (IsMinimumBaseDayKey(k, year)) p.minimumDaysOut += value;
    p.lines = ReportLines(p, month);
    return p;
}

void PreviewPayslip() {
    tGrossMonthValues& month = GrossMonth();
    Result<tProvisionalPayslip> p = ComputeProvisionalPayslip(month);
    if (!p) {
        ShowMessage(p.error());
        return;
    }
    for (const std::string& m : p->messages) ShowMessage(m);
    if (p->foreign) return;
    OpenReport(kReportName, kReportWidth);
    for (const std::string& line : p->lines) ReportLine(line);
    CloseReport();
    ShowReport(kReportName);
    month.previewHealthBase = p->healthBase;
    month.previewDaysOut = p->minimumDaysOut;
}

void InstallProvisionalPayslip() { Modules().Register(handover::kProvisionalPayslip, [] { PreviewPayslip(); }); }

}  // namespace zido
