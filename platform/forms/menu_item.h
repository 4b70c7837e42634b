// One item of a popup menu: its caption, its shortcut key (a combined key
// code), whether it is shown and usable, and what choosing it does.
#pragma once

#include <functional>
#include <string>

namespace zido::forms {

class MenuItem {
public:
    MenuItem(std::string name, std::string caption, int shortcut)
        : name_(std::move(name)), caption_(std::move(caption)), shortcut_(shortcut) {}

    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    // The combined key code that runs the item, 0 for none.
    int ShortCut() const { return shortcut_; }
    void SetShortCut(int code) { shortcut_ = code; }
    // An item captioned "-" is a separator: a line between groups of items
    // that cannot be chosen.
    bool IsSeparator() const { return caption_ == "-"; }
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    void OnClick(std::function<void()> h) { on_click_ = std::move(h); }
    // Runs the item's click handler (when it is enabled).
    void Click();

private:
    std::string name_, caption_;
    int shortcut_ = 0;
    bool visible_ = true, enabled_ = true;
    std::function<void()> on_click_;
};

}  // namespace zido::forms
