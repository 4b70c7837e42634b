#include "platform/forms/panel.h"

#include <algorithm>

#include "platform/forms/canvas.h"

namespace zido::forms {

Panel::Panel(std::string name) : Container(std::move(name)) { SetBounds(0, 0, 185, 41); }

void Panel::Paint(Canvas& canvas) const {
    CellStyle style = TextStyle();
    canvas.Fill(style);
    std::string caption = StripAccelerator(Caption());
    if (caption.empty()) return;
    int col = std::max(0, (canvas.Cols() - static_cast<int>(caption.size())) / 2);
    canvas.Text(col, (canvas.Rows() - 1) / 2, caption, style);
}

}  // namespace zido::forms
