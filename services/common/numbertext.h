// Whether a typed text is one number, as a field that takes a number
// accepts it. The tolerant parsers of numbers.h read stored files and pick
// digits out of any text ("abc4,2x" as 4.2); a field a person types into
// must refuse such a text instead of guessing what was meant.
#pragma once

#include <string_view>

namespace zido {

// Blanks around the number and between groups of its digits ("1 234,5"),
// one sign in front or behind ("5-" is how a mask shows a negative
// number), digits with at most one decimal point or comma. A blank text
// counts as 0. Letters, a second sign or a second decimal separator make
// it no number.
bool IsNumberText(std::string_view text);

}  // namespace zido
