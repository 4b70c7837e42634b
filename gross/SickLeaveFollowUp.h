// What a confirmed 2009-rule slip of a gross-wage line leaves in the
// employee's record: the carry-over of the incapacity (kind, last day, its
// calendar and working days), the mark of a sickness that runs on past the
// month's end, the month's day count, and the slip's decision number kept
// in "neml_cisla_pripadu.txt" under the carry-over text, so that the next
// slip continuing it takes it over.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "gross/WageLine.h"
#include "gross/WageTypes.h"
#include "services/records/SickSlips.h"

namespace zido {

// The key file of the decision numbers of the carried-over incapacities.
inline constexpr std::string_view kSlipDecisionFile = "neml_cisla_pripadu.txt";

// The carry-over text of a slip: kind (3), last day DDMM and YY, the
// calendar and the working days of the whole incapacity ("@@@" each).
std::string SickLeaveInfoOf2009Slip(const tSickSlip2009& slip);
// An employee's carry-over text in the 2009 form. The 2008 form (kind of
// four characters, 'DDMMYYYY', calendar days) keeps its kind's first three
// characters, 'DDMM', 'YY' and the calendar days, with no working days; the
// oldest form, which begins with "3", is a sickness ending 'DDMM' + "200"
// and its ninth character. Any other text is taken as it is.
std::string SickLeaveInfoIn2009Form(std::string_view sickLeaveInfo);
// Whether 'DDMMYYYY' is the last day of its month (February has 28).
bool LastDayOfMonthByTable(std::string_view date);

// A new slip of a type-32 line and what it changes in its employee, held
// from the slip editor's confirmation until the line is stored: the slip,
// the employee and the line are then written as one action of the journal,
// so that a program killed on the way leaves all of the sick leave or
// nothing of it (a slip without its line would make the next line take a
// new slip with the next number).
struct tHeldSickLeave {
    std::vector<char> slip;  // the slip as its file takes it (empty: none)
    bool employee = false;   // the carry-over below goes to the employee
    std::string personalNo, marker, info, reserve;
    std::string decisionNo;  // kept under `info` in the decision numbers
};
tHeldSickLeave& HeldSickLeave();
void DropHeldSickLeave();

// The follow-up of a confirmed slip in a line of the processed month
// `month` 'MM' and `year` 'YYYY': the line's job order becomes the slip's
// kind; a slip ending in the month holds the change of the employee (after
// the question whether the incapacity ended, when it ends on a month's last
// day; a maternity leave by the end kept with the employee `employee`) and
// the decision number for the line's store (HeldSickLeave). `dayCount` is
// the slip editor's count of the month.
void FollowUpSlip2009(tLineTexts& line, const tSickSlip2009& slip, const tEmployee& employee, int dayCount,
                      std::string_view month, std::string_view year);

// A slip without an average: it compensates hours, but its hourly average
// is 0 (a new employee has no past quarter, and his card held no probable
// earnings when the slip took the average from it), so its compensation is
// 0. Such a slip is named before anything pays it, with the card's field
// where the probable earnings go (LeaveAverageCaption); a slip takes the
// card's average when it is corrected with F5.
bool SlipWithoutAverage(const tSickSlip2009& slip);
// The slip named: "Lístek 0000004 (os.č. 00003) nemá průměrný výdělek, náhrada
// mzdy je 0 Kč." and what to do.
std::string SlipWithoutAverageText(const tSickSlip2009& slip, bool averagePerHour);

// The sick-leave lines of wage type 32 of the month (deleted lines count
// for nothing) whose slip (by its number and personal number; a deleted
// slip counts for nothing) is one without an average: personal number and
// slip number, in the order of the lines.
struct tSlipLine {
    std::string personalNo, slipNo;
    bool operator==(const tSlipLine&) const = default;
};
std::vector<tSlipLine> LinesOfSlipsWithoutAverage(std::span<const tWageLine> lines,
                                                  std::span<const tSickSlip2009> slips);
// The net-wage run's word on them: the lines named (the first ten), and
// where the probable earnings go.
std::string LinesOfSlipsWithoutAverageText(std::span<const tSlipLine> lines, bool averagePerHour);

// A line paid from the card's average when that average is 0: it holds
// days or hours and pays them under a key of a compensation from the
// average (holiday 103 and 118, training 104, obstacle 105, a holiday on a
// working day 154) an amount of 0 (a new employee's holiday lines of F7
// before his card holds his probable earnings, labour code 262/2006 Sb.
// § 115(2) and § 355(2)). A deleted line counts for nothing.
bool PaidFromZeroAverage(const tWageLine& line);
// The month's lines so paid, in the order of the lines.
std::vector<tWageLine> LinesPaidFromZeroAverage(std::span<const tWageLine> lines);
// The net-wage run's word on them: the lines named by personal number,
// wage type and days (or hours) (the first ten), and where the probable
// earnings go.
std::string LinesPaidFromZeroAverageText(std::span<const tWageLine> lines, bool averagePerHour);

}  // namespace zido
