// The application: the one object that owns the front end in use, the
// stack of shown windows (the modal ones among them) and the modal loop.
// The clock is the one of the os layer (os::CurrentClock), which tests
// replace with a manual clock.
//
// The modal loop is one short function: push the window, then take the
// next input (or let a timer fall due) and dispatch it until the window has
// an end code and agrees to close; pop it and give the activation back to
// the window below. Each input and each timer dispatched is an action
// (services/action_scope.h), within the action that showed the window.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form_layout.h"
#include "platform/forms/front_end.h"
#include "platform/forms/modal_result.h"

namespace zido::forms {

class EventRouter;
class Form;

class Application {
public:
    // The application becomes the current one for its lifetime; there is
    // one at a time.
    explicit Application(FrontEnd& front);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    FrontEnd& Front() const { return front_; }
    // The name of the program, the caption of its message boxes.
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    // The window on top, which gets the keys; nothing when none is shown.
    Form* ActiveForm() const { return shown_.empty() ? nullptr : shown_.back(); }
    // The shown windows, bottom to top.
    const std::vector<Form*>& Forms() const { return shown_; }

    ModalResult RunModal(Form& form);
    void ShowForm(Form& form);
    void HideForm(Form& form);
    // Handles the input that is already waiting and the timers that are due,
    // without waiting: for work that wants its windows to stay alive.
    void ProcessEvents();
    // Draws every shown window and flushes the screen. When another window
    // has come on top since the last drawing, the front end first drops the
    // input it holds from before (FrontEnd::DropInputReadAhead).
    void Repaint();

    // What becomes of an exception that leaves an event handler: the
    // handler given here sees it first and returns true when it has dealt
    // with it (shown an error box); the loop then goes on with the next
    // input, as the platform's loop did. Anything else goes on up.
    using ErrorHandler = std::function<bool(const std::exception& error)>;
    void OnEventError(ErrorHandler handler) { on_error_ = std::move(handler); }

    // What ends the program when an end requested from outside does not
    // come about by the windows' closing: they are still open kEndGraceMs
    // after the request was first seen (a window that will not close), or
    // their closing nests modal loops deeper than kEndingDepth (a window
    // that shows another each time one closes). The handler does not
    // return; without one the loop goes on closing.
    static constexpr std::int64_t kEndGraceMs = 5000;
    static constexpr int kEndingDepth = 32;
    void OnEndOverdue(std::function<void()> handler) { on_end_overdue_ = std::move(handler); }

    ScreenSize Screen() const { return front_.Size(); }
    // The screen in pixels, the work area the windows are placed in.
    int WorkAreaWidth() const;
    int WorkAreaHeight() const;
    // The screen's dots per inch. A screen of character cells has none of
    // its own: the windows are laid out for 96 unless the owner of the
    // front end sets another.
    int ScreenDpi() const { return screen_dpi_; }
    void SetScreenDpi(int dpi) { screen_dpi_ = dpi; }
    void Beep() { front_.Beep(); }

    // Where a shown window stands on the screen now.
    FormPlacement PlacementOf(const Form& form) const { return FormPlacement(form, Screen()); }
    // The cell in the middle of a showing control of a window.
    std::optional<Cell> CellOfControl(const Form& form, std::string_view name) const;

private:
    friend class Form;
    class ModalScope;

    // One turn of the modal loop of a window.
    void Turn(Form& waiting);
    // Whether an end requested from outside is overdue (see OnEndOverdue).
    bool EndOverdue();
    void UpdateActive();
    // Closes the windows shown over a window, the top one first.
    void CloseWindowsAbove(const Form& waiting);
    void Dispatch(const Input& input);
    void FireTimers();
    // Runs event code under the error handler.
    template <class F>
    void Guarded(F&& work);
    void FormGone(Form& form);

    FrontEnd& front_;
    std::string title_ = "Zido";
    std::vector<Form*> shown_;
    Form* active_ = nullptr;
    std::unique_ptr<EventRouter> router_;
    ErrorHandler on_error_;
    std::function<void()> on_end_overdue_;
    // The modal loops running, and when the loop first saw the end requested.
    int modal_depth_ = 0;
    // How often the window on top has changed, and how often by the last
    // drawing.
    std::uint64_t top_changes_ = 0;
    std::uint64_t top_changes_drawn_ = 0;
    std::optional<std::int64_t> end_seen_ms_;
    int screen_dpi_ = 96;
};

// The current application, or nothing.
Application* CurrentApplication();
// The current application; std::logic_error when there is none.
Application& App();

}  // namespace zido::forms
