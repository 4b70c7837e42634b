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
    canvas.Text(start, 0, face, style);
}

std::optional<Cell> Button::CursorCell(const Canvas& canvas) const {
    int start = 0;
    Face(StripAccelerator(Caption()), canvas.Cols(), start);
    return Cell{std::min(start + 1, canvas.Cols() - 1), 0};
}

}  // namespace zido::forms
