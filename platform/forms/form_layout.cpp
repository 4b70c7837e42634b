#include "platform/forms/form_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/forms/button.h"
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

FormPlacement::FormPlacement(const Form& form, ScreenSize screen) : framed_(form.Framed()) {
    int least = form.Framed() ? 3 : 1;
    // The rows the form may take: all, or those below the top row.
    const int top = form.LeavesTopRow() && screen.rows > least ? 1 : 0;
    const int free_rows = screen.rows - top;
    int cols = std::clamp(CellsFor(form.Width(), kCellWidth), least, std::max(least, screen.cols));
    int rows = std::clamp(CellsFor(form.Height(), kCellHeight), least, std::max(least, free_rows));
    int title_rows = 1;
    if (form.Framed()) {
        // The caption row begins with a blank and ends with the close box.
        const int room = cols - 1 - (form.HasCloseBox() && cols >= 6 ? 4 : 0);
        caption_lines_ = {form.Caption()};
        if (static_cast<int>(form.Caption().size()) > room && room > 0) {
            std::vector<std::string> lines = WrapLines(form.Caption(), room);
            const int extra = static_cast<int>(lines.size()) - 1;
            // The window grows by the caption's rows where the screen has
            // them. A window as tall as the screen or taller, whose view
            // then scrolls, gives them from its client area, as long as two
            // thirds of that area stay for the window's own controls.
            const int own = CellsFor(form.Height(), kCellHeight);
            if (extra > 0 && (own + extra <= free_rows || (own >= rows && extra <= (rows - 2) / 3))) {
                rows = std::min(own + extra, std::max(rows, free_rows));
                title_rows += extra;
                caption_lines_ = std::move(lines);
            }
        }
    }
    int col = std::clamp(form.Left() / kCellWidth, 0, std::max(0, screen.cols - cols));
    int row = std::clamp(form.Top() / kCellHeight, top, std::max(top, screen.rows - rows));
    outer_ = {col, row, cols, rows};
    client_ = form.Framed() ? CellRect{col + 1, row + title_rows, cols - 2, rows - 1 - title_rows} : outer_;
    range_ = {std::max(0, CellsFor(form.ClientWidth(), kCellWidth) - client_.cols),
              std::max(0, CellsFor(form.ClientHeight(), kCellHeight) - client_.rows)};
    if (range_ != Cell{}) PlaceKeyHelp(form);
    else PlaceKeyHelpInRoom(form);
    const Cell wanted = form.View().scroll;
    scroll_ = {std::clamp(wanted.col, 0, range_.col), std::clamp(wanted.row, 0, range_.row)};
}

namespace {

const Control* FindKeyHelp(const Container& box) {
    for (const Control* c : box.Children()) {
        if (c->KeyHelp() && c->Showing()) return c;
        if (const auto* inner = dynamic_cast<const Container*>(c))
            if (const Control* found = FindKeyHelp(*inner)) return found;
    }
    return nullptr;
}

}  // namespace

std::string KeyHelpText(std::string_view shown) {
    std::string text(shown);
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    return text;
}

void FormPlacement::PlaceKeyHelp(const Form& form) {
    const Control* help = FindKeyHelp(form);
    if (!help) return;
    const std::string text = KeyHelpText(help->Text());
    std::vector<std::string> lines = WrapLines(text, client_.cols);
    // The view keeps two thirds of its rows for the window.
    const int rows = std::min(static_cast<int>(lines.size()), client_.rows / 3);
    if (text.empty() || rows < 1) return;
    lines.resize(static_cast<std::size_t>(rows));
    client_.rows -= rows;
    foot_ = {client_.col, client_.row + client_.rows, client_.cols, rows};
    foot_lines_ = std::move(lines);
    key_help_ = help;
    range_.row = std::max(0, CellsFor(form.ClientHeight(), kCellHeight) - client_.rows);
}

namespace {

// Whether a showing control other than `except` (or a container holding it)
// covers a cell of the row within the columns.
bool RowTaken(const Container& box, const FormPlacement& place, const Control* except, int row, int col, int cols) {
    for (const Control* c : box.Children()) {
        if (c == except || !c->Showing()) continue;
        const auto* inner = dynamic_cast<const Container*>(c);
        if (inner && RowTaken(*inner, place, except, row, col, cols)) return true;
        const CellRect cells = place.CellsOf(*c);
        const bool holds = inner && FindKeyHelp(*inner) == except;
        if (!holds && !cells.Intersect({col, row, cols, 1}).Empty()) return true;
    }
    return false;
}

}  // namespace

void FormPlacement::PlaceKeyHelpInRoom(const Form& form) {
    // A form that fits shows its key help where it stands; a text longer
    // than its row goes on in the free rows above it, so that no key is
    // cut off. Where the free rows do not hold it all, it shows the whole
    // keys that fit them (the lines break between keys) and leaves out the
    // rest, as the foot of a view does.
    const Control* help = FindKeyHelp(form);
    if (!help) return;
    const std::string text = KeyHelpText(help->Text());
    const CellRect cells = CellsOf(*help).Intersect(client_);
    if (cells.Empty() || static_cast<int>(text.size()) <= cells.cols) return;
    std::vector<std::string> lines = WrapLines(text, client_.cols);
    int rows = 1;
    while (rows < static_cast<int>(lines.size()) && cells.row - rows >= client_.row &&
           !RowTaken(form, *this, help, cells.row - rows, client_.col, client_.cols))
        ++rows;
    lines.resize(static_cast<std::size_t>(rows));
    foot_ = {client_.col, cells.row - rows + 1, client_.cols, rows};
    foot_lines_ = std::move(lines);
    key_help_ = help;
}

