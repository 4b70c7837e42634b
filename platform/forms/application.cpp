#include "platform/forms/application.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/forms/event_router.h"
#include "platform/forms/form.h"
#include "platform/forms/script_front_end.h"
#include "platform/forms/screen_painter.h"
#include "platform/forms/timer.h"
#include "platform/os/clock.h"
#include "platform/os/end_request.h"
#include "services/action_scope.h"
#include "services/scope_exit.h"

namespace zido::forms {

namespace {

Application* g_current = nullptr;

std::string Describe(const Form& form) { return form.Name() + " \"" + form.Caption() + "\""; }

}  // namespace

Application* CurrentApplication() { return g_current; }

Application& App() {
    if (!g_current) throw std::logic_error("no application: windows need an Application");
    return *g_current;
}

// Shows a window modally for the life of a scope and takes it down again,
// also when the loop is left by an exception, or its showing is (a show
// handler that fails): no window stays shown without a loop to end it.
class Application::ModalScope {
public:
    ModalScope(Application& app, Form& form) : app_(app), form_(form), life_(form.Life()) {
        form_.SetModalResult(ModalResult::kNone);
        form_.MarkModal(true);
        try {
            app_.ShowForm(form_);
        } catch (...) {
            TakeDown();
            throw;
        }
    }
    ~ModalScope() { TakeDown(); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    void TakeDown() {
        if (life_.expired()) return;
        form_.MarkModal(false);
        if (form_.Visible()) app_.HideForm(form_);
    }

    Application& app_;
    Form& form_;
    std::weak_ptr<void> life_;
};

Application::Application(FrontEnd& front) : front_(front), router_(std::make_unique<EventRouter>(*this)) {
    if (g_current) throw std::logic_error("an application exists already");
    g_current = this;
}

Application::~Application() {
    for (Form* f : shown_) {
        f->MarkModal(false);
        f->MarkShown(false);
    }
    shown_.clear();
    g_current = nullptr;
}

ModalResult Application::RunModal(Form& form) {
    if (form.Modal()) throw std::logic_error("window " + form.Name() + " is shown modally already");
    if (form.Visible()) HideForm(form);
    auto life = form.Life();
    // Counted until the window is down: its closing activates the window
    // below, which may show another inside it.
    ++modal_depth_;
    ScopeExit depth([this] { --modal_depth_; });
    ModalScope scope(*this, form);
    for (;;) {
        if (life.expired()) return ModalResult::kCancel;
        if (form.GetModalResult() != ModalResult::kNone) {
            if (form.AgreesToClose()) break;
            form.SetModalResult(ModalResult::kNone);
        }
        Turn(form);
    }
    return form.GetModalResult();
}

void Application::Turn(Form& waiting) {
    // An end requested from outside (a signal, a terminal that is gone)
    // closes the window waited on, as its close box would; the code that
    // showed it goes on, and so every window closes in turn down to the
    // main window, whose close ends the program the normal way. The windows
    // shown over it without waiting close first, the top one first, so that
    // each does what its close does (a page saves its values).
    if (os::EndRequested()) {
        if (EndOverdue() && on_end_overdue_) on_end_overdue_();
        // The closing is an action as a close box's click would be.
        ActionScope action;
        CloseWindowsAbove(waiting);
        waiting.Close();
        return;
    }
    end_seen_ms_.reset();
    Repaint();
    WaitInfo wait;
    wait.deadline = Timer::NextDue();
    wait.own_deadline = Timer::NextDue(&waiting);
    wait.window = Describe(waiting);
    wait.locate = [this, &waiting](std::string_view name) { return CellOfControl(waiting, name); };
    std::optional<Input> input = front_.NextEvent(wait);
    // Input that is waiting goes first and timers fire only when none is
    // left, as a desktop's timer messages do: a field that selects its text
    // a moment after it gets the focus must not select it in the middle of
    // keys typed (or pasted) faster than that moment, or the next key would
    // replace what was typed.
    if (input) {
        Dispatch(*input);
        return;
    }
    FireTimers();
}

bool Application::EndOverdue() {
    const std::int64_t now = os::CurrentClock().MonotonicMs();
    if (!end_seen_ms_) end_seen_ms_ = now;
    return now - *end_seen_ms_ > kEndGraceMs || modal_depth_ > kEndingDepth;
}

template <class F>
void Application::Guarded(F&& work) {
    // Each input and each timer is an action of its own, within the action
    // that showed the window waiting for it; its error box is part of it.
    ActionScope action;
    try {
        work();
    } catch (const ScriptError&) {
        throw;  // a test's script that ran dry is never dealt with here
    } catch (const std::exception& e) {
        if (!on_error_ || !on_error_(e)) throw;
    }
}

void Application::Dispatch(const Input& input) {
    Guarded([&] { router_->Dispatch(input); });
}

void Application::FireTimers() {
    Guarded([] { Timer::FireDue(); });
}

void Application::ProcessEvents() {
    FireTimers();
    WaitInfo wait;
    wait.poll = true;
    if (Form* top = ActiveForm()) wait.window = Describe(*top);
    while (std::optional<Input> input = front_.NextEvent(wait)) {
        Dispatch(*input);
        FireTimers();
    }
    Repaint();
}

void Application::ShowForm(Form& form) {
    auto it = std::find(shown_.begin(), shown_.end(), &form);
    if (it != shown_.end()) {
        // Shown already: it comes to the top.
        shown_.erase(it);
        shown_.push_back(&form);
        UpdateActive();
        return;
    }
    form.BeforeShow();
    shown_.push_back(&form);
    form.MarkShown(true);
    auto life = form.Life();
    form.Shown();
    if (!life.expired()) UpdateActive();
}

void Application::HideForm(Form& form) {
    if (form.Modal()) {
        // Hiding a modal window ends it; its loop takes it down.
        if (form.GetModalResult() == ModalResult::kNone) form.SetModalResult(ModalResult::kCancel);
        return;
    }
    auto it = std::find(shown_.begin(), shown_.end(), &form);
    if (it == shown_.end()) return;
    shown_.erase(it);
    form.MarkShown(false);
    UpdateActive();
}

void Application::CloseWindowsAbove(const Form& waiting) {
    const auto at = std::find(shown_.begin(), shown_.end(), &waiting);
    if (at == shown_.end()) return;
    std::vector<std::pair<Form*, std::weak_ptr<void>>> above;
    for (auto it = shown_.end(); --it != at;) above.emplace_back(*it, (*it)->Life());
    for (const auto& [form, life] : above)
        if (!life.expired() && form->Visible()) form->Close();
}

void Application::UpdateActive() {
    Form* top = ActiveForm();
    if (top == active_) return;
    active_ = top;
    ++top_changes_;
    // The window that comes to the top is activated, also when a window
    // above it has just closed.
    if (top) top->Activated();
}

void Application::FormGone(Form& form) {
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
    if (active_ == &form) active_ = nullptr;
}

void Application::Repaint() {
    // Keys typed while the screen showed the window before are not given to
    // the one it is about to show.
    if (top_changes_drawn_ != top_changes_) {
        top_changes_drawn_ = top_changes_;
        front_.DropInputReadAhead();
    }
    ScreenPainter(front_).Paint(shown_);
    front_.Flush();
}

int Application::WorkAreaWidth() const { return Screen().cols * kCellWidth; }
int Application::WorkAreaHeight() const { return Screen().rows * kCellHeight; }

std::optional<Cell> Application::CellOfControl(const Form& form, std::string_view name) const {
    const Control* c = form.FindControl(name);
    if (!c || !c->Showing()) return std::nullopt;
    FormPlacement place = PlacementOf(form);
    CellRect r = place.CellsOf(*c).Intersect(place.Client());
    if (r.Empty()) return std::nullopt;
    return Cell{r.col + (r.cols - 1) / 2, r.row + (r.rows - 1) / 2};
}

}  // namespace zido::forms
