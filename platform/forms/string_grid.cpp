#include "platform/forms/string_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/canvas.h"

namespace zido::forms {

StringGrid::StringGrid(std::string name) : Control(std::move(name)) {
    SetDefaultColour(kWindowColour);
    SetBounds(0, 0, 320, 120);
    SetColCount(5);
    SetRowCount(5);
}

void StringGrid::SetColCount(int count) {
    cols_ = std::max(1, count);
    widths_.resize(cols_, default_col_width_);
    for (auto& r : cells_) r.resize(cols_);
    fixed_cols_ = std::min(fixed_cols_, cols_ - 1);
    SetCol(col_);
    SetLeftCol(left_col_);
}

void StringGrid::SetRowCount(int count) {
    rows_ = std::max(1, count);
    cells_.resize(rows_, std::vector<std::string>(cols_));
    fixed_rows_ = std::min(fixed_rows_, rows_ - 1);
    SetRow(row_);
    SetTopRow(top_row_);
}

void StringGrid::SetFixedCols(int count) {
    fixed_cols_ = std::clamp(count, 0, cols_ - 1);
    SetCol(col_);
    SetLeftCol(left_col_);
}

void StringGrid::SetFixedRows(int count) {
    fixed_rows_ = std::clamp(count, 0, rows_ - 1);
    SetRow(row_);
    SetTopRow(top_row_);
}

std::string StringGrid::Cells(int col, int row) const {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) return {};
    return cells_[row][col];
}

void StringGrid::SetCells(int col, int row, std::string text) {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) return;
    cells_[row][col] = std::move(text);
}

int StringGrid::ColWidth(int col) const { return (col >= 0 && col < cols_) ? widths_[col] : 0; }

void StringGrid::SetColWidth(int col, int width) {
    if (col >= 0 && col < cols_) widths_[col] = std::max(0, width);
}

void StringGrid::SetDefaultColWidth(int width) {
    default_col_width_ = std::max(0, width);
    std::fill(widths_.begin(), widths_.end(), default_col_width_);
}

void StringGrid::SetCol(int col) { col_ = std::clamp(col, fixed_cols_, cols_ - 1); }

void StringGrid::SetRow(int row) {
    row_ = std::clamp(row, fixed_rows_, rows_ - 1);
    KeepRowShown();
}

void StringGrid::SetTopRow(int row) { top_row_ = std::clamp(row, fixed_rows_, rows_ - 1); }

void StringGrid::SetLeftCol(int col) { left_col_ = std::clamp(col, fixed_cols_, cols_ - 1); }

int StringGrid::VisibleRowCount() const { return std::max(1, Height() / row_height_ - fixed_rows_); }

void StringGrid::KeepRowShown() {
    if (row_ < top_row_) top_row_ = row_;
    int shown = VisibleRowCount();
    if (row_ >= top_row_ + shown) top_row_ = row_ - shown + 1;
    SetTopRow(top_row_);
}

GridCoord StringGrid::MouseToCell(int x, int y) const {
    GridCoord at;
    int edge = 0;
    for (int c = 0; c < cols_ && at.col < 0; ++c) {
        if (c >= fixed_cols_ && c < left_col_) continue;
        edge += widths_[c];
        if (x >= 0 && x < edge) at.col = c;
    }
    edge = 0;
    for (int r = 0; r < rows_ && at.row < 0; ++r) {
        if (r >= fixed_rows_ && r < top_row_) continue;
        edge += row_height_;
        if (y >= 0 && y < edge) at.row = r;
    }
    return at;
}

bool StringGrid::KeyAction(int vk, ShiftState shift) {
    if (shift.alt) return false;
    switch (vk) {
        case kVkUp: SetRow(row_ - 1); return true;
        case kVkDown: SetRow(row_ + 1); return true;
        case kVkPrior: SetRow(row_ - VisibleRowCount()); return true;
        case kVkNext: SetRow(row_ + VisibleRowCount()); return true;
        case kVkLeft:
            if (row_select_) SetLeftCol(left_col_ - 1);
            else SetCol(col_ - 1);
            return true;
        case kVkRight:
            if (row_select_) SetLeftCol(left_col_ + 1);
            else SetCol(col_ + 1);
            return true;
        case kVkHome:
            if (row_select_ || shift.ctrl) SetRow(fixed_rows_);
            else SetCol(fixed_cols_);
            return true;
        case kVkEnd:
            if (row_select_ || shift.ctrl) SetRow(rows_ - 1);
            else SetCol(cols_ - 1);
            return true;
        default: return false;
    }
}

void StringGrid::MouseAction(MouseButton button, ShiftState, Cell at) {
    if (button != MouseButton::kLeft) return;
    if (at.row < 0 || at.row >= static_cast<int>(painted_rows_.size())) return;
    if (at.col < 0 || at.col >= static_cast<int>(painted_cols_.size())) return;
    int r = painted_rows_[at.row], c = painted_cols_[at.col];
    if (r < fixed_rows_ || c < fixed_cols_) return;
    SetRow(r);
    SetCol(c);
}

