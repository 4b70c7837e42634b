/*
 * Runs a window's visibility, closing, tab order and keyboard focus. Showing, hiding and modal
 * running are handed to the application, while MarkShown sets the visible flag alone. Tab moves
 * and the first focus on showing both pick a control with NextControl and pass it to FocusControl,
 * which raises the exit and enter events. Handlers may move the focus, hide the window or destroy
 * controls, so life tokens are checked after events before going on.
 */
#include "platform/forms/form.h"

#include <algorithm>
#include <stdexcept>

#include "platform/forms/application.h"
#include "platform/forms/canvas.h"

namespace zido::forms {

namespace {

// Lists a container just before its own contents, so nested controls take their turn at its place.
// The stable sort leaves equal tab orders in child order.
void CollectTabList(const Container& box, std::vector<Control*>& out) {
    std::vector<Control*> kids = box.Children();
    std::stable_sort(kids.begin(), kids.end(), [](Control* a, Control* b) { return a->TabOrder() < b->TabOrder(); });
    for (Control* c : kids) {
        out.push_back(c);
        if (auto* inner = dynamic_cast<const Container*>(c)) CollectTabList(*inner, out);
    }
}

bool Contains(const Control& outer, const Control* inner) {
    for (const Control* c = inner; c; c = c->Parent())
        if (c == &outer) return true;
    return false;
}

}  // namespace

Form::Form(std::string name) : Container(name) {
    SetText(std::move(name));
    SetBounds(0, 0, 320, 240);
    // The qualified call sets the flag without going through Form::SetVisible, which would turn to
    // the application.
    Control::SetVisible(false);
    SetDefaultColour(kButtonFace);
}

Form::~Form() {
    if (Application* app = CurrentApplication()) app->FormGone(*this);
    DestroyChildren();
}

void Form::SetVisible(bool visible) {
    if (visible) App().ShowForm(*this);
    else if (Visible()) App().HideForm(*this);
}

ModalResult Form::ShowModal() { return App().RunModal(*this); }

void Form::Close() {
    // A modal window only gets a result here, and one already set is kept; the close handlers are
    // not asked.
    if (modal_) {
        if (modal_result_ == ModalResult::kNone) modal_result_ = ModalResult::kCancel;
        return;
    }
    if (!Visible()) return;
    if (AgreesToClose()) App().HideForm(*this);
}

bool Form::Active() const {
    Application* app = CurrentApplication();
    return app && app->ActiveForm() == this;
}

Control* Form::NextControl(const Control* from, bool forward) const {
    std::vector<Control*> list;
    CollectTabList(*this, list);
    if (!forward) std::reverse(list.begin(), list.end());
    auto usable = [](Control* c) { return c->TakesFocus() && c->TabStop() && c->CanFocus(); };
    auto at = std::find(list.begin(), list.end(), from);
    // A null or unlisted start gives the first usable control, or the last one when going
    // backward.
    if (at == list.end()) {
        auto first = std::find_if(list.begin(), list.end(), usable);
        return first == list.end() ? nullptr : *first;
    }
    std::size_t n = list.size(), start = static_cast<std::size_t>(at - list.begin());
    for (std::size_t k = 1; k <= n; ++k) {
        // Wraps round: with 3 controls and start 2, k = 1 gives index 0. At k = n the search is
        // back at the start, which counts as no move.
        Control* c = list[(start + k) % n];
        if (usable(c)) return c == from ? nullptr : c;
    }
    return nullptr;
}

void Form::SelectNext(bool forward) {
    if (Control* next = NextControl(focused_, forward)) FocusControl(next, FocusCause::kKeyboard);
}

void Form::Repaint() {
    if (Application* app = CurrentApplication()) app->Repaint();
}

void Form::Paint(Canvas& canvas) const { canvas.Fill(TextStyle()); }

void Form::FocusControl(Control* target, FocusCause cause) {
    if (changing_focus_) {
        // A handler of the control that is leaving moved the focus on, or
        // kept it on itself (a field that failed its check takes it back).
        pending_focus_ = target;
        pending_cause_ = cause;
        return;
    }
    if (target == focused_) return;
    changing_focus_ = true;
    pending_focus_ = target;
    pending_cause_ = cause;
    std::weak_ptr<void> target_life = target ? target->Life() : std::weak_ptr<void>();
    if (Control* old = focused_) Raise(old->on_exit_);
    // Cleared before the enter events, so a focus move made there runs as a full change of its
    // own.
    changing_focus_ = false;
    Control* next = pending_focus_;
    FocusCause next_cause = pending_cause_;
    pending_focus_ = nullptr;
    if (next == target && target && target_life.expired()) next = nullptr;
    focused_ = next;
    if (!next) return;
    auto life = next->Life();
    next->FocusEntered(next_cause == FocusCause::kMouse);
    if (!life.expired()) Raise(next->on_enter_);
}

void Form::ControlGone(Control& control) {
    // Also covers a container that goes with the focus inside it; no exit event is raised.
    if (Contains(control, focused_)) focused_ = nullptr;
    if (Contains(control, pending_focus_)) pending_focus_ = nullptr;
}

bool Form::AgreesToClose() {
    bool can_close = true;
    Raise(on_close_query_, can_close);
    if (!can_close) return false;
    CloseAction action = CloseAction::kHide;
    Raise(on_close_, action);
    return action != CloseAction::kNone;
}

void Form::Shown() {
    auto life = Life();
    Raise(on_show_);
    // The show handler may have destroyed or hidden the window.
    if (life.expired() || !Visible()) return;
    if (!focused_ || !focused_->CanFocus())
        if (Control* first = NextControl(nullptr, true)) FocusControl(first, FocusCause::kCode);
}

void Form::Activated() { Raise(on_activate_); }

void Form::MarkShown(bool shown) { Control::SetVisible(shown); }

}  // namespace zido::forms
