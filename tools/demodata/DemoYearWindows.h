// The windows that the demo year's presses open from the main window, each
// registered with the main window's buttons as the program registers them.
#pragma once

namespace zido {

// The windows of the net-wage run and what they look up: the code lists and
// lookups, the company, the standard dialogs and the report viewer.
void InstallNetRunWindows();
// Those, the employees with their commands and leave, the gross wages with
// the sick-leave slips and the provisional payslip, the month closing with
// its backup, its social-insurance steps and the holiday averages, the wage payment
// order with the bank files, the levy accounts and the split payments.
void InstallDemoYearWindows();

}  // namespace zido
