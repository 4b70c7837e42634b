/*
 * Translates between characters, key strokes and combined key codes. StrokeOfChar searches its
 * ranges and tables in a fixed order, so a character found on two keys gets the earlier one;
 * TypedCharOf goes the other way, mostly by arithmetic on the key number. The two are not
 * inverses: a Czech letter of the number row leads to a digit key, and that key types its digit.
 * KeyCodeName splits its code with StrokeOfCode before naming the key.
 */
#include "platform/forms/keys.h"

#include "services/cp.h"

namespace zido::forms {

namespace {

// The Czech number row typed without Shift, in the order of its digits 0..9.
constexpr char kCzechRow[] = {u'é'_cpc, '+', u'ě'_cpc, u'š'_cpc, u'č'_cpc,
                              u'ř'_cpc, u'ž'_cpc, u'ý'_cpc, u'á'_cpc, u'í'_cpc};
// The 0 holds the place of the '+' key, which has no capital, so that the index stays the digit.
constexpr char kCzechRowCapitals[] = {u'É'_cpc, 0, u'Ě'_cpc, u'Š'_cpc, u'Č'_cpc,
                                      u'Ř'_cpc, u'Ž'_cpc, u'Ý'_cpc, u'Á'_cpc, u'Í'_cpc};

struct Punct {
    char plain, shifted;
    int vk;
};
constexpr Punct kPunct[] = {
    {';', ':', kVkOemSemicolon}, {'=', '+', kVkOemPlus},   {',', '<', kVkOemComma},
    {'-', '_', kVkOemMinus},     {'.', '>', kVkOemPeriod}, {'/', '?', kVkOemSlash},
    {'`', '~', kVkOemTilde},     {'[', '{', kVkOemOpen},   {'\\', '|', kVkOemBackslash},
    {']', '}', kVkOemClose},     {'\'', '"', kVkOemQuote},
};
// Indexed by digit as well: ')' is Shift+0 and '(' is Shift+9.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

KeyStroke StrokeOfChar(char c) {
    if (c >= 'a' && c <= 'z') return {kVkA + (c - 'a'), ShiftState::None()};
    // A capital or a digit has the same number as its key, so the character itself serves as vk:
    // 'A' is 65.
    if (c >= 'A' && c <= 'Z') return {c, ShiftState::Shift()};
    if (c >= '0' && c <= '9') return {c, ShiftState::None()};
    if (c == ' ') return {kVkSpace, ShiftState::None()};
    if (c == '\r') return {kVkReturn, ShiftState::None()};
    if (c == '\t') return {kVkTab, ShiftState::None()};
    if (c == '\b') return {kVkBack, ShiftState::None()};
    if (c == 27) return {kVkEscape, ShiftState::None()};
    // '+' is a key of the Czech number row, the '1'.
    for (int d = 0; d < 10; ++d) {
        if (c == kCzechRow[d]) return {kVk0 + d, ShiftState::None()};
        // Without the test for 0, character 0 would match the placeholder in the table and come
        // back as the '1' key.
        if (c != 0 && c == kCzechRowCapitals[d]) return {kVk0 + d, ShiftState::None()};
    }
    for (const Punct& p : kPunct) {
        if (c == p.plain) return {p.vk, ShiftState::None()};
        if (c == p.shifted) return {p.vk, ShiftState::Shift()};
    }
    for (int d = 0; d < 10; ++d)
        if (c == kShiftedDigits[d]) return {kVk0 + d, ShiftState::Shift()};
    return {0, ShiftState::None()};
}

char TypedCharOf(KeyStroke k) {
    if (k.shift.alt) return 0;
    switch (k.vk) {
        case kVkReturn: return '\r';
        case kVkEscape: return 27;
        case kVkTab: return k.shift.ctrl ? 0 : '\t';
        case kVkBack: return '\b';
        case kVkSpace: return k.shift.ctrl ? 0 : ' ';
        case kVkMultiply: return '*';
        case kVkAdd: return '+';
        case kVkSubtract: return '-';
        case kVkDivide: return '/';
        case kVkDecimal: return '.';
        default: break;
    }
    bool letter = k.vk >= kVkA && k.vk <= kVkA + 25;
    // Ctrl+C gives 67 - 65 + 1 = 3. Ctrl is tested before Shift, so Ctrl+Shift+C gives 3 too.
    if (k.shift.ctrl) return letter ? static_cast<char>(k.vk - kVkA + 1) : 0;
    if (letter) return static_cast<char>(k.shift.shift ? k.vk : k.vk - kVkA + 'a');
    if (k.vk >= kVk0 && k.vk <= kVk0 + 9) return k.shift.shift ? 0 : static_cast<char>(k.vk);
    if (k.vk >= kVkNumpad0 && k.vk <= kVkNumpad0 + 9) return static_cast<char>('0' + k.vk - kVkNumpad0);
    // The punctuation keys end here as well, so their character cannot be had from the stroke.
    return 0;
}

std::string KeyCodeName(int code) {
    KeyStroke k = StrokeOfCode(code);
    // StrokeOfCode sets at most one modifier, so the order of these tests does not matter: 2116
    // becomes Shift and 116, "Shift+F5".
    std::string prefix = k.shift.alt ? "Alt+" : k.shift.shift ? "Shift+" : k.shift.ctrl ? "Ctrl+" : "";
    std::string name;
    switch (k.vk) {
        case kVkBack: name = "Backspace"; break;
        case kVkTab: name = "Tab"; break;
        case kVkReturn: name = "Enter"; break;
        case kVkEscape: name = "Esc"; break;
        case kVkSpace: name = "Space"; break;
        case kVkPrior: name = "PgUp"; break;
        case kVkNext: name = "PgDn"; break;
        case kVkEnd: name = "End"; break;
        case kVkHome: name = "Home"; break;
        case kVkLeft: name = "Left"; break;
        case kVkUp: name = "Up"; break;
        case kVkRight: name = "Right"; break;
        case kVkDown: name = "Down"; break;
        case kVkInsert: name = "Insert"; break;
        case kVkDelete: name = "Delete"; break;
        case kVkMultiply: name = "Num*"; break;
        case kVkAdd: name = "Num+"; break;
        case kVkSubtract: name = "Num-"; break;
        default:
            if (k.vk >= kVkF1 && k.vk <= kVkF12) name = "F" + std::to_string(k.vk - kVkF1 + 1);
            else if ((k.vk >= kVk0 && k.vk <= kVk0 + 9) || (k.vk >= kVkA && k.vk <= kVkA + 25))
                name = std::string(1, static_cast<char>(k.vk));
            else if (k.vk >= kVkNumpad0 && k.vk <= kVkNumpad0 + 9) name = "Num" + std::to_string(k.vk - kVkNumpad0);
            else name = "key " + std::to_string(k.vk);
    }
    return prefix + name;
}

}  // namespace zido::forms
