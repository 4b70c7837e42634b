// The windows that the demo year's presses open from the main window, each
// registered with the main window's buttons as the program registers them.
#pragma once

namespace zido {

// The windows of the net-wage run and what they look up: the code lists and
// lookups, the company, the standard dialogs and the report viewer.
void InstallNetRunWindows();
// Those, the gross wages, the wage payment order with the bank files, the
// levy accounts and the split payments, and the month closing.
void InstallDemoYearWindows();

}  // namespace zido
