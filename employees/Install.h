// The employee unit's operations in the module registry: the employee list
// and its sort and conversion, and the second pick list, for the main menu
// and every module that picks an employee.
#pragma once

namespace zido {

void InstallEmployees();

}  // namespace zido
