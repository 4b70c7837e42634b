// Step I of the month closing: the standing payroll items "ps.dta" rebuilt
// for the next month. One-off items of the month go, permanent items stay,
// the balances paid off month by month (keys 57, 66 and 67) are reduced by
// what the month deducted (lines 357, 356 and 367), the balances of
// concurrent executions (key 64) are replaced by those the net-wage run
// computed ("mz64.dta"), and an execution paid off loses the bank account
// of its deduction account. The month's payments of court-ordered
// deductions ("mzsoud.wrk") are added to their history ("mzsoudyn.dta").
//
// Everything the step changes changes together through one journal: the
// old items kept as "PS.WRK", the new items in "ps.dta", the history, the
// deduction accounts and the mark of the closed month "mznr81.dta". A step
// done again after its journal finds the mark of its month and changes
// nothing, so no balance is reduced twice and no payment added twice.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "closing/ClosingInputs.h"
#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

inline constexpr std::string_view kCleanUpMark = "mznr81.dta";

// What the clean-up sorts: the item key (the personal number of five
// characters, the key of three digits and the sequence of two), the amount
// and the cost centre.
#pragma pack(push, 1)
struct tCleanUpSortRecord {
    PStr<10> itemKey;
    Real48 amount;
    PStr<5> costCentre;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCleanUpSortRecord, 23);

// The clean-up of the month `month` ("MM") and year `year` ("YYYY");
// `permanent` is the flag "Stálý (1-ANO)" of each key 0 to 400 and `known`
// the keys code list 60 holds. An item whose key the list does not hold
// refuses the step (its flag is not known, and the item would be taken for
// one of the month); so does a failed sort. A refused step changes nothing.
Status CleanStandingItems(std::string_view month, std::string_view year,
                          const std::array<std::int32_t, 401>& permanent, const ClosingKeySet& known);

}  // namespace zido
