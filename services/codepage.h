// The conversions between code page 1250 (the program's own text) and the
// other encodings it meets: UTF-8 (the terminal, file names on disk, PDF
// files), code page 852 and Kamenický (DOS printers and old data).
//
// Each is a mapping of characters only: no text is cut, padded or otherwise
// changed. The code page 1250 table itself is in services/cp.h.
#pragma once

#include <string>
#include <string_view>

namespace zido {

// UTF-8 -> code page 1250. A character the code page lacks, a malformed byte
// and a cut-off sequence each become one blank.
std::string Utf8ToCp1250(std::string_view utf8);
// Code page 1250 -> UTF-8; every byte has a character.
std::string Cp1250ToUtf8(std::string_view text);

// Code page 852 (DOS printers, old data). Characters code page 852 lacks
// become blanks; towards code page 1250 bytes without a common character stay.
std::string Cp1250ToCp852(std::string_view text);
std::string Cp852ToCp1250(std::string_view cp852);

// Kamenický (old DOS data and printers).
std::string KamenickyToCp1250(std::string_view kamenicky);
std::string Cp1250ToKamenicky(std::string_view text);

}  // namespace zido
