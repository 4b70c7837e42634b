// The lists of the employees paid in cash: the pay list with the notes and
// coins of every amount ("MZ72") and its twin, the signature list ("MZ72P"),
// each with totals per pay point and for the company.
#include <algorithm>
#include <cmath>

#include "net/PayOutputs.h"
#include "net/PaySheets.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// Walks the payroll-sheet lines once and prints one row behind: an employee's amount is held until
// a line with another number or pay point arrives, and the end of the lines flushes the last one.
// Printed sums move up a level, from employee to pay point to company, and are cleared on the way.
// Both lists take this same path, and a flag chooses the layout. The notes and coins come from
// DenominationBreakdown, starting at the denomination that FirstDenomination reads from MZ.PAR.
constexpr int kCashKey = 400;

// One level of the sums: halíře, amount, thirteen counts.
struct Level {
    double halere = 0;
    double amount = 0;
    std::array<double, 13> counts{};

    // Clears this level after adding it, so it must be printed first. Counts are added as they
    // stand and halíře are not carried into coins: three employees with 0.50 each total 1.50 in
    // the halíře column.
    void AddTo(Level& next) {
        next.halere += halere;
        next.amount += amount;
        for (std::size_t i = 0; i < counts.size(); ++i) next.counts[i] += counts[i];
        *this = {};
    }
};

// One object serves one Run: the page number and the company sums are not reset afterwards.
class CashList {
public:
    CashList(const tNetRunContext& run, bool signatures) : run_(run), signatures_(signatures) {}
    Status Run();

private:
    void PageHead();
    void PrintLevel(const Level& level, std::string_view payPoint, std::string_view personalNo,
                    std::string_view name, bool total);
    void PrintEmployee(const std::string& next);
    void PrintPayPointTotal(const std::string& nextPersonalNo, const std::string& nextPayPoint);

    const tNetRunContext& run_;
    bool signatures_;
    // Index 1 holds the employee, 2 the pay point, 3 the company.
    std::array<Level, 4> levels_{};
    int page_ = 0, lineCount_ = 0;
    // The employee and pay point whose amount is held but not yet printed.
    std::string employee_, payPoint_;
    pay::EmployeeTable employees_;
    pay::PrintedAmounts amounts_;
};

void CashList::PageHead() {
    ++page_;
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine("");
    const std::string period = pay::MonthText(run_) + "/" + pay::YearText(run_);
    if (signatures_) {
        ReportLine(pay::ReportHeading() + Spaces(38) + "L:" + IntToStrWidth(page_, 2) + "    D:" + TodayText());
        ReportLine("");
        ReportLine("");
        ReportLine(Spaces(10) + "VÝPLATNÍ PODPISOVÁ LISTINA ZA MĚSÍC "_cp + period);
        ReportLine("");
        ReportLine("Podepisuji převzetí peněžní částky odpovídající částce k výplatě"_cp);
        ReportLine("uvedené na výplatním lístku."_cp);
        ReportLine("");
        ReportLine("VM OsČ   Jméno"_cp + Spaces(25) + " Podpis           ");
        ReportLine(std::string(80, '-'));
        lineCount_ = 10;
    } else {
        ReportLine(pay::ReportHeading() + Spaces(88) + " D:" + TodayText() + " L:" + IntToStrWidth(page_, 4));
        ReportLine("");
        ReportLine("");
        ReportLine(Spaces(40) + "VÝPLATNÍ LISTINA ZA MĚSÍC "_cp + period);
        ReportLine("");
        ReportLine("VM OsČ   Jméno"_cp + Spaces(25) +
                   " Podpis          Výplata   5000 2000 1000 500 200 100  50  20  10   5   2   1    HAL "_cp);
        ReportLine(std::string(131, '-'));
        lineCount_ = 8;
    }
}

void CashList::PrintLevel(const Level& level, std::string_view payPoint, std::string_view personalNo,
                          std::string_view name, bool total) {
    lineCount_ += 2;
    ReportLine("");
    std::string line = std::string(payPoint) + " " + std::string(personalNo) + " " + FitText(name, 30);
    const std::string who = total ? std::string() : std::string(personalNo) + " " + std::string(name);
    // An employee's row in the signature list shows dots to sign on and no amount; only its totals
    // show one.
    if (signatures_) {
        line += total ? " " + amounts_.Format("#### ###.##- ", level.amount, who)
                      : std::string(" ........................ ");
    } else {
        line += " ........... " + amounts_.Format("#### ###.##- ", level.amount, who);
        for (std::size_t i = 0; i < 13; ++i) line += FormatNum(i < 4 ? "#####" : "####", level.counts[i]);
        line += FormatNum("####.##", level.halere);
    }
    ReportLine(FitText(line, 132));
}

