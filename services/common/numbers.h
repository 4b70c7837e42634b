// Number formatting, parsing and rounding.
//
// Every amount, count and rate the program shows, prints or writes into a
// fixed-width file goes through the picture-mask formatter `FormatMask`;
// every number a user types is read back by the tolerant parsers, which take
// a comma for the point, a minus sign anywhere and stray characters. An
// amount rounds to what formatting it with the wanted decimals and reading
// the text back gives, so the rounding helpers agree with what is printed;
// they work it out on the fixed-point integer.
//
// Mask characters:
//   '#'        digit place; unfilled places on the left become blanks
//   '@'        digit place; unfilled places on the left become '0'; a mask
//              whose last character is '@' never blanks a zero value
//   '.' / ','  decimal point: the places after the first one are decimals;
//              the character itself is copied
//   '-'        sign place (the last '-' of the mask): '-' for a negative
//              value, a blank otherwise; other '-' are copied
//   other      copied (a blank as thousands separator, '/', ...)
// Masks are cut to their first 80 characters.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/common/text.h"
#include "services/real48.h"

namespace zido {

// The 64-bit fixed-point amount: the value times 10000, four decimals, as the
// rounding helpers work on it (range about +-922337203685477.5807).
struct Curr {
    std::int64_t raw = 0;

    static constexpr std::int64_t kScale = 10000;

    static constexpr Curr FromRaw(std::int64_t r) { return Curr{r}; }
    // Rounds to the nearest 0.0001, ties to even. Throws std::range_error
    // for NaN, infinity or a value outside the range.
    static Curr From(long double v);
    // The value in the computation type (raw / 10000, rounded to nearest).
    long double ToLongDouble() const { return static_cast<long double>(raw) / kScale; }

    friend constexpr auto operator<=>(Curr, Curr) = default;
};

// The formatters take the 6-byte real: a long double argument is narrowed to
// it first (and raises Real48RangeError when it does not fit), as a stored
// amount would be.
//
// The mask formatter with zero blanking and the clean-up of a negative value
// that rounds to zero. The result has the mask's length.
std::string FormatMask(std::string_view mask, Real48 x);
// As FormatMask, without zero blanking and without the clean-up.
std::string FormatMaskZero(std::string_view mask, Real48 x);
// FormatMask and FormatMaskZero written at the end of `out`, for a line
// built of several fields without a text of its own for each.
void AppendMask(std::string& out, std::string_view mask, const Real48& x);
void AppendMaskZero(std::string& out, std::string_view mask, const Real48& x);
// What the formatter reads of a mask (of at most 80 characters): its
// decimals (the places after its first point), its sign place (its last
// '-'), its '-' and its digit places, from the right.
struct MaskShape {
    int decimals = 0;
    std::size_t sign_place = std::string_view::npos;
    int dashes = 0;
    int places = 0;
    std::uint8_t place[80] = {};
};

// The mask of a column that a report prints line after line, read once:
// FormatMask of each value written into its place in a line, for a line of
// fixed columns put together without a text for each of them.
class ColumnMask {
public:
    explicit ColumnMask(std::string_view mask);
    std::size_t size() const { return mask_.size(); }
    // FormatMask(mask, x) written at `to`: size() characters. The blanks of
    // an empty amount, the most usual value of a column, are written here.
    [[gnu::always_inline]] void Write(char* to, const Real48& x) const {
        if (x.IsZero() && blanksZero_)
            CopyChars(to, blanks_.data(), blanks_.size());
        else
            WriteValue(to, x);
    }
    // The same into a place of blanks, for a line laid out over blanks:
    // nothing is written where the value shows as blanks (a zero amount);
    // false then.
    [[gnu::always_inline]] bool WriteOverBlanks(char* to, const Real48& x) const {
        if (x.IsZero() && blanksZero_) return false;
        WriteValue(to, x);
        return true;
    }

private:
    void WriteValue(char* to, const Real48& x) const;

    std::string mask_;
    std::string blanked_;  // the mask with nothing written into its places and its sign place
    std::string blanks_;   // as many blanks
    bool blanksZero_ = false;  // a zero value gives the blanks (the mask does not end in '@')
    MaskShape shape_;
};

// The entries used throughout the program; the same as the two above.
std::string FormatNum(std::string_view mask, Real48 x);
std::string FormatNumZero(std::string_view mask, Real48 x);
// FormatNum of a computed value, narrowed to the 6-byte real as every
// formatter narrows it. A whole value below 2^39 (which the 6-byte real
// holds exactly) under a mask of digit places ('#', '@') only, the usual
// count of days or amount of whole crowns of a file written by the ten
// thousand, is put together from its digits at once: the same text.
std::string FormatNumOf(std::string_view mask, long double v);
// FormatMask of a fixed-point amount; zero blanking below 0.001.
std::string FormatCurrMask(std::string_view mask, Curr x);
// Whether every digit of the value (with the mask's decimals, leading
// zeros left out) finds a place in the mask: the formatters keep only the
// last digits of a value that does not, which a printed amount must never
// show.
bool FitsMask(std::string_view mask, Real48 x);

// The value with exactly `decimals` decimals, right-aligned in `width`
// (written whole when longer), cut to 40 characters.
std::string RealStr(Real48 x, int width, int decimals);
// The integer right-aligned in `width` with blanks (written whole when longer).
std::string IntToStrWidth(std::int64_t n, int width);

// Tolerant parsers of typed numbers. Each reads its own way (see the .cpp);
// none fails. A number beyond the range is held at the largest magnitude
// (StrToIntLoose at +-2147483647, StrToCurrLoose at the largest amount);
// StrToFloatLoose ends the number before a second decimal point.
std::int32_t StrToIntLoose(std::string_view text);
double StrToFloatLoose(std::string_view text);
Curr StrToCurrLoose(std::string_view text);

// True when |x| is at least 0.00009.
bool IsNonZero(Real48 x);

// Rounding half away from zero to 0.01, 0.1 and 1, as a mask of twelve
// integer places prints it: only the last twelve integer digits remain, and
// from 10^14 up the amount is first rounded to thousandths (see the .cpp).
Curr RoundCurr2(Curr a);
Curr RoundCurr1(Curr a);
Curr RoundCurr0(Curr a);
// Rounding to the nearest 0.5 (tenths 3 and 4 go up, 1 and 2 down, ...).
Curr RoundCurrHalf(Curr a);

// Rounding up (towards plus infinity) of a computed amount to whole crowns
// and to whole hundreds: a true ceiling of the exact amount. The amount is
// first taken to six decimals, which holds exactly every product of a
// two-decimal amount and a rate of up to four decimals, so that the error of
// the binary product (20 000 x 0.135 computed as 2 700.0000000000005) does
// not lift a whole amount, while any real fraction (2 700.00945) does.
long double CeilCrowns(long double x);
long double CeilHundreds(long double x);

}  // namespace zido
