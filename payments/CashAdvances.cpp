/*
 * Pays the month's advances from the standing items, as a cash list with notes and coins or
 * together with a payment order. The menu in TfMZZAL sets the mode of the shared TfMZZAL65 object,
 * whose FormActivate filters the items into a sort by pay point and personal number. The sorted
 * records go one by one to AdvanceList, which prints a row when the employee changes and carries
 * the sums up through three levels. For payment by order, the company's data and the period must
 * stand in the shared run context before MakeWagePaymentOrder is called.
 */
#include "payments/CashAdvances.h"

#include <array>
#include <cstring>

#include "employees/EmployeeItems.h"
#include "net/NetDataFiles.h"
#include "net/NetRunWindow.h"
#include "net/PayOutputs.h"
#include "net/PaySheets.h"
#include "payments/WageOrder.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/filesort.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr std::string_view kAdvanceReport = "MZ65";
constexpr int kPageLines = 64;
constexpr HelpTopic kAdvanceHelp{"\\mz8\\mz", "Zálohová listina"_cpv};

#pragma pack(push, 1)
// Packed because the sort gets the record by its size and compares the key as text from offset 0.
struct tAdvanceSortRecord {
    PStr<7> key;  // pay point "@@" and personal number
    Real48 amount;
};
#pragma pack(pop)

// One level of the sums (employee, pay point, firm): the counts of the
// twelve denominations and the empty column, the halíře and the total.
struct Level {
    std::array<long long, 13> counts{};
    double halere = 0;
    double total = 0;

    // Clears this level after adding it, so the next employee or pay point starts from zero and no
    // sum is carried up twice.
    void AddTo(Level& next) {
        for (std::size_t i = 0; i < counts.size(); ++i) next.counts[i] += counts[i];
        next.halere += halere;
        next.total += total;
        *this = {};
    }
};

// Prints the sorted advances with control breaks: levels_[0] collects the open employee,
// levels_[1] the pay point, levels_[2] the firm. Records must come in key order, and End must
// follow the last one, because the last employee is still unprinted then. The stage is held by
// reference and must outlive the list.
class AdvanceList {
public:
    AdvanceList(const tProcessingStage& stage) : stage_(stage) {}
    void Row(const Level& level, std::string_view payPoint, std::string_view personalNo, std::string_view name,
             bool total);
    void PageHead();
    void Employee(pay::EmployeeTable& employees);
    void PayPointTotal(pay::EmployeeTable& employees);
    void Take(const tAdvanceSortRecord& record, pay::EmployeeTable& employees);
    void End(pay::EmployeeTable& employees);
    pay::PrintedAmounts amounts;

private:
    const tProcessingStage& stage_;
    std::array<Level, 3> levels_{};
    int page_ = 0, lines_ = 0;
    bool any_ = false;
    std::string personalNo_, payPoint_;
};

void AdvanceList::PageHead() {
    ++page_;
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine("");
    ReportLine(pay::ReportHeading() + Spaces(88) + "L:" + IntToStrWidth(page_, 2) + "    D:" + TodayText());
    ReportLine("");
    ReportLine("");
    ReportLine(Spaces(40) + "ZÁLOHOVÁ LISTINA ZA MĚSÍC "_cp + stage_.month.str() + "/" + stage_.year.str());
    ReportLine("");
    ReportLine("VM OsČ   Jméno"_cp + Spaces(25) +
               " Podpis          Záloha   5000 2000 1000 500 200 100  50  20  10   5   2   1    HAL "_cp);
    ReportLine(std::string(131, '-'));
    lines_ = 9;
}

void AdvanceList::Row(const Level& level, std::string_view payPoint, std::string_view personalNo,
                      std::string_view name, bool total) {
    // Page 0 means that nothing is printed yet, so the first row brings its own heading.
    if (page_ == 0 || lines_ > kPageLines) PageHead();
    const std::string who = total ? std::string() : std::string(personalNo) + " " + std::string(name);
    std::string line = std::string(payPoint) + " " + std::string(personalNo) + " " + FitText(name, 30) +
                       " ........... " + amounts.Format("#### ###.##-", level.total, who);
    // The first three columns are one character wider for the headings 5000, 2000 and 1000. The
    // thirteenth count is summed but not printed; four spaces stand in its place.
    for (std::size_t i = 0; i < 12; ++i) line += FormatNum(i < 3 ? "#####" : "####", level.counts[i]);
    line += Spaces(4) + FormatNum("####.##", level.halere);
    ReportLine("");
    ReportLine(line);
    lines_ += 2;
}

