// Marks of records (single rows and blocks) and the four alternative row
// orders kept in order files beside a list window's data.
#include <algorithm>
#include <cstdint>

#include "services/common/paths.h"
#include "ui/rol/rol.h"
#include "ui/rol/rol_internal.h"

namespace zido {

namespace {

// Keeps a bitmap of marked records and moves a list window between its natural row order and four
// stored orders. Marks belong to records, not to rows, so a shown row is first translated through
// the active order, and a mark follows its record when the order changes. Each order file serves
// both directions: entry k names the record standing at row k and, separately, the row at which
// record k stands. OrderCount limits every lookup, and a result of 0 means there is no such entry.
constexpr std::size_t kOrderEntrySize = 8;

// The casts to unsigned keep the shifts well defined for negative numbers. Record 300 is stored as
// the bytes 2C 01 00 00, whatever the byte order of the machine.
void ToBytes(const tOrderEntry& e, unsigned char (&bytes)[kOrderEntrySize]) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(e.record) >> (8 * i));
        bytes[4 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(e.row) >> (8 * i));
    }
}

std::int32_t FromBytes(const unsigned char* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

}  // namespace

// ---------------------------------------------------------------------------
// Order files: little-endian entries of two 32-bit numbers.

int tOrderFile::Open(std::string_view path) {
    file_.Close();
    return file_.Open(HostPath(path), os::OpenMode::ReadWrite);
}

void tOrderFile::Close() { file_.Close(); }

// A file that is closed or cannot be counted reports 0, the same as an empty one.
std::int32_t tOrderFile::Count() const {
    std::int64_t count = 0;
    if (!file_.IsOpen() || file_.RecordCount(kOrderEntrySize, count) != 0) return 0;
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
}

// Here k counts from 0, while rows count from 1. On failure the entry is left untouched.
bool tOrderFile::Read(std::int32_t k, tOrderEntry& entry) const {
    unsigned char bytes[kOrderEntrySize];
    if (k < 0 || !file_.IsOpen() || file_.ReadRecord(k, bytes, kOrderEntrySize) != 0) return false;
    entry.record = FromBytes(bytes);
    entry.row = FromBytes(bytes + 4);
    return true;
}

// Entry indexes start at 0, so the present count is the index just past the last entry.
int tOrderFile::Append(const tOrderEntry& entry) {
    if (!file_.IsOpen()) return os::kErrInvalidHandle;
    std::int64_t count = 0;
    if (int err = file_.RecordCount(kOrderEntrySize, count); err != 0) return err;
    unsigned char bytes[kOrderEntrySize];
    ToBytes(entry, bytes);
    return file_.WriteRecord(count, bytes, kOrderEntrySize);
}

// ---------------------------------------------------------------------------
// Marks.

ListRecord TfRol::RecordOfShownRow(ShownRow row) {
    // The record at the row's entry of the order shown.
    if (ActiveOrder > 0)
        if (const int record = OrderRecord(ActiveOrder, row.n); record != 0) return ListRecord(record);
    // Reached in the natural order, and also when the shown order has no readable entry for the
    // row.
    return ListRecord(RowToRecord(row.n));
}

bool TfRol::IsMarked(ListRecord record) const { return MarkBitmap.Test(record.n); }

void TfRol::Mark(ListRecord record) {
    if (!IsMarked(record)) ToggleRecord(record);
}

void TfRol::Unmark(ListRecord record) {
    if (IsMarked(record)) ToggleRecord(record);
}

std::vector<ShownRow> TfRol::MarkedRows() {
    std::vector<ShownRow> rows;
    if (MarkedCount <= 0 || !MarkBitmap.Allocated()) return rows;
    // Walking the rows rather than the bitmap returns the marks in the order shown on screen.
    for (int n = 1; n <= RowCount; ++n)
        if (IsShownRowMarked(ShownRow(n))) rows.push_back(ShownRow(n));
    return rows;
}

std::vector<ShownRow> TfRol::RowsToActOn(RowScope scope) {
    if (scope == RowScope::kMarked) return MarkedRows();
    std::vector<ShownRow> rows;
    rows.reserve(static_cast<std::size_t>(std::max(RowCount, 0)));
    for (int n = 1; n <= RowCount; ++n) rows.push_back(ShownRow(n));
    return rows;
}

void TfRol::ClearMarks() {
    if (MarkBitmap.Allocated()) MarkBitmap.Allocate();
    MarkedCount = 0;
}

