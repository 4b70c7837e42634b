// The standard dialogs as the windows open them: the colour and font
// dialogs of the appearance menus (F11), the print dialog (the printer
// choice of this station) and the printing of a window as it is shown
// (F10 of the dialogs and of the record edit window).
//
// Each goes through a hand-over of the module registry, so that a test
// puts its own answer in; the program registers the window model's dialogs
// at start (InstallStandardDialogs). A dialog that is not registered counts
// as not confirmed.
#pragma once

#include <optional>
#include <string>

#include "platform/forms/form.h"
#include "platform/forms/look.h"
#include "services/common/Handover.h"

namespace zido {

namespace handover {
// The colour dialog: the colour chosen, nothing when it was not confirmed.
inline constexpr Handover<std::optional<forms::Colour>(forms::Colour start)> kColourDialog{"ColorDialog"};
// The font dialog: the font chosen, nothing when it was not confirmed.
inline constexpr Handover<std::optional<forms::Font>(const forms::Font& start)> kFontDialog{"FontDialog"};
// The print dialog: the name of the printer chosen (made the station's
// printer), nothing when it was not confirmed.
inline constexpr Handover<std::optional<std::string>()> kPrinterDialog{"PrinterDialog"};
// The print dialog; when it is confirmed, the window printed as shown.
inline constexpr Handover<void(forms::Form& window)> kPrintWindow{"PrintWindow"};
}  // namespace handover

std::optional<forms::Colour> AskColour(forms::Colour start);
std::optional<forms::Font> AskFont(const forms::Font& start);
std::optional<std::string> AskPrinter();
// The window printed as shown after the print dialog (F10).
void PrintWindowAsShown(forms::Form& window);

// The style of a font as the key files keep it: "Bold", "Italic",
// "BoldItalic" or "Normal".
std::string FontStyleName(const forms::Font& font);

// Registers the window model's colour, font and print dialogs and the
// printing of a window.
void InstallStandardDialogs();

}  // namespace zido
