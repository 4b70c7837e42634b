#include "platform/forms/script_front_end.h"

#include <algorithm>

#include "platform/os/clock.h"

namespace zido::forms {

namespace {

std::int64_t Now() { return os::CurrentClock().MonotonicMs(); }
void Advance(std::int64_t ms) {
    if (ms > 0) os::CurrentClock().Sleep(ms);
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

ScriptFrontEnd::ScriptFrontEnd(ScreenSize size) : screen_(size) {}

void ScriptFrontEnd::Push(int step, std::string label, Action action) {
    items_.push_back({step, std::move(label), std::move(action)});
}

ScriptFrontEnd& ScriptFrontEnd::Key(int code) {
    KeyStroke k = StrokeOfCode(code);
    return Key(k.vk, k.shift);
}

ScriptFrontEnd& ScriptFrontEnd::Key(int vk, ShiftState shift) {
    int step = NewStep();
    Push(step, "key " + KeyCodeName(CombinedKeyCode(vk, shift)),
         Input{KeyInput{vk, shift, TypedCharOf({vk, shift})}});
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::Type(std::string_view text) {
    int step = NewStep();
    for (char c : text) {
        KeyStroke k = StrokeOfChar(c);
        Push(step, "type " + Quoted(text), Input{KeyInput{k.vk, k.shift, c}});
    }
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::Click(std::string control, MouseButton button, ShiftState shift) {
    int step = NewStep();
    std::string label = "click " + control;
    Push(step, std::move(label), NamedClick{std::move(control), button, shift, 1});
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::DoubleClick(std::string control) {
    int step = NewStep();
    std::string label = "double click " + control;
    Push(step, std::move(label), NamedClick{std::move(control), MouseButton::kLeft, ShiftState::None(), 2});
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::ClickCell(Cell cell, MouseButton button, ShiftState shift) {
    int step = NewStep();
    std::string label = "click cell " + std::to_string(cell.col) + "," + std::to_string(cell.row);
    Push(step, label, Input{MouseInput{MouseAction::kPress, button, shift, cell, false}});
    Push(step, label, Input{MouseInput{MouseAction::kRelease, button, shift, cell, false}});
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::DoubleClickCell(Cell cell) {
    int step = NewStep();
    std::string label = "double click cell " + std::to_string(cell.col) + "," + std::to_string(cell.row);
    for (int n = 0; n < 2; ++n) {
        Push(step, label, Input{MouseInput{MouseAction::kPress, MouseButton::kLeft, ShiftState::None(), cell, n == 1}});
        Push(step, label, Input{MouseInput{MouseAction::kRelease, MouseButton::kLeft, ShiftState::None(), cell, false}});
    }
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::MoveTo(std::string control) {
    int step = NewStep();
    std::string label = "move to " + control;
    Push(step, std::move(label), NamedClick{std::move(control), MouseButton::kLeft, ShiftState::None(), 0});
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::MoveToCell(Cell cell) {
    int step = NewStep();
    std::string label = "move to cell " + std::to_string(cell.col) + "," + std::to_string(cell.row);
    Push(step, label, Input{MouseInput{MouseAction::kMove, MouseButton::kLeft, ShiftState::None(), cell, false}});
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::Wheel(Cell cell, bool up) {
    std::string label = std::string(up ? "wheel up" : "wheel down") + " at cell " + std::to_string(cell.col) + "," +
                        std::to_string(cell.row);
    Push(NewStep(), label,
         Input{MouseInput{up ? MouseAction::kWheelUp : MouseAction::kWheelDown, MouseButton::kLeft,
                          ShiftState::None(), cell, false}});
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::CloseWindow() {
    Push(NewStep(), "close box", Input{CloseInput{}});
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::Wait(int ms) {
    Push(NewStep(), "wait " + std::to_string(ms) + " ms", Pause{std::max(0, ms)});
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::Resize(ScreenSize size) {
    Push(NewStep(), "resize", Input{ResizeInput{size}});
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::Then(std::function<void()> check) {
    Push(NewStep(), "check", std::move(check));
    return *this;
}

ScriptFrontEnd& ScriptFrontEnd::KeyIfShown(std::string text, int code) {
    const KeyStroke k = StrokeOfCode(code);
    Push(NewStep(), "key " + KeyCodeName(code) + " if " + text, [this, text, k] {
        if (Shows(text)) pending_.push_back(Input{KeyInput{k.vk, k.shift, TypedCharOf({k.vk, k.shift})}});
    });
    return *this;
}

bool ScriptFrontEnd::Saw(std::string_view text) const {
    return std::any_of(snapshots_.begin(), snapshots_.end(),
                       [&](const Snapshot& s) { return s.screen.find(text) != std::string::npos; });
}

void ScriptFrontEnd::Fail(const WaitInfo& wait, std::string_view why) const {
    std::string where = last_step_ ? "after step " + std::to_string(last_step_) + " (" + last_label_ + ")"
                                   : "before the first step";
    throw ScriptError("script: window " + wait.window + " " + std::string(why) + " " + where);
}

void ScriptFrontEnd::Took(const Item& item, const WaitInfo& wait) {
    if (item.step != last_step_) snapshots_.push_back({item.step, wait.window, screen_.Text()});
    last_step_ = item.step;
    last_label_ = item.label;
    idle_ms_ = 0;
}

std::optional<Input> ScriptFrontEnd::NextEvent(const WaitInfo& wait) {
    // A script's input is meant for the windows that wait for it: a poll
    // between two steps of work takes none of it.
    if (wait.poll) return std::nullopt;
    if (!pending_.empty()) {
        Input in = pending_.front();
        pending_.pop_front();
        return in;
    }
    for (;;) {
        if (items_.empty()) {
            if (!wait.own_deadline) Fail(wait, "waits for input the script does not hold");
            // The window may end by its own timer: let the clock run on to
            // the next timer, but not for ever.
            std::int64_t until = std::min(*wait.own_deadline, wait.deadline.value_or(*wait.own_deadline));
            std::int64_t step = std::max<std::int64_t>(0, until - Now());
            idle_ms_ += step;
            if (idle_ms_ > kIdleLimitMs) Fail(wait, "only waits on its timers with the script used up");
            Advance(step);
            return std::nullopt;
        }
        Item& item = items_.front();
        if (auto* pause = std::get_if<Pause>(&item.action)) {
            std::int64_t left = wait.deadline ? *wait.deadline - Now() : pause->ms;
            if (left < pause->ms || (left == pause->ms && left > 0)) {
                // A timer falls due within the wait (or just as it ends):
                // time runs on to it first, so the step after the wait sees
                // what the timer did.
                std::int64_t step = std::max<std::int64_t>(0, left);
                Advance(step);
                pause->ms -= step;
                Took(item, wait);
                return std::nullopt;
            }
            Advance(pause->ms);
            Took(item, wait);
            items_.pop_front();
            continue;
        }
        Item taken = std::move(item);
        items_.pop_front();
        Took(taken, wait);
        if (auto* check = std::get_if<std::function<void()>>(&taken.action)) {
            // The loop gets a turn after a check, which may have changed the windows.
            (*check)();
            return std::nullopt;
        }
        if (auto* click = std::get_if<NamedClick>(&taken.action)) {
            std::optional<Cell> at = wait.locate ? wait.locate(click->control) : std::nullopt;
            if (!at) Fail(wait, "shows no control " + click->control + " to click at");
            if (click->clicks == 0) return MouseInput{MouseAction::kMove, click->button, click->shift, *at, false};
            for (int n = 0; n < click->clicks; ++n) {
                MouseInput m{MouseAction::kPress, click->button, click->shift, *at, n == 1};
                pending_.push_back(m);
                m.action = MouseAction::kRelease;
                m.double_click = false;
                pending_.push_back(m);
            }
            Input first = pending_.front();
            pending_.pop_front();
            return first;
        }
        Input in = std::get<Input>(taken.action);
        if (const auto* resize = std::get_if<ResizeInput>(&in)) screen_.Resize(resize->size);
        return in;
    }
}

}  // namespace zido::forms
