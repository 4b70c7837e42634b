// What the edit window of a gross-wage line explains after each computation
// of the line: the payroll-sheet keys that the wage type books on (written
// into the line's key fields first, so that each type's results land on its
// fixed keys) and the panel of the line's results, each line a key name or
// a label followed by the value as it stands in its field.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "employees/Employee.h"
#include "gross/GrossMonth.h"

namespace zido {

// The wage types that have a panel (1 to 40 except 33, 35 and 36); for
// the others the refresh does nothing, not even the default keys.
bool HasExplanation(int wageType);

// The hours key of an absence (type 22) by the dialog's choice of leave.
enum class LeaveChoice : std::uint8_t { None = 0, Paid = 1, Unpaid = 2 };

// The key fields (5, 7, 12, 14, ... 26 of the line) and the three-digit
// keys the wage type writes into them, in order. `pieceworkCustomer`: the
// station's customer switch matches the customer whose piece-work keys
// differ.
// The working-time account's table books the split shifts of type 4 as
// days under "032".
std::vector<std::pair<int, std::string>> DefaultKeys(int wageType, bool pieceworkCustomer, LeaveChoice leave,
                                                     WageTypeTable table = WageTypeTable::Gross);

// The line as the panel reads it: the text of a field (1 to 31) as it
// stands in the edit window, and the 24-character name of a key.
struct PanelSource {
    std::function<std::string(int field)> text;
    std::function<std::string(int key)> keyName;
};
// The driver's values of type 11 that its dialog computes (kilometres,
// maintenance and waiting hours with their rates).
struct DriverValues {
    long double kilometres = 0, ratePerKilometre = 0;
    long double maintenanceHours = 0, maintenanceRate = 0;
    long double waitingHours = 0, waitingRate = 0;
};
// The panel lines of the wage type, at most ten, from the top row down. The
// working-time account's panel has a fixed number of lines for each type,
// empty ones where the type has fewer results.
std::vector<std::string> ExplanationPanel(int wageType, const PanelSource& line, const DriverValues& driver = {},
                                          WageTypeTable table = WageTypeTable::Gross);

// The panel's place in the edit window and its heading.
inline constexpr int kPanelColumn = 50;
inline constexpr int kPanelFirstRow = 10;
inline constexpr int kPanelRows = 10;
// The panel's heading, its "VÝSLEDEK:" above the panel's column.
std::string PanelHeading(int panelColumn = kPanelColumn);
// The panel's column on a screen of `screenCols` character cells: column
// 50, or as far left as the whole panel needs on a narrower screen, never
// onto the captions and boxes beside its rows (left of column `least`).
int PanelColumnFor(int screenCols, int least);

// The employee beside the personal number of a line: the heading and the
// values of his leave balances and pay settings, his old leave average
// and his standing supplements (each empty when the employee has none).
struct EmployeeSummary {
    std::string heading, values, oldAverage;
    std::string supplements[3];
};
// `perHour`: holiday averages per hour (the MZ.PAR switch "MZPRD"). The
// working-time account's window (`table` WorkingTime) shows the leave days
// without their hours, and a column of sickness for the employees paid
// otherwise.
EmployeeSummary SummaryOf(const tEmployee& employee, bool perHour, WageTypeTable table = WageTypeTable::Gross);

}  // namespace zido
