// The income overview for applications for social benefits (menu item 8,
// report "MZ94"): for the chosen months of a year, per employee and month,
// the income after health and social insurance and tax and the benefits of
// sickness and maternity with the wage compensation, from the cumulative
// record of the year. The CSV copy has the benefits apart in columns. One of
// the five orders adds up all employments of one person, known by name and
// birth number.
//
// The sorted items go straight from the sort into the report: no file of
// the data folder stands between them, so stations that run the overview
// (or the cumulative sheets) at the same time never mix their items. A
// sort that fails is told and writes no report.
#pragma once

#include <string>
#include <string_view>

#include "reports/ReportSteps.h"
#include "services/common/Result.h"
#include "services/common/filesort.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/records/CumulativeItem.h"

namespace zido {

inline constexpr std::string_view kIncomeOverviewReport = "MZ94";

#pragma pack(push, 1)
// The record the overview sorts: the key of its order and the item.
struct tIncomeOverviewRecord {
    PStr<33> sortKey;
    tCumulativeItem item;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tIncomeOverviewRecord, 55);

// The five orders of the overview, as their list offers them.
enum class IncomeOverviewSort {
    kPersonalNo = 1,      // the cumulative record's own order
    kName = 2,            // name, personal number
    kPerson = 3,          // name and birth number: one person's employments added up
    kCentrePersonal = 4,  // cost centre, personal number
    kCentreName = 5,      // cost centre, name
};
const std::vector<std::string>& IncomeOverviewSortItems();

struct tIncomeOverviewChoice {
    std::string year;            // 'YYYY' of the title
    std::string cumulativeFile;  // the year's cumulative record
    std::string employeeFile;    // the year's employees
    tMonthMarks months{};
    IncomeOverviewSort sort = IncomeOverviewSort::kPersonalNo;
};

// The report "MZ94" with its CSV copy (not shown). A file that cannot be
// read, or a sort that fails, is the failure: no report is written then.
Status WriteIncomeOverview(const tIncomeOverviewChoice& choice, const SortParams& params = {});

// The month values of the overview from a month's amounts by key (1 to 400).
struct tIncomeOverviewMonth {
    long double income = 0;  // after insurance and tax
    long double sick = 0;    // sickness and maternity benefits, wage compensation
    long double sickness = 0, maternity = 0, compensation = 0,
                insurance = 0;  // the CSV's columns
};
template <class Amount>
tIncomeOverviewMonth IncomeOverviewMonth(const Amount& k) {
    tIncomeOverviewMonth v;
    v.income = k(180) + k(185) - k(181) + k(195) + k(187) + k(188) + k(189) + k(190) - k(310) - k(313) - k(312) -
               k(338) - k(339) - k(334) - k(321) - k(325) - k(330);
    v.sick = k(230) + k(232) + k(233) + k(250) + k(251) + k(240);
    v.sickness = k(230) + k(250) + k(232);
    v.maternity = k(233);
    v.compensation = k(240);
    v.insurance = k(310) + k(313) + k(312) + k(338) + k(339);
    return v;
}

class TfMZOPIS94 {
public:
    // The dialogs, the report, shown at the end.
    void delej();
};
TfMZOPIS94& fMZOPIS94();

}  // namespace zido
