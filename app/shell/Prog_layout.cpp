#include "app/shell/Prog_layout.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "platform/forms/button.h"

namespace zido {

namespace {

// The left edges that begin the panel's second, third and fourth column.
constexpr std::array<int, 3> kColumnStarts = {200, 388, 570};
constexpr int kColumns = static_cast<int>(kColumnStarts.size()) + 1;

int ColumnOf(const MenuItem& item) {
    int column = 0;
    for (int start : kColumnStarts)
        if (item.left >= start) ++column;
    return column;
}

int FaceCells(const MenuItem& item) { return static_cast<int>(item.caption.size()) + 2; }

struct Shape {
    int width = 0, height = 0;
    std::vector<forms::CellRect> places;
};

// The columns packed left to right into shelves of the width.
Shape Pack(std::span<const MenuItem> items, const std::array<std::vector<std::size_t>, kColumns>& columns,
           int width) {
    Shape shape;
    shape.places.assign(items.size(), {});
    int x = 0, shelf_top = 0, shelf_rows = 0;
    for (const std::vector<std::size_t>& column : columns) {
        if (column.empty()) continue;
        int cols = 0;
        for (std::size_t i : column) cols = std::max(cols, std::min(FaceCells(items[i]), kMenuColumnCells));
        cols = std::min(cols, width);
        if (x > 0 && x + cols > width) {
            shelf_top += shelf_rows + 1;
            shelf_rows = 0;
            x = 0;
        }
        int row = shelf_top;
        for (std::size_t i : column) {
            const int rows = static_cast<int>(forms::ButtonFace(items[i].caption, cols).size());
            shape.places[i] = {x, row, cols, rows};
            row += rows;
        }
        shelf_rows = std::max(shelf_rows, row - shelf_top);
        shape.width = std::max(shape.width, x + cols);
        x += cols + 1;
    }
    shape.height = shelf_top + shelf_rows;
    return shape;
}

int Centred(int length, int width) { return std::max(0, (width - length) / 2); }

}  // namespace

int MenuLayout::ScrollToShow(const forms::CellRect& place, int scroll) const {
    if (place.row < scroll) scroll = place.row;
    if (place.row + place.rows > scroll + band_rows) scroll = place.row + place.rows - band_rows;
    return std::clamp(scroll, 0, MaxScroll());
}

bool MenuLayout::InView(const forms::CellRect& place, int scroll) const {
    return !place.Empty() && place.row >= scroll && place.row + place.rows <= scroll + band_rows;
}

MenuLayout LayOutMenu(forms::ScreenSize screen, std::span<const MenuItem> items, int title_length,
                      int period_length) {
    MenuLayout layout;
    // The window fills the screen; its frame takes a cell on every side and
    // its caption the top row.
    layout.client = {std::max(1, screen.cols - 2), std::max(1, screen.rows - 2)};
    // The title and the period keep their rows on any screen; the blank row
    // below them goes first when the screen is very low.
    layout.band_top = layout.client.rows > kMenuHeaderRows ? kMenuHeaderRows : kMenuHeaderRows - 1;
    layout.band_rows = std::max(1, layout.client.rows - layout.band_top);

    std::array<std::vector<std::size_t>, kColumns> columns;
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].top < items[b].top; });
    for (std::size_t i : order)
        if (items[i].shown) columns[static_cast<std::size_t>(ColumnOf(items[i]))].push_back(i);

    Shape shape = Pack(items, columns, layout.client.cols);
    int width = layout.client.cols;
    if (shape.height > layout.band_rows && layout.client.cols > 1) {
        // The last column of the window is the scroll bar's.
        width = layout.client.cols - 1;
        shape = Pack(items, columns, width);
        layout.scrolls = true;
    }
    layout.content_rows = shape.height;
    layout.scrolls = layout.scrolls && shape.height > layout.band_rows;
    const int margin = Centred(shape.width, width);
    layout.places = std::move(shape.places);
    for (forms::CellRect& place : layout.places)
        if (!place.Empty()) place.col += margin;
    layout.title_col = Centred(title_length, layout.client.cols);
    layout.period_col = Centred(period_length, layout.client.cols);
    return layout;
}

}  // namespace zido
