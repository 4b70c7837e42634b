/*
 * Runs a modal list of radio buttons in which the user picks one item, and holds the result store,
 * position keys and look that the dialogs share. ChooseFromList merges the caller's items with the
 * stored switched-off marks, lays them out, builds one control per non-empty text and blocks in
 * ShowModal. Keys, the button and double clicks first read the checked control into current_, then
 * Choose copies it to g_chosen_item, which ChooseFromList turns into the return value, the stored
 * index and entry 1 of the results. Window and item numbers persist through ParGet and ParSet, so
 * a list reopens where it was left.
 */
#include "ui/dialogs/Vyber_.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/button.h"
#include "platform/forms/form_layout.h"
#include "platform/forms/panel.h"
#include "platform/forms/radio_button.h"
#include "platform/forms/scroll_bar.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "ui/dialogs/Blik.h"
#include "ui/base/FormHelpers.h"
#include "ui/dialogs/Volby.h"
#include "ui/base/Look.h"
#include "ui/base/Manual.h"

namespace zido {

namespace {

// Keyed by the first 15 characters of the caption plus " VyberIndex".
constexpr std::string_view kIndexFile = "par\\VYBER.IDX";
// Keyed by the whole caption, unlike the index, so lists that share their first 15 characters
// still keep separate switched-off items.
constexpr std::string_view kSwitchedOffFile = "par\\VYBER.PAR";
// The caption of the options dialog that edits the switched-off items.
constexpr std::string_view kSwitchedOffEditor = "Označ zakázané klapky"_cpv;
// Positions the switched-off text is written with at least.
constexpr int kSwitchedOffWidth = 40;
constexpr forms::Colour kChoiceColour = 0xEFEFFF;

// Set above 0 in Choose alone and put back to 0 on opening, on activation and at the start of each
// key event. A value above 0 after ShowModal therefore means a confirmed choice.
int g_chosen_item = 0;
// Shared by the dialogs: a choice list rewrites entry 1 and leaves entries 2 to 60 as an earlier
// dialog set them.
std::array<std::string, kDialogPlaces> g_results;

// Cuts towards zero: at scale 1.25 and cell height 18, row 2 starts at 1.25 * 3 * 18 = 67.5, which
// becomes 67.
int TruncChoice(double v) { return static_cast<int>(std::trunc(v)); }

int Length(const std::string& s) { return static_cast<int>(s.size()); }

// The text of 1-based characters from..from+n-1 that exist.
std::string CopyText(std::string_view s, int from, int n) {
    // The start is checked here because substr throws when it lies past the end; a count that runs
    // past the end is simply cut. From " A", characters 2 and 3 give "A".
    if (from < 1 || from > static_cast<int>(s.size()) || n <= 0) return {};
    return std::string(s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(n)));
}

// An empty text is a gap in the numbering, not the end of the list. The range test comes first, so
// 0 or a stored number out of range can be passed in.
bool ItemExists(const std::array<ChoiceItem, kDialogPlaces>& items, int item) {
    return item >= 1 && item <= kDialogPlaces && !items[item - 1].text.empty();
}

bool ItemUsable(const std::array<ChoiceItem, kDialogPlaces>& items, int item) {
    return ItemExists(items, item) && items[item - 1].state == ItemState::kUsable;
}

// Returns 0 for a list without texts, a number that ItemExists and ItemControl both reject.
int FirstItem(const std::array<ChoiceItem, kDialogPlaces>& items) {
    for (int i = 1; i <= kDialogPlaces; ++i)
        if (ItemExists(items, i)) return i;
    return 0;
}

}  // namespace

// Stands in for a missing help operation, since calling an empty std::function throws.
void NoHelp(int, std::string&) {}

int ChosenItem() { return g_chosen_item; }

const std::string& DialogResults(int entry) {
    // Static, because the function returns a reference that must outlive the call. The reference
    // to a real entry shows later writes too, so a caller that needs the text past the next dialog
    // must copy it.
    static const std::string kNone;
    if (entry < 1 || entry > kDialogPlaces) return kNone;
    return g_results[entry - 1];
}

void SetDialogResults(int entry, std::string text) {
    if (entry < 1 || entry > kDialogPlaces) return;
    g_results[entry - 1] = std::move(text);
}

