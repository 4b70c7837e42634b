// The demo company of the run command with a history: the company after its
// first year, as a newcomer would find it at a firm that has used the
// program for a while. The year before the current one is run through the
// main window month by month and closed (cumulative record, archives of the
// months, overviews, bank files), then the months of the current year up to
// the current one: those before it run and closed, the current month's gross
// wages made and its net-wage run done, its closing left to the newcomer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"
#include "tools/demodata/DemoYear.h"

namespace zido {

// The presses from January of the demo's first year to the current month
// `month` of the year after it: twelve months of the first year run and
// closed and its record sheets filled, the months of the current year before `month` run and closed, and
// of `month` every press but its closing; after January's presses, the
// requests for the annual settlement of the first year entered.
std::vector<DemoPress> DemoHistoryPresses(int month);

// Makes the demo working folder `folder` with its history (see above) up to
// the month of the clock in force, through the program's own start, main
// window and modules (registered here), on a script front end. The folder
// must not exist or be empty; the company is made in FOLDER.making beside it
// (what a cut-off making left there is removed first) and moved into its
// place when it is complete, which is then the current folder. The
// station's drive letters C: and A: are mapped to its folders "c" and "a",
// so that the run writes nothing outside it: each closing's backup makes its
// copy on C:, in "c/or3/ZIDO".
// The messages of the run are not shown in boxes but returned, in their
// order. The processing stage at the end is checked to be the current
// month's net run; a press that does not end as planned is refused with the
// window it stopped in.
Result<std::vector<std::string>> MakeDemoHistoryFolder(const std::string& folder, const std::string& programFolder,
                                                       std::string_view demoText);

}  // namespace zido
