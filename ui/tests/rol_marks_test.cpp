// Marks of records (Insert, blocks) and the four orders of a list window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "rol_list.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

using namespace forms;

// The code that a marked row holds in column 0 of the grid. On the screen it appears as a
// different character, which the test of the marked colours checks.
const std::string kMarkChar(1, '\x11');

TEST_F(ListTest, InsertAndBlocksMarkRecords) {
    struct Case {
        std::string name;
        std::vector<int> keys;  // from row 5 at the top of the grid
        std::vector<int> marked;
        int current;
    };
    const int ins = kVkInsert, up = kVkUp, down = kVkDown;
    const int ctrl_y = kCtrlCode + 'Y', ctrl_k = kCtrlCode + 'K';
    // The keys start on row 5 and Insert moves one row down after its work. So two Up, Ctrl+Y,
    // four Down and Ctrl+K mark 3..7, and two Up and Insert then stand on row 5, inside the block,
    // and clear all of it. Two Down instead lead to row 9, outside the block, which is toggled
    // alone. In the last case the block would start at 6 and end at 5, so nothing is marked.
    const Case cases[] = {
        {"Insert on row 5 marks it and moves to row 6", {ins}, {5}, 6},
        {"Insert again on row 5 unmarks it", {ins, up, ins}, {}, 6},
        {"Ctrl+Y on 3 and Ctrl+K on 7 mark 3..7", {up, up, ctrl_y, down, down, down, down, ctrl_k}, {3, 4, 5, 6, 7}, 7},
        {"Insert within the block unmarks the block",
         {up, up, ctrl_y, down, down, down, down, ctrl_k, up, up, ins},
         {},
         6},
        {"Insert outside the block toggles one row",
         {up, up, ctrl_y, down, down, down, down, ctrl_k, down, down, ins},
         {3, 4, 5, 6, 7, 9},
         10},
        {"a block never unmarks", {ins, up, ctrl_y, ctrl_k}, {5}, 5},
        {"Ctrl+F10 starts a block, numeric-pad + ends it",
         {kCtrlCode + FunctionKey(10), down, kCtrlCode + kVkAdd},
         {5, 6},
         6},
        {"Ctrl+K before the start marks nothing", {down, ctrl_y, up, ctrl_k}, {}, 5},
    };
    for (const Case& c : cases) {
        list.calls.clear();
        list.Open(40, 10);
        list.GoToRow(5, 1);
        for (int k : c.keys) rig.script.Key(k);
        rig.script.Then([&] {
            EXPECT_EQ(list.GetCurrentRow(), c.current) << c.name;
            std::vector<int> marked;
            // The whole list is searched, row 0 included, so a mark set on a wrong row is found as
            // well as a missing one.
            for (int n = 0; n <= 40; ++n)
                if (list.IsShownRowMarked(ShownRow(n))) marked.push_back(n);
            EXPECT_EQ(marked, c.marked) << c.name;
            EXPECT_EQ(list.GetMarkedCount(), static_cast<int>(c.marked.size())) << c.name;
            // The status line and the mark column show it.
            EXPECT_EQ(list.StatusLine().Caption(),
                      StatusLineText(40, c.current, static_cast<int>(c.marked.size())))
                << c.name;
            for (int r = 1; r < list.Grid().RowCount(); ++r) {
                // Grid row r shows list row top + r. With row 5 at the top the offset is 4, and
                // grid row 1 is row 5.
                int n = list.GetTopOffset() + r;
                bool is_marked = std::find(c.marked.begin(), c.marked.end(), n) != c.marked.end();
                EXPECT_EQ(list.Grid().Cells(0, r), is_marked ? kMarkChar : " ") << c.name << " row " << n;
            }
        });
        rig.script.Key(kVkEscape);
        list.ShowModal();
        list.Finish();
        // Finish clears the marks. Row 5 is asked about because several cases leave it marked.
        EXPECT_EQ(list.IsShownRowMarked(ShownRow(5)), false) << "marks do not survive the use";
    }
}

