/*
 * Shows a picture pane as text: a silver block with the picture's bare file name in brackets, and
 * the note under it.
 */
#include "platform/forms/image.h"

#include "platform/forms/canvas.h"

namespace zido::forms {

Image::Image(std::string name) : Control(std::move(name)) {
    SetTabStop(false);
    SetBounds(0, 0, 105, 105);
}

void Image::Paint(Canvas& canvas) const {
    CellStyle style = TextStyle();
    style.background = kSilver;
    canvas.Fill(style);
    if (picture_.empty()) return;
    // The file name without its folder.
    std::string name = picture_.substr(picture_.find_last_of("/\\") + 1);
    // Halves rounding down: 4 rows give row 1, 2 rows give row 0.
    int row = (canvas.Rows() - 1) / 2;
    canvas.Text(0, row, "[" + name + "]", style);
    if (!note_.empty() && row + 1 < canvas.Rows()) canvas.Text(0, row + 1, note_, style);
}

}  // namespace zido::forms
