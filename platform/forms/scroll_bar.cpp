#include "platform/forms/scroll_bar.h"

#include <algorithm>

#include "platform/forms/canvas.h"

namespace zido::forms {

ScrollBar::ScrollBar(std::string name) : Control(std::move(name)) {
    SetDefaultColour(kSilver);
    SetBounds(0, 0, 17, 121);
}

void ScrollBar::SetMin(int v) {
    min_ = v;
    SetPosition(position_);
}

void ScrollBar::SetMax(int v) {
    max_ = v;
    SetPosition(position_);
}

void ScrollBar::SetPosition(int v) {
    v = std::clamp(v, min_, std::max(min_, max_));
    if (v == position_) return;
    position_ = v;
    Changed();
}

bool ScrollBar::KeyAction(int vk, ShiftState shift) {
    if (shift.alt) return false;
    bool vertical = kind_ == ScrollKind::kVertical;
    switch (vk) {
        case kVkUp: if (!vertical) return false; SetPosition(position_ - small_); return true;
        case kVkDown: if (!vertical) return false; SetPosition(position_ + small_); return true;
        case kVkLeft: if (vertical) return false; SetPosition(position_ - small_); return true;
        case kVkRight: if (vertical) return false; SetPosition(position_ + small_); return true;
        case kVkPrior: SetPosition(position_ - large_); return true;
        case kVkNext: SetPosition(position_ + large_); return true;
        case kVkHome: SetPosition(min_); return true;
        case kVkEnd: SetPosition(max_); return true;
        default: return false;
    }
}

int ScrollBar::ThumbCell(int track) const {
    if (track <= 0 || max_ <= min_) return 0;
    return static_cast<int>(static_cast<long long>(position_ - min_) * (track - 1) / (max_ - min_));
}

void ScrollBar::MouseAction(MouseButton button, ShiftState, Cell at) {
    if (button != MouseButton::kLeft || length_ <= 0) return;
    int cell = kind_ == ScrollKind::kVertical ? at.row : at.col;
    int track = length_ - 2;
    if (cell <= 0) SetPosition(position_ - small_);
    else if (cell >= length_ - 1) SetPosition(position_ + small_);
    else if (cell - 1 < ThumbCell(track)) SetPosition(position_ - large_);
    else if (cell - 1 > ThumbCell(track)) SetPosition(position_ + large_);
}

void ScrollBar::Paint(Canvas& canvas) const {
    CellStyle style = TextStyle();
    canvas.Fill(style);
    bool vertical = kind_ == ScrollKind::kVertical;
    length_ = vertical ? canvas.Rows() : canvas.Cols();
    auto put = [&](int i, const char* s) { vertical ? canvas.Text(0, i, s, style) : canvas.Text(i, 0, s, style); };
    if (length_ < 2) return;
    put(0, vertical ? "^" : "<");
    put(length_ - 1, vertical ? "v" : ">");
    int track = length_ - 2;
    for (int i = 0; i < track; ++i) put(1 + i, ":");
    if (track > 0) put(1 + ThumbCell(track), "#");
}

std::optional<Cell> ScrollBar::CursorCell(const Canvas&) const {
    int at = 1 + ThumbCell(length_ - 2);
    return kind_ == ScrollKind::kVertical ? Cell{0, at} : Cell{at, 0};
}

}  // namespace zido::forms
