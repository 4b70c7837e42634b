#include "platform/forms/form_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/container.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"

namespace zido::forms {

namespace {

int CellsFor(int pixels, int cell) { return (std::max(pixels, 0) + cell - 1) / cell; }

}  // namespace

CellRect CellRect::Intersect(const CellRect& o) const {
    int c0 = std::max(col, o.col), r0 = std::max(row, o.row);
    int c1 = std::min(col + cols, o.col + o.cols), r1 = std::min(row + rows, o.row + o.rows);
    return {c0, r0, std::max(0, c1 - c0), std::max(0, r1 - r0)};
}

FormPlacement::FormPlacement(const Form& form, ScreenSize screen) {
    int least = form.Framed() ? 3 : 1;
    int cols = std::clamp(CellsFor(form.Width(), kCellWidth), least, std::max(least, screen.cols));
    int rows = std::clamp(CellsFor(form.Height(), kCellHeight), least, std::max(least, screen.rows));
    int col = std::clamp(form.Left() / kCellWidth, 0, std::max(0, screen.cols - cols));
    int row = std::clamp(form.Top() / kCellHeight, 0, std::max(0, screen.rows - rows));
    outer_ = {col, row, cols, rows};
    client_ = form.Framed() ? CellRect{col + 1, row + 1, cols - 2, rows - 2} : outer_;
    int cw = form.ClientWidth(), ch = form.ClientHeight();
    if (cw > 0) sx_ = std::min(1.0, double(client_.cols) * kCellWidth / cw);
    if (ch > 0) sy_ = std::min(1.0, double(client_.rows) * kCellHeight / ch);
}

CellRect FormPlacement::CloseBox() const { return {outer_.col + outer_.cols - 4, outer_.row, 3, 1}; }

int FormPlacement::ColOfX(int x) const {
    return client_.col + static_cast<int>(std::floor(x * sx_ / kCellWidth));
}

int FormPlacement::RowOfY(int y) const {
    return client_.row + static_cast<int>(std::floor(y * sy_ / kCellHeight));
}

int FormPlacement::XOfCol(int col) const {
    return static_cast<int>(((col - client_.col) * kCellWidth + kCellWidth / 2) / sx_);
}

int FormPlacement::YOfRow(int row) const {
    return static_cast<int>(((row - client_.row) * kCellHeight + kCellHeight / 2) / sy_);
}

CellRect FormPlacement::CellsOf(const Control& control) const {
    PixelPoint p = ClientOrigin(control);
    int c0 = ColOfX(p.x);
    int cols = std::max(1, ColOfX(p.x + control.Width()) - c0);
    if (control.OneRow()) {
        // A label stands on the row of the field it captions.
        const Control* row_of = &control;
        if (const auto* label = dynamic_cast<const Label*>(&control))
            if (const Control* field = label->Companion(); field && field->OneRow()) row_of = field;
        return {c0, RowOfY(ClientOrigin(*row_of).y + row_of->Height() / 2), cols, 1};
    }
    int r0 = RowOfY(p.y);
    int rows = std::max(1, RowOfY(p.y + control.Height()) - r0);
    return {c0, r0, cols, rows};
}

PixelPoint ClientOrigin(const Control& control) {
    PixelPoint p;
    for (const Control* c = &control; c && c->Parent(); c = c->Parent()) {
        p.x += c->Left();
        p.y += c->Top();
    }
    return p;
}

}  // namespace zido::forms
