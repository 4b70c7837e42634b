// The shared look of the framework windows: the cell size, font and
// colours that every list window, entry dialog and edit window takes from
// the key files ("par\\okna2.par" per window, "par\\oknag.par" for all),
// and the display scale of the screen. Module-level values, set at start-up
// and by the appearance menu of the list windows.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/look.h"

namespace zido {

using forms::Colour;

// The key file of the global look.
inline constexpr std::string_view kGlobalLookFile = "par\\oknag.par";

// Shared look of the list windows (module-level values used by every list
// window and by the standard dialogs of the same module).

struct ListLook {
    int CellWidth = 8;     // pixels of one character cell
    int CellHeight = 18;
    std::string FontName = "Ms Sans Serif";
    std::string FontStyle = "Normal";  // "Normal", "Bold", "Italic" or "BoldItalic"
    std::string FontSize = "8";
    Colour TextColour = 0x000000;
    Colour Background = 0xFFFFFF;
};

// The look of the list windows, and the second set (keys ending in "A") of
// the entry dialogs and edit windows.
ListLook& ListWindowLook();
ListLook& EntryWindowLook();
// True when the look of all windows comes from "par\oknag.par".
bool GlobalLook();
void SetGlobalLook(bool on);
// 1.25 on screens of 120 dots per inch, else 1; set once at start-up.
double DisplayScale();
void SetDisplayScale(double scale);
// Shortcuts for the shared cell size of the list windows.
inline int CellWidth() { return ListWindowLook().CellWidth; }
inline int CellHeight() { return ListWindowLook().CellHeight; }
// Puts every shared look value back to its initial value (for tests).
void ResetListLook();
// The font a look describes, laid over `base`: the look's font name, its
// size when above 0, its style when it is one of the four names (else the
// style of `base`), and the given colour.
forms::Font FontOfLook(const ListLook& look, Colour colour, forms::Font base = {});

// Loads the shared look from "par\oknag.par" (global mode, when it holds at
// least 7 bytes) or "par\okna2.par" (per-window keys) and returns the shared
// colours. Values found nowhere keep the value in force.
void LoadWindowLook(std::string_view windowName, Colour& textColour, Colour& background);

}  // namespace zido