TEST_F(ListTest, MarkedRowsShowTheSignAndTheMarkedColour) {
    list.Open(40, 10);
    list.GoToRow(5, 1);
    // Rows 5 and 7 marked; the cursor ends on row 8.
    rig.script.Key(kVkInsert).Key(kVkDown).Key(kVkInsert).Then([&] {
        for (const std::string row : {"Row 5", "Row 6", "Row 7", "Row 8"}) {
            // The space after the name makes sure that the number has ended there.
            std::optional<Cell> at = rig.script.Find(row + " ");
            ASSERT_TRUE(at.has_value()) << row << "\n" << rig.script.ScreenText();
            const bool marked = row == "Row 5" || row == "Row 7";
            // The sign stands in the mark column just before the row's text.
            const std::string line = rig.script.Row(at->row);
            // The screen text has one byte for each cell, so the column of the match can serve as
            // a string position.
            const std::string before = line.substr(0, static_cast<std::size_t>(at->col));
            EXPECT_EQ(before.find('\xBB') != std::string::npos, marked) << row << ": " << line;
            EXPECT_EQ(before.find('\x11'), std::string::npos) << row << ": the control code never reaches the screen";
            const CellStyle style = rig.script.StyleAt(*at);
            // A mark decides the colour first. Of the rows without one, the current row 8 is white
            // on the highlight and the others are black.
            EXPECT_EQ(style.foreground, marked ? kMarkedText : row == "Row 8" ? kWhite : kBlack) << row;
            EXPECT_EQ(style.bold, marked) << row;
        }
    });
    // On the current row the mark keeps a colour of its own against the highlight.
    rig.script.Key(kVkUp).Then([&] {
        std::optional<Cell> at = rig.script.Find("Row 7 ");
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(rig.script.StyleAt(*at).foreground, kMarkedSelectedText);
        EXPECT_EQ(rig.script.StyleAt(*at).background, kHighlight);
    });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    list.Finish();
}

TEST_F(ListTest, InsertCallsTheHookBeforeMovingDown) {
    list.Open(40, 10);
    rig.script.Key(kVkInsert).Key(kVkEscape);
    list.ShowModal();
    // The hook's entry must stand first in the log, ahead of the BeforeClose that the Esc brings.
    EXPECT_EQ(list.calls.front(), "RowMarkToggled");
    list.Finish();
}

TEST_F(ListTest, MarksBeyondTheBitmapAreIgnored) {
    list.Open(10, 10);
    struct Case {
        int n;
        bool kept;
    };
    // Marks are kept for records 0 to 400000, whatever the length of the list, here 10 rows. For a
    // number outside that range Mark and Unmark must do nothing and IsMarked must answer false.
    const Case cases[] = {{-1, false}, {0, true}, {1, true}, {400000, true}, {400001, false}, {2000000000, false}};
    for (const Case& c : cases) {
        list.Mark(ListRecord(c.n));
        EXPECT_EQ(list.IsMarked(ListRecord(c.n)), c.kept) << c.n;
        list.Unmark(ListRecord(c.n));
        EXPECT_FALSE(list.IsMarked(ListRecord(c.n))) << c.n;
    }
    list.Finish();
}

// Order files of the tests: entry k holds the record shown at row k + 1 and
// the row of record k + 1.
class OrderTest : public ListTest {
protected:
    // Each entry takes 8 bytes, two 32-bit numbers in the machine's byte order: the first at 8 *
    // k, the second at 8 * k + 4.
    void WriteOrder(const std::string& name, const std::vector<std::pair<int, int>>& entries) {
        std::string bytes(entries.size() * 8, '\0');
        for (std::size_t k = 0; k < entries.size(); ++k) {
            std::int32_t a = entries[k].first, b = entries[k].second;
            std::memcpy(bytes.data() + 8 * k, &a, 4);
            std::memcpy(bytes.data() + 8 * k + 4, &b, 4);
        }
        Write(name, bytes);
    }
    // Order 1: rows in reverse (row k shows record 11 - k); order 2: the
    // even records first.
    void OpenTwoOrders() {
        std::vector<std::pair<int, int>> reverse, evens;
        // The reversed order is its own inverse, so both numbers of an entry are the same: row 3
        // shows record 8, and record 8 stands at row 3.
        for (int k = 1; k <= 10; ++k) reverse.push_back({11 - k, 11 - k});
        // The two arrays must be inverses of each other. Row 1 shows record 2, so the second entry
        // of row_of is 1; record 1 is shown at row 6, so its first entry is 6.
        const int even_first[10] = {2, 4, 6, 8, 10, 1, 3, 5, 7, 9};
        const int row_of[10] = {6, 1, 7, 2, 8, 3, 9, 4, 10, 5};
        for (int k = 0; k < 10; ++k) evens.push_back({even_first[k], row_of[k]});
        WriteOrder("TEST.DT1", reverse);
        WriteOrder("TEST.DT2", evens);
        list.OpenOrder(1, "TEST.DT1");
        list.OpenOrder(2, "TEST.DT2");
    }
};

