// The value form: the modal dialog through which a module asks for up to 60
// values at once (`AskValues`, window `TfDotazy`), each a prompt with a text
// field prefilled by the caller; `AskText` is its one-field form.
//
// The field texts come back in DialogResults, whether the form was
// confirmed or not; ValuesConfirmed tells which. The window's position is
// kept in "par\okna2.par" under the caption prefix.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace forms {
class Edit;
class Label;
}  // namespace forms

// Texts of a value form: a prompt and a value for each of 60 pairs.
inline constexpr int kValueTexts = 2 * kDialogPlaces;

// Whether the last value form was confirmed.
bool ValuesConfirmed();

// Where the prompt and the field of each pair stand, in pixels of the
// window. Pairs 1 to 30 form column 1, pairs 31 to 60 column 2 level with
// them. A pair whose value is empty has no field.
struct ValuePlace {
    int pair = 0;
    int label_left = 0, label_top = 0, label_height = 0;
    int field_left = 0, field_width = 0;
    bool has_field = false;
};
struct ValueLayout {
    int width = 0;
    int height = 0;
    std::vector<ValuePlace> places;
};
ValueLayout LayOutValues(const std::array<std::string, kValueTexts>& texts, int caption_length,
                         const DialogLook& look);

// The text a field takes from the calculator: two decimals, no blanks
// (1234.5 becomes "1234.50"); nothing when the number has no such text.
std::optional<std::string> CalculatorResultText(long double value);
// The calculator (Ctrl+F9 in a field) started from the number of a field's
// text: the text the field takes, nothing when the calculator was left
// without its result or is not there.
std::optional<std::string> CalculateFromText(std::string_view text);

// The value form window.
class TfDotazy : public forms::Form {
public:
    TfDotazy();
    ~TfDotazy() override;

    bool AskValues(int column, int row, const DialogHelp& help, const std::vector<std::string>& texts,
                   std::string_view caption);

    // The pair whose field has the focus.
    int CurrentPair() const { return current_; }
    // The first visible field, -1 when there is none.
    int FirstField() const { return first_field_; }
    // The field and the prompt of a pair while the form is open.
    forms::Edit* Field(int pair) const;
    forms::Label* Prompt(int pair) const;

private:
    void FreeFields();
    void FieldKeyDown(int pair, int& key, forms::ShiftState shift);
    // The next enabled field after the current one, wrapping round.
    void StepField(Step step);
    void Calculate(forms::Edit& field);
    void ChooseFile(forms::Edit& field);
    void Closed();

    int count_ = 0;
    int current_ = 0;
    std::array<forms::Edit*, kDialogPlaces> fields_{};
    std::array<forms::Label*, kDialogPlaces> prompts_{};
    DialogHelp help_;
    int first_field_ = -1;
    int remembered_top_ = 0;
    int remembered_left_ = 0;
    int last_pair_ = 0;
    forms::Button* f2_ = nullptr;
};

// The one value form of the program.
TfDotazy& fDotazy();

// Shows the value form at a character cell with the texts prompt 1, value
// 1, prompt 2, value 2, ... (at most 120): true when confirmed. Entries 1
// to n of DialogResults hold the n field texts afterwards, also when the
// form was left with Esc.
bool AskValues(int column, int row, const DialogHelp& help, const std::vector<std::string>& texts,
               std::string_view caption);
// One prompt and its field: when confirmed, text becomes the field's text
// and the result is true; otherwise text stays and the result is false.
bool AskText(int column, int row, std::string_view prompt, std::string& text);

// A range of dates kept in a key file under prefix + "_Od" and prefix +
// "_Do" as 'YYMMDD', asked in the value form captioned with the prefix
// (" Datum od: ", " Datum do: ", offered 'DDMMYY'), each field taking a
// day or no date (NumberValues.h). When confirmed, the typed dates are kept
// and returned as 'YYMMDD' (no date is kept as blanks); otherwise from and
// to are the kept dates as offered and nothing is kept. True when
// confirmed.
bool AskDateRange(std::string_view file, std::string_view prefix, std::string& from, std::string& to);

}  // namespace zido
