// The front end of the tests: a script of what a person does (keys, typed
// text, clicks on named controls or on cells, the close box, waiting) and
// a screen in memory that shows what the person would see.
//
// The windows run exactly as under the terminal: their modal loops take the
// script's steps as input. When a loop waits and the script holds nothing
// more, the script throws ScriptError at once, naming the waiting window and
// the last step; no test ever hangs. Only a window that has a timer of its
// own running (a timed message, a pause) may end without input: then the
// script lets the clock run on to that timer, within a bound. Time passes
// only through Wait steps and those timers, on the clock in force (a
// manual clock in tests), so timers fire without anyone sleeping.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/forms/front_end.h"
#include "platform/forms/screen_buffer.h"

namespace zido::forms {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptFrontEnd : public FrontEnd {
public:
    // The default screen is 128 x 42 cells, 1024 x 756 pixels.
    explicit ScriptFrontEnd(ScreenSize size = {128, 42});

    // A key by its combined code: kVkF2, kCtrlCode + 'B', kAltCode + kVkF4.
    ScriptFrontEnd& Key(int code);
    ScriptFrontEnd& Key(int vk, ShiftState shift);
    // Text typed character by character (CP1250), each with its key.
    ScriptFrontEnd& Type(std::string_view text);
    // A click in the middle of a control of the waiting window.
    ScriptFrontEnd& Click(std::string control, MouseButton button = MouseButton::kLeft,
                          ShiftState shift = ShiftState::None());
    ScriptFrontEnd& DoubleClick(std::string control);
    // A click on a cell of the screen.
    ScriptFrontEnd& ClickCell(Cell cell, MouseButton button = MouseButton::kLeft,
                              ShiftState shift = ShiftState::None());
    // A double click with the left button on a cell (a line of a list).
    ScriptFrontEnd& DoubleClickCell(Cell cell);
    // The mouse moves, with no button, over a control of the waiting window
    // or onto a cell of the screen.
    ScriptFrontEnd& MoveTo(std::string control);
    ScriptFrontEnd& MoveToCell(Cell cell);
    // One notch of the mouse wheel over a cell.
    ScriptFrontEnd& Wheel(Cell cell, bool up);
    // The close box of the waiting window.
    ScriptFrontEnd& CloseWindow();
    // The person waits: the clock moves on and the timers that fall due fire.
    ScriptFrontEnd& Wait(int ms);
    ScriptFrontEnd& Resize(ScreenSize size);
    // Runs a check when the script gets there, while the windows wait.
    ScriptFrontEnd& Then(std::function<void()> check);
    // A key pressed only when the screen shows `text` as the script gets
    // there: for a window that the run shows or not by its data.
    ScriptFrontEnd& KeyIfShown(std::string text, int code);

    // What is on the screen now.
    std::string ScreenText() const { return screen_.Text(); }
    std::string Row(int row) const { return screen_.Row(row); }
    bool Shows(std::string_view text) const { return screen_.Find(text).has_value(); }
    std::optional<Cell> Find(std::string_view text) const { return screen_.Find(text); }
    CellStyle StyleAt(Cell at) const { return screen_.StyleAt(at); }
    std::optional<Cell> Cursor() const { return cursor_; }
    int Beeps() const { return beeps_; }

    // What was on the screen each time a window took a step of the script.
    struct Snapshot {
        int step;
        std::string window;
        std::string screen;
    };
    const std::vector<Snapshot>& Snapshots() const { return snapshots_; }
    // Whether the text was on the screen when any step was taken.
    bool Saw(std::string_view text) const;
    bool Finished() const { return items_.empty(); }
    std::size_t ItemsLeft() const { return items_.size(); }

    std::optional<Input> NextEvent(const WaitInfo& wait) override;
    ScreenSize Size() const override { return screen_.Size(); }
    void DrawText(Cell at, const CellStyle& style, std::string_view text) override { screen_.Draw(at, style, text); }
    void PlaceCursor(std::optional<Cell> at) override { cursor_ = at; }
    void Flush() override {}
    void Beep() override { ++beeps_; }

    // Virtual time a waiting window's own timers may take with no step
    // left, before the script gives up on it.
    static constexpr std::int64_t kIdleLimitMs = 10 * 60 * 1000;

private:
    struct NamedClick {
        std::string control;
        MouseButton button;
        ShiftState shift;
        int clicks;  // 0: the mouse only moves there
    };
    struct Pause {
        std::int64_t ms;
    };
    using Action = std::variant<Input, NamedClick, Pause, std::function<void()>>;
    struct Item {
        int step;
        std::string label;
        Action action;
    };

    int NewStep() { return ++steps_; }
    void Push(int step, std::string label, Action action);
    [[noreturn]] void Fail(const WaitInfo& wait, std::string_view why) const;
    void Took(const Item& item, const WaitInfo& wait);

    ScreenBuffer screen_;
    std::optional<Cell> cursor_;
    int beeps_ = 0;
    int steps_ = 0;
    std::deque<Item> items_;
    std::deque<Input> pending_;  // the further inputs of a step already begun
    int last_step_ = 0;
    std::string last_label_;
    std::int64_t idle_ms_ = 0;
    std::vector<Snapshot> snapshots_;
};

}  // namespace zido::forms
