#include "platform/forms/progress_bar.h"

#include <algorithm>

#include "platform/forms/canvas.h"

namespace zido::forms {

ProgressBar::ProgressBar(std::string name) : Control(std::move(name)) {
    SetTabStop(false);
    SetBounds(0, 0, 150, 17);
}

void ProgressBar::SetMin(int v) {
    min_ = v;
    position_ = std::max(position_, min_);
}

void ProgressBar::SetMax(int v) {
    max_ = v;
    position_ = std::min(position_, std::max(min_, max_));
}

void ProgressBar::SetPosition(int v) { position_ = std::clamp(v, min_, std::max(min_, max_)); }

int ProgressBar::FilledCells(int cols) const {
    if (max_ <= min_) return 0;
    return static_cast<int>(static_cast<long long>(position_ - min_) * cols / (max_ - min_));
}

void ProgressBar::Paint(Canvas& canvas) const {
    CellStyle empty = TextStyle();
    empty.background = kSilver;
    canvas.Fill(empty);
    CellStyle full = empty;
    full.background = kNavy;
    int filled = FilledCells(canvas.Cols());
    if (filled > 0) canvas.Text(0, 0, std::string(filled, ' '), full);
}

}  // namespace zido::forms
