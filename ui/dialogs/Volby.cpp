/*
 * Shows a list of options as check boxes in up to two columns and remembers the ticks under the
 * dialog's caption. ChooseOptions merges the stored marks into the items, splits the marks from
 * the texts, lays out and creates the boxes, and runs the window modally; unless Esc ended it, the
 * ticks go to the dialog results and back to the option file. The key handlers work on the same
 * boxes through controls_ and report a cancel through confirmed_. The boxes live for one use,
 * while the window itself is shared.
 */
#include "ui/dialogs/Volby.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "services/common/keyfiles.h"

namespace zido {

namespace {

constexpr std::string_view kOptionFile = "par\\VOLBY.PAR";
constexpr forms::Colour kDialogColour = 0xEFEFFF;

int TruncOption(double v) { return static_cast<int>(std::trunc(v)); }

// Row 1 starts two scaled cells down: with a scale of 1 and cells 16 high, its top is 32.
int OptionTop(int row, const DialogLook& look) { return TruncOption(look.scale * (row + 1) * look.cell_height); }

}  // namespace

// The star is tested before the minus, so "*-Text" gives a ticked, switched-off option captioned
// "Text". MarkOptions builds that form when it puts a stored star before "-Text".
OptionItem ReadOptionMarkers(std::string_view text) {
    OptionItem item{std::string(text), false, ItemState::kUsable};
    if (!item.text.empty() && item.text[0] == '*') {
        item.ticked = true;
        item.text.erase(0, 1);
    }
    if (!item.text.empty() && item.text[0] == '-') {
        item.state = ItemState::kSwitchedOff;
        item.text.erase(0, 1);
    }
    return item;
}

std::array<std::string, kDialogPlaces> MarkOptions(const std::vector<std::string>& items,
                                                   std::string_view option_text) {
    std::array<std::string, kDialogPlaces> out;
    for (std::size_t i = 0; i < items.size() && i < out.size(); ++i) out[i] = items[i];
    // Character i of the stored text belongs to item i + 1. Characters other than the two marks
    // change nothing, an empty item stays empty and so gets no box, and an item that already
    // starts with the mark does not get it twice.
    for (std::size_t i = 0; i < option_text.size() && i < out.size(); ++i) {
        char mark = option_text[i];
        if ((mark == '-' || mark == '*') && !out[i].empty() && out[i][0] != mark) out[i] = mark + out[i];
    }
    return out;
}

ChoiceLayout LayOutOptions(const std::array<std::string, kDialogPlaces>& widths,
                           const std::array<std::string, kDialogPlaces>& texts, const DialogLook& look) {
    // Both column widths must be known before a place is set, as the second column starts behind
    // the longest item of the first. With a scale of 1, cells 8 wide, w1 = 10 and w2 = 5, the
    // window is 27 * 8 = 216 wide and the second column starts at 16 * 8 = 128.
    int w1 = 0, w2 = 0;
    for (int i = 1; i <= kDialogPlaces; ++i) {
        int len = static_cast<int>(widths[i - 1].size());
        (i <= 30 ? w1 : w2) = std::max(i <= 30 ? w1 : w2, len);
    }
    ChoiceLayout layout;
    layout.width = TruncOption(look.scale * (w1 + w2 + 12) * look.cell_width);
    layout.height = 80;
    for (int i = 1; i <= kDialogPlaces; ++i) {
        // An empty item keeps its number and leaves a gap in its column; the items after it do not
        // move up.
        if (widths[i - 1].empty()) continue;
        ItemPlace place;
        place.item = i;
        // Items 1 to 30 fill the left column; item 31 is row 1 of the right one.
        place.row = i <= 30 ? i : i - 30;
        place.top = OptionTop(place.row, look);
        place.left = i <= 30 ? look.cell_width : TruncOption(look.scale * (w1 + 6) * look.cell_width);
        place.height = TruncOption(look.scale * look.cell_height);
        // One cell more than the platform's font needs: a character cell of
        // the window model shows the box wider.
        place.width = TruncOption(look.scale * (static_cast<int>(texts[i - 1].size()) + 3) * look.cell_width) +
                      forms::kCellWidth;
        // The lowest option of either column sets the height, so that a list
        // whose first column has empty places still shows its second one.
        layout.height = std::max(layout.height, TruncOption(look.scale * (place.top + 4 * place.height)));
        layout.places.push_back(place);
    }
    return layout;
}

TfVolby::TfVolby() : Form("fVolby") {
    SetCaption("fVolby");
    SetKeyPreview(true);
    // Keeps help_ callable at any time, so F1 needs no check; ChooseOptions does the same for an
    // empty help argument.
    help_ = NoHelp;
    f2_ = &AddOkButton(*this, 8);
    f2_->OnClick([this] { SetModalResult(forms::ModalResult::kOk); });
    OnKeyDown([this](int& key, forms::ShiftState shift) { KeyDown(key, shift); });
    OnKeyPress([this](char& ch) { KeyPress(ch); });
    // Ctrl with the right mouse button enables the switched-off options until the dialog closes.
    OnMouseDown([this](forms::MouseButton button, forms::ShiftState shift, int, int) {
        if (button != forms::MouseButton::kRight || !shift.ctrl) return;
        for (forms::CheckBox* c : controls_)
            if (c) c->SetEnabled(true);
    });
    // Every use starts on the first option, also after a use that ended on
    // the button.
    OnShow([this] {
        // Goes on to the next box when one does not take the focus.
        for (forms::CheckBox* c : controls_)
            if (c && c->SetFocus()) return;
    });
    OnClose([this](forms::CloseAction&) {
        // The prefix and key names must match those ChooseOptions passes to PlaceDialog, or the
        // saved position is not found at the next use.
        std::string prefix = CaptionPrefix(Caption());
        WritePositionKey(prefix + " VolbyLeft", Left());
        WritePositionKey(prefix + " VolbyTop", Top());
    });
}

TfVolby::~TfVolby() = default;

forms::CheckBox* TfVolby::OptionControl(int item) const { return ControlAt(controls_, item); }

void TfVolby::FreeOptions() { FreeControls(*this, controls_); }

bool TfVolby::ChooseOptions(int column, int row, const DialogHelp& help, const std::vector<std::string>& items,
                            std::string_view caption) {
    DialogLook look = CurrentDialogLook();
    ApplyCommonFont(*this, look);
    count_ = 0;
    // The arrays below hold kDialogPlaces entries, so a longer list has to be refused before items
    // are copied into them.
    if (items.size() > static_cast<std::size_t>(kDialogPlaces)) {
        RefuseTooManyItems(caption);
        return false;
    }
    FreeOptions();
    help_ = help ? help : DialogHelp(NoHelp);
    SetCaption(std::string(caption));
    std::string prefix = CaptionPrefix(caption);
    // column and row count from 1: column 1 is pixel 0.
    DialogPlace place = PlaceDialog((column - 1) * look.cell_width, (row - 1) * look.cell_height,
                                    prefix + " VolbyLeft", prefix + " VolbyTop");
    remembered_left_ = place.kept_left;
    remembered_top_ = place.kept_top;

    std::array<std::string, kDialogPlaces> given{};
    for (std::size_t i = 0; i < items.size(); ++i) given[i] = items[i];
    // The full caption is the key and the marks go by position, so lists with the same caption
    // share their ticks, and reordering a list moves its ticks to other options.
    option_text_ = ParGet(kOptionFile, caption);
    std::array<std::string, kDialogPlaces> marked = MarkOptions(items, option_text_);
    std::array<OptionItem, kDialogPlaces> options;
    std::array<std::string, kDialogPlaces> shown;
    for (std::size_t i = 0; i < options.size(); ++i) {
        options[i] = ReadOptionMarkers(marked[i]);
        shown[i] = options[i].text;
    }
    // Widths are measured on the items as given, so a restored tick does not change the column
    // layout.
    ChoiceLayout layout = LayOutOptions(given, shown, look);
    SetColor(kDialogColour);
    SetBounds(place.left, place.top, layout.width, layout.height);

    // Ends as the highest item number with a box, because the places come in rising order. It
    // limits how many results are reported and stored.
    int last = 0;
    for (const ItemPlace& p : layout.places) {
        const OptionItem& option = options[static_cast<std::size_t>(p.item - 1)];
        auto& box = Add<forms::CheckBox>("cbVolby" + std::to_string(p.item));
        ++count_;
        box.SetCaption(option.text);
        box.SetChecked(option.ticked);
        box.SetEnabled(option.state == ItemState::kUsable);
        box.SetBounds(p.left, p.top, p.width, p.height);
        forms::Font font = box.GetFont();
        font.colour = forms::kBlack;
        box.SetFont(font);
        box.SetTag(p.item);
        box.SetTabOrder(p.item - 1);
        controls_[static_cast<std::size_t>(p.item - 1)] = &box;
        last = p.item;
    }
    // The boxes use tab positions up to kDialogPlaces - 1, so the button comes after the last of
    // them.
    f2_->SetTabOrder(kDialogPlaces);
    current_ = 1;
    // Must be set before the modal loop, as Esc turns it false there. F2, 'q' and the button leave
    // it true.
    confirmed_ = true;

    ShowModal();

    if (confirmed_) {
        std::vector<int> ticked;
        for (int i = 1; i <= last; ++i) {
            // A gap in the list has no control and is reported as not ticked, so later results
            // keep their item numbers.
            forms::CheckBox* c = OptionControl(i);
            bool on = c && c->Checked();
            SetDialogResults(i, on ? "A" : "");
            if (on) ticked.push_back(i);
        }
        option_text_ = MarkPositions(ticked, last, '*');
        ParSet(kOptionFile, caption, option_text_);
    }
    // The ticks have to be read before this, since the boxes are removed here.
    FreeOptions();
    return confirmed_;
}

// Returns 0 when no option has the focus, for example on the button; the callers use that as
// false.
int TfVolby::FocusedOption() const {
    for (int i = 1; i <= kDialogPlaces; ++i)
        if (forms::CheckBox* c = OptionControl(i); c && c->Focused()) return i;
    return 0;
}

void TfVolby::KeyDown(int& key, forms::ShiftState shift) {
    const DialogSupport& support = CurrentDialogSupport();
    switch (forms::CombinedKeyCode(key, shift)) {
        case forms::kVkEscape:
            confirmed_ = false;
            SetModalResult(forms::ModalResult::kCancel);
            break;
        case forms::FunctionKey(2):
            SetModalResult(forms::ModalResult::kOk);
            break;
        case forms::FunctionKey(9):
            if (support.calculator) support.calculator(0);
            break;
        case forms::FunctionKey(10):
            if (support.print_window) support.print_window(*this);
            break;
        case forms::kCtrlCode + forms::FunctionKey(1):
            // Without a focused option no manual is opened, but the key still counts as handled.
            if (int focused = FocusedOption()) {
                current_ = focused;
                ShowDialogManual(Caption() + OptionControl(focused)->Caption());
            }
            break;
        case forms::FunctionKey(1): {
            // Option 1 may be an empty place without a box; the help then gets the number with an
            // empty text.
            forms::CheckBox* c = OptionControl(current_);
            std::string text = c ? c->Caption() : std::string();
            help_(current_, text);
            break;
        }
        // The arrows move between the options, as the platform's dialogs
        // let them.
        case forms::kVkDown:
        case forms::kVkRight:
            SelectNext(true);
            break;
        case forms::kVkUp:
        case forms::kVkLeft:
            SelectNext(false);
            break;
        default:
            // Returns before key is cleared, so keys not handled here still reach the focused
            // control.
            return;
    }
    key = 0;
}

// Enter toggles the focused option instead of closing the dialog. With the focus on the button ch
// is left alone, so the button can still react to it.
void TfVolby::KeyPress(char& ch) {
    if (ch == '\r') {
        if (int focused = FocusedOption()) {
            current_ = focused;
            forms::CheckBox* c = OptionControl(focused);
            c->SetChecked(!c->Checked());
            ch = 0;
        }
    } else if (ch == 'q') {
        SetModalResult(forms::ModalResult::kOk);
        ch = 0;
    }
}

// One window serves each call, so a use must end before the next begins: ChooseOptions starts by
// freeing the existing boxes.
TfVolby& fVolby() {
    static TfVolby window;
    return window;
}

bool ChooseOptions(int column, int row, const DialogHelp& help, const std::vector<std::string>& items,
                   std::string_view caption) {
    return fVolby().ChooseOptions(column, row, help, items, caption);
}

}  // namespace zido