void AdvanceList::Employee(pay::EmployeeTable& employees) {
    Level& mine = levels_[0];
    // The notes and coins of the employee's whole advance; the totals add
    // these up rather than splitting their own sums again.
    const CashBreakdown b = DenominationBreakdown(mine.total, kDenominations.front());
    // Two employees with 500 each thus need two notes of 500 in the pay point's total, not one of
    // 1000.
    for (std::size_t i = 0; i < 13; ++i) mine.counts[i] = b.counts[i];
    mine.halere = b.halere;
    const tEmployee* e = employees.Find(personalNo_);
    // The blanks for an unknown employee are a temporary that lives only until Row returns, so Row
    // must not keep the view.
    Row(mine, payPoint_, personalNo_, e ? e->name.view() : std::string_view(Spaces(30)), false);
    mine.AddTo(levels_[1]);
}

// The open employee is closed first, since its sums are not yet in the pay point's level. The new
// page at the end starts the next pay point, or holds the firm's total when End makes the call.
void AdvanceList::PayPointTotal(pay::EmployeeTable& employees) {
    Employee(employees);
    Row(levels_[1], payPoint_, Spaces(5), "SOUČET ZA VM"_cp, true);
    levels_[1].AddTo(levels_[2]);
    PageHead();
}

void AdvanceList::Take(const tAdvanceSortRecord& record, pay::EmployeeTable& employees) {
    const std::string key = PadText(record.key.view(), 'L', ' ', 7);
    const std::string payPoint = key.substr(0, 2), personalNo = key.substr(2);
    // A change is settled before the new key is stored, because the rows printed here still need
    // the old pay point and number. A new pay point is tested first, as its total also closes the
    // employee. Items of keys 340 and 341 for one employee, say 3000 and 2000, share a sort key
    // and become one row of 5000.
    if (any_ && payPoint != payPoint_) PayPointTotal(employees);
    else if (any_ && personalNo != personalNo_) Employee(employees);
    any_ = true;
    payPoint_ = payPoint;
    personalNo_ = personalNo;
    levels_[0].total += static_cast<double>(static_cast<long double>(record.amount));
}

void AdvanceList::End(pay::EmployeeTable& employees) {
    if (any_) {
        PayPointTotal(employees);
        Row(levels_[2], "  ", Spaces(5), "SOUČET ZA PODNIK"_cp, true);
    } else if (page_ == 0) {
        // Without any advance the report still gets one page with the heading.
        PageHead();
    }
}

// The period of the advances; nothing when it cannot be read (told), which
// ends the action: without it there is no month to pay.
std::optional<tProcessingStage> AdvanceStage() {
    std::optional<tProcessingStage> read = ReadStageTold();
    if (!read) return std::nullopt;
    tProcessingStage stage = *read;
    // An empty month stands for a period not yet set: January of the current year is used, in this
    // copy only, and nothing is written back.
    if (stage.month.str().empty()) {
        stage.stage = "CM";
        stage.month = "01";
        stage.year = TodayText().substr(8, 2);
        stage.step = '0';
    }
    return stage;
}

}  // namespace

// One object serves the whole run, so mode keeps its last value and is set before each
// FormActivate.
TfMZZAL65& fMZZAL65() {
    static TfMZZAL65 window;
    return window;
}

