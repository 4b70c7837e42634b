// A popup menu: items with captions, shortcut keys (combined key codes),
// visibility and enabled state. Popup shows the visible items at a point of
// the screen and runs the chosen item's click after the menu has closed. A
// shortcut works while the menu belongs to the focused control, a
// container around it or the form, and also for an item that is hidden, as
// on the platform.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/menu_item.h"

namespace zido::forms {

class PopupMenu {
public:
    explicit PopupMenu(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    MenuItem& Add(std::string name, std::string caption, int shortcut = 0);
    std::vector<MenuItem*> Items() const;
    MenuItem* Find(std::string_view name) const;
    // Puts the named items first, in the order given; the others follow in
    // their order. Names the menu does not have are passed over.
    void Arrange(const std::vector<std::string_view>& names);
    // Shows the visible items with their top left corner at a point of the
    // screen in pixels; runs the chosen item. True when one was chosen.
    bool Popup(int screen_x, int screen_y);
    // Runs the enabled item with this shortcut; true when there was one.
    bool RunShortCut(int code);

private:
    std::string name_;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace zido::forms
