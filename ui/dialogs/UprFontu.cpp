/*
 * Lets the user set the face, height and width of the printer font for each of three line
 * densities, with one key file per density. The combo box picks the density, ShowFile fills the
 * edit fields from its file and StoreShown writes them back on a change of density, on leaving a
 * size field and on closing. selected_ ties the fields to their file, so it has to name the
 * density whose values are on screen whenever StoreShown runs.
 */
#include "ui/dialogs/UprFontu.h"

#include <algorithm>
#include <cctype>

#include "platform/forms/keys.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/StandardDialogs.h"

namespace zido {

namespace {

constexpr char kEnter = 13;
constexpr char kEsc = 27;

// The order must match kPrintFontStems, because an item's index selects the file. The texts also
// serve as keys: DensityOf compares them whole, including the leading blank of the first.
const std::array<std::string, 3>& Densities() {
    static const std::array<std::string, 3> items = {" 80 zn/řádek"_cp, "100 zn/řádek"_cp, "130 zn/řádek"_cp};
    return items;
}

std::string FontFile(std::size_t density) { return std::string(kPrintFontStems[density]) + ".fnt"; }

std::optional<std::size_t> DensityOf(std::string_view item) {
    const auto& items = Densities();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) return i;
    return std::nullopt;
}

}  // namespace

void EnsurePrintFontFiles() {
    // The size of norm.fnt decides for the whole set: when it is too short, the other two files
    // are copied over as well, whatever they hold.
    if (FileSizeRetry("norm.fnt") >= kPrintFontMinBytes) return;
    for (std::string_view stem : kPrintFontStems) {
        const std::string name = std::string(stem) + ".fnt";
        CopyFileOver(ProgPath("\\2\\" + name), name);
    }
}

// "8" and "08" give an empty string, "09" comes back unchanged with its zero, and "100" fails on
// length.
std::string CheckedFontSize(std::string_view text) {
    std::string size = RemoveBlanks(text);
    if (size.empty() || size.size() > 2) return {};
    // std::stoi throws on text without a number, so the digits are checked first. The cast matters
    // for code page letters, whose negative char values isdigit must not get.
    for (char c : size)
        if (!std::isdigit(static_cast<unsigned char>(c))) return {};
    const int value = std::stoi(size);
    return value >= 9 && value <= 99 ? size : std::string();
}

TfFontyTisky::TfFontyTisky()
    : Form("fFontyTisky"),
      Label1(Add<forms::Label>("Label1")),
      Label2(Add<forms::Label>("Label2")),
      Label3(Add<forms::Label>("Label3")),
      Label4(Add<forms::Label>("Label4")),
      ComboBox1(Add<forms::ComboBox>("ComboBox1")),
      Edit3(Add<forms::Edit>("Edit3")),
      Edit1(Add<forms::Edit>("Edit1")),
      Edit2(Add<forms::Edit>("Edit2")) {
    SetCaption("Nastavení velikosti fontů pro tisky"_cp);
    SetClientSize(360, 150);
    SetKeyPreview(true);
    Label1.SetCaption("Počet znaků na řádek"_cp);
    Label1.SetBounds(16, 16, 160, 18);
    ComboBox1.SetStyle(forms::ComboStyle::kDropDownList);
    ComboBox1.SetBounds(200, 14, 140, 21);
    Label2.SetCaption("Název fontu"_cp);
    Label2.SetBounds(16, 52, 160, 18);
    Edit3.SetBounds(200, 50, 140, 21);
    Label3.SetCaption("Výška fontu"_cp);
    Label3.SetBounds(16, 84, 160, 18);
    Edit1.SetBounds(200, 82, 40, 21);
    Label4.SetCaption("Šířka fontu"_cp);
    Label4.SetBounds(16, 116, 160, 18);
    Edit2.SetBounds(200, 114, 40, 21);
    ComboBox1.SetTabOrder(0);
    Edit3.SetTabOrder(1);
    Edit1.SetTabOrder(2);
    Edit2.SetTabOrder(3);

    OnActivate([this] { FormActivate(); });
    ComboBox1.OnChange([this] { ComboBox1Change(); });
    Edit1.OnExit([this] { Edit1Exit(); });
    Edit2.OnExit([this] { Edit2Exit(); });
    Edit3.OnClick([this] { Edit3Click(); });
    // Enter in the face field opens the font choice, as a click does; clearing ch uses up the key.
    Edit3.OnKeyPress([this](char& ch) {
        if (ch != kEnter) return;
        ch = 0;
        ChooseFont();
    });
    OnKeyPress([this](char& ch) {
        if (ch != kEsc) return;
        ch = 0;
        Close();
    });
    OnClose([this](forms::CloseAction&) { StoreShown(); });
}

void TfFontyTisky::FormActivate() {
    ComboBox1.SetItems({Densities().begin(), Densities().end()});
    ComboBox1.SetItemIndex(0);
    selected_ = Densities()[0];
    // The files must be in place before ShowFile reads the first one.
    EnsurePrintFontFiles();
    ShowFile(0);
}

void TfFontyTisky::ComboBox1Change() {
    // Must run while selected_ still names the old density. Going from 80 to 100 characters, the
    // fields are saved to norm.fnt before 12zn.fnt fills them; storing later would put one
    // density's values into another's file.
    StoreShown();
    const std::optional<std::size_t> density = DensityOf(ComboBox1.Text());
    if (!density) return;
    ShowFile(*density);
    selected_ = Densities()[*density];
}

void TfFontyTisky::Edit1Exit() {
    // A rejected entry leaves the field empty, and StoreShown skips empty fields, so the file
    // keeps its last valid height.
    Edit1.SetText(CheckedFontSize(Edit1.Text()));
    StoreShown();
}

void TfFontyTisky::Edit2Exit() {
    Edit2.SetText(CheckedFontSize(Edit2.Text()));
    StoreShown();
}

void TfFontyTisky::Edit3Click() { ChooseFont(); }

void TfFontyTisky::StoreShown() {
    // Before the first activation selected_ matches no item, and nothing is written.
    const std::optional<std::size_t> density = DensityOf(selected_);
    if (!density) return;
    const std::string file = FontFile(*density);
    const std::pair<const char*, const forms::Edit*> fields[] = {
        {"Height", &Edit1}, {"Width", &Edit2}, {"FaceName", &Edit3}};
    for (const auto& [key, edit] : fields)
        if (!edit->Text().empty()) ParSet(file, key, edit->Text());
}

void TfFontyTisky::ShowFile(std::size_t density) {
    const std::string file = FontFile(density);
    Edit1.SetText(ParGet(file, "Height"));
    Edit2.SetText(ParGet(file, "Width"));
    Edit3.SetText(ParGet(file, "FaceName"));
}

void TfFontyTisky::ChooseFont() {
    // The font dialog of the program (handover::kFontDialog).
    forms::Font start = Edit3.GetFont();
    // The dialog starts from the face already entered; of the chosen font just the name is taken.
    // It reaches the file with the next StoreShown, and a cancelled choice leaves the field as it
    // was.
    if (!Edit3.Text().empty()) start.name = Edit3.Text();
    if (std::optional<forms::Font> chosen = AskFont(start)) Edit3.SetText(chosen->name);
}

TfFontyTisky& fFontyTisky() {
    static TfFontyTisky window;
    return window;
}

}  // namespace zido
