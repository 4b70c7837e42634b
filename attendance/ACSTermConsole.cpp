/*
 * Builds the console window in code and wires it to the one shared terminal link, which does the
 * work and owns the log and progress. A button's click calls an operation of the link; the link
 * reports changes through a callback, which copies its log and progress into the controls and
 * repaints. Settings go the other way too: they are loaded before showing and on activation, and
 * stored when one of their edits is left.
 */
#include "attendance/ACSTermConsole.h"

#include <functional>
#include <string>

#include "attendance/ACSterm.h"
#include "attendance/OscPin.h"
#include "platform/forms/keys.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

using forms::kCellHeight;
using forms::kCellWidth;

// The console fits a screen of 80 x 24 cells: its client area is 78 x 21.
constexpr int kColumns = 78;
constexpr int kRows = 21;
// The buttons of the operations: three in a row, each this wide.
constexpr int kButtonCols = 25;
constexpr int kFirstButtonRow = 2;
// The eleven buttons fill rows 2 to 5, three to a row, so the log starts after one blank row; a
// twelfth still fits, and five rows would close the gap.
constexpr int kMemoRow = 7;
constexpr int kMemoRows = 13;

// A control's place in cells of the client area.
void Place(forms::Control& c, int col, int row, int cols, int rows = 1) {
    c.SetBounds(col * kCellWidth, row * kCellHeight, cols * kCellWidth, rows * kCellHeight);
}

}  // namespace

TfACSTermConsole::TfACSTermConsole()
    : Form("ACSTerm"),
      eID(Add<forms::Edit>("eID")),
      eAddress(Add<forms::Edit>("eAddress")),
      ePort(Add<forms::Edit>("ePort")),
      eInstruction(Add<forms::Edit>("eInstruction")),
      Memo1(Add<forms::Memo>("Memo1")),
      ProgressBar1(Add<forms::ProgressBar>("ProgressBar1")) {
    SetCaption("ACSTerm");
    SetKeyPreview(true);
    SetBounds(0, 0, 0, 0);
    SetClientSize(kColumns * kCellWidth, kRows * kCellHeight);

    const struct {
        const char* name;
        const char* caption;
        int col, cols;
    } labels[] = {{"lID", "ID", 0, 2}, {"lAddress", "Adresa", 9, 6}, {"lPort", "Port", 33, 4}};
    for (const auto& l : labels) {
        forms::Label& label = Add<forms::Label>(l.name);
        label.SetCaption(l.caption);
        Place(label, l.col, 0, l.cols);
    }
    Place(eID, 3, 0, 4);
    Place(eAddress, 16, 0, 16);
    Place(ePort, 38, 0, 7);
    Place(eInstruction, 47, 0, 15);
    eInstruction.SetText("#CAL+");
    for (forms::Edit* e : {&eID, &eAddress, &ePort}) e->OnExit([this] { StoreSettings(); });

    // The click handlers run long after this constructor returns. Capturing by reference works
    // because the link is the static object behind fACSTerm(), not a local.
    TfACSTerm& link = fACSTerm();
    forms::Button& posli = Add<forms::Button>("bPosli");
    posli.SetCaption("Posli");
    Place(posli, 64, 0, 14);
    posli.OnClick([this, &link] { link.Posli(eInstruction.Text()); });

    const struct {
        const char* name;
        std::string caption;
        std::function<void()> click;
    } buttons[] = {
        {"bDejCip", "Dej čip"_cp, [&link] { link.DejCip(); }},
        {"bPocitadla", "Precti počitadla"_cp, [&link] { link.PrectiPocitadla(); }},
        {"bNulovani", "Nulování počitadla C6"_cp, [&link] { link.NulovaniC6(); }},
        {"bZapisCas", "ZapisCas", [&link] { link.ZapisCas(); }},
        {"bOperace", "Zápis operací"_cp, [&link] { link.ZapisOperaci(); }},
        {"bOscPin", "Zápis OscPin"_cp, [&link] { link.ZapisOscPin(); }},
        {"bAces", "Zápis přístupů ACES"_cp, [&link] { link.ZapisAces(); }},
        {"bDochazka", "Přečti docházku"_cp, [&link] { link.PrectiDochazku(false); }},
        {"bDochazkaNuluj", "Přečti docházku a nuluj"_cp, [&link] { link.PrectiDochazku(true); }},
        {"bZeSouboru", "PrectiDochZeSouboru", [&link] { link.PrectiDochZeSouboru(); }},
        {"bOscPinShow", "OscPin show", [this] { ShowChipList(); }},
    };
    int i = 0;
    for (const auto& b : buttons) {
        forms::Button& button = Add<forms::Button>(b.name);
        button.SetCaption(b.caption);
        // Button 4 (counting from 0) lands at column 26, row 3. Three buttons and their gaps take
        // 77 of the 78 columns.
        Place(button, (i % 3) * (kButtonCols + 1), kFirstButtonRow + i / 3, kButtonCols);
        button.OnClick(b.click);
        ++i;
    }

    Place(Memo1, 0, kMemoRow, kColumns, kMemoRows);
    Memo1.SetReadOnly(true);
    Place(ProgressBar1, 0, kMemoRow + kMemoRows + 1, kColumns);
    ProgressBar1.SetVisible(false);

    // The log grows and the bar moves while an operation runs.
    link.OnChange([this] {
        ShowLink();
        // An operation runs inside the click handler, so the window is painted here instead of
        // after it returns.
        if (Visible()) Repaint();
    });
    OnActivate([this] { LoadSettings(); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        SetModalResult(forms::ModalResult::kCancel);
    });
}

