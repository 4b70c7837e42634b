// A one-line edit: text with a caret and a selection, a maximum length for
// what is typed (0: none), read-only mode, and auto select (a field reached
// by the keyboard or from code has its whole text selected).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/forms/control.h"

namespace zido::forms {

class Edit : public Control {
public:
    explicit Edit(std::string name);

    // Setting the text puts the caret at its start and raises the change event.
    void SetText(std::string text) override;
    // Whether the text is the user's: changed by typing, deleting or pasting
    // since the program last set it.
    bool Modified() const { return modified_; }
    int MaxLength() const { return max_length_; }
    void SetMaxLength(int length) { max_length_ = std::max(0, length); }
    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool on) { read_only_ = on; }
    // A field drawn on a page without lines of its own (a form's blank
    // paper) marks its empty cells, so that its place and length are seen.
    bool BlankMarks() const { return blank_marks_; }
    void SetBlankMarks(bool on) { blank_marks_ = on; }
    bool AutoSelect() const { return auto_select_; }
    void SetAutoSelect(bool on) { auto_select_ = on; }

    int SelStart() const { return std::min(anchor_, caret_); }
    int SelLength() const { return std::abs(caret_ - anchor_); }
    std::string SelText() const { return Text().substr(SelStart(), SelLength()); }
    // Puts the caret at a position and drops the selection.
    void SetSelStart(int pos);
    // Selects that many characters from the selection's start.
    void SetSelLength(int length);
    void SelectAll();
    // Where the caret stands (an end of the selection).
    int Caret() const { return caret_; }

protected:
    bool TakesFocus() const override { return true; }
    bool TakesText() const override { return true; }
    bool OneRow() const override { return true; }
    bool KeyAction(int vk, ShiftState shift) override;
    bool CharAction(char ch) override;
    void MouseAction(MouseButton button, ShiftState shift, Cell at) override;
    void FocusEntered(bool by_mouse) override;
    void Paint(Canvas& canvas) const override;
    std::optional<Cell> CursorCell(const Canvas& canvas) const override;

private:
    int Length() const { return static_cast<int>(Text().size()); }
    // The first character shown: the start of the text without the focus,
    // else so that the caret stays in view.
    int Scroll(int cols) const;
    // Where the caret counts for the view: a whole text selected (a field
    // just entered) keeps its caret at the end of its words, not after the
    // blanks that pad it to its field's length.
    int ViewCaret() const;
    void Replace(std::string_view with);
    void MoveCaret(int to, ShiftState shift);

    int max_length_ = 0;
    bool read_only_ = false;
    bool auto_select_ = true;
    bool blank_marks_ = false;
    bool modified_ = false;
    int anchor_ = 0;
    int caret_ = 0;
};

}  // namespace zido::forms