void CashList::PrintEmployee(const std::string& next) {
    const tEmployee* e = employees_.Find(employee_);
    // The station's page length ("LIMRAD", 64 when it names none).
    const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
    // Checked before an employee only, so a pay point total stays on the page of its last employee
    // even past the limit. With 64 lines the signature list starts at 10 and adds 2 per row, so 28
    // employees fit before the count of 66 forces a new page.
    if (lineCount_ > pageLines || page_ == 0) PageHead();
    PrintLevel(levels_[1], payPoint_, employee_, e ? e->name.view() : std::string_view(), false);
    levels_[1].AddTo(levels_[2]);
    employee_ = next;
}

// The held employee is printed first because that adds its amount to the pay point's sums. The new
// page at the end serves the next pay point or, after the last one, the company total.
void CashList::PrintPayPointTotal(const std::string& nextPersonalNo, const std::string& nextPayPoint) {
    PrintEmployee(nextPersonalNo);
    PrintLevel(levels_[2], payPoint_, Spaces(5), "SOUČET ZA VM"_cp, true);
    levels_[2].AddTo(levels_[3]);
    payPoint_ = nextPayPoint;
    PageHead();
}

Status CashList::Run() {
    pay::SheetLines sheets;
    if (Status s = pay::OpenReportOverSheets(signatures_ ? "MZ72P" : "MZ72", signatures_ ? 80 : 132, sheets,
                                             employees_, false);
        !s)
        return s;
    const int first = FirstDenomination();
    bool used = false;
    for (const tSheetLine& line : sheets.lines()) {
        // Written as a negated comparison so that a NaN amount is skipped too.
        if (line.key != kCashKey || !(line.amount > 0)) continue;
        const std::string no = pay::LineNumber(line);
        const std::string point = pay::PayPointText(line.sequence);
        if (!used) {
            used = true;
            employee_ = no;
            payPoint_ = point;
        }
        // Relies on the sheets being sorted with the pay point first and each employee's lines
        // together. The pay point is tested before the employee: PrintPayPointTotal already sets
        // employee_ to the new number, so the next test does not print a row twice.
        if (point != payPoint_) PrintPayPointTotal(no, point);
        if (no != employee_) PrintEmployee(no);
        const CashBreakdown b = DenominationBreakdown(line.amount, first);
        levels_[1] = {};
        levels_[1].amount = line.amount;
        levels_[1].halere = b.halere;
        for (std::size_t i = 0; i < 13; ++i) levels_[1].counts[i] = b.counts[i];
    }
    if (used) {
        // Nothing follows the last employee to trigger its printing, so it is flushed here, and
        // the company level is complete only after this call.
        PrintPayPointTotal(std::string(), payPoint_);
        PrintLevel(levels_[3], "  ", Spaces(5), "SOUČET ZA PODNIK"_cp, true);
    } else {
        PageHead();
        ReportLine("Žádný pracovník nemá mít výplatu v hotovosti"_cp);
    }
    CloseReport();
    amounts_.Tell(signatures_ ? "MZ72P" : "MZ72");
    return {};
}

}  // namespace

// A missing or unlisted setting falls back to the first entry of the table, so the result is
// always a listed denomination.
int FirstDenomination() {
    const int value = StrToIntLoose(ParGet(DataPath("MZ.PAR"), "MZCM72_A"));
    for (int d : kDenominations)
        if (d == value) return d;
    return kDenominations.front();
}

CashBreakdown DenominationBreakdown(double amount, int first) {
    CashBreakdown b;
    if (!(amount > 0)) return b;
    // In whole halíře, so that 8 765.50 is never taken for 8 765.49.
    const long long halere = std::llround(amount * 100.0);
    long long crowns = halere / 100;
    b.halere = static_cast<double>(halere % 100) / 100.0;
    // A `first` that is not in the table would never be met in the loop, so counting then starts
    // at once with the first entry.
    bool started = std::find(kDenominations.begin(), kDenominations.end(), first) == kDenominations.end();
    for (std::size_t i = 0; i < kDenominations.size(); ++i) {
        const int d = kDenominations[i];
        started = started || d == first;
        // Skipped denominations keep their place in counts, which the printed columns depend on.
        // With `first` 1000, an amount of 8 765.50 gives 8 notes of 1000 and leaves 765 crowns for
        // the entries after it.
        if (!started) continue;
        b.counts[i] = static_cast<int>(crowns / d);
        crowns %= d;
    }
    return b;
}

Status PrintPayList(const tNetRunContext& run) { return CashList(run, false).Run(); }
Status PrintSignatureList(const tNetRunContext& run) { return CashList(run, true).Run(); }

}  // namespace zido
