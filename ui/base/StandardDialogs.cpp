#include "ui/base/StandardDialogs.h"

#include <vector>

#include "platform/forms/standard_dialogs.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/printing.h"
#include "ui/base/WindowPicture.h"

namespace zido {

std::optional<forms::Colour> AskColour(forms::Colour start) {
    const auto* dialog = Modules().Find(handover::kColourDialog);
    return dialog ? (*dialog)(start) : std::nullopt;
}

std::optional<forms::Font> AskFont(const forms::Font& start) {
    const auto* dialog = Modules().Find(handover::kFontDialog);
    return dialog ? (*dialog)(start) : std::nullopt;
}

std::optional<std::string> AskPrinter() {
    const auto* dialog = Modules().Find(handover::kPrinterDialog);
    return dialog ? (*dialog)() : std::nullopt;
}

void PrintWindowAsShown(forms::Form& window) {
    if (const auto* print = Modules().Find(handover::kPrintWindow)) {
        // A copy: printing may change the registry.
        auto run = *print;
        run(window);
    }
}

std::string FontStyleName(const forms::Font& font) {
    if (font.bold && font.italic) return "BoldItalic";
    if (font.bold) return "Bold";
    if (font.italic) return "Italic";
    return "Normal";
}

void InstallStandardDialogs() {
    Modules().Register(handover::kColourDialog, [](forms::Colour start) { return forms::ChooseColour(start); });
    Modules().Register(handover::kFontDialog, [](const forms::Font& start) { return forms::ChooseFont(start); });
    Modules().Register(handover::kPrinterDialog, []() -> std::optional<std::string> {
        const std::vector<std::string> printers = StationPrinters();
        const std::optional<int> chosen = forms::ChoosePrinter(printers, CurrentPrinter(printers));
        if (!chosen || !SetDefaultPrinter(printers, *chosen)) return std::nullopt;
        return printers[static_cast<std::size_t>(*chosen)];
    });
    Modules().Register(handover::kPrintWindow, [](forms::Form& window) {
        if (AskPrinter()) PrintWindowPicture(window);
    });
}

}  // namespace zido
