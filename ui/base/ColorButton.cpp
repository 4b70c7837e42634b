// The coloured push button: its drawing steps, the hover colour and its
// painting in character cells.
#include "ui/base/ColorButton.h"

#include <algorithm>

#include "platform/forms/canvas.h"
#include "platform/forms/form.h"

namespace zido {

using namespace forms;

PixelRect PixelRect::Shrunk(int d) const {
    PixelRect r{left + d, top + d, right - d, bottom - d};
    // A rectangle smaller than the shrinking keeps its middle, empty.
    if (r.right < r.left) r.left = r.right = CentreX();
    if (r.bottom < r.top) r.top = r.bottom = CentreY();
    return r;
}

std::vector<DrawOp> ColorButtonDrawing(PixelRect item, const ColorButtonState& state,
                                       const ColorButtonColours& colours) {
    std::vector<DrawOp> ops;
    unsigned flags = kFramePushButton | kFrameAdjustRect;
    if (state.pressed) flags |= kFramePushed;
    if (state.disabled) flags |= kFrameInactive;

    PixelRect r = item;
    // The active button has a black line around its frame.
    if (state.default_look || state.focused) {
        ops.push_back({DrawKind::kRectangle, r, kWindowFrameColour, true, 0, 0});
        r = r.Shrunk(1);
    }
    if (state.pressed) {
        // A flat frame, and the face moved one pixel right and down, so the
        // caption seems to go in.
        ops.push_back({DrawKind::kRectangle, r, kButtonShadowColour, false, kButtonFace, 0});
        r = r.Shrunk(1).Moved(1, 1);
    } else {
        ops.push_back({DrawKind::kPushFrame, r, 0, true, 0, flags});
        r = r.Shrunk(kPushFrameEdge);
    }
    ops.push_back({DrawKind::kFill, r, colours.back, true, 0, 0});
    if (state.disabled)
        ops.push_back({DrawKind::kEmbossedText, item, 0, true, 0, 0});
    else
        ops.push_back({DrawKind::kText, r, colours.fore, true, 0, 0});
    if (state.default_look && state.focused) ops.push_back({DrawKind::kFocusRect, item.Shrunk(4), 0, true, 0, 0});
    return ops;
}

TColorButton::TColorButton(std::string name) : Button(std::move(name)) {}

void TColorButton::SetBackColor(Colour colour) {
    if (colour == colours_.back) return;
    colours_.back = colour;
    Refresh();
}

void TColorButton::SetForeColor(Colour colour) {
    if (colour == colours_.fore) return;
    colours_.fore = colour;
    Refresh();
}

void TColorButton::SetHoverColor(Colour colour) {
    if (colour == hover_) return;
    hover_ = colour;
    Refresh();
}

bool TColorButton::DefaultLook() const {
    if (Focused()) return true;
    if (!Default()) return false;
    const Form* form = OwnerForm();
    return !(form && dynamic_cast<const Button*>(form->ActiveControl()));
}

ColorButtonState TColorButton::DrawState() const {
    ColorButtonState s;
    s.pressed = pressed_;
    s.focused = Focused();
    s.disabled = !Usable();
    s.default_look = DefaultLook();
    return s;
}

void TColorButton::MouseEntered() {
    before_hover_ = colours_.back;
    SetBackColor(hover_);
}

void TColorButton::MouseLeft() {
    // A button held down and left is no longer pressed, as on the desktop.
    pressed_ = false;
    SetBackColor(before_hover_);
}

void TColorButton::MouseAction(MouseButton button, ShiftState shift, Cell at) {
    if (button == MouseButton::kLeft) pressed_ = true;
    Button::MouseAction(button, shift, at);
}

void TColorButton::ClickAction() {
    pressed_ = false;
    Button::ClickAction();
}

void TColorButton::Refresh() {
    if (!Showing()) return;
    if (Form* form = OwnerForm()) form->Repaint();
}

std::string TColorButton::Face(const Canvas& canvas, const std::vector<DrawOp>& ops, int& start) const {
    bool focus_rect = std::any_of(ops.begin(), ops.end(), [](const DrawOp& op) { return op.kind == DrawKind::kFocusRect; });
    std::string caption = StripAccelerator(Caption());
    // The blanks that stand for the brackets give way to a caption that
    // fills the button.
    std::string face = focus_rect ? "[" + caption + "]" : " " + caption + " ";
    if (!focus_rect && static_cast<int>(face.size()) > canvas.Cols()) face = caption;
    // The caption stands where the drawing centres it: a pressed button's
    // moves with its face.
    int shift = 0;
    for (const DrawOp& op : ops)
        if (op.kind == DrawKind::kText || op.kind == DrawKind::kEmbossedText)
            shift = canvas.ColOfX(op.rect.CentreX()) - canvas.ColOfX(Width() / 2);
    start = std::max(0, (canvas.Cols() - static_cast<int>(face.size())) / 2 + shift);
    return face;
}

void TColorButton::Paint(Canvas& canvas) const {
    std::vector<DrawOp> ops = ColorButtonDrawing(PixelRect{0, 0, Width(), Height()}, DrawState(), colours_);
    CellStyle style = TextStyle();
    for (const DrawOp& op : ops) {
        switch (op.kind) {
            case DrawKind::kRectangle:
                // The black line of the active button shows as bold.
                if (op.colour == kWindowFrameColour && op.clear_brush) style.bold = true;
                break;
            case DrawKind::kFill: style.background = op.colour; break;
            case DrawKind::kText: style.foreground = op.colour; break;
            case DrawKind::kEmbossedText: style.foreground = kGray; break;
            case DrawKind::kPushFrame:
            case DrawKind::kFocusRect: break;
        }
    }
    canvas.Fill(style);
    int start = 0;
    std::string face = Face(canvas, ops, start);
    canvas.Text(start, 0, face, style);
}

std::optional<Cell> TColorButton::CursorCell(const Canvas& canvas) const {
    std::vector<DrawOp> ops = ColorButtonDrawing(PixelRect{0, 0, Width(), Height()}, DrawState(), colours_);
    int start = 0;
    Face(canvas, ops, start);
    return Cell{std::min(start + 1, canvas.Cols() - 1), 0};
}

}  // namespace zido
