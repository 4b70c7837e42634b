#include "platform/forms/screen_buffer.h"

#include <algorithm>

namespace zido::forms {

void ScreenBuffer::Resize(ScreenSize size) {
    size_ = {std::max(0, size.cols), std::max(0, size.rows)};
    cells_.assign(static_cast<std::size_t>(size_.cols) * size_.rows, Glyph{});
}

void ScreenBuffer::Draw(Cell at, const CellStyle& style, std::string_view text) {
    if (at.row < 0 || at.row >= size_.rows) return;
    // The part of the text within the row, found once; the screen is painted
    // whole before every wait for input, so the cells are then written
    // through plain pointers.
    const long first = at.col < 0 ? -static_cast<long>(at.col) : 0;
    const long end = std::min(static_cast<long>(text.size()), static_cast<long>(size_.cols) - at.col);
    if (first >= end) return;
    Glyph* out = cells_.data() + static_cast<std::size_t>(at.row) * size_.cols + (at.col + first);
    const char* in = text.data() + first;
    for (const char* stop = text.data() + end; in != stop; ++in, ++out) {
        out->ch = *in;
        out->style = style;
    }
}

std::string ScreenBuffer::Row(int row) const {
    if (row < 0 || row >= size_.rows) return {};
    std::string out;
    for (int c = 0; c < size_.cols; ++c) out += cells_[static_cast<std::size_t>(row) * size_.cols + c].ch;
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

std::string ScreenBuffer::Text() const {
    std::string out;
    for (int r = 0; r < size_.rows; ++r) out += Row(r) + "\n";
    out.erase(out.find_last_not_of('\n') + 1);
    return out;
}

CellStyle ScreenBuffer::StyleAt(Cell at) const {
    if (at.row < 0 || at.row >= size_.rows || at.col < 0 || at.col >= size_.cols) return {};
    return cells_[static_cast<std::size_t>(at.row) * size_.cols + at.col].style;
}

std::optional<Cell> ScreenBuffer::Find(std::string_view text) const {
    for (int r = 0; r < size_.rows; ++r) {
        std::size_t at = Row(r).find(text);
        if (at != std::string::npos) return Cell{static_cast<int>(at), r};
    }
    return std::nullopt;
}

}  // namespace zido::forms