// Looks the hand-overs up on each call, so a unit that registers after the window was built is
// still found. Callers must test a function before calling it, as KeyDown does.
DialogSupport CurrentDialogSupport() {
    DialogSupport support;
    if (const auto* calculator = Modules().Find(handover::kDialogCalculator)) support.calculator = *calculator;
    if (const auto* print = Modules().Find(handover::kPrintWindow)) support.print_window = *print;
    return support;
}

DialogLook CurrentDialogLook() {
    const ListLook& shared = ListWindowLook();
    DialogLook look;
    look.cell_width = shared.CellWidth;
    look.cell_height = shared.CellHeight;
    look.scale = DisplayScale();
    look.global_look = GlobalLook();
    look.font = FontOfLook(shared, shared.TextColour);
    return look;
}

// Captions that agree in their first 15 characters share position and index keys. A shorter
// caption is taken whole.
std::string CaptionPrefix(std::string_view caption) { return std::string(caption.substr(0, 15)); }

int ReadPositionKey(std::string_view key) { return StrToIntLoose(ParGet(kWindowKeyFile, key)); }

void WritePositionKey(std::string_view key, int pixels) {
    ParSet(kWindowKeyFile, key, FormatNum("@@@@@@", Real48(static_cast<long double>(pixels))));
}

void LimitToWorkArea(int& left, int& top) {
    WorkArea area = WorkAreaSize();
    // Leaves 100 pixels to the right of the left edge: in an area 800 wide, 750 becomes 700. Small
    // or negative positions pass unchanged.
    left = std::min(left, area.width - 100);
    top = std::min(top, area.height - 100);
}

// Each edge is replaced on its own: cell place (80, 90) with a kept left of 300 and no kept top
// gives (300, 90). The kept values are returned as read, before the limit is applied.
DialogPlace PlaceDialog(int left, int top, std::string_view left_key, std::string_view top_key) {
    DialogPlace place{left, top, ReadPositionKey(left_key), ReadPositionKey(top_key)};
    if (place.kept_left > 0) place.left = place.kept_left;
    if (place.kept_top > 0) place.top = place.kept_top;
    LimitToWorkArea(place.left, place.top);
    return place;
}

forms::Button& AddOkButton(forms::Form& window, int left) {
    auto& button = window.Add<forms::Button>("F2Klapka");
    button.SetCaption("F2-OK");
    // As wide as its caption between its brackets: a narrower button would
    // show it cut.
    button.SetBounds(left, 8, static_cast<int>(button.Caption().size() + 2) * forms::kCellWidth, 18);
    return button;
}

void ApplyCommonFont(forms::Form& window, const DialogLook& look) {
    if (!look.global_look) return;
    // The window's own font is read, changed and written back, so that attributes not listed here,
    // such as the colour, stay as they were.
    forms::Font font = window.GetFont();
    font.name = look.font.name;
    font.size = look.font.size;
    font.bold = look.font.bold;
    font.italic = look.font.italic;
    window.SetFont(font);
}

void RefuseTooManyItems(std::string_view caption) { BeepMessage(std::string(caption) + " - příliš mnoho parametrů"_cp); }

void ShowDialogManual(std::string_view name) { fHint().ShowManual(ProgPath("\\NAVODY\\"), name); }

std::array<std::string, kDialogPlaces> MarkSwitchedOff(const std::vector<std::string>& items,
                                                       std::string_view switched_off) {
    // Positions match item numbers: items "Red", "Blue" with the text " -" give "Red", "-Blue".
    // Places beyond the given items stay empty, and marks standing there do nothing.
    std::array<std::string, kDialogPlaces> out;
    for (std::size_t i = 0; i < items.size() && i < out.size(); ++i) out[i] = items[i];
    for (std::size_t i = 0; i < switched_off.size() && i < out.size(); ++i)
        if (switched_off[i] == '-' && !out[i].empty() && out[i][0] != '-') out[i] = "-" + out[i];
    return out;
}

// The marker is overwritten, not removed, so the text keeps its length: "-Blue" becomes " Blue"
// switched off, "*Blue" becomes " Blue" usable. A lone "-" becomes a blank, which is not empty and
// so still counts as an item.
ChoiceItem ReadChoiceMarker(std::string_view text) {
    ChoiceItem item{std::string(text), ItemState::kUsable};
    if (item.text.empty()) return item;
    if (item.text[0] == '-') item.state = ItemState::kSwitchedOff;
    if (item.text[0] == '-' || item.text[0] == '*') item.text[0] = ' ';
    return item;
}

