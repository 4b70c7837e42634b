// The order of the month's payroll sheets for the pay outputs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/SheetLine.h"
#include "services/common/Result.h"

namespace zido {

// The name of an employee (unscrambled) by personal number; 20 blanks for
// one missing from the employee file.
using EmployeeNameOf = std::function<std::string(std::string_view personalNo)>;

// Sorts the computed lines (those with an amount other than 0; their
// personal numbers upper-cased, as the work file gives them) into
// "ml.dta" by the company's sort method: 0 and 1 pay point, personal
// number, key; 2 pay point, name, personal number, key; 3 pay point, cost
// centre, personal number, key; 4 pay point, cost centre, name, personal
// number, key. "ml.dta" is replaced only when the whole sort succeeded;
// otherwise it stays as it was and the failure names the sort's error.
Status SortPayrollSheets(const std::vector<tSheetLine>& lines, int sortMethod, const EmployeeNameOf& nameOf);

}  // namespace zido
