// The items of the unified monthly report that the social-insurance list of
// a month from 2023 sets for every listed employee: birth number, activity
// code, insured period, excluded days, bases and premiums by rate group,
// the pensioner and discount markers, the hours of wage compensation of
// the month's sick-leave slips; then the items of the employees counted in
// the discount.
//
// Three items are added to rather than set: "10277" and "10278" (hours
// without and with compensation) and "10286" (the gross wage, which the
// transfer of the month has begun). What the list added is undone when the
// list is made again for the same month, so that a step done twice, or
// resumed after a kill, adds it once: the values those items had before the
// list are kept in the work file "hpuvod.dta" with a mark of the item file
// the list wrote.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/PracSoc.h"
#include "services/common/Result.h"
#include "services/records/JmhzItem.h"
#include "services/records/SickSlips.h"
#include "social/SocialInsuranceList.h"

namespace zido {

inline constexpr std::string_view kCompensatedHoursFile = "h10278.dta";
inline constexpr std::string_view kUncompensatedHoursFile = "h10277.dta";
inline constexpr std::string_view kItemsBeforeListFile = "hpuvod.dta";

// What the list adds, per personal number, and the values the added items
// had before it.
struct tSocialItemAdditions {
    std::vector<std::pair<std::string, std::string>> compensated, uncompensated;  // h10278 / h10277
    std::vector<std::pair<std::string, std::string>> before;  // "element/number" -> value before
    // The keys of `before` by their hash: per slot the key's number in it + 1
    // (0: an empty slot); the slots are a power of two, at most half full.
    std::vector<std::uint32_t> seen;
};

// The items of one listed employee. `slips`: the sick-leave slips from 2009.
void SetEmployeeItems(tJmhzItemStore& store, const tSocialListEntry& r, const tSocialRates& rates, int month,
                      int year, const std::vector<tSickSlip2009>& slips, tSocialItemAdditions& added);
// The items of an employee counted in the discount, after the totals.
void SetDiscountItems(tJmhzItemStore& store, const tSocialListEntry& r, const tDiscountListEntry& d);

// The whole: the month's item file read, what an earlier list of the month
// added undone, the items of `list` (in its order) and of the employees of
// the discount set, the item file, "h10277.dta", "h10278.dta" and the work
// file written beside and put in place through one journal.
// `meanwhile`, when given, is done once the files are written beside and
// before they are put in place, while the system writes them to the disk:
// the sync before the journal then finds less to wait for. Its failure is
// returned and puts nothing in place.
Status WriteSocialListItems(const std::vector<tSocialListEntry>& list,
                            const std::vector<tDiscountListEntry>& discounts,
                            const std::unordered_map<std::string, std::size_t>& discountOf,
                            const tSocialRates& rates, int month, int year,
                            const std::function<Status()>& meanwhile = {});

}  // namespace zido