// With items 1 to 5 of which 3 is switched off, a remembered 3 opens on 2, and a remembered 0 or 9
// on 1. The result can be a switched-off item when none is usable, which is why Choose tests
// again, and it is 0 for an empty list.
int RememberedChoice(int remembered, const std::array<ChoiceItem, kDialogPlaces>& items) {
    int first = FirstItem(items);
    int item = ItemExists(items, remembered) ? remembered : first;
    if (ItemUsable(items, item)) return item;
    for (int i = 2; i <= kDialogPlaces; ++i)
        if (ItemUsable(items, i)) return i;
    return first;
}

// With cell height 18 and scale 1, row 1 starts at 36, below the button that ends at 26. Each top
// is computed from the row number, so cut fractions do not add up down the list.
int ChoiceRowTop(int row, const DialogLook& look) { return TruncChoice(look.scale * (row + 1) * look.cell_height); }

// Adds four cell heights to the top of the last row: 10 rows at cell height 18 and scale 1 give 72
// + 198 = 270.
int ChoiceHeightForRows(int rows, const DialogLook& look) {
    return TruncChoice(look.scale * 4 * look.cell_height + ChoiceRowTop(rows, look));
}

ChoiceLayout LayOutChoices(const std::array<ChoiceItem, kDialogPlaces>& items, int caption_length,
                           const DialogLook& look, int room_width) {
    // Starting from the caption's length keeps the window wide enough for its title even when all
    // items are short.
    int w1 = caption_length, w2 = 0;
    bool second_column = false;
    for (int i = 1; i <= kDialogPlaces; ++i) {
        int len = Length(items[i - 1].text);
        if (i <= 30) {
            w1 = std::max(w1, len);
        } else {
            w2 = std::max(w2, len);
            second_column = second_column || len > 0;
        }
    }
    ChoiceLayout layout;
    // Texts of at most 20 and 15 characters with cells 8 wide at scale 1 need (20 + 15 + 12) * 8 =
    // 376 pixels side by side. If the room is less, stacking needs (20 + 7) * 8 = 216.
    layout.width = TruncChoice(look.scale * look.cell_width * (w1 + w2 + (second_column ? 12 : 7)));
    const bool stacked = second_column && layout.width > room_width;
    if (stacked) layout.width = TruncChoice(look.scale * look.cell_width * (std::max(w1, w2) + 7));
    layout.height = 80;
    int last_row = 0;
    for (int i = 1; i <= kDialogPlaces; ++i) {
        const std::string& text = items[i - 1].text;
        // A gap gets no control, but its row stays blank because rows follow item numbers, not the
        // count of texts.
        if (text.empty()) continue;
        ItemPlace place;
        place.item = i;
        // Column 2 starts level with item 11 of column 1 and runs on below
        // it, so that items 51 to 60 do not fall on items 31 to 40.
        place.row = i <= 30 || stacked ? i : i - 20;
        place.top = ChoiceRowTop(place.row, look);
        place.left = i <= 30 || stacked ? look.cell_width : TruncChoice(look.scale * (w1 + 5) * look.cell_width);
        place.height = look.cell_height;
        // One cell more than the text and its mark need in the platform's
        // font: a character cell of the window model shows the mark wider.
        place.width = TruncChoice(look.scale * (Length(text) + 3) * look.cell_width) + forms::kCellWidth;
        // The maximum is needed because the last item need not stand lowest: with items 1 to 31 in
        // two columns, item 31 is in row 11 and item 30 in row 30.
        last_row = std::max(last_row, place.row);
        layout.places.push_back(place);
    }
    if (last_row > 0) layout.height = ChoiceHeightForRows(last_row, look);
    // The window model's frame takes a cell on either side, where the
    // platform's is a line: the widest item would end on the right frame,
    // where it reads as cut. A blank cell stands between them.
    int right = 0;
    for (const ItemPlace& p : layout.places) right = std::max(right, p.left + p.width);
    layout.width = std::max(layout.width, right + forms::kCellWidth + forms::kFrameWidth);
    return layout;
}

