// The choice list: the modal dialog through which every module lets the
// user pick exactly one of up to 60 items (`ChooseFromList`, window
// `TfVyber`).
//
// Per list, under the list's caption, it remembers the item chosen last
// ("par\VYBER.IDX") and the items the user has switched off
// ("par\VYBER.PAR"); the window's position is kept in "par\okna2.par".
//
// This unit also holds what all the standard dialogs share: the results
// `ChosenItem` and `DialogResults` (the options dialog and the value form
// fill `DialogResults` too), the caller's help operation, the position keys
// of "par\okna2.par", the look they take from the list windows, and the
// support they take from units still to come (the calculator, printing).
#pragma once

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/look.h"
#include "services/common/Handover.h"
#include "ui/base/StandardDialogs.h"

namespace zido {

namespace forms {
class Button;
class Panel;
class RadioButton;
class ScrollBar;
}  // namespace forms

// Items of a choice list or an options dialog, pairs of a value form, and
// entries of DialogResults.
inline constexpr int kDialogPlaces = 60;

// The caller's F1 help of a dialog: the number of the item (or pair) the
// user is on and its text.
using DialogHelp = std::function<void(int item, std::string& text)>;
// The default help operation: it does nothing.
void NoHelp(int item, std::string& text);

// Number (1 to n) of the item chosen in the last choice list; 0 when
// nothing was chosen.
int ChosenItem();
// Entry 1 to 60 of the results of the last dialog that wrote them; an
// entry out of range is empty.
const std::string& DialogResults(int entry);
// For the dialogs that fill the results; an entry out of range is ignored.
void SetDialogResults(int entry, std::string text);

// The look the dialogs take from the list windows' shared look: the size of
// a character cell in pixels, the display scale, and the common window font
// with the switch that applies it to all windows.
struct DialogLook {
    int cell_width = 8;
    int cell_height = 18;
    double scale = 1.0;
    bool global_look = false;
    forms::Font font;
};
DialogLook CurrentDialogLook();

// What the dialogs open in windows that come with other units: the
// calculator and the printing of a window. Each unit registers its
// hand-over at start-up; a key whose support is missing does nothing.
namespace handover {
// The calculator opened with a value: its result when it was closed with
// one, nothing when it was left.
inline constexpr Handover<std::optional<long double>(long double start)> kDialogCalculator{"TfKalk.Run"};
}  // namespace handover
// Both as they are registered now (an empty function where none is).
struct DialogSupport {
    std::function<std::optional<long double>(long double start)> calculator;
    std::function<void(forms::Form& window)> print_window;
};
DialogSupport CurrentDialogSupport();

// The first 15 characters of a window's caption, which begin every key the
// window keeps per caption.
std::string CaptionPrefix(std::string_view caption);
// A position kept in "par\okna2.par" (tolerant number); 0 when absent.
int ReadPositionKey(std::string_view key);
// Writes a position into "par\okna2.par" with the mask "@@@@@@".
void WritePositionKey(std::string_view key, int pixels);
// The work area's limits: the left edge at most its width - 100, the top
// at most its height - 100.
void LimitToWorkArea(int& left, int& top);
// Where a dialog stands: the place of its cell, replaced by each kept
// position key above 0, then within the work area; with the kept values.
struct DialogPlace {
    int left = 0, top = 0;
    int kept_left = 0, kept_top = 0;
};
DialogPlace PlaceDialog(int left, int top, std::string_view left_key, std::string_view top_key);
// The dialogs' button "F2-OK", 51 x 18 pixels at (left, 8).
forms::Button& AddOkButton(forms::Form& window, int left);
// The control in place 1 to N of a dialog's table; nothing for a place out
// of range or empty.
template <class T, std::size_t N>
T* ControlAt(const std::array<T*, N>& controls, int place) {
    if (place < 1 || place > static_cast<int>(N)) return nullptr;
    return controls[static_cast<std::size_t>(place - 1)];
}
// Frees the controls a dialog made for one use and empties their places.
template <class T, std::size_t N>
void FreeControls(forms::Container& owner, std::array<T*, N>& controls) {
    for (T*& c : controls) {
        if (c) owner.Remove(*c);
        c = nullptr;
    }
}
// With the common look switched on, the window takes the common font's
// name, size and style.
void ApplyCommonFont(forms::Form& window, const DialogLook& look);
// The refusal of a dialog given more items than it has places for: a beep
// and the message "<caption> - příliš mnoho parametrů".
void RefuseTooManyItems(std::string_view caption);
// The manual window for the folder "\NAVODY\" of the program folder and a name.
void ShowDialogManual(std::string_view name);

// The item texts after the switched-off text of "par\VYBER.PAR": every
// position whose character is '-' puts '-' before its item, unless the item
// is empty or begins with '-' already. Positions 1 to 60 are read.
std::array<std::string, kDialogPlaces> MarkSwitchedOff(const std::vector<std::string>& items,
                                                       std::string_view switched_off);

// One item after its marker: the first character '*' or '-' becomes a
// blank; '-' switches the item off.
enum class ItemState { kUsable, kSwitchedOff };
struct ChoiceItem {
    std::string text;
    ItemState state = ItemState::kUsable;
};
ChoiceItem ReadChoiceMarker(std::string_view text);

// The item a list opens on: the remembered number when it names a usable
// item; otherwise the first usable item from 2 on; otherwise the first item.
// items[i - 1] is item i: an empty text is no item.
int RememberedChoice(int remembered, const std::array<ChoiceItem, kDialogPlaces>& items);

// Where the item controls of a choice list stand, in pixels of the window.
// Items 1 to 30 form column 1; the others form column 2, whose rows start
// level with item 11 and continue downwards, so that all 60 have a place.
struct ItemPlace {
    int item = 0;
    int left = 0, top = 0, width = 0, height = 0;
    int row = 0;  // the row of item places it stands in, from 1
};
struct ChoiceLayout {
    int width = 0;
    // The height that shows every item; the window may be lower and scroll.
    int height = 0;
    std::vector<ItemPlace> places;
};
// A list whose two columns are wider than `room_width` pixels (the screen)
// shows its second column under the first, so that no item is cut.
ChoiceLayout LayOutChoices(const std::array<ChoiceItem, kDialogPlaces>& items, int caption_length,
                           const DialogLook& look, int room_width = std::numeric_limits<int>::max());
// The top of a row of item places.
int ChoiceRowTop(int row, const DialogLook& look);
// The window height that shows rows 1 to `rows`.
int ChoiceHeightForRows(int rows, const DialogLook& look);

// The next usable item after `from` in the direction, wrapping round; the
// same item when no other is usable.
enum class Step { kNext, kPrevious };
int StepChoice(int from, Step step, const std::array<ChoiceItem, kDialogPlaces>& items);

// A text of `length` blanks with the mark at the positions of the items:
// the switched-off items of "par\VYBER.PAR" ('-') and the ticks of
// "par\VOLBY.PAR" ('*').
std::string MarkPositions(const std::vector<int>& items, int length, char mark);

// The choice list window.
class TfVyber : public forms::Form {
public:
    TfVyber();
    ~TfVyber() override;

