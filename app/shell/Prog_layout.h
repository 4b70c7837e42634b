// Where the main menu's buttons stand on a screen of character cells.
//
// The panel's places are those of a window of 1129 x 529 pixels; cut to
// character cells they would cut half the captions, and a smaller terminal
// would squeeze the whole panel. So the menu is laid out to the screen: the
// window fills it, the title and the period label stand on its first two
// rows, always in view, and below them the buttons keep the four columns of
// the panel (a button belongs to the column its left edge falls in, the top
// left buttons to the first and the bottom right ones to the last, each
// column in the order of the tops). A column is as wide as its widest
// caption, up to kMenuColumnCells; a longer caption takes two rows. Columns
// that do not fit beside each other go below, and when the buttons are
// higher than the rows under the title the area of the buttons scrolls.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/forms/form_layout.h"
#include "platform/forms/input.h"

namespace zido {

// The widest column: the four columns of the panel side by side fill the
// 140 cells of a window of 142 columns, as wide as the panel's own window.
inline constexpr int kMenuColumnCells = 38;
// Rows above the buttons: the title, the period label and a blank row.
inline constexpr int kMenuHeaderRows = 3;

// A button of the panel: its place in the panel's pixels, the caption as
// shown, and whether it shows at all (a hidden button takes no room).
struct MenuItem {
    int left = 0, top = 0;
    std::string caption;
    bool shown = true;
};

struct MenuLayout {
    forms::ScreenSize client;  // the window's client area in cells
    int band_top = 0;          // the first row of the buttons' area
    int band_rows = 0;         // rows of that area
    int content_rows = 0;      // rows all the buttons need
    bool scrolls = false;      // content_rows > band_rows: a scroll bar in the last column
    int title_col = 0, period_col = 0;
    // Per item, in the cells of the buttons' area not scrolled (row 0 is its
    // first row); empty for a hidden item.
    std::vector<forms::CellRect> places;

    // The first row that can stand at the top of the area.
    int MaxScroll() const { return content_rows > band_rows ? content_rows - band_rows : 0; }
    // The scroll that shows the place whole, moving as little as it must.
    int ScrollToShow(const forms::CellRect& place, int scroll) const;
    // Whether the place stands whole in the area scrolled by that much.
    bool InView(const forms::CellRect& place, int scroll) const;
};

// The layout on a screen of that size, the window filling it, for a title
// and a period label of those lengths.
MenuLayout LayOutMenu(forms::ScreenSize screen, std::span<const MenuItem> items, int title_length,
                      int period_length);

}  // namespace zido
