// Search over the rows of a list window: the search box, the pass without
// diacritics in upper case and the second pass over compacted texts, the
// wrap at the end of the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "rol_list.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

using namespace forms;

// The whole key sequence is queued first and runs inside ShowModal. The first F3 moves the focus
// into the search box, the second one searches for the typed text and gives the focus back to the
// grid, with the box disabled again.
TEST_F(ListTest, SearchWithF3FindsTheRow) {
    struct Case {
        std::string name;
        std::vector<std::string> rows;
        int start;
        std::string typed;
        bool no_wrap;
        int found;  // the current row afterwards
    };
    const std::vector<std::string> names = {"NOVAK PETR", "CERNY JAN", "Dvořák Aleš"_cp, "Suma 12345 Kč"_cp,
                                            "Černá Eva"_cp};
    // Rows count from 1. "12 345,-" is not in the fourth row as typed, but compacts to "12345",
    // which is. With BETA, ALFA, GAMA and a start at 2, rows 3 and 1 do not match, so row 2 stays
    // current although it holds the text itself.
    const Case cases[] = {
        {"Černý finds CERNY JAN"_cp, names, 1, "Černý"_cp, false, 2},
        {"lower case and diacritics in the rows", names, 1, "dvorak"_cp, false, 3},
        {"12 345,- finds 12345 in the second pass", names, 1, "12 345,-", false, 4},
        {"not found leaves the row", names, 3, "Zelený"_cp, false, 3},
        {"from the last row the search wraps to row 1", {"ALFA", "BETA", "ALFA"}, 3, "alfa", false, 1},
        {"the current row is never examined", {"BETA", "ALFA", "GAMA"}, 2, "alfa", false, 2},
        {"the report viewer stops at the last row", {"ALFA", "BETA", "GAMA"}, 3, "alfa", true, 3},
        {"the report viewer finds what follows", {"ALFA", "BETA", "ALFA"}, 2, "alfa", true, 3},
        {"the next match after the current row", {"ALFA", "ALFA", "ALFA", "ALFA"}, 2, "alfa", false, 3},
    };
    for (const Case& c : cases) {
        list.rows = c.rows;
        list.Open(static_cast<int>(c.rows.size()), 10);
        list.GoToRow(c.start, 1);
        list.SetNoWrapSearch(c.no_wrap);
        rig.script.Key(FunctionKey(3));
        rig.script.Then([&] {
            EXPECT_TRUE(list.SearchBox().Focused()) << c.name;
            EXPECT_EQ(list.SearchBox().Color(), kYellow) << c.name;
        });
        rig.script.Type(c.typed).Key(FunctionKey(3));
        rig.script.Then([&] {
            EXPECT_TRUE(list.Grid().Focused()) << c.name;
            EXPECT_FALSE(list.SearchBox().Enabled()) << c.name;
            EXPECT_EQ(list.HelpLine().Text(), " Help line") << c.name;
        });
        rig.script.Key(kVkEscape);
        list.ShowModal();
        EXPECT_EQ(list.GetCurrentRow(), -1) << c.name;  // after Esc
        // Esc has already set the current row to -1, so the row found is worked out from the grid:
        // the rows scrolled off above plus the position within the grid.
        EXPECT_EQ(list.GetTopOffset() + list.Grid().Row(), c.found) << c.name;
        // The same list serves the next case, which must type into an empty box.
        list.SearchBox().SetText("");
        list.Finish();
    }
}

// The first Esc only leaves the box and keeps row 1 current; the second one closes the window. An
// empty list of examined rows shows that the typed "beta" was never compared with anything.
TEST_F(ListTest, EscInTheSearchBoxSearchesNothing) {
    list.rows = {"ALFA", "BETA"};
    list.Open(2, 10);
    rig.script.Key(FunctionKey(3)).Type("beta").Key(kVkEscape);
    rig.script.Then([&] {
        EXPECT_EQ(list.GetCurrentRow(), 1);
        EXPECT_TRUE(list.Grid().Focused());
    });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(list.examined.empty());
    list.Finish();
}

// A miss has two results: -1 after a wrapping search, 0 when wrapping is off. The order of the
// examined rows counts too: from row 3 of 5 it is 4, 5, 1, 2.
TEST_F(ListTest, FindNextExaminesEveryOtherRowOnce) {
    struct Case {
        std::string name;
        int rows, current;
        bool no_wrap;
        std::vector<int> examined;
        int result;
    };
    const Case cases[] = {
        {"wrapping from row 3 of 5", 5, 3, false, {4, 5, 1, 2}, -1},
        {"wrapping from the last row", 4, 4, false, {1, 2, 3}, -1},
        {"no wrap from row 2 of 4", 4, 2, true, {3, 4}, 0},
        {"no wrap from the last row", 4, 4, true, {}, 0},
        {"no current row yet: every row", 3, 0, false, {1, 2, 3}, -1},
        {"an empty list", 0, 0, false, {}, -1},
    };
    for (const Case& c : cases) {
        list.rows.assign(c.rows, "X");
        list.Open(c.rows, 10);
        if (c.current > 0) list.GoToRow(c.current, 1);
        // Opening a filled list makes row 1 current, so the case without a current row has to
        // force the 0 here.
        list.SetCurrentRowValue(c.current);
        list.SetNoWrapSearch(c.no_wrap);
        list.examined.clear();
        EXPECT_EQ(list.FindNext("NOTHERE"), c.result) << c.name;
        EXPECT_EQ(list.examined, c.examined) << c.name;
        // An empty search text gives -1 even with wrapping off, where a miss gives 0.
        EXPECT_EQ(list.FindNext(""), -1) << c.name;
        list.Finish();
    }
}

// The characters are removed, not replaced, so a decimal comma vanishes as well: "1.234.567,50"
// becomes "123456750". A text of nothing but such characters compacts to an empty one.
TEST(CompactTextTest, DropsBlanksCommasHyphensAndPoints) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"12 345,-", "12345"}, {"1.234.567,50", "123456750"}, {"A-B C", "ABC"}, {"", ""}, {" ,.-", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CompactText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace zido::testing
