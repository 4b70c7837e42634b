#include "services/common/sort.h"

#include "services/cp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace zido;

namespace {

enum class Order { kAscending, kDescending, kAllEqual, kRandom, kFewDistinct, kRisingThenFalling };

struct SortCase {
    Order order;
    int n;
};

std::vector<int> Generated(SortCase c) {
    std::vector<int> v(c.n);
    std::mt19937 rng(7);
    for (int i = 0; i < c.n; ++i) {
        switch (c.order) {
            case Order::kAscending: v[i] = i; break;
            case Order::kDescending: v[i] = c.n - i; break;
            case Order::kAllEqual: v[i] = 5; break;
            case Order::kRandom: v[i] = static_cast<int>(rng() % 1'000'000); break;
            case Order::kFewDistinct: v[i] = static_cast<int>(rng() % 3); break;
            case Order::kRisingThenFalling: v[i] = std::min(i, c.n - i); break;
        }
    }
    return v;
}

// Each row sorts a vector of values through the callbacks, as a caller
// holding them would, and compares the outcome with std::sort.
class SortWithCallbacksTable : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortWithCallbacksTable, SortsLikeStdSortAndStaysWithinTheItems) {
    const SortCase c = GetParam();
    std::vector<int> values = Generated(c);
    std::vector<int> want = values;
    std::sort(want.begin(), want.end());
    int outside = 0;
    long comparisons = 0;
    auto at = [&](std::int32_t i) -> int& {
        static int scratch;
        if (i >= 1 && i <= c.n) return values[i - 1];
        ++outside;
        return scratch;
    };
    SortWithCallbacks(
        c.n,
        [&](std::int32_t i, std::int32_t j) {
            ++comparisons;
            return at(i) < at(j);
        },
        [&](std::int32_t i, std::int32_t j) { std::swap(at(i), at(j)); });
    EXPECT_EQ(values, want);
    EXPECT_EQ(outside, 0);
    // No arrangement makes the sort quadratic: a list of 40,000 rising and
    // then falling took 400 million comparisons by partitioning alone.
    EXPECT_LE(comparisons, 10 * c.n * std::log2(c.n + 1));
}

