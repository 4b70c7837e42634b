#include "platform/forms/standard_dialogs.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/panel.h"
#include "services/cp.h"

namespace zido::forms {

namespace {

constexpr std::array<NamedColour, kTerminalColourCount> kPalette = {{
    {"Černá"_cpv, 0x000000},
    {"Tmavě červená"_cpv, 0x000080},
    {"Zelená"_cpv, 0x008000},
    {"Olivová"_cpv, 0x008080},
    {"Tmavě modrá"_cpv, 0x800000},
    {"Fialová"_cpv, 0x800080},
    {"Modrozelená"_cpv, 0x808000},
    {"Stříbrná"_cpv, 0xC0C0C0},
    {"Šedá"_cpv, 0x808080},
    {"Červená"_cpv, 0x0000FF},
    {"Světle zelená"_cpv, 0x00FF00},
    {"Žlutá"_cpv, 0x00FFFF},
    {"Modrá"_cpv, 0xFF0000},
    {"Purpurová"_cpv, 0xFF00FF},
    {"Azurová"_cpv, 0xFFFF00},
    {"Bílá"_cpv, 0xFFFFFF},
}};

// Rows of a dialog's lists, so that the dialogs fit a terminal of 24 rows.
constexpr int kListRows = 8;
// The buttons come after every field in the order of the Tab key.
constexpr int kButtonsTabOrder = 50;

int Cells(int n) { return n * kCellWidth; }
int Rows(int n) { return n * kCellHeight; }

std::vector<std::string> ColourNames() {
    std::vector<std::string> names;
    for (const NamedColour& c : kPalette) names.emplace_back(c.name);
    return names;
}

// "F2-OK" (Enter) and "Storno" (Esc) on the row at `top`; F2 anywhere confirms.
void AddButtons(Form& dialog, int top) {
    Button& ok = dialog.Add<Button>("bOK");
    ok.SetCaption("F2-OK");
    ok.SetBounds(Cells(2), top, Cells(7), kCellHeight);
    ok.SetModalResult(ModalResult::kOk);
    ok.SetDefault(true);
    ok.SetTabOrder(kButtonsTabOrder);
    Button& cancel = dialog.Add<Button>("bStorno");
    cancel.SetCaption("Storno");
    cancel.SetBounds(Cells(11), top, Cells(8), kCellHeight);
    cancel.SetModalResult(ModalResult::kCancel);
    cancel.SetCancel(true);
    cancel.SetTabOrder(kButtonsTabOrder + 1);
    dialog.SetKeyPreview(true);
    dialog.OnKeyDown([&dialog](int& key, ShiftState shift) {
        if (key == FunctionKey(2) && !shift.Any()) {
            key = 0;
            dialog.SetModalResult(ModalResult::kOk);
        }
    });
}

// In the middle of the work area.
void Centre(Form& dialog) {
    const Application& app = App();
    dialog.SetLeft(std::max(0, (app.WorkAreaWidth() - dialog.Width()) / 2));
    dialog.SetTop(std::max(0, (app.WorkAreaHeight() - dialog.Height()) / 2));
}

ListBox& AddList(Form& dialog, std::string name, std::vector<std::string> items, int index, int left, int width) {
    ListBox& list = dialog.Add<ListBox>(std::move(name));
    list.SetItems(std::move(items));
    list.SetBounds(left, Rows(1), width, Rows(kListRows));
    list.SetItemIndex(index);
    list.SetTabOrder(0);
    return list;
}

int SizeOf(const std::string& typed, int fallback) {
    std::string digits;
    for (char c : typed)
        if (c >= '0' && c <= '9') digits += c;
        else if (c != ' ') return fallback;
    if (digits.empty() || digits.size() > 3) return fallback;
    const int size = std::stoi(digits);
    return size >= kMinFontSize && size <= kMaxFontSize ? size : fallback;
}

}  // namespace

const std::array<NamedColour, kTerminalColourCount>& TerminalColours() { return kPalette; }

int NearestTerminalColour(Colour colour) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < kTerminalColourCount; ++i) {
        const Colour c = kPalette[static_cast<std::size_t>(i)].colour;
        const long dr = RedOf(c) - RedOf(colour), dg = GreenOf(c) - GreenOf(colour), db = BlueOf(c) - BlueOf(colour);
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) best = i, best_distance = distance;
    }
    return best;
}

std::optional<Colour> ChooseColour(Colour start) {
    Form dialog("fBarva");
    dialog.SetCaption("Barva");
    dialog.SetClientSize(Cells(30), Rows(kListRows + 4));
    ListBox& list = AddList(dialog, "lbBarvy", ColourNames(), NearestTerminalColour(start), Cells(1), Cells(18));
    // The sample shows the selected colour, which a list item cannot.
    Panel& sample = dialog.Add<Panel>("pnVzor");
    sample.SetBounds(Cells(21), Rows(1), Cells(7), Rows(3));
    auto show = [&] {
        if (list.ItemIndex() >= 0) sample.SetColor(kPalette[static_cast<std::size_t>(list.ItemIndex())].colour);
    };
    show();
    list.OnClick(show);
    list.OnDblClick([&dialog] { dialog.SetModalResult(ModalResult::kOk); });
    AddButtons(dialog, Rows(kListRows + 2));
    Centre(dialog);
    dialog.OnShow([&list] { list.SetFocus(); });
    if (dialog.ShowModal() != ModalResult::kOk || list.ItemIndex() < 0) return std::nullopt;
    return kPalette[static_cast<std::size_t>(list.ItemIndex())].colour;
}

