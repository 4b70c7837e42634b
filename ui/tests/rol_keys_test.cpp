// The keys of a list window through the script front end: moving, the pick
// and the close, the operations of the key table, the jump to a typed row
// number, digit mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/term/tests/tmux_session.h"
#include "rol_list.h"
#include "services/codepage.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

using namespace forms;

// The list rows shown in the grid, first and last.
std::pair<std::string, std::string> ShownSpan(TestList& list) {
    // Grid row 0 holds the column titles, so the data rows run from 1 to RowCount() - 1. With ten
    // rows shown that is grid rows 1 to 10.
    return {list.Grid().Cells(1, 1), list.Grid().Cells(1, list.Grid().RowCount() - 1)};
}

// The script is filled first and played by ShowModal, in the order it was queued. A Then block
// therefore sees the list after the keys queued before it and ahead of those queued after it. The
// other tests with a script work the same way.
TEST_F(ListTest, MovingKeysOverAHundredRowsWithTenShown) {
    struct Case {
        std::string name;
        std::vector<int> keys;
        std::string first, last;
        int current;
    };
    const int down = kVkDown, up = kVkUp, pgdn = kVkNext, pgup = kVkPrior;
    // With 100 rows and ten shown, the last page is 91..100, so Page Down from there changes
    // nothing. Ten times Down from row 1 reaches row 11, one more than fits, and the grid scrolls
    // by one to 2..11.
    const Case cases[] = {
        {"Page Down from the top", {pgdn}, "Row 11", "Row 20", 11},
        {"Page Down on rows 91..100 stays", {kVkEnd, pgdn}, "Row 91", "Row 100", 100},
        {"End", {kVkEnd}, "Row 91", "Row 100", 100},
        {"End then Home", {kVkEnd, kVkHome}, "Row 1", "Row 10", 1},
        {"Page Down twice, Page Up", {pgdn, pgdn, pgup}, "Row 11", "Row 20", 11},
        {"Down past the grid scrolls one row", {down, down, down, down, down, down, down, down, down, down}, "Row 2",
         "Row 11", 11},
        {"Up on the first row stays", {up}, "Row 1", "Row 10", 1},
        {"Tab does not leave the grid", {kVkTab, down}, "Row 1", "Row 10", 2},
    };
    for (const Case& c : cases) {
        list.Open(100, 10);
        // The list is one fixture object used again for each case, so every case is put on row 1
        // before its keys run.
        list.GoToRow(1, 1);
        for (int k : c.keys) rig.script.Key(k);
        // The check must come before Esc, because Esc sets the current row to -1. The block refers
        // to c and is played within this pass, while c still exists.
        rig.script.Then([&] {
            EXPECT_EQ(ShownSpan(list), std::make_pair(c.first, c.last)) << c.name;
            EXPECT_EQ(list.GetCurrentRow(), c.current) << c.name;
            // The scroll bar's thumb stands at the current row.
            EXPECT_EQ(list.Bar().Position(), c.current) << c.name;
            EXPECT_EQ(list.Bar().Max(), 100) << c.name;
            // The cells checked above are the grid's own data; this looks for the last row in the
            // text drawn on the screen.
            EXPECT_TRUE(rig.script.Shows(c.last)) << c.name << "\n" << rig.script.ScreenText();
        });
        rig.script.Key(kVkEscape);
        list.ShowModal();
        list.Finish();
    }
}

