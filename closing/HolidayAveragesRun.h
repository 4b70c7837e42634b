// The run of the holiday-pay averages (the main window's button "Průměry"):
// the period, the method and whether to write asked, the cumulative record
// read employee by employee, the report "mz92" with one line per employee,
// on request the averages written into the employees ("pr2000.dta"), and at
// the fourth quarter the rewards for longer periods carried into standing
// items ("PS.dta") for the averages of the next year.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "closing/HolidayAverages.h"
#include "services/common/Result.h"

namespace zido {

inline constexpr std::string_view kAveragesReport = "mz92";
inline constexpr int kAveragesReportWidth = 130;
// The year whose fourth quarter's averages moved the kept averages to the
// old leave's (a key of the data folder's key file).
inline constexpr std::string_view kAveragesMarkFile = "MZ.PAR";
inline constexpr std::string_view kAveragesMarkKey = "PRUMQ4";

// What the user chose.
struct AverageRunChoice {
    AveragePeriod period = AveragePeriod::None;
    std::array<bool, 13> months{};  // the months picked (choice 5)
    int method = 1;                 // 0: none
    bool write = false;
    // The answer to " Odměny za delší období propočítat ", asked at the first
    // employee with a reward (1 worked time, 2 working-time fund, 0 none).
    std::function<int()> rewards;
};

// The run after the questions of the period: the report written (not
// shown), the employees and standing items written. A failure is returned
// before anything is written.
Status RunHolidayAverages(AverageRunChoice& choice);

// The module's window, shown and closed by the main window: its run-once
// flag is cleared before every showing.
class TfMZPRU {
public:
    void ClearRunOnce() { runOnce_ = false; }
    void FormActivate();

private:
    bool runOnce_ = false;
};

TfMZPRU& fMZPRU();

// Registers the main window's "Průměry".
void InstallHolidayAverages();

}  // namespace zido