TEST_F(OrderTest, OrdersKeepTheirRecordAndColour) {
    struct Case {
        std::string name;
        std::vector<int> keys;  // from record 2
        int order;
        Colour background;
        int current;  // the row of the list shown as current
    };
    const int a1 = kAltCode + FunctionKey(1), a2 = kAltCode + FunctionKey(2), a3 = kAltCode + FunctionKey(3);
    const int a10 = kAltCode + FunctionKey(10);
    // The current record is kept and its row changes. Record 2 stands at row 11 - 2 = 9 of order
    // 1, at row 1 of order 2 and at row 2 of the natural order.
    const Case cases[] = {
        {"Alt+F1 shows order 1 at the row of the record", {a1}, 1, 0xE0FFE0, 9},
        {"Alt+F2 shows order 2", {a2}, 2, 0xFDFDF0, 1},
        {"Alt+F1, Alt+F2: from the record of order 1", {a1, a2}, 2, 0xFDFDF0, 1},
        {"Alt+F1, Alt+F2, Alt+F10: the natural order's background", {a1, a2, a10}, 0, 0xFFFFFF, 2},
        {"an order file not open does nothing", {a3}, 0, 0xFFFFFF, 2},
        {"Alt+F10 without an order does nothing", {a10}, 0, 0xFFFFFF, 2},
        {"Alt+F1 twice stays", {a1, a1}, 1, 0xE0FFE0, 9},
    };
    for (const Case& c : cases) {
        // The files are opened anew for each case, because CloseOrders at the end of the pass
        // closes them and sets their counts to 0.
        OpenTwoOrders();
        list.Open(10, 10);
        list.GoToRow(2, 1);
        for (int k : c.keys) rig.script.Key(k);
        rig.script.Then([&] {
            EXPECT_EQ(list.GetActiveOrder(), c.order) << c.name;
            EXPECT_EQ(list.BackgroundNow(), c.background) << c.name;
            EXPECT_EQ(list.Grid().Color(), c.background) << c.name;
            EXPECT_EQ(list.GetCurrentRow(), c.current) << c.name;
        });
        rig.script.Key(kVkEscape);
        list.ShowModal();
        list.Finish();
        EXPECT_EQ(list.BackgroundNow(), 0xFFFFFFu) << c.name << ": Finish brings the natural colour back";
        list.CloseOrders();
    }
}

TEST_F(OrderTest, ThePickAndInsertGoThroughTheShownOrder) {
    OpenTwoOrders();
    list.Open(10, 10);
    list.GoToRow(3, 1);
    // Row 3 of order 1 shows record 8.
    rig.script.Key(kAltCode + FunctionKey(1));
    rig.script.Then([&] { EXPECT_EQ(list.GetCurrentRow(), 8); });  // record 3 stands at row 8
    rig.script.Key(kVkInsert);
    rig.script.Then([&] {
        // IsMarked takes a record and IsShownRowMarked a row of the shown order. A mark set by the
        // row number would be on record 8 instead.
        EXPECT_TRUE(list.IsMarked(ListRecord(3)));  // row 8 of order 1 is record 3
        EXPECT_TRUE(list.IsShownRowMarked(ShownRow(8)));
        EXPECT_EQ(list.GetMarkedCount(), 1);
    });
    rig.script.Key(kVkReturn);  // row 9 of order 1: record 2
    list.ShowModal();
    // The caller gets the record and not the row: Insert moved on to row 9, which shows record 2.
    // The active order is 0 again, so the number is valid in the natural order.
    EXPECT_EQ(list.GetCurrentRow(), 2);
    EXPECT_EQ(list.GetKeyCode(), 13);
    EXPECT_EQ(list.GetActiveOrder(), 0);
    list.Finish();
}

TEST_F(OrderTest, ANewRecordStandsAtTheEndOfEveryOrder) {
    OpenTwoOrders();
    list.Open(10, 10);
    rig.script.Key(FunctionKey(4));  // with no order shown: nothing
    rig.script.Key(kAltCode + FunctionKey(2));
    // Growing the list stands for a record added while order 2 is shown. It is done inside the
    // script because it has to fall between the two F4 keys.
    rig.script.Then([&] { list.GrowRows(11); });
    rig.script.Key(FunctionKey(4)).Key(kVkEscape);
    list.ShowModal();
    // Order 1 is extended too, although order 2 was the one shown.
    EXPECT_EQ(list.OrderCountOf(1), 11);
    EXPECT_EQ(list.OrderCountOf(2), 11);
    list.Finish();
    // The file is closed before it is read back from the folder.
    list.CloseOrders();
    std::string bytes = Read("TEST.DT1");
    // Eleven entries of 8 bytes make 88, and the new one begins at byte 80. The size is asserted
    // because the copies below read up to the last byte.
    ASSERT_EQ(bytes.size(), 88u);
    std::int32_t a = 0, b = 0;
    std::memcpy(&a, bytes.data() + 80, 4);
    std::memcpy(&b, bytes.data() + 84, 4);
    // Record 11 stands at row 11, so both numbers of the added entry are 11.
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 11);
}

}  // namespace
}  // namespace zido::testing
