// A progress bar: a position between a minimum and a maximum, shown as
// the filled part of the bar.
#pragma once

#include <string>

#include "platform/forms/control.h"

namespace zido::forms {

class ProgressBar : public Control {
public:
    explicit ProgressBar(std::string name);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int v);
    void SetMax(int v);
    void SetPosition(int v);
    // The filled part of a bar of so many cells.
    int FilledCells(int cols) const;

protected:
    bool OneRow() const override { return true; }
    void Paint(Canvas& canvas) const override;

private:
    int min_ = 0, max_ = 100, position_ = 0;
};

}  // namespace zido::forms
