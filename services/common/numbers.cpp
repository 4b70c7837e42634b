#include "services/common/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "services/common/text.h"

namespace zido {

namespace {

constexpr std::size_t kMaxMask = 80;
static_assert(sizeof(MaskShape::place) == kMaxMask, "a place of every character of a mask");
// A blanked mask is appended from here: appending a run of one character
// goes through the string's general replacement, several times slower.
constexpr char kMaskBlanks[kMaxMask + 1] =
    "                                                                                ";
// Decimals beyond this many are never asked for by a mask (a mask has at
// most 80 places); the bound keeps the conversion's work finite.
constexpr int kMaxDecimals = 80;
constexpr std::size_t kMaxRealStr = 40;
constexpr std::size_t kMaxCollected = 40;
constexpr int kSignificant = 18;

bool IsPlace(char c) { return c == '#' || c == '@'; }
constexpr std::uint64_t kPow5[28] = {
    1ull, 5ull, 25ull, 125ull, 625ull, 3125ull, 15625ull, 78125ull, 390625ull, 1953125ull, 9765625ull,
    48828125ull, 244140625ull, 1220703125ull, 6103515625ull, 30517578125ull, 152587890625ull,
    762939453125ull, 3814697265625ull, 19073486328125ull, 95367431640625ull, 476837158203125ull,
    2384185791015625ull, 11920928955078125ull, 59604644775390625ull, 298023223876953125ull,
    1490116119384765625ull, 7450580596923828125ull,
};
constexpr std::uint64_t kTen17 = 100000000000000000ull;
constexpr std::uint64_t kTen18 = 1000000000000000000ull;

// The 64-bit mantissa (with its integer bit) and the binary exponent of a
// finite long double a > 0, read from the bits of the x87 80-bit real:
// a = m / 2^64 * 2^e2, as frexp and ldexp would give them, without their
// floating-point work.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the x87 80-bit real");
void SplitReal(long double a, std::uint64_t& m, int& e2) {
    unsigned char bits[10];
    std::memcpy(bits, &a, sizeof bits);
    std::memcpy(&m, bits, 8);
    const int biased = (bits[8] | (bits[9] << 8)) & 0x7FFF;
    if (biased == 0) {
        // A denormal: brought to a mantissa with its top bit set.
        const int lead = __builtin_clzll(m);
        m <<= lead;
        e2 = -16382 - lead + 1;
        return;
    }
    e2 = biased - 16383 + 1;
}

// floor(k * log10(2)), exact for |k| below 1650; the reals that reach the
// integer conversion below have |k| under 130.
int FloorLog10Pow2(int k) { return (k * 78913) >> 18; }

// The first 18 significant digits of a > 0 as one integer n (10^17 <= n <
// 10^18), the 18th rounded to nearest with ties to even on the exact 80-bit
// value; returns the power of ten of the first digit. Amounts and rates
// (1e-10 up to 1e18) are done exactly in 128-bit integers: a * 10^q = m *
// 5^q / 2^shift with the 64-bit mantissa m, so the quotient and the
// remainder that decides the rounding are exact. Other magnitudes give
// false: the caller goes through glibc's printf, which is exact as well.
bool SignificantInteger(long double a, std::uint64_t& digits, int& exp10) {
    std::uint64_t m = 0;
    int e2 = 0;
    SplitReal(a, m, e2);
    // 2^(e2-1) <= a < 2^e2, so floor(log10 a) is this estimate or one more.
    exp10 = FloorLog10Pow2(e2 - 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int q = kSignificant - 1 - exp10;
        const int shift = 64 - e2 - q;
        if (q < 0 || q > 27 || shift < 1 || shift > 127) return false;
        const unsigned __int128 product = static_cast<unsigned __int128>(m) * kPow5[q];
        std::uint64_t n = static_cast<std::uint64_t>(product >> shift);
        if (n >= kTen18) {
            ++exp10;
            continue;
        }
        const unsigned __int128 rest = product - (static_cast<unsigned __int128>(n) << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (n & 1u))) ++n;
        if (n == kTen18) {
            n = kTen17;
            ++exp10;
        }
        digits = n;
        return true;
    }
    return false;
}

// The same 18 digits as text, for any a > 0.
int SignificantDigits(long double a, char (&sig)[kSignificant]) {
    std::uint64_t n = 0;
    int exp10 = 0;
    if (SignificantInteger(a, n, exp10)) {
        for (int i = kSignificant - 1; i >= 0; --i, n /= 10) sig[i] = static_cast<char>('0' + n % 10);
        return exp10;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.17Le", a);
    sig[0] = buf[0];
    for (int i = 1; i < kSignificant; ++i) sig[i] = buf[i + 1];
    return std::atoi(buf + kSignificant + 2);
}

constexpr std::uint64_t kPow10[20] = {
    1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull, 100000000ull, 1000000000ull,
    10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull, 100000000000000ull,
    1000000000000000ull, 10000000000000000ull, 100000000000000000ull, 1000000000000000000ull,
    10000000000000000000ull,
};

// The integer n * 10^-low rounded half away from zero to a whole (low
// digits of n dropped, the highest of them deciding), or n * 10^(-low) for
// a negative `low`. False when the result may not fit 128 bits.
bool RoundDigits(std::uint64_t n, int low, unsigned __int128& units) {
    if (low <= 0) {
        if (low < -19) return false;
        units = static_cast<unsigned __int128>(n) * kPow10[-low];
        return true;
    }
    if (low > 19) {
        units = 0;  // every digit lies below the rounding digit, itself 0
        return true;
    }
    const std::uint64_t tenths = n / kPow10[low - 1];
    units = tenths / 10 + (tenths % 10 >= 5 ? 1 : 0);
    return true;
}

// The magnitude of v with `decimals` decimals as the decimal conversion
// below rounds it (its first 18 significant digits rounded half away from
// zero at the wanted decimal), as a whole number of 10^-decimals; false
// where only the text conversion knows it.
bool DecimalUnits(long double v, int decimals, unsigned __int128& units) {
    const long double a = std::fabs(v);
    if (a == 0) {
        units = 0;
        return true;
    }
    if (!std::isfinite(a)) return false;
    // A whole number of at most 18 digits (the usual amount in crowns) is
    // its own 18 significant digits: nothing to round. It is told from the
    // bits, as a conversion to an integer would switch the x87 rounding.
    std::uint64_t m = 0;
    int e2 = 0;
    SplitReal(a, m, e2);
    if (e2 >= 1 && e2 < 64 && m << e2 == 0 && decimals <= 19) {
        if (const std::uint64_t whole = m >> (64 - e2); whole < kTen18) {
            units = static_cast<unsigned __int128>(whole) * kPow10[decimals];
            return true;
        }
    }
    std::uint64_t n = 0;
    int exp10 = 0;
    if (!SignificantInteger(a, n, exp10)) return false;
    return RoundDigits(n, kSignificant - 1 - exp10 - decimals, units);
}

// The decimal conversion every formatter uses: the value's first 18
// significant digits, that digit string rounded at the wanted decimal half
// away from zero, a '-' before the digits of a negative value. The value
// comes from a 6-byte real or a fixed-point amount, so it is finite and
// below 2^128.
std::string DecimalText(long double v, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxDecimals) decimals = kMaxDecimals;
    const bool negative = v < 0;
    const long double a = std::fabs(v);

    char sig[kSignificant];
    int exp10 = 0;  // the first significant digit stands for 10^exp10
    if (a > 0 && std::isfinite(a))
        exp10 = SignificantDigits(a, sig);
    else
        std::fill(std::begin(sig), std::end(sig), '0');
    auto digit_at = [&](int power) {
        int i = exp10 - power;
        return (i >= 0 && i < kSignificant) ? sig[i] : '0';
    };

    // Digits from 10^top down to 10^-decimals; rounding up carries into the
    // lowest place above them that is not a 9 (a new leading 1 when all are).
    int top = exp10 > 0 ? exp10 : 0;
    const bool round_up = digit_at(-decimals - 1) >= '5';
    int carry_at = -decimals;
    if (round_up)
        while (carry_at <= top && digit_at(carry_at) == '9') ++carry_at;
    if (carry_at > top) top = carry_at;

    const std::size_t size = (negative ? 1 : 0) + static_cast<std::size_t>(top + 1) +
                             (decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0);
    std::string out(size, '.');
    std::size_t o = 0;
    if (negative) out[o++] = '-';
    for (int p = top; p >= -decimals; --p) {
        if (p == -1) ++o;  // the point
        char c = digit_at(p);
        if (round_up && p < carry_at)
            c = '0';
        else if (round_up && p == carry_at)
            c = static_cast<char>(c + 1);
        out[o++] = c;
    }
    return out;
}

std::string PadLeft(std::string s, int width) {
    if (width > 0 && s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

enum class ZeroRule { kBlankAndCleanUp, kKeep };

// One pass from the right: the leftmost point, met last, decides the
// decimals; the rightmost '-', met first, is the sign place.
MaskShape ShapeOf(std::string_view r) {
    MaskShape shape;
    for (std::size_t i = r.size(); i-- > 0;) {
        const char c = r[i];
        if (IsPlace(c)) {
            shape.place[shape.places++] = static_cast<std::uint8_t>(i);
        } else if (c == '.' || c == ',') {
            shape.decimals = shape.places;
        } else if (c == '-') {
            if (shape.sign_place == std::string_view::npos) shape.sign_place = i;
            ++shape.dashes;
        }
    }
    return shape;
}

// The places left of the last digit written: blanks, or zeros for '@'.
void FillLeft(char* r, std::ptrdiff_t i) {
    for (std::ptrdiff_t k = 0; k <= i; ++k) {
        if (r[k] == '#')
            r[k] = ' ';
        else if (r[k] == '@')
            r[k] = '0';
    }
}

// Fills the places from the right with the digits of the conversion; its
// point, sign and blanks take no place. Digits that find no place are
// dropped, so an overflowing value keeps its last digits.
void FillFromText(char* r, std::size_t size, const std::string& d) {
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(size) - 1;
    std::ptrdiff_t j = static_cast<std::ptrdiff_t>(d.size()) - 1;
    while (i >= 0 && j >= 0) {
        if (IsPlace(r[i])) {
            if (IsDigit(d[j])) r[i--] = d[j];
            --j;
        } else {
            --i;
        }
    }
    FillLeft(r, i);
}

// "00" to "99": two digits of a number at once.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The same from the rounded magnitude in units of 10^-decimals, into the
// places of the mask at r: the conversion's digits are those of the number
// with at least one integer digit (0.05, not .05); the places left of them
// blanks ('#') or zeros ('@'), unless `blanked` says the mask at r shows
// them so already. The digits are taken in the narrowest type that holds
// the number (a division of 128 bits is a call, one of 64 a product), two
// at a time while both are wanted: the higher one is wanted where the
// number has it or where it is still a decimal.
template <class Units>
[[gnu::always_inline]] inline void FillDigits(char* r, const MaskShape& shape, Units units, int decimals,
                                              bool blanked = false) {
    int p = 0;
    for (; p + 1 < shape.places && (units >= 10 || p < decimals); p += 2) {
        const auto pair = static_cast<unsigned>(units % 100);
        units /= 100;
        r[shape.place[p]] = kDigitPairs[2 * pair + 1];
        r[shape.place[p + 1]] = kDigitPairs[2 * pair];
    }
    if (p < shape.places && (units != 0 || p <= decimals)) r[shape.place[p++]] = static_cast<char>('0' + units % 10);
    if (blanked) return;
    for (; p < shape.places; ++p) {
        char& c = r[shape.place[p]];
        c = c == '#' ? ' ' : '0';
    }
}

void FillFromUnits(char* r, const MaskShape& shape, unsigned __int128 units, int decimals) {
    if (units >> 64 == 0)
        FillDigits(r, shape, static_cast<std::uint64_t>(units), decimals);
    else
        FillDigits(r, shape, units, decimals);
}

// The magnitude of a fixed-point amount with `decimals` decimals as the
// conversion rounds raw / 10000 in the 80-bit real: below 10^18 as raw the
// quotient's first 18 significant digits are the amount's own (the quotient
// is off by less than a twentieth of the 18th digit), so the digits come
// from the integer itself.
constexpr std::uint64_t kExactRaw = 1000000000000000000ull;

bool CurrUnits(Curr x, int decimals, unsigned __int128& units) {
    const std::uint64_t m = x.raw < 0 ? 0 - static_cast<std::uint64_t>(x.raw) : static_cast<std::uint64_t>(x.raw);
    if (m >= kExactRaw) return false;
    return RoundDigits(m, 4 - decimals, units);
}

// The sign place and the clean-up of a mask filled with the digits of a
// value; `negative`: the value is below zero.
[[gnu::always_inline]] inline void FinishMask(char* r, std::size_t size, const MaskShape& shape, bool negative,
                                              ZeroRule rule) {
    const std::string_view filled(r, size);
    if (shape.sign_place != std::string::npos) {
        if (!negative) r[shape.sign_place] = ' ';
    } else if (negative) {
        // The sign goes just before the first printed character; a text
        // that starts at the first character has no room for it.
        std::size_t first = filled.find_first_not_of(' ');
        if (first != std::string::npos && first > 0) r[first - 1] = '-';
    }

    // A negative value that rounds to zero prints as blanks. Looked for
    // only where a '-' may be left at all: a negative value's sign, or a
    // '-' of the mask other than its sign place.
    if (rule == ZeroRule::kBlankAndCleanUp && (negative || shape.dashes > 1)) {
        constexpr std::string_view kNegativeZero = " 0.00-";
        const std::size_t at = filled.find('-') == std::string_view::npos ? std::string_view::npos
                                                                          : filled.find(kNegativeZero);
        if (at != std::string::npos) std::fill_n(r + at, kNegativeZero.size(), ' ');
    }
}

// Appends the mask filled with x (given as the computation value and, for a
// fixed-point amount, as that amount).
void FormatCore(std::string& out, std::string_view mask, long double x, const Curr* curr, long double zero_below,
                ZeroRule rule) {
    mask = mask.substr(0, kMaxMask);
    const std::size_t from = out.size();
    const std::size_t size = mask.size();

    // A mask ending in '@' never blanks a zero value.
    if (rule == ZeroRule::kBlankAndCleanUp && (mask.empty() || mask.back() != '@') && std::fabs(x) < zero_below) {
        out.append(kMaskBlanks, size);
        return;
    }
    out.append(mask);
    char* r = out.data() + from;
    const MaskShape shape = ShapeOf(mask);

    unsigned __int128 units = 0;
    if (curr ? CurrUnits(*curr, shape.decimals, units) : DecimalUnits(x, shape.decimals, units))
        FillFromUnits(r, shape, units, shape.decimals);
    else
        FillFromText(r, size, DecimalText(x, shape.decimals));
    FinishMask(r, size, shape, x < 0, rule);
}

// The 6-byte reals that RealUnits takes: its exponent byte (the value is
// 2^(b - 129) times 1.m) from 110 to 178, magnitudes from 2^-19 (above the
// blanking limit of 10^-6) to below 2^50; and masks of up to four decimals.
constexpr int kRealBitsLowest = 110, kRealBitsHighest = 178, kRealBitsDecimals = 4;
constexpr int kRealUnitBits = 168;  // 129 + 39: the exponent of a whole 40-bit mantissa

// The magnitude of a 6-byte real within those bounds with `decimals`
// decimals, worked out on its bits: v = M / 2^k with the 40-bit mantissa M,
// rounded half away from zero at the decimal. It is what DecimalUnits gives.
// A whole value takes its whole path. Any other differs from the nearest
// half of the last decimal by 2^-(k+1) at least, more than the error
// (half the 18th significant digit, 10^(e - 17) / 2 for v >= 10^e) of the
// 18 digits DecimalUnits rounds from, as 2^k <= 2^40 / 10^e gives
// 2^k * 10^(e + decimals - 17) < 2^40 * 10^-13 < 1: both round to one
// number; a value on the half itself has its few digits exactly.
[[gnu::always_inline]] inline std::uint64_t RealUnits(const Real48& x, int decimals) {
    const std::uint64_t m = (std::uint64_t{1} << 39) | std::uint64_t{x.b[1]} | std::uint64_t{x.b[2]} << 8 |
                            std::uint64_t{x.b[3]} << 16 | std::uint64_t{x.b[4]} << 24 |
                            std::uint64_t{x.b[5] & 0x7Fu} << 32;
    const int exponent = x.b[0] - kRealUnitBits;
    if (exponent >= 0) return (m << exponent) * kPow10[decimals];
    const int k = -exponent;
    return (m * kPow10[decimals] + (std::uint64_t{1} << (k - 1))) >> k;
}

// The mask (its shape given) filled with a 6-byte real at r: its digits
// from its bits where RealUnits takes it (zero included, blanked under the
// blanking rule, whose limit lies below the values RealUnits takes). False,
// with nothing written, for any other value, which the conversion of the
// computed value formats: the same text either way, without the 80-bit
// real for the usual amounts. `blanked`, when given, is the mask with its
// places and its sign place as they show where nothing is written into
// them (a column's mask read once): the digits and the sign alone are
// written over it.
[[gnu::always_inline]] inline bool WriteReal(char* r, std::string_view mask, const MaskShape& shape, const Real48& x,
                                             ZeroRule rule, const char* blanked = nullptr) {
    const int b = x.b[0];
    if (b != 0 && (b < kRealBitsLowest || b > kRealBitsHighest)) return false;
    if (b == 0 && rule == ZeroRule::kBlankAndCleanUp && (mask.empty() || mask.back() != '@')) {
        CopyChars(r, kMaskBlanks, mask.size());
        return true;
    }
    if (shape.decimals > kRealBitsDecimals) return false;
    const bool negative = x.IsNegative();
    CopyChars(r, blanked ? blanked : mask.data(), mask.size());
    if (blanked && negative && shape.sign_place != std::string_view::npos) r[shape.sign_place] = '-';
    FillDigits(r, shape, b == 0 ? std::uint64_t{0} : RealUnits(x, shape.decimals), shape.decimals, blanked != nullptr);
    FinishMask(r, mask.size(), shape, negative, rule);
    return true;
}

// A 6-byte real appended through WriteReal, else through the conversion.
[[gnu::always_inline]] inline void FormatReal(std::string& out, std::string_view mask, const Real48& x,
                                              long double zero_below, ZeroRule rule) {
    mask = mask.substr(0, kMaxMask);
    if (x.b[0] == 0 && rule == ZeroRule::kBlankAndCleanUp && (mask.empty() || mask.back() != '@')) {
        out.append(kMaskBlanks, mask.size());
        return;
    }
    const std::size_t from = out.size();
    out.append(mask);
    if (WriteReal(out.data() + from, mask, ShapeOf(mask), x, rule)) return;
    out.resize(from);
    FormatCore(out, mask, x.value(), nullptr, zero_below, rule);
}

std::string FormatText(std::string_view mask, long double x, const Curr* curr, long double zero_below,
                       ZeroRule rule) {
    std::string out;
    FormatCore(out, mask, x, curr, zero_below, rule);
    return out;
}

constexpr std::int64_t kCurrMax = std::numeric_limits<std::int64_t>::max();

// a * 10 + add, held at the largest amount instead of overflowing.
std::int64_t ShiftAddSaturated(std::int64_t a, std::int64_t add) {
    if (a > (kCurrMax - add) / 10) return kCurrMax;
    return a * 10 + add;
}

std::int64_t AddSaturated(std::int64_t a, std::int64_t add) {
    return a > kCurrMax - add ? kCurrMax : a + add;
}

// Rounding half away from zero to a unit of 100, 1000 or 10000 (0.01, 0.1
// and 1), giving what the formatter prints with the masks
// "############.##-", "############.#-" and "############-" and the parser
// reads back, computed on the integer.
//
// The formatter takes the first 18 significant digits of raw / 10000 in the
// 80-bit real. Below 10^14 those are the exact amount (the quotient is off
// by less than a twentieth of the 18th digit), so plain integer rounding
// gives the same. From 10^14 up the 18th digit is the thousandth, rounded
// to nearest with ties to even on the quotient, and the amount is rounded
// again from that digit string: 100000000000000.0046 goes to .01. Both
// steps are kept there. The masks hold twelve integer places, so only the
// last twelve integer digits of the result remain; the sign place keeps the
// sign (a result of zero has none). Below 0.001 the formatter prints blanks,
// which read back as 0, as the rounding gives anyway.
constexpr std::uint64_t kWideFrom = 1000000000000000000ull;  // 10^14 as raw
constexpr std::uint64_t kTwelvePlaces = 10000000000000000ull;  // 10^12 as raw

// The rounded magnitude of an amount of 10^14 or more, through the
// formatter's digits: the 80-bit quotient (at least 2^46, so its fraction
// and that fraction times 1000 are exact) to whole thousandths, ties to even,
// then half away from zero to the unit.
[[gnu::noinline]] std::uint64_t RoundWideMagnitude(std::uint64_t m, std::uint64_t unit) {
    const long double x = static_cast<long double>(m) / Curr::kScale;
    const long double whole = std::floor(x);
    const auto thousandths = static_cast<std::uint64_t>(whole) * 1000 +
                             static_cast<std::uint64_t>(std::nearbyint((x - whole) * 1000));
    const std::uint64_t step = unit / 10;  // the unit in thousandths
    return (thousandths + step / 2) / step * unit;
}

template <std::uint64_t kUnit>
Curr RoundHalfAway(Curr a) {
    const bool negative = a.raw < 0;
    // The magnitude as unsigned, so that the most negative amount has one.
    const std::uint64_t m = negative ? 0 - static_cast<std::uint64_t>(a.raw) : static_cast<std::uint64_t>(a.raw);
    std::uint64_t r = m < kWideFrom ? (m + kUnit / 2) / kUnit * kUnit : RoundWideMagnitude(m, kUnit);
    if (r >= kTwelvePlaces) r %= kTwelvePlaces;
    const auto s = static_cast<std::int64_t>(r);
    return Curr{negative ? -s : s};
}

}  // namespace

Curr Curr::From(long double v) {
    // rint rounds as nearbyint does (to nearest, ties to even) without
    // saving and restoring the floating-point environment around it; the
    // program never looks at the inexact flag that it may raise.
    long double scaled = std::rint(v * kScale);
    // 2^63 is exact in long double; NaN fails both comparisons.
    constexpr long double kLimit = 9223372036854775808.0L;
    if (!(scaled >= -kLimit && scaled < kLimit)) throw std::range_error("amount out of the fixed-point range");
    return Curr{static_cast<std::int64_t>(scaled)};
}

// Below this a value of the 6-byte real is blanked by FormatMask.
constexpr long double kRealBlankBelow = 0.000001L;

std::string FormatMask(std::string_view mask, Real48 x) {
    std::string out;
    FormatReal(out, mask, x, kRealBlankBelow, ZeroRule::kBlankAndCleanUp);
    return out;
}

std::string FormatMaskZero(std::string_view mask, Real48 x) {
    std::string out;
    FormatReal(out, mask, x, 0, ZeroRule::kKeep);
    return out;
}

void AppendMask(std::string& out, std::string_view mask, const Real48& x) {
    FormatReal(out, mask, x, kRealBlankBelow, ZeroRule::kBlankAndCleanUp);
}

void AppendMaskZero(std::string& out, std::string_view mask, const Real48& x) {
    FormatReal(out, mask, x, 0, ZeroRule::kKeep);
}

ColumnMask::ColumnMask(std::string_view mask)
    : mask_(mask.substr(0, kMaxMask)),
      blanked_(mask_),
      blanks_(mask_.size(), ' '),
      blanksZero_(mask_.empty() || mask_.back() != '@'),
      shape_(ShapeOf(mask_)) {
    for (int p = 0; p < shape_.places; ++p) {
        char& c = blanked_[shape_.place[p]];
        c = c == '#' ? ' ' : '0';
    }
    if (shape_.sign_place != std::string_view::npos) blanked_[shape_.sign_place] = ' ';
}

void ColumnMask::WriteValue(char* to, const Real48& x) const {
    if (WriteReal(to, mask_, shape_, x, ZeroRule::kBlankAndCleanUp, blanked_.data())) return;
    std::string text;
    FormatCore(text, mask_, x.value(), nullptr, kRealBlankBelow, ZeroRule::kBlankAndCleanUp);
    std::memcpy(to, text.data(), text.size());
}

std::string FormatNum(std::string_view mask, Real48 x) { return FormatMask(mask, x); }

std::string FormatNumZero(std::string_view mask, Real48 x) { return FormatMaskZero(mask, x); }

std::string FormatNumOf(std::string_view mask, long double v) {
    // A whole value below 2^39, which the 6-byte real holds exactly, is told
    // from the bits, as the x87 rounding and conversion would cost more than
    // the rest: its integer bits are all the mantissa has.
    constexpr int kExactBits = 39;
    constexpr std::size_t kMaxPlaces = 20;
    const std::size_t size = mask.size();
    unsigned char bits[10];
    std::memcpy(bits, &v, sizeof bits);
    std::uint64_t m = 0;
    std::memcpy(&m, bits, 8);
    const int biased = (bits[8] | (bits[9] << 8)) & 0x7FFF;
    const bool zero = biased == 0 && m == 0;
    const int e2 = biased - 16383 + 1;
    if (size == 0 || size > kMaxPlaces || !(zero || (e2 >= 1 && e2 <= kExactBits && m << e2 == 0)))
        return FormatNum(mask, Real48(v));
    // Zero is blanked unless the mask ends in '@'. The digits (at least
    // one) fill the places from the right, those that find no place
    // dropped; the places left of them become blanks ('#') or zeros ('@').
    // A negative value's sign goes just before the first character printed,
    // where there is room for it. The text is put together in one pass
    // over the mask, which takes the formatter at its first character that
    // is not a digit place.
    char text[kMaxPlaces];
    std::uint64_t n = zero ? 0 : m >> (64 - e2);
    std::size_t i = size;
    do {
        const char c = mask[--i];
        if (c != '#' && c != '@') return FormatNum(mask, Real48(v));
        text[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0 && i > 0);
    std::size_t first = i;  // the first character printed
    for (std::size_t k = i; k-- > 0;) {
        const char c = mask[k];
        if (c == '@') {
            text[k] = '0';
            first = k;
        } else if (c == '#') {
            text[k] = ' ';
        } else {
            return FormatNum(mask, Real48(v));
        }
    }
    if (zero && mask.back() != '@') return std::string(size, ' ');
    if (!zero && (bits[9] & 0x80) != 0 && first > 0) text[first - 1] = '-';
    return std::string(text, size);
}

std::string FormatCurrMask(std::string_view mask, Curr x) {
    return FormatText(mask, x.ToLongDouble(), &x, 0.001L, ZeroRule::kBlankAndCleanUp);
}

bool FitsMask(std::string_view mask, Real48 x) {
    const std::string_view r = mask.substr(0, kMaxMask);
    int decimals = 0, places = 0;
    bool after_point = false;
    for (char c : r) {
        if (IsPlace(c)) {
            ++places;
            if (after_point) ++decimals;
        } else if (c == '.' || c == ',') {
            after_point = true;
        }
    }
    // The digits from the first that is not a zero: leading zeros are only
    // printed where there are places for them.
    std::string digits;
    for (char c : DecimalText(x.value(), decimals))
        if (IsDigit(c)) digits += c;
    const std::size_t first = digits.find_first_not_of('0');
    const std::size_t needed = first == std::string::npos ? 0 : digits.size() - first;
    return needed <= static_cast<std::size_t>(places);
}

std::string RealStr(Real48 x, int width, int decimals) {
    // The text holds at most 40 characters: a wider width is taken as 40,
    // and a value that still needs more room keeps its first 40.
    if (width > static_cast<int>(kMaxRealStr)) width = static_cast<int>(kMaxRealStr);
    std::string s = PadLeft(DecimalText(x.value(), decimals), width);
    if (s.size() > kMaxRealStr) s.resize(kMaxRealStr);
    return s;
}

std::string IntToStrWidth(std::int64_t n, int width) {
    return PadLeft(std::to_string(n), width);
}

std::int32_t StrToIntLoose(std::string_view text) {
    int multiplier = 1;
    std::string collected;
    for (char c : text) {
        if (c == '-') {
            c = ' ';
            multiplier = -1;
        } else if (c == '+') {
            c = ' ';
            multiplier = 1;
        } else if (c == ',') {
            c = '.';
        }
        if (c == ' ' || c == '.' || IsDigit(c)) {
            if (collected.size() < kMaxCollected) collected += c;
        } else {
            multiplier = 0;
        }
    }
    // Leading blanks, then digits up to the first blank or point. A number
    // beyond the 32-bit range is held at the largest magnitude.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::size_t k = collected.find_first_not_of(' ');
    std::int64_t value = 0;
    for (; k < collected.size() && IsDigit(collected[k]); ++k) {
        value = value * 10 + (collected[k] - '0');
        if (value > kMax) value = kMax;
    }
    return static_cast<std::int32_t>(value * multiplier);
}

double StrToFloatLoose(std::string_view text) {
    int multiplier = 1;
    std::string collected;
    for (char c : text) {
        if (c == '-') {
            multiplier = -1;
        } else {
            if (c == ',') c = '.';
            if ((c == '.' || IsDigit(c)) && collected.size() < kMaxCollected) collected += c;
        }
    }
    // With two or more points the number ends before the second one
    // ('1.2.3' is 1.2): the digits after it cannot belong to the same value.
    std::size_t first = collected.find('.');
    if (first != std::string::npos) {
        std::size_t second = collected.find('.', first + 1);
        if (second != std::string::npos) collected.resize(second);
    }
    double value = 0;
    std::from_chars(collected.data(), collected.data() + collected.size(), value);
    if (value == 0) return 0;
    return multiplier * value;
}

Curr StrToCurrLoose(std::string_view text) {
    int sign = 1;
    std::int64_t amount = 0;
    bool whole = true;
    // The value of the next decimal place; it is itself a fixed-point
    // amount, so after the fourth decimal it rounds to zero and further
    // digits add nothing. A value beyond the range is held at the largest
    // amount.
    std::int64_t place = Curr::kScale / 10;
    for (char c : text) {
        if (c == '-') {
            sign = -1;
        } else if (c == '.' || c == ',') {
            whole = false;
        } else if (IsDigit(c)) {
            std::int64_t k = c - '0';
            if (whole) {
                amount = ShiftAddSaturated(amount, k * Curr::kScale);
            } else {
                amount = AddSaturated(amount, k * place);
                place /= 10;  // 1 / 10 rounds to 0: nearest, not a tie
            }
        }
    }
    return Curr{sign * amount};
}

bool IsNonZero(Real48 x) { return std::fabs(x.value()) >= 0.00009L; }

Curr RoundCurr2(Curr a) { return RoundHalfAway<100>(a); }
Curr RoundCurr1(Curr a) { return RoundHalfAway<1000>(a); }
Curr RoundCurr0(Curr a) { return RoundHalfAway<10000>(a); }

namespace {
constexpr long double kMicros = 1000000.0L;

// The ceiling of y as std::ceil gives it (the sign of a zero included),
// through the rounding to nearest and a step up where it went down: the
// x87 unit rounds so in its present mode, while std::ceil switches the
// mode there and back for every amount, which stalls it.
long double Ceiling(long double y) {
    long double r = std::rint(y);
    if (r < y) r += 1;  // exact: a long double of 2^63 or more is whole already
    return r == 0 ? std::copysign(0.0L, y) : r;
}

long double CeilOfMicros(long double micros, long double unit) {
    return Ceiling(std::rint(micros) / unit) * unit / kMicros;
}
}  // namespace

long double CeilCrowns(long double x) { return CeilOfMicros(x * kMicros, kMicros); }
long double CeilHundreds(long double x) { return CeilOfMicros(x * kMicros, 100 * kMicros); }

Curr RoundCurrHalf(Curr a) {
    const bool negative = a.raw < 0;
    Curr magnitude{negative ? (a.raw == std::numeric_limits<std::int64_t>::min() ? kCurrMax : -a.raw) : a.raw};
    Curr t = RoundCurr1(magnitude);
    // Tenths 1 and 2 go down to .0, 3 and 4 up to .5, 6 and 7 down to .5,
    // 8 and 9 up to the next whole. The tenths digit is taken from the
    // fixed-point value itself, which holds it exactly at any size.
    static constexpr std::int64_t kChange[10] = {0, -1000, -2000, 2000, 1000, 0, -1000, -2000, 2000, 1000};
    t.raw += kChange[(t.raw / 1000) % 10];
    return Curr{negative ? -t.raw : t.raw};
}

}  // namespace zido
