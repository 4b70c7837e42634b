// A string grid: columns and rows of texts, with fixed title rows and
// columns, column widths in pixels, a current cell (or row, with row
// select), and scrolling by the top row and the left column. The arrows,
// Page Up/Down, Home and End move the current cell; a click selects the
// cell under it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace zido::forms {

// The mark of a row in a list: a cell of the grid's mark column that holds
// the mark character (code 17) makes its row a marked row. The character
// itself is a control code that no screen shows, so the grid draws the
// visible sign in its place and the whole row in the marked colours.
inline constexpr char kRowMarkChar = '\x11';
inline constexpr char kRowMarkSign = '\xBB';  // a right-pointing double angle
inline constexpr Colour kMarkedText = kRed;
inline constexpr Colour kMarkedSelectedText = kYellow;

struct GridCoord {
    int col = -1;
    int row = -1;
    bool operator==(const GridCoord&) const = default;
};

class StringGrid : public Control {
public:
    explicit StringGrid(std::string name);

    int ColCount() const { return cols_; }
    void SetColCount(int count);
    int RowCount() const { return rows_; }
    void SetRowCount(int count);
    int FixedCols() const { return fixed_cols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixed_rows_; }
    void SetFixedRows(int count);

    // The text of a cell; outside the grid empty (and setting does nothing).
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, std::string text);

    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int DefaultColWidth() const { return default_col_width_; }
    // Sets the width of every column.
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return row_height_; }
    void SetDefaultRowHeight(int height) { row_height_ = std::max(1, height); }

    int Col() const { return col_; }
    int Row() const { return row_; }
    void SetCol(int col);
    void SetRow(int row);
    int TopRow() const { return top_row_; }
    void SetTopRow(int row);
    int LeftCol() const { return left_col_; }
    void SetLeftCol(int col);
    bool RowSelect() const { return row_select_; }
    void SetRowSelect(bool on) { row_select_ = on; }
    // The column that carries the marks of the rows (-1: none, the default).
    int MarkColumn() const { return mark_col_; }
    void SetMarkColumn(int col) { mark_col_ = col; }
    bool RowMarked(int row) const;
    // Data rows that fit the grid's height.
    int VisibleRowCount() const;
    // The cell under a point of the grid in pixels; -1 parts outside the cells.
    GridCoord MouseToCell(int x, int y) const;

protected:
    bool TakesFocus() const override { return true; }
    bool KeyAction(int vk, ShiftState shift) override;
    void MouseAction(MouseButton button, ShiftState shift, Cell at) override;
    void Paint(Canvas& canvas) const override;
    std::optional<Cell> CursorCell(const Canvas& canvas) const override;

private:
    void KeepRowShown();
    // The length of the column's longest text without its trailing blanks.
    int WidestText(int col) const;
    // The grid rows and columns of the cells as last painted (-1: none).
    mutable std::vector<int> painted_rows_, painted_cols_;

    int cols_ = 5, rows_ = 5, fixed_cols_ = 1, fixed_rows_ = 1;
    std::vector<std::vector<std::string>> cells_;
    std::vector<int> widths_;
    int default_col_width_ = 64;
    int row_height_ = 18;
    int col_ = 1, row_ = 1, top_row_ = 1, left_col_ = 1;
    bool row_select_ = false;
    int mark_col_ = -1;
};

}  // namespace zido::forms