TEST_F(ListTest, ThePickAndTheClose) {
    struct Case {
        std::string name;
        int rows;
        std::vector<int> keys;  // the keys before Esc or Enter ends the list
        int last_key;
        int row, code;
        std::vector<std::string> calls;
    };
    // The codes are the plain key codes, 13 for Enter and 27 for Esc. In the Alt+F4 case the Down
    // after it must still move the list to row 2, where Enter picks it, which shows that the
    // window stayed open.
    const Case cases[] = {
        {"Enter picks the current row", 30, {kVkDown, kVkDown}, kVkReturn, 3, 13, {"BeforeClose 3"}},
        {"Esc leaves -1 after BeforeClose", 30, {kVkDown}, kVkEscape, -1, 27, {"BeforeClose -1"}},
        {"Enter on an empty list does nothing", 0, {kVkReturn}, kVkEscape, -1, 27, {"BeforeClose -1"}},
        {"Alt+F4 never closes", 30, {kAltCode + FunctionKey(4), kVkDown}, kVkReturn, 2, 13, {"BeforeClose 2"}},
    };
    for (const Case& c : cases) {
        // Open does not empty the log, so entries of the case before would spoil the comparison of
        // the whole vector.
        list.calls.clear();
        list.Open(c.rows, 10);
        list.GoToRow(1, 1);
        for (int k : c.keys) rig.script.Key(k);
        rig.script.Key(c.last_key);
        list.ShowModal();
        // Finished tells that the list took the whole script. Had Enter closed the empty list, Esc
        // would still be waiting in the queue.
        EXPECT_TRUE(rig.script.Finished()) << c.name;
        EXPECT_EQ(list.GetCurrentRow(), c.row) << c.name;
        EXPECT_EQ(list.GetKeyCode(), c.code) << c.name;
        // BeforeClose writes down CurrentRow as it finds it, so "BeforeClose -1" shows that Esc
        // has dropped the row by the time the hook runs.
        EXPECT_EQ(list.calls, c.calls) << c.name;
        list.Finish();
    }
}

TEST_F(ListTest, DoubleClickPicksAndEditModeEdits) {
    list.Open(30, 10);
    list.GoToRow(4, 1);
    // The row shown where the double click falls is the one picked.
    std::string clicked;
    // The text under the click can be read only once the window is drawn, so it is taken inside
    // the script, just ahead of the double click.
    rig.script.Then([&] {
        std::optional<Cell> at = rig.app.CellOfControl(list, "sgRol");
        ASSERT_TRUE(at.has_value());
        clicked = rig.script.Row(at->row);
    });
    rig.script.DoubleClick("sgRol");
    list.ShowModal();
    EXPECT_EQ(list.GetKeyCode(), 13);
    // The size is asserted because the next line indexes calls[0].
    ASSERT_EQ(list.calls.size(), 1u);
    // "BeforeClose " is 12 characters long, so substr(12) leaves the row number. The space after
    // the number keeps "Row 1 " from matching a line with "Row 10".
    EXPECT_NE(clicked.find("Row " + list.calls[0].substr(12) + " "), std::string::npos) << clicked;
    list.Finish();

    // A double click on an empty list closes it with no row picked; in
    // edit mode there is nothing to edit and the list stays open.
    list.calls.clear();
    list.Open(0, 10);
    rig.script.DoubleClick("sgRol");
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(list.GetKeyCode(), 13);
    // Row 0 is the current row of an empty list. It tells this close, with code 13, from an Esc,
    // which would leave -1 and 27.
    EXPECT_EQ(list.GetCurrentRow(), 0);
    EXPECT_EQ(list.calls, (std::vector<std::string>{"BeforeClose 0"}));
    list.Finish();
    list.calls.clear();
    list.Open(0, 10);
    // Edit mode is a setting of the shared list object, so it is switched on for this use and off
    // again below.
    list.SetEditMode(true);
    rig.script.DoubleClick("sgRol").Key(kVkEscape);
    list.ShowModal();
    // The log holds no EditRecord, and the -1 shows that the window was closed by the Esc and not
    // by the double click.
    EXPECT_EQ(list.calls, (std::vector<std::string>{"BeforeClose -1"}));
    list.SetEditMode(false);
    list.Finish();

    // In edit mode Enter and Space edit the row and the list stays open.
    list.calls.clear();
    list.Open(30, 10);
    list.SetEditMode(true);
    list.GoToRow(6, 1);
    // Enter edits row 6, Down moves to row 7 and Space edits that one. Esc is needed at the end
    // because neither edit closes the list.
    rig.script.Key(kVkReturn).Key(kVkDown).Key(kVkSpace).Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(list.calls, (std::vector<std::string>{"EditRecord 6", "EditRecord 7", "BeforeClose -1"}));
    list.Finish();
}

