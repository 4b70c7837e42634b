// The value form (Dotazy_.h) with fields that take a number.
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

}  // namespace zido
