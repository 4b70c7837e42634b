// The cells of one control while it paints itself: text placed in cells of
// the control, clipped to the control and to the containers around it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/forms/form_layout.h"
#include "platform/forms/front_end.h"

namespace zido::forms {

class Canvas {
public:
    Canvas(FrontEnd& front, CellRect cells, CellRect clip, const FormPlacement& place, PixelPoint origin)
        : front_(front), cells_(cells), clip_(clip.Intersect(cells)), place_(place), origin_(origin) {}

    int Cols() const { return cells_.cols; }
    int Rows() const { return cells_.rows; }
    CellRect Cells() const { return cells_; }
    CellRect Clip() const { return clip_; }

    // Text from a cell of the control on, cut at the control's edges.
    void Text(int col, int row, std::string_view text, const CellStyle& style);
    // Blanks over the whole control.
    void Fill(const CellStyle& style);

    // Pixels within the control to cells of the control and back.
    int ColOfX(int x) const { return place_.ColOfX(origin_.x + x) - cells_.col; }
    int RowOfY(int y) const { return place_.RowOfY(origin_.y + y) - cells_.row; }
    int XOfCol(int col) const { return place_.XOfCol(cells_.col + col) - origin_.x; }
    int YOfRow(int row) const { return place_.YOfRow(cells_.row + row) - origin_.y; }

private:
    FrontEnd& front_;
    CellRect cells_, clip_;
    const FormPlacement& place_;
    PixelPoint origin_;
};

}  // namespace zido::forms
