// The print fonts of the text reports: one small key file for each of the
// three densities (80, 100 and 130 characters a line) in the working
// folder, naming the printer font and its height and width, and the window
// `TfFontyTisky` ("Nastavení velikosti fontů pro tisky") in which the user
// changes them. The files start as copies of the program folder's "\2\".
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/combo_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"

namespace zido {

// The stems of the font files in the order of the densities: "norm.fnt"
// (80 characters a line), "12zn.fnt" (100) and "cond.fnt" (130).
inline constexpr std::array<std::string_view, 3> kPrintFontStems = {"norm", "12zn", "cond"};
// "norm.fnt" shorter than this counts as not set up.
inline constexpr std::int64_t kPrintFontMinBytes = 200;

// Copies the three font files from the program folder's "\2\" into the
// working folder when the working folder's "norm.fnt" is missing or shorter
// than 200 bytes. The report printing calls it before it reads a font.
void EnsurePrintFontFiles();

// A typed font height or width as it is kept: blanks removed (' 1 2' is
// '12'); empty unless it is a whole number of one or two digits from 9 to 99.
std::string CheckedFontSize(std::string_view text);

class TfFontyTisky : public forms::Form {
public:
    TfFontyTisky();

    forms::Label& Label1;  // "Počet znaků na řádek"
    forms::Label& Label2;  // "Název fontu"
    forms::Label& Label3;  // "Výška fontu"
    forms::Label& Label4;  // "Šířka fontu"
    forms::ComboBox& ComboBox1;
    forms::Edit& Edit3;  // FaceName
    forms::Edit& Edit1;  // Height
    forms::Edit& Edit2;  // Width

    void FormActivate();
    void ComboBox1Change();
    void Edit1Exit();
    void Edit2Exit();
    void Edit3Click();

private:
    // Writes the non-empty fields into the file of the density shown.
    void StoreShown();
    // Shows the height, width and face of a density's file.
    void ShowFile(std::size_t density);
    void ChooseFont();

    std::string selected_;  // the density shown, as the combo box's item text
};

// The one print-font window of the program.
TfFontyTisky& fFontyTisky();

}  // namespace zido
