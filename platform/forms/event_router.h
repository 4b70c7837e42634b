// The one place where input reaches the windows, in a fixed order.
//
// A key: first Ctrl with an arrow moves the view of a window larger than
// the screen, where it can move that way; then the shortcuts of the popup
// menus (of the focused control, its containers and the form); then, with
// key preview, the form's key handler; then the focused control's handler;
// then the control's own action; then Page Up and Page Down move that view,
// or the form's dialog keys act (Tab, Enter on the default button, Esc on
// the cancel button, Alt+letter on a button's accelerator, Alt+F4 closes
// the window, arrows move between buttons); an arrow still left moves the
// view a cell where that keeps the focused control in sight. The
// typed character follows as a key press, in the same order, to the control
// that had the key, unless a shortcut or a dialog key used the key or the
// window ended.
// Hidden and disabled controls are filtered here, once: they get nothing.
//
// A mouse button: the window under the cell (only the modal window on top
// and those above it take the mouse), then the deepest usable control
// there; the press focuses it, raises its mouse-down (or double click), and
// the release over the same control clicks it. A right click opens the
// popup menu of the control or of a container around it. A click on an
// arrow of a window's frame moves its view that way.
#pragma once

#include <memory>

#include "platform/forms/input.h"

namespace zido::forms {

class Application;
class Control;
class Form;

class EventRouter {
public:
    explicit EventRouter(Application& app) : app_(app) {}
    void Dispatch(const Input& input);

private:
    void Key(const KeyInput& key);
    void Press(Form& form, Control& target, const MouseInput& mouse);
    void Release(Control& target, const MouseInput& mouse);
    void Mouse(const MouseInput& mouse);
    void CloseRequest(Form& form);
    bool ShortCut(Form& form, Control* focused, int code);
    bool DialogKey(Form& form, int vk, ShiftState shift);
    // Moves the view of a window larger than the screen by cells, where it
    // can move that way at all; the view then stays until the focus moves
    // or another key comes.
    bool MoveView(Form& form, Cell by);
    // Whether the view of a window can move that way at all (a window
    // larger than the screen that way).
    bool ViewMoves(const Form& form, Cell by) const;
    // A plain arrow that nothing else took moves the view a cell, or keeps
    // it where it was, as long as the focused control stays in sight.
    bool ArrowMovesView(Form& form, Cell way, bool was_paged);
    void Accelerator(Form& form, char letter);
    void TypedChar(Form& form, Control* target, char ch);
    // The mouse is over the control now (nothing: over no window that takes
    // the mouse): the control it was over is told it left, the new one that
    // the mouse entered.
    void Hover(Control* target);

    Application& app_;
    // The control a left press went down on: its release clicks it.
    Control* pressed_ = nullptr;
    std::weak_ptr<void> pressed_life_;
    // The control the last left press went to, for double clicks.
    Control* last_press_ = nullptr;
    std::weak_ptr<void> last_press_life_;
    // The control the right button went down on: its release opens a popup menu.
    Control* right_pressed_ = nullptr;
    std::weak_ptr<void> right_pressed_life_;
    // The control the mouse is over, for its enter and leave.
    Control* hovered_ = nullptr;
    std::weak_ptr<void> hovered_life_;
};

}  // namespace zido::forms
