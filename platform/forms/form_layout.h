// Where a form and its controls fall on a screen of character cells.
//
// One cell is 8 pixels wide and 18 high. A form takes the cells its pixel
// rectangle covers, with a caption row on top, a frame column on each side
// and a frame row below; its client area is the rest. A form larger than
// the screen is compressed proportionally to fit, and a form that would
// stand partly off the screen is moved onto it. Painting, hit tests and the
// script's clicks on named controls all use this one mapping.
#pragma once

#include "platform/forms/input.h"

namespace zido::forms {

class Control;
class Form;

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 18;
// Pixels of a form outside its client area: one frame cell on each side,
// the caption row and the bottom frame row.
inline constexpr int kFrameWidth = 2 * kCellWidth;
inline constexpr int kFrameHeight = 2 * kCellHeight;

struct CellRect {
    int col = 0, row = 0, cols = 0, rows = 0;

    bool Contains(Cell c) const { return c.col >= col && c.col < col + cols && c.row >= row && c.row < row + rows; }
    CellRect Intersect(const CellRect& o) const;
    bool Empty() const { return cols <= 0 || rows <= 0; }
    bool operator==(const CellRect&) const = default;
};

struct PixelPoint {
    int x = 0, y = 0;
};

class FormPlacement {
public:
    FormPlacement(const Form& form, ScreenSize screen);

    CellRect Outer() const { return outer_; }
    CellRect Client() const { return client_; }
    // The close box in the caption row.
    CellRect CloseBox() const;

    // Client pixels to screen cells and back (the pixel in the middle of a cell).
    int ColOfX(int x) const;
    int RowOfY(int y) const;
    int XOfCol(int col) const;
    int YOfRow(int row) const;

    // The cells a control of the form covers, not clipped.
    CellRect CellsOf(const Control& control) const;

private:
    CellRect outer_, client_;
    double sx_ = 1, sy_ = 1;
};

// The position of a control's top left corner within its form's client area.
PixelPoint ClientOrigin(const Control& control);

}  // namespace zido::forms