TEST_F(ListTest, EveryCombinedCodeReachesItsOperation) {
    struct Case {
        KeyStroke stroke;
        int code;
        std::string call;
    };
    // A code is the virtual key code plus 1000 for Ctrl, 2000 for Shift or 3000 for Alt. The
    // additions are not summed: Shift wins over Ctrl, so Ctrl+Shift+F4 is 2000 + 115 = 2115, and
    // Alt wins over Ctrl, so Ctrl+Alt+F5 is 3000 + 116 = 3116. The numeric pad has codes of its
    // own, which is why Ctrl with its 5 gives 1000 + 96 + 5 = 1101.
    const Case cases[] = {
        {{FunctionKey(4), ShiftState::Ctrl() | ShiftState::Shift()}, 2115, "KeyShiftF4"},
        {{FunctionKey(2), ShiftState::None()}, 113, "KeyF2 0"},
        {{FunctionKey(6), ShiftState::None()}, 117, "KeyF6 3"},
        {{'Q', ShiftState::None()}, 81, "KeyLetter 81"},
        {{kVkDelete, ShiftState::None()}, 46, "KeyDelete"},
        {{kVkSpace, ShiftState::Ctrl()}, 1032, "KeyCtrlSpace"},
        {{FunctionKey(5), ShiftState::Alt() | ShiftState::Ctrl()}, 3116, "KeyAltF5"},
        {{FunctionKey(1), ShiftState::Alt() | ShiftState::Ctrl()}, 3112, "ShowOrder1"},
        {{FunctionKey(9), ShiftState::Ctrl()}, 1120, "KeyCtrlF9"},
        {{FunctionKey(12), ShiftState::Ctrl()}, 1123, "SaveRowValues"},
        {{FunctionKey(12), ShiftState::Shift()}, 2123, "ApplySavedValues"},
        {{'E', ShiftState::Ctrl()}, 1069, "ExportToExcel"},
        {{kVkNumpad0 + 5, ShiftState::Ctrl()}, 1101, "ExportToExcel"},
        {{'D', ShiftState::Ctrl()}, 1068, "ExportToDbf"},
        {{kVkNumpad0 + 4, ShiftState::Ctrl()}, 1100, "ExportToDbf"},
        {{kVkMultiply, ShiftState::None()}, 106, "KeyNumStar"},
    };
    for (const Case& c : cases) {
        list.calls.clear();
        list.Open(30, 10);
        list.GoToRow(3, 1);
        // Log adds to calls and codes together, so the two fronts belong to the same operation as
        // long as nothing is logged between the two clears.
        list.codes.clear();
        rig.script.Key(c.stroke.vk, c.stroke.shift).Key(kVkEscape);
        list.ShowModal();
        // front() of an empty vector is undefined, so the case stops here if nothing was logged.
        ASSERT_FALSE(list.calls.empty()) << c.call;
        EXPECT_EQ(list.calls.front(), c.call);
        // The code is the one Log stored while the operation ran. GetKeyCode would be too late, as
        // the Esc that ends the list has a code of its own.
        EXPECT_EQ(list.codes.front(), c.code) << c.call;
        list.Finish();
    }
}

TEST_F(ListTest, F10OpensThePopupMenuUnlessTheOperationTookTheKey) {
    list.Open(30, 10);
    forms::MenuItem& item = *list.Popup().Find("A1");
    item.SetCaption("Tisk");
    item.SetVisible(true);
    bool chosen = false;
    item.OnClick([&] { chosen = true; });
    // F10 opens the menu, Enter chooses the item in it, and Esc then closes the list.
    rig.script.Key(FunctionKey(10)).Key(kVkReturn).Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(chosen);
    list.Finish();

    chosen = false;
    // KeyF10 now sets KeyCode to 0, by which the list knows that the key is used up and leaves the
    // menu closed. The one Esc then goes to the list itself.
    list.f10_takes_key = true;
    list.Open(30, 10);
    rig.script.Key(FunctionKey(10)).Key(kVkEscape);
    list.ShowModal();
    EXPECT_FALSE(chosen);
    list.Finish();
}