    int ChooseFromList(int column, int row, const DialogHelp& help, const std::vector<std::string>& items,
                       std::string_view caption);

    // The current item, which the keys work on.
    int CurrentItem() const { return current_; }
    // The control of an item while the list is open; nothing for an empty
    // or unknown item.
    forms::RadioButton* ItemControl(int item) const;
    // The first row of item places in view, from 1, and the rows in view.
    int FirstRowShown() const { return scroll_ + 1; }
    int RowsShown() const { return rows_shown_; }

private:
    void Build();
    void FreeItems();
    void KeyDown(int& key, forms::ShiftState shift);
    void KeyPress(char& ch);
    // Makes the highest-numbered selected item the current one (the first
    // item when none is selected), focuses it when usable and selects it.
    void FindCurrent();
    // The highest-numbered selected item; the first item when none is.
    int SelectedItem() const;
    void GoTo(int item);
    void Choose();
    void ScrollTo(int first_row);
    void KeepInView(int item);
    void EditSwitchedOff();
    void SaveKeys();

    int count_ = 0;
    int current_ = 0;
    DialogHelp help_;
    int remembered_left_ = 0;
    int remembered_top_ = 0;
    std::array<forms::RadioButton*, kDialogPlaces> controls_{};
    std::string switched_off_;
    std::array<ChoiceItem, kDialogPlaces> items_;
    std::vector<ItemPlace> places_;
    int scroll_ = 0;
    int rows_shown_ = 0;
    int rows_total_ = 0;
    DialogLook look_;
    forms::Button* f2_ = nullptr;
    forms::Panel* view_ = nullptr;
    forms::ScrollBar* bar_ = nullptr;
};

// The one choice list window of the program.
TfVyber& fVyber();

// Shows a choice list at a character cell: the number (1 to n, in the
// order of the given list, empty texts included) of the chosen item, 0 when
// the user left with Esc or the close box. Sets ChosenItem and entry 1 of
// DialogResults (characters 2 and 3 of the chosen item, two blanks when
// nothing was chosen).
int ChooseFromList(int column, int row, const DialogHelp& help, const std::vector<std::string>& items,
                   std::string_view caption);
// The item (1 to 60) the next choice list of the caption opens on, in place
// of the one chosen last; another number changes nothing.
void PresetChoice(std::string_view caption, int item);

}  // namespace zido
