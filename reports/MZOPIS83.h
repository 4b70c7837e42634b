// The payroll-sheet key extract (menu item 1, report "MZ83"): per employee
// the sum of each chosen payroll-sheet key over the chosen months, from the
// month's payroll-sheet lines or from the cumulative record of a chosen
// year; the employees filtered by worker category and cost centre, listed
// in one of four orders, with or without birth numbers; in the two orders
// by cost centre each centre gets its subtotal. The report has a CSV copy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/ReportSteps.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/real48.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

inline constexpr std::string_view kKeyExtractReport = "MZ83";
inline constexpr std::string_view kNothingSelected = "Nic se nevybralo."_cpv;

#pragma pack(push, 1)
// The record the extract sorts, one per employee: the key of its order and
// the number of the employee's sums, which the extract keeps beside the sort
// (a whole number, exact in the real).
struct tKeyExtractRecord {
    PStr<44> sortKey;
    Real48 sums;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tKeyExtractRecord, 51);

// What the user chose for one run of the extract.
struct tKeyExtractChoice {
    ReportData data = ReportData::kMonth;
    std::string dataFile;      // "ml.dta" or the year's cumulative record
    std::string employeeFile;  // "pr2000.dta" or the year's employee file
    std::string year;          // the report year of the title (cumulative record)
    std::vector<std::string> keys;        // three digits each, in the order of the key list
    tMonthMarks months{};
    std::vector<std::string> categories;  // two digits each
    std::string centre = std::string(kAllCentres);
    int sort = 1;                         // 1 to 4 as StandardSortItems
    bool birthNumbers = false;
};

// The report of a choice: false with the message when nothing was selected
// (kNothingSelected) or a file could not be read or sorted; no report is
// written then.
Status WriteKeyExtract(const tKeyExtractChoice& choice);

class TfMZOPIS83 {
public:
    // The dialogs, the sort and the report, shown at the end.
    void delej();
};
TfMZOPIS83& fMZOPIS83();

}  // namespace zido
