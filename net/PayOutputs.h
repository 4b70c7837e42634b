// The pay outputs of the net-wage run, printed from the month's payroll
// sheets "ml.dta": the payslips with their total payslips, the wage-cost
// estimate and the name index (report "MZ71"), the payslips as text files
// for electronic distribution, the cash pay list ("MZ72") and the signature
// list ("MZ72P"), and the list of postal orders ("MZ74").
//
// Each is a step of the run and reads the run's context (period, key
// names, company record). A failure comes back in the program's own words;
// what was written before it stays.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "net/NetRun.h"
#include "services/common/Result.h"
#include "services/common/legalyears.h"

namespace zido {

// ---- payslips ----

// The four layouts of the payslips: one payslip across the page; the
// payslip and its copy side by side; four different payslips on a sheet
// (two by two); two different ones side by side on a whole sheet.
enum class PayslipLayout { kSingle = 1, kDouble = 2, kFourPerSheet = 3, kTwoSideBySide = 4 };

struct PayslipChoice {
    PayslipLayout layout = PayslipLayout::kSingle;
    int perSheet = 1;  // layouts 1 and 2: payslips one below the other on a sheet (1 or 2)
};

// The working-time account's values of the month that the payslips show,
// "mzkpd.wrk" of the working folder, where the account's sorted listing
// writes it; the run erases it before the listing is made anew.
inline constexpr std::string_view kWorkingTimeFile = "mzkpd.wrk";

// Asks for the layout (and for layouts 1 and 2 the payslips per sheet) and
// prints the payslips. Esc or the close box on either question, or the end
// of the program asked for meanwhile, prints nothing and fails the step
// without a message.
Status PrintPayslips(const tNetRunContext& run);
// Prints the payslips in the given layout: the report "MZ71", the protocols
// "mz71_zap.txt" (negative lines) and "mz71_302.txt" (health bases below
// the minimum wage), the index "mz71.kli"; in layouts 1 and 2 with one
// payslip per sheet also the electronic payslips.
Status PrintPayslipsAs(const tNetRunContext& run, const PayslipChoice& choice);

// The protocol of the employees whose health-insurance base stayed below
// the minimum wage, in the working folder.
inline constexpr std::string_view kLowHealthBaseProtocol = "mz71_302.txt";
// Shows that protocol in the report viewer when it names an employee (a
// line between its first line, the date, and its last): the accountant
// tops their base up through wage type 16. True when it was shown.
bool ShowLowHealthBases();

// The employer's insurance of an employee estimated from the sums of the
// payslip (index: payroll-sheet key): social insurance (key 401). A
// company whose sickness-insurance percentage is above 3 is in the scheme
// of the higher sickness insurance and pays that scheme's rate.
double EstimatedEmployerSocial(const std::array<double, 404>& k, const LegalYears& years, int year, int month,
                               double companySicknessRate = 0);

// ---- electronic payslips ----

// The folder of the month's electronic payslips under the working folder.
std::string PayslipFolder(std::string_view yyyymm);
// Cuts the payslip report into one text file per payslip in
// "VYPLATY\<YYYYMM>\": "<personal number>_<name>.txt". All pages of one
// payslip go into its one file; the pages that are not a payslip of a
// person (the wage-cost estimate, the name index) into "XXXXX.txt"; total
// payslips into no file. The files are plain text even while the report is
// scrambled. A personal number that is not only digits and letters A to Z
// gets no file, and the failure names it.
Status SplitPayslipsToFiles(std::string_view reportFile, std::string_view yyyymm);

// ---- pay list and signature list ----

inline constexpr std::array<int, 12> kDenominations = {5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1};

struct CashBreakdown {
    double halere = 0;                 // the part below one crown
    std::array<int, 13> counts{};      // per denomination (the 13th stays 0)
};
// The notes and coins that make up the amount, starting at the
// denomination `first` (5000 when it is none of them).
CashBreakdown DenominationBreakdown(double amount, int first);
// The first denomination set by the data folder's "MZ.PAR" key "MZCM72_A".
int FirstDenomination();

Status PrintPayList(const tNetRunContext& run);
Status PrintSignatureList(const tNetRunContext& run);

// ---- postal orders ----

// The post's fee of one order of the amount in the run's year.
double PostalOrderFee(double amount, const LegalYears& years, int year);
Status PrintPostalOrders(const tNetRunContext& run);

}  // namespace zido
