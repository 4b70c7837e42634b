/*
 * Keeps a selection and a first visible row over a list of strings. Keys and left clicks change
 * only the selection; the scroll position catches up when Paint or CursorCell calls KeepShown with
 * the rows of the canvas, which is why top_ is mutable. The methods keep index_ at -1 or at an
 * existing item, so Text needs to test only for -1.
 */
#include "platform/forms/list_box.h"

#include <algorithm>

#include "platform/forms/canvas.h"
#include "platform/forms/form_layout.h"

namespace zido::forms {

ListBox::ListBox(std::string name) : Control(std::move(name)) {
    SetDefaultColour(kWindowColour);
    SetBounds(0, 0, 121, 97);
}

void ListBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    index_ = -1;
    top_ = 0;
}

// An index outside the list clears the selection; it is not moved to the nearest item.
void ListBox::SetItemIndex(int index) { index_ = (index >= 0 && index < Count()) ? index : -1; }

void ListBox::SetTopIndex(int index) { top_ = std::clamp(index, 0, std::max(0, Count() - 1)); }

std::string ListBox::Text() const { return index_ >= 0 ? items_[index_] : std::string(); }

int ListBox::PageRows() const { return std::max(1, Height() / kCellHeight); }

bool ListBox::KeyAction(int vk, ShiftState shift) {
    if (shift.alt || Count() == 0) return false;
    int to = index_;
    switch (vk) {
        case kVkUp: to = index_ - 1; break;
        case kVkDown: to = index_ + 1; break;
        case kVkPrior: to = index_ - PageRows(); break;
        case kVkNext: to = index_ + PageRows(); break;
        case kVkHome: to = 0; break;
        case kVkEnd: to = Count() - 1; break;
        default: return false;
    }
    // With nothing selected, Down goes from -1 to 0, and Up goes to -2, which is raised to 0. A
    // key that cannot move the selection is still used up, but raises no click.
    to = std::clamp(to, 0, Count() - 1);
    if (to != index_) {
        index_ = to;
        Clicked();
    }
    return true;
}

void ListBox::MouseAction(MouseButton button, ShiftState, Cell at) {
    if (button != MouseButton::kLeft) return;
    int i = top_ + at.row;
    // A click below the last item leaves the selection as it was.
    if (i >= 0 && i < Count()) index_ = i;
}

void ListBox::KeepShown(int rows) const {
    if (index_ >= 0 && index_ < top_) top_ = index_;
    // Scrolls just far enough: item 20 in 6 rows gives top 15, showing 15 to 20. An index of -1
    // leaves the top where it is.
    if (index_ >= top_ + rows) top_ = index_ - rows + 1;
    top_ = std::clamp(top_, 0, std::max(0, Count() - 1));
}

void ListBox::Paint(Canvas& canvas) const {
    CellStyle style = TextStyle();
    canvas.Fill(style);
    const int rows = canvas.Rows();
    KeepShown(rows);
    CellStyle selected = style;
    selected.foreground = kWhite;
    selected.background = kHighlight;
    // A list longer than its rows keeps its last column for the marks of
    // what lies above and below, as the platform's list keeps it for its
    // scroll bar.
    const bool scrolls = Count() > rows && canvas.Cols() > 1;
    const int cols = scrolls ? canvas.Cols() - 1 : canvas.Cols();
    for (int r = 0; r < rows && top_ + r < Count(); ++r) {
        int i = top_ + r;
        CellStyle line = i == index_ ? selected : style;
        // Focused with nothing selected, the list marks the row its first
        // arrow key starts from, as the platform draws its focus frame.
        if (i == top_ && index_ < 0 && Focused()) line.underline = true;
        // The blanks go first, so that the highlight runs across the full width and not only
        // behind the text.
        canvas.Text(0, r, std::string(static_cast<std::size_t>(cols), ' '), line);
        canvas.Text(0, r, items_[i].substr(0, static_cast<std::size_t>(cols)), line);
    }
    if (scrolls) {
        if (top_ > 0) canvas.Text(cols, 0, "^", style);
        if (top_ + rows < Count()) canvas.Text(cols, rows - 1, "v", style);
    }
}

std::optional<Cell> ListBox::CursorCell(const Canvas& canvas) const {
    KeepShown(canvas.Rows());
    // With nothing selected the cursor stands on the first visible row.
    return Cell{0, std::max(index_, top_) - top_};
}

}  // namespace zido::forms
