// The employer's insurance of the year month by month: "mzszp09.dta", which
// the month closing fills (the social premium, the benefits and the wage
// compensation of the premium overview, the health premium of the health
// insurers' overview), and its annual overview "MZODV03", which the levy
// list prints.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/common/Handover.h"
#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
// One month of the year's insurance, record m - 1 for month m.
struct tPremiumMonth {
    Real48 socialPremium;
    Real48 healthPremium;
    Real48 benefits;
    Real48 compensation;  // the wage compensation for sickness
    PStr<30> text;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tPremiumMonth, 55);

inline constexpr std::string_view kPremiumMonthsFile = "mzszp09.dta";
inline constexpr std::string_view kAnnualOverviewReport = "MZODV03";
inline constexpr int kAnnualOverviewWidth = 132;

// The half of the wage compensation for sickness that the employer takes
// off the premium, rounded up to crowns: before 2011 every employer, from
// 2011 only one in the scheme of the premium act (company's sickness
// percentage above 3); otherwise 0.
long double HalfCompensationDeducted(long double compensation, int year, long double companySicknessPercent);

// The lines of the annual overview of the twelve months.
std::vector<std::string> AnnualOverviewLines(const std::vector<tPremiumMonth>& months, std::string_view year,
                                             long double companySicknessPercent);

// The levy list's "Roční přehled soc.poj.a zdrav.poj.": prints and shows
// the overview of the processing stage's year.
Status PrintAnnualInsuranceOverview(long double companySicknessPercent);

// The levy list's menu entry (Ctrl+R) runs it through this hand-over.
inline constexpr Handover<void()> kAnnualInsuranceOverview{"TfMZOdv.I1Click"};
void InstallAnnualInsuranceOverview();

}  // namespace zido
