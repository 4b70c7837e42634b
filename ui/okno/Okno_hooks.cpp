// The virtual operations of the entry dialog with their base behaviour:
// the help message, the manual, the list of stored reports, the appearance
// menu and the operations that descendants fill.
#include <algorithm>

#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/base/Manual.h"
#include "ui/base/StandardDialogs.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/okno/Okno.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

// The limits of the letter size the appearance menu accepts.
constexpr int kMinCellHeight = 10, kMaxCellHeight = 30;
constexpr int kMinCellWidth = 5, kMaxCellWidth = 30;

}  // namespace

void TfOkno::Help(int field) { ShowMessage("Help SOUB" + FormatMask("####", field)); }

void TfOkno::ShowManual(int) { fHint().ShowManual(ProgPath("\\NAVODY\\"), WindowName); }

void TfOkno::ShowSpool(int) { ShowStoredReportsWindow(); }

// The field number is not used, since the look belongs to the whole dialog. A result other than 1
// or 2 changes nothing.
void TfOkno::Appearance(int) {
    const int item = ChooseFromList(10, 10, NoHelp, {"Změna barvy pozadí"_cp, "Změna písma a jeho barvy"_cp},
                                    "Úprava vizáže"_cp);
    if (item == 1) {
        if (std::optional<Colour> colour = AskColour(Background)) {
            SetColor(*colour);
            Background = *colour;
        }
    } else if (item == 2) {
        if (std::optional<forms::Font> font = AskFont(GetFont())) {
            // Start from the current font and copy over just these five attributes, so that its
            // other settings survive.
            forms::Font now = GetFont();
            now.colour = font->colour;
            now.size = font->size;
            now.bold = font->bold;
            now.italic = font->italic;
            now.name = font->name;
            SetFont(now);
            TextColour = font->colour;
            Background = Color();
        }
        // Labels and values alternate, so result 1 is the height and result 2 the width. The sizes
        // are asked for even when the font choice was cancelled.
        const std::vector<std::string> texts = {"Výška písmen"_cp, FormatNum("####", WinCellHeight),
                                                "Šířka písmen"_cp, FormatNum("####", WinCellWidth)};
        if (AskValues(10, 10, NoHelp, texts, "Úprava vizáže"_cp)) {
            // Out-of-range entries are pulled to the nearest limit: a height of 40 becomes 30, a
            // width of 3 becomes 5.
            WinCellHeight = std::clamp(StrToIntLoose(DialogResults(1)), kMinCellHeight, kMaxCellHeight);
            WinCellWidth = std::clamp(StrToIntLoose(DialogResults(2)), kMinCellWidth, kMaxCellWidth);
        }
    }
    // The close event keeps the choices in "par\okna2.par".
}

// Runs on Enter, after FormatField. NavigateFields writes the text back to the edit, and an
// override may set CurrentField to choose the next field.
void TfOkno::FieldAccepted(int, std::string&) {}

// NavigateFields calls this for Tab, Down, Up and F2, but not for Enter.
void TfOkno::FieldExit(int field, std::string& text) {
    for (int i = 1; ValidField(i); ++i) {
        forms::Edit* edit = FieldEdit(i);
        if (!edit) continue;
        // -1 hides the field, 0 shows it disabled, 1 or more lets it be edited.
        const int state = FieldState[static_cast<std::size_t>(i)];
        edit->SetVisible(state != -1);
        edit->SetEnabled(state >= 1);
    }
    // Formatting comes first so that ShowDerived works from the formatted text.
    FormatField(field, text);
    ShowDerived(field, text);
}

// Also called on entering and leaving a field, so an override must bear repeated calls.
void TfOkno::ShowDerived(int, std::string&) {}
void TfOkno::SpareA() {}
// After a function-key hook, NavigateFields moves nowhere unless the hook changed KeyCode.
void TfOkno::FieldF3(int) {}
void TfOkno::FieldF4(int) {}
void TfOkno::FieldF5(int) {}
void TfOkno::FieldF6(int) {}
void TfOkno::FieldF7(int) {}
void TfOkno::FieldF8(int) {}
void TfOkno::FieldF9(int) {}
void TfOkno::FieldF10(int) {}
// FieldKeyDown clears the key after an Alt hook, even an empty one.
void TfOkno::FieldAltF1(int) {}
void TfOkno::FieldAltF2(int) {}
void TfOkno::FieldAltF3(int) {}
void TfOkno::FieldAltF4(int) {}
void TfOkno::FieldAltF5(int) {}
void TfOkno::FieldAltF6(int) {}
void TfOkno::FieldAltF7(int) {}
void TfOkno::FieldAltF8(int) {}
void TfOkno::FieldAltF9(int) {}
void TfOkno::FieldAltF10(int) {}
void TfOkno::SpareB() {}
void TfOkno::FieldCtrlF3(int) {}
void TfOkno::FieldCtrlF4(int) {}
void TfOkno::FieldCtrlF5(int) {}
void TfOkno::FieldCtrlF6(int) {}
void TfOkno::FieldCtrlF7(int) {}
void TfOkno::FieldCtrlF8(int) {}
void TfOkno::SpareC() {}
void TfOkno::KeyCtrlF12(int) {}
void TfOkno::KeyShiftF12(int) {}

}  // namespace zido
