// The one-line editor through the script front end: typing in both modes,
// the cursor and the part of the text shown, the removing keys, and the
// keys that close it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "services/cp.h"
#include "ui/pozri/edituj.h"

namespace zido::testing {
namespace {

using namespace forms;

// The start is the first character of the text shown and the column is the cursor's place in the
// part shown, both counted from 1. The cursor is therefore on character start + column - 1: start
// 3 with column 2 is the fourth.
struct Outcome {
    std::string text;
    int start;
    int column;
    int lastKey;
};

// Rows run one after another on the editor that fEdituj() returns, so init has to set its state
// anew, insert mode included. Several rows leave that mode on, and rows after them expect
// overwriting.
class Editor : public ::testing::Test {
protected:
    // Opens the editor over a text and runs the keys; the last key must close it.
    Outcome Run(const std::string& text, int width, int start, int column,
                const std::function<void(ScriptFrontEnd&)>& keys) {
        TfEdituj& e = fEdituj();
        // The order differs from Run's own: init takes the column before the width and the start.
        // These are plain ints, so a swap would still compile.
        e.init(16, 36, column, width, start, text);
        // Queued before ShowModal, which returns once a key closes the editor. Enter, Escape, Up
        // and Down do so in the rows below.
        keys(rig.script);
        e.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
        return {e.EditedText(), e.WindowStart(), e.CursorColumn(), e.LastKey()};
    }
    Rig rig;
};

// The length of the text at the start is the limit. After Backspace leaves "hllo", typing EY makes
// "hEYllo", cut back to "hEYll". In the last row X lands beyond "ab" and is cut off, yet the
// cursor still moves on to column 5.
TEST_F(Editor, KeysEditTheTextWithinItsLength) {
    struct Case {
        const char* what;
        std::string text;
        int width, start, column;
        std::function<void(ScriptFrontEnd&)> keys;
        Outcome after;
    };
    // At the last column the part shown moves instead of the cursor. With "abcde" in width 3 from
    // column 2, four Rights give column 3, start 2, start 3 and then nothing, as 3 + 3 - 1 = 5 is
    // the last character. In "abcdef" X replaces c and Y replaces d while the start goes from 1 to
    // 3. Delete goes by the column shown: on column 3 of 3 it does nothing, though more text
    // follows.
    const Case cases[] = {
        {"typing overwrites and moves the cursor", "hello", 10, 1, 1,
         [](ScriptFrontEnd& s) { s.Type("ab").Key(kVkReturn); }, {"abllo", 1, 3, kVkReturn}},
        {"inserting into a line of full length drops its last character", "hello", 10, 1, 1,
         [](ScriptFrontEnd& s) { s.Key(kVkInsert).Type("X").Key(kVkReturn); }, {"Xhell", 1, 2, kVkReturn}},
        {"Insert twice overwrites again", "hello", 10, 1, 1,
         [](ScriptFrontEnd& s) { s.Key(kVkInsert).Key(kVkInsert).Type("X").Key(kVkUp); }, {"Xello", 1, 2, kVkUp}},
        {"F8 blanks the whole text", "hello", 10, 1, 3, [](ScriptFrontEnd& s) { s.Key(FunctionKey(8)).Key(kVkDown); },
         {"     ", 1, 3, kVkDown}},
        {"Backspace in insert mode removes the character before the cursor", "hello", 10, 1, 3,
         [](ScriptFrontEnd& s) { s.Key(kVkInsert).Key(kVkBack).Key(kVkEscape); }, {"hllo", 1, 2, kVkEscape}},
        {"Backspace overwriting only moves left", "hello", 10, 1, 3,
         [](ScriptFrontEnd& s) { s.Key(kVkBack).Key(kVkEscape); }, {"hello", 1, 2, kVkEscape}},
        {"Backspace at the first column does nothing", "hello", 10, 1, 1,
         [](ScriptFrontEnd& s) { s.Key(kVkInsert).Key(kVkBack).Key(kVkEscape); }, {"hello", 1, 1, kVkEscape}},
        {"Delete in insert mode removes the character under the cursor", "hello", 10, 1, 2,
         [](ScriptFrontEnd& s) { s.Key(kVkInsert).Key(kVkDelete).Key(kVkReturn); }, {"hllo", 1, 2, kVkReturn}},
        {"Delete overwriting does nothing", "hello", 10, 1, 2,
         [](ScriptFrontEnd& s) { s.Key(kVkDelete).Key(kVkReturn); }, {"hello", 1, 2, kVkReturn}},
        {"Delete at the last column does nothing", "abcdef", 3, 1, 3,
         [](ScriptFrontEnd& s) { s.Key(kVkInsert).Key(kVkDelete).Key(kVkReturn); }, {"abcdef", 1, 3, kVkReturn}},
        {"text typed after Backspace in insert mode fills the line again", "hello", 10, 1, 3,
         [](ScriptFrontEnd& s) { s.Key(kVkInsert).Key(kVkBack).Type("EY").Key(kVkReturn); },
         {"hEYll", 1, 4, kVkReturn}},
        {"Left at the first column moves the part shown while it can", "abcdefgh", 3, 3, 1,
         [](ScriptFrontEnd& s) { s.Key(kVkLeft).Key(kVkLeft).Key(kVkLeft).Key(kVkReturn); },
         {"abcdefgh", 1, 1, kVkReturn}},
        {"Right at the last column moves the part shown up to the end of the text", "abcde", 3, 1, 2,
         [](ScriptFrontEnd& s) { s.Key(kVkRight).Key(kVkRight).Key(kVkRight).Key(kVkRight).Key(kVkReturn); },
         {"abcde", 3, 3, kVkReturn}},
        {"typing at the last column moves the part shown", "abcdef", 3, 1, 3,
         [](ScriptFrontEnd& s) { s.Type("XY").Key(kVkReturn); }, {"abXYef", 3, 3, kVkReturn}},
        {"characters outside the taken ranges are ignored", "hello", 10, 1, 1,
         [](ScriptFrontEnd& s) { s.Type("{~").Type("z").Type("č"_cp).Key(kVkReturn); },
         {"z\xE8llo", 1, 3, kVkReturn}},
        {"typing past the end of a shorter text is cut to the start length", "ab", 5, 1, 1,
         [](ScriptFrontEnd& s) { s.Key(kVkRight).Key(kVkRight).Key(kVkRight).Type("X").Key(kVkReturn); },
         {"ab", 1, 5, kVkReturn}},
    };
    for (const Case& c : cases) {
        const Outcome got = Run(c.text, c.width, c.start, c.column, c.keys);
        EXPECT_EQ(got.text, c.after.text) << c.what;
        EXPECT_EQ(got.start, c.after.start) << c.what;
        EXPECT_EQ(got.column, c.after.column) << c.what;
        EXPECT_EQ(got.lastKey, c.after.lastKey) << c.what;
    }
}

TEST_F(Editor, ShowsThePartFromTheWindowStartAndMarksTheCursor) {
    TfEdituj& e = fEdituj();
    e.init(16, 36, 2, 6, 3, "abcdefghij");
    EXPECT_EQ(e.Width(), 6 * 8 + 2);
    EXPECT_EQ(e.Height(), 18);
    EXPECT_FALSE(e.Framed());
    EXPECT_FALSE(e.InsertMode());
    EXPECT_EQ(e.StartLength(), 10);
    rig.script.Then([&] {
        // Start 3 and width 6 show characters 3 to 8, which are c to h; the i after them must stay
        // hidden.
        const std::optional<Cell> at = rig.script.Find("cdefgh");
        ASSERT_TRUE(at.has_value());
        EXPECT_FALSE(rig.script.Shows("cdefghi"));
        // The cursor stands on 'd', the second character shown.
        EXPECT_EQ(rig.script.StyleAt({at->col + 1, at->row}).background, kGray);
        // The neighbouring cell must differ, or a line gray from end to end would pass for a
        // cursor.
        EXPECT_NE(rig.script.StyleAt({at->col, at->row}).background, kGray);
    });
    rig.script.Key(kVkEscape);
    e.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
}

}  // namespace
}  // namespace zido::testing
