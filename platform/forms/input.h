// The input a front end hands to the window model: small values, one per
// thing a person did. Positions are character cells of the screen; the
// model finds the window and control under a cell itself.
#pragma once

#include <variant>

#include "platform/forms/keys.h"

namespace zido::forms {

struct Cell {
    int col = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

struct ScreenSize {
    int cols = 0;
    int rows = 0;
    bool operator==(const ScreenSize&) const = default;
};

// A key went down. ch is the CP1250 character it types (0 for none); the
// model delivers it as a key press after the key down.
struct KeyInput {
    int vk = 0;
    ShiftState shift;
    char ch = 0;
};

enum class MouseButton { kLeft, kRight, kMiddle };
// kMove: the mouse moved onto a cell with no button going down or up; it
// only tells the controls that the mouse entered or left them. kWheelUp and
// kWheelDown: one notch of the wheel over the cell.
enum class MouseAction { kPress, kRelease, kMove, kWheelUp, kWheelDown };

// A mouse button went down or up over a cell. double_click marks the
// second press of a double click (the front end tells it by the time
// between the presses).
struct MouseInput {
    MouseAction action = MouseAction::kPress;
    MouseButton button = MouseButton::kLeft;
    ShiftState shift;
    Cell cell;
    bool double_click = false;
};

// The screen changed its size.
struct ResizeInput {
    ScreenSize size;
};

// The person asked the active window to close (its close box).
struct CloseInput {};

using Input = std::variant<KeyInput, MouseInput, ResizeInput, CloseInput>;

}  // namespace zido::forms