// Steps by item number, not by position on the screen: Down from 30 leads to 31, at the head of
// column 2.
int StepChoice(int from, Step step, const std::array<ChoiceItem, kDialogPlaces>& items) {
    int item = from;
    // One round at most: with no other usable item the stepping stays put.
    for (int k = 0; k < kDialogPlaces; ++k) {
        // Numbers run from 1, hence the shift: next after 60 is 60 % 60 + 1 = 1, and previous to 1
        // is (1 + 58) % 60 + 1 = 60.
        item = step == Step::kNext ? item % kDialogPlaces + 1 : (item + kDialogPlaces - 2) % kDialogPlaces + 1;
        if (item == from) break;
        if (ItemUsable(items, item)) return item;
    }
    return from;
}

std::string MarkPositions(const std::vector<int>& items, int length, char mark) {
    // A negative length gives an empty text, and item numbers outside 1 to length are skipped.
    // Items 2 and 5 with length 6 mark the second and fifth of six characters.
    std::string text(static_cast<std::size_t>(std::max(0, length)), ' ');
    for (int item : items)
        if (item >= 1 && item <= length) text[static_cast<std::size_t>(item - 1)] = mark;
    return text;
}

// Makes the parts that last for the program's run and connects the handlers once; the radio
// buttons are made anew for each list in Build.
TfVyber::TfVyber() : Form("fVyber") {
    SetCaption("fVyber");
    SetKeyPreview(true);
    help_ = NoHelp;
    view_ = &Add<forms::Panel>("pPolozky");
    bar_ = &view_->Add<forms::ScrollBar>("sbPolozky");
    bar_->SetTabStop(false);
    bar_->Hide();
    // The bar counts from 0 and ScrollTo from row 1. ScrollTo sets the bar in turn, and its test
    // for an unchanged scroll ends that circle.
    bar_->OnChange([this] { ScrollTo(bar_->Position() + 1); });
    f2_ = &AddOkButton(*this, 10);
    f2_->OnClick([this] {
        // A mouse click on an item changes the checked control but not current_, so the selection
        // is read before choosing.
        current_ = SelectedItem();
        Choose();
    });

    OnKeyDown([this](int& key, forms::ShiftState shift) { KeyDown(key, shift); });
    OnKeyPress([this](char& ch) { KeyPress(ch); });
    OnActivate([] { g_chosen_item = 0; });
    OnShow([this] {
        if (forms::RadioButton* c = ItemControl(current_)) c->SetFocus();
    });
    // Position keys are saved here, while the caption and bounds are still those of the closing
    // list.
    OnClose([this](forms::CloseAction&) {
        FreeItems();
        SaveKeys();
    });
    auto background = [this](forms::MouseButton button, forms::ShiftState shift, int, int) {
        if (button == forms::MouseButton::kRight && shift.ctrl) EditSwitchedOff();
    };
    OnMouseDown(background);
    // The panel covers the item area, so it gets the same handler as the form: Ctrl with the right
    // button works on either.
    view_->OnMouseDown(background);
}

TfVyber::~TfVyber() = default;

forms::RadioButton* TfVyber::ItemControl(int item) const { return ControlAt(controls_, item); }

void TfVyber::FreeItems() { FreeControls(*view_, controls_); }

