// The net-wage run window: the main window's "Čisté mzdy" shows it, and its
// activation is the whole run. A menu of two actions; the checks of the
// processing state "MZRozpr.dta" (an unfinished month closing refuses, a
// finished one moves the period to the next month); the run-wide tables of
// tNetRunContext from the union dues (code list 51) and the payroll-sheet
// keys (code list 60); the chart-of-accounts check; the company data
// confirmed in its edit window; then every step in its order, each between
// its protocol lines and in its flash window, each finished step recorded by
// its letter in "MZRozpr.dta".
//
// The run holds the write lock of "MZRozpr.dta" from its first read to its
// end, so that no other station opens the gross wages of the month (or a
// second run, or the month closing) while the run works on them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/NetRun.h"
#include "net/RunKeyTables.h"
#include "registers/Cis60.h"
#include "services/common/ProcessingStage.h"
#include "services/common/Result.h"
#include "services/common/legalyears.h"
#include "services/cp.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/ProcessSteps.h"

namespace zido {

// The help topics of the net-wage run's menu: its two actions.
inline constexpr HelpTopic kNetWagesHelp{"\\mz8\\mz", "Čisté mzdy"_cpv};
inline constexpr HelpTopic kPaymentSplitHelp{"\\mz8\\mz", "Přerozdělení plat.přík.z čistých mezd"_cpv};

// The steps of the run and the two actions around it, in the run's order.
enum class NetRunStepId : int {
    CostCentres,       // MZ09
    Merge,             // MZ01, 'A'
    Computation,       // MZCM70, 'B'
    Postings,          // MZ10, 'C'
    Payslips,          // MZCM71, 'D'
    PayList,           // MZCM72
    SignatureList,     // MZCM72P, 'E'
    WageOrder,         // MZCM73, 'F'
    PostalOrders,      // MZCM74, 'G'
    DeductionOrders,   // MZCM78, 'H'
    CategoryReport,    // MZCM76, 'I'
    SickLeave,         // MZCM37, '0': the run is complete
    PaymentSplit,      // the menu's second action
    DiscountDropouts,  // the listing of the discount's dropouts at the end
};
inline constexpr int kNetRunStepCount = 14;

// One entry of the step table (the mechanism shared with the month closing).
using NetRunStep = ProcessStep<tNetRunContext>;

using NetRunSteps = std::array<NetRunStep, kNetRunStepCount>;

// The run's last step: the slip listings of the month ('MM', 'YYYY'),
// registered by the sick-leave subsystem; without it the step only records
// its letter.
namespace handover {
inline constexpr Handover<Status(std::string_view month, std::string_view year)> kNetRunSlipListings{
    "TfMZCM37.NetRunListings"};
// Step C: the month's accounting entries of the run's payroll sheets,
// registered by the accounting interface; without it the step only records
// its letter.
inline constexpr Handover<Status(tNetRunContext& run)> kPayrollPostings{"MZ10.BuildPayrollPostings"};
// Step D, before the payslips: the working-time account's month totals
// "mzkpd.wrk" of the month ('MM', 'YYYY'), written by the account's sorted
// listing; registered by the working-time account.
inline constexpr Handover<Status(std::string_view month, std::string_view year)> kWorkingTimeMonthTotals{
    "TfMzHM_KPD.I1Click"};
}
// The steps as the program has them.
NetRunSteps DeliveredNetRunSteps();

// Records a finished step: stage "CM" and the letter in "MZRozpr.dta" (the
// period as the file holds it). False after the message when the file
// cannot be used.
bool SetNetRunStep(char letter);

// The run-wide tables (each filled anew): the union-dues bands by
// FillUnionDues (false ends the program: "Číselník ROH je příliš dlouhý"),
// and the payroll-sheet keys as ReadSheetKeys reads them (a list that cannot
// be read is shown and the run goes on) with the record of key 241 rebuilt
// in code list 60 unless its debit account begins with "336". The accounts
// of ReadSheetKeys come back.
std::vector<std::string> FillSheetKeys(tNetRunContext& run, bool books);
// The listed accounts missing from the chart of accounts, each shown as
// " Účet <account> není v C10".
void CheckAccounts(const std::vector<std::string>& accounts);

// The run's check of the month's gross wages before its first step: wages
// that the automat made before days they should leave out were entered are
// named, and the run goes on only when the user says so (the gross wages'
// F7 makes them anew).
bool WagesStandAsTheAutomatWouldMakeThem();
// The run's check of the month's averages: the sick-leave lines whose slip
// has no average (LinesOfSlipsWithoutAverage) and the lines paid from an
// average of 0 (LinesPaidFromZeroAverage), whose compensation would be paid
// as 0, are named with the card's field where the probable earnings go,
// and the run goes on only when the user says so. A slip file that cannot
// be read whole stops the run, naming it.
bool AveragesOfTheMonthStand();

class TfMZCM {
public:
    TfMZCM();

    // The main window clears the run-once flag before each showing.
    void ClearRunOnce() { runOnce_ = false; }
    // The activation: the whole run. Whether it ended as it should: false
    // when a step failed or the run was refused or stopped before its end;
    // true when it went through, or when nothing was chosen.
    bool FormActivate();

    tNetRunContext& Context() { return run_; }
    // The step table (tests replace the work of a step).
    NetRunSteps steps;

private:
    // The run after the menu's first action; false when it ended early.
    void Process();
    bool RunStep(NetRunStepId id, bool books);
    void AtTheEnd();
    bool ConfirmCompany(const LegalYears& table, int year, int month);

    tNetRunContext run_;
    bool runOnce_ = false;
    // The last run went through all its steps.
    bool ranToTheEnd_ = false;
    // The reports made before the run's first step.
    std::size_t reportsBefore_ = 0;
};

// The message at the end of a run that went through all its steps: the
// month, the employees computed and the reports made (each named once).
std::string NetRunDoneText(std::string_view month, std::string_view year, int employees,
                           const std::vector<std::string>& reports);

// The one run window of the program.
TfMZCM& fMZCM();

// Offers the run to the main window's "Čisté mzdy".
void InstallNetWageRun();

}  // namespace zido
