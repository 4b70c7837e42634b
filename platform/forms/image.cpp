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
    canvas.Text(0, (canvas.Rows() - 1) / 2, "[" + name + "]", style);
}

}  // namespace zido::forms
