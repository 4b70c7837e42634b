// The one-line editor of the report viewer (TfEdituj): a borderless window
// one text line high that lies over the line of the list being edited.
//
// The editor shows a part of the text as wide as the window, from the
// window start on, and marks the character under the cursor. It edits the
// text in place: typing overwrites, or inserts after Insert; Backspace,
// Delete and F8 remove or blank characters. The text never grows beyond the
// length it had when editing began, so inserting into a line of full length
// drops its last character. Esc, Enter, Up and Down close the editor; the
// caller reads the key that closed it and the text.
//
// Positions are counted from 1: the window start is the position in the
// text of the first character shown, the cursor column the position within
// the part shown, so the cursor stands on text position start + column - 1.
#pragma once

#include <string>

#include "platform/forms/form.h"
#include "platform/forms/label.h"

namespace zido {

class TfEdituj : public forms::Form {
public:
    TfEdituj();

    // Sets the editor up over a text at a place on the screen (pixels), with
    // the cursor column, the characters shown and the window start; the
    // caller then shows it modally.
    void init(int left, int top, int column, int width, int start, std::string text);
    // Draws the part of the text shown and the cursor.
    void vysvit();

    // The state a caller and the tests read.
    const std::string& EditedText() const { return text_; }
    int WindowStart() const { return start_; }
    int CursorColumn() const { return column_; }
    int TextLength() const { return length_; }
    int StartLength() const { return start_length_; }
    int VisibleWidth() const { return width_; }
    // The key that closed the editor (the last key pressed).
    int LastKey() const { return last_key_; }
    bool InsertMode() const { return insert_; }

private:
    void FormActivate();
    void FormKeyDown(int& key, forms::ShiftState shift);
    void FormKeyPress(char& ch);
    // One step of the cursor to the right: within the part shown, or, at its
    // last column, the part shown moves.
    void StepRight();

    forms::Label* lText = nullptr;
    forms::Label* lCursor = nullptr;

    int start_ = 1;
    int column_ = 1;
    int length_ = 0;
    int start_length_ = 0;
    int width_ = 1;
    int last_key_ = 0;
    std::string text_;
    bool insert_ = false;
};

// The one line editor of the program.
TfEdituj& fEdituj();

}  // namespace zido
