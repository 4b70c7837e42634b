// The checks of a payroll-sheet key typed by hand into a gross-wage line or
// the free key of a wage-type dialog: whether code list 60 has it (else the
// user picks one), and whether gross wages may book it at all. Each works
// on the key's text (three digits) in place; its result is the field's
// invalid flag.
#pragma once

#include <string>
#include <string_view>

namespace zido {

// Whether the key is a summary key, which nobody books by hand.
bool SummaryKey(int key);
// Why gross wages refuse the key (summary keys, keys reserved for pension
// and life insurance, deductions), or an empty text when they take it.
std::string BookableKeyRefusal(int key);

// An empty key (blanks, "000") passes at once; a key of code list 60
// passes; otherwise the list is offered at the nearest key until the user
// picks one the list has (valid) or leaves it (invalid, the text kept).
bool CheckSheetKey(std::string& keyText);
// The list offered at the key; a row chosen becomes the text. Invalid when
// the user left the list without choosing.
bool PickSheetKey(std::string& keyText);
// A refused key gets its message and the text is emptied (true).
bool CheckBookableKey(std::string& keyText);

}  // namespace zido
