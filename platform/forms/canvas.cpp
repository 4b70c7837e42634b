/*
 * Draws one control's text and blanks through the front end, kept within its clip rectangle.
 */
#include "platform/forms/canvas.h"

#include <algorithm>
#include <string>

namespace zido::forms {

void Canvas::Text(int col, int row, std::string_view text, const CellStyle& style) {
    int r = cells_.row + row;
    if (r < clip_.row || r >= clip_.row + clip_.rows) return;
    int c = cells_.col + col;
    // Control at column 10, clip columns 12 to 15, "abcdefgh" at column 0: from is 2, end is 6, so
    // "cdef" is drawn at column 12.
    int from = std::max(0, clip_.col - c);
    int end = std::min<int>(static_cast<int>(text.size()), clip_.col + clip_.cols - c);
    if (end <= from) return;
    front_.DrawText({c + from, r}, style, text.substr(from, end - from));
}

void Canvas::Fill(const CellStyle& style) {
    if (clip_.Empty()) return;
    std::string blanks(clip_.cols, ' ');
    for (int r = clip_.row; r < clip_.row + clip_.rows; ++r) front_.DrawText({clip_.col, r}, style, blanks);
}

}  // namespace zido::forms
