// The orders of the record-file window: rows through the active order file
// and the key order, the order files beside the data file, the key search,
// the sorted insert of a new record and the sort by a clicked column title.
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Blik.h"
#include "ui/soub/Soub.h"
#include "ui/rol/rol_internal.h"

namespace zido {

int TfSoub::RowToRecord(int row) {
    if (ActiveOrder >= 1 && ActiveOrder <= 4 && OrderCount[ActiveOrder] >= row) {
        if (int record = OrderRecord(ActiveOrder, row); record != 0) return record;
    }
    return row;
}

ListRecord TfSoub::RecordOfShownRow(ShownRow row) { return ListRecord(table_.RecordOf(RowToRecord(row.n))); }

int TfSoub::RecordToRow(int number) {
    if (ActiveOrder < 1 || ActiveOrder > 4 || number < 1 || number > RowCount) return number;
    int row = OrderRow(ActiveOrder, number);
    return row != 0 ? row : number;
}

int TfSoub::OrderToRecord(int row) {
    if (row < 1 || row > RowCount) return row;
    return table_.RecordOf(row);
}

void TfSoub::OpenOrderFiles() {
    for (int i = 1; i <= 4; ++i) {
        OrderFiles[i].Close();
        OrderCount[i] = 0;
        const std::string path = OrderFilePath(FilePath(), i);
        if (FileSizeRetry(path) <= 2) continue;
        if (int rc = OrderFiles[i].Open(path)) {
            TellFileFailure(rc, path, FileError(" Soub: ", FilePath(), rc));
            continue;
        }
        OrderCount[i] = OrderFiles[i].Count();
    }
}

void TfSoub::CloseOrderFiles() {
    for (int i = 1; i <= 4; ++i) {
        OrderFiles[i].Close();
        OrderCount[i] = 0;
    }
}

void TfSoub::RecordKey(int, std::string&) {}

ItemText TfSoub::RowKeys() {
    return [this](std::int32_t row) {
        std::string k;
        RecordKey(row, k);
        return k;
    };
}

int TfSoub::FindKey(std::string_view key) { return table_.FindKey(key, RowKeys()); }

int TfSoub::FindKeyPrefix(std::string_view key) { return table_.FindKeyPrefix(key, RowKeys()); }

void TfSoub::AddToKeyOrder() { table_.AddToKeyOrder(); }

int TfSoub::MoveIntoKeyOrder(int row) { return table_.MoveIntoKeyOrder(row, RowKeys()); }

int TfSoub::ColumnField(int column) {
    if (column < 1 || column > ColumnCount || column >= static_cast<int>(ColumnTitles.size())) return 0;
    // A list whose titles are its fields' captions (without the look-up's
    // mark, cut to the field's width) shows field i in column i.
    if (column <= FieldCount && column < static_cast<int>(Fields.size())) {
        std::string caption = CutBlanks(Fields[column].Label);
        if (!caption.empty() && caption.front() == '>') caption = CutBlanks(caption.substr(1));
        const std::string title = CutBlanks(ColumnTitles[column]);
        if (!title.empty() && caption.starts_with(title)) return column;
    }
    const std::string title = CutBlanksRight(ColumnTitles[column]);
    for (int i = 1; i <= FieldCount && i < static_cast<int>(Fields.size()); ++i)
        if (CutBlanksRight(Fields[i].Label) == title) return i;
    return 0;
}

ItemText TfSoub::ColumnOrderKey(int column) {
    const int field = ColumnField(column);
    if (field == 0) return {};
    return [this, field](std::int32_t row) {
        ReadRecord(row);
        UnpackRecord();
        tSoubField& f = Fields[static_cast<std::size_t>(field)];
        return ColumnSortKey(f, f.Value, row, RowCount);
    };
}

void TfSoub::SortByColumn(int column) {
    const std::string& path = FilePath();
    if (path.empty()) return;
    if (!WhoHoldsFile(path).empty()) {
        ShowMessage("Se souborem se pracuje");
        return;
    }
    SortRowsByColumn(column, RowToRecord(CurrentRow));
}

void TfSoub::SortRowsByColumn(int column, int r0) {
    const std::string& path = FilePath();
    sorted_column_ = 0;
    // Every click on a title starts from the natural order: the order
    // files are closed (until a sort opens them again) and no order is shown.
    const bool order_shown = ActiveOrder > 0;
    CloseOrderFiles();
    if (order_shown) Background = NaturalBackground;
    ActiveOrder = 0;

    // Without a key of the column, or with fewer than two rows, nothing is
    // sorted; a record that an order showed as current stays current in the
    // natural order.
    const ItemText key = ColumnOrderKey(column);
    if (RowCount < 2 || !key) {
        if (order_shown) GoToRow(r0, static_cast<int>(RowPlacement::kKeepGridRow));
        Redraw();
        return;
    }

    FlashMessage("Moment, třídím"_cp);
    SortResult sorted = WriteColumnOrder(RowCount, key, OrderFilePath(path, 1));
    if (!sorted.ok()) {
        FlashClose();
        ShowMessage(sorted.message);
        OpenOrderFiles();
        Redraw();
        return;
    }

    NaturalBackground = Background;
    ActiveOrder = 1;
    sorted_column_ = column;
    Background = kOrderColours[1];
    OpenOrderFiles();
    ReopenFile();
    // The record that was current stays current.
    for (int row = 1; row <= OrderCount[1]; ++row) {
        if (OrderRecord(1, row) == r0) {
            GoToRow(row, static_cast<int>(RowPlacement::kKeepGridRow));
            break;
        }
    }
    FlashClose();
    Redraw();
}

void TfSoub::RefitShownOrder(const std::vector<std::int32_t>& recordsBefore, std::int32_t currentRecord) {
    // Rows appended behind the others move nothing.
    bool moved = RowCount < static_cast<int>(recordsBefore.size());
    for (std::size_t i = 0; !moved && i < recordsBefore.size(); ++i)
        moved = table_.RecordOf(static_cast<std::int32_t>(i + 1)) != recordsBefore[i];
    if (!moved) return;
    const int r0 = currentRecord > 0 ? std::max(1, table_.RowAtRecord(currentRecord)) : 1;
    if (ActiveOrder == 1 && sorted_column_ > 0 && WhoHoldsFile(FilePath()).empty()) {
        SortRowsByColumn(sorted_column_, r0);
        return;
    }
    // An order file made for other rows cannot show these.
    ActiveOrder = 0;
    sorted_column_ = 0;
    Background = NaturalBackground;
    CurrentRow = std::clamp(r0, std::min(1, RowCount), RowCount);
    Redraw();
}

}  // namespace zido