// The order matters: bounds before Build, which keeps left and top; Build before the remembered
// item, which needs items_ and the controls; all of it before ShowModal, which returns when the
// window closes.
int TfVyber::ChooseFromList(int column, int row, const DialogHelp& help, const std::vector<std::string>& items,
                            std::string_view caption) {
    look_ = CurrentDialogLook();
    const DialogLook& look = look_;
    ApplyCommonFont(*this, look);
    g_chosen_item = 0;
    count_ = 0;
    if (items.size() > static_cast<std::size_t>(kDialogPlaces)) {
        RefuseTooManyItems(caption);
        return 0;
    }
    FreeItems();
    help_ = help ? help : DialogHelp(NoHelp);
    SetCaption(std::string(caption));
    switched_off_ = ParGet(kSwitchedOffFile, caption);
    std::array<std::string, kDialogPlaces> marked = MarkSwitchedOff(items, switched_off_);

    std::string prefix = CaptionPrefix(caption);
    // Cells count from 1: column 11, row 3 with cells of 8 x 18 give (80, 36), used where no
    // position is kept.
    DialogPlace place = PlaceDialog((column - 1) * look.cell_width, (row - 1) * look.cell_height,
                                    prefix + " VyberLeft", prefix + " VyberTop");
    remembered_left_ = place.kept_left;
    remembered_top_ = place.kept_top;
    SetBounds(place.left, place.top, Width(), 80);

    for (int i = 0; i < kDialogPlaces; ++i) items_[i] = ReadChoiceMarker(marked[i]);
    SetColor(kChoiceColour);
    Build();
    // Without any text no window is opened. Past this point at least one item exists, so the
    // control of current_ below cannot be null.
    if (count_ == 0) {
        SetDialogResults(1, "  ");
        return 0;
    }
    // Items take tab orders 0 to 59 by number, which puts the button behind them all.
    f2_->SetTabOrder(kDialogPlaces);

    int remembered = StrToIntLoose(ParGet(kIndexFile, prefix + " VyberIndex"));
    current_ = RememberedChoice(remembered, items_);
    // The checked control is the record of the selection that SelectedItem reads back on each key
    // or click.
    ItemControl(current_)->SetChecked(true);
    KeepInView(current_);

    ShowModal();
    FreeItems();

    if (g_chosen_item > 0) {
        // The choice is written at once: the next list opens on it even
        // after a program that was killed before it ended.
        ParSet(kIndexFile, prefix + " VyberIndex", FormatNum("####", Real48(static_cast<long double>(g_chosen_item))));
        ParFlush();
        // items_ keeps its texts after the controls are freed. Character 1 is the marker's place,
        // so " 07 Paper" yields "07".
        SetDialogResults(1, CopyText(items_[static_cast<std::size_t>(g_chosen_item - 1)].text, 2, 2));
    } else {
        SetDialogResults(1, "  ");
    }
    return g_chosen_item;
}

void TfVyber::Build() {
    const DialogLook& look = look_;
    ChoiceLayout layout = LayOutChoices(items_, Length(Caption()), look, WorkAreaSize().width);
    places_ = layout.places;
    count_ = static_cast<int>(places_.size());
    rows_total_ = 0;
    for (const ItemPlace& p : places_) rows_total_ = std::max(rows_total_, p.row);

    // A list taller than the work area shows as many rows as fit and
    // scrolls the rest into view.
    int width = layout.width, height = layout.height;
    rows_shown_ = rows_total_;
    int limit = WorkAreaSize().height;
    if (height > limit && rows_total_ > 1) {
        // Grows from one row while the next still fits: at limit 600, cell height 18 and scale 1,
        // 28 rows need 594 and 29 need 612, so 28 are shown. At least one row is shown even if it
        // does not fit.
        rows_shown_ = 1;
        while (rows_shown_ < rows_total_ && ChoiceHeightForRows(rows_shown_ + 1, look) <= limit) ++rows_shown_;
        height = ChoiceHeightForRows(rows_shown_, look);
        width += 2 * forms::kCellWidth;
    }
    SetBounds(Left(), Top(), width, height);

    int view_top = ChoiceRowTop(1, look);
    // From the top of row 1 to the bottom of the last row shown: 28 rows of 18 at scale 1 give 522
    // + 18 - 36 = 504.
    int view_height = rows_shown_ > 0 ? ChoiceRowTop(rows_shown_, look) + look.cell_height - view_top : 0;
    view_->SetBounds(0, view_top, ClientWidth(), view_height);
    bool scrolls = rows_shown_ < rows_total_;
    bar_->SetVisible(scrolls);
    bar_->SetBounds(view_->Width() - forms::kCellWidth, 0, forms::kCellWidth, view_height);
    bar_->SetMin(0);
    // The same limit as in ScrollTo: 40 rows with 28 in view can scroll by 12.
    bar_->SetMax(std::max(0, rows_total_ - rows_shown_));
    // A page is one row less than the view, so one row stays visible as a reference.
    bar_->SetLargeChange(std::max(1, rows_shown_ - 1));

    for (const ItemPlace& p : places_) {
        const ChoiceItem& item = items_[static_cast<std::size_t>(p.item - 1)];
        auto& rb = view_->Add<forms::RadioButton>("rbVyber" + std::to_string(p.item));
        rb.SetCaption(item.text);
        forms::Font font = rb.GetFont();
        font.colour = forms::kBlack;
        rb.SetFont(font);
        rb.SetTag(p.item);
        rb.SetEnabled(item.state == ItemState::kUsable);
        rb.SetTabOrder(p.item - 1);
        rb.OnDblClick([this] {
            current_ = SelectedItem();
            Choose();
        });
        controls_[static_cast<std::size_t>(p.item - 1)] = &rb;
    }
    // No real scroll is -1, so ScrollTo cannot take its early return. Without this, new controls
    // would get no bounds whenever the previous list was at its top.
    scroll_ = -1;
    ScrollTo(1);
}

