#include "platform/term/key_parser.h"

#include <algorithm>
#include <optional>
#include <string>

#include "services/cp.h"

namespace zido::term {

namespace {

using forms::Cell;
using forms::KeyInput;
using forms::MouseAction;
using forms::MouseButton;
using forms::MouseInput;
using forms::ShiftState;

// The modifiers of xterm's parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
ShiftState Modifiers(int param) {
    int bits = param > 1 ? param - 1 : 0;
    return {(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0 || (bits & 8) != 0};
}

KeyInput Plain(int vk, ShiftState shift = {}) {
    return {vk, shift, forms::TypedCharOf({vk, shift})};
}

// The key of a typed character (CP1250), with Alt when ESC came before it.
std::optional<KeyInput> CharKey(char c, bool alt) {
    unsigned char b = static_cast<unsigned char>(c);
    if (alt && b >= '0' && b <= '9')  // stand-ins: Alt+1..Alt+0 are Ctrl+F1..Ctrl+F10
        return KeyInput{forms::FunctionKey(b == '0' ? 10 : b - '0'), ShiftState::Ctrl(), 0};
    if (alt && c == '-') return KeyInput{forms::FunctionKey(11), ShiftState::Ctrl(), 0};
    if (alt && c == '=') return KeyInput{forms::FunctionKey(12), ShiftState::Ctrl(), 0};
    ShiftState alt_state = alt ? ShiftState::Alt() : ShiftState::None();
    switch (b) {
        case 0x00: return KeyInput{forms::kVkSpace, ShiftState::Ctrl() | alt_state, 0};
        case 0x09: return KeyInput{forms::kVkTab, alt_state, alt ? char(0) : '\t'};
        case 0x0D: return KeyInput{forms::kVkReturn, alt_state, alt ? char(0) : '\r'};
        case 0x1B: return KeyInput{forms::kVkEscape, alt_state, alt ? char(0) : char(27)};
        case 0x7F: return KeyInput{forms::kVkBack, alt_state, alt ? char(0) : '\b'};
        case 0x1C: return KeyInput{forms::kVkOemBackslash, ShiftState::Ctrl() | alt_state, 0};
        case 0x1D: return KeyInput{forms::kVkOemClose, ShiftState::Ctrl() | alt_state, 0};
        case 0x1E: return KeyInput{'6', ShiftState::Ctrl() | alt_state, 0};
        case 0x1F: return KeyInput{forms::kVkOemMinus, ShiftState::Ctrl() | alt_state, 0};
        default: break;
    }
    if (b < 0x20) {
        // Ctrl+letter; Backspace as ^H is Ctrl+H, which types the backspace character too.
        int vk = forms::kVkA + b - 1;
        return KeyInput{vk, ShiftState::Ctrl() | alt_state, alt ? char(0) : c};
    }
    forms::KeyStroke k = forms::StrokeOfChar(c);
    if (alt) {
        if (k.vk == 0) return std::nullopt;
        return KeyInput{k.vk, k.shift | ShiftState::Alt(), 0};
    }
    return KeyInput{k.vk, k.shift, c};
}

// Decodes one character (UTF-8, or a lone byte) at i into CP1250; false
// when the bytes end inside it. A character CP1250 lacks gives 0.
bool NextChar(std::string_view s, std::size_t& i, char& out, bool complete) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        out = static_cast<char>(b);
        ++i;
        return true;
    }
    std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (i + need > s.size() && !complete) return false;
    long cp = DecodeUtf8(s.data(), s.size(), i);
    int byte = cp < 0 ? -1 : Cp1250ByteOf(static_cast<char32_t>(cp));
    out = byte < 0 ? 0 : static_cast<char>(byte);
    return true;
}

// The key of a CSI sequence's final byte and parameters; nothing for one
// the model has no use for.
std::optional<KeyInput> CsiKey(char final, const std::vector<int>& p) {
    auto param = [&](std::size_t k, int fallback) { return k < p.size() && p[k] > 0 ? p[k] : fallback; };
    ShiftState mods = Modifiers(param(1, 1));
    switch (final) {
        case 'A': return Plain(forms::kVkUp, mods);
        case 'B': return Plain(forms::kVkDown, mods);
        case 'C': return Plain(forms::kVkRight, mods);
        case 'D': return Plain(forms::kVkLeft, mods);
        case 'H': return Plain(forms::kVkHome, mods);
        case 'F': return Plain(forms::kVkEnd, mods);
        case 'P': return Plain(forms::FunctionKey(1), mods);
        case 'Q': return Plain(forms::FunctionKey(2), mods);
        case 'R': return Plain(forms::FunctionKey(3), mods);
        case 'S': return Plain(forms::FunctionKey(4), mods);
        case 'Z': return KeyInput{forms::kVkTab, ShiftState::Shift() | mods, 0};
        case 'u': {
            // CSI code ; modifiers u
            int code = param(0, 0);
            ShiftState m = mods;
            std::optional<KeyInput> k;
            if (code == 13) k = Plain(forms::kVkReturn, m);
            else if (code == 27) k = Plain(forms::kVkEscape, m);
            else if (code == 9) k = Plain(forms::kVkTab, m);
            else if (code == 127 || code == 8) k = Plain(forms::kVkBack, m);
            else if (code > 0 && code < 0x10000) {
                int byte = Cp1250ByteOf(static_cast<char32_t>(code));
                if (byte < 0) return std::nullopt;
                forms::KeyStroke ks = forms::StrokeOfChar(static_cast<char>(byte));
                if (ks.vk == 0) return std::nullopt;
                ShiftState s = m | ks.shift;
                char ch = (s.ctrl || s.alt) ? forms::TypedCharOf({ks.vk, s}) : static_cast<char>(byte);
                k = KeyInput{ks.vk, s, ch};
            }
            return k;
        }
        case '~': break;
        default: return std::nullopt;
    }
    int code = param(0, 0);
    if (code == 27) return CsiKey('u', {param(2, 0), param(1, 1)});  // modifyOtherKeys
    switch (code) {
        case 1: case 7: return Plain(forms::kVkHome, mods);
        case 2: return Plain(forms::kVkInsert, mods);
        case 3: return Plain(forms::kVkDelete, mods);
        case 4: case 8: return Plain(forms::kVkEnd, mods);
        case 5: return Plain(forms::kVkPrior, mods);
        case 6: return Plain(forms::kVkNext, mods);
        case 11: case 12: case 13: case 14: case 15: return Plain(forms::FunctionKey(code - 10), mods);
        case 17: case 18: case 19: case 20: case 21: return Plain(forms::FunctionKey(code - 11), mods);
        case 23: case 24: return Plain(forms::FunctionKey(code - 12), mods);
        default: return std::nullopt;
    }
}

// SS3 (ESC O x): keys of application mode and the numeric pad.
std::optional<KeyInput> Ss3Key(char c) {
    switch (c) {
        case 'A': return Plain(forms::kVkUp);
        case 'B': return Plain(forms::kVkDown);
        case 'C': return Plain(forms::kVkRight);
        case 'D': return Plain(forms::kVkLeft);
        case 'H': return Plain(forms::kVkHome);
        case 'F': return Plain(forms::kVkEnd);
        case 'P': return Plain(forms::FunctionKey(1));
        case 'Q': return Plain(forms::FunctionKey(2));
        case 'R': return Plain(forms::FunctionKey(3));
        case 'S': return Plain(forms::FunctionKey(4));
        case 'M': return Plain(forms::kVkReturn);
        case 'j': return Plain(forms::kVkMultiply);
        case 'k': return Plain(forms::kVkAdd);
        case 'm': return Plain(forms::kVkSubtract);
        case 'n': return Plain(forms::kVkDecimal);
        case 'o': return Plain(forms::kVkDivide);
        default:
            if (c >= 'p' && c <= 'y') return Plain(forms::kVkNumpad0 + (c - 'p'));
            return std::nullopt;
    }
}

std::optional<MouseInput> Mouse(int b, int x, int y, bool release) {
    MouseInput m;
    if (b & 64) {
        // The wheel: a notch up (64) or down (65) reports a press only.
        if (release || (b & 3) > 1) return std::nullopt;
        m.action = (b & 1) ? MouseAction::kWheelDown : MouseAction::kWheelUp;
        m.shift = {(b & 4) != 0, (b & 16) != 0, (b & 8) != 0};
        m.cell = Cell{x - 1, y - 1};
        return m;
    }
    if (b & 32) {
        // Motion, with or without a button held: it only tells the window
        // model where the mouse is (for the controls that change under it).
        m.action = MouseAction::kMove;
        m.shift = {(b & 4) != 0, (b & 16) != 0, (b & 8) != 0};
        m.cell = Cell{x - 1, y - 1};
        return m;
    }
    int button = b & 3;
    m.button = button == 2 ? MouseButton::kRight : button == 1 ? MouseButton::kMiddle : MouseButton::kLeft;
    m.action = release || button == 3 ? MouseAction::kRelease : MouseAction::kPress;
    m.shift = {(b & 4) != 0, (b & 16) != 0, (b & 8) != 0};
    m.cell = Cell{x - 1, y - 1};
    return m;
}

// Adds Alt to a key that came after an extra ESC.
KeyInput WithAlt(KeyInput k) {
    k.shift.alt = true;
    k.ch = 0;
    return k;
}

}  // namespace

