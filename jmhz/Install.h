// The unified report's windows in the program: the item editor of the main
// window's "Úprava dat pro JMHZ" and the employees' addenda of "Doplnění
// údajů zam.pro JMHZ".
#pragma once

namespace zido {

void InstallUnifiedReportWindows();

}  // namespace zido
