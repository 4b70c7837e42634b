// The gross-wage listing of a period by the cost centre written on each
// line (menu item 13, report "MZ51" with its CSV copy): every line of the
// period, the recapitulation by key of each cost centre with the
// indicative estimate of the insurance (keys from 300 up marked
// " POUZE ORIENTAČNÍ ÚDAJ", at the rates of the period's last month), and
// the overall recapitulation. The month loop is the listing by job
// order's (MZOPIS50.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "reports/MZOPIS50.h"
#include "services/common/Result.h"
#include "services/cp.h"

namespace zido {

inline constexpr std::string_view kCentreListingReport = "MZ51";
inline constexpr std::string_view kEstimateMark = " POUZE ORIENTAČNÍ ÚDAJ"_cpv;

// The rates of the estimate, of the law of the period's last month.
struct tEstimateRates {
    long double employeeSocial = 0, employerSocial = 0, health = 0;
};
// From the legal table; the employer's rate of the higher sickness scheme
// when the company's levy rate is above 3 %. A missing table is the
// failure.
Result<tEstimateRates> EstimateRatesOf(const tListingPeriod& period, long double companySicknessRate);

// Writes "MZ51" (not shown). `printVariant` asks the variant once lines
// were selected: 2 ("Jen součty") prints the recapitulations alone. False
// without a report when a file cannot be read or the sort failed.
Status WriteCentreListing(const tListingPeriod& period, const tReportContext& context, const tEstimateRates& rates,
                          const std::function<int()>& printVariant);

class TfMZOPIS51 {
public:
    inline static constexpr std::string_view kCaption = "Přehledy HM "_cpv;
    void delej();
};
TfMZOPIS51& fMZOPIS51();

}  // namespace zido
