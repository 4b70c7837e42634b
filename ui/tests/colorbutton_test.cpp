// The coloured push button: its drawing steps in every state, the hover
// colour while the mouse is over it, and how it shows in character cells.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/tests/rig.h"
#include "ui/base/ColorButton.h"

namespace zido::testing {
namespace {

using namespace forms;

// Tests the colour button on two levels. The ColorButtonDrawing tests need no window: they pass an
// item rectangle, a state and two colours, and look at the list of drawing steps that comes back.
// The ColorButtonWindow tests place buttons on a form and queue mouse moves, changes and checks on
// the script; ShowModal then plays them in that order. Their tables run within one showing, so a
// row starts from the state the rows before it left.
constexpr PixelRect kItem{0, 0, 100, 30};
constexpr ColorButtonColours kColours{0x00FFFF, 0x0000FF};
constexpr unsigned kPush = kFramePushButton | kFrameAdjustRect;

// The helpers from here to Focus build one expected step each and fix all fields but those passed
// in, which keeps the table below down to rectangles and frame flags.
DrawOp Outline(PixelRect r) { return {DrawKind::kRectangle, r, kWindowFrameColour, true, 0, 0}; }
DrawOp Sunken(PixelRect r) { return {DrawKind::kRectangle, r, kButtonShadowColour, false, kButtonFace, 0}; }
DrawOp Frame(PixelRect r, unsigned flags) { return {DrawKind::kPushFrame, r, 0, true, 0, flags}; }
DrawOp Fill(PixelRect r) { return {DrawKind::kFill, r, kColours.back, true, 0, 0}; }
DrawOp Caption(PixelRect r) { return {DrawKind::kText, r, kColours.fore, true, 0, 0}; }
// Takes no rectangle because the embossed caption is placed in the whole item, even when the
// pressed face has moved.
DrawOp Embossed() { return {DrawKind::kEmbossedText, kItem, 0, true, 0, 0}; }
DrawOp Focus() { return {DrawKind::kFocusRect, {4, 4, 96, 26}, 0, true, 0, 0}; }

TEST(ColorButtonDrawing, StepsOfEachState) {
    // The steps stand in painting order, as later ones cover earlier ones. The insets add up: the
    // black line takes 1 pixel and the frame 2, so the face runs from 2 to 98 without the line and
    // from 3 to 97 with it. Pressing keeps the left and top edges and moves the right and bottom
    // ones by 2, so the centre moves by 1: from 2..98 to 2..100 is from 50 to 51.
    const struct Case {
        const char* what;
        ColorButtonState state;
        std::vector<DrawOp> ops;
    } cases[] = {
        {"plain", {}, {Frame(kItem, kPush), Fill({2, 2, 98, 28}), Caption({2, 2, 98, 28})}},
        {"default look without the focus: the black line, no focus rectangle",
         {.default_look = true},
         {Outline(kItem), Frame({1, 1, 99, 29}, kPush), Fill({3, 3, 97, 27}), Caption({3, 3, 97, 27})}},
        {"focused without the default look: the black line only",
         {.focused = true},
         {Outline(kItem), Frame({1, 1, 99, 29}, kPush), Fill({3, 3, 97, 27}), Caption({3, 3, 97, 27})}},
        {"focused default button: the focus rectangle 4 pixels inside",
         {.focused = true, .default_look = true},
         {Outline(kItem), Frame({1, 1, 99, 29}, kPush), Fill({3, 3, 97, 27}), Caption({3, 3, 97, 27}), Focus()}},
        {"pressed: a flat frame, the face moved right and down",
         {.pressed = true},
         {Sunken(kItem), Fill({2, 2, 100, 30}), Caption({2, 2, 100, 30})}},
        {"pressed focused default button",
         {.pressed = true, .focused = true, .default_look = true},
         {Outline(kItem), Sunken({1, 1, 99, 29}), Fill({3, 3, 99, 29}), Caption({3, 3, 99, 29}), Focus()}},
        {"disabled: inactive frame, embossed caption centred in the item",
         {.disabled = true},
         {Frame(kItem, kPush | kFrameInactive), Fill({2, 2, 98, 28}), Embossed()}},
        {"disabled and pressed",
         {.pressed = true, .disabled = true},
         {Sunken(kItem), Fill({2, 2, 100, 30}), Embossed()}},
    };
    // Compares the whole list, so a missing, extra or swapped step fails as well as a wrong
    // rectangle.
    for (const Case& c : cases) EXPECT_EQ(ColorButtonDrawing(kItem, c.state, kColours), c.ops) << c.what;
}

TEST(ColorButtonDrawing, APressedCaptionStandsOnePixelRightAndDown) {
    auto caption_centre = [](const ColorButtonState& s) {
        // The item is off the origin and has odd sides, 81 by 25, so its centre falls between
        // pixels; the shift must still come out as exactly one after rounding.
        for (const DrawOp& op : ColorButtonDrawing({10, 20, 91, 45}, s, kColours))
            if (op.kind == DrawKind::kText) return std::pair{op.rect.CentreX(), op.rect.CentreY()};
        // If neither drawing had a caption, both centres would be -1, -1, and the comparison with
        // x + 1, y + 1 would still fail.
        return std::pair{-1, -1};
    };
    for (bool focused : {false, true}) {
        // Setting both flags together covers the face with the black line and, in the other round,
        // without it.
        ColorButtonState up{.focused = focused, .default_look = focused};
        ColorButtonState down = up;
        down.pressed = true;
        auto [x, y] = caption_centre(up);
        EXPECT_EQ(caption_centre(down), std::pair(x + 1, y + 1)) << focused;
    }
}

TEST(ColorButtonDrawing, ATinyButtonNeverTurnsInsideOut) {
    // An inset of 4 on both sides, as the focus rectangle has, would run from 4 to -1 in a width
    // of 3; the sizes must stop at zero instead.
    for (const DrawOp& op : ColorButtonDrawing({0, 0, 3, 2}, {.pressed = true, .focused = true, .default_look = true},
                                               kColours)) {
        EXPECT_GE(op.rect.Width(), 0);
        EXPECT_GE(op.rect.Height(), 0);
    }
}

constexpr Colour kBack = 0x00FFFF;
constexpr Colour kHover = 0x00FF00;
constexpr Colour kOtherBack = 0xFF00FF;

class ColorButtonWindow : public ::testing::Test {
protected:
    ColorButtonWindow() {
        form.SetBounds(0, 0, 400, 200);
        first.SetBounds(8, 8, 160, 25);
        first.SetCaption("Prvni");
        first.SetBackColor(kBack);
        first.SetForeColor(kRed);
        first.SetHoverColor(kHover);
        second.SetBounds(8, 44, 160, 25);
        second.SetCaption("Druhe");
        second.SetBackColor(kOtherBack);
        second.SetHoverColor(kHover);
        off.SetBounds(8, 80, 160, 25);
        off.SetCaption("Vypnute");
        // The disabled button has a hover colour too, so when it keeps kButtonFace under the mouse
        // the reason is its state, not a missing colour.
        off.SetHoverColor(kHover);
        off.SetEnabled(false);
        plain.SetBounds(200, 8, 100, 25);
        edit.SetBounds(200, 44, 100, 25);
    }
    // The style of the first letter of a caption on the screen.
    CellStyle StyleOf(std::string_view caption) const {
        std::optional<Cell> at = rig.script.Find(caption);
        EXPECT_TRUE(at.has_value()) << caption;
        // A missing caption has already failed above; the default style lets the other checks go
        // on without reading an empty optional.
        return at ? rig.script.StyleAt(*at) : CellStyle{};
    }

