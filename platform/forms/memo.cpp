/*
 * Edits a text held as a vector of lines, with a caret at a line and column. There is at least one
 * line at any time: the constructor and SetLines see to it, and an edit removes a line only after
 * joining it to its neighbour. Edits of the text end in Changed, while mere caret moves do not
 * call it. Key and mouse handling leave scrolling to KeepCaretShown, which Paint and CursorCell
 * call with the rows of the canvas.
 */
#include "platform/forms/memo.h"

#include <algorithm>

#include "platform/forms/canvas.h"
#include "platform/forms/form_layout.h"
#include "platform/forms/label.h"

namespace zido::forms {

Memo::Memo(std::string name) : Control(std::move(name)), lines_(1) {
    SetDefaultColour(kWindowColour);
    SetBounds(0, 0, 185, 89);
}

std::string Memo::Text() const {
    std::string out;
    for (int i = 0; i < LineCount(); ++i) {
        // The break stands between lines, not after the last, so SplitLines gives the same lines
        // back as long as none holds a CR or LF.
        if (i) out += "\r\n";
        out += lines_[i];
    }
    return out;
}

void Memo::SetText(std::string text) { SetLines(SplitLines(text)); }

void Memo::SetLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    if (lines_.empty()) lines_.emplace_back();
    line_ = col_ = top_ = 0;
    Changed();
}

void Memo::AddLine(std::string line) {
    // A memo that holds only an empty line takes the new one in its place.
    if (LineCount() == 1 && lines_[0].empty()) lines_[0] = std::move(line);
    else lines_.push_back(std::move(line));
    Changed();
}

void Memo::SetCaret(int line, int column) {
    line_ = std::clamp(line, 0, LineCount() - 1);
    // The line is settled first because it sets the limit of the column. The old column is not
    // remembered: going from column 20 to a line of 5 characters leaves 5.
    col_ = std::clamp(column, 0, LineLength(line_));
}

int Memo::PageRows() const { return std::max(1, Height() / kCellHeight); }

bool Memo::KeyAction(int vk, ShiftState shift) {
    if (shift.alt) return false;
    switch (vk) {
        case kVkUp: SetCaret(line_ - 1, col_); return true;
        case kVkDown: SetCaret(line_ + 1, col_); return true;
        case kVkLeft:
            if (col_ > 0) --col_;
            else if (line_ > 0) SetCaret(line_ - 1, LineLength(line_ - 1));
            return true;
        case kVkRight:
            if (col_ < LineLength(line_)) ++col_;
            else if (line_ + 1 < LineCount()) SetCaret(line_ + 1, 0);
            return true;
        case kVkHome: SetCaret(shift.ctrl ? 0 : line_, 0); return true;
        case kVkEnd:
            // The line must change first, so that the length below is that of the last line.
            if (shift.ctrl) line_ = LineCount() - 1;
            SetCaret(line_, LineLength(line_));
            return true;
        case kVkPrior: SetCaret(line_ - PageRows(), col_); return true;
        case kVkNext: SetCaret(line_ + PageRows(), col_); return true;
        case kVkDelete:
            if (read_only_) return true;
            // At the end of a line, Delete pulls the next line up. At the end of the text nothing
            // changes, and Changed is skipped.
            if (col_ < LineLength(line_)) lines_[line_].erase(col_, 1);
            else if (line_ + 1 < LineCount()) {
                lines_[line_] += lines_[line_ + 1];
                lines_.erase(lines_.begin() + line_ + 1);
            } else return true;
            Changed();
            return true;
        default: return false;
    }
}

bool Memo::CharAction(char ch) {
    // Where char is signed, CP1250 letters above 127 are negative and would be refused below as
    // control characters.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\r') {
        if (read_only_) return true;
        // The tail is copied before it is cut off: "abcd" with the caret at 2 becomes "ab" and
        // "cd", the caret before the "c".
        std::string rest = lines_[line_].substr(col_);
        lines_[line_].erase(col_);
        lines_.insert(lines_.begin() + line_ + 1, rest);
        SetCaret(line_ + 1, 0);
        Changed();
        return true;
    }
    if (c == '\b') {
        if (read_only_) return true;
        if (col_ > 0) {
            lines_[line_].erase(--col_, 1);
        } else if (line_ > 0) {
            // Taken before the join, since the caret must land where the two lines meet.
            int len = LineLength(line_ - 1);
            lines_[line_ - 1] += lines_[line_];
            lines_.erase(lines_.begin() + line_);
            SetCaret(line_ - 1, len);
        } else {
            return true;
        }
        Changed();
        return true;
    }
    // Other control characters are reported as not handled, even when the memo is read-only.
    if (c < 32 || c == 127) return false;
    if (read_only_) return true;
    lines_[line_].insert(col_++, 1, ch);
    Changed();
    return true;
}

void Memo::MouseAction(MouseButton button, ShiftState, Cell at) {
    if (button == MouseButton::kLeft) SetCaret(top_ + at.row, at.col);
}

void Memo::KeepCaretShown(int rows) const {
    if (line_ < top_) top_ = line_;
    if (line_ >= top_ + rows) top_ = line_ - rows + 1;
    top_ = std::clamp(top_, 0, std::max(0, LineCount() - 1));
}

void Memo::Paint(Canvas& canvas) const {
    CellStyle style = TextStyle();
    canvas.Fill(style);
    KeepCaretShown(canvas.Rows());
    for (int r = 0; r < canvas.Rows() && top_ + r < LineCount(); ++r) canvas.Text(0, r, lines_[top_ + r], style);
}

std::optional<Cell> Memo::CursorCell(const Canvas& canvas) const {
    // Repeated here so that the row is counted from the right top line even if the caret moved
    // since the last Paint.
    KeepCaretShown(canvas.Rows());
    return Cell{col_, line_ - top_};
}

}  // namespace zido::forms
