// The narrow interface between the window model and what shows it to a
// person: the terminal front end and the script front end of the tests
// implement it, and nothing else talks to a screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/input.h"
#include "platform/forms/look.h"

namespace zido::forms {

// What the model is waiting for when it asks for input.
struct WaitInfo {
    // Monotonic time (of the current clock) when a timer falls due; without
    // it the model waits for input alone.
    std::optional<std::int64_t> deadline;
    // When the modal window being waited on has a timer of its own running,
    // the time it falls due: that window may end without any input (a timed
    // message, a pause). A script that holds no input may let time run on to it.
    std::optional<std::int64_t> own_deadline;
    // The waiting window, for messages: its name and caption.
    std::string window;
    // Poll only: hand over input that is already there and never wait.
    bool poll = false;
    // The cell in the middle of a control of the waiting window, found by
    // name as a person would aim at it; nothing when no such control shows.
    std::function<std::optional<Cell>(std::string_view name)> locate;
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // The next input; nothing when the deadline passed (or, when polling,
    // when no input is waiting).
    virtual std::optional<Input> NextEvent(const WaitInfo& wait) = 0;
    virtual ScreenSize Size() const = 0;
    // Draws CP1250 text from a cell on, one byte per cell, cut at the edge.
    virtual void DrawText(Cell at, const CellStyle& style, std::string_view text) = 0;
    // Shows the text cursor in a cell, or hides it.
    virtual void PlaceCursor(std::optional<Cell> at) = 0;
    // Makes what was drawn visible.
    virtual void Flush() = 0;
    virtual void Beep() = 0;
    // Another window comes on top with the next Flush. The keys and clicks
    // the person gave before it, while the screen showed another window, were
    // meant for that one: a front end that holds input read ahead drops it
    // (a change of the screen's size stays), so that no window takes input
    // given before it could be seen. A script gives its steps to the windows
    // in order, as its test means them, and keeps them.
    virtual void DropInputReadAhead() {}
};

}  // namespace zido::forms
