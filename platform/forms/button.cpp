/*
 * Draws a push button and turns its press into an end code for the owning form. A press ends in
 * ClickAction, which only stores the code on the form; the modal loop sees it on its next pass and
 * may still clear it if the form does not agree to close. Painting and cursor placement both
 * centre the bracketed caption through Face, so they agree on its first column.
 */
#include "platform/forms/button.h"

#include <algorithm>

#include "platform/forms/canvas.h"
#include "platform/forms/form.h"

namespace zido::forms {

Button::Button(std::string name) : ButtonControl(std::move(name)) { SetBounds(0, 0, 75, 25); }

bool Button::KeyAction(int vk, ShiftState shift) {
    if (vk == kVkReturn && !shift.Any()) {
        Click();
        return true;
    }
    return ButtonControl::KeyAction(vk, shift);
}

bool Button::OneRow() const {
    const auto face = static_cast<int>(StripAccelerator(Caption()).size()) + 2;
    return Height() < 2 * kCellHeight || face * kCellWidth <= Width();
}

void Button::ClickAction() {
    if (result_ == ModalResult::kNone) return;
    if (Form* f = OwnerForm()) f->SetModalResult(result_);
}

namespace {

// The caption between brackets, in the middle of the button's cells.
std::string Face(const std::string& caption, int cols, int& start) {
    std::string face = "[" + caption + "]";
    start = std::max(0, (cols - static_cast<int>(face.size())) / 2);
    return face;
}

}  // namespace

std::vector<std::string> ButtonFace(std::string_view caption, int cols) {
    const std::string face = "[" + std::string(caption) + "]";
    // At least one column, so that each pass of the loop takes something off the face and it ends.
    const auto width = static_cast<std::size_t>(std::max(1, cols));
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < face.size()) {
        if (face.size() - at <= width) {
            lines.push_back(face.substr(at));
            break;
        }
        // The last blank that leaves the line within the width; a word
        // longer than a line is cut.
        std::size_t cut = face.rfind(' ', at + width);
        // The search may land on a blank of an earlier line, hence the test against the start.
        // "[Save all files]" at 9 columns breaks at the blank at index 9, just past the full line
        // "[Save all", leaving "files]".
        if (cut == std::string::npos || cut <= at) cut = at + width;
        std::string line = face.substr(at, cut - at);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        at = cut;
        while (at < face.size() && face[at] == ' ') ++at;
    }
    return lines;
}

void Button::Paint(Canvas& canvas) const {
    CellStyle style = TextStyle();
    style.background = Color();
    if (Focused()) {
        style.foreground = kWhite;
        style.background = kNavy;
        style.bold = true;
    }
    canvas.Fill(style);
    int start = 0;
    std::string face = Face(StripAccelerator(Caption()), canvas.Cols(), start);
    if (canvas.Rows() < 2 || static_cast<int>(face.size()) <= canvas.Cols()) {
        canvas.Text(start, 0, face, style);
        return;
    }
    const std::vector<std::string> lines = ButtonFace(StripAccelerator(Caption()), canvas.Cols());
    // Lines beyond the button's last row are dropped.
    for (int r = 0; r < static_cast<int>(lines.size()) && r < canvas.Rows(); ++r) {
        const std::string& line = lines[static_cast<std::size_t>(r)];
        canvas.Text(std::max(0, (canvas.Cols() - static_cast<int>(line.size())) / 2), r, line, style);
    }
}

std::optional<Cell> Button::CursorCell(const Canvas& canvas) const {
    int start = 0;
    Face(StripAccelerator(Caption()), canvas.Cols(), start);
    // The first caption character, just past the bracket: "[OK]" in 10 columns starts at 3, so the
    // cursor stands at 4.
    return Cell{std::min(start + 1, canvas.Cols() - 1), 0};
}

}  // namespace zido::forms
