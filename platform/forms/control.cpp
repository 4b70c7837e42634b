/*
 * Holds the state and default behaviour shared by the controls. Much of it is worked out on demand
 * by walking the parent links: the owning form, whether the control shows and is usable, and the
 * colour and font it inherits. Focus is not stored here; the form's active control decides it.
 * Derived controls override the virtual actions, and events leave through Raise, which runs a copy
 * of the handler.
 */
#include "platform/forms/control.h"

#include <algorithm>
#include <cctype>

#include "platform/forms/canvas.h"
#include "platform/forms/container.h"
#include "platform/forms/form.h"

namespace zido::forms {

Control::Control(std::string name) : name_(std::move(name)) {}

Control::~Control() = default;

Form* Control::OwnerForm() {
    Control* c = this;
    while (c->parent_) c = c->parent_;
    // Null when the topmost parent is not a form, as for a control not yet added to one; callers
    // check for it.
    return dynamic_cast<Form*>(c);
}

const Form* Control::OwnerForm() const { return const_cast<Control*>(this)->OwnerForm(); }

void Control::SetBounds(int left, int top, int width, int height) {
    int old_width = width_, old_height = height_;
    left_ = left;
    top_ = top;
    // Negative sizes become 0, and the comparison below uses the stored values, so going from 0 to
    // -5 is no resize. A move alone raises nothing.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    if (old_width != width_ || old_height != height_) BoundsChanged(old_width, old_height);
}

void Control::SetText(std::string text) { text_ = std::move(text); }

// A focused control that is hidden or disabled keeps its place as the
// form's active control (it gets no input until it is usable again); its
// exit event comes when another control takes the focus.
void Control::SetVisible(bool visible) { visible_ = visible; }

void Control::SetEnabled(bool enabled) { enabled_ = enabled; }

bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

bool Control::Usable() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

Colour Control::Color() const {
    if (colour_) return *colour_;
    // Asked of the parent at each call, so a new parent colour reaches the children that have none
    // of their own.
    return parent_ ? parent_->Color() : kButtonFace;
}

Font Control::GetFont() const {
    if (font_) return *font_;
    return parent_ ? parent_->GetFont() : Font{};
}

bool Control::Focused() const {
    const Form* f = OwnerForm();
    return f && f->ActiveControl() == this;
}

bool Control::CanFocus() const {
    const Form* f = OwnerForm();
    // A form is its own owner, so the test against this keeps it from becoming its own active
    // control.
    return f && f != this && TakesFocus() && Showing() && Usable();
}

bool Control::SetFocus() {
    Form* f = OwnerForm();
    if (!f || !CanFocus()) return false;
    f->FocusControl(this, FocusCause::kCode);
    return true;
}

void Control::Click() {
    auto life = Life();
    ClickAction();
    // The click action may have destroyed this control, and its handler member with it, so nothing
    // of the object is touched before this check.
    if (life.expired()) return;
    Raise(on_click_);
}

bool Control::KeyAction(int, ShiftState) { return false; }
bool Control::CharAction(char) { return false; }
void Control::MouseAction(MouseButton, ShiftState, Cell) {}
void Control::FocusEntered(bool) {}
void Control::Paint(Canvas& canvas) const { canvas.Fill(TextStyle()); }
std::optional<Cell> Control::CursorCell(const Canvas&) const { return std::nullopt; }
void Control::BoundsChanged(int, int) { Raise(on_resize_); }

void Control::Changed() { Raise(on_change_); }
void Control::Clicked() { Raise(on_click_); }

CellStyle Control::TextStyle() const {
    Font f = GetFont();
    CellStyle s;
    // Text turns grey also when only a container around the control is disabled.
    s.foreground = Usable() ? f.colour : kGray;
    s.background = Color();
    s.bold = f.bold;
    s.italic = f.italic;
    s.underline = f.underline;
    return s;
}

std::string StripAccelerator(std::string_view caption) {
    // Most captions have no mark: they are taken whole.
    if (caption.find('&') == std::string_view::npos) return std::string(caption);
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Skips the mark and copies what follows it, so "Save && &Exit" gives "Save & Exit". A
        // mark at the very end has nothing after it and is dropped.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        else if (caption[i] == '&') continue;
        out += caption[i];
    }
    return out;
}

char AcceleratorOf(std::string_view caption) {
    // Stops one short of the end, since a mark needs a character after it. In "A && &b" the
    // doubled mark is stepped over as a pair and the result is 'B'.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(caption[i + 1]);
        // Only ASCII letters are raised to upper case; bytes from 0x80 up are returned as they
        // are.
        return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    }
    return 0;
}

}  // namespace zido::forms
