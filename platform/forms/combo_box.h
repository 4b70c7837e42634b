// A combo box: a text with a list of items under it. Up and Down take the
// previous or next item; F4, Alt+Down or a click on its arrow drops the
// list down. A drop-down combo box also takes typed text; a drop-down list
// shows only its items. Choosing an item raises the change event.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace zido::forms {

enum class ComboStyle { kDropDown, kDropDownList };

class ComboBox : public Control {
public:
    explicit ComboBox(std::string name);

    ComboStyle Style() const { return style_; }
    void SetStyle(ComboStyle style) { style_ = style; }
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);
    void AddItem(std::string item) { items_.push_back(std::move(item)); }
    int Count() const { return static_cast<int>(items_.size()); }
    int ItemIndex() const { return index_; }
    // Selects an item (-1: none) and shows its text.
    void SetItemIndex(int index);
    void SetText(std::string text) override;
    // Shows the list under the box and takes the chosen item.
    void DropDown();

protected:
    bool TakesFocus() const override { return true; }
    bool TakesText() const override { return style_ == ComboStyle::kDropDown; }
    bool OneRow() const override { return true; }
    bool KeyAction(int vk, ShiftState shift) override;
    bool CharAction(char ch) override;
    void MouseAction(MouseButton button, ShiftState shift, Cell at) override;
    void Paint(Canvas& canvas) const override;
    std::optional<Cell> CursorCell(const Canvas& canvas) const override;

private:
    void Choose(int index);

    ComboStyle style_ = ComboStyle::kDropDown;
    std::vector<std::string> items_;
    int index_ = -1;
    mutable int arrow_col_ = 0;
};

}  // namespace zido::forms
