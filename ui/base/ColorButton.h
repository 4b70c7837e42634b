// The coloured push button (TColorButton): a button the program draws
// itself, with its own background, text colour and a background that
// changes while the mouse is over it. The links window is built from them.
//
// The drawing is a plain function: the button's rectangle, its state and
// its colours give the list of drawing operations the platform would carry
// out (frames, rectangles, the fill, where the caption goes, the focus
// rectangle). The button paints that list in character cells: the fill's
// colour is the background of its cells, the caption stands centred in the
// text colour (grey when it is drawn embossed, for a disabled button), and
// the focus rectangle shows as brackets around the caption.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/look.h"

namespace zido {

// The system colours the drawing uses besides the button's own.
inline constexpr forms::Colour kWindowFrameColour = forms::kBlack;
inline constexpr forms::Colour kButtonShadowColour = 0xA0A0A0;
inline constexpr forms::Colour kButtonTextColour = forms::kBlack;
// The edge the platform's push-button frame takes on each side of the
// rectangle it adjusts.
inline constexpr int kPushFrameEdge = 2;

// A rectangle in pixels; right and bottom lie just outside it.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // The middle, where centred text stands.
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
    // Smaller by d on every side (never turned inside out), and moved.
    PixelRect Shrunk(int d) const;
    PixelRect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const PixelRect&) const = default;
};

// The state of the item being drawn.
struct ColorButtonState {
    bool pressed = false;
    bool focused = false;
    bool disabled = false;
    // Shown as the active (default) button of its window.
    bool default_look = false;
};

struct ColorButtonColours {
    forms::Colour back = forms::kButtonFace;
    forms::Colour fore = kButtonTextColour;
};

// The flags of the platform's push-button frame.
enum FrameFlag : unsigned {
    kFramePushButton = 1u << 0,
    kFrameAdjustRect = 1u << 1,
    kFramePushed = 1u << 2,
    kFrameInactive = 1u << 3,
};

enum class DrawKind {
    kRectangle,     // a 1-pixel outline in `colour`, filled with `brush` unless it is clear
    kPushFrame,     // the platform's push-button frame with `flags`
    kFill,          // the rectangle filled with `colour`
    kText,          // the caption, transparent, in `colour`, centred on one line in the rectangle
    kEmbossedText,  // the caption in the disabled style, centred in the rectangle
    kFocusRect,     // the dotted focus rectangle
};

struct DrawOp {
    DrawKind kind = DrawKind::kFill;
    PixelRect rect;
    forms::Colour colour = 0;
    bool clear_brush = true;  // kRectangle: nothing is filled inside
    forms::Colour brush = 0;
    unsigned flags = 0;
    bool operator==(const DrawOp&) const = default;
};

// The steps of drawing the button in the item's rectangle, in order.
std::vector<DrawOp> ColorButtonDrawing(PixelRect item, const ColorButtonState& state,
                                       const ColorButtonColours& colours);

class TColorButton : public forms::Button {
public:
    explicit TColorButton(std::string name);

    forms::Colour BackColor() const { return colours_.back; }
    void SetBackColor(forms::Colour colour);
    forms::Colour ForeColor() const { return colours_.fore; }
    void SetForeColor(forms::Colour colour);
    forms::Colour HoverColor() const { return hover_; }
    void SetHoverColor(forms::Colour colour);

    // Shown as the active button: it has the focus, or it is its window's
    // default button while no other button has the focus.
    bool DefaultLook() const;
    // The state the button is drawn in now.
    ColorButtonState DrawState() const;

protected:
    void MouseEntered() override;
    void MouseLeft() override;
    void MouseAction(forms::MouseButton button, forms::ShiftState shift, forms::Cell at) override;
    void ClickAction() override;
    void Paint(forms::Canvas& canvas) const override;
    std::optional<forms::Cell> CursorCell(const forms::Canvas& canvas) const override;

private:
    // The caption as the cells show it, and the column it starts in.
    std::string Face(const forms::Canvas& canvas, const std::vector<DrawOp>& ops, int& start) const;
    // Draws the window again when it is on the screen.
    void Refresh();

    ColorButtonColours colours_;
    forms::Colour hover_ = forms::kButtonFace;
    // The background to give back when the mouse leaves.
    forms::Colour before_hover_ = forms::kButtonFace;
    // The left mouse button went down on the button and has not come up.
    bool pressed_ = false;
};

}  // namespace zido