TEST_F(ListTest, TypedRowNumbersJumpByTheTimeBetweenDigits) {
    struct Case {
        std::string name;
        std::vector<std::pair<int, std::string>> typed;  // pause before in ms, text
        std::vector<int> rows_after;                    // current row after each text
        bool enter;
        std::string entered;
    };
    // A digit jumps when more than 50 ms have passed since the one before, or when there was none
    // before; otherwise it is only added to the number. In the last case "5" jumps to row 5, the
    // quick "0" only collects 50, and the late "0" makes 500, which is beyond 100 rows, so row 5
    // stays.
    const Case cases[] = {
        {"1, 2 typed slowly jump to row 1, then row 12", {{0, "1"}, {100, "2"}}, {1, 12}, false, ""},
        {"a digit within 50 ms only collects", {{0, "1"}, {50, "2"}}, {1, 1}, false, ""},
        {"a digit after 51 ms jumps", {{0, "1"}, {51, "2"}}, {1, 12}, false, ""},
        {"a reader: seven digits and Enter", {{0, "4"}, {0, "567890"}}, {4, 4}, true, "4567890"},
        {"a number beyond the list does not move", {{0, "5"}, {0, "0"}, {100, "0"}}, {5, 5, 5}, false, ""},
    };
    for (const Case& c : cases) {
        // Without this the first digit of a case, typed with no pause, could count as a quick
        // follower of the last digit of the case before and would not jump.
        ForgetTypedDigitTime();
        list.calls.clear();
        // SearchEntered is what fills this field, so in the cases without Enter an old value would
        // otherwise remain.
        list.entered.clear();
        list.Open(100, 10);
        // Row 50 is not among the expected rows, so a first digit that failed to jump would be
        // noticed.
        list.GoToRow(50, 1);
        for (std::size_t i = 0; i < c.typed.size(); ++i) {
            if (c.typed[i].first > 0) rig.script.Wait(c.typed[i].first);
            rig.script.Type(c.typed[i].second);
            int expected = c.rows_after[i];
            // The expected row is captured by value, because the block is played by ShowModal,
            // after this inner loop has ended and its variables are gone.
            rig.script.Then([&, expected] { EXPECT_EQ(list.GetCurrentRow(), expected) << c.name; });
        }
        if (c.enter) rig.script.Key(kVkReturn);
        rig.script.Key(kVkEscape);
        list.ShowModal();
        EXPECT_EQ(list.entered, c.entered) << c.name;
        // Both sides are truth values: SearchEntered must head the log when the case presses
        // Enter, and must not when it does not. Without Enter the log begins with BeforeClose.
        EXPECT_EQ(!list.calls.empty() && list.calls.front() == "SearchEntered", c.enter) << c.name;
        list.Finish();
    }
}

TEST_F(ListTest, ASecondReadingBringsItsOwnDigits) {
    list.Open(100, 10);
    rig.script.Wait(100).Type("1234567").Key(kVkReturn);
    // The first number is checked inside the script, since the second Enter overwrites it. If the
    // buffer were not emptied after the first Enter, the second reading would give
    // "12345677654321".
    rig.script.Then([&] { EXPECT_EQ(list.entered, "1234567"); });
    rig.script.Wait(100).Type("7654321").Key(kVkReturn).Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(list.entered, "7654321");
    list.Finish();
}

