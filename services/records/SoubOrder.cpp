/*
 * Maps the rows of a list to record numbers and builds the byte forms in which such orders are
 * stored. A tKeyOrder starts from Reset or Decode, is lengthened by Grow, has a new record put at
 * its key position by MoveIntoPlace through FindKey, and is turned into bytes by Encode; reading
 * and writing those bytes as a file is left to the caller. The column sort does not touch that
 * order: WriteColumnOrder sorts keys such as ColumnSortKey builds and writes the result itself, to
 * a path such as OrderFilePath gives.
 */
#include "services/records/SoubOrder.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// Equals the capacity of tColumnSortRecord::key and the span LessByText compares, so the three
// must change together.
constexpr std::size_t kSortKeyChars = 50;
constexpr int kRowNumberPlaces = 5;
constexpr std::int32_t kNarrowLimit = std::numeric_limits<std::uint16_t>::max();

int Digits(std::int32_t n) {
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

}  // namespace

std::string OrderFilePath(std::string_view dataPath, int i) {
    std::string path(dataPath);
    // Only a single digit fits here, so i must stay within 0 to 9; an empty path is returned
    // empty.
    if (!path.empty()) path.back() = static_cast<char>('0' + i);
    return path;
}

std::string KeyOrderIndexName(std::string_view fileName) {
    // The first dot decides, not the last: "a.b.dta" gives "a.idx".
    std::size_t dot = fileName.find('.');
    if (dot == std::string_view::npos) return std::string(fileName) + ".idx";
    return std::string(fileName.substr(0, dot + 1)) + "idx";
}

// ---------------------------------------------------------------------------
// The key order.

void tKeyOrder::Reset(std::int32_t rowCount) {
    entries_.clear();
    Grow(rowCount);
}

void tKeyOrder::Grow(std::int32_t rowCount) {
    // Existing entries are kept and a smaller rowCount removes nothing; with 3 entries and
    // rowCount 5, records 4 and 5 are appended.
    for (std::int32_t k = Count() + 1; k <= rowCount; ++k) entries_.push_back(k);
}

std::int32_t tKeyOrder::RecordOf(std::int32_t row) const {
    if (row < 1 || row > Count()) return row;
    return entries_[static_cast<std::size_t>(row - 1)];
}

std::int32_t tKeyOrder::MoveIntoPlace(std::int32_t row, const ItemText& keyOf) {
    if (row <= 1 || row > Count()) return row;
    const std::int32_t record = entries_[static_cast<std::size_t>(row - 1)];
    // The key must be read before the erase, because keyOf resolves rows through the order as it
    // stands and this row is about to vanish.
    const std::string key = keyOf(row);
    entries_.erase(entries_.begin() + (row - 1));
    // The rows that remain are all in key order.
    const std::int32_t others = row - 1;
    // The sign is dropped because a miss still names a neighbouring row. That row may lie on
    // either side of the key, so the comparison below settles it: with keys B, D, F and a new C,
    // neighbour B gives p = 2 by the increment, and neighbour D gives p = 2 without it. A key
    // equal to the neighbour's goes in before it.
    std::int32_t p = std::abs(FindKey(key, others, others, keyOf));
    p = std::clamp(p, 1, others);
    if (key > keyOf(p)) ++p;
    entries_.insert(entries_.begin() + (p - 1), record);
    return p;
}

std::string tKeyOrder::Encode() const {
    const bool narrow = Count() <= kKeyOrderIndexEntries &&
                        std::all_of(entries_.begin(), entries_.end(), [](std::int32_t r) { return r <= kNarrowLimit; });
    std::string bytes;
    if (narrow) {
        bytes.resize(kKeyOrderIndexBytes);
        for (std::int32_t k = 1; k <= kKeyOrderIndexEntries; ++k) {
            // Slots past the last entry hold their own number, so the 16-bit form has its full
            // size; after 3 entries come 4, 5 and so on up to 5000. Decode ignores those beyond
            // its rowCount.
            const auto v = static_cast<std::uint16_t>(k <= Count() ? RecordOf(k) : k);
            std::memcpy(bytes.data() + 2 * (k - 1), &v, 2);
        }
    } else {
        bytes.resize(4 * entries_.size());
        std::memcpy(bytes.data(), entries_.data(), bytes.size());
    }
    return bytes;
}

bool tKeyOrder::Decode(std::string_view bytes, std::int32_t rowCount) {
    entries_.clear();
    std::size_t width = 0;
    // The byte count alone selects the form: exactly 10,000 bytes are 16-bit numbers, while 32-bit
    // numbers need more than 20,000 bytes and a multiple of 4.
    if (bytes.size() == kKeyOrderIndexBytes) width = 2;
    else if (bytes.size() > kKeyOrderIndexBytes * 2 && bytes.size() % 4 == 0) width = 4;
    if (width == 0 || rowCount < 0) {
        Reset(rowCount);
        return false;
    }
    const std::size_t stored = std::min(bytes.size() / width, static_cast<std::size_t>(rowCount));
    std::vector<bool> seen(static_cast<std::size_t>(rowCount) + 1, false);
    for (std::size_t k = 0; k < stored; ++k) {
        std::int32_t r = 0;
        if (width == 2) {
            std::uint16_t v = 0;
            std::memcpy(&v, bytes.data() + 2 * k, 2);
            r = v;
        } else {
            std::memcpy(&r, bytes.data() + 4 * k, 4);
        }
        // Dropping bad and repeated numbers here and adding the unseen ones below leaves each
        // record in exactly one row. For rowCount 4, stored numbers 3, 3, 9, 1 become 3, 1, 2, 4.
        if (r < 1 || r > rowCount || seen[static_cast<std::size_t>(r)]) continue;
        seen[static_cast<std::size_t>(r)] = true;
        entries_.push_back(r);
    }
    for (std::int32_t r = 1; r <= rowCount; ++r)
        if (!seen[static_cast<std::size_t>(r)]) entries_.push_back(r);
    return true;
}