int StringGrid::WidestText(int col) const {
    std::size_t widest = 0;
    for (const std::vector<std::string>& row : cells_) {
        const std::string& text = row[static_cast<std::size_t>(col)];
        const std::size_t end = text.find_last_not_of(' ');
        if (end != std::string::npos) widest = std::max(widest, end + 1);
    }
    return static_cast<int>(widest);
}

bool StringGrid::RowMarked(int row) const {
    if (mark_col_ < 0 || mark_col_ >= cols_ || row < 0 || row >= rows_) return false;
    return cells_[row][mark_col_].find(kRowMarkChar) != std::string::npos;
}

void StringGrid::Paint(Canvas& canvas) const {
    CellStyle style = TextStyle();
    canvas.Fill(style);
    CellStyle fixed = style;
    fixed.background = kSilver;
    fixed.foreground = kBlack;
    CellStyle selected = style;
    selected.background = kHighlight;
    selected.foreground = kWhite;
    // Marked rows: their letters in the marked colour, bold, so that they
    // stand out also on a terminal without colours.
    auto marked_style = [](CellStyle s, Colour text) {
        s.foreground = text;
        s.bold = true;
        return s;
    };
    const CellStyle marked_fixed = marked_style(fixed, kMarkedText);
    const CellStyle marked = marked_style(style, kMarkedText);
    const CellStyle marked_selected = marked_style(selected, kMarkedSelectedText);

    // Grid rows take whole rows of cells: as many as their height needs.
    int per_row = std::max(1, static_cast<int>(std::lround((canvas.RowOfY(row_height_ * 10) - canvas.RowOfY(0)) / 10.0)));
    painted_rows_.assign(canvas.Rows(), -1);
    painted_cols_.assign(canvas.Cols(), -1);
    std::vector<std::pair<int, int>> col_spans;  // grid column, first cell
    int x = 0;
    // Cells that columns before took beyond their widths.
    int shift = 0;
    for (int c = 0; c < cols_; ++c) {
        if (c >= fixed_cols_ && c < left_col_) continue;
        int first = canvas.ColOfX(x) + shift, end = canvas.ColOfX(x + widths_[c]) + shift;
        x += widths_[c];
        // A cell holds one character where the platform's font is narrower:
        // a column followed by another widens to its widest text and a blank,
        // so that no text is cut and none runs into the next column's.
        if (c + 1 < cols_ && c != mark_col_) {
            const int widest = WidestText(c);
            if (widest > 0 && end - first < widest + 1) {
                shift += widest + 1 - (end - first);
                end = first + widest + 1;
            }
        }
        if (first >= canvas.Cols()) break;
        for (int k = std::max(first, 0); k < std::min(end, canvas.Cols()); ++k) painted_cols_[k] = c;
        if (end > first) col_spans.push_back({c, first});
    }
    int line = 0;
    for (int r = 0; r < rows_ && line < canvas.Rows(); ++r) {
        if (r >= fixed_rows_ && r < top_row_) continue;
        for (int k = line; k < std::min(line + per_row, canvas.Rows()); ++k) painted_rows_[k] = r;
        for (std::size_t i = 0; i < col_spans.size(); ++i) {
            int c = col_spans[i].first, first = col_spans[i].second;
            int end = i + 1 < col_spans.size() ? col_spans[i + 1].second : canvas.ColOfX(x) + shift;
            bool is_fixed = r < fixed_rows_ || c < fixed_cols_;
            bool is_selected = !is_fixed && r == row_ && (row_select_ || c == col_);
            bool is_marked = r >= fixed_rows_ && RowMarked(r);
            const CellStyle& s = is_marked ? (is_fixed ? marked_fixed : is_selected ? marked_selected : marked)
                                 : is_fixed  ? fixed
                                 : is_selected ? selected
                                               : style;
            std::string text = cells_[r][c];
            if (is_marked && c == mark_col_) std::replace(text.begin(), text.end(), kRowMarkChar, kRowMarkSign);
            text.resize(std::max(0, end - first), ' ');
            canvas.Text(first, line, text, s);
        }
        line += per_row;
    }
}

std::optional<Cell> StringGrid::CursorCell(const Canvas&) const {
    for (int row = 0; row < static_cast<int>(painted_rows_.size()); ++row) {
        if (painted_rows_[row] != row_) continue;
        for (int col = 0; col < static_cast<int>(painted_cols_.size()); ++col)
            if (painted_cols_[col] == (row_select_ ? std::max(left_col_, fixed_cols_) : col_)) return Cell{col, row};
        return Cell{0, row};
    }
    return std::nullopt;
}

}  // namespace zido::forms
