// The payroll's code lists in the module registry: the main menu's commands
// that open them (the states' insurance rules, the job-order limits).
#pragma once

namespace zido {

void InstallPayrollLists();

}  // namespace zido
