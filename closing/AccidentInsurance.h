// The statutory accident insurance of the quarter: the month's assessment
// base of the company ("mzzapo.dta") and of every cost centre
// ("mzzapos.dta") kept by month; at the end of a quarter the premium by the
// per-mille rate of the station ("MZPROMIL"), posted to the levy account
// "ZAPO" and printed as the protocol "MZZAPO".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "registers/MzFma.h"
#include "services/common/Handover.h"
#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
// "mzzapo.dta": the company's bases of months 1 to 12, one record.
struct tCompanyBases {
    Real48 month[12];
};
// "mzzapos.dta": one record per cost centre, the year's bases by month.
struct tCentreBases {
    PStr<5> centre;
    Real48 month[12];
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCompanyBases, 72);
ZIDO_RECORD_SIZE(tCentreBases, 78);

inline constexpr std::string_view kCompanyBasesFile = "mzzapo.dta";
inline constexpr std::string_view kCentreBasesFile = "mzzapos.dta";
inline constexpr std::string_view kAccidentReport = "MZZAPO";
inline constexpr std::string_view kAccidentRateSetting = "MZPROMIL";

inline bool QuarterEnds(int month) { return month % 3 == 0 && month >= 3 && month <= 12; }

// The question for the per-mille rate: given the stored text, it gives the
// text as the dialog leaves it. Registered by a caller that asks in its own
// way; otherwise the value form asks.
inline constexpr Handover<std::string(std::string_view stored)> kAccidentRateQuestion{"TfMZNR.AskAccidentRate"};
// Asks for the rate and keeps it in the station's settings; its text.
std::string AskAccidentRate();

// The quarter's premium: the base times the rate per mille rounded up to
// crowns, at least 100 crowns unless the rate is 0.
long double QuarterPremium(long double base, double ratePerMille);

// Sets the month's base of the centre (a centre met for the first time
// gets a record of its own); the record.
const tCentreBases& StoreCentreBase(std::vector<tCentreBases>& centres, std::string_view centre, int month,
                                    long double base);
// The quarter's line of a centre's insurance summary (unrounded, without
// the minimum of the company's premium).
std::string CentreQuarterLine(const tCentreBases& bases, int month, double ratePerMille);
// The sum of the quarter's three months ending with the month.
long double QuarterBase(const Real48 (&months)[12], int month);

// The lines of the protocol "MZZAPO" of the quarter ending with the month.
std::vector<std::string> AccidentProtocolLines(const tCompany& company, const tCompanyBases& bases, int month,
                                               int year, double ratePerMille, long double premium);

// The bases as stored: the centres' file made empty in January; the
// company's record zero when the file is empty or missing.
Status ReadCentreBases(int month, std::vector<tCentreBases>& centres);
Status ReadCompanyBases(tCompanyBases& bases);

}  // namespace zido
