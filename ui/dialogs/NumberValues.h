// The value form (Dotazy_.h) with fields that take a number or a date.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs/Dotazy_.h"

namespace zido {

// AskValues whose pairs numbered in numberPairs (from 1) take a number: the
// form is not confirmed while one of them holds a text that is no number
// (IsNumberText, a comma as the decimal point allowed); it says "Údaj
// <prompt> je chybný" and keeps the cursor there. Esc leaves as ever, with
// the texts as typed.
bool AskValues(int column, int row, const DialogHelp& help, const std::vector<std::string>& texts,
               std::string_view caption, const std::vector<int>& numberPairs);

// What a field of the value form takes besides any text.
enum class ValueKind {
    kNumber,  // IsNumberText
    kDate8,   // a typed date DDMMRRRR (TypedDate8Invalid): blanks or zeros for none
    kDate6,   // a typed date DDMMRR (TypedDate6Invalid): blanks or zeros for none
    // A day typed with or without dots (D.M.RRRR, DD.MM.RRRR, DDMMRRRR), read
    // as a box that shows a date with dots reads it (TypedDateDigits) and
    // judged by TypedDate8Invalid; blanks or zeros are refused too: the
    // field wants a day.
    kDottedDay,
    // A month and a year 'MMRR' or a year alone 'RR' (blanks passed over),
    // judged as its first day by TypedDate6Invalid: a month outside 01 to
    // 12, or what is not such digits, is refused; blanks for none.
    kMonthYear,
};
struct PairKind {
    int pair = 0;  // from 1
    ValueKind kind = ValueKind::kNumber;
};

// The value form whose pairs named in kinds take only what their kind takes.
// A field is checked whenever the cursor leaves it (Tab, Shift+Tab, Down,
// Up, a click elsewhere) and when the form is confirmed (Enter, F2, F4, the
// button). A number field holding another text says "Údaj <prompt> je
// chybný" and keeps the cursor; a date field holding what is no day says
// "Chybné datum", gets back the text it held when the cursor came into it
// (a date taken there earlier, else the text it was offered) and keeps the
// cursor. So a confirmed form holds only days in its date fields. Esc
// leaves as ever, with the texts as typed, which the caller does not use.
bool AskCheckedValues(int column, int row, const DialogHelp& help, const std::vector<std::string>& texts,
                      std::string_view caption, const std::vector<PairKind>& kinds);

// One prompt and a date field: asked until a day (or none: blanks or zeros)
// is typed, or Esc. When confirmed, text becomes the field's text (its
// blanks removed) and the result is true; after Esc text stays as it was
// and the result is false.
bool AskDate(int column, int row, std::string_view prompt, std::string& text, ValueKind kind = ValueKind::kDate8);

// Whether a text is refused by the check of its kind.
bool ValueRefused(ValueKind kind, std::string_view text);

}  // namespace zido
