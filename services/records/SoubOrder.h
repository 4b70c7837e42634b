// The orders of a record table and its window: the key order that keeps
// records at their key position (optionally remembered in "<base>.idx"
// between uses), the key search over its sorted rows with the unsorted tail,
// the sorted insert of a new record, and the column sort that writes order
// file 1.
//
// A list row becomes a record in two steps: through the active order file
// (1 to 4, written beside the data file by a column sort or another
// module), then through the key order when the window keeps one.
//
// Order files: the data file's full path with its last character replaced
// by the digit 1 to 4 ("MZHM.DTA" has MZHM.DT1 .. MZHM.DT4), records of two
// signed 32-bit numbers (tOrderEntry of rol.h), no header.
//
// "<base>.idx": the key order as little-endian 16-bit record numbers, 5,000
// of them (10,000 bytes) while the order fits; a key order of more entries,
// or of record numbers beyond 16 bits, is written as 32-bit numbers, one per
// row, so that a file of any size keeps its order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/filesort.h"
#include "services/common/sort.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/records/SoubFields.h"

namespace zido {

// Order file i (1 to 4) of a data file: its path with the last character
// replaced by the digit.
std::string OrderFilePath(std::string_view dataPath, int i);
// The name of the key order's file for a data file name as given to the
// window: the name up to and including its first '.', then "idx"
// ("pr2000.dta" -> "pr2000.idx"; a name without '.' gets ".idx").
std::string KeyOrderIndexName(std::string_view fileName);

// The bytes of "<base>.idx" in the 16-bit form, and the entries it holds.
inline constexpr int kKeyOrderIndexEntries = 5000;
inline constexpr int kKeyOrderIndexBytes = 2 * kKeyOrderIndexEntries;

// The in-memory key order: entry k (row k, from 1) is the record shown in
// row k. It has no fixed limit.
class tKeyOrder {
public:
    // Every row k shows record k.
    void Reset(std::int32_t rowCount);
    // Rows beyond the present ones (records appended meanwhile, also by
    // other stations) show their own record numbers.
    void Grow(std::int32_t rowCount);
    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
    // The record of a row; the row itself outside 1 .. Count.
    std::int32_t RecordOf(std::int32_t row) const;
    const std::vector<std::int32_t>& Entries() const { return entries_; }

    // The sorted insert of the record just appended as the last row: the
    // entry is taken out, its place among the other rows (all treated as
    // sorted) found by FindKey, and the entry put there. keyOf(r) gives the
    // key of row r as the order stands at the time of the call. Returns the
    // new row of the record.
    std::int32_t MoveIntoPlace(std::int32_t row, const ItemText& keyOf);

    // "<base>.idx": the bytes to write, and the order read back for a file
    // of rowCount records. A file of another form, or entries that are not
    // record numbers of the file, are mended: entries out of range or
    // repeated are dropped and the records missing are added at the end in
    // their own order. Returns false when the bytes were not an index at
    // all (the order is then the physical one).
    std::string Encode() const;
    bool Decode(std::string_view bytes, std::int32_t rowCount);

private:
    std::vector<std::int32_t> entries_;
};

// The key search over the rows of a record table: rows 1 .. sortedCount are
// in key order and searched by the sort services' binary search
// (BinarySearchCb), rows after them up to rowCount were appended and are
// scanned one by one. keyOf(r) is the key of row r; keys compare as texts
// byte by byte (cut to kSearchTextWidth).
// Returns the row when found, else minus the position next to which the key
// would stand (-1 below every key; above every key minus the sorted-row
// count, or -(rowCount + 1) after an unsuccessful scan of the tail). With no
// rows at all the result is -1.
std::int32_t FindKey(std::string_view key, std::int32_t sortedCount, std::int32_t rowCount, const ItemText& keyOf);
// The first sorted row whose key begins with the text; else a negative
// value (minus the last row examined), 0 when no row is sorted. The
// unsorted tail is not searched.
std::int32_t FindKeyPrefix(std::string_view key, std::int32_t sortedCount, const ItemText& keyOf);

// ---------------------------------------------------------------------------
// The column sort.

// A record of the column sort: the key, then the row number twice.
#pragma pack(push, 1)
struct tColumnSortRecord {
    PStr<50> key;
    std::int32_t row = 0;
    std::int32_t row2 = 0;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tColumnSortRecord, 59);

// The sort key of a row's value in a column: dates ('DD.MM.YY' and
// 'DD.MM.YYYY') by year, month and day, every other text by its Czech sort
// key; then the row number right-aligned, so that equal values keep their
// row order. The number is never cut off: the value is cut to what leaves it
// room within the 50 characters (five places, more for more rows).
std::string ColumnSortKey(const tSoubField& field, std::string_view value, std::int32_t row, std::int32_t rowCount);

// Sorts rows 1 .. rowCount by keyOfRow(i) into the order file at orderPath
// (a program path): entry k holds the row shown at position k, then the
// position at which row k stands (the list finds the row of its current
// record through it when an order is shown). The file is replaced only when
// the sort and the writing succeeded.
SortResult WriteColumnOrder(std::int32_t rowCount, const ItemText& keyOfRow, std::string_view orderPath,
                            const SortParams& params = {});

}  // namespace zido
