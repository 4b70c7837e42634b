// Sorting and searching of lists in memory through callbacks.
//
// Loaded records, file names and code-list entries are sorted and searched
// without being copied: the callbacks see only item numbers, counted from 1,
// and the caller keeps the items wherever it likes. Texts are compared
// bytewise (the plain order of code page 1250); callers that need Czech order
// compare Czech sort keys instead of the texts themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zido {

// less(i, j): item i sorts before item j. swap(i, j): exchange items i and j.
using ItemLess = std::function<bool(std::int32_t, std::int32_t)>;
using ItemSwap = std::function<void(std::int32_t, std::int32_t)>;
// fetch(i): the text of item i.
using ItemText = std::function<std::string(std::int32_t)>;

// Fetched texts are cut to this many characters before they are compared.
inline constexpr std::size_t kSearchTextWidth = 80;

// Sorts items 1..n with Hoare's partition-exchange sort (not stable). The
// callbacks are only ever called with numbers in 1..n; n below 2 does nothing.
// There is no upper limit on n.
void SortWithCallbacks(std::int32_t n, const ItemLess& less, const ItemSwap& swap);

// Looks for the item whose text equals the key. Items lo..hi are sorted
// (hi = 0, lo < 1 or lo > hi: no sorted range); after them come `tail` unsorted items, which are
// scanned one by one: items hi+1..hi+tail, or lo..tail when hi = 0 and lo > 0.
// Returns the item number when found; otherwise a negative number: -1, or -m
// where m is the last sorted item examined.
std::int32_t BinarySearchCb(std::string_view key, std::int32_t lo, std::int32_t hi, const ItemText& fetch,
                            std::int32_t tail);

// Looks in the sorted items lo..hi for the first item whose text begins with
// the key. Returns its number, or when none does, minus the number of the item
// next to where the key would stand. An empty range (hi < lo) gives 0.
std::int32_t BinarySearchPrefixCb(std::string_view key, std::int32_t lo, std::int32_t hi, const ItemText& fetch);

// True when the text equals the mask, where every '*' of the mask stands for
// any one character. Lengths must agree: 'AB12' matches 'AB**', not 'AB*'.
bool MatchStarMask(std::string_view text, std::string_view mask);

}  // namespace zido