void TfACSTermConsole::ShowConsole() {
    // The link may already hold lines logged before this window existed, so both halves are filled
    // before the modal loop starts.
    LoadSettings();
    ShowLink();
    ShowModal();
}

void TfACSTermConsole::LoadSettings() {
    const TfACSTerm::Settings s = fACSTerm().LoadSettings();
    eID.SetText(s.id);
    eAddress.SetText(s.address);
    ePort.SetText(s.port);
}

// Address and port are saved under keys carrying the ID: with 2 in the ID edit they go to IPC2 and
// PORT2. The chip list's drive is not written.
void TfACSTermConsole::StoreSettings() {
    TfACSTerm::Settings s = fACSTerm().LoadSettings();
    s.id = CutBlanks(eID.Text());
    s.address = CutBlanks(eAddress.Text());
    s.port = CutBlanks(ePort.Text());
    fACSTerm().SaveSettings(s);
}

void TfACSTermConsole::ShowLink() {
    const std::vector<std::string>& log = fACSTerm().Memo();
    Memo1.SetLines(log);
    // Keeps the newest line in view: five lines put the caret on index 4. An empty log would give
    // -1.
    if (!log.empty()) Memo1.SetCaret(static_cast<int>(log.size()) - 1, 0);
    const TfACSTerm::ProgressBar& p = fACSTerm().Progress();
    // The link's maximum can be 0, so the bar gets at least 1.
    ProgressBar1.SetMax(p.max > 0 ? p.max : 1);
    ProgressBar1.SetPosition(p.position);
    ProgressBar1.SetVisible(p.visible);
}

void TfACSTermConsole::ShowChipList() {
    const std::optional<std::string> path = fACSTerm().ChipListPath();
    // ChipListPath has already told the user that the drive is not set.
    if (!path) return;
    TfOscPin& pins = fOscPin();
    pins.OpenList("=" + *path);
    pins.ShowModal();
    // The uploads and the attendance reading open this same list object, so each OpenList is
    // paired with Finish.
    pins.Finish();
}

TfACSTermConsole& fACSTermConsole() {
    static TfACSTermConsole window;
    return window;
}

}  // namespace zido