// ---------------------------------------------------------------------------
// Key search.

std::int32_t FindKey(std::string_view key, std::int32_t sortedCount, std::int32_t rowCount, const ItemText& keyOf) {
    const std::int32_t sorted = std::max(sortedCount, 0);
    const std::int32_t tail = std::max(rowCount - sorted, 0);
    // A miss with a tail is reported past all rows: 10 sorted rows out of 12 give -13. Without a
    // tail, -1 is ambiguous, and the last sorted key is read once more to tell below from above.
    const std::int32_t found = BinarySearchCb(key, 1, sorted, keyOf, tail);
    if (found > 0) return found;
    // Not found: after a scan of the tail the key would stand after every row.
    if (tail > 0) return -(rowCount + 1);
    // The binary search gives -1 also above the last sorted key, which
    // stands next to the last sorted row.
    if (found == -1 && sorted > 1 && key > std::string_view(keyOf(sorted))) return -sorted;
    return found;
}

std::int32_t FindKeyPrefix(std::string_view key, std::int32_t sortedCount, const ItemText& keyOf) {
    return BinarySearchPrefixCb(key, 1, sortedCount, keyOf);
}

// ---------------------------------------------------------------------------
// The column sort.

std::string ColumnSortKey(const tSoubField& field, std::string_view value, std::int32_t row, std::int32_t rowCount) {
    std::string key;
    switch (field.Type) {
        case FieldType::DateYymmdd:
        case FieldType::DateDdmmyy: key = SwapDate6(DateWithoutDots(value)); break;
        // Both long dates are shown 'DD.MM.YYYY'.
        case FieldType::DateYyyymmdd:
        case FieldType::DateDdmmyyyy: key = DdmmyyyyToYyyymmdd(ParseDate8Raw(value)); break;
        default: key = CzechSortKey(value); break;
    }
    // With 250,000 rows the number takes 6 places and the value keeps at most 44 characters. The
    // same width serves every row of a sort, so that the numbers compare correctly as text.
    const int places = std::max(kRowNumberPlaces, Digits(std::max(rowCount, row)));
    key.resize(std::min(key.size(), kSortKeyChars - static_cast<std::size_t>(places)));
    return key + IntToStrWidth(row, places);
}

SortResult WriteColumnOrder(std::int32_t rowCount, const ItemText& keyOfRow, std::string_view orderPath,
                            const SortParams& params) {
    SortParams p = params;
    p.recordSize = sizeof(tColumnSortRecord);
    // The rows in key order; the file is written only when the sort succeeded.
    std::vector<std::int32_t> rows;
    rows.reserve(static_cast<std::size_t>(std::max(rowCount, 0)));
    SortResult result = SortRecords(
        p,
        [&](tSrtRecord& sort) {
            for (std::int32_t i = 1; i <= rowCount && !sort.Failed(); ++i) {
                tColumnSortRecord r;
                r.key = keyOfRow(i);
                r.row = i;
                r.row2 = i;
                sort.Add(&r);
            }
        },
        LessByText(0, 50),
        [&](tSrtRecord& sort) {
            // The braces below copy row into a temporary, since push_back takes a reference and a
            // field of a packed record may be unaligned.
            tColumnSortRecord r;
            while (sort.Next(&r)) rows.push_back(std::int32_t{r.row});
        });
    if (!result.ok()) return result;
    // Entry k: the row shown at position k, and the position at which row k
    // stands, which the list uses to stay on its record when it switches to
    // the order.
    std::vector<std::int32_t> position(rows.size() + 1, 0);
    // Builds the inverse of rows. For rows 3, 1, 2 the positions of rows 1, 2, 3 are 2, 3, 1, and
    // the file holds the pairs (3, 2), (1, 3), (2, 1).
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k] >= 1 && static_cast<std::size_t>(rows[k]) <= rows.size())
            position[static_cast<std::size_t>(rows[k])] = static_cast<std::int32_t>(k + 1);
    std::string content(rows.size() * 8, '\0');
    for (std::size_t k = 0; k < rows.size(); ++k) {
        std::memcpy(content.data() + 8 * k, &rows[k], 4);
        std::memcpy(content.data() + 8 * k + 4, &position[k + 1], 4);
    }
    // A nonzero code from the write replaces the status of the successful sort, so the caller sees
    // one result for both steps.
    if (int rc = WriteWholeFile(orderPath, content)) {
        result.status = rc;
        result.file = std::string(orderPath);
        result.message = "Třízení skončilo chybou "_cp + IntToStrWidth(rc, 2) + " při zápisu "_cp + result.file;
    }
    return result;
}

}  // namespace zido