TEST_F(ListTest, DigitModeCollectsTheNumberRowAsDigits) {
    struct Case {
        std::string name;
        KeyStroke start;
        std::string typed;
        std::string entered;
    };
    // The two ways into digit mode. On the Czech number row the keys for 2, 3 and 4 give ě, š and
    // č, and the buffer must receive the digits.
    const Case cases[] = {
        {"Ctrl+B, then the Czech number row", {'B', ShiftState::Ctrl()}, "ěšč"_cp, "234"},
        {"Caps Lock, then digits", {kVkCapital, ShiftState::None()}, "9081", "9081"},
    };
    for (const Case& c : cases) {
        list.entered.clear();
        list.Open(100, 10);
        list.GoToRow(50, 1);
        rig.script.Key(c.start.vk, c.start.shift).Type(c.typed);
        rig.script.Then([&] {
            EXPECT_TRUE(list.DigitModeNow()) << c.name;
            // Outside digit mode the "9" of the second case would have moved the list to row 9.
            EXPECT_EQ(list.GetCurrentRow(), 50) << c.name;  // no jump in digit mode
        });
        rig.script.Key(kVkReturn);
        // Enter hands the number to SearchEntered and also ends digit mode, so the next number
        // needs the starting key again.
        rig.script.Then([&] { EXPECT_FALSE(list.DigitModeNow()) << c.name; });
        rig.script.Key(kVkEscape);
        list.ShowModal();
        EXPECT_EQ(list.entered, c.entered) << c.name;
        list.Finish();
    }
}

TEST(CzechDigitsTest, TheNumberRowBecomesDigits) {
    struct Case {
        std::string in, out;
    };
    // The lower-case row stands for 0 to 9 in the order é, +, ě, š, č, ř, ž, ý, á, í. The capitals
    // convert too, and their result has no 1 because + has no capital. Characters outside the row,
    // such as ň, and ready digits pass unchanged.
    const Case cases[] = {
        {"ěšč"_cp, "234"},
        {"é+ěščřžýáí"_cp, "0123456789"},
        {"ÉĚŠČŘŽÝÁÍ"_cp, "023456789"},
        {"a1ň-"_cp, "a1ň-"_cp},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CzechDigits(c.in), c.out) << c.in;
}

