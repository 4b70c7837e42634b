// The statistical report P1-04 ("VÝKAZ P1-04"): the payroll-sheet amounts
// of every employee summed by worker category, with the head counts and the
// average converted staff by weekly working regime for the three groups of
// workers (without health handicap, with a handicap without ZTP/P, with
// ZTP/P). One operation serves three callers, told apart by the mode:
//   1  the net-wage run: the month's lines "ml.dta", with the union stamps;
//   2  the month closing: the cumulative record "mlnar.dta" up to the month;
//   3  the reports menu: the archive "mlnr<yyyy>.dta" of a chosen year and
//      period, optionally of chosen cost centres, with a spreadsheet table.
// The report is "MZ76"; the category sums are left in "p1.wrk" of the
// working folder, one record per category 0 to 99.
//
// Where the data would leave the tables the report keeps to them: a worker
// category above 99 is summed under category 0 (with the employees missing
// from the employee file); a union stamp whose value lies outside 0 to 1,000
// is left out of the stamp recapitulation; a period without a calendar day
// gives every employee the fraction 0 and the summary no averages.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

inline constexpr std::string_view kCategoryReport = "MZ76";
inline constexpr int kCategoryReportWidth = 128;
inline constexpr std::string_view kCategoryWorkFile = "p1.wrk";
inline constexpr int kCategorySlots = 100;

#pragma pack(push, 1)
struct tCategorySlot {
    std::int32_t active;  // counted employees without a leave date, tax method other than 2
    std::int32_t second;  // without a leave date, tax method 2
    std::int32_t left;    // with a leave date
    Real48 headcount;     // the employment fractions of the period (mode 3)
    Real48 converted;     // fraction x daily hours x 5 / 40 (mode 3)
    Real48 keys[401];
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCategorySlot, 2430);

// What mode 3 asks of the user.
class CategoryReportQuestions {
public:
    virtual ~CategoryReportQuestions() = default;
    // The year to work with, offered as `offered`; the text in the field.
    virtual std::string Year(std::string_view offered) = 0;
    virtual bool YesNo(std::string_view question) = 0;
    // The period: 1 to 4 a quarter, 5 the whole year, 6 chosen months, 0
    // none chosen.
    virtual int Period() = 0;
    // The months ticked (1 to 12); nothing when the choice was left.
    virtual std::optional<std::array<bool, 12>> Months() = 0;
    // The cost centres the user marked in the cost-centre list; the marks
    // are cleared again.
    virtual std::vector<std::string> MarkedCentres() = 0;
};
// The questions through the program's dialogs and the cost-centre list.
CategoryReportQuestions& DialogCategoryQuestions();

// The report window (never shown): callers set Mode and call the report.
class TfMZCM76 {
public:
    std::int32_t Mode = 1;
    CategoryReportQuestions* questions = nullptr;  // mode 3; the dialogs when empty
    // The whole report for the mode. A file that cannot be read or written
    // is the failure, naming the file.
    Status PrintCategoryReport();
};
TfMZCM76& fMZCM76();

// Offers the report to the net-wage run's step (handover::kCategoryReport
// of ui/base/Handovers.h: the run lies below the closing).
void InstallCategoryReport();

}  // namespace zido
