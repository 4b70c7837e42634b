/*
 * Sets a box's state from code, raising the click event only when it changes.
 */
#include "platform/forms/check_box.h"

namespace zido::forms {

CheckBox::CheckBox(std::string name) : CheckControl(std::move(name)) { SetBounds(0, 0, 97, 17); }

void CheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Clicked();
}

}  // namespace zido::forms
