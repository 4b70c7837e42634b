// Where a form and its controls fall on a screen of character cells.
//
// One cell is 8 pixels wide and 18 high. A form takes the cells its pixel
// rectangle covers, with a caption row on top, a frame column on each side
// and a frame row below; its client area is the rest. A form that would
// stand partly off the screen is moved onto it. A form larger than the
// screen is never squeezed: its frame takes the whole width or height of
// the screen and its client area is a view of the same size in cells that
// scrolls over the form (the form's FormView keeps where). Painting, hit
// tests and the script's clicks on named controls all use this one mapping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// Where the view of a form larger than the screen stands: the cells of its
// client area scrolled out of sight on the left and above, and what the
// painter last scrolled into sight (the focused control and the cells it
// took then), so that a view moved by hand stays until the focus moves.
struct FormView {
    Cell scroll;
    // Moved by the keys, the frame's arrows or the wheel: the view stays
    // where it was moved although the focused control is out of it, until
    // the next other key or a new focus.
    bool paged = false;
    const void* kept = nullptr;
    CellRect kept_cells;
};

struct PixelPoint {
    int x = 0, y = 0;
};

// An arrow on the frame of a view where more of the form lies beyond it:
// its cell, its mark and the way it points (one column or one row).
struct ScrollMark {
    Cell cell;
    char mark = ' ';
    Cell way;
};

// How far Ctrl with an arrow, or a click on an arrow of the frame, moves a
// view the way it points: sideways as far as a wide list moves its columns
// by Ctrl+Left and Ctrl+Right, up or down by a row.
inline constexpr Cell kViewStride{20, 1};

class FormPlacement {
public:
    FormPlacement(const Form& form, ScreenSize screen);

    CellRect Outer() const { return outer_; }
    // The caption as its rows show it: one row, or more where a caption
    // longer than the window's top row wraps and the screen has the rows
    // for it (the window grows by them, its client area keeps its size).
    const std::vector<std::string>& CaptionLines() const { return caption_lines_; }
    CellRect Client() const { return client_; }
    // The close box in the caption row.
    CellRect CloseBox() const;
    // The cells of the client area out of sight on the left and above, and
    // the most there can be (both zero when the whole form is shown).
    Cell Scroll() const { return scroll_; }
    Cell ScrollRange() const { return range_; }
    // The arrows on the frame of a framed form where more of it lies beyond
    // the view, on a frame large enough to carry them.
    std::vector<ScrollMark> ScrollMarks() const;

    // Client pixels to screen cells and back (the pixel in the middle of a cell).
    int ColOfX(int x) const;
    int RowOfY(int y) const;
    int XOfCol(int col) const;
    int YOfRow(int row) const;

    // The cells a control of the form covers, not clipped. A button that
    // the edge of a view scrolled sideways would cut stands whole at that
    // edge instead, or out of sight where it would cover another button.
    CellRect CellsOf(const Control& control) const;
    // The cells of a control where it stands, before a button is moved
    // whole into the view.
    CellRect CellsAsPlaced(const Control& control) const;

    // The key help of a form larger than the screen, at the foot of the
    // view (below Client()): the control, its rows and its text broken into
    // them. In a form that fits, a key help longer than its row, broken into
    // its row and the free rows above it. Empty where the form has none or
    // its key help fits its row.
    const Control* KeyHelp() const { return key_help_; }
    CellRect Foot() const { return foot_; }
    const std::vector<std::string>& FootLines() const { return foot_lines_; }

private:
    void PlaceKeyHelp(const Form& form);
    // The column that brings cells cut by the view's left or right edge
    // whole to that edge.
    int EdgeCol(const CellRect& cells) const;
    int ButtonCol(const Control& control, const CellRect& cells) const;
    void PlaceKeyHelpInRoom(const Form& form);

    bool framed_ = false;
    CellRect outer_, client_;
    std::vector<std::string> caption_lines_;
    Cell scroll_, range_;
    const Control* key_help_ = nullptr;
    CellRect foot_;
    std::vector<std::string> foot_lines_;
};

// The text a key help shows: without the blanks around it. Where it is
// longer than its row, WrapLines breaks it into the rows it takes.
std::string KeyHelpText(std::string_view shown);

// Scrolls the view of a form so that the given screen cells (as the form
// stands now) come whole into sight; of cells larger than the view, their
// top left part.
void ScrollIntoView(const Form& form, ScreenSize screen, CellRect cells);
// Moves the view of a form by cells (negative: back), within its range.
void ScrollViewBy(const Form& form, ScreenSize screen, int cols, int rows);
// What a plain arrow may do to the view of a form larger than the screen,
// so that it never takes the focused control out of sight: move it, where
// no less of the control shows after the move than before and some of it
// (a control that fits the view stays whole in it; one larger than the
// view keeps filling it), as always where nothing has the focus; else
// leave it, where the control shows as much of itself as the view can
// hold; else bring the control back into sight (the view was moved off it).
enum class ArrowOnView { kMove, kStay, kBringBack };
ArrowOnView ArrowOnViewOf(const Form& form, ScreenSize screen, Cell by);
// Keeps the focused control of a form whole in its view with its caption
// (of both together, as much as fits from the caption's start) and, where
// they fit the view with it, the labels that are its notes: the view
// moves only when the focus has moved to another control or the control to
// other cells since the last time.
void KeepFocusInView(const Form& form, ScreenSize screen);

// The position of a control's top left corner within its form's client area.
PixelPoint ClientOrigin(const Control& control);

}  // namespace zido::forms
