// Colours, fonts and the style of a character cell.
//
// Colours are the 32-bit values the windows store and compare: 0x00BBGGRR,
// red in the low byte (0x0000FF is red, 0x800000 navy). The font carries
// what a character cell can show of it: bold, italic, underline and the
// colour; its name and size are kept for the windows that save them.
#pragma once

#include <cstdint>
#include <string>

namespace zido::forms {

using Colour = std::uint32_t;

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kGreen = 0x008000;
inline constexpr Colour kBlue = 0xFF0000;
inline constexpr Colour kNavy = 0x800000;
inline constexpr Colour kYellow = 0x00FFFF;
inline constexpr Colour kGray = 0x808080;
inline constexpr Colour kSilver = 0xC0C0C0;
// The face of buttons and dialogs and the window colour of the desktop the
// windows were drawn for.
inline constexpr Colour kButtonFace = 0xF0F0F0;
inline constexpr Colour kWindowColour = 0xFFFFFF;
inline constexpr Colour kHighlight = 0xD77800;  // selected rows and items

constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr Colour MakeColour(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

struct Font {
    std::string name = "MS Sans Serif";
    int size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Colour colour = kBlack;

    bool operator==(const Font&) const = default;
};

// How one run of character cells is drawn.
struct CellStyle {
    Colour foreground = kBlack;
    Colour background = kWindowColour;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const CellStyle&) const = default;
};

}  // namespace zido::forms
