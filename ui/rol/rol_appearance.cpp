// The appearance menu of a list window (F11): the look of one window or of
// all windows, kept in "par\okna2.par" or taken from "par\oknag.par"; and
// the windows a list window opens from its keys: the manual (Ctrl+F1) and
// the stored reports (Ctrl+F2).
#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/string_grid.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/base/Look.h"
#include "ui/base/Manual.h"
#include "ui/base/StandardDialogs.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/rol/rol.h"
#include "ui/rol/rol_internal.h"

namespace zido {

namespace {

// The limits of the letter size that the menu accepts.
constexpr int kMinCellHeight = 10, kMaxCellHeight = 30;
constexpr int kMinCellWidth = 5, kMaxCellWidthOne = 20, kMaxCellWidthAll = 30;

// Asks for the letter height and width, prefilled; nothing when left.
bool AskLetterSize(int& height, int& width, int maxWidth) {
    const std::vector<std::string> texts = {"Výška písmen"_cp, FormatNum("####", height), "Šířka písmen"_cp,
                                            FormatNum("####", width)};
    if (!AskValues(10, 10, NoHelp, texts, "Úprava vizáže"_cp)) return false;
    height = std::clamp(StrToIntLoose(DialogResults(1)), kMinCellHeight, kMaxCellHeight);
    width = std::clamp(StrToIntLoose(DialogResults(2)), kMinCellWidth, maxWidth);
    return true;
}

// Erases a key file: what the cache holds of it is written back and
// forgotten first, so that nothing of it comes back later.
void EraseKeyFile(std::string_view file) {
    ParFlush();
    EraseFiles(file);
}

}  // namespace

void TfRol::Appearance(int) {
    const std::vector<std::string> items = {
        "Parametry systému"_cp,
        "Změna barvy pozadí"_cp,
        "Změna písma a jeho barvy"_cp,
        "Změna písma pro všechna okna (barvy zůstávají)"_cp,
        "Návrat k režimu pro každé okno samostatně"_cp,
        "Zmenšení-zvětšení okna na velikost plochy"_cp,
        "Nastavení standardu ORBENA"_cp,
    };
    switch (ChooseFromList(10, 10, NoHelp, items, "Úprava vizáže"_cp)) {
        case 1:
            if (const auto* dialog = Modules().Find(handover::kSystemParameters)) (*dialog)();
            else ShowNotAvailable("Parametry systému"_cp);
            break;
        case 2: {
            std::optional<Colour> colour = AskColour(Background);
            if (!colour) break;
            SetColor(*colour);
            Background = *colour;
            ParSet(kWindowKeyFile, KeyName(" FontPaper"), FormatNum("-@@@@@@@@@@@", static_cast<std::int32_t>(*colour)));
            EraseFiles(kGlobalLookFile);
            SetGlobalLook(false);
            Redraw();
            break;
        }
        case 3: {
            std::optional<forms::Font> font = AskFont(sgRol->GetFont());
            if (font) {
                sgRol->SetFont(*font);
                TextColour = font->colour;
                ParSet(kWindowKeyFile, KeyName(" FontName"), font->name);
                ParSet(kWindowKeyFile, KeyName(" VyskaFontu"), FormatNum("###", WinCellHeight));
                ParSet(kWindowKeyFile, KeyName(" FontSize"), FormatNum("@@@@-", font->size));
                ParSet(kWindowKeyFile, KeyName(" FontStyle"), FontStyleName(*font));
                ParSet(kWindowKeyFile, KeyName(" FontColor"),
                       FormatNum("-@@@@@@@@@@@", static_cast<std::int32_t>(font->colour)));
                ParSet(kWindowKeyFile, KeyName(" FontPaper"),
                       FormatNum("-@@@@@@@@@@@", static_cast<std::int32_t>(sgRol->Color())));
                EraseFiles(kGlobalLookFile);
                SetGlobalLook(false);
            }
            int height = WinCellHeight, width = WinCellWidth;
            if (AskLetterSize(height, width, kMaxCellWidthOne)) {
                WinCellHeight = height;
                WinCellWidth = width;
                ParSet(kWindowKeyFile, KeyName(" VyskaFontu"), FormatNum("###", height));
                ParSet(kWindowKeyFile, KeyName(" SirkaFontu"), FormatNum("###", width));
            }
            SetupGrid();
            break;
        }
        case 4: {
            std::optional<forms::Font> font = AskFont(sgRol->GetFont());
            if (font) {
                sgRol->SetFont(*font);
                TextColour = font->colour;
                Background = sgRol->Color();
                for (const char* suffix : {"", "A"}) {
                    ParSet(kWindowKeyFile, std::string("FontName") + suffix, font->name);
                    ParSet(kWindowKeyFile, std::string("FontSize") + suffix, FormatNum("@@@@-", font->size));
                    ParSet(kWindowKeyFile, std::string("FontStyle") + suffix, FontStyleName(*font));
                }
                EraseFiles(kGlobalLookFile);
                SetGlobalLook(false);
            }
            int height = WinCellHeight, width = WinCellWidth;
            if (AskLetterSize(height, width, kMaxCellWidthAll)) {
                for (const char* suffix : {"", "A"}) {
                    ParSet(kWindowKeyFile, std::string("VyskaFontu") + suffix, FormatNum("###", height));
                    ParSet(kWindowKeyFile, std::string("SirkaFontu") + suffix, FormatNum("###", width));
                }
            }
            LoadWindowLook(WindowName, TextColour, Background);
            break;
        }
        case 5:
            EraseKeyFile(kWindowKeyFile);
            EraseKeyFile(kGlobalLookFile);
            LoadWindowLook(WindowName, TextColour, Background);
            break;
        case 6:
            if (forms::Application* app = forms::CurrentApplication())
                SetBounds(Left(), Top(), app->WorkAreaWidth(), app->WorkAreaHeight());
            break;
        case 7:
            EraseKeyFile(kWindowKeyFile);
            ForceFolders(kGlobalLookFile);
            AppendFileTo(ProgPath("2\\Oknag.par"), kGlobalLookFile);
            // The appended keys are read from the file at the next set-up.
            ParFlush();
            SetGlobalLook(true);
            break;
        default: break;
    }
}

void TfRol::ShowManual(int) { fHint().ShowManual(ProgPath("\\NAVODY\\"), WindowName); }

// The list of stored reports is a window above this one; it is reached
// through its hand-over, and Ctrl+F2 does nothing while none is registered.
void TfRol::ShowSpool(int) { ShowStoredReportsWindow(); }

}  // namespace zido
