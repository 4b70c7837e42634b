// The shared look of the framework windows and its loading from the key
// files.
#include "ui/base/Look.h"

#include <utility>

#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"

namespace zido {

namespace {

ListLook g_list_look;
ListLook g_entry_look;
bool g_global_look = false;
double g_display_scale = 1.0;

// Keys of the look, in the order the key files give them.
constexpr std::string_view kLookKeys[] = {"VyskaFontu", "SirkaFontu", "FontName", "FontStyle",
                                          "FontSize",   "FontColor",  "FontPaper"};

// Puts one value of the look in force; a cell size that is not a positive
// number (a damaged key file) keeps the size in force, so that no geometry
// ever divides by zero.
void ApplyLookValue(ListLook& look, std::string_view key, const std::string& value) {
    if (key == "VyskaFontu") {
        if (int v = StrToIntLoose(value); v > 0) look.CellHeight = v;
    } else if (key == "SirkaFontu") {
        if (int v = StrToIntLoose(value); v > 0) look.CellWidth = v;
    } else if (key == "FontName") {
        look.FontName = value;
    } else if (key == "FontStyle") {
        look.FontStyle = value;
    } else if (key == "FontSize") {
        look.FontSize = value;
    } else if (key == "FontColor") {
        look.TextColour = static_cast<Colour>(StrToIntLoose(value));
    } else if (key == "FontPaper") {
        look.Background = static_cast<Colour>(StrToIntLoose(value));
    }
}

}  // namespace

ListLook& ListWindowLook() { return g_list_look; }
ListLook& EntryWindowLook() { return g_entry_look; }
bool GlobalLook() { return g_global_look; }
void SetGlobalLook(bool on) { g_global_look = on; }
double DisplayScale() { return g_display_scale; }
void SetDisplayScale(double scale) { g_display_scale = scale > 0 ? scale : 1.0; }

forms::Font FontOfLook(const ListLook& look, Colour colour, forms::Font base) {
    forms::Font font = std::move(base);
    font.name = look.FontName;
    if (int size = StrToIntLoose(look.FontSize); size > 0) font.size = size;
    if (look.FontStyle == "Bold") font.bold = true, font.italic = false;
    else if (look.FontStyle == "Italic") font.bold = false, font.italic = true;
    else if (look.FontStyle == "BoldItalic") font.bold = true, font.italic = true;
    else if (look.FontStyle == "Normal") font.bold = false, font.italic = false;
    font.colour = colour;
    return font;
}

void ResetListLook() {
    g_list_look = ListLook{};
    g_entry_look = ListLook{};
    g_global_look = false;
    g_display_scale = 1.0;
}

void LoadWindowLook(std::string_view windowName, Colour& textColour, Colour& background) {
    ListLook& look = g_list_look;
    look.TextColour = textColour;
    look.Background = background;
    if (FileSizeRetry(kGlobalLookFile) >= 7) {
        for (std::string_view key : kLookKeys) {
            std::string value = ParGet(kGlobalLookFile, key);
            if (!value.empty()) ApplyLookValue(look, key, value);
        }
        g_global_look = true;
    } else {
        for (std::string_view key : kLookKeys) {
            std::string value = ParGet(kWindowKeyFile, key);
            if (value.empty() && !windowName.empty())
                value = ParGet(kWindowKeyFile, std::string(windowName) + " " + std::string(key));
            if (!value.empty()) ApplyLookValue(look, key, value);
        }
        g_global_look = false;
    }
    textColour = look.TextColour;
    background = look.Background;
}

}  // namespace zido
