// What a confirmed 2009-rule slip of a gross-wage line leaves in the
// employee's record: the carry-over of the incapacity (kind, last day, its
// calendar and working days), the mark of a sickness that runs on past the
// month's end, the month's day count, and the slip's decision number kept
// in "neml_cisla_pripadu.txt" under the carry-over text, so that the next
// slip continuing it takes it over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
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

}  // namespace zido
