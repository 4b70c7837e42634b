#include "platform/forms/popup_menu.h"

#include "platform/forms/drop_list.h"
#include "platform/forms/keys.h"

namespace zido::forms {

MenuItem& PopupMenu::Add(std::string name, std::string caption, int shortcut) {
    items_.push_back(std::make_unique<MenuItem>(std::move(name), std::move(caption), shortcut));
    return *items_.back();
}

std::vector<MenuItem*> PopupMenu::Items() const {
    std::vector<MenuItem*> out;
    for (const auto& i : items_) out.push_back(i.get());
    return out;
}

MenuItem* PopupMenu::Find(std::string_view name) const {
    for (const auto& i : items_)
        if (i->Name() == name) return i.get();
    return nullptr;
}

void PopupMenu::Arrange(const std::vector<std::string_view>& names) {
    std::vector<std::unique_ptr<MenuItem>> arranged;
    for (std::string_view name : names)
        for (auto& i : items_)
            if (i && i->Name() == name) arranged.push_back(std::move(i));
    for (auto& i : items_)
        if (i) arranged.push_back(std::move(i));
    items_ = std::move(arranged);
}

bool PopupMenu::Popup(int screen_x, int screen_y) {
    std::vector<MenuItem*> shown;
    std::vector<DropItem> rows;
    for (const auto& i : items_) {
        if (!i->Visible()) continue;
        shown.push_back(i.get());
        if (i->IsSeparator()) rows.push_back({.text = {}, .note = {}, .enabled = false, .separator = true});
        else rows.push_back({i->Caption(), i->ShortCut() ? KeyCodeName(i->ShortCut()) : std::string(), i->Enabled()});
    }
    int chosen = DropDown(rows, 0, screen_x, screen_y, 0);
    if (chosen < 0) return false;
    shown[chosen]->Click();
    return true;
}

bool PopupMenu::RunShortCut(int code) {
    if (code == 0) return false;
    for (const auto& i : items_) {
        if (i->ShortCut() == code && i->Enabled() && !i->IsSeparator()) {
            i->Click();
            return true;
        }
    }
    return false;
}

}  // namespace zido::forms
