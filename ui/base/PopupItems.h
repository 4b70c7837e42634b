// The items of a window's popup menu given their captions, visibility and
// clicks from one table, as the record lists set up the menu their form
// declares.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/forms/popup_menu.h"

namespace zido {

struct PopupItemSetup {
    std::string_view name;
    std::string_view caption;
    std::function<void()> click;
    bool visible = true;
};

// Items the menu does not have are passed over.
inline void SetUpPopupItems(forms::PopupMenu& menu, std::initializer_list<PopupItemSetup> items) {
    for (const PopupItemSetup& i : items)
        if (forms::MenuItem* item = menu.Find(i.name)) {
            item->SetCaption(std::string(i.caption));
            item->SetVisible(i.visible);
            item->OnClick(i.click);
        }
}

}  // namespace zido