    Rig rig;
    // The references below add their controls to this form while they are initialised, so it must
    // be declared before them.
    Form form{"fColours"};
    TColorButton& first = form.Add<TColorButton>("first");
    TColorButton& second = form.Add<TColorButton>("second");
    TColorButton& off = form.Add<TColorButton>("off");
    Button& plain = form.Add<Button>("plain");
    Edit& edit = form.Add<Edit>("edit");
};

TEST_F(ColorButtonWindow, TheHoverColourStaysUntilTheMouseLeaves) {
    // The colours are those expected after the move. A click counts as a move as well: clicking
    // the second button while the mouse is on the disabled one gives it the hover colour.
    const struct Step {
        const char* what;
        std::function<void(ScriptFrontEnd&)> move;
        Colour first, second, off;
    } steps[] = {
        {"onto the first", [](ScriptFrontEnd& s) { s.MoveTo("first"); }, kHover, kOtherBack, kButtonFace},
        {"about on the first", [](ScriptFrontEnd& s) { s.MoveTo("first"); }, kHover, kOtherBack, kButtonFace},
        {"a click on the first", [](ScriptFrontEnd& s) { s.Click("first"); }, kHover, kOtherBack, kButtonFace},
        {"over to the second", [](ScriptFrontEnd& s) { s.MoveTo("second"); }, kBack, kHover, kButtonFace},
        {"onto the disabled one", [](ScriptFrontEnd& s) { s.MoveTo("off"); }, kBack, kOtherBack, kButtonFace},
        {"a click on the second", [](ScriptFrontEnd& s) { s.Click("second"); }, kBack, kHover, kButtonFace},
        {"onto a plain button", [](ScriptFrontEnd& s) { s.MoveTo("plain"); }, kBack, kOtherBack, kButtonFace},
        {"back onto the first", [](ScriptFrontEnd& s) { s.MoveTo("first"); }, kHover, kOtherBack, kButtonFace},
        {"off the window", [](ScriptFrontEnd& s) { s.MoveToCell({100, 30}); }, kBack, kOtherBack, kButtonFace},
    };
    for (const Step& step : steps) {
        step.move(rig.script);
        // The checks run in ShowModal, after this loop has ended. They refer to the elements of
        // steps, which must therefore live until then.
        rig.script.Then([&] {
            // BackColor() itself returns the hover colour while the mouse is over the button; the
            // cells are compared separately below.
            EXPECT_EQ(first.BackColor(), step.first) << step.what;
            EXPECT_EQ(second.BackColor(), step.second) << step.what;
            EXPECT_EQ(off.BackColor(), step.off) << step.what;
            EXPECT_EQ(StyleOf("Prvni").background, step.first) << step.what;
            EXPECT_EQ(StyleOf("Druhe").background, step.second) << step.what;
        });
    }
    rig.script.CloseWindow();
    form.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
}

TEST_F(ColorButtonWindow, CellsShowTheColoursAndTheState) {
    // Changes pile up: the back colour of the third row still holds in the last. A style is text
    // colour, background and bold; brackets mark the focus, while bold also marks the default
    // button.
    const struct Case {
        const char* what;
        std::function<void()> change;
        std::string caption;  // as the cells show it
        CellStyle style;
    } cases[] = {
        {"the focused button shows its caption in brackets", [] {}, "[Prvni]", {kRed, kBack, true}},
        {"another button focused", [&] { second.SetFocus(); }, " Prvni ", {kRed, kBack, false}},
        {"a new back colour", [&] { first.SetBackColor(kOtherBack); }, " Prvni ",
         {kRed, kOtherBack, false}},
        {"a new text colour", [&] { first.SetForeColor(kBlue); }, " Prvni ", {kBlue, kOtherBack, false}},
        {"the default button while no button has the focus is bold",
         [&] {
             first.SetDefault(true);
             // The edit field is no button, so bold here comes from the default setting alone and
             // the brackets stay away.
             edit.SetFocus();
         },
         " Prvni ", {kBlue, kOtherBack, true}},
        {"disabled: grey, the embossed caption", [&] { first.SetEnabled(false); }, " Prvni ",
         {kGray, kOtherBack, true}},
    };
    for (const Case& c : cases)
        rig.script.Then(c.change).Then([&] {
            EXPECT_TRUE(rig.script.Shows(c.caption)) << c.what;
            EXPECT_EQ(StyleOf("Prvni"), c.style) << c.what;
        });
    // A colour set while the window waits shows without waiting for input.
    rig.script.Then([&] {
        second.SetBackColor(kYellow);
        EXPECT_EQ(StyleOf("Druhe").background, kYellow);
    });
    rig.script.CloseWindow();
    form.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
}

TEST_F(ColorButtonWindow, AClickPressesTheButton) {
    int clicks = 0;
    first.OnClick([&] { ++clicks; });
    // The modal result closes the form after the click, so the script needs no CloseWindow step.
    first.SetModalResult(ModalResult::kOk);
    rig.script.Click("first");
    EXPECT_EQ(form.ShowModal(), ModalResult::kOk);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(first.DrawState().pressed);
}

}  // namespace
}  // namespace zido::testing
