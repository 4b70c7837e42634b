#include "platform/forms/event_router.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/popup_menu.h"

namespace zido::forms {

namespace {

bool Alive(const std::weak_ptr<void>& life) { return !life.expired(); }

// Usable input target: showing and enabled with all its containers.
bool Takes(const Control* c) { return c && c->Showing() && c->Usable(); }

void CollectButtons(const Container& box, std::vector<Button*>& out) {
    for (Control* c : box.Children()) {
        if (auto* b = dynamic_cast<Button*>(c)) out.push_back(b);
        if (auto* inner = dynamic_cast<Container*>(c)) CollectButtons(*inner, out);
    }
}

int CountControls(const Container& box) {
    int n = 0;
    for (Control* c : box.Children()) {
        ++n;
        if (auto* inner = dynamic_cast<Container*>(c)) n += CountControls(*inner);
    }
    return n;
}

// The deepest showing control under a cell, drawn last on top.
Control* HitControl(const Container& box, const FormPlacement& place, Cell cell, CellRect clip) {
    std::vector<Control*> kids = box.PaintOrder();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Control* c = *it;
        // The key help at the foot of the view is not where the window has it.
        if (!c->Visible() || c == place.KeyHelp()) continue;
        CellRect r = place.CellsOf(*c).Intersect(clip);
        if (!r.Contains(cell)) continue;
        if (auto* inner = dynamic_cast<Container*>(c))
            if (Control* deeper = HitControl(*inner, place, cell, r)) return deeper;
        return c;
    }
    return nullptr;
}

// The way an arrow key points, a column or a row; none for other keys.
Cell ArrowWay(int vk) {
    switch (vk) {
        case kVkLeft: return {-1, 0};
        case kVkRight: return {1, 0};
        case kVkUp: return {0, -1};
        case kVkDown: return {0, 1};
        default: return {};
    }
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void EventRouter::Dispatch(const Input& input) {
    if (const auto* key = std::get_if<KeyInput>(&input)) Key(*key);
    else if (const auto* mouse = std::get_if<MouseInput>(&input)) Mouse(*mouse);
    else if (std::holds_alternative<CloseInput>(input)) {
        if (Form* form = app_.ActiveForm()) CloseRequest(*form);
    } else if (std::holds_alternative<ResizeInput>(input)) {
        // The shown windows that lay themselves out to the screen do it
        // again; the rest needs nothing but the next painting.
        std::vector<std::pair<Form*, std::weak_ptr<void>>> shown;
        for (Form* form : app_.Forms()) shown.emplace_back(form, form->Life());
        for (const auto& [form, life] : shown)
            if (Alive(life)) Raise(form->on_screen_resize_);
    }
}

void EventRouter::Key(const KeyInput& in) {
    Form* form = app_.ActiveForm();
    if (!form) return;
    auto form_life = form->Life();
    Control* target = form->ActiveControl();
    if (!Takes(target)) target = nullptr;
    auto target_life = target ? target->Life() : std::weak_ptr<void>();
    // The window is still there and has not ended.
    auto running = [&] {
        return Alive(form_life) && form->Visible() && form->GetModalResult() == ModalResult::kNone;
    };
    auto target_ok = [&] { return target && Alive(target_life) && Takes(target); };

    // Any key but one that moves the view brings the focused control back
    // into view, whole with its caption as when it took the focus.
    const bool was_paged = form->View().paged;
    form->View().paged = false;
    bool used = false;  // a shortcut or a dialog key took the key: no character follows
    if (in.vk != 0) {
        const Cell stride = ArrowWay(in.vk);
        if (stride != Cell{} && in.shift.ctrl && !in.shift.shift && !in.shift.alt &&
            MoveView(*form, {stride.col * kViewStride.col, stride.row * kViewStride.row})) {
            // Ctrl with an arrow moves the view of a window larger than the
            // screen that way by a stride before any handler has the key,
            // whatever holds the focus: a dialog that takes every key itself
            // (a choice list) would swallow it. The controls move by the
            // plain arrows, which Ctrl adds nothing to; in a window that
            // fits, or cannot move that way, the chord stays theirs.
            used = true;
        } else if (ShortCut(*form, target, CombinedKeyCode(in.vk, in.shift))) {
            used = true;
        } else {
            int key = in.vk;
            const Control* focus = form->ActiveControl();
            if (form->KeyPreview()) Raise(form->on_key_down_, key, in.shift);
            if (key != 0 && running() && target_ok()) {
                Raise(target->on_key_down_, key, in.shift);
            } else if (key != 0 && running() && !target && !form->KeyPreview()) {
                // A window without a focused control gets its keys itself.
                Raise(form->on_key_down_, key, in.shift);
            }
            // The window's handlers left the key, and the focus where it was.
            const auto left = [&] { return key != 0 && running() && form->ActiveControl() == focus; };
            if (key != 0 && running() && target_ok() && target->KeyAction(key, in.shift)) key = 0;
            const bool paging = key == kVkPrior || key == kVkNext;
            if (key != 0 && running() && !in.shift.Any() && paging &&
                (!target_ok() || app_.PlacementOf(*form).ScrollRange().row > 0)) {
                // A window larger than the screen pages its view with a key
                // its focused control does not use itself (a button, an
                // edit), as with nothing focused.
                const FormPlacement place = app_.PlacementOf(*form);
                const int page = std::max(1, place.Client().rows - 1);
                ScrollViewBy(*form, app_.Screen(), 0, key == kVkPrior ? -page : page);
                form->View().paged = true;
                used = true;
            } else if (key != 0 && running()) {
                used = DialogKey(*form, key, in.shift);
            }
            // An arrow that neither the focused control nor the window uses
            // moves the view a cell, as a wide list's columns move, but
            // never takes the focused control out of sight.
            const Cell way = ArrowWay(key);
            if (!used && left() && way != Cell{} && !in.shift.Any()) used = ArrowMovesView(*form, way, was_paged);
        }
    }
    if (was_paged && Alive(form_life) && !form->View().paged) form->View().kept = nullptr;
    if (used || in.ch == 0 || !running()) return;
    TypedChar(*form, target_ok() ? target : nullptr, in.ch);
}

void EventRouter::TypedChar(Form& form, Control* target, char ch) {
    auto form_life = form.Life();
    auto target_life = target ? target->Life() : std::weak_ptr<void>();
    auto running = [&] {
        return Alive(form_life) && form.Visible() && form.GetModalResult() == ModalResult::kNone;
    };
    auto target_ok = [&] { return target && Alive(target_life) && Takes(target); };
    char c = ch;
    if (form.KeyPreview()) Raise(form.on_key_press_, c);
    if (c != 0 && running() && target_ok()) {
        Raise(target->on_key_press_, c);
        if (c != 0 && running() && target_ok() && target->CharAction(c)) c = 0;
    } else if (c != 0 && running() && !target && !form.KeyPreview()) {
        Raise(form.on_key_press_, c);
    }
    // A letter typed where no text is taken presses the button it marks.
    if (c != 0 && running() && !(target_ok() && target->TakesText())) Accelerator(form, c);
}

bool EventRouter::ViewMoves(const Form& form, Cell by) const {
    const Cell range = app_.PlacementOf(form).ScrollRange();
    return (by.col != 0 && range.col != 0) || (by.row != 0 && range.row != 0);
}

bool EventRouter::MoveView(Form& form, Cell by) {
    // Only a view that can move that way takes the key: in a window that
    // fits, the key stays the focused control's.
    if (!ViewMoves(form, by)) return false;
    ScrollViewBy(form, app_.Screen(), by.col, by.row);
    form.View().paged = true;
    return true;
}

bool EventRouter::ArrowMovesView(Form& form, Cell way, bool was_paged) {
    switch (ArrowOnViewOf(form, app_.Screen(), way)) {
        case ArrowOnView::kMove: return MoveView(form, way);
        case ArrowOnView::kStay:
            // At the edge of the focused control the view stays where it
            // was, moved by hand or not, where it can move that way at all.
            if (!ViewMoves(form, way)) return false;
            form.View().paged = was_paged;
            return true;
        case ArrowOnView::kBringBack: break;
    }
    return false;
}

bool EventRouter::ShortCut(Form& form, Control* focused, int code) {
    for (Control* c = focused ? focused : &form; c; c = c->Parent())
        if (PopupMenu* menu = c->GetPopupMenu(); menu && menu->RunShortCut(code)) return true;
    return false;
}

bool EventRouter::DialogKey(Form& form, int vk, ShiftState shift) {
    if (vk == kVkTab && !shift.ctrl && !shift.alt) {
        form.SelectNext(!shift.shift);
        return true;
    }
    if (shift.alt) {
        // Alt+F4 that nothing took closes the window, as the platform does.
        if (vk == FunctionKey(4)) {
            form.Close();
            return true;
        }
        if ((vk >= kVkA && vk < kVkA + 26) || (vk >= kVk0 && vk < kVk0 + 10)) {
            std::vector<Button*> buttons;
            CollectButtons(form, buttons);
            for (Button* b : buttons)
                if (Takes(b) && AcceleratorOf(b->Caption()) == static_cast<char>(vk)) {
                    b->Click();
                    return true;
                }
        }
        return false;
    }
    if (!shift.Any() && (vk == kVkLeft || vk == kVkRight || vk == kVkUp || vk == kVkDown)) {
        // The arrows that the focused button leaves alone move along the
        // window's buttons, as on the platform's dialogs: Right and Down to
        // the next, Left and Up to the previous, round at the ends.
        auto* focused = dynamic_cast<Button*>(form.ActiveControl());
        if (!focused || !Takes(focused)) return false;
        const bool forward = vk == kVkRight || vk == kVkDown;
        // One round of the tab order at most (the focused button may stand
        // outside it).
        Control* c = focused;
        for (int step = CountControls(form); step >= 0; --step) {
            c = form.NextControl(c, forward);
            if (!c || c == focused) break;
            if (dynamic_cast<Button*>(c)) {
                form.FocusControl(c, FocusCause::kKeyboard);
                break;
            }
        }
        return true;
    }
    if (shift.Any() || (vk != kVkReturn && vk != kVkEscape)) return false;
    std::vector<Button*> buttons;
    CollectButtons(form, buttons);
    for (Button* b : buttons) {
        if (!Takes(b) || !(vk == kVkReturn ? b->Default() : b->Cancel())) continue;
        b->Click();
        return true;
    }
    return false;
}

void EventRouter::Accelerator(Form& form, char letter) {
    char up = Upper(letter);
    if (static_cast<unsigned char>(up) < 32) return;
    std::vector<Button*> buttons;
    CollectButtons(form, buttons);
    for (Button* b : buttons)
        if (Takes(b) && AcceleratorOf(b->Caption()) == up) {
            b->Click();
            return;
        }
}

void EventRouter::Mouse(const MouseInput& m) {
    const std::vector<Form*>& forms = app_.Forms();
    // The innermost modal window and the windows above it take the mouse.
    std::size_t lowest = 0;
    for (std::size_t i = forms.size(); i-- > 0;)
        if (forms[i]->Modal()) {
            lowest = i;
            break;
        }
    Form* form = nullptr;
    for (std::size_t i = forms.size(); i-- > lowest;)
        if (app_.PlacementOf(*forms[i]).Outer().Contains(m.cell)) {
            form = forms[i];
            break;
        }
    if (!form) {
        Hover(nullptr);
        return;
    }
    if (m.action == MouseAction::kWheelUp || m.action == MouseAction::kWheelDown) {
        // The wheel moves the view of a window, whatever holds the focus.
        constexpr int kRowsPerNotch = 3;
        ScrollViewBy(*form, app_.Screen(), 0, m.action == MouseAction::kWheelUp ? -kRowsPerNotch : kRowsPerNotch);
        form->View().paged = true;
        return;
    }
    FormPlacement place = app_.PlacementOf(*form);
    Control* target = place.Client().Contains(m.cell) ? HitControl(*form, place, m.cell, place.Client()) : nullptr;
    // A disabled control passes the mouse to the container around it.
    while (target && !target->Usable()) target = target->Parent();
    if (!target) target = form;
    Hover(target);
    if (m.action == MouseAction::kMove) return;

    if (m.action == MouseAction::kRelease) {
        Release(*target, m);
        return;
    }
    auto form_life = form->Life();
    if (form != app_.ActiveForm()) app_.ShowForm(*form);
    if (!Alive(form_life)) return;
    if (form->Framed() && m.cell.row == place.Outer().row) {
        if (m.button == MouseButton::kLeft && form->HasCloseBox() && place.CloseBox().Contains(m.cell))
            CloseRequest(*form);
        return;
    }
    // An arrow of the frame moves the view the way it points, as Ctrl with
    // that arrow key does.
    for (const ScrollMark& mark : place.ScrollMarks())
        if (m.button == MouseButton::kLeft && mark.cell == m.cell) {
            MoveView(*form, {mark.way.col * kViewStride.col, mark.way.row * kViewStride.row});
            return;
        }
    if (!place.Client().Contains(m.cell)) return;
    Press(*form, *target, m);
}

void EventRouter::Hover(Control* target) {
    Control* before = Alive(hovered_life_) ? hovered_ : nullptr;
    if (target == before) return;
    hovered_ = target;
    hovered_life_ = target ? target->Life() : std::weak_ptr<void>();
    if (before) before->MouseLeft();
    if (target && Alive(hovered_life_)) target->MouseEntered();
}

void EventRouter::Press(Form& form, Control& target, const MouseInput& m) {
    auto life = target.Life();
    FormPlacement place = app_.PlacementOf(form);
    PixelPoint origin = ClientOrigin(target);
    int x = place.XOfCol(m.cell.col) - origin.x, y = place.YOfRow(m.cell.row) - origin.y;
    CellRect cells = &target == &form ? place.Client() : place.CellsOf(target);
    Cell at{m.cell.col - cells.col, m.cell.row - cells.row};

    if (m.button != MouseButton::kLeft) {
        target.MouseAction(m.button, m.shift, at);
        if (!Alive(life)) return;
        Raise(target.on_mouse_down_, m.button, m.shift, x, y);
        if (m.button == MouseButton::kRight && Alive(life)) {
            right_pressed_ = &target;
            right_pressed_life_ = life;
        }
        return;
    }
    if (target.CanFocus() && !target.Focused()) form.FocusControl(&target, FocusCause::kMouse);
    if (!Alive(life)) return;
    bool twice = m.double_click && last_press_ == &target && Alive(last_press_life_);
    pressed_ = nullptr;
    if (twice) {
        last_press_ = nullptr;
        Raise(target.on_dbl_click_);
        if (!Alive(life)) return;
    } else {
        last_press_ = &target;
        last_press_life_ = life;
    }
    target.MouseAction(m.button, m.shift, at);
    if (!Alive(life)) return;
    Raise(target.on_mouse_down_, m.button, m.shift, x, y);
    if (!Alive(life)) return;
    if (!twice || target.DoubleClickClicks()) {
        pressed_ = &target;
        pressed_life_ = life;
    }
}

void EventRouter::Release(Control& target, const MouseInput& m) {
    if (m.button == MouseButton::kLeft) {
        bool click = pressed_ == &target && Alive(pressed_life_) && Takes(&target);
        pressed_ = nullptr;
        if (click) target.Click();
        return;
    }
    if (m.button != MouseButton::kRight) return;
    bool ours = right_pressed_ == &target && Alive(right_pressed_life_) && Takes(&target);
    right_pressed_ = nullptr;
    if (!ours) return;
    for (Control* c = &target; c; c = c->Parent())
        if (PopupMenu* menu = c->GetPopupMenu()) {
            menu->Popup(m.cell.col * kCellWidth, m.cell.row * kCellHeight);
            return;
        }
}

void EventRouter::CloseRequest(Form& form) {
    if (form.HasCloseBox()) form.Close();
}

}  // namespace zido::forms
