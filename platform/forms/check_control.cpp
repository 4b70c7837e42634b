#include "platform/forms/check_control.h"

#include "platform/forms/canvas.h"

namespace zido::forms {

void CheckControl::Paint(Canvas& canvas) const {
    CellStyle style = TextStyle();
    canvas.Fill(style);
    canvas.Text(0, 0, std::string(Mark()) + " " + StripAccelerator(Caption()), style);
    // The focused box shows its caption as a selected row: the cursor on
    // its mark alone is easily missed among the other boxes.
    if (Focused()) {
        CellStyle focus = style;
        focus.foreground = kWhite;
        focus.background = kHighlight;
        canvas.Text(static_cast<int>(std::string_view(Mark()).size()) + 1, 0, StripAccelerator(Caption()), focus);
    }
}

std::optional<Cell> CheckControl::CursorCell(const Canvas&) const { return Cell{1, 0}; }

}  // namespace zido::forms
