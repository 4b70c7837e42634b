// The year-end removal of leavers: every employee who left in a given year
// goes from the employee file together with his standing items. His
// deduction accounts and payout accounts stay.
//
// Either everything goes or nothing changes: both files are checked for
// another station and locked for writing before either is touched, each is
// written whole into a new file beside it, and the new files take the old
// ones' places together through the journal, under the old files' names.
#pragma once

#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "employees/EmployeeSort.h"
#include "services/common/Result.h"
#include "services/records/RecordTable.h"

namespace zido {

// Whether the employee left in the year ('YYYY'): a leaving date neither
// blank nor "00000000" whose characters 5 to 8 are the year. A year that is
// not four digits matches nobody.
bool LeftInYear(const tEmployee& e, std::string_view year);

struct LeaversRemoved {
    std::int64_t employees = 0;
    std::int64_t standingItems = 0;
};

// Removes the leavers of the year from the employee file the table uses
// (its deleted records go too, and its counter of appended records is
// cleared) and their standing items from "PS.dta"; "PSK.dta" and
// "MZKONTA.dta" are not touched. Refused, with nothing changed, while
// another station holds either file or when a file cannot be written.
Result<LeaversRemoved> RemoveLeaversOfYear(tRecordTable& employees, std::string_view year,
                                           const EmployeeSortOptions& options = {});

}  // namespace zido
