// Small text routines used by every module, and the Czech sort key. The
// conversions between code page 1250 (the program's own text) and the other
// encodings it meets are services/codepage.h.
//
// Every routine takes and returns code page 1250 bytes; only OverwriteAt
// changes its argument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zido {

// The first and the last sizeof(Word) of n characters (n at least that,
// at most twice that) copied in two loads that overlap in the middle.
template <class Word>
[[gnu::always_inline]] inline void CopyCharsByEnds(char* to, const char* from, std::size_t n) {
    Word head{}, tail{};
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

// Copies n characters (the places do not overlap), as memcpy does; up to
// 16 of them without a call, for a line put together of many short fields.
[[gnu::always_inline]] inline void CopyChars(char* to, const char* from, std::size_t n) {
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        CopyCharsByEnds<std::uint64_t>(to, from, n);
    } else if (n >= 4) {
        CopyCharsByEnds<std::uint32_t>(to, from, n);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// n copies of c; n <= 0 gives an empty text, more than 255 gives 255.
std::string RepeatChar(int n, char c);
// n blanks, at most 255. n is taken modulo 65536 first, as the original word
// argument did, so a negative n gives 255 blanks.
std::string Spaces(int n);

// Blanks are the character 20 only; tabs and other white space stay.
// Other names of the later modules: TrimBlanksRight, TrimBlanksLeft and
// TrimBlanks (docs/glossary.md).
std::string CutBlanksRight(std::string_view text);
std::string CutBlanksLeft(std::string_view text);
std::string CutBlanks(std::string_view text);
std::string RemoveBlanks(std::string_view text);
// Leading blanks and '0' in any mix removed, then trailing blanks. Called
// TrimZeros by the later modules.
std::string CutZeros(std::string_view text);
// Leading '0' characters become blanks; the length stays.
std::string ZerosToBlanks(std::string_view text);
// One of '0' to '9'.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
std::string DigitsOnly(std::string_view text);
// True when the text holds a character other than a digit or a blank.
bool HasNonDigit(std::string_view text);

// Fills a text to exactly n characters.
// side 'L' or 'l': leading blanks cut, the fill appended, the first n kept.
// side 'P' or 'p': trailing blanks cut, the fill put in front, the last n kept.
// Any other side gives an empty text. An empty fill is taken as one blank.
std::string PadText(std::string_view text, char side, std::string_view fill, int n);
inline std::string PadText(std::string_view text, char side, char fill, int n) {
    return PadText(text, side, std::string_view(&fill, 1), n);
}

// A text cut or padded with blanks on the right to exactly width
// characters: the fixed columns of records, reports and exports.
std::string FitText(std::string_view text, std::size_t width);

// Writes text into target from position p (1-based); characters that fall
// beyond target's length before the call are appended. Nothing happens when
// text is empty or p < 1.
void OverwriteAt(std::string& target, std::string_view text, int p);

// Upper case of a-z and of the Czech letters with an upper-case form in the
// program's tables; other characters stay.
std::string UpperCz(std::string_view text);
// Letters with diacritics replaced by the plain letters.
std::string StripDiacritics(std::string_view text);

// A key of the text's length; keys compared bytewise sort by the Czech
// alphabet (CH after H, upper case directly before lower case).
std::string CzechSortKey(std::string_view text);

}  // namespace zido