ParsedInput ParseTerminalInput(std::string_view s, InputEnd end) {
    ParsedInput out;
    bool complete = end == InputEnd::kComplete;
    std::size_t i = 0;
    auto push_key = [&](std::optional<KeyInput> k) {
        if (k) out.inputs.push_back(*k);
    };
    while (i < s.size()) {
        std::size_t start = i;
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b != 0x1B) {
            char c = 0;
            if (!NextChar(s, i, c, complete)) break;
            if (c != 0 || b == 0) push_key(CharKey(c, false));
            out.used = i;
            continue;
        }
        // ESC: a sequence, Alt with a key, or the Esc key itself.
        if (i + 1 >= s.size()) {
            if (!complete) break;
            push_key(CharKey(0x1B, false));
            out.used = ++i;
            continue;
        }
        bool alt = false;
        std::size_t j = i + 1;
        if (s[j] == 0x1B && j + 1 < s.size() && (s[j + 1] == '[' || s[j + 1] == 'O')) {
            alt = true;  // ESC before a whole sequence
            ++j;
        }
        char kind = s[j];
        if (kind == '[') {
            std::size_t k = j + 1;
            // X10 mouse: CSI M and three bytes.
            if (k < s.size() && s[k] == 'M') {
                if (k + 4 > s.size()) {
                    if (!complete) break;
                    i = s.size();
                    out.used = i;
                    continue;
                }
                int cb = static_cast<unsigned char>(s[k + 1]) - 32;
                int cx = static_cast<unsigned char>(s[k + 2]) - 32;
                int cy = static_cast<unsigned char>(s[k + 3]) - 32;
                if (auto m = Mouse(cb, cx, cy, false)) out.inputs.push_back(*m);
                i = k + 4;
                out.used = i;
                continue;
            }
            // Linux console F1..F5: ESC [ [ A..E
            if (k < s.size() && s[k] == '[') {
                if (k + 1 >= s.size()) {
                    if (!complete) break;
                    i = s.size();
                    out.used = i;
                    continue;
                }
                char f = s[k + 1];
                if (f >= 'A' && f <= 'E') {
                    KeyInput key = Plain(forms::FunctionKey(f - 'A' + 1));
                    out.inputs.push_back(alt ? WithAlt(key) : key);
                }
                i = k + 2;
                out.used = i;
                continue;
            }
            bool sgr = k < s.size() && s[k] == '<';
            if (sgr) ++k;
            std::vector<int> params;
            std::string number;
            bool finished = false;
            char final = 0;
            for (; k < s.size(); ++k) {
                unsigned char c = static_cast<unsigned char>(s[k]);
                if (c >= '0' && c <= '9') {
                    if (number.size() < 6) number += static_cast<char>(c);
                } else if (c == ';' || c == ':') {
                    params.push_back(number.empty() ? 0 : std::stoi(number));
                    number.clear();
                } else if (c >= 0x40 && c <= 0x7E) {
                    params.push_back(number.empty() ? 0 : std::stoi(number));
                    final = static_cast<char>(c);
                    finished = true;
                    ++k;
                    break;
                } else if (c < 0x20 || c > 0x7E) {
                    // Not a sequence after all: stop before this byte.
                    break;
                }
            }
            if (!finished) {
                if (!complete && k >= s.size()) break;
                // A broken sequence: its bytes are dropped.
                i = std::max(k, start + 2);
                out.used = i;
                continue;
            }
            if (sgr) {
                if ((final == 'M' || final == 'm') && params.size() >= 3)
                    if (auto m = Mouse(params[0], params[1], params[2], final == 'm')) out.inputs.push_back(*m);
            } else if (std::optional<KeyInput> key = CsiKey(final, params)) {
                out.inputs.push_back(alt ? WithAlt(*key) : *key);
            }
            i = k;
            out.used = i;
            continue;
        }
        if (kind == 'O') {
            if (j + 1 >= s.size()) {
                if (!complete) break;
                // ESC O with nothing after it: Alt+Shift+O.
                push_key(CharKey('O', true));
                i = j + 1;
                out.used = i;
                continue;
            }
            std::optional<KeyInput> key = Ss3Key(s[j + 1]);
            if (key) out.inputs.push_back(alt ? WithAlt(*key) : *key);
            i = j + 2;
            out.used = i;
            continue;
        }
        if (kind == 0x1B) {
            // A second ESC at the end may begin a sequence that the first
            // one gives Alt (ESC ESC [ ...): the pair waits for what follows,
            // so that a chord split over two reads comes out as when whole.
            if (j + 1 >= s.size() && !complete) break;
            // Two Escs: the first is the Esc key.
            push_key(CharKey(0x1B, false));
            i = j;
            out.used = i;
            continue;
        }
        // ESC and a character: Alt with that key.
        std::size_t at = j;
        char c = 0;
        if (!NextChar(s, at, c, complete)) break;
        if (c != 0 || s[j] == 0) push_key(CharKey(c, true));
        i = at;
        out.used = i;
    }
    return out;
}

}  // namespace zido::term
