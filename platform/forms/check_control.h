// Check boxes and radio buttons: a button control with a state, shown by a
// mark before the caption.
#pragma once

#include "platform/forms/button_control.h"

namespace zido::forms {

class CheckControl : public ButtonControl {
public:
    using ButtonControl::ButtonControl;

    bool Checked() const { return checked_; }
    // A change of the state raises the click event, also from code, as the
    // platform's boxes do.
    virtual void SetChecked(bool checked) = 0;

protected:
    // The mark before the caption for the state.
    virtual const char* Mark() const = 0;
    void Paint(Canvas& canvas) const override;
    std::optional<Cell> CursorCell(const Canvas& canvas) const override;

    bool checked_ = false;
};

}  // namespace zido::forms
