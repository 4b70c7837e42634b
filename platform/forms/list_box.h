// A list of items, one of them selected (ItemIndex, -1 for none). The
// arrows, Page Up/Down, Home and End move the selection, and each move by
// a key raises the click event, as the platform's list does.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace zido::forms {

class ListBox : public Control {
public:
    explicit ListBox(std::string name);

    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);
    void AddItem(std::string item) { items_.push_back(std::move(item)); }
    void Clear() { SetItems({}); }
    int Count() const { return static_cast<int>(items_.size()); }
    int ItemIndex() const { return index_; }
    void SetItemIndex(int index);
    // The first item shown.
    int TopIndex() const { return top_; }
    void SetTopIndex(int index);
    // The selected item's text, empty when none is selected.
    std::string Text() const override;

protected:
    bool TakesFocus() const override { return true; }
    bool KeyAction(int vk, ShiftState shift) override;
    void MouseAction(MouseButton button, ShiftState shift, Cell at) override;
    void Paint(Canvas& canvas) const override;
    std::optional<Cell> CursorCell(const Canvas& canvas) const override;

private:
    int PageRows() const;
    void KeepShown(int rows) const;

    std::vector<std::string> items_;
    int index_ = -1;
    mutable int top_ = 0;
};

}  // namespace zido::forms
