// The base list window: its components, the set-up of one use, the end of a
// use.
#include "ui/rol/rol.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/application.h"
#include "platform/forms/form_layout.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "platform/forms/panel.h"
#include "platform/forms/progress_bar.h"
#include "platform/forms/scroll_bar.h"
#include "platform/forms/string_grid.h"
#include "platform/forms/timer.h"
#include "services/common/fileops.h"
#include "services/common/text.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/cp.h"
#include "ui/base/Look.h"
#include "ui/rol/rol_internal.h"

namespace zido {

namespace {

int WorkAreaWidth() {
    forms::Application* app = forms::CurrentApplication();
    return app ? app->WorkAreaWidth() : 1024;
}

int WorkAreaHeight() {
    forms::Application* app = forms::CurrentApplication();
    return app ? app->WorkAreaHeight() : 756;
}

}  // namespace

int ScaledCell(int pixels) { return static_cast<int>(std::trunc(DisplayScale() * pixels)); }

void DrawTextAt(forms::Form& form, int column, int row, Colour background, Colour textColour,
                std::string_view fontName, std::string_view text) {
    // The form has no canvas that keeps what is written on it; a label at
    // the place holds the text instead, one per position.
    int x = static_cast<int>(std::trunc(DisplayScale() * column * CellWidth()));
    int y = static_cast<int>(std::trunc(DisplayScale() * (row - 1) * (CellHeight() + 4)));
    std::string name = "DrawText_" + std::to_string(column) + "_" + std::to_string(row);
    auto* label = form.Find<forms::Label>(name);
    if (!label) label = &form.Add<forms::Label>(name);
    forms::Font font = form.GetFont();
    std::string face = RemoveBlanks(fontName);
    if (!face.empty()) font.name = face;
    font.colour = textColour;
    label->SetFont(font);
    label->SetColor(background);
    label->SetText(std::string(text));
    label->SetBounds(x, y, label->Width(), label->Height());
}

std::string StatusLineText(int rowCount, int currentRow, int markedCount) {
    return FormatNum("#######", rowCount) + "/" + FormatNum("#######", currentRow) + "  Vybráno:"_cp +
           FormatNum("######", markedCount);
}

std::vector<int> ParseGridWidths(std::string_view saved, int columns) {
    std::vector<int> widths;
    for (int c = 0; c < columns; ++c) {
        std::size_t at = static_cast<std::size_t>(c) * 3;
        std::string_view part = at < saved.size() ? saved.substr(at, 3) : std::string_view();
        int w = StrToIntLoose(part);
        widths.push_back(w < 1 || w > 999 ? 200 : w);
    }
    return widths;
}

std::string FormatGridWidths(const std::vector<int>& widths) {
    std::string out;
    for (int w : widths) out += FormatNum("@@@", w);
    return out;
}

// ---------------------------------------------------------------------------

TfRol::TfRol(std::string name) : forms::Form(std::move(name)) {
    SetKeyPreview(true);
    ColumnTitles.assign(281, std::string());
    ColumnTexts.assign(528, std::string());

    sgRol = &Add<forms::StringGrid>("sgRol");
    sgRol->SetRowSelect(true);
    sgRol->SetFixedCols(1);
    sgRol->SetFixedRows(1);
    sgRol->SetMarkColumn(0);
    lhled = &Add<forms::Label>("lhled");
    lhled->SetCaption("Najdi [F3]");
    eHled = &Add<forms::Edit>("eHled");
    eHled->SetEnabled(false);
    eHled->SetTabStop(false);
    lKolik = &Add<forms::Label>("lKolik");
    // The status line is as wide from the start as it always is: what
    // stands beside it is placed by its end.
    lKolik->SetCaption(StatusLineText(0, 0, 0));
    lHelp = &Add<forms::Edit>("lHelp");
    lHelp->SetReadOnly(true);
    lHelp->SetTabStop(false);
    // The keys of the list: where the window is narrower than their line,
    // they go on in the free rows above it (or at the foot of the view).
    lHelp->SetKeyHelp(true);
    ScrollBar1 = &Add<forms::ScrollBar>("ScrollBar1");
    ScrollBar1->SetTabStop(false);
    // The bar's position is the current row, counted from 1: the first row
    // puts the thumb on the first cell of the track, the last row on the
    // last, however few rows the list has.
    ScrollBar1->SetMin(1);
    static constexpr const char* kItemNames[11] = {"A1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "i1", "j1", "k1"};
    for (int i = 0; i < 11; ++i) {
        PopupItems[i] = &PopupMenu1.Add(kItemNames[i], std::string(1, static_cast<char>('a' + i)));
        PopupItems[i]->SetVisible(false);
    }
    Panel = &Add<forms::Panel>("Panel");
    Panel->SetVisible(false);
    Image = &Panel->Add<forms::Image>("Image");
    Image->SetStretch(true);
    MemoText = &Panel->Add<forms::Memo>("MemoText");
    MemoText->SetVisible(false);
    Panel1 = &Add<forms::Panel>("Panel1");
    Panel1->SetVisible(false);
    LabSrt = &Panel1->Add<forms::Label>("LabSrt");
    BarSrt = &Panel1->Add<forms::ProgressBar>("BarSrt");
    TimerError = std::make_unique<forms::Timer>(*this);
    TimerSerPera = std::make_unique<forms::Timer>(*this);

    sgRol->OnKeyDown([this](int& key, forms::ShiftState shift) { sgRolKeyDown(key, shift); });
    sgRol->OnKeyPress([this](char& ch) { sgRolKeyPress(ch); });
    sgRol->OnMouseDown([this](forms::MouseButton b, forms::ShiftState s, int x, int y) { sgRolMouseDown(b, s, x, y); });
    sgRol->OnClick([this] { sgRolClick(); });
    sgRol->OnDblClick([this] { sgRolDblClick(); });
    ScrollBar1->OnChange([this] { ScrollBar1Change(); });
    ScrollBar1->OnKeyDown([this](int& key, forms::ShiftState shift) { ScrollBar1KeyDown(key, shift); });
    lHelp->OnEnter([this] { lHelpEnter(); });
    // A search label given another caption (a window's own word for what it
    // finds) moves the search box and the status line beside its end.
    lhled->OnResize([this] { PlaceSearchLine(lhled->Top()); });
    eHled->OnKeyDown([this](int& key, forms::ShiftState shift) { eHledKeyDown(key, shift); });
    Image->OnMouseDown([this](forms::MouseButton b, forms::ShiftState s, int x, int y) { ImageMouseDown(b, s, x, y); });
    Image->OnDblClick([this] { ImageDblClick(); });
    MemoText->OnMouseDown(
        [this](forms::MouseButton b, forms::ShiftState s, int x, int y) { MemoTextMouseDown(b, s, x, y); });
    OnResize([this] { FormResize(); });
    OnScreenResize([this] { ScreenResized(); });
    OnClose([this](forms::CloseAction&) { FormClose(); });
}

TfRol::~TfRol() = default;

void TfRol::Setup(int left, int top, int right, int bottom, int rowCount, int currentRow, std::string title,
                  std::string helpText, Colour background, Colour textColour) {
    setting_up_ = true;
    // 1. The grid at the corner, the window's name, the reserved lines.
    sgRol->SetBounds(0, 0, sgRol->Width(), sgRol->Height());
    WindowName = Name();
    if (ExtraLines < 0 || ExtraLines > 30) ExtraLines = 0;
    Title = std::move(title);

    // 2. The user part of the caption, once per window object.
    const std::string kUserPart = " Uživatel:"_cp;
    if (!Settings().UserCode.empty() && Caption().find(kUserPart) == std::string::npos)
        SetCaption(Caption() + kUserPart + Settings().UserCode + " " + UserNameOf(Settings().UserCode));

    // 3. The state of the use.
    TopOffset = 0;
    CurrentRow = currentRow;
    RowCount = std::max(0, rowCount);
    FirstColumn = 1;
    CharOffset = 1;
    ScrollBar1->SetMax(std::max(RowCount, ScrollBar1->Min()));
    Background = background;
    TextColour = textColour;
    CellLeft = left;
    CellTop = top;
    CellRight = right;
    CellBottom = bottom;
    HelpText = std::move(helpText);
    VisibleRows = bottom - top + 1;
    ShownRows = std::min(VisibleRows, RowCount);
    BlockStart = 0;
    BlockEnd = 0;
    MarkedCount = 0;
    EditMode = false;
    DigitMode = false;
    NoWrapSearch = false;
    JumpDigits.clear();
    MarkBitmap.Allocate();

    // 4. The look.
    LoadWindowLook(WindowName, TextColour, Background);
    const ListLook& look = ListWindowLook();
    sgRol->SetFont(FontOfLook(look, TextColour, sgRol->GetFont()));
    sgRol->SetColor(Background);
    WinCellWidth = look.CellWidth;
    WinCellHeight = look.CellHeight;

    // 5. The default geometry, the kept one, the least size, the work area.
    int px_left = (left - 1) * WinCellWidth;
    int px_top = (top - 1) * WinCellHeight;
    int px_width = (right - left + 1) * WinCellWidth;
    int px_height = (bottom - top + 8) * WinCellHeight;
    auto kept = [this](std::string_view key, int& value) {
        if (int v = StrToIntLoose(ParGet(kWindowKeyFile, KeyName(key))); v > 0) value = v;
    };
    kept(" Left", px_left);
    kept(" Top", px_top);
    kept(" Width", px_width);
    kept(" Height", px_height);
    px_height = std::max(px_height, kMinWindowHeight);
    px_width = std::max(px_width, kMinWindowWidth);
    if (WorkAreaWidth() - 100 < px_left) px_left = WorkAreaWidth() - 100;
    if (WorkAreaHeight() - 100 < px_top) px_top = WorkAreaHeight() - 100;
    wanted_width_ = px_width;
    wanted_height_ = px_height;
    SetBounds(px_left, px_top, Width(), Height());
    FitToScreen();

    // 6. What fits the window.
    VisibleRows = FittingRows();
    VisibleColumns = Width() / std::max(1, ScaledCell(WinCellWidth));

    // 8. The search box, the status line and their colours (the saved
    // column widths of step 7 are applied by SetupGrid below).
    PlaceSearchLine(SearchLineTop());
    forms::Font form_font = GetFont();
    eHled->SetFont(form_font);
    lhled->SetFont(form_font);
    ScrollBar1->SetTop(lhled->Top());
    forms::Font status_font = form_font;
    status_font.colour = ScrambleSwitch() ? forms::kRed : TextColour;
    lKolik->SetFont(status_font);
    forms::Font label_font = form_font;
    label_font.colour = TextColour;
    lhled->SetFont(label_font);
    SetColor(Background);

    // 9. The grid, and nothing of the panes.
    setting_up_ = false;
    SetupGrid();
    PicturesOn = false;
    Panel->SetVisible(false);
    ScrollByChars = false;

    // 10. The row the window was left at.
    int index = StrToIntLoose(ParGet(kWindowKeyFile, KeyName(" Index")));
    if (index >= 1 && index <= RowCount) GoToRow(index, static_cast<int>(RowPlacement::kBottom));

    // 11. The panes where they were left.
    int il = Panel->Left(), it = Panel->Top(), iw = Panel->Width(), ih = Panel->Height();
    kept(" ImgLeft", il);
    kept(" ImgTop", it);
    kept(" ImgWidth", iw);
    kept(" ImgHeight", ih);
    Panel->SetBounds(il, it, iw, ih);
    int tl = MemoText->Left(), tt = MemoText->Top();
    kept(" TextLeft", tl);
    kept(" TextTop", tt);
    MemoText->SetBounds(tl, tt, MemoText->Width(), MemoText->Height());
    MemoText->SetVisible(false);
}

void TfRol::FitToScreen() {
    // Never larger than the screen: on a small one the list shows the rows
    // that fit and scrolls its columns sideways.
    const int top_row = LeavesTopRow() ? forms::kCellHeight : 0;
    fitted_width_ = std::min(wanted_width_, WorkAreaWidth());
    fitted_height_ = std::min(wanted_height_, WorkAreaHeight() - top_row);
    SetBounds(Left(), Top(), fitted_width_, fitted_height_);
}

int TfRol::SearchLineTop() const {
    return static_cast<int>(std::trunc(DisplayScale() * (VisibleRows + 2.3) * WinCellHeight));
}

void TfRol::LeaveTopRow(bool on) {
    if (LeavesTopRow() == on) return;
    SetLeavesTopRow(on);
    // Fitted anew as on a change of the screen (a window the user gave its
    // size keeps it); the search line follows the rows shown.
    ScreenResized();
    PlaceSearchLine(SearchLineTop());
}

void TfRol::ScreenResized() {
    // A window whose size the user changed keeps it; one that has the size
    // the screen gave it follows the screen.
    if (wanted_width_ <= 0 || Width() != fitted_width_ || Height() != fitted_height_) return;
    const int row = GridRow() + TopOffset;
    FitToScreen();
    if (row >= 1 && row <= RowCount) GoToRow(row, static_cast<int>(RowPlacement::kKeepGridRow));
}

void TfRol::PlaceSearchLine(int top) {
    lhled->SetBounds(0, top, lhled->Width(), lhled->Height());
    eHled->SetBounds(lhled->Width() + kCellPixels, top - 2, 12 * kCellPixels, eHled->Height());
    lKolik->SetBounds(eHled->Left() + eHled->Width() + kCellPixels, top, lKolik->Width(), lKolik->Height());
    if (!line_label_) return;
    const int status_end = lKolik->Left() + lKolik->Width() + kCellPixels;
    int left = std::max(lKolik->Left() + line_label_offset_ * kCellPixels, status_end);
    int label_top = top;
    // A window narrower than the line (a small screen) shows the label
    // whole: moved left up to the status, else on the row under the line
    // when that row is free above the help line (the rows of the grid leave
    // it free).
    const int text = static_cast<int>(line_label_->Text().size()) * kCellPixels;
    const int room = ClientWidth();
    if (LabelGoesUnder()) {
        const int below = top + forms::kCellHeight;
        // A line of text stands on the row of cells that its middle falls in.
        const auto row_of = [](int y, int height) { return (y + height / 2) / forms::kCellHeight; };
        if (row_of(below, lhled->Height()) < row_of(lHelp->Top(), lHelp->Height())) {
            left = lKolik->Left();
            label_top = below;
        }
    } else if (left + text > room) {
        left = room - text;
    }
    line_label_->SetBounds(left, label_top, line_label_width_ * kCellPixels, lhled->Height());
}

bool TfRol::LabelGoesUnder() const {
    if (!line_label_) return false;
    const int status_end = lKolik->Left() + lKolik->Width() + kCellPixels;
    const int left = std::max(lKolik->Left() + line_label_offset_ * kCellPixels, status_end);
    const int text = static_cast<int>(line_label_->Text().size()) * kCellPixels;
    const int room = ClientWidth();
    return left + text > room && room - text < status_end;
}

void TfRol::PlaceOnSearchLine(forms::Label& label, int cellsAfterStatus, int widthCells) {
    line_label_ = &label;
    line_label_offset_ = cellsAfterStatus;
    line_label_width_ = widthCells;
    PlaceSearchLine(lhled->Top());
    // On a narrow window the label takes a row of the grid's.
    FitRows();
}

void TfRol::Finish() {
    if (ActiveOrder > 0) {
        // The order's colour belongs to this use only.
        Background = NaturalBackground;
        sgRol->SetColor(Background);
        ActiveOrder = 0;
    }
    MarkBitmap.Release();
    ParSet(kWindowKeyFile, KeyName(" Index"), FormatNum("@@@@@@", GridRow() + TopOffset));
    if (ColumnCount > 1) {
        std::vector<int> widths;
        for (int c = 0; c <= std::min(ColumnCount, 40); ++c) widths.push_back(sgRol->ColWidth(c));
        // A key file gives back at most 64 characters of a value: the widths
        // of columns 21 and on go to a second key, so that a list of many
        // columns (the payroll-sheet keys, the companies) finds them all at
        // the next use. The first key stays what older stations read.
        const std::string all = FormatGridWidths(widths);
        ParSet(kWindowKeyFile, KeyName(" Gridy"), all.substr(0, kGridyChars));
        ParSet(kWindowKeyFile, KeyName(" Gridy2"), all.size() > kGridyChars ? all.substr(kGridyChars) : "");
    }
}

std::string TfRol::KeptGridWidths() const {
    std::string saved = ParGet(kWindowKeyFile, KeyName(" Gridy"));
    if (saved.size() < kGridyChars) return saved;
    return saved.substr(0, kGridyChars) + ParGet(kWindowKeyFile, KeyName(" Gridy2"));
}

void TfRol::FormClose() {
    // The size the screen cut the window to is the screen's, not the window's.
    const bool fitted = wanted_width_ > 0 && Width() == fitted_width_ && Height() == fitted_height_;
    ParSet(kWindowKeyFile, KeyName(" Left"), FormatNum("@@@@", Left()));
    ParSet(kWindowKeyFile, KeyName(" Top"), FormatNum("@@@@", Top()));
    ParSet(kWindowKeyFile, KeyName(" Width"), FormatNum("@@@@", fitted ? wanted_width_ : Width()));
    ParSet(kWindowKeyFile, KeyName(" Height"), FormatNum("@@@@", fitted ? wanted_height_ : Height()));
}

// ---------------------------------------------------------------------------

void MarkSet::Allocate() { bits_.assign(kCapacity / 8 + 1, 0); }
void MarkSet::Release() { std::vector<std::uint8_t>().swap(bits_); }

void MarkSet::Set(int n) {
    if (n < 0 || n > kCapacity || bits_.empty()) return;
    bits_[n / 8] = static_cast<std::uint8_t>(bits_[n / 8] | (1u << (n % 8)));
}

void MarkSet::Clear(int n) {
    if (n < 0 || n > kCapacity || bits_.empty()) return;
    bits_[n / 8] = static_cast<std::uint8_t>(bits_[n / 8] & ~(1u << (n % 8)));
}

bool MarkSet::Test(int n) const {
    if (n < 0 || n > kCapacity || bits_.empty()) return false;
    return (bits_[n / 8] >> (n % 8)) & 1u;
}

}  // namespace zido
