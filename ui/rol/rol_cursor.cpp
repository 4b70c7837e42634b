// The cursor moves of a list window as operations on numbers: the row
// count, the rows that fit, the rows in use, the rows above the grid and
// the grid's current row.
#include <algorithm>

#include "ui/rol/rol.h"

namespace zido {

namespace {

// Grows the rows in use to what fits, when fewer are in use.
void GrowShownRows(ListCursor& c) {
    c.ShownRows = std::min(c.VisibleRows, c.RowCount);
    c.Resize = true;
}

}  // namespace

ListCursor CursorGoTo(ListCursor c, int n, int mode) {
    if (n < 1 || n > c.RowCount) return c;
    if (c.VisibleRows > c.ShownRows) GrowShownRows(c);
    // A grid with no data row cannot hold the row; the row goes to the top.
    if (c.ShownRows < 1) mode = static_cast<int>(RowPlacement::kTop);
    switch (static_cast<RowPlacement>(mode)) {
        case RowPlacement::kTop:
            c.TopOffset = n - 1;
            if (n < c.ShownRows) c.TopOffset = 0;
            if (n > c.RowCount - c.ShownRows) c.TopOffset = c.RowCount - c.ShownRows;
            break;
        case RowPlacement::kBottom:
            c.TopOffset = std::max(n - c.ShownRows, 0);
            if (n + c.ShownRows > c.RowCount) c.TopOffset = c.RowCount - c.ShownRows;
            break;
        case RowPlacement::kPage: {
            int q = n / c.ShownRows, r = n % c.ShownRows;
            if (r == 0) {
                r = c.ShownRows;
                --q;
            }
            c.TopOffset = q * c.ShownRows;
            c.GridRow = r;
            if (c.RowCount - c.TopOffset < c.ShownRows) c.TopOffset = c.RowCount - c.ShownRows;
            break;
        }
        default: {
            // Keep the grid row; a grid without a current data row counts
            // as standing on its first row, so the row shown is n.
            int grid_row = std::max(c.GridRow, 1);
            c.TopOffset = n - grid_row;
            if (c.TopOffset < 0) c.TopOffset = 0;
            if (c.RowCount - c.TopOffset < c.ShownRows) c.TopOffset = c.RowCount - c.ShownRows;
            break;
        }
    }
    c.TopOffset = std::max(c.TopOffset, 0);
    c.GridRow = n - c.TopOffset;
    return c;
}

ListCursor CursorPageUp(ListCursor c) {
    if (c.VisibleRows > c.ShownRows && c.ShownRows < c.RowCount) GrowShownRows(c);
    c.TopOffset = std::max(c.TopOffset - c.ShownRows, 0);
    return c;
}

ListCursor CursorPageDown(ListCursor c) {
    if (c.VisibleRows > c.ShownRows) GrowShownRows(c);
    c.TopOffset = std::max(std::min(c.TopOffset + c.ShownRows, c.RowCount - c.ShownRows), 0);
    return c;
}

ListCursor CursorEnd(ListCursor c) {
    GrowShownRows(c);
    c.ShownRows = std::max(c.ShownRows, 0);
    c.TopOffset = std::max(c.RowCount - c.ShownRows, 0);
    c.GridRow = c.ShownRows;
    return c;
}

ListCursor CursorHome(ListCursor c) {
    c.TopOffset = 0;
    GrowShownRows(c);
    c.ShownRows = std::max(c.ShownRows, 0);
    c.GridRow = c.ShownRows > 0 ? 1 : 0;
    return c;
}

ListCursor CursorUp(ListCursor c) {
    if (c.ShownRows < c.VisibleRows && c.GridRow == 1 && c.ShownRows < c.RowCount) {
        ++c.ShownRows;
        c.Resize = true;
    }
    if (c.TopOffset > 0 && c.GridRow == 1) --c.TopOffset;
    else if (c.GridRow > 1) --c.GridRow;
    return c;
}

ListCursor CursorDown(ListCursor c) {
    if (c.TopOffset < c.RowCount - c.ShownRows && c.GridRow == c.ShownRows) ++c.TopOffset;
    else if (c.GridRow < c.ShownRows) ++c.GridRow;
    return c;
}

ListCursor CursorMoveDown(ListCursor c) {
    if (c.TopOffset < c.RowCount - c.ShownRows && c.GridRow == c.ShownRows) ++c.TopOffset;
    else if (c.GridRow + c.TopOffset < c.RowCount) ++c.GridRow;
    return c;
}

}  // namespace zido
