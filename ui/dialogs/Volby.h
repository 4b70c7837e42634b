// The options dialog: the modal dialog through which a module lets the user
// tick any number of up to 60 items (`ChooseOptions`, window `TfVolby`).
//
// Per dialog, under its caption, "par\VOLBY.PAR" keeps the ticks given when
// it was last confirmed ('*' ticked, blank not; a '-' read there switches an
// option off); the window's position is kept in "par\okna2.par". The ticks
// of a confirmed dialog come back in DialogResults: "A" for a ticked option,
// an empty entry for the others.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace forms {
class CheckBox;
}

// One option after its markers: a leading '*' ticks it, and a '-' (after
// the '*' when both stand, "*-") switches it off; both are removed.
struct OptionItem {
    std::string text;
    bool ticked = false;
    ItemState state = ItemState::kUsable;
};
OptionItem ReadOptionMarkers(std::string_view text);

// The item texts after the option text of "par\VOLBY.PAR": for each
// position 1 to 60, '-' puts '-' before its item and '*' puts '*' before
// it, each unless the item is empty or begins with that character already.
std::array<std::string, kDialogPlaces> MarkOptions(const std::vector<std::string>& items,
                                                   std::string_view option_text);

// Where the option controls stand: items 1 to 30 in column 1, items 31 to
// 60 in column 2 level with items 1 to 30. `widths` are the texts as given
// (markers counted), `texts` the texts shown.
ChoiceLayout LayOutOptions(const std::array<std::string, kDialogPlaces>& widths,
                           const std::array<std::string, kDialogPlaces>& texts, const DialogLook& look);

// The options window.
class TfVolby : public forms::Form {
public:
    TfVolby();
    ~TfVolby() override;

    bool ChooseOptions(int column, int row, const DialogHelp& help, const std::vector<std::string>& items,
                       std::string_view caption);

    // The option F1 works on.
    int CurrentOption() const { return current_; }
    // The control of an option while the dialog is open.
    forms::CheckBox* OptionControl(int item) const;

private:
    void FreeOptions();
    void KeyDown(int& key, forms::ShiftState shift);
    void KeyPress(char& ch);
    // The item of the focused option; 0 when no option has the focus.
    int FocusedOption() const;

    int count_ = 0;
    int current_ = 1;
    DialogHelp help_;
    std::array<forms::CheckBox*, kDialogPlaces> controls_{};
    int remembered_left_ = 0;
    int remembered_top_ = 0;
    std::string option_text_;
    bool confirmed_ = false;
    forms::Button* f2_ = nullptr;
};

// The one options window of the program.
TfVolby& fVolby();

// Shows an options dialog at a character cell: true when the user
// confirmed it (F2, "q", the button or the close box); entries 1 to n of
// DialogResults then hold the ticks and "par\VOLBY.PAR" remembers them.
bool ChooseOptions(int column, int row, const DialogHelp& help, const std::vector<std::string>& items,
                   std::string_view caption);

}  // namespace zido
