// The month's accounting entries of the net-wage run: one entry for every
// posted payroll-sheet line of "vse.wrk" and "ml.dta", written to
// "mzucxx.dta", which the month closing condenses into the books.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/NetRun.h"
#include "net/SheetLine.h"
#include "services/common/Result.h"
#include "services/records/AccountingEntry.h"

namespace zido {

inline constexpr std::string_view kRunPostingsFile = "mzucxx.dta";

// What the entries need of an employee.
struct PostingPerson {
    int category = 10;
    int healthInsurer = 0;
};
// By personal number; a number missing here posts as category 10 with
// insurer "00".
using PostingPeople = std::unordered_map<std::string, PostingPerson>;

// The account pair of a key for an employee's category: the category's
// pair (1 to 9) when it has a debit account, else the main pair.
std::size_t PostingPair(const tNetRunContext& run, int key, int category);

// The entry of an amount (crowns x 10,000) of a key in an employee's line:
// the accounts of the employee's category, the key's split marks, the text
// of `prefix`, the orders of the cost accounts when the line has one. None
// for the personal number "00000", a key below 100 or without accounts, or
// an amount of a thousandth or less (it takes no number).
std::optional<tAccountingEntry> KeyEntryOf(const tNetRunContext& run, const PostingPerson& person, int key,
                                           std::string_view personalNo, std::string_view centre,
                                           std::string_view order, std::int64_t amount,
                                           std::string_view prefix = kPayrollPostingPrefix);

// The entries of the run's lines: `work` the lines of "vse.wrk", `sheets`
// those of "ml.dta", each in file order.
std::vector<tAccountingEntry> PayrollPostingsOf(const tNetRunContext& run, const PostingPeople& people,
                                                std::span<const tSheetLine> work,
                                                std::span<const tSheetLine> sheets);

// Reads "pr2000.dta", "vse.wrk" and "ml.dta" and puts the run's entries in
// the place of "mzucxx.dta" whole; a file that cannot be read or written
// stops the step with a message naming it, "mzucxx.dta" as it was.
Status BuildPayrollPostings(const tNetRunContext& run);

// Installs the net-wage run's step C.
void InstallPayrollPostings();

}  // namespace zido
