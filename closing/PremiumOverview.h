// The premium and benefit overview of the month ("MZSP", "PŘEHLED O VÝŠI
// POJISTNÉHO A VYPLACENÝCH DÁVKÁCH"): a text version of the employer's
// monthly overview for the social-security administration, the month's
// record of "mzszp09.dta", the month's key file "mzsp<MM><YY>.dta" read by
// the graphical overview form, and the amount to remit of that key file in
// the levy account "SOCP".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "closing/CentreRecap.h"
#include "registers/MzFma.h"
#include "services/common/Result.h"

namespace zido {

inline constexpr std::string_view kPremiumOverviewReport = "MZSP";
inline constexpr int kPremiumOverviewWidth = 80;

struct tPremiumInputs {
    const tKeyTotals* totals = nullptr;
    long double social = 0;  // the company's social insurance, rounded
    int month = 0, year = 0;
    tCompany company{};
    tFirmReportData firm{};
};

// The figures of the overview.
struct tPremiumFigures {
    long double base = 0, sickness = 0, benefits = 0, difference = 0, compensation = 0, toPay = 0;
    int count = 0, paidDays = 0;
};
tPremiumFigures PremiumFiguresOf(const tPremiumInputs& in, int count, int paidDays);

// The name of the month's key file ("mzsp0326.dta"); for month 0 December
// of the year before.
std::string PremiumKeyFileName(int month, int year);
// The company's identifiers as the overview shows them: dots when none.
std::string PreparedVariableSymbol(std::string_view symbol);
std::string PreparedIco(std::string_view ico);

std::vector<std::string> PremiumOverviewLines(const tPremiumInputs& in, const tPremiumFigures& f);

// The whole overview; the account "SOCP" appended is told through
// `appended`.
Status PrintPremiumOverview(const tPremiumInputs& in, bool& appended);

}  // namespace zido
