// The main menu laid out to the terminal: on a screen of the panel's own
// size, of 80 x 24 and of 40 x 12 every caption shows whole and the period
// always shows; where the buttons do not fit they scroll, with the keys
// (the focused button is always in view) and with the scroll bar.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/scroll_bar.h"
#include "app/shell/Prog_layout.h"
#include "app/shell/tests/prog_fixture.h"

namespace zido {
namespace {

using forms::CellRect;
using forms::ScreenSize;

class MenuLayoutTest : public testing::ProgTest {
protected:
    std::vector<forms::Button*> ShownButtons() {
        std::vector<forms::Button*> buttons;
        for (forms::Control* c : Main().Children())
            if (auto* b = dynamic_cast<forms::Button*>(c); b && b->Visible()) buttons.push_back(b);
        return buttons;
    }
    CellRect CellsOf(const forms::Control& c) { return app_.PlacementOf(Main()).CellsOf(c); }
    bool Shows(const forms::Button& b) {
        return !CellsOf(b).Intersect(app_.PlacementOf(Main()).Client()).Empty();
    }
    // The button's caption stands whole on the screen, within its cells.
    void ExpectWhole(const forms::Button& b) {
        const CellRect cells = CellsOf(b);
        const CellRect client = app_.PlacementOf(Main()).Client();
        ASSERT_EQ(cells.Intersect(client), cells) << b.Name() << " is not whole in the window";
        const std::vector<std::string> lines = forms::ButtonFace(forms::StripAccelerator(b.Caption()), cells.cols);
        ASSERT_LE(static_cast<int>(lines.size()), cells.rows) << b.Name();
        for (std::size_t r = 0; r < lines.size(); ++r) {
            const std::string row = rig_.script.Row(cells.row + static_cast<int>(r));
            EXPECT_NE(row.substr(static_cast<std::size_t>(cells.col), static_cast<std::size_t>(cells.cols)).find(lines[r]),
                      std::string::npos)
                << b.Name() << ": " << lines[r];
        }
        if (lines.size() == 1) {
            EXPECT_NE(lines[0].find(forms::StripAccelerator(b.Caption())), std::string::npos) << b.Name();
        }
    }
    void ExpectPeriodShows() {
        EXPECT_TRUE(rig_.script.Shows("Nastavené období : 03/2026"_cp)) << rig_.script.ScreenText();
    }
};

// Every button reached with Tab on each screen: it scrolls into view with
// its caption whole, the period stays on the screen, and no two buttons in
// view share a cell. The panel's own screen and a larger one show every
// button at once without a scroll bar.
TEST_F(MenuLayoutTest, EveryCaptionWholeAndThePeriodShownOnEveryScreen) {
    Write("MZRozpr.dta", testing::BytesOf(testing::StageOf("HM", "03", "2026", '1')));
    Write("MZ.par", "ZALDAN : A\r\n");  // every button takes the focus
    Start();
    const struct {
        ScreenSize screen;
        bool all_at_once;
    } screens[] = {{{142, 31}, true}, {{200, 50}, true}, {{80, 24}, false}, {{40, 12}, false}};
    std::set<std::string> seen;
    for (const auto& s : screens) {
        rig_.script.Resize(s.screen).Then([&, s] {
            SCOPED_TRACE(std::to_string(s.screen.cols) + "x" + std::to_string(s.screen.rows));
            EXPECT_EQ(Main().Width(), s.screen.cols * forms::kCellWidth);
            EXPECT_EQ(Main().Height(), s.screen.rows * forms::kCellHeight);
            EXPECT_EQ(Main().Layout().scrolls, !s.all_at_once);
            EXPECT_EQ(Main().Find<forms::ScrollBar>("sbMenu")->Visible(), !s.all_at_once);
            ExpectPeriodShows();
            std::vector<CellRect> shown;
            for (forms::Button* b : ShownButtons()) {
                if (!Shows(*b)) continue;
                ExpectWhole(*b);
                for (const CellRect& other : shown) EXPECT_TRUE(CellsOf(*b).Intersect(other).Empty()) << b->Name();
                shown.push_back(CellsOf(*b));
            }
            if (s.all_at_once) {
                EXPECT_EQ(shown.size(), ShownButtons().size());
            }
        });
        rig_.script.Then([&] { Main().FocusButton("Button2"); });
        for (std::size_t i = 0; i < 55; ++i)
            rig_.script.Key(forms::kVkTab).Then([&, s] {
                SCOPED_TRACE(std::to_string(s.screen.cols) + "x" + std::to_string(s.screen.rows));
                auto* focused = dynamic_cast<forms::Button*>(Main().ActiveControl());
                ASSERT_NE(focused, nullptr);
                seen.insert(std::to_string(s.screen.cols) + focused->Name());
                ExpectWhole(*focused);
                ExpectPeriodShows();
            });
    }
    rig_.script.Key(forms::kVkEscape);
    RunMenu();
    EXPECT_EQ(seen.size(), 4u * 55u);  // each screen reached every button
}

// On a small screen the arrows move along the menu and the buttons scroll
// with the focus; the scroll bar scrolls them with the mouse, leaving the
// focus where it was; a larger screen shows them all again.
TEST_F(MenuLayoutTest, SmallScreenScrollsWithTheFocusAndTheScrollBar) {
    Write("MZRozpr.dta", testing::BytesOf(testing::StageOf("HM", "03", "2026", '1')));
    rig_.script.Resize({80, 24});
    Start();
    int scrolled = 0;
    rig_.script.Then([&] {
        EXPECT_EQ(Main().ScrollRow(), 0);
        EXPECT_FALSE(Shows(Main().MenuButton("bml373")));
    });
    // Up from the first button: around the end of the menu, past the corner
    // buttons, to the last button of the last column.
    for (int i = 0; i < 6; ++i) rig_.script.Key(forms::kVkUp);
    rig_.script.Then([&] {
        EXPECT_EQ(Main().ActiveControl()->Name(), "bml373");
        EXPECT_TRUE(Shows(Main().MenuButton("bml373")));
        EXPECT_FALSE(Shows(Main().MenuButton("Button2")));
        // Scrolled just so far that the button stands at the bottom.
        scrolled = Main().ScrollRow();
        const CellRect place = CellsOf(Main().MenuButton("bml373"));
        EXPECT_EQ(place.row + place.rows, app_.PlacementOf(Main()).Client().row + Main().Layout().client.rows);
    });
    // The bar's upper arrow: one row up.
    rig_.script.Then([&] {
        const CellRect bar = CellsOf(*Main().Find<forms::ScrollBar>("sbMenu"));
        rig_.script.ClickCell({bar.col, bar.row}).Then([&] {
            EXPECT_EQ(Main().ScrollRow(), scrolled - 1);
            for (forms::Button* b : ShownButtons())
                if (Shows(*b)) ExpectWhole(*b);
            ExpectPeriodShows();
        });
    });
    rig_.script.Resize({150, 40}).Then([&] {
        EXPECT_EQ(Main().ScrollRow(), 0);
        for (forms::Button* b : ShownButtons()) EXPECT_TRUE(Shows(*b)) << b->Name();
    });
    rig_.script.Key(forms::kVkEscape);
    RunMenu();
}

// The layout alone: columns by the panel's left edges in the order of the
// tops, a caption wider than a column on two rows, columns that do not fit
// below the others, hidden buttons taking no room.
TEST(MenuLayoutRules, ColumnsShelvesAndWrappedCaptions) {
    const std::vector<MenuItem> items = {
        {24, 100, "Jedna"},          {4, 0, "Nahore"},     {200, 100, "Druhy sloupec"},
        {388, 66, std::string(50, 'x').replace(20, 1, " ")}, {570, 100, "Ctvrty"}, {600, 500, "Skryty", false},
    };
    const MenuLayout wide = LayOutMenu({100, 20}, items, 10, 26);
    EXPECT_FALSE(wide.scrolls);
    EXPECT_EQ(wide.band_top, 3);
    EXPECT_EQ(wide.places[1].row, 0);  // "Nahore" above "Jedna" in the first column
    EXPECT_EQ(wide.places[0].row, 1);
    EXPECT_EQ(wide.places[2].col, wide.places[0].col + 9);  // "[Nahore]" and a gap
    EXPECT_EQ(wide.places[3].cols, kMenuColumnCells);
    EXPECT_EQ(wide.places[3].rows, 2);
    EXPECT_TRUE(wide.places[5].Empty());
    EXPECT_EQ(wide.content_rows, 2);
    EXPECT_EQ(wide.period_col, (98 - 26) / 2);

    const MenuLayout narrow = LayOutMenu({40, 8}, items, 10, 26);
    EXPECT_TRUE(narrow.scrolls);
    EXPECT_EQ(narrow.band_rows, 3);
    // The columns that do not fit go below, one blank row between shelves;
    // the last cell of the width is left to the scroll bar.
    EXPECT_EQ(narrow.places[2].row, 0);
    EXPECT_EQ(narrow.places[3].row, 3);
    EXPECT_EQ(narrow.places[3].cols, 37);
    EXPECT_EQ(narrow.places[4].row, 6);
    EXPECT_EQ(narrow.content_rows, 7);
    for (const CellRect& p : narrow.places) {
        if (!p.Empty()) {
            EXPECT_LE(p.col + p.cols, 37);
        }
    }
    EXPECT_EQ(narrow.MaxScroll(), 4);
    EXPECT_EQ(narrow.ScrollToShow(narrow.places[4], 0), 4);
    EXPECT_EQ(narrow.ScrollToShow(narrow.places[1], 4), 0);
    EXPECT_TRUE(narrow.InView(narrow.places[3], 3));
    EXPECT_FALSE(narrow.InView(narrow.places[3], 4));
}

}  // namespace
}  // namespace zido