CellRect FormPlacement::CloseBox() const { return {outer_.col + outer_.cols - 4, outer_.row, 3, 1}; }

std::vector<ScrollMark> FormPlacement::ScrollMarks() const {
    // Up and down on the right frame, at the ends of the view; left and
    // right on the bottom frame, beside its corners.
    std::vector<ScrollMark> marks;
    if (!framed_) return marks;
    const int right = outer_.col + outer_.cols - 1, bottom = outer_.row + outer_.rows - 1;
    if (outer_.rows >= 4) {
        if (scroll_.row > 0) marks.push_back({{right, client_.row}, '^', {0, -1}});
        if (scroll_.row < range_.row) marks.push_back({{right, bottom - 1}, 'v', {0, 1}});
    }
    if (outer_.cols >= 4) {
        if (scroll_.col > 0) marks.push_back({{outer_.col + 1, bottom}, '<', {-1, 0}});
        if (scroll_.col < range_.col) marks.push_back({{right - 1, bottom}, '>', {1, 0}});
    }
    return marks;
}

namespace {

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int FormPlacement::ColOfX(int x) const { return client_.col - scroll_.col + FloorDiv(x, kCellWidth); }

int FormPlacement::RowOfY(int y) const { return client_.row - scroll_.row + FloorDiv(y, kCellHeight); }

int FormPlacement::XOfCol(int col) const { return (col - client_.col + scroll_.col) * kCellWidth + kCellWidth / 2; }

int FormPlacement::YOfRow(int row) const {
    return (row - client_.row + scroll_.row) * kCellHeight + kCellHeight / 2;
}

CellRect FormPlacement::CellsOf(const Control& control) const {
    CellRect cells = CellsAsPlaced(control);
    cells.col = ButtonCol(control, cells);
    return cells;
}

CellRect FormPlacement::CellsAsPlaced(const Control& control) const {
    PixelPoint p = ClientOrigin(control);
    const int c0 = ColOfX(p.x);
    const int cols = std::max(1, ColOfX(p.x + control.Width()) - c0);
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

int FormPlacement::EdgeCol(const CellRect& cells) const {
    const int left = client_.col, right = client_.col + client_.cols;
    if (cells.col < left && cells.col + cells.cols > left) return left;
    if (cells.col < right && cells.col + cells.cols > right) return right - cells.cols;
    return cells.col;
}

int FormPlacement::ButtonCol(const Control& control, const CellRect& cells) const {
    // A button that a view scrolled sideways would cut at its left or right
    // edge stands whole at that edge: a button is pressed by what its face
    // reads, and half a face ("[OK-") reads nothing.
    if (range_.col == 0 || cells.cols > client_.cols || !dynamic_cast<const Button*>(&control)) return cells.col;
    const int col = EdgeCol(cells);
    if (col == cells.col) return col;
    // Moved there, it would cover a neighbour's face (a row of buttons side
    // by side, "[Nastaveni tiskar[Nastaveni parametru]"): it leaves the
    // view instead, and comes whole into it as the view moves on.
    const CellRect moved{col, cells.row, cells.cols, cells.rows};
    if (const Container* box = control.Parent())
        for (const Control* c : box->Children()) {
            if (c == &control || !c->Showing() || !dynamic_cast<const Button*>(c)) continue;
            CellRect other = CellsAsPlaced(*c);
            const bool covers = !other.Intersect(moved).Empty();
            other.col = EdgeCol(other);
            if (covers || !other.Intersect(moved).Empty())
                return cells.col < client_.col ? client_.col - cells.cols : client_.col + client_.cols;
        }
    return col;
}

namespace {

void SetScroll(const Form& form, ScreenSize screen, Cell scroll) {
    const FormPlacement place(form, screen);
    const Cell range = place.ScrollRange();
    form.View().scroll = {std::clamp(scroll.col, 0, range.col), std::clamp(scroll.row, 0, range.row)};
}

// The new first cell of a view [first, first + size) that brings the span
// [from, from + length) whole into it, or its start when it is longer.
int FirstToShow(int first, int size, int from, int length) {
    if (from + length > first + size) first = from + length - size;
    if (from < first) first = from;
    return first;
}

// The shown labels that caption a control, and those that are its notes.
void CollectLabelsOf(const Container& box, const Control& of, std::vector<const Control*>& captions,
                     std::vector<const Label*>& notes) {
    for (const Control* c : box.Children()) {
        if (const auto* label = dynamic_cast<const Label*>(c); label && label->Showing()) {
            if (label->Companion() == &of) captions.push_back(label);
            if (label->NoteOf() == &of) notes.push_back(label);
        }
        if (const auto* inner = dynamic_cast<const Container*>(c)) CollectLabelsOf(*inner, of, captions, notes);
    }
}

// The cells of a note's text: a label padded with blanks to its width
// (a name column of a fixed size) takes only the cells its words stand
// in, so that a view does not move for blanks.
CellRect NoteCells(const FormPlacement& place, const Label& note) {
    CellRect cells = place.CellsOf(note);
    std::size_t used = 0;
    for (const std::string& line : note.Lines())
        if (const std::size_t last = line.find_last_not_of(' '); last != std::string::npos)
            used = std::max(used, last + 1);
    cells.cols = std::clamp(static_cast<int>(used), std::min(1, cells.cols), cells.cols);
    return cells;
}

CellRect Union(const CellRect& a, const CellRect& b) {
    const int c0 = std::min(a.col, b.col), r0 = std::min(a.row, b.row);
    const int c1 = std::max(a.col + a.cols, b.col + b.cols), r1 = std::max(a.row + a.rows, b.row + b.rows);
    return {c0, r0, c1 - c0, r1 - r0};
}

}  // namespace

void ScrollIntoView(const Form& form, ScreenSize screen, CellRect cells) {
    const FormPlacement place(form, screen);
    const CellRect view = place.Client();
    const Cell scroll = place.Scroll();
    // In cells of the whole client area, as if it were not scrolled.
    const int col = cells.col - view.col + scroll.col, row = cells.row - view.row + scroll.row;
    SetScroll(form, screen,
              {FirstToShow(scroll.col, view.cols, col, cells.cols), FirstToShow(scroll.row, view.rows, row, cells.rows)});
}

void ScrollViewBy(const Form& form, ScreenSize screen, int cols, int rows) {
    const Cell scroll = FormPlacement(form, screen).Scroll();
    SetScroll(form, screen, {scroll.col + cols, scroll.row + rows});
}

ArrowOnView ArrowOnViewOf(const Form& form, ScreenSize screen, Cell by) {
    const Control* focused = form.ActiveControl();
    if (!focused || !focused->Showing()) return ArrowOnView::kMove;
    const FormPlacement place(form, screen);
    const Cell scroll = place.Scroll(), range = place.ScrollRange();
    const Cell moved{std::clamp(scroll.col + by.col, 0, range.col) - scroll.col,
                     std::clamp(scroll.row + by.row, 0, range.row) - scroll.row};
    const CellRect view = place.Client();
    const CellRect cells = place.CellsAsPlaced(*focused);
    // The cells of a span [from, from + length) that the view's span shows.
    const auto shown = [](int from, int length, int first, int size) {
        return std::max(0, std::min(from + length, first + size) - std::max(from, first));
    };
    bool keeps = true, whole = true;
    const auto axis = [&](int from, int length, int first, int size, int by_cells) {
        const int before = shown(from, length, first, size), after = shown(from - by_cells, length, first, size);
        keeps = keeps && after > 0 && after >= before;
        whole = whole && before == std::min(length, size);
    };
    axis(cells.col, cells.cols, view.col, view.cols, moved.col);
    axis(cells.row, cells.rows, view.row, view.rows, moved.row);
    return keeps ? ArrowOnView::kMove : whole ? ArrowOnView::kStay : ArrowOnView::kBringBack;
}

void KeepFocusInView(const Form& form, ScreenSize screen) {
    FormView& view = form.View();
    const Control* focused = form.ActiveControl();
    if (!focused || !focused->Showing()) {
        view.kept = nullptr;
        return;
    }
    const FormPlacement place(form, screen);
    const Cell scroll = place.Scroll();
    const CellRect cells = place.CellsOf(*focused);
    // Where the control stands in the form: a button that the view's edge
    // moves stays where it was.
    const CellRect placed = place.CellsAsPlaced(*focused);
    const CellRect unscrolled{placed.col + scroll.col, placed.row + scroll.row, placed.cols, placed.rows};
    if (view.kept == focused && view.kept_cells == unscrolled) return;
    view.paged = false;
    view.kept = focused;
    view.kept_cells = unscrolled;
    if (place.ScrollRange() == Cell{}) return;
    std::vector<const Control*> captions;
    std::vector<const Label*> notes;
    CollectLabelsOf(form, *focused, captions, notes);
    CellRect whole = cells;
    for (const Control* caption : captions) whole = Union(whole, place.CellsOf(*caption));
    // The notes come into sight with the control where all of it fits the
    // view: a name beside a code read cut is no help. Where it does not fit,
    // the control and its caption come first.
    CellRect with_notes = whole;
    for (const Label* note : notes) with_notes = Union(with_notes, NoteCells(place, *note));
    const CellRect view_cells = place.Client();
    if (with_notes.cols <= view_cells.cols && with_notes.rows <= view_cells.rows) whole = with_notes;
    // A control with its caption wider or taller than the view shows from
    // the caption's start on; the text cursor, which the painter keeps in
    // sight after this, takes the view further when it stands beyond.
    ScrollIntoView(form, screen, whole);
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