// 100,000 (and 40,000) items lie beyond the 32,767 that a fixed stack of
// ranges held.
INSTANTIATE_TEST_SUITE_P(Orders, SortWithCallbacksTable,
                         ::testing::Values(SortCase{Order::kAscending, 100'000}, SortCase{Order::kDescending, 100'000},
                                           SortCase{Order::kAllEqual, 100'000}, SortCase{Order::kRandom, 100'000},
                                           SortCase{Order::kFewDistinct, 100'000},
                                           SortCase{Order::kRisingThenFalling, 40'000},
                                           SortCase{Order::kRandom, 0}, SortCase{Order::kRandom, 1},
                                           SortCase{Order::kDescending, 2}, SortCase{Order::kAscending, 2},
                                           SortCase{Order::kDescending, 3}, SortCase{Order::kRandom, 10},
                                           SortCase{Order::kRisingThenFalling, 10}));

TEST(SortWithCallbacks, InconsistentOrderEndsWithinTheItemsAndLosesNone) {
    // A less() that answers at random (as comparisons of NaNs may) must
    // neither walk off the list nor lose or duplicate items.
    std::mt19937 rng(11);
    const std::int32_t n = 5'000;
    std::vector<int> values(n);
    std::iota(values.begin(), values.end(), 0);
    int outside = 0;
    auto check = [&](std::int32_t i) { outside += (i < 1 || i > n); };
    SortWithCallbacks(
        n,
        [&](std::int32_t i, std::int32_t j) {
            check(i), check(j);
            return rng() % 2 == 0;
        },
        [&](std::int32_t i, std::int32_t j) {
            check(i), check(j);
            if (!outside) std::swap(values[i - 1], values[j - 1]);
        });
    EXPECT_EQ(outside, 0);
    std::sort(values.begin(), values.end());
    for (int i = 0; i < n; ++i) ASSERT_EQ(values[i], i);
}

// A sorted list of eight names followed by four unsorted items; the last is
// longer than the 80 characters the searches compare.
const std::vector<std::string> kNames = {
    "ADAM", "BENES", "DVORAK", "NOVAK", "NOVAKOVA", "NOVOTNY", "PROCHAZKA", "SVOBODA",
    "ZEMAN", "CERNY", "HORAK", std::string(80, 'K') + "OVA",
};

// Fetches from kNames and remembers which items were asked for.
struct Fetcher {
    std::vector<std::int32_t> asked;
    ItemText Fn() {
        return [this](std::int32_t i) {
            asked.push_back(i);
            return i >= 1 && i <= static_cast<std::int32_t>(kNames.size()) ? kNames[i - 1] : std::string("?bad?");
        };
    }
    bool AllWithinList() const {
        return std::all_of(asked.begin(), asked.end(),
                           [](std::int32_t i) { return i >= 1 && i <= static_cast<std::int32_t>(kNames.size()); });
    }
};

TEST(BinarySearchCb, FindsInSortedRangeAndTail) {
    struct Case {
        std::string key;
        std::int32_t lo, hi, tail, want;
    };
    const Case cases[] = {
        {"AAA", 1, 8, 0, -1},         // below the first item, no tail
        {"ADAM", 1, 8, 0, 1},         // the first item
        {"SVOBODA", 1, 8, 0, 8},      // the last item
        {"DVORAK", 1, 8, 0, 3},
        {"NOVAK", 1, 8, 0, 4},
        {"NOVOTNY", 1, 8, 0, 6},
        {"ZZZ", 1, 8, 0, -1},         // above the last item
        {"CERNY", 1, 8, 0, -3},       // a miss inside: minus the last item examined
        {"NOVAKA", 1, 8, 0, -5},
        {"CERNY", 1, 8, 3, 10},       // found among the unsorted items
        {"HORAK", 1, 8, 3, 11},
        {"XYZ", 1, 8, 3, -1},
        {"EVA", 1, 8, 3, -3},         // not in the tail either: the sorted miss stands
        {"NOVAKOVA", 1, 0, 5, 5},     // hi = 0: items lo..tail scanned one by one
        {"NOVOTNY", 1, 0, 5, -1},
        {"HORAK", 9, 0, 11, 11},
        {"ADAM", 0, 0, 2, 1},         // no sorted range at all: items 1..tail
        {"ADAM", 0, 0, 0, -1},
        {"BENES", 2, 2, 0, 2},        // a range of one item
        {"BENES", 3, 3, 0, -1},
        {"ADAM", 3, 1, 0, -1},        // a reversed range is empty
        {std::string(80, 'K'), 1, 8, 4, 12},  // fetched texts are cut to 80 characters
        {std::string(80, 'K') + "OVA", 1, 8, 4, -3},
    };
    for (const Case& c : cases) {
        Fetcher f;
        EXPECT_EQ(BinarySearchCb(c.key, c.lo, c.hi, f.Fn(), c.tail), c.want)
            << c.key << " " << c.lo << ".." << c.hi << " tail " << c.tail;
        EXPECT_TRUE(f.AllWithinList()) << c.key;
    }
}

TEST(BinarySearchCb, ScanWithoutSortedRangeVisitsItemsInOrder) {
    Fetcher f;
    EXPECT_EQ(BinarySearchCb("nobody", 1, 0, f.Fn(), 5), -1);
    EXPECT_EQ(f.asked, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

TEST(BinarySearchPrefixCb, FindsFirstItemWithPrefix) {
    struct Case {
        std::string key;
        std::int32_t lo, hi, want;
    };
    const Case cases[] = {
        {"NOV", 1, 8, 4},        // the first of NOVAK, NOVAKOVA, NOVOTNY
        {"NOV", 4, 6, 4},
        {"NOV", 5, 8, 5},
        {"NOVAK", 1, 8, 4},
        {"NOVO", 1, 8, 6},
        {"", 1, 8, 1},           // every text begins with the empty key
        {"A", 1, 8, 1},
        {"SVOBODA", 1, 8, 8},
        {"SVOBODOVA", 1, 8, -8},  // longer than the last text
        {"AAA", 1, 8, -1},       // before the first item
        {"Z", 1, 8, -8},         // after the last item
        {"C", 1, 8, -3},         // between BENES and DVORAK
        {"NOVB", 1, 8, -5},
        {"BENES", 2, 2, 2},
        {"ADAM", 1, 0, 0},       // an empty range
    };
    for (const Case& c : cases) {
        Fetcher f;
        EXPECT_EQ(BinarySearchPrefixCb(c.key, c.lo, c.hi, f.Fn()), c.want) << c.key << " " << c.lo << ".." << c.hi;
        EXPECT_TRUE(f.AllWithinList()) << c.key;
    }
}

TEST(BinarySearchPrefixCb, FirstOfManyEqualPrefixes) {
    // Three items before, a long run of matches, then one after.
    std::vector<std::string> items = {"A", "B", "C"};
    for (int i = 0; i < 200; ++i) items.push_back("KOVAR" + std::to_string(100 + i));
    items.push_back("Z");
    const auto n = static_cast<std::int32_t>(items.size());
    auto fetch = [&](std::int32_t i) { return items.at(i - 1); };
    EXPECT_EQ(BinarySearchPrefixCb("KOVAR", 1, n, fetch), 4);
    EXPECT_EQ(BinarySearchPrefixCb("KOVAR2", 1, n, fetch), 4 + 100);
    EXPECT_EQ(BinarySearchPrefixCb("KOVAR1", 2, n, fetch), 4);
}

TEST(MatchStarMask, StarStandsForOneCharacter) {
    struct Case {
        std::string text, mask;
        bool want;
    };
    const Case cases[] = {
        {"AB12", "AB**", true},
        {"AB12", "*B*2", true},
        {"AB12", "AB*", false},   // lengths must agree
        {"AB1", "AB**", false},
        {"", "", true},
        {"A", "*", true},
        {"", "*", false},
        {"A", "", false},
        {"AB12", "ab12", false},  // case counts
        {"A*", "AB", false},      // a star in the text is no wildcard
        {"A*", "A*", true},
        {"Čáp"_cp, "*áp"_cp, true},
        {"Čáp"_cp, "Cáp"_cp, false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchStarMask(c.text, c.mask), c.want) << c.text << " / " << c.mask;
}

}  // namespace
