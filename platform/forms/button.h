// A push button. Enter or Space on the focused button, a click, or its
// accelerator letter presses it. A button with an end code ends its modal
// form with that code when pressed; the default button takes Enter and the
// cancel button Esc when the focused control leaves them alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/button_control.h"
#include "platform/forms/modal_result.h"

namespace zido::forms {

// The face of a button, the caption between brackets, broken at blanks into
// lines of at most `cols` cells (a word longer than a line is cut). A button
// higher than one row shows a face too wide for it on these lines from its
// first row; a button of one row shows it on one line, cut at its edge.
std::vector<std::string> ButtonFace(std::string_view caption, int cols);

class Button : public ButtonControl {
public:
    explicit Button(std::string name);

    bool Default() const { return default_; }
    void SetDefault(bool on) { default_ = on; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }
    ModalResult GetModalResult() const { return result_; }
    void SetModalResult(ModalResult result) { result_ = result; }

protected:
    bool KeyAction(int vk, ShiftState shift) override;
    // One row, unless the button is two rows of cells high or more and its
    // face is wider than it: then it takes its rows for the lines of the face.
    bool OneRow() const override;
    void ClickAction() override;
    void Paint(Canvas& canvas) const override;
    std::optional<Cell> CursorCell(const Canvas& canvas) const override;

private:
    bool default_ = false;
    bool cancel_ = false;
    ModalResult result_ = ModalResult::kNone;
};

}  // namespace zido::forms
