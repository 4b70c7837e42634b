// A push button. Enter or Space on the focused button, a click, or its
// accelerator letter presses it. A button with an end code ends its modal
// form with that code when pressed; the default button takes Enter and the
// cancel button Esc when the focused control leaves them alone.
#pragma once

#include <string>

#include "platform/forms/button_control.h"
#include "platform/forms/modal_result.h"

namespace zido::forms {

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
    void ClickAction() override;
    void Paint(Canvas& canvas) const override;
    std::optional<Cell> CursorCell(const Canvas& canvas) const override;

private:
    bool default_ = false;
    bool cancel_ = false;
    ModalResult result_ = ModalResult::kNone;
};

}  // namespace zido::forms
