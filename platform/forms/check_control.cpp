#include "platform/forms/check_control.h"

#include "platform/forms/canvas.h"

namespace zido::forms {

void CheckControl::Paint(Canvas& canvas) const {
    CellStyle style = TextStyle();
    canvas.Fill(style);
    canvas.Text(0, 0, std::string(Mark()) + " " + StripAccelerator(Caption()), style);
}

std::optional<Cell> CheckControl::CursorCell(const Canvas&) const { return Cell{1, 0}; }

}  // namespace zido::forms