std::vector<std::string> TfMZZAL65::FormActivate() {
    std::vector<std::string> unpaid;
    const std::optional<tProcessingStage> stage = AdvanceStage();
    if (!stage) return unpaid;
    std::vector<tStandingItem> items;
    {
        // The lock covers the reading only; the file is free again while the list is sorted and
        // the user looks at it.
        ScopedDataLock lock(DataPath("ps.dta"), "R");
        items = ReadDataRecords<tStandingItem>("ps.dta");
    }
    pay::EmployeeTable employees;
    OpenReport(kAdvanceReport, kAdvanceListWidth);
    AdvanceList list(*stage);
    // The report is already open here, so each early return from this point on closes it first.
    if (Status opened = employees.Open(true); !opened) {
        CloseReport();
        if (!opened.error().empty()) ShowMessage(opened.error());
        return unpaid;
    }
    SortParams params;
    params.recordSize = sizeof(tAdvanceSortRecord);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            for (const tStandingItem& item : items) {
                const std::string personalNo = UpperCz(PadText(item.personalNo.view(), 'L', ' ', 5));
                // Zero and negative amounts are left out, as are items with the personal number
                // 00000.
                if ((item.key != 340 && item.key != 341) || personalNo == "00000" || !(item.amount.value() > 0))
                    continue;
                const tEmployee* e = employees.Find(personalNo);
                if (mode == 2 && e && e->payMethod != 0) {
                    // Those paid to an account get the payment order; those
                    // paid by postal order would get nothing at all.
                    if (e->payMethod != 1) unpaid.push_back(personalNo);
                    continue;
                }
                tAdvanceSortRecord r{};
                // An employee not found in the table goes under pay point 00.
                r.key = (e ? FormatNumZero("@@", e->payPoint) : std::string("00")) + personalNo;
                r.amount = item.amount;
                sort.Add(&r);
            }
        },
        LessByText(0, 7),
        [&](tSrtRecord& sort) {
            tAdvanceSortRecord r{};
            while (sort.Next(&r)) list.Take(r, employees);
        });
    if (!sorted.ok()) {
        CloseReport();
        ShowMessage(sorted.message);
        return unpaid;
    }
    list.End(employees);
    CloseReport();
    list.amounts.Tell(kAdvanceReport);
    ShowReport(kAdvanceReport);
    return unpaid;
}

TfMZZAL& fMZZAL() {
    static TfMZZAL window;
    return window;
}

void TfMZZAL::FormActivate() {
    const auto help = [](int, std::string&) { ShowHelpTopic(kAdvanceHelp); };
    const int chosen =
        ChooseFromList(10, 10, help, {" V hotovosti "_cp, " Platebním příkazem "_cp}, " Zálohy "_cp);
    // Each answer other than 1 or 2 leaves without paying anything.
    if (chosen == 1) {
        fMZZAL65().mode = 1;
        fMZZAL65().FormActivate();
        return;
    }
    if (chosen != 2) return;
    // The bank connection of the orders is the company's: it is shown to be
    // checked before anything is paid.
    TfMzFma& company = fMzFma();
    company.LoadCompany();
    company.EditRecord();
    // The cancelled state and the record are both taken before Finish. When a stored record exists
    // it is read again first, so the copy holds what the file holds.
    const bool cancelled = company.Cancelled();
    if (!cancelled && company.GetRowCount() >= 1) company.ReadRecord(1);
    const tCompany copy = company.Record();
    company.Finish();
    if (cancelled) return;
    // The order is paid from the company's account as confirmed here, for
    // the month being processed.
    const std::optional<tProcessingStage> stage = AdvanceStage();
    if (!stage) return;
    tNetRunContext& run = fMZCM().Context();
    run.companyCopy = copy;
    run.currentMonth = stage->month.str();
    run.currentYear = stage->year.str();
    // The cash list comes before the order, and the numbers it returns are reported before the
    // order is made.
    fMZZAL65().mode = 2;
    const std::vector<std::string> unpaid = fMZZAL65().FormActivate();
    if (!unpaid.empty()) {
        std::string numbers;
        for (const std::string& n : unpaid) numbers += (numbers.empty() ? "" : ", ") + n;
        ShowMessage("Zálohy pracovníků s výplatou poštovní poukázkou nejsou ani na zálohové listině, ani na "_cp
                    "platebním příkazu; vyplaťte je jinak: "_cp +
                    numbers);
    }
    fMZCM73().key = kAdvanceKey;
    if (Status paid = MakeWagePaymentOrder(fMZCM73()); !paid) ShowMessage(paid.error());
}

// Only the call is registered; the window object is created when the action first runs.
void InstallCashAdvances() { Modules().Register(handover::kAdvances, [] { fMZZAL().FormActivate(); }); }

}  // namespace zido
