// Amounts in Czech words for payment orders, document numbers and elapsed
// times.
#pragma once

#include <string>
#include <string_view>

#include "services/real48.h"

namespace zido {

// The grammatical gender the units of a group of three digits take:
// masculine before "tisíc"/"milión", feminine before the crown.
enum class WordForm { kMasculine, kFeminine };

// The words of one group of three digits, joined without blanks; empty for
// "000". A missing or non-digit character counts as 0.
std::string GroupInWords(std::string_view three_digits, WordForm form);

// The amount in Czech words followed by the currency text, with the
// hundredths as a number: 1234.5 -> "jedentisícdvěstětřicetčtyři Kč a 50 hal.".
// A negative amount is written as its absolute value; an amount of a
// thousand million or more loses its leading digits.
std::string AmountInWords(Real48 x, std::string_view currency);
// The same with the currency text of the station settings ("MENA").
std::string AmountInWords(Real48 x);

// The crowns of an amount in words for a postal order, on its two lines:
// millions, thousands and crowns below a thousand, each group with its word
// ("milión"/"miliónů", "tisíc"/"tisíce", "koruna"/"koruny"/"korun"), no
// blanks and no hundredths. The words stay on line 1 up to 30 characters;
// longer, the crowns below a thousand go to line 2: 1234.50 ->
// ("jedentisíc", "dvěstětřicetčtyřikorun"), 21 -> ("dvacetjednakorun", "").
struct PostalWords {
    std::string line1, line2;
};
PostalWords AmountInWordsPostal(Real48 x);

// The next document number of an 8-character number whose characters 5-8
// hold a two-digit major and a two-digit minor number: "20250307" ->
// "20250308", "20250399" -> "20250401". Characters 1-4 are kept.
std::string NextDocNumber(std::string_view number);

// The time from t1 to t2 (both "HH:MM:SS.mmm") as "HH:MM:SS.mmm". A t2
// earlier than t1 is taken as the next day's.
std::string TimeDiffText(std::string_view t1, std::string_view t2);

}  // namespace zido