void TfVyber::ScrollTo(int first_row) {
    int max_scroll = std::max(0, rows_total_ - rows_shown_);
    int scroll = std::clamp(first_row - 1, 0, max_scroll);
    if (scroll == scroll_) return;
    scroll_ = scroll;
    // Tops in places_ are window pixels; subtracting the top of the first visible row makes them
    // relative to the panel. Scrolled by 12, row 13 has top 252 - 252 = 0.
    int origin = ChoiceRowTop(scroll_ + 1, look_);
    for (const ItemPlace& p : places_)
        if (forms::RadioButton* c = ItemControl(p.item)) c->SetBounds(p.left, p.top - origin, p.width, p.height);
    // Comes after scroll_ is set, so a change event from the bar finds nothing left to do.
    bar_->SetPosition(scroll_);
}

// Scrolls no further than needed: with 28 rows in view from row 1, row 30 calls ScrollTo(3), which
// shows rows 3 to 30.
void TfVyber::KeepInView(int item) {
    auto it = std::find_if(places_.begin(), places_.end(), [item](const ItemPlace& p) { return p.item == item; });
    if (it == places_.end()) return;
    if (it->row <= scroll_) ScrollTo(it->row);
    else if (it->row > scroll_ + rows_shown_) ScrollTo(it->row - rows_shown_ + 1);
}

int TfVyber::SelectedItem() const {
    for (int i = kDialogPlaces; i >= 1; --i)
        if (forms::RadioButton* c = ItemControl(i); c && c->Checked()) return i;
    return FirstItem(items_);
}

// Brings current_ in line with the checked control before a key is handled, since the mouse may
// have moved the selection in between.
void TfVyber::FindCurrent() {
    current_ = SelectedItem();
    forms::RadioButton* c = ItemControl(current_);
    if (!c) return;
    KeepInView(current_);
    if (c->Enabled()) c->SetFocus();
    c->SetChecked(true);
}

void TfVyber::GoTo(int item) {
    current_ = item;
    forms::RadioButton* c = ItemControl(item);
    if (!c) return;
    KeepInView(item);
    c->SetFocus();
    c->SetChecked(true);
}

void TfVyber::Choose() {
    // A switched-off item is never chosen; it is current only when every
    // item of the list is switched off.
    if (!ItemUsable(items_, current_)) return;
    // ChooseFromList reads this number, not the modal result, so it must be set for the choice to
    // count. A refused item sets neither and leaves the dialog open.
    g_chosen_item = current_;
    SetModalResult(forms::ModalResult::kOk);
}

// Handles the keys that have no character; Enter and "q" confirm in KeyPress. Except for Left and
// Right the key ends as 0, also when no case matches it.
void TfVyber::KeyDown(int& key, forms::ShiftState shift) {
    g_chosen_item = 0;
    FindCurrent();
    // Binding the returned value to a const reference keeps it alive until the method ends.
    const DialogSupport& support = CurrentDialogSupport();
    switch (forms::CombinedKeyCode(key, shift)) {
        case forms::kVkEscape:
            SetModalResult(forms::ModalResult::kCancel);
            break;
        case forms::FunctionKey(2):
            Choose();
            break;
        case forms::FunctionKey(9):
            // Opened with start value 0; the calculator's result is not used here.
            if (support.calculator) support.calculator(0);
            break;
        case forms::FunctionKey(10):
            if (support.print_window) support.print_window(*this);
            break;
        case forms::kVkDown:
            GoTo(StepChoice(current_, Step::kNext, items_));
            break;
        case forms::kVkUp:
            GoTo(StepChoice(current_, Step::kPrevious, items_));
            break;
        // The items do not use Left and Right: they move the view of a list
        // wider than the screen, as in every window.
        case forms::kVkLeft:
        case forms::kVkRight:
            return;
        case forms::kCtrlCode + forms::FunctionKey(1):
            if (ItemExists(items_, current_))
                ShowDialogManual(Caption() + items_[static_cast<std::size_t>(current_ - 1)].text);
            break;
        case forms::FunctionKey(1):
            if (ItemExists(items_, current_)) {
                // A copy, because the help operation may change the text through its reference and
                // the list must keep its own.
                std::string text = items_[static_cast<std::size_t>(current_ - 1)].text;
                help_(current_, text);
            }
            break;
        default:
            break;
    }
    key = 0;
}

