/*
 * A plain Space press runs Click and counts as used.
 */
#include "platform/forms/button_control.h"

namespace zido::forms {

bool ButtonControl::KeyAction(int vk, ShiftState shift) {
    if (vk != kVkSpace || shift.Any()) return false;
    Click();
    return true;
}

}  // namespace zido::forms
