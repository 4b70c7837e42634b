// What the pay outputs share: the month's payroll sheets read under a read
// lock, the employee file with its look-up by personal number, the run's
// period and the heading texts of their pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "net/NetRun.h"
#include "net/SheetLine.h"
#include "services/common/Result.h"
#include "services/common/recfile.h"
#include "services/real48.h"

namespace zido::pay {

// "ml.dta" held under a read lock from Open to the end of the object (a
// missing file is made empty), with all its lines. A file that cannot be
// opened is told by the open; the failure returned carries no text.
class SheetLines {
public:
    Status Open();
    const std::vector<tSheetLine>& lines() const { return lines_; }

private:
    tRecFile file_;
    std::vector<tSheetLine> lines_;
};

// The employee file "pr2000.dta" (sorted by personal number), read whole;
// with `lock` under a read lock held until the end of the object (a file
// that cannot be opened then is told by the open, as for SheetLines).
class EmployeeTable {
public:
    Status Open(bool lock);
    // The employee of the personal number (compared upper-cased), its
    // personal fields plain also while they are stored scrambled; nullptr
    // when the file has none.
    const tEmployee* Find(std::string_view personalNo);

private:
    tRecFile file_;
    std::vector<tEmployee> records_;
    tEmployee found_{};
};

// Opens the report, then "ml.dta" and the employees; when either cannot be
// opened the report is closed and the failure returned.
Status OpenReportOverSheets(std::string_view report, int width, SheetLines& sheets, EmployeeTable& employees,
                            bool lockEmployees);

// The amounts of one pay output as it prints them. An amount whose digits
// do not all fit its picture is never printed cut (a leading digit lost
// would show another amount): its field is filled with '*', and whom it
// belongs to is kept for the output's messages.
class PrintedAmounts {
public:
    // The amount in the picture; `who` is the personal number and name of
    // the employee, or empty for a total.
    std::string Format(std::string_view mask, Real48 amount, std::string_view who);
    // Shows one message for each amount that did not fit, naming the
    // employee (or the total) and the report.
    void Tell(std::string_view report) const;

private:
    std::vector<std::string> tooWide_;
};

// The pay point of a line as printed: the byte right-aligned in two places.
std::string PayPointText(std::uint8_t payPoint);
// The personal number of a line, upper-cased.
std::string LineNumber(const tSheetLine& line);
// The station's report heading (24 characters).
std::string ReportHeading();
// The run's year and month as numbers.
int RunYear(const tNetRunContext& run);
int RunMonth(const tNetRunContext& run);
// "MM" and "YYYY" as stored in the run.
std::string MonthText(const tNetRunContext& run);
std::string YearText(const tNetRunContext& run);

}  // namespace zido::pay