const std::vector<std::string>& OfferedFontNames() {
    static const std::vector<std::string> kNames = {"MS Sans Serif",   "Arial",   "Courier New", "Courier",
                                                    "Times New Roman", "Tahoma",  "Verdana",     "Fixedsys",
                                                    "DejaVu Sans",     "DejaVu Sans Mono", "DejaVu Serif"};
    return kNames;
}

std::optional<Font> ChooseFont(const Font& start) {
    std::vector<std::string> names = OfferedFontNames();
    auto found = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return n == start.name; });
    if (found == names.end() && !start.name.empty()) names.insert(names.begin(), start.name);
    const int index = static_cast<int>(
        std::find(names.begin(), names.end(), start.name.empty() ? names.front() : start.name) - names.begin());

    Form dialog("fPismo");
    dialog.SetCaption("Písmo"_cp);
    dialog.SetClientSize(Cells(52), Rows(kListRows + 4));
    Label& name_label = dialog.Add<Label>("lNazev");
    name_label.SetCaption("Název:"_cp);
    name_label.SetBounds(Cells(1), 0, Cells(10), kCellHeight);
    ListBox& list = AddList(dialog, "lbNazev", names, index, Cells(1), Cells(24));

    const int left = Cells(27);
    Label& size_label = dialog.Add<Label>("lVelikost");
    size_label.SetCaption("Velikost:");
    size_label.SetBounds(left, Rows(1), Cells(10), kCellHeight);
    Edit& size = dialog.Add<Edit>("eVelikost");
    size.SetBounds(left + Cells(11), Rows(1), Cells(5), kCellHeight);
    size.SetMaxLength(3);
    size.SetText(std::to_string(start.size));
    size.SetTabOrder(1);
    CheckBox& bold = dialog.Add<CheckBox>("cbTucne");
    bold.SetCaption("Tučné"_cp);
    bold.SetBounds(left, Rows(3), Cells(12), kCellHeight);
    bold.SetChecked(start.bold);
    bold.SetTabOrder(2);
    CheckBox& italic = dialog.Add<CheckBox>("cbKurziva");
    italic.SetCaption("Kurzíva"_cp);
    italic.SetBounds(left, Rows(4), Cells(12), kCellHeight);
    italic.SetChecked(start.italic);
    italic.SetTabOrder(3);
    Label& colour_label = dialog.Add<Label>("lBarva");
    colour_label.SetCaption("Barva:");
    colour_label.SetBounds(left, Rows(6), Cells(7), kCellHeight);
    ComboBox& colour = dialog.Add<ComboBox>("cbBarva");
    colour.SetStyle(ComboStyle::kDropDownList);
    colour.SetItems(ColourNames());
    colour.SetItemIndex(NearestTerminalColour(start.colour));
    colour.SetBounds(left + Cells(7), Rows(6), Cells(17), kCellHeight);
    colour.SetTabOrder(4);
    AddButtons(dialog, Rows(kListRows + 2));
    Centre(dialog);
    dialog.OnShow([&list] { list.SetFocus(); });
    if (dialog.ShowModal() != ModalResult::kOk) return std::nullopt;

    Font chosen = start;
    if (list.ItemIndex() >= 0) chosen.name = list.Text();
    chosen.size = SizeOf(size.Text(), start.size);
    chosen.bold = bold.Checked();
    chosen.italic = italic.Checked();
    // A start colour outside the palette stays unless another is chosen.
    const int picked = colour.ItemIndex();
    if (picked >= 0 && picked != NearestTerminalColour(start.colour))
        chosen.colour = kPalette[static_cast<std::size_t>(picked)].colour;
    return chosen;
}

std::optional<int> ChoosePrinter(const std::vector<std::string>& printers, int current) {
    if (printers.empty()) return std::nullopt;
    int width = 30;
    for (const std::string& p : printers) width = std::max(width, static_cast<int>(p.size()) + 4);
    width = std::min(width, 90);
    Form dialog("fTisk");
    dialog.SetCaption("Tisk");
    dialog.SetClientSize(Cells(width + 2), Rows(kListRows + 4));
    Label& label = dialog.Add<Label>("lTiskarna");
    label.SetCaption("Tiskárna:"_cp);
    label.SetBounds(Cells(1), 0, Cells(12), kCellHeight);
    const int index = current >= 0 && current < static_cast<int>(printers.size()) ? current : 0;
    ListBox& list = AddList(dialog, "lbTiskarny", printers, index, Cells(1), Cells(width));
    list.OnDblClick([&dialog] { dialog.SetModalResult(ModalResult::kOk); });
    AddButtons(dialog, Rows(kListRows + 2));
    Centre(dialog);
    dialog.OnShow([&list] { list.SetFocus(); });
    if (dialog.ShowModal() != ModalResult::kOk || list.ItemIndex() < 0) return std::nullopt;
    return list.ItemIndex();
}

}  // namespace zido::forms
