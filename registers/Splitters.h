// The name and the street of an employee or of the company taken apart by
// fixed character rules (not linguistic ones), for the outputs that need the
// surname, the first name, the street and the house number apart. Callers
// rely on the rules exactly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zido {

struct SplitNameParts {
    std::string surname, firstName;
    std::string rest;  // what follows the first name, without blanks and ","
};
struct SplitStreetParts {
    std::string streetName, houseNo;
};

// `name` of the employee record (30 positions, blanks past its text): the
// surname up to the first blank or ","; when that separator stands before
// position 30, the first name from the next position up to the next blank
// or "," or position 30. The rest (titles) is every further character but
// blanks and ",", joined ("Novák Jan Ing. CSc." gives "Ing.CSc."): the
// company's name when the employer is a natural person.
SplitNameParts SplitName(std::string_view name);
// A child's name (20 positions): the same two words; the marks "*", "!"
// and "#" are never copied and do not end a word.
SplitNameParts SplitChildName(std::string_view text);
// `street` (25 positions): every character that is not a digit 1-9 goes to
// the street name; a digit starts the house number when positions after it
// up to 24 hold only digits, blanks, "0" and "/" (always at positions 24
// and 25), else it belongs to the street name. The house number runs on
// while the characters are digits, "0", "/", "I", "V" or "X".
//
// With kFirstDigit (the company's data for the notices, 30 positions) the
// first digit 1-9 always starts the house number.
enum class HouseNumberStart : unsigned char {
    kLastNumber,  // a digit followed later by other characters is part of the name
    kFirstDigit,
};
SplitStreetParts SplitStreet(std::string_view street, HouseNumberStart start = HouseNumberStart::kLastNumber,
                             std::size_t width = 25);

}  // namespace zido
