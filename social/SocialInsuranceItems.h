// The items of the unified monthly report that the social-insurance list of
// a month from 2023 sets for every listed employee: birth number, activity
// code, insured period, excluded days, bases and premiums by rate group,
// the pensioner and discount markers, the hours of wage compensation of
// the month's sick-leave slips; then the items of the employees counted in
// the discount.
//
// Three items are added to rather than set: "10277" and "10278" (hours
// without and with compensation) and "10286" (the gross wage, which the
// transfer of the month has begun). What the list did is kept in the work
// file "hpuvod.dta" (kSocialListRecordFile): per personal number the items
// it set and the amounts it added to which item, and the values the added
// items had before it. A list made again for the same month first takes its
// additions back by their amounts, whatever steps wrote the item file since
// (step L of the closing orders it anew), then sets and adds anew, and
// removes the items of its last run that it no longer sets, as those of an
// employee gone from the discount list: the items added to hold the month's
// amounts once, and the month's items are those of this list. The file
// keeps the keys that earlier versions wrote and read (the period, a mark
// of the item file written, and per added item its value before the list),
// so that a station of such a version still takes back what it can, and a
// work file left by one is still understood.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "closing/CumulativeTransfer.h"
#include "net/PracSoc.h"
#include "services/common/Result.h"
#include "services/records/JmhzItem.h"
#include "services/records/SickSlips.h"
#include "social/SocialInsuranceList.h"

namespace zido {

inline constexpr std::string_view kCompensatedHoursFile = "h10278.dta";
inline constexpr std::string_view kUncompensatedHoursFile = "h10277.dta";

// What the list did to the item file, and the values the added items had
// before it.
struct tSocialItemRecord {
    // The items of one personal number (in the order the list first came to
    // them): the IDs of those set, and per item added to the sum it added.
    struct tNumber {
        std::string number;
        std::vector<std::uint32_t> set;
        std::vector<std::pair<std::uint32_t, long double>> added;
        // A bit for each ID in `set` (its number modulo 64): an ID whose bit
        // is clear is not there, without a search.
        std::uint64_t setBits = 0;
        bool Holds(std::uint32_t id) const;
        // Puts the ID at the end of `set`.
        void Enter(std::uint32_t id);
    };
    std::vector<tNumber> numbers;
    std::unordered_map<std::string, std::size_t> numberAt;
    std::size_t last = 0;  // the number last come to, the one mostly come to next

    std::vector<std::pair<std::string, std::string>> compensated, uncompensated;  // h10278 / h10277
    std::vector<std::pair<std::string, std::string>> before;  // "element/number" -> value before
    // The keys of `before` by their hash: per slot the key's number in it + 1
    // (0: an empty slot); the slots are a power of two, at most half full.
    std::vector<std::uint32_t> seen;

    void Set(std::string_view number, std::string_view element);
    void Add(std::string_view number, std::string_view element, long double amount);
    // The place of the number's items in `numbers`, made there if new; Set
    // of the item ID at that place, for many items of one number.
    std::size_t At(std::string_view number);
    void Set(std::size_t at, std::uint32_t id);
    // The items of the number; nullptr: none.
    const tNumber* Find(std::string_view number) const;
};

// The items of one listed employee. `slips`: the sick-leave slips from 2009.
void SetEmployeeItems(tJmhzItemStore& store, const tSocialListEntry& r, const tSocialRates& rates, int month,
                      int year, const std::vector<tSickSlip2009>& slips, tSocialItemRecord& done);
// The items of an employee counted in the discount, after the totals.
void SetDiscountItems(tJmhzItemStore& store, const tSocialListEntry& r, const tDiscountListEntry& d,
                      tSocialItemRecord& done);

// The whole: the month's item file read, what an earlier list of the month
// added taken back, the items of `list` (in its order) and of the employees
// of the discount set, the items of the earlier list that this one does not
// set removed, the item file, "h10277.dta", "h10278.dta" and the work file
// written beside and put in place through one journal.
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
