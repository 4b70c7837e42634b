// Keys of the window model: the virtual-key numbers the windows compare
// against, the modifier state, and the combined key code that every list
// window and dialog dispatches on (the key plus 1000 with Ctrl, 2000 with
// Shift, 3000 with Alt).
#pragma once

#include <string>

namespace zido::forms {

// Virtual-key numbers, the same numbers the windows' key tables use.
inline constexpr int kVkBack = 8;
inline constexpr int kVkTab = 9;
inline constexpr int kVkReturn = 13;
inline constexpr int kVkShift = 16;
inline constexpr int kVkControl = 17;
inline constexpr int kVkMenu = 18;  // Alt
inline constexpr int kVkCapital = 20;  // Caps Lock
inline constexpr int kVkEscape = 27;
inline constexpr int kVkSpace = 32;
inline constexpr int kVkPrior = 33;  // Page Up
inline constexpr int kVkNext = 34;   // Page Down
inline constexpr int kVkEnd = 35;
inline constexpr int kVkHome = 36;
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;
inline constexpr int kVkInsert = 45;
inline constexpr int kVkDelete = 46;
inline constexpr int kVk0 = 48;  // '0'..'9' are 48..57
inline constexpr int kVkA = 65;  // 'A'..'Z' are 65..90
inline constexpr int kVkNumpad0 = 96;  // numeric pad 0..9 are 96..105
inline constexpr int kVkMultiply = 106;
inline constexpr int kVkAdd = 107;
inline constexpr int kVkSubtract = 109;
inline constexpr int kVkDecimal = 110;
inline constexpr int kVkDivide = 111;
inline constexpr int kVkF1 = 112;  // F1..F12 are 112..123
inline constexpr int kVkF12 = 123;
inline constexpr int kVkOemSemicolon = 186;  // the punctuation keys of a US keyboard
inline constexpr int kVkOemPlus = 187;
inline constexpr int kVkOemComma = 188;
inline constexpr int kVkOemMinus = 189;
inline constexpr int kVkOemPeriod = 190;
inline constexpr int kVkOemSlash = 191;
inline constexpr int kVkOemTilde = 192;
inline constexpr int kVkOemOpen = 219;
inline constexpr int kVkOemBackslash = 220;
inline constexpr int kVkOemClose = 221;
inline constexpr int kVkOemQuote = 222;

constexpr int FunctionKey(int n) { return kVkF1 + n - 1; }

// Additions of the combined key code.
inline constexpr int kCtrlCode = 1000;
inline constexpr int kShiftCode = 2000;
inline constexpr int kAltCode = 3000;

// Modifier keys held with a key or a mouse button.
struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    static constexpr ShiftState None() { return {}; }
    static constexpr ShiftState Shift() { return {true, false, false}; }
    static constexpr ShiftState Ctrl() { return {false, true, false}; }
    static constexpr ShiftState Alt() { return {false, false, true}; }
    constexpr ShiftState operator|(ShiftState o) const { return {shift || o.shift, ctrl || o.ctrl, alt || o.alt}; }
    constexpr bool operator==(const ShiftState&) const = default;
    constexpr bool Any() const { return shift || ctrl || alt; }
};

// The combined code of a key: the additions do not accumulate, Shift
// replaces the Ctrl addition and Alt replaces both (Ctrl+Shift+F5 is 2116).
// A modifier key itself gets no addition for its own modifier.
constexpr int CombinedKeyCode(int vk, ShiftState s) {
    if (s.alt && vk != kVkMenu) return vk + kAltCode;
    if (s.shift && vk != kVkShift) return vk + kShiftCode;
    if (s.ctrl && vk != kVkControl) return vk + kCtrlCode;
    return vk;
}

// A key with its modifiers, as a person presses it.
struct KeyStroke {
    int vk = 0;
    ShiftState shift;
    constexpr bool operator==(const KeyStroke&) const = default;
};

// The stroke that gives a combined code: 3115 is Alt+F4.
constexpr KeyStroke StrokeOfCode(int code) {
    switch (code / 1000) {
        case 1: return {code - kCtrlCode, ShiftState::Ctrl()};
        case 2: return {code - kShiftCode, ShiftState::Shift()};
        case 3: return {code - kAltCode, ShiftState::Alt()};
        default: return {code, ShiftState::None()};
    }
}

// The key a CP1250 character is typed with on a Czech keyboard: letters and
// digits give their key (capitals with Shift), the characters of the Czech
// number row give the digit of their key, the ASCII punctuation gives the
// punctuation key. Characters without a key of their own give vk 0: they
// arrive as a typed character only.
KeyStroke StrokeOfChar(char c);

// The character a stroke types on its own: the control characters of Enter,
// Esc, Tab and Backspace, Ctrl+letter (1..26), letters (capitals with
// Shift), digits, blank and the numeric pad's digits and operators; 0 for a
// stroke that types nothing (function keys, arrows, anything with Alt).
char TypedCharOf(KeyStroke k);

// A readable name of a combined code for messages: "Alt+F4", "Enter", "A".
std::string KeyCodeName(int code);

}  // namespace zido::forms
