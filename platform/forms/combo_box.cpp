/*
 * Keeps the text, the item list and the selected index of a combo box in step. Keys and the
 * dropped list go through Choose, which raises the change event; SetItemIndex and SetText called
 * from code raise none. Typing edits the end of the text and looks up the matching item again.
 * Painting records the arrow's column, which mouse presses are then tested against.
 */
#include "platform/forms/combo_box.h"

#include <algorithm>

#include "platform/forms/canvas.h"
#include "platform/forms/drop_list.h"
#include "platform/forms/form.h"
#include "platform/forms/form_layout.h"

namespace zido::forms {

ComboBox::ComboBox(std::string name) : Control(std::move(name)) {
    SetDefaultColour(kWindowColour);
    SetBounds(0, 0, 145, 21);
}

void ComboBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // The old index may not fit the new items; the shown text stays.
    index_ = -1;
}

void ComboBox::SetItemIndex(int index) {
    index_ = (index >= 0 && index < Count()) ? index : -1;
    // The base SetText is called because the override searches by text: with two equal items,
    // index 1 would turn into 0.
    Control::SetText(index_ >= 0 ? items_[index_] : std::string());
}

void ComboBox::SetText(std::string text) {
    auto it = std::find(items_.begin(), items_.end(), text);
    index_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    Control::SetText(std::move(text));
}

void ComboBox::Choose(int index) {
    // A list closed without a choice gives -1 and ends here, with no change event.
    if (index < 0 || index >= Count() || index == index_) return;
    SetItemIndex(index);
    Changed();
}

void ComboBox::DropDown() {
    std::vector<DropItem> items;
    for (const auto& s : items_) items.push_back({s, "", true});
    const Form* form = OwnerForm();
    if (!form) return;
    // The list goes under the box, in pixels of the screen.
    PixelPoint origin = ClientOrigin(*this);
    int frame_x = form->Framed() ? kCellWidth : 0, frame_y = form->Framed() ? kCellHeight : 0;
    int chosen = forms::DropDown(items, index_, form->Left() + frame_x + origin.x,
                                 form->Top() + frame_y + origin.y + Height(), Width());
    Choose(chosen);
}

bool ComboBox::KeyAction(int vk, ShiftState shift) {
    if ((vk == kVkDown && shift.alt) || (vk == FunctionKey(4) && !shift.Any())) {
        DropDown();
        return true;
    }
    if (shift.alt || Count() == 0) return false;
    // With nothing selected (-1), Up and Down both choose item 0. At either end the index stays
    // the same, so no event is raised, yet the key counts as used.
    if (vk == kVkUp) Choose(std::max(0, index_ - 1));
    else if (vk == kVkDown) Choose(std::min(Count() - 1, index_ + 1));
    else return false;
    return true;
}

bool ComboBox::CharAction(char ch) {
    if (style_ != ComboStyle::kDropDown) return false;
    unsigned char c = static_cast<unsigned char>(ch);
    std::string t = Text();
    if (c == '\b') {
        if (t.empty()) return true;
        t.pop_back();
    } else if (c >= 32 && c != 127) {
        t += ch;
    } else {
        return false;
    }
    SetText(std::move(t));
    Changed();
    return true;
}

void ComboBox::MouseAction(MouseButton button, ShiftState, Cell at) {
    // A drop-down list opens from any column, a drop-down box only from its arrow.
    if (button == MouseButton::kLeft && (at.col >= arrow_col_ || style_ == ComboStyle::kDropDownList)) DropDown();
}

void ComboBox::Paint(Canvas& canvas) const {
    CellStyle style = TextStyle();
    canvas.Fill(style);
    arrow_col_ = std::max(0, canvas.Cols() - 1);
    std::string t = Text();
    // Long text shows its tail: with 10 columns the arrow is at 9, so 12 characters lose their
    // first 3.
    if (static_cast<int>(t.size()) > arrow_col_) t = t.substr(t.size() - arrow_col_);
    canvas.Text(0, 0, t, style);
    CellStyle arrow = style;
    arrow.background = kSilver;
    canvas.Text(arrow_col_, 0, "v", arrow);
}

std::optional<Cell> ComboBox::CursorCell(const Canvas& canvas) const {
    return Cell{std::min<int>(static_cast<int>(Text().size()), std::max(0, canvas.Cols() - 2)), 0};
}

}  // namespace zido::forms
