// The information board: its layout as numbers, and the window through the
// script front end.
#include "ui/dialogs/Tabule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/label.h"
#include "services/cp.h"
#include "ui/tests/dialog_fixture.h"

namespace zido {
namespace {

using testing::DialogTest;

// Checks the arithmetic of the information board and then the window itself. The layout test hands
// an array of lines to LayOutBoard and compares numbers, so it needs no window. The window test
// queues its script steps first and then calls ShowBoard, which returns once Esc has closed the
// board. Empty entries take no room, yet the remaining lines keep the numbers of their places in
// the array, and both tests depend on that.
TEST(BoardLayout, FivePixelsAndTwentyForEachShownLine) {
    struct Case {
        std::array<std::string, kBoardLines> lines;
        std::vector<int> shown;
        int width, height;
    };
    // The width is 9 pixels for each character of the longest line, and an accented letter counts
    // once: "F1 - nápověda" has 13 characters, so 117 pixels.
    const Case cases[] = {
        // Lines 1, 2 and 5: no labels for 3 and 4, and the board is 65
        // pixels high (5 + 20 x 3) with line 5 under line 2.
        {{"F1 - nápověda"_cp, "F2 - zapiš"_cp, "", "", "Esc - konec"}, {1, 2, 5}, 9 * 13, 65},
        {{"jen jeden"}, {1}, 9 * 9, 25},
        {{"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "poslední"_cp}, {20}, 9 * 8, 25},
        {{}, {}, 0, 5},
    };
    for (const Case& c : cases) {
        BoardLayout layout = LayOutBoard(c.lines);
        std::vector<int> shown;
        for (const BoardLine& l : layout.lines) shown.push_back(l.line);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(layout.client_width, c.width);
        EXPECT_EQ(layout.client_height, c.height);
        // Every line lies within the board.
        for (const BoardLine& l : layout.lines) EXPECT_LE(l.top + 15, layout.client_height) << l.line;
    }
    std::array<std::string, kBoardLines> full;
    full.fill("x");
    BoardLayout twenty = LayOutBoard(full);
    ASSERT_EQ(twenty.lines.size(), 20u);
    EXPECT_EQ(twenty.lines[0].top, 5);
    EXPECT_EQ(twenty.client_height, 405);
    // Each line keeps a text row of its own below the one before.
    for (std::size_t i = 1; i < twenty.lines.size(); ++i)
        EXPECT_GE(twenty.lines[i].top - twenty.lines[i - 1].top, forms::kCellHeight);
}

class Board : public DialogTest {};

TEST_F(Board, ShowsItsLinesUntilEsc) {
    const std::string caption = "FUNKČNÍ KLÁVESY V ROLOVACÍM REŽIMU"_cp;
    std::array<std::string, kBoardLines> lines{"F2         - zapiš záznam"_cp, "F3         - hledej", "", "",
                                               "Esc        - konec"};
    rig_.script
        .Then([&] {
            EXPECT_TRUE(rig_.script.Shows(" FUNKČNÍ KLÁVESY"_cp));
            std::optional<forms::Cell> first = rig_.script.Find("F2         - zapiš záznam"_cp);
            std::optional<forms::Cell> second = rig_.script.Find("F3         - hledej");
            std::optional<forms::Cell> fifth = rig_.script.Find("Esc        - konec");
            // A failure here leaves just this lambda, before an empty optional is read below.
            ASSERT_TRUE(first && second && fifth);
            EXPECT_EQ(second->row, first->row + 1);
            EXPECT_EQ(fifth->row, first->row + 2);
            EXPECT_EQ(fTabule().LineCount(), 3);
            EXPECT_EQ(fTabule().LineLabel(3), nullptr);
            EXPECT_EQ(fTabule().LineLabel(5)->GetFont().name, "Fixedsys");
            // The board uses the given cell as it is, while the options and choice dialogs take
            // one off, so that their column 10 begins at pixel 72.
            EXPECT_EQ(fTabule().Left(), 80);  // 10 x 8
            EXPECT_EQ(fTabule().Top(), 36);   // 2 x 18
            EXPECT_EQ(fTabule().ClientWidth(), 9 * 25);
        })
        .Key(forms::kVkReturn)
        .Key(forms::kVkDown)
        .Then([&] { EXPECT_EQ(Windows(), std::vector<std::string>{"fTabule"}); })
        .Key(forms::kVkEscape);
    ShowBoard(10, 2, caption, lines);
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_TRUE(rig_.app.Forms().empty());
    // fTabule() can still be asked after the board has closed, but its labels are gone by then.
    EXPECT_EQ(fTabule().LineLabel(1), nullptr);
}

}  // namespace
}  // namespace zido
