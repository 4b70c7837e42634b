// The base of every control of the window model: name and tag, position and
// size in pixels within the parent's client area, text, colour, font,
// visibility, enabled state, tab order and focus, and the events a window
// handles (click, double click, enter, exit, key down, key press, mouse
// down, change).
//
// Events are raised only by the application's event router (and by the
// programmatic operations such as Click); a window sets its handlers and
// reads and sets properties, as it would on the platform's controls.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/input.h"
#include "platform/forms/keys.h"
#include "platform/forms/look.h"

namespace zido::forms {

class Canvas;
class Container;
class Form;
class PopupMenu;

class Control {
public:
    using Notify = std::function<void()>;
    // key is the virtual-key number; a handler that sets it to 0 consumes
    // the key, so that the control's own action does not see it.
    using KeyHandler = std::function<void(int& key, ShiftState shift)>;
    // ch is the typed CP1250 character; 0 consumes it.
    using KeyPressHandler = std::function<void(char& ch)>;
    // x and y are pixels within the control.
    using MouseHandler = std::function<void(MouseButton button, ShiftState shift, int x, int y)>;

    explicit Control(std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    Container* Parent() const { return parent_; }
    // The form the control sits on; a form is its own.
    Form* OwnerForm();
    const Form* OwnerForm() const;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }

    // The caption of labels, buttons, boxes, panels and forms; the text of
    // edits, memos and combo boxes.
    virtual std::string Text() const { return text_; }
    virtual void SetText(std::string text);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Visible, and every container up to a shown form visible too.
    bool Showing() const;
    // Enabled, and every container up to the form enabled too.
    bool Usable() const;

    // Colour and font: a control that was given none takes its parent's.
    Colour Color() const;
    void SetColor(Colour colour) { colour_ = colour; }
    Font GetFont() const;
    void SetFont(const Font& font) { font_ = font; }

    int TabOrder() const { return tab_order_; }
    void SetTabOrder(int order) { tab_order_ = order; }
    bool TabStop() const { return tab_stop_; }
    void SetTabStop(bool stop) { tab_stop_ = stop; }
    bool Focused() const;
    // A kind of control that takes the focus, showing and usable.
    bool CanFocus() const;
    // Gives the control the focus of its form; false (and nothing changes)
    // when it cannot take it.
    bool SetFocus();

    // A line of key help at the foot of a window: on a screen smaller than
    // the window it stands at the foot of the view, whole on as many lines
    // as it needs, whatever part of the window is in sight.
    bool KeyHelp() const { return key_help_; }
    void SetKeyHelp(bool on) { key_help_ = on; }

    PopupMenu* GetPopupMenu() const { return popup_; }
    void SetPopupMenu(PopupMenu* menu) { popup_ = menu; }

    void OnClick(Notify h) { on_click_ = std::move(h); }
    void OnDblClick(Notify h) { on_dbl_click_ = std::move(h); }
    void OnEnter(Notify h) { on_enter_ = std::move(h); }
    void OnExit(Notify h) { on_exit_ = std::move(h); }
    // The handlers set, for one that adds its own step to them.
    const Notify& EnterHandler() const { return on_enter_; }
    const Notify& ExitHandler() const { return on_exit_; }
    void OnChange(Notify h) { on_change_ = std::move(h); }
    const Notify& ChangeHandler() const { return on_change_; }
    void OnKeyDown(KeyHandler h) { on_key_down_ = std::move(h); }
    void OnKeyPress(KeyPressHandler h) { on_key_press_ = std::move(h); }
    void OnMouseDown(MouseHandler h) { on_mouse_down_ = std::move(h); }
    // The control took another width or height (a label whose caption
    // changed its size): what is placed beside it follows.
    void OnResize(Notify h) { on_resize_ = std::move(h); }

    // Clicks the control from code: its own click action (a check box turns
    // over, a button ends its modal form) and then its click handler.
    void Click();

    // Expires when the control is destroyed; event code checks it after
    // every handler, which may free the control.
    std::weak_ptr<void> Life() const { return life_; }

protected:
    // Kinds of control that take the focus override this.
    virtual bool TakesFocus() const { return false; }
    // Controls that take typed characters as text (edits): plain letters
    // are not accelerators of buttons while they have the focus.
    virtual bool TakesText() const { return false; }
    // Single-line controls take the one row of cells their middle falls in.
    virtual bool OneRow() const { return false; }
    // Controls drawn straight on their container (labels, images) have no
    // window of their own: every control that has one stands above them,
    // whatever the order they were added in.
    virtual bool DrawnOnParent() const { return false; }
    // The control's own handling of a key or a typed character after its
    // handlers; true when it used it.
    virtual bool KeyAction(int vk, ShiftState shift);
    virtual bool CharAction(char ch);
    // The control's own handling of a mouse button going down (before the
    // handler), at a cell of the control as it was painted, and of a click
    // (before the click handler).
    virtual void MouseAction(MouseButton button, ShiftState shift, Cell at);
    virtual void ClickAction() {}
    // Buttons and boxes take the second press of a double click as a
    // click too; other controls only raise the double click.
    virtual bool DoubleClickClicks() const { return false; }
    virtual void FocusEntered(bool by_mouse);
    // The mouse came over the control and went off it again (any mouse
    // input tells where it is); the event router calls them in pairs.
    virtual void MouseEntered() {}
    virtual void MouseLeft() {}
    virtual void Paint(Canvas& canvas) const;
    // Where the text cursor stands while the control has the focus, in
    // cells of the control; nothing hides it.
    virtual std::optional<Cell> CursorCell(const Canvas& canvas) const;
    virtual void BoundsChanged(int old_width, int old_height);

    // Raises the change event and the click event.
    void Changed();
    void Clicked();
    // The style of text drawn in the control's colours and font.
    CellStyle TextStyle() const;
    void SetDefaultColour(Colour colour) { colour_ = colour; }

private:
    friend class Container;
    friend class EventRouter;
    friend class ScreenPainter;
    friend class Form;
    friend class FormPlacement;

    std::string name_;
    std::string text_;
    int tag_ = 0;
    Container* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::optional<Colour> colour_;
    std::optional<Font> font_;
    int tab_order_ = 0;
    bool tab_stop_ = true;
    bool key_help_ = false;
    PopupMenu* popup_ = nullptr;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);

    Notify on_click_, on_dbl_click_, on_enter_, on_exit_, on_change_, on_resize_;
    KeyHandler on_key_down_;
    KeyPressHandler on_key_press_;
    MouseHandler on_mouse_down_;
};

// Runs a handler on a copy, so that a handler may replace or free itself.
template <class F, class... Args>
void Raise(const F& handler, Args&&... args) {
    if (!handler) return;
    F copy = handler;
    copy(std::forward<Args>(args)...);
}

// Removes the accelerator marks of a caption: "&Ano" shows as "Ano", "&&" as "&".
std::string StripAccelerator(std::string_view caption);
// The accelerator letter of a caption in upper case, 0 when it has none.
char AcceleratorOf(std::string_view caption);

}  // namespace zido::forms
