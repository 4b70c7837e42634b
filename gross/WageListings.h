// The gross-wage listings of the processed month, text reports of the
// report services:
// - "MZ52": the lines in the order of entry with the recapitulation by
//   payroll-sheet key;
// - "MZ53" + style digit: the sorted lines with a total per employee (or
//   per job order), the recapitulation per cost centre and of the month;
//   style 1 compact (one line of columns a gross-wage line), style 2 key
//   list (the line's keys with their names and amounts);
// - "MZ58": the health insurance of unpaid leave (wage types 15 and 22).
// The writers take the lines as the window read or sorted them; the
// window's menu asks the choices and shows the report.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gross/GrossMonth.h"
#include "gross/MzHM.h"

namespace zido {

// An employee's totals of the sorted listing, as its subtotal closes them.
struct tListingEmployeeTotals {
    std::string personalNo;    // upper case
    long double hours = 0;     // the hours of the lines other than the other hours'
    long double lineTotals = 0;
    long double compensation = 0;  // pair 7
    long double holidayDays = 0;   // the days of the lines of wage type 29
};

// What the writers read besides the lines: the month (its period and the
// names of the payroll-sheet keys), the employee's name by personal number
// (nothing for an unknown one) and the lines of a printed page; the sorted
// listing's name before its style digit, whether it is the working-time
// account's, and what it hands on at each employee's subtotal (nothing when
// empty).
//
// The account's sorted listing ("MZ53KPD") shows the from-to days of each
// line after its wage type; of the amounts it shows pairs 1 to 4, the
// compensation (pair 7) and pair 8 (in the key list pairs 1 to 4, 7 and
// 8); its employee subtotal averages pairs 1 to 4 over the hours.
struct tListingSource {
    const tGrossMonthValues& month;
    std::function<std::optional<std::string>(std::string_view personalNo)> nameOf;
    int pageLines = 64;
    std::string sortedReport = "MZ53";
    bool workingTimeAccount = false;
    std::function<void(const tListingEmployeeTotals&)> employeeDone = {};
};

// The orders of the sorted listing (the window's sort modes) and the
// styles of print, as the choice lists offer them.
inline constexpr int kListingOrders = 6;
inline constexpr int kJobOrderListing = 6;
std::vector<std::string> ListingOrderItems();
std::vector<std::string> ListingStyleItems();

void WriteLinesInEntryOrder(const std::vector<tWageLine>& lines, const tListingSource& source);
void WriteSortedLines(const std::vector<tWageListingItem>& items, int order, int style, const tListingSource& source);
void WriteUnpaidLeaveInsurance(const std::vector<tWageListingItem>& items, const tListingSource& source);

}  // namespace zido
