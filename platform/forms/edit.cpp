#include "platform/forms/edit.h"

#include <algorithm>

#include "platform/forms/canvas.h"
#include "platform/forms/form_layout.h"

namespace zido::forms {

Edit::Edit(std::string name) : Control(std::move(name)) {
    SetDefaultColour(kWindowColour);
    SetBounds(0, 0, 121, 21);
}

void Edit::SetText(std::string text) {
    bool changed = text != Text();
    Control::SetText(std::move(text));
    modified_ = false;
    anchor_ = caret_ = 0;
    if (changed) Changed();
}

void Edit::SetSelStart(int pos) { anchor_ = caret_ = std::clamp(pos, 0, Length()); }

void Edit::SetSelLength(int length) {
    anchor_ = SelStart();
    caret_ = std::clamp(anchor_ + length, 0, Length());
}

void Edit::SelectAll() {
    anchor_ = 0;
    caret_ = Length();
}

void Edit::MoveCaret(int to, ShiftState shift) {
    caret_ = std::clamp(to, 0, Length());
    if (!shift.shift) anchor_ = caret_;
}

void Edit::Replace(std::string_view with) {
    std::string t = Text();
    int from = SelStart();
    t.replace(from, SelLength(), with);
    Control::SetText(std::move(t));
    modified_ = true;
    anchor_ = caret_ = from + static_cast<int>(with.size());
    Changed();
}

bool Edit::KeyAction(int vk, ShiftState shift) {
    if (shift.alt) return false;
    switch (vk) {
        case kVkLeft: MoveCaret(caret_ - 1, shift); return true;
        case kVkRight: MoveCaret(caret_ + 1, shift); return true;
        case kVkHome: MoveCaret(0, shift); return true;
        case kVkEnd: MoveCaret(Length(), shift); return true;
        case kVkDelete:
            if (read_only_) return true;
            if (SelLength() == 0) {
                if (caret_ >= Length()) return true;
                caret_ = anchor_ + 1;
            }
            Replace("");
            return true;
        default: return false;
    }
}

bool Edit::CharAction(char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\b') {
        if (read_only_) return true;
        if (SelLength() == 0) {
            if (caret_ == 0) return true;
            anchor_ = caret_ - 1;
        }
        Replace("");
        return true;
    }
    if (c < 32 || c == 127) return false;
    if (read_only_) return true;
    // The maximum length counts what stays after the selection is replaced.
    if (max_length_ > 0 && Length() - SelLength() + 1 > max_length_) return true;
    Replace(std::string_view(&ch, 1));
    return true;
}

int Edit::ViewCaret() const {
    if (SelLength() == 0 || SelLength() != Length()) return caret_;
    if (caret_ == 0) return 0;
    const std::size_t words = Text().find_last_not_of(' ');
    return words == std::string::npos ? 0 : static_cast<int>(words) + 1;
}

int Edit::Scroll(int cols) const {
    // A box without the focus shows its text from its start, whatever view
    // it had while it was focused; its caret waits for the focus to return.
    if (!Focused()) return 0;
    const int caret = ViewCaret();
    // A whole text selected shows from its start wherever its words fit the
    // box, even when its padding goes on beyond the box; longer words show
    // their end with a cell for the caret after them.
    if (SelLength() > 0 && SelLength() == Length() && caret <= cols) return 0;
    return std::max(0, caret - cols + 1);
}

void Edit::MouseAction(MouseButton button, ShiftState shift, Cell at) {
    if (button != MouseButton::kLeft) return;
    (void)shift;
    SetSelStart(Scroll(std::max(1, Width() / kCellWidth)) + at.col);
}

void Edit::FocusEntered(bool by_mouse) {
    // A click lands in the view the box had without the focus, its start:
    // the caret it kept would move the view under the click.
    if (by_mouse) anchor_ = caret_ = 0;
    else if (auto_select_) SelectAll();
}

void Edit::Paint(Canvas& canvas) const {
    CellStyle style = TextStyle();
    canvas.Fill(style);
    int first = Scroll(canvas.Cols());
    std::string shown = Text().substr(std::min(first, Length()));
    canvas.Text(0, 0, shown, style);
    if (const int used = static_cast<int>(shown.size()); blank_marks_ && used < canvas.Cols())
        canvas.Text(used, 0, std::string(static_cast<std::size_t>(canvas.Cols() - used), '_'), style);
    if (Focused() && SelLength() > 0) {
        CellStyle sel = style;
        sel.foreground = kWhite;
        sel.background = kHighlight;
        int from = std::max(SelStart(), first);
        int to = SelStart() + SelLength();
        if (to > from) canvas.Text(from - first, 0, Text().substr(from, to - from), sel);
    }
}

std::optional<Cell> Edit::CursorCell(const Canvas& canvas) const {
    const int first = Scroll(canvas.Cols());
    const Cell caret{ViewCaret() - first, 0};
    // A selected text whose end lies beyond the view of a window larger
    // than the screen (a value padded with blanks to its field's length)
    // shows the cursor at its start, where typing goes: following the end
    // would push the field's caption out of sight.
    const auto seen = [&](Cell c) {
        return canvas.Clip().Contains({canvas.Cells().col + c.col, canvas.Cells().row + c.row});
    };
    if (SelLength() > 0 && !seen(caret) && SelStart() >= first && seen({SelStart() - first, 0}))
        return Cell{SelStart() - first, 0};
    return caret;
}

}  // namespace zido::forms
