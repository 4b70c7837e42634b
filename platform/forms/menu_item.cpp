#include "platform/forms/menu_item.h"

namespace zido::forms {

void MenuItem::Click() {
    if (!enabled_ || !on_click_) return;
    auto handler = on_click_;
    handler();
}

}  // namespace zido::forms
