// The gross-wage listings of a period, read from the month archives of the
// gross-wage lines ("mzhm" + YYYY + "." + MMM) with the month in progress
// read from "mzhm.dta" itself, and sorted:
// - "MZ50" (menu item 12), as tWageListingRow records: by job order, in
//   four variants (everything or totals only; by job order alone or with
//   its cost centres), the job orders chosen by star patterns, each job
//   order's total set against its wage limit in "zakran.dta", and the
//   recapitulation by key;
// - "MZ51" (menu item 13, MZOPIS51.h): by the cost centre of the line,
//   with a shorter key of its own.
// A listing writes no data file: the lines go from the sort straight into
// the report.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gross/MzHM.h"
#include "gross/WageLine.h"
#include "services/common/Result.h"
#include "services/cp.h"

namespace zido {

// The sort record of the listings: the sort key, then the whole line.
using tWageListingRow = tWageListingItem;

inline constexpr std::string_view kJobOrderListingReport = "MZ50";
inline constexpr std::string_view kNoWagesListed = "Nejsou žádné vykázané mzdy"_cpv;
inline constexpr std::string_view kAllJobOrders = "********************";

// The period as typed: "MMRRRR" each (month, then year).
struct tListingPeriod {
    std::string from, to;
    // "MM/RRRR - MM/RRRR" as the titles print it.
    std::string Text() const;
};

// The period asked in "Volba období" ("Od MMRRRR", "Do MMRRRR", each
// offered as blanks); false when left with Esc.
bool AskListingPeriod(tListingPeriod& period);

// The months of the period in order (year, month): within one year from the
// from-month to the to-month, across years through the years between; none
// when the to-year lies before the from-year.
std::vector<std::pair<int, int>> ListingMonths(const tListingPeriod& period);

// "mzhm" + year (4 digits) + "." + month (3 digits).
std::string GrossMonthArchive(int year, int month);

struct tReportContext;

// The processing period of the month in progress (its lines in "mzhm.dta").
struct tMonthInProgress {
    int year = 0, month = 0;
};
tMonthInProgress MonthInProgressOf(const tReportContext& context);

// Reads the lines of each month of the period, deleted lines left out, each
// with its year and month; the month in progress from "mzhm.dta" (under a
// read lock) when that holds a line, else from its archive. A month with no
// lines goes into `missing` ("Chybí období - MM/YYYY, ..."). A file that
// cannot be read is the failure, naming it.
using ListingLineSink = std::function<void(int year, int month, tWageLine& line)>;
Status ReadListingMonths(const tListingPeriod& period, const tMonthInProgress& current, std::string& missing,
                         const ListingLineSink& each);

// Line total: pairs 1 to 4, with the other amount when its key is 35 to 299.
long double ListingLineTotal(const tWagePair (&pairs)[8]);
inline long double ListingLineTotal(const tWageLine& line) { return ListingLineTotal(line.pairs); }
// The recapitulation by key, 0 to 400: days under the days key, hours under
// the key of the wage type's hours, the eight amounts under their keys (of
// a line, or of those of its fields a listing keeps).
using tKeyTable = std::vector<long double>;
inline constexpr int kListingKeys = 401;
void AddToKeyTable(tKeyTable& table, int daysKey, const Real48& days, int hoursKey, const Real48& hours,
                   const tWagePair (&pairs)[8]);
inline void AddToKeyTable(tKeyTable& table, const tWageLine& line, int hoursKey) {
    AddToKeyTable(table, line.daysKey, line.days, hoursKey, line.hours, line.pairs);
}

// The missing-month lines of a title: the first after five blanks, the
// continuations after twenty (at most three lines).
std::vector<std::string> MissingMonthLines(const std::string& missing);

// The job order as the listing groups it: without blanks, padded to 20.
std::string NormalisedJobOrder(std::string_view jobOrder);
// A typed pattern: without blanks, cut to 20 and padded with blanks, so
// that a typed number selects that job order.
std::string JobOrderPattern(std::string_view typed);

// What one run of the listing by job order chose.
struct tJobOrderChoice {
    tListingPeriod period;
    int variant = 1;                    // 1 to 4
    std::vector<std::string> patterns;  // none: every job order
};

// The wage types the listing by job order takes.
bool JobOrderListedType(int wageType);

// Writes "MZ50" for the choice (not shown); a file that cannot be read or
// a failed sort is the failure and no report stands for it.
// The names of the keys and the processing period come from the reports
// menu's context.
Status WriteJobOrderListing(const tJobOrderChoice& choice, const tReportContext& context);

class TfMZOPIS50 {
public:
    inline static constexpr std::string_view kCaption = "Přehledy HM podle zakázek"_cpv;
    // The dialogs, the listing and the report shown.
    void delej();
};
TfMZOPIS50& fMZOPIS50();

}  // namespace zido
