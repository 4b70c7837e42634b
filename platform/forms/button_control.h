// What buttons, check boxes and radio buttons have in common: a caption,
// the focus, one row of cells, Space presses them, and both presses of a
// double click count as clicks.
#pragma once

#include <string>

#include "platform/forms/control.h"

namespace zido::forms {

class ButtonControl : public Control {
public:
    using Control::Control;

    std::string Caption() const { return Text(); }
    void SetCaption(std::string caption) { SetText(std::move(caption)); }

protected:
    bool TakesFocus() const override { return true; }
    bool OneRow() const override { return true; }
    bool DoubleClickClicks() const override { return true; }
    bool KeyAction(int vk, ShiftState shift) override;
};

}  // namespace zido::forms
