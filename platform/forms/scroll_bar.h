// A scroll bar: a position between a minimum and a maximum. The arrows
// (and Left/Right on a horizontal bar) move it by the small change, Page
// Up and Page Down by the large change, Home and End to the ends; a click
// on an end arrow or on the track beside the thumb moves it the same way.
// Every change of the position, also from code, raises the change event.
#pragma once

#include <algorithm>
#include <string>

#include "platform/forms/control.h"

namespace zido::forms {

enum class ScrollKind { kVertical, kHorizontal };

class ScrollBar : public Control {
public:
    explicit ScrollBar(std::string name);

    ScrollKind Kind() const { return kind_; }
    void SetKind(ScrollKind kind) { kind_ = kind; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int v);
    void SetMax(int v);
    void SetPosition(int v);
    int SmallChange() const { return small_; }
    void SetSmallChange(int v) { small_ = std::max(1, v); }
    int LargeChange() const { return large_; }
    void SetLargeChange(int v) { large_ = std::max(1, v); }
    // The thumb's cell (from 0) on a track of so many cells between the
    // arrows: the minimum on the first cell, the maximum on the last, the
    // positions between in proportion. Painting, clicks and the tests all
    // take the thumb's place from here.
    int ThumbCell(int track) const;

protected:
    bool TakesFocus() const override { return true; }
    bool OneRow() const override { return kind_ == ScrollKind::kHorizontal; }
    bool KeyAction(int vk, ShiftState shift) override;
    void MouseAction(MouseButton button, ShiftState shift, Cell at) override;
    void Paint(Canvas& canvas) const override;
    std::optional<Cell> CursorCell(const Canvas& canvas) const override;

private:
    ScrollKind kind_ = ScrollKind::kVertical;
    int min_ = 0, max_ = 100, position_ = 0;
    int small_ = 1, large_ = 1;
    mutable int length_ = 0;
};

}  // namespace zido::forms
