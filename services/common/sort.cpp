#include "services/common/sort.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace zido {

namespace {

// Positions are held in 64 bits so that stepping one past the last item of a
// list of the largest size cannot overflow.
using Pos = std::int64_t;

std::int32_t Item(Pos i) { return static_cast<std::int32_t>(i); }

// The text of item i as the searches compare it: cut to the search width,
// and for the prefix search further cut to the key's length.
std::string TextOf(const ItemText& fetch, Pos i, std::size_t width = kSearchTextWidth) {
    std::string s = fetch(Item(i));
    if (s.size() > width) s.resize(width);
    return s;
}

// Sorts items left..right by heap sort. It finishes the ranges that keep
// partitioning badly, so that no arrangement of the items (a list rising and
// then falling, say) makes the sort quadratic.
void HeapSort(Pos left, Pos right, const ItemLess& less, const ItemSwap& swap) {
    const Pos count = right - left + 1;
    auto item = [&](Pos k) { return Item(left + k); };
    auto siftDown = [&](Pos root, Pos size) {
        for (Pos child; (child = 2 * root + 1) < size; root = child) {
            if (child + 1 < size && less(item(child), item(child + 1))) ++child;
            if (!less(item(root), item(child))) return;
            swap(item(root), item(child));
        }
    };
    for (Pos k = count / 2; k-- > 0;) siftDown(k, count);
    for (Pos end = count - 1; end > 0; --end) {
        swap(item(0), item(end));
        siftDown(0, end);
    }
}

}  // namespace

void SortWithCallbacks(std::int32_t n, const ItemLess& less, const ItemSwap& swap) {
    if (n < 2) return;
    struct Range {
        Pos left, right;
        int partitionsLeft;  // how many more times the range may be split
    };
    // Four times the depth of a perfectly balanced sort: even a list in random
    // order stays well within it (about three times), so ordinary lists are
    // sorted by partitioning alone.
    int depth = 0;
    for (std::int32_t m = n; m > 1; m /= 2) ++depth;
    // The larger part of every partition waits on this stack while the
    // smaller one is sorted first, so it never holds more than log2(n) ranges;
    // it grows as needed, so any n fits.
    std::vector<Range> pending;
    pending.reserve(32);
    pending.push_back({1, n, 4 * depth});
    while (!pending.empty()) {
        auto [left, right, partitionsLeft] = pending.back();
        pending.pop_back();
        while (left < right) {
            if (partitionsLeft-- == 0) {
                HeapSort(left, right, less, swap);
                break;
            }
            Pos i = left, j = right;
            Pos pivot = left + (right - left) / 2;
            do {
                // With a consistent less() the scans stop at the pivot or at
                // an item already moved behind it; the bounds only keep an
                // inconsistent less() (a NaN in a comparison, say) from walking
                // the scans off the range.
                while (i < right && less(Item(i), Item(pivot))) ++i;
                while (j > left && less(Item(pivot), Item(j))) --j;
                if (i <= j) {
                    if (i != j) swap(Item(i), Item(j));
                    // The pivot is named by its item number, so the number
                    // follows the pivot through the exchange.
                    if (i == pivot)
                        pivot = j;
                    else if (j == pivot)
                        pivot = i;
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (j - left < right - i) {
                if (i < right) pending.push_back({i, right, partitionsLeft});
                right = j;
            } else {
                if (left < j) pending.push_back({left, j, partitionsLeft});
                left = i;
            }
        }
    }
}

std::int32_t BinarySearchCb(std::string_view key, std::int32_t lo, std::int32_t hi, const ItemText& fetch,
                            std::int32_t tail) {
    std::int32_t result = -1;
    if (hi != 0 && lo >= 1 && lo <= hi) {
        std::string first = TextOf(fetch, lo);
        if (key == first) return lo;
        if (key > first) {
            std::string last = TextOf(fetch, hi);
            if (key == last) return hi;
            if (key < last) {
                Pos a = lo, b = hi, m = lo;
                std::string middle;
                do {
                    m = a + (b - a) / 2;
                    middle = TextOf(fetch, m);
                    if (key < middle)
                        b = m;
                    else
                        a = m;
                } while (key != middle && b - a > 1);
                if (key == middle) return Item(m);
                result = -Item(m);
            }
        }
    }
    if (tail > 0) {
        // With no sorted range, lo..tail names the items to scan; otherwise
        // the unsorted items follow the sorted ones.
        Pos from = hi + Pos{1}, to = hi + Pos{tail};
        if (hi == 0 && lo > 0) from = lo, to = tail;
        from = std::max<Pos>(from, 1);
        to = std::min<Pos>(to, std::numeric_limits<std::int32_t>::max());
        for (Pos i = from; i <= to; ++i)
            if (key == TextOf(fetch, i)) return Item(i);
    }
    return result;
}

std::int32_t BinarySearchPrefixCb(std::string_view key, std::int32_t lo, std::int32_t hi, const ItemText& fetch) {
    if (lo < 1 || hi < lo) return 0;
    const std::size_t width = std::min(key.size(), kSearchTextWidth);
    auto prefix = [&](Pos i) { return TextOf(fetch, i, width); };
    std::string first = prefix(lo);
    if (key == first) return lo;
    if (key < first) return -lo;
    std::int32_t found = 0;
    std::string last = prefix(hi);
    if (key == last)
        found = hi;
    else if (key > last)
        return -hi;
    // A matching item moves the upper end left, so the last match recorded is
    // the first matching item.
    Pos a = lo, b = hi, m = lo;
    do {
        m = a + (b - a) / 2;
        std::string middle = prefix(m);
        if (key == middle) found = Item(m);
        if (key > middle)
            a = m;
        else
            b = m;
    } while (b - a > 1);
    return found != 0 ? found : -Item(m);
}

bool MatchStarMask(std::string_view text, std::string_view mask) {
    if (text.size() != mask.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (mask[i] != '*' && text[i] != mask[i]) return false;
    return true;
}

}  // namespace zido
