// The overtime evaluation (menu item 5, report "MZ84" with its CSV copy):
// per employee the sums of payroll-sheet keys 1, 2, 22, 25, 26 and 27 over
// the marked months, from the month's payroll-sheet lines or from the
// cumulative record of a chosen year; the hours of the marked keys set
// against the fund of days worked times the employee's daily hours. An
// evaluation for the user: the law's limits of overtime do not enter it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "reports/ReportSteps.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

inline constexpr std::string_view kOvertimeReport = "MZ84";

#pragma pack(push, 1)
// The record the evaluation sorts, one per run of an employee's items.
struct tOvertimeSum {
    PStr<23> sortKey;  // order 1: number (5) + name (18); order 2: name (18) + number (5)
    Real48 dailyHours;
    Real48 days;       // key 1
    Real48 hours;      // key 2
    Real48 overtime;   // key 22
    Real48 night;      // key 25
    Real48 afternoon;  // key 26
    Real48 weekend;    // key 27
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tOvertimeSum, 66);

// The keys that may enter the sum of hours, in their order.
inline constexpr std::array<int, 5> kOvertimeKeys = {2, 22, 25, 26, 27};
using tOvertimeKeyMarks = std::array<bool, 5>;

struct tOvertimeChoice {
    ReportData data = ReportData::kMonth;
    std::string dataFile;      // "ml.dta" or the year's cumulative record
    std::string employeeFile;  // "pr2000.dta" or the year's employee file
    std::string year;          // of the cumulative record
    tMonthMarks months{};
    tOvertimeKeyMarks keys{};
    int sort = 1;              // 1 by number, 2 by name (3 and 4 as 1 and 2)
};

// Writes "MZ84" (not shown); the failure without a report when nothing
// was selected ("Nic se nevybralo."), a file cannot be read or the sort
// failed.
Status WriteOvertimeEvaluation(const tOvertimeChoice& choice);

class TfMZOPIS84 {
public:
    inline static constexpr std::string_view kCaption = "Vyhodnocení přesčasů"_cpv;
    void delej();
    // The key marks, kept from one run to the next while the program runs.
    tOvertimeKeyMarks keyMarks{};
};
TfMZOPIS84& fMZOPIS84();

}  // namespace zido