// Bitmap and MarkedCount change together here; setting a bit elsewhere would make the count wrong.
void TfRol::ToggleRecord(ListRecord record) {
    // Numbers the bitmap cannot hold are never marked, nor counted.
    const int n = record.n;
    if (n < 0 || n > MarkSet::kCapacity || !MarkBitmap.Allocated()) return;
    if (MarkBitmap.Test(n)) {
        MarkBitmap.Clear(n);
        --MarkedCount;
    } else {
        MarkBitmap.Set(n);
        ++MarkedCount;
    }
}

void TfRol::ToggleMarks() {
    JumpDigits.clear();
    // An empty list has no row to mark.
    if (CurrentRow < 1 || CurrentRow > RowCount) return;
    // The block counts only in the natural order and with the current row inside it. Each row
    // flips on its own, so a partly marked block comes out inverted. With block 3 to 6, five rows
    // and current row 4, rows 3 to 5 flip.
    if (ActiveOrder == 0 && BlockEnd > BlockStart && BlockStart > 0 && CurrentRow >= BlockStart &&
        CurrentRow <= BlockEnd) {
        for (int n = BlockStart; n <= std::min(BlockEnd, RowCount); ++n) ToggleRecord(RecordOfShownRow(ShownRow(n)));
    } else {
        ToggleRecord(RecordOfShownRow(ShownRow(CurrentRow)));
    }
}

// Unlike toggling, this leaves marked rows marked, so repeating it changes nothing.
void TfRol::MarkBlock() {
    if (BlockStart <= 0 || BlockStart > BlockEnd) return;
    const int last = std::min(BlockEnd, RowCount);
    for (int n = BlockStart; n <= last; ++n) Mark(RecordOfShownRow(ShownRow(n)));
}

// ---------------------------------------------------------------------------
// Orders.

int TfRol::OrderRecord(int order, int row) const {
    if (order < 1 || order > 4 || row < 1 || OrderCount[order] < row) return 0;
    tOrderEntry e;
    return OrderFiles[order].Read(row - 1, e) ? e.record : 0;
}

// The row argument is a record's natural number here, not a row of the order. If an order shows
// records 3, 1, 2, its entries are (3,2), (1,3), (2,1), and asking for record 1 gives row 2.
int TfRol::OrderRow(int order, int row) const {
    if (order < 1 || order > 4 || row < 1 || OrderCount[order] < row) return 0;
    tOrderEntry e;
    return OrderFiles[order].Read(row - 1, e) ? e.row : 0;
}

void TfRol::ShowOrder(int n) {
    if (n < 1 || n > 4 || OrderCount[n] == 0 || ActiveOrder == n) return;
    if (ActiveOrder > 0) {
        // Back to the record the current row of the shown order stands for.
        if (int record = OrderRecord(ActiveOrder, CurrentRow); record != 0) CurrentRow = record;
    } else {
        NaturalBackground = Background;
    }
    // Set only after the old order has translated CurrentRow into a record, which the new order
    // then looks up.
    ActiveOrder = n;
    if (int row = OrderRow(n, CurrentRow); row != 0) GoToRow(row, static_cast<int>(RowPlacement::kKeepGridRow));
    Background = kOrderColours[n];
    // GoToRow painted with the old background, or did not run at all when no row was found.
    Redraw();
}

void TfRol::ShowOrder1(int) { ShowOrder(1); }
void TfRol::ShowOrder2(int) { ShowOrder(2); }
void TfRol::ShowOrder3(int) { ShowOrder(3); }
void TfRol::ShowOrder4(int) { ShowOrder(4); }

void TfRol::ShowNaturalOrder(int) {
    // Only a shown order has a natural background to go back to.
    if (ActiveOrder <= 0) return;
    // The lookup needs ActiveOrder, so it must come before the reset to 0.
    if (int record = OrderRecord(ActiveOrder, CurrentRow); record != 0)
        GoToRow(record, static_cast<int>(RowPlacement::kKeepGridRow));
    ActiveOrder = 0;
    Background = NaturalBackground;
    Redraw();
}

void TfRol::NewRecord(int) {
    if (ActiveOrder <= 0) return;
    // The new last record stands at the last row of every order.
    for (int i = 1; i <= 4; ++i) {
        if (OrderCount[i] <= 0) continue;
        // RowCount must already include the new record. With 12 rows, an order that held 11
        // entries gets (12,12), which is right in both directions. The count grows only after a
        // successful write, so lookups never expect an entry that was not stored.
        if (OrderFiles[i].Append({RowCount, RowCount}) == 0) ++OrderCount[i];
    }
}

}  // namespace zido