TEST_F(ListTest, MouseOnTheTitleRowSortsByTheColumnUnderIt) {
    list.SetColumns({"Jméno"_cp, "Obec"});
    list.Open(30, 10);
    // Open puts ColumnCount back to 1 and writes its own first title, so the two columns are set
    // after it and SetupGrid lays them out.
    list.SetColumns({"Jméno"_cp, "Obec"});
    list.SetupGrid();
    rig.script.Then([&] {
        // A click on the title of column 2 as it is shown, then Esc.
        std::optional<Cell> at = rig.script.Find("Obec");
        ASSERT_TRUE(at.has_value());
        // The click and the Esc are queued while the script is running, because the cell of the
        // title is known only from the drawn screen. Queued earlier, the Esc would close the list
        // before the click.
        rig.script.ClickCell(*at).Key(kVkEscape);
    });
    list.ShowModal();
    EXPECT_EQ(list.calls.front(), "SortByColumn 2");
    list.Finish();
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

using namespace forms;

TEST_F(ListTest, LeftAndRightScrollTheColumnsAndTheCharacters) {
    struct Case {
        std::string name;
        std::vector<int> keys;
        int first_column, char_offset;
        std::string cell, help;
    };
    const int left = kVkLeft, right = kVkRight;
    const int ctrl_left = kCtrlCode + kVkLeft, ctrl_right = kCtrlCode + kVkRight;
    // Right moves the first column and the character offset together, but the column stops at
    // field 3 of 4 while the offset goes on: four times Right gives 3 and 5. Ctrl moves the offset
    // alone, by 20. In the last case it goes 1, 3, 23, 3 and then stops at 1, with the column
    // still at 3. Offset 21 is past the end of both texts, so they are empty.
    const Case cases[] = {
        // The help line as the cells, from its first character while
        // nothing is scrolled.
        {"nothing yet", {}, 1, 1, "abcdefghij", " Help line"},
        {"Right twice", {right, right}, 3, 3, "cdefghij", "elp line"},
        {"Right stops at the next to last field", {right, right, right, right}, 3, 5, "efghij", "p line"},
        {"Left never below 1", {right, left, left, left}, 1, 1, "abcdefghij", " Help line"},
        {"Ctrl+Right by 20", {ctrl_right}, 1, 21, "", ""},
        {"Ctrl+Left by 20, never below 1", {right, right, ctrl_right, ctrl_left, ctrl_left}, 3, 1, "abcdefghij",
         " Help line"},
    };
    for (const Case& c : cases) {
        // Open adds rows only when there are too few, so this one is kept as row 1.
        list.rows = {"abcdefghij"};
        list.Open(1, 10);
        // Open sets the field count and the columns to one, so these settings must follow it.
        list.SetFieldCount(4);
        list.SetColumns({"A", "B", "C", "D"});
        list.SetupGrid();
        list.SetScrollByChars(true);
        for (int k : c.keys) rig.script.Key(k);
        rig.script.Then([&] {
            EXPECT_EQ(list.FirstColumnNow(), c.first_column) << c.name;
            EXPECT_EQ(list.CharOffsetNow(), c.char_offset) << c.name;
            EXPECT_EQ(list.Grid().LeftCol(), c.first_column) << c.name;
            EXPECT_EQ(list.Grid().Cells(1, 1), c.cell) << c.name;
            EXPECT_EQ(list.HelpLine().Text(), c.help) << c.name;
        });
        rig.script.Key(kVkEscape);
        list.ShowModal();
        list.Finish();
    }
}

TEST_F(ListTest, TheScrollBarMovesTheCurrentRow) {
    // The bar's position is the current row: moved, it makes its row
    // current and keeps the grid row where the rows allow; the thumb then
    // stays at that row.
    struct Case {
        int position;
        int current, top;
    };
    // The move to 37 leaves the row on grid row 1, and a later position keeps it there: 50 gives a
    // top of 49. The top cannot exceed 100 - 10 = 90, so for 95 it is 90 and the row stands on
    // grid row 5. Position 0 is taken as row 1.
    const Case cases[] = {{50, 50, 49}, {90, 90, 89}, {95, 95, 90}, {100, 100, 90}, {0, 1, 0}};
    for (const Case& c : cases) {
        ResetKeyFiles();  // no row kept from the case before
        list.Open(100, 10);
        list.Bar().SetPosition(37);
        list.Bar().SetPosition(c.position);
        EXPECT_EQ(list.GetCurrentRow(), c.current) << c.position;
        EXPECT_EQ(list.GetTopOffset(), c.top) << c.position;
        // The grid row and the offset of the top must add up to the current row, wherever the
        // window stands.
        EXPECT_EQ(list.Grid().Row() + list.GetTopOffset(), c.current) << c.position;
        EXPECT_EQ(list.Bar().Position(), c.current) << c.position;
        list.Finish();
    }
    // Esc on the scroll bar ends the list as in the grid.
    list.Open(100, 10);
    list.calls.clear();
    // The click gives the bar the focus, so the Esc reaches the bar and not the grid.
    rig.script.Click("ScrollBar1").Then([&] { EXPECT_TRUE(list.Bar().Focused()); }).Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(list.GetCurrentRow(), -1);
    EXPECT_EQ(list.calls, std::vector<std::string>{"BeforeClose -1"});
    list.Finish();
}

// The thumb stands where the current row stands among all rows: the first
// row on the first cell of the track, the last row on the last, on short
// lists and long ones, on tracks shorter and longer than the list.
TEST_F(ListTest, TheThumbStandsWhereTheCurrentRowStandsAmongAllRows) {
    struct Case {
        int rows, row, track;
        int cell;
    };
    // The expected cell is (row - 1) * (track - 1) / (rows - 1): row 151 of 301 on 15 cells gives
    // 150 * 14 / 300 = 7. A list of one row would divide by zero and stands on cell 0.
    const Case cases[] = {
        {1, 1, 10, 0},    {2, 1, 20, 0},    {2, 2, 20, 19},   {4, 1, 3, 0},     {4, 4, 3, 2},
        {4, 2, 10, 3},    {11, 1, 10, 0},   {11, 1, 20, 0},   {11, 6, 11, 5},   {11, 11, 10, 9},
        {11, 11, 20, 19}, {300, 1, 15, 0},  {301, 151, 15, 7}, {300, 300, 15, 14},
    };
    for (const Case& c : cases) {
        list.Open(c.rows, 10);
        list.GoToRow(c.row, static_cast<int>(RowPlacement::kKeepGridRow));
        EXPECT_EQ(list.GetCurrentRow(), c.row);
        EXPECT_EQ(list.Bar().ThumbCell(c.track), c.cell) << c.rows << " rows, row " << c.row << ", " << c.track << " cells";
        list.Finish();
    }
}

// On the screen: a list of eleven rows shows the thumb on the first cell
// of its track at 1/11 and on the last at 11/11, just above the arrow.
TEST_F(ListTest, TheScreenShowsTheThumbAtTheEndsOfAShortList) {
    // The screen's parser of a vertical bar reads a terminal's text.
    const auto thumb = [&] {
        tmux_testing::ScrollThumb t;
        // The screen text is in code page 1250 and the parser reads UTF-8. The check is an EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(tmux_testing::FindScrollThumb(Cp1250ToUtf8(rig.script.ScreenText()), t)) << rig.script.ScreenText();
        return t;
    };
    // Twenty rows fit and there are eleven, so the grid has no need to scroll and the thumb has to
    // follow the current row.
    list.Open(11, 20);
    list.GoToRow(1, static_cast<int>(RowPlacement::kTop));
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows("11/      1")) << rig.script.ScreenText();
        EXPECT_TRUE(thumb().AtTop()) << rig.script.ScreenText();
    });
    rig.script.Key(kVkDown).Then([&] { EXPECT_FALSE(thumb().AtTop()) << rig.script.ScreenText(); });
    rig.script.Key(kVkEnd).Then([&] {
        EXPECT_TRUE(rig.script.Shows("11/     11")) << rig.script.ScreenText();
        EXPECT_TRUE(thumb().AtBottom()) << rig.script.ScreenText();
    });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    list.Finish();
}

