// The recapitulation by cost centre ("MZ99", "Rekapitulace ML dle střed."):
// the month's payroll-sheet lines added up by key for every cost centre,
// for every group of centres sharing their first three characters, for
// every group sharing their first two, and for the company, each total
// printed with the social and health insurance it implies. The run leaves
// the per-centre work files of the apportioning ("ml89.wrk", "ml90.wrk",
// "ml91.wrk"), the employer's insurance of the month for the accounting
// ("MZZP", "MZSP") and, through the accident insurance, the tax levies and
// the premium overview hung on it, the month's levy accounts.
//
// Everything the run writes is computed anew from "ml.dta" and written in
// place of the earlier content (a file whole, a levy account's amount, a
// month's slot), so that the step done again after a kill gives the files
// of a run never interrupted.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Handover.h"
#include "services/common/Result.h"

namespace zido {

class LegalYears;
struct tClosingContext;

inline constexpr std::string_view kCentreRecapReport = "MZ99";
inline constexpr int kCentreRecapWidth = 120;
// Keys 1 to 400 are the lines' keys; 401 to 403 are computed from them.
inline constexpr int kRecapKeys = 404;
using tKeyTotals = std::array<long double, kRecapKeys>;

// The employer's rates of the closing month.
struct tRecapRates {
    long double social = 0;     // the employer's social insurance
    long double rescuers = 0;   // on key 89
    long double risky = 0;      // on key 93
    long double discount = 0;   // taken off key 92
    long double health = 0;     // keys 401 to 403
};
// The rates of the month from the legal table; a base whose own rate the
// year does not know yet (rescuers before 2023, risky work before 2025) is
// charged at the employer's usual rate.
tRecapRates RecapRatesOf(const LegalYears& law, long double employerSocialRate, int year, int month);

// Adds one line to the centre's totals: its amount to its key, and for keys
// 302 and 303 the health insurance of the line, rounded up, to keys 401 to
// 403. A key outside 1 to 400 is left out.
void AddRecapLine(tKeyTotals& t, int key, long double amount, long double healthRate);

// The social insurance of a group, unrounded.
long double GroupSocialInsurance(const tKeyTotals& t, const tRecapRates& r);
// The social insurance of the company, each part rounded up to crowns.
long double CompanySocialInsurance(const tKeyTotals& t, const tRecapRates& r);
// The summary lines of a total with its social insurance s.
std::vector<std::string> InsuranceSummaryLines(const tKeyTotals& t, long double s);

// Whether the key's total is printed in the closing year (the keys of
// benefits abolished by 2021 are still added up but not shown).
bool RecapKeyPrinted(int key, int year);

// Called before each write of the step with its running number from 1:
// the tests end the program there to see the step done again.
inline constexpr Handover<void(int)> kCentreRecapWrite{"PrintCentreRecap.Write"};
void BeforeRecapWrite();

// Step E of the closing. Returns its failure; the levy accounts and files
// written before it are written again when the step is done again.
Status PrintCentreRecap(tClosingContext& c);

}  // namespace zido
