// The absence codes of "Volno", shared by the month's days and the
// gatehouse's collection: the code each letter key of their lists writes
// and the list "Zvolte kód" of the edit windows.
#pragma once

#include <string>
#include <string_view>

namespace zido {

// The code a letter key writes (upper case; "U" asks which injury and has
// none here); empty for a letter that writes nothing.
std::string_view AbsenceOfLetter(int letter);

// The code left in "Volno" (or chosen with Enter there when offerAlways):
// a text that is none of the twelve codes (blanks removed) opens the list
// "Zvolte kód", whose chosen item's code replaces it; nothing chosen leaves
// it. `unpaidText` is the list's text of "NEV", which the two windows word
// differently.
void ChooseAbsenceCode(std::string& text, bool offerAlways, std::string_view unpaidText);

}  // namespace zido
