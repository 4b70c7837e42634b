// The health-insurance overview of the month closing (step D): from the
// month's payroll-sheet lines one row per employee with the bases and
// premiums of health insurance, the check that the employee's third was
// really deducted, and the report "MZ96" + MM + YY grouped by insurer with
// the insurers' totals and a recapitulation. Each insurer group is handed
// on to its own outputs (InsurerGroup.h), the employees of the interior
// ministry's insurer to its notice (ZpmvNotice.h); the rows give the items
// 10057, 10371 and 10482 of the unified monthly report, the month's health
// levy goes into "mzszp09.dta" and the premiums not deducted into the
// station's "MZNESRAZ".
//
// Every output is written whole in the place of the earlier one, and the
// two items that the step adds to are reset to nothing at its start, so
// that a step done again after a kill leaves what one step leaves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "net/SheetLine.h"
#include "registers/MzFma.h"
#include "registers/ZdravPoj.h"
#include "services/common/Result.h"
#include "services/common/legalyears.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

inline constexpr std::string_view kHealthOverviewReport = "MZ96";
inline constexpr int kHealthOverviewWidth = 132;

// The kinds of insurance relation of a row (HealthCodeNames).
enum HealthCode : std::uint8_t {
    kHealthCodeEmployment = 0,
    kHealthCodeSickness = 2,
    kHealthCodeMaternity = 3,
    kHealthCodeMilitary = 4,
    kHealthCodeWorkActivity = 6,
    kHealthCodePartner = 7,
    kHealthCodeCooperative = 8,
    kHealthCodeHomeWorker = 9,
    kHealthCodeNoInsurance = 10,
};
// The code's text of 12 characters, padded with blanks.
std::string_view HealthCodeName(int code);

#pragma pack(push, 1)
// One employee of the month, the record the sort orders.
struct tHealthRow {
    PStr<5> personalNo;  // upper case
    std::int32_t insurer = 0;  // 0: the employee is not in the employee file
    PStr<26> name;
    PStr<10> birthNo;
    std::uint8_t code = 0;
    Real48 gross;           // keys 180, 185, 188, 190, 195
    Real48 base;            // key 302
    Real48 topUpBase;       // key 305
    Real48 employeeShare;   // key 313, then as the deduction check leaves it
    Real48 topUp;           // key 339, then corrected
    Real48 absenceBase;     // key 303
    Real48 absencePremium;  // key 312, then corrected
    Real48 daysOA;          // absence days
    Real48 daysVD;          // excluded days
    PStr<10> note;
    PStr<5> kam;  // the number the employee's report items go under, blank: his own
    // Key 374: what the employee pays beyond his third of the premium of a
    // base raised to the minimum (the net-wage run's difference, key 304,
    // is in key 302).
    Real48 minimumTopUp;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tHealthRow, 126);

// The values of the closed month the step reads.
struct tHealthMonth {
    int month = 0, year = 0;
    long double rate = 0;             // the health-insurance rate of the month
    long double smallScaleLimit = 0;  // of the year
};
tHealthMonth HealthMonthOf(const LegalYears& law, int month, int year);

// The rows of the month's sheet lines (grouped by personal number), each
// employee completed from the employee file and released when he counts.
std::vector<tHealthRow> CollectHealthRows(const std::vector<tSheetLine>& lines,
                                          const std::vector<tEmployee>& employees, const tHealthMonth& m);
// Completes the row of one employee from his record (nullptr: not in the
// employee file) and says whether it is released to the overview.
// `absenceKind` is the absence of the month (0, 2, 3 or 4).
bool FinishHealthRow(tHealthRow& row, const tEmployee* employee, int absenceKind, const tHealthMonth& m);
// The order of the overview: insurer, name without diacritics in capitals,
// code, personal number.
bool HealthRowLess(const tHealthRow& a, const tHealthRow& b);

// The rows in the order of the overview through the file-backed sort; a
// failed sort returns its status and message.
Status SortHealthRows(std::vector<tHealthRow>& rows);

// The name of the insurer as the overview prints it: a name beginning with
// the letters "Hutni" becomes "Česká průmyslová".
std::string InsurerShownName(std::string_view stored);

// The whole step: the refusals of a month without the employee file or the
// sheet lines (nothing written), then every output. A failed sort ends the
// program (FatalExit) before anything is written.
Status HealthInsuranceOverview(int month, int year, const LegalYears& law, const tCompany& company);

// Offers the step to the month closing (handover::kHealthOverview).
void InstallHealthOverview();

}  // namespace zido
