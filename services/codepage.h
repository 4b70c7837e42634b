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
// The same, added to the end of `out`.
void AppendCp1250AsUtf8(std::string& out, std::string_view text);
// Code page 1250 -> UTF-8 of what a person reads on the screen or in a PDF:
// reports hold the frames and rules of the DOS code pages as their bytes
// (a frame "ÉÍÍÍ»" is 0xC9 0xCD 0xCD 0xCD 0xBB), and those become the
// Unicode box characters. The same bytes stand for letters of code page
// 1250, so a byte is taken for a line only where the line shows it is one:
// a rule is two or more "═" or "─" in a row (or round one junction), a
// corner or junction touches a
// rule, "║" is no Czech letter and "│" is one unless a letter stands before
// it and the line holds no other line-drawing character.
std::string Cp1250ToUtf8Drawn(std::string_view text);

// Code page 852 (DOS printers, old data). Characters code page 852 lacks
// become blanks; towards code page 1250 bytes without a common character stay.
std::string Cp1250ToCp852(std::string_view text);
std::string Cp852ToCp1250(std::string_view cp852);

// Kamenický (old DOS data and printers).
std::string KamenickyToCp1250(std::string_view kamenicky);
std::string Cp1250ToKamenicky(std::string_view text);

}  // namespace zido