TEST_F(ListTest, AResizedWindowShowsTheRowsThatFit) {
    list.Open(100, 10);
    list.GoToRow(5, 1);
    // Heights are in pixels, 18 to a screen row and 19 to a grid row: 18 * 29 = 522, and 522 / 19
    // = 27. Seven grid rows are taken off for the rest of the window. RowCount is one more than
    // the rows shown, for the titles.
    list.SetBounds(list.Left(), list.Top(), list.Width(), 18 * 29);  // 29 rows of the screen: 27 - 7 = 20 rows
    EXPECT_EQ(list.VisibleRowsNow(), 20);
    EXPECT_EQ(list.ShownRowsNow(), 20);
    EXPECT_EQ(list.Grid().RowCount(), 21);
    EXPECT_EQ(list.Grid().Cells(1, 20), "Row 20");
    list.SetCellBounds(1, 1, 40, 5);
    EXPECT_EQ(list.Width(), 41 * 8);
    EXPECT_EQ(list.Height(), (5 + 7) * 18);
    // The height is 12 * 18 = 216 and 216 / 19 = 11, which leaves 4 rows.
    EXPECT_EQ(list.VisibleRowsNow(), (5 + 7) * 18 / 19 - 7) << "the resize counts the rows that fit";
    list.Finish();
}

TEST_F(ListTest, TheHelpLineGivesTheFocusBack) {
    list.Open(5, 10);
    // If the focus stayed on the help line, the Esc would not go to the grid.
    rig.script.Click("lHelp").Then([&] { EXPECT_TRUE(list.Grid().Focused()); }).Key(kVkEscape);
    list.ShowModal();
    list.Finish();
}

TEST_F(ListTest, DrawTextAtWritesOnTheForm) {
    list.Open(5, 10);
    DrawTextAt(list, 2, 3, 0xFFFFFF, 0x0000FF, "Courier New", "Nadpis");
    // The label is found by a name made of the two coordinates. Its left edge is 2 * 8 and its top
    // (3 - 1) * 22, and the space is dropped from the font name.
    auto* label = list.Find<Label>("DrawText_2_3");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Nadpis");
    EXPECT_EQ(label->Left(), 16);
    EXPECT_EQ(label->Top(), 2 * 22);
    EXPECT_EQ(label->GetFont().name, "CourierNew");
    EXPECT_EQ(label->GetFont().colour, 0x0000FFu);
    list.Finish();
}

}  // namespace
}  // namespace zido::testing