void TfVyber::KeyPress(char& ch) {
    g_chosen_item = 0;
    // Esc is answered in KeyDown; here it just leaves the choice at 0.
    if (ch == '\x1b') return;
    FindCurrent();
    if (ch == '\r' || ch == 'q') Choose();
}

// Lets the user tick items in the options dialog while this list stays open, then stores the ticks
// and applies them to the visible controls.
void TfVyber::EditSwitchedOff() {
    std::vector<std::string> texts;
    std::vector<int> numbers;
    int last = 0;
    for (const ItemPlace& p : places_) {
        forms::RadioButton* c = ItemControl(p.item);
        if (!c) continue;
        std::string text = " " + c->Caption();
        // Currently switched-off items start ticked. The blank put before the caption guarantees
        // that there is a character to overwrite.
        if (!c->Enabled()) text[0] = '*';
        texts.push_back(text);
        numbers.push_back(p.item);
        last = p.item;
    }
    if (texts.empty()) return;
    // The added texts are empty, and numbers is not extended with them, so the loop over the
    // results ignores those places.
    if (texts.size() < static_cast<std::size_t>(kSwitchedOffWidth)) texts.resize(kSwitchedOffWidth);
    if (!ChooseOptions(10, 10, NoHelp, texts, kSwitchedOffEditor)) return;
    // Position k of the text belongs to the item the k-th option stands
    // for, so that a list with empty places switches off the right items.
    std::vector<int> off;
    // With items 1, 2 and 4 present, a tick on the third option means numbers[2] = 4, so position
    // 4 gets the mark.
    for (std::size_t k = 0; k < numbers.size(); ++k)
        if (DialogResults(static_cast<int>(k) + 1) == "A") off.push_back(numbers[k]);
    // The length reaches at least the last item's number, which keeps the indexing in the loop
    // below in range.
    switched_off_ = MarkPositions(off, std::max(kSwitchedOffWidth, last), '-');
    ParSet(kSwitchedOffFile, Caption(), switched_off_);
    for (int item : numbers) {
        ChoiceItem& it = items_[static_cast<std::size_t>(item - 1)];
        // State and control change together: stepping and choosing go by items_, while focus and
        // the next edit go by the control's Enabled.
        it.state = switched_off_[static_cast<std::size_t>(item - 1)] == '-' ? ItemState::kSwitchedOff : ItemState::kUsable;
        ItemControl(item)->SetEnabled(it.state == ItemState::kUsable);
    }
}

void TfVyber::SaveKeys() {
    std::string prefix = CaptionPrefix(Caption());
    WritePositionKey(prefix + " VyberLeft", Left());
    WritePositionKey(prefix + " VyberTop", Top());
    // Writes 0 when the list was left without a choice. The opening item is read from kIndexFile
    // instead, which keeps the last real choice.
    ParSet(kWindowKeyFile, prefix + " VyberIndex", FormatNum("@@@@@@-", Real48(static_cast<long double>(g_chosen_item))));
}

// Built on the first call and reused afterwards. Since there is one set of controls, a second list
// must not be opened while one is showing: it would free the first one's items.
TfVyber& fVyber() {
    static TfVyber window;
    return window;
}

int ChooseFromList(int column, int row, const DialogHelp& help, const std::vector<std::string>& items,
                   std::string_view caption) {
    return fVyber().ChooseFromList(column, row, help, items, caption);
}

// Writes the key that ChooseFromList reads on opening, so it must be called before the list is
// shown. It also applies to other captions with the same first 15 characters.
void PresetChoice(std::string_view caption, int item) {
    if (item >= 1 && item <= kDialogPlaces)
        ParSet(kIndexFile, CaptionPrefix(caption) + " VyberIndex", FormatNum("####", Real48(static_cast<long double>(item))));
}

}  // namespace zido
