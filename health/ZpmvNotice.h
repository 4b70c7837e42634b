// The payer's notice for the health insurer of the Ministry of the Interior
// ("OZNÁMENÍ PLÁTCE O PLATBÁCH POJISTNÉHO"): the overview writes one line
// per employee of that insurer into "zpmv.wrk"; at its end the notice is
// printed as the report "MZZPMV" from that file, the file is erased and the
// keys of "pzpmv.dta" are set, from which the insurer's payment-overview
// page fills itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registers/MzFma.h"
#include "services/common/Result.h"

namespace zido {

inline constexpr std::string_view kZpmvWorkFile = "zpmv.wrk";
inline constexpr std::string_view kZpmvKeysFile = "pzpmv.dta";
inline constexpr std::string_view kZpmvReport = "MZZPMV";
inline constexpr int kZpmvReportWidth = 78;

// Whether the insurer's name (as shown) names the interior ministry's
// insurer: "MIN" without diacritics in capitals, beginning at one of its
// first 17 characters.
bool IsInteriorMinistryInsurer(std::string_view shownName);
// One line of the work file: the birth number, the name, the bases and the
// premiums of a row.
std::string ZpmvLine(std::string_view birthNo, std::string_view name, long double bases, long double premiums);

// The sums of the notice.
struct tZpmvTotals {
    int lines = 0;
    long double bases = 0, premiums = 0;
};
// The report's lines from the work file's lines, and their sums.
std::vector<std::string> ZpmvNoticeLines(const std::vector<std::string>& workLines, const tCompany& c, int month,
                                         int year, tZpmvTotals& totals);

// The notice when the work file holds more than 2 bytes: the report, the
// work file erased and the keys set in the key-file cache (written back by
// the overview). `today`: 'DD.MM.YYYY'.
Status PrintZpmvNotice(const tCompany& c, int month, int year, std::string_view today);

}  // namespace zido
