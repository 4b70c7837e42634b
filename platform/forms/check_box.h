// A check box: a tick that a click, Space or code turns over.
#pragma once

#include <string>

#include "platform/forms/check_control.h"

namespace zido::forms {

class CheckBox : public CheckControl {
public:
    explicit CheckBox(std::string name);
    void SetChecked(bool checked) override;

protected:
    void ClickAction() override { checked_ = !checked_; }
    const char* Mark() const override { return checked_ ? "[x]" : "[ ]"; }
};

}  // namespace zido::forms
