#include "platform/forms/radio_button.h"

#include "platform/forms/container.h"

namespace zido::forms {

RadioButton::RadioButton(std::string name) : CheckControl(std::move(name)) { SetBounds(0, 0, 113, 17); }

void RadioButton::ClearSiblings() {
    if (!Parent()) return;
    for (Control* c : Parent()->Children())
        if (auto* r = dynamic_cast<RadioButton*>(c); r && r != this) r->checked_ = false;
}

void RadioButton::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    if (!checked) return;
    ClearSiblings();
    Clicked();
}

void RadioButton::ClickAction() {
    checked_ = true;
    ClearSiblings();
}

}  // namespace zido::forms
