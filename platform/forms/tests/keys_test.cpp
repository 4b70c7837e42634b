/*
 * Checks the conversions between keys, numbers and characters: a key with its shift state to one
 * combined code and back, a character to the stroke that types it on a Czech keyboard, a stroke to
 * its character, and a code to a readable name. A combined code is the virtual key plus 1000 for
 * Ctrl, 2000 for Shift or 3000 for Alt. The conversions are called directly, with no window or
 * script.
 */
#include "platform/forms/keys.h"

#include <gtest/gtest.h>

#include "services/cp.h"

namespace zido::forms {
namespace {

TEST(CombinedKeyCode, AdditionsDoNotAccumulate) {
    struct Case {
        int vk;
        ShiftState shift;
        int code;
    };
    const ShiftState ctrl_shift = ShiftState::Ctrl() | ShiftState::Shift();
    const ShiftState ctrl_alt = ShiftState::Ctrl() | ShiftState::Alt();
    // F4 is 115, so Alt+F4 is 3115. If the additions were summed, Ctrl+Shift+F4 would give 3115 as
    // well and act as Alt+F4.
    const Case cases[] = {
        {kVkReturn, ShiftState::None(), 13},
        {FunctionKey(4), ShiftState::Alt(), 3115},
        {FunctionKey(4), ctrl_shift, 2115},        // Shift replaces the Ctrl addition
        {FunctionKey(5), ctrl_shift, 2116},
        {FunctionKey(1), ctrl_alt, 3112},          // Alt replaces both
        {FunctionKey(1), ShiftState::Ctrl(), 1112},
        {'B', ShiftState::Ctrl(), 1066},
        {kVkSpace, ShiftState::Ctrl(), 1032},
        {kVkSpace, ShiftState::Alt(), 3032},
        {kVkControl, ShiftState::Ctrl(), kVkControl},  // a modifier key adds nothing for itself
        {kVkShift, ShiftState::Shift(), kVkShift},
        {kVkMenu, ShiftState::Alt(), kVkMenu},
        {kVkAdd, ShiftState::Ctrl(), 1107},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombinedKeyCode(c.vk, c.shift), c.code) << c.code;
        KeyStroke back = StrokeOfCode(c.code);
        // The way back is compared by code and not by stroke: 2115 came from Ctrl and Shift
        // together, and the code no longer tells that Ctrl was held.
        EXPECT_EQ(CombinedKeyCode(back.vk, back.shift), c.code) << c.code;
    }
}

TEST(StrokeOfChar, CzechKeyboard) {
    struct Case {
        char ch;
        int vk;
        bool shift;
    };
    // Czech letters of the digit row give their digit key without Shift, the capital Č too. A key
    // of 0 means that no stroke is known for the character.
    const Case cases[] = {
        {'a', 'A', false}, {'Q', 'Q', true},  {'7', '7', false}, {' ', kVkSpace, false},
        {u'ě'_cpc, '2', false}, {u'é'_cpc, '0', false}, {'+', '1', false}, {u'í'_cpc, '9', false},
        {u'Č'_cpc, '4', false}, {';', kVkOemSemicolon, false}, {':', kVkOemSemicolon, true},
        {'\r', kVkReturn, false}, {u'ú'_cpc, 0, false}, {u'ů'_cpc, 0, false},
    };
    for (const Case& c : cases) {
        KeyStroke k = StrokeOfChar(c.ch);
        // Through unsigned char, since a Czech letter may be negative as a plain char.
        EXPECT_EQ(k.vk, c.vk) << int(static_cast<unsigned char>(c.ch));
        EXPECT_EQ(k.shift.shift, c.shift) << int(static_cast<unsigned char>(c.ch));
    }
}

TEST(TypedCharOf, WhatAStrokeTypes) {
    struct Case {
        KeyStroke stroke;
        char ch;
    };
    // A 0 means that the stroke types nothing. Ctrl with a letter gives its place in the alphabet,
    // so Ctrl+B is 2.
    const Case cases[] = {
        {{kVkReturn, {}}, '\r'},
        {{kVkEscape, {}}, 27},
        {{'B', ShiftState::Ctrl()}, 2},
        {{'A', {}}, 'a'},
        {{'A', ShiftState::Shift()}, 'A'},
        {{'X', ShiftState::Alt()}, 0},
        {{FunctionKey(2), {}}, 0},
        {{kVkAdd, {}}, '+'},
        {{kVkNumpad0 + 5, {}}, '5'},
        {{kVkDown, {}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TypedCharOf(c.stroke), c.ch) << c.stroke.vk;
}

TEST(KeyCodeName, ReadableNames) {
    EXPECT_EQ(KeyCodeName(3115), "Alt+F4");
    EXPECT_EQ(KeyCodeName(1066), "Ctrl+B");
    EXPECT_EQ(KeyCodeName(2123), "Shift+F12");
    EXPECT_EQ(KeyCodeName(13), "Enter");
}

}  // namespace
}  // namespace zido::forms
