// The platform's standard dialogs that the windows open: the colour dialog
// (a choice of the colours a terminal shows), the font dialog (name, size,
// style and colour; a character cell shows the style and the colour, the
// name and size are kept by the windows and used by their prints) and the
// print dialog (a choice among the printers the caller lists).
//
// Each is a modal window of the model: the arrows move in its lists, Enter
// or "F2-OK" confirms, Esc or "Storno" cancels. A cancelled dialog gives
// nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/look.h"

namespace zido::forms {

struct NamedColour {
    std::string_view name;  // code page 1250
    Colour colour;
};
// The sixteen colours of a terminal's palette, in its order.
inline constexpr int kTerminalColourCount = 16;
const std::array<NamedColour, kTerminalColourCount>& TerminalColours();
// The place (from 0) of the palette colour nearest to a colour.
int NearestTerminalColour(Colour colour);

// The colour dialog "Barva", opened on the palette colour nearest to the
// start; the chosen colour, nothing when cancelled.
std::optional<Colour> ChooseColour(Colour start);

// The font names the font dialog offers; a start font of another name is
// offered too, first.
const std::vector<std::string>& OfferedFontNames();
// Font sizes the dialog takes; a typed size outside them keeps the start's.
inline constexpr int kMinFontSize = 6;
inline constexpr int kMaxFontSize = 72;

// The font dialog "Písmo": name, size, bold, italic and colour, opened on
// the start font; the chosen font (its underline kept from the start),
// nothing when cancelled.
std::optional<Font> ChooseFont(const Font& start);

// The print dialog "Tisk": the printers listed, the current one (from 0)
// selected; the place of the chosen printer, nothing when cancelled or when
// there is no printer.
std::optional<int> ChoosePrinter(const std::vector<std::string>& printers, int current);

}  // namespace zido::forms
