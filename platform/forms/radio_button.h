// A radio button: one of the radio buttons of a container is chosen;
// choosing one (by a click, Space or code) clears the others.
#pragma once

#include <string>

#include "platform/forms/check_control.h"

namespace zido::forms {

class RadioButton : public CheckControl {
public:
    explicit RadioButton(std::string name);
    void SetChecked(bool checked) override;

protected:
    void ClickAction() override;
    const char* Mark() const override { return checked_ ? "(*)" : "( )"; }

private:
    void ClearSiblings();
};

}  // namespace zido::forms
