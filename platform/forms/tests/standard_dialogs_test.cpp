// The colour, font and print dialogs of the window model, driven by keys
// as a person would, and the picture of a window painted alone.
#include "platform/forms/standard_dialogs.h"

#include <gtest/gtest.h>

#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen_painter.h"
#include "platform/forms/tests/rig.h"
#include "services/cp.h"

namespace zido::forms {
namespace {

TEST(TerminalColours, TheNearestPaletteColour) {
    struct Case {
        Colour colour;
        std::string_view name;
    };
    const Case cases[] = {
        {0x000000, "Černá"_cpv}, {0xF0F0F0, "Bílá"_cpv}, {0xD0FFD0, "Bílá"_cpv},
        {0x0000F0, "Červená"_cpv}, {0x800000, "Tmavě modrá"_cpv}, {0xC8C8C8, "Stříbrná"_cpv},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalColours()[static_cast<std::size_t>(NearestTerminalColour(c.colour))].name, c.name)
            << std::hex << c.colour;
}

TEST(ColourDialog, OpensOnTheNearestColourAndGivesTheChosenOne) {
    Rig rig;
    // Opened on white (the last colour): Up twice is aqua's neighbour, fuchsia.
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Bílá"_cp)); }).Key(kVkUp).Key(kVkUp).Key(kVkReturn);
    EXPECT_EQ(ChooseColour(0xF0F0F0), std::optional<Colour>(0xFF00FF));
    rig.script.Key(kVkHome).Key(FunctionKey(2));
    EXPECT_EQ(ChooseColour(0x00FF00), std::optional<Colour>(0x000000));
    rig.script.Key(kVkDown).Key(kVkEscape);
    EXPECT_EQ(ChooseColour(0x00FF00), std::nullopt);
}

TEST(FontDialog, NameSizeStyleAndColour) {
    Rig rig;
    Font start;
    start.name = "Arial";
    start.size = 9;
    start.underline = true;
    start.colour = 0x123456;  // not a palette colour: kept unless another is chosen
    // Down from Arial to the next name, then the size, bold, and OK.
    rig.script.Key(kVkDown)
        .Key(kVkTab)
        .Key(kVkEnd)
        .Key(kVkBack)
        .Type("12")
        .Key(kVkTab)
        .Key(kVkSpace)
        .Key(kVkReturn);
    std::optional<Font> chosen = ChooseFont(start);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "Courier New");
    EXPECT_EQ(chosen->size, 12);
    EXPECT_TRUE(chosen->bold);
    EXPECT_FALSE(chosen->italic);
    EXPECT_TRUE(chosen->underline);
    EXPECT_EQ(chosen->colour, 0x123456u);

    // A name the dialog does not list is offered first; a size out of range
    // keeps the start's; a colour chosen from the list (up from the
    // nearest one) is taken.
    start.name = "Fixedsys Excelsior";
    rig.script.Key(kVkTab)
        .Key(kVkEnd)
        .Key(kVkBack)
        .Type("99")
        .Key(kVkTab)
        .Key(kVkTab)
        .Key(kVkTab)
        .Key(kVkUp)
        .Key(kVkReturn);
    chosen = ChooseFont(start);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "Fixedsys Excelsior");
    EXPECT_EQ(chosen->size, 9);
    EXPECT_EQ(chosen->colour, 0x000000u);

    rig.script.Key(kVkEscape);
    EXPECT_EQ(ChooseFont(start), std::nullopt);
}

TEST(PrintDialog, ChoosesAmongThePrintersGiven) {
    Rig rig;
    const std::vector<std::string> printers = {"PDF", "Kancelar", "LPT1"};
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Kancelar")); }).Key(kVkDown).Key(kVkReturn);
    EXPECT_EQ(ChoosePrinter(printers, 1), std::optional<int>(2));
    rig.script.Key(kVkEscape);
    EXPECT_EQ(ChoosePrinter(printers, 0), std::nullopt);
    EXPECT_EQ(ChoosePrinter({}, 0), std::nullopt);
}

TEST(WindowPicture, TheWindowAloneAtItsOwnSize) {
    Rig rig;
    Form window("fOkno");
    window.SetBounds(300, 180, 24 * kCellWidth, 6 * kCellHeight);
    window.SetCaption("Okno");
    window.SetColor(0x00FFFF);
    Button& button = window.Add<Button>("bOK");
    button.SetCaption("OK");
    button.SetBounds(16, 18, 48, 18);
    const ScreenBuffer picture = PaintWindowPicture(window);
    EXPECT_EQ(picture.Size().cols, 24);
    EXPECT_EQ(picture.Size().rows, 6);
    EXPECT_EQ(picture.Row(0).substr(0, 5), " Okno");
    EXPECT_TRUE(picture.Find("OK").has_value());
    EXPECT_EQ(picture.StyleAt({20, 4}).background, 0x00FFFFu);
}

}  // namespace
}  // namespace zido::forms
