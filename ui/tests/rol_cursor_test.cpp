// The cursor moves of a list window, with numbers alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/rol/rol.h"

namespace zido {
namespace {

// Checks the cursor arithmetic of a list without opening a window: Make sets up a state, a move
// returns a new one, and the tests compare the numbers. The current row is TopOffset + GridRow,
// where TopOffset counts the rows above the grid from 0 and GridRow counts from 1, with 0 for an
// empty grid. Make checks nothing, so a test can also start from states such as fewer rows shown
// than would fit.
ListCursor Make(int rows, int visible, int shown, int top, int gridRow) {
    ListCursor c;
    c.RowCount = rows;
    c.VisibleRows = visible;
    c.ShownRows = shown;
    c.TopOffset = top;
    c.GridRow = gridRow;
    return c;
}

// Paging moves TopOffset by the rows shown and keeps the grid row: from 85 with 10 rows of 100,
// Page Down would reach 95 but stops at 100 - 10 = 90, so the current row goes from 88 to 93. Up
// in a grid with room adds a row above and keeps the lower edge: 5 + 8 = 13 becomes 4 + 9 = 13.
TEST(ListCursorTest, MovesFollowTheRulesOfTheList) {
    struct Case {
        std::string name;
        ListCursor start;
        std::function<ListCursor(ListCursor)> move;
        int top, gridRow, shown;
    };
    // Binds the row and the mode, so that CursorGoTo has the same form as the moves that take the
    // cursor alone.
    auto go = [](int n, int mode) { return [n, mode](ListCursor c) { return CursorGoTo(c, n, mode); }; };
    // Mode 0 keeps the grid row: row 50 in grid row 4 gives top 46, while row 3 in grid row 8
    // would give -5 and is held at 0. Mode 1 gives top 39 for row 40, but row 5, already on the
    // first page, stays in grid row 5. Mode 3 takes whole pages: row 23 belongs to the page from
    // 20, which is held at 25 - 10 = 15, so the grid row becomes 8.
    const Case cases[] = {
        // Positioning a row, by mode.
        {"25 rows: row 20 at the bottom shows 16..25", Make(25, 10, 10, 0, 1), go(20, 2), 15, 5, 10},
        {"25 rows: row 3 at the bottom shows 1..10", Make(25, 10, 10, 0, 1), go(3, 2), 0, 3, 10},
        {"25 rows: the page of row 23 is the last page", Make(25, 10, 10, 0, 1), go(23, 3), 15, 8, 10},
        {"the page of row 10 is the first page", Make(25, 10, 10, 5, 1), go(10, 3), 0, 10, 10},
        {"the page of row 11 is the second page", Make(25, 10, 10, 0, 1), go(11, 3), 10, 1, 10},
        {"keep the grid row", Make(100, 10, 10, 0, 4), go(50, 0), 46, 4, 10},
        {"keep the grid row near the top", Make(100, 10, 10, 20, 8), go(3, 0), 0, 3, 10},
        {"keep the grid row near the end", Make(100, 10, 10, 0, 2), go(99, 0), 90, 9, 10},
        {"keep a grid row the empty grid did not have", Make(100, 10, 10, 0, 0), go(50, 0), 49, 1, 10},
        {"row at the top", Make(100, 10, 10, 0, 1), go(40, 1), 39, 1, 10},
        {"row at the top near the start", Make(100, 10, 10, 50, 1), go(5, 1), 0, 5, 10},
        {"row at the top near the end", Make(100, 10, 10, 0, 1), go(95, 1), 90, 5, 10},
        {"a row outside the list changes nothing", Make(25, 10, 10, 3, 4), go(26, 0), 3, 4, 10},
        {"row 0 changes nothing", Make(25, 10, 10, 3, 4), go(0, 1), 3, 4, 10},
        {"fewer rows in use than fit grow first", Make(25, 10, 4, 0, 1), go(20, 2), 15, 5, 10},
        {"a short list keeps its rows", Make(6, 10, 6, 0, 1), go(5, 2), 0, 5, 6},
        // Page Up and Page Down, Home and End.
        {"Page Down from the top of 100 rows", Make(100, 10, 10, 0, 1), CursorPageDown, 10, 1, 10},
        {"Page Down on the last page stays", Make(100, 10, 10, 90, 3), CursorPageDown, 90, 3, 10},
        {"Page Down near the end stops at the last page", Make(100, 10, 10, 85, 3), CursorPageDown, 90, 3, 10},
        {"Page Up", Make(100, 10, 10, 25, 6), CursorPageUp, 15, 6, 10},
        {"Page Up near the top stops at the top", Make(100, 10, 10, 4, 6), CursorPageUp, 0, 6, 10},
        {"End of 100 rows", Make(100, 10, 10, 0, 1), CursorEnd, 90, 10, 10},
        {"End of a short list", Make(4, 10, 4, 0, 1), CursorEnd, 0, 4, 4},
        {"End of an empty list", Make(0, 10, 0, 0, 0), CursorEnd, 0, 0, 0},
        {"Home", Make(100, 10, 10, 57, 7), CursorHome, 0, 1, 10},
        // Up and Down.
        {"Down in the grid", Make(100, 10, 10, 0, 3), CursorDown, 0, 4, 10},
        {"Down on the last grid row scrolls", Make(100, 10, 10, 0, 10), CursorDown, 1, 10, 10},
        {"Down on the last row stays", Make(100, 10, 10, 90, 10), CursorDown, 90, 10, 10},
        {"Up in the grid", Make(100, 10, 10, 5, 3), CursorUp, 5, 2, 10},
        {"Up on the first grid row scrolls", Make(100, 10, 10, 5, 1), CursorUp, 4, 1, 10},
        {"Up on the first row stays", Make(100, 10, 10, 0, 1), CursorUp, 0, 1, 10},
        {"Up grows a grid with room", Make(100, 10, 8, 5, 1), CursorUp, 4, 1, 9},
        // The step after Insert.
        {"after Insert: down", Make(100, 10, 10, 0, 5), CursorMoveDown, 0, 6, 10},
        {"after Insert: scroll", Make(100, 10, 10, 0, 10), CursorMoveDown, 1, 10, 10},
        {"after Insert on the last row: stays", Make(100, 10, 10, 90, 10), CursorMoveDown, 90, 10, 10},
        {"after Insert on the last row of a short list: stays", Make(4, 10, 4, 0, 4), CursorMoveDown, 0, 4, 4},
    };
    for (const Case& c : cases) {
        // The move works on a copy, so the start state of the case is not changed.
        ListCursor after = c.move(c.start);
        EXPECT_EQ(after.TopOffset, c.top) << c.name;
        EXPECT_EQ(after.GridRow, c.gridRow) << c.name;
        EXPECT_EQ(after.ShownRows, c.shown) << c.name;
    }
}

TEST(ListCursorTest, PositioningAlwaysLandsOnTheRowAsked) {
    // Every mode, every row of lists long and short: the row asked for is
    // the current row and stands in a grid row that exists.
    for (int rows : {1, 5, 10, 11, 25, 100})
        for (int mode = 0; mode <= 3; ++mode)
            for (int n = 1; n <= rows; ++n)
                for (int gridRow : {0, 1, 5, 10}) {
                    // Some starts do not fit the list, such as grid row 10 in a list of one row,
                    // or grid row 0 in a list with rows; the move has to put them right.
                    ListCursor c = CursorGoTo(Make(rows, 10, std::min(10, rows), 0, gridRow), n, mode);
                    ASSERT_EQ(c.Current(), n) << rows << " " << mode << " " << n;
                    ASSERT_GE(c.GridRow, 1);
                    ASSERT_LE(c.GridRow, c.ShownRows);
                    ASSERT_GE(c.TopOffset, 0);
                    // No grid row may stand empty below the last row: with 25 rows and 10 shown,
                    // the top is at most 15.
                    ASSERT_LE(c.TopOffset + c.ShownRows, rows);
                }
}

}  // namespace
}  // namespace zido
