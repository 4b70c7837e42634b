// The 6-byte real of the record files.
//
// Byte 0 is the exponent biased by 129 (0 means the value 0); bytes 1..5 hold
// a 39-bit mantissa with an implied leading 1, least significant byte first;
// the top bit of byte 5 is the sign. Computation happens in long double (the
// 80-bit real on x86-64), which holds every Real48 value exactly; narrowing
// back rounds to nearest, ties to even.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace zido {

// Raised when a value cannot be stored in a 6-byte real: NaN, infinity, or a
// magnitude beyond about 1.7e38. Never wrapped or clamped silently.
class Real48RangeError : public std::range_error {
public:
    explicit Real48RangeError(long double v);
    long double value;
};

namespace real48_detail {
// 2^(e - 168) for each exponent byte e: a 6-byte real is its 40-bit
// mantissa (the leading 1 with the 39 bits stored) times that of its byte.
inline constexpr std::array<long double, 256> kUnitOfExponent = [] {
    std::array<long double, 256> units{};
    long double unit = 1;
    for (int i = 0; i < 168; ++i) unit /= 2;
    for (long double& u : units) {
        u = unit;
        unit *= 2;
    }
    return units;
}();
}  // namespace real48_detail

#pragma pack(push, 1)
struct Real48 {
    std::uint8_t b[6] = {0, 0, 0, 0, 0, 0};

    Real48() = default;
    // NOLINTNEXTLINE: amounts are assigned from computed values; throws Real48RangeError
    [[gnu::always_inline]] Real48(long double v) {
        if (!NarrowInside(v)) Narrow(v);
    }
    Real48& operator=(long double v) { return *this = Real48(v); }
    Real48(const Real48&) = default;
    Real48& operator=(const Real48&) = default;

    // The narrowing of a double, the bytes of Real48(long double(v)) (a
    // double is a long double exactly), taken from the double's own bits
    // without the round trip of the 80-bit real through memory: for the
    // amounts a run stores by the hundred thousand.
    static Real48 FromDouble(double v) {
        Real48 r;
        if (!r.NarrowInside(v)) r.Narrow(v);
        return r;
    }

    // The value as a double, exactly (its 40-bit mantissa fits the
    // double's 53), made from its bits.
    [[gnu::always_inline]] double ToDouble() const {
        if (b[0] == 0) return 0.0;
        std::uint32_t low = 0;
        std::memcpy(&low, b + 1, sizeof low);
        const std::uint64_t fraction = (std::uint64_t{b[5] & 0x7Fu} << 32 | low) << 13;
        constexpr int kToDouble = 1023 - 129;
        return std::bit_cast<double>(std::uint64_t{b[5] & 0x80u} << 56 | std::uint64_t(b[0] + kToDouble) << 52 |
                                     fraction);
    }
    // FromDouble(v).ToDouble(), worked out on the double's bits without the
    // bytes' round trip through memory (a sum of many amounts kept as a
    // double waits on no store): the 13 bits below the real's 40 rounded
    // off to nearest, ties to even, a carry going on into the exponent.
    // Values far from the edges of the range only; the others are narrowed
    // as FromDouble narrows them (and refused as it refuses them).
    [[gnu::always_inline]] static double NarrowedDouble(double v) {
        auto bits = std::bit_cast<std::uint64_t>(v);
        const int exp = static_cast<int>(bits >> 52) & 0x7FF;
        if (exp == 0 && (bits << 1) == 0) return 0.0;  // a zero of either sign: the real's zero
        constexpr int kReach = 100;
        if (exp < 1023 - kReach || exp > 1023 + kReach) return FromDouble(v).ToDouble();
        constexpr std::uint64_t kBelow = (std::uint64_t{1} << 13) - 1, kHalf = std::uint64_t{1} << 12;
        const std::uint64_t below = bits & kBelow;
        bits -= below;
        if (below > kHalf || (below == kHalf && (bits & (kBelow + 1)) != 0)) bits += kBelow + 1;
        return std::bit_cast<double>(bits);
    }

    // Narrowing that reports a value out of range instead of throwing.
    static std::optional<Real48> TryFrom(long double v);
    static Real48 FromBytes(const std::uint8_t (&bytes)[6]);

    // The value in the computation type, exactly: the mantissa, whole and
    // signed, times the power of two of the exponent (both steps exact, as
    // the 80-bit real holds 64 bits and every Real48 magnitude), without a
    // call, as the program reads amounts by the million.
    long double value() const {
        if (b[0] == 0) return 0.0L;
        std::uint32_t low = 0;
        std::memcpy(&low, b + 1, sizeof low);
        const std::uint64_t m = std::uint64_t{1} << 39 | std::uint64_t{b[5] & 0x7Fu} << 32 | low;
        const auto whole = static_cast<std::int64_t>(m);
        return static_cast<long double>((b[5] & 0x80u) != 0 ? -whole : whole) * real48_detail::kUnitOfExponent[b[0]];
    }
    operator long double() const { return value(); }  // NOLINT

    bool IsZero() const { return b[0] == 0; }
    // Below zero (a zero is never negative, whatever its sign bit).
    bool IsNegative() const { return b[0] != 0 && (b[5] & 0x80u) != 0; }

private:
    // The narrowing of a value far inside the range (or of 0) without a
    // call, as the program stores thousands of amounts a run: the 80-bit
    // real's 64-bit mantissa cut to the top 40 bits, rounded to nearest,
    // ties to even, exactly as TryFrom does; false for any other value,
    // which Narrow takes.
    [[gnu::always_inline]] bool NarrowInside(long double v) {
        std::uint64_t mant = 0;
        std::uint16_t signExp = 0;
        std::memcpy(&mant, &v, sizeof mant);
        std::memcpy(&signExp, reinterpret_cast<const char*>(&v) + sizeof mant, sizeof signExp);
        const int exp = signExp & 0x7FFF;
        if (exp == 0) return true;  // zero (the bytes are zero already)
        return NarrowInside(mant, exp, (signExp & 0x8000u) != 0);
    }
    // The same for a double as the 80-bit real that holds it: the 52 bits
    // after the point moved to the top of the 64-bit mantissa below its
    // explicit 1, the exponent rebiased. A double below the normal range
    // (none of them reaches the 6-byte range) goes to Narrow.
    bool NarrowInside(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        const int exp = static_cast<int>(bits >> 52) & 0x7FF;
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (exp == 0) return fraction == 0;  // zero (the bytes are zero already)
        constexpr int kDoubleBias = 1023, kExtBias = 16383;
        return NarrowInside(std::uint64_t{1} << 63 | fraction << 11, exp - kDoubleBias + kExtBias, (bits >> 63) != 0);
    }
    // The 80-bit real of the 64-bit mantissa `mant` and the biased exponent
    // `exp` (not 0), negative or not.
    [[gnu::always_inline]] bool NarrowInside(std::uint64_t mant, int exp, bool negative) {
        constexpr int kExtBias = 16383, kBias = 129, kReach = 100;
        if (exp < kExtBias - kReach || exp > kExtBias + kReach || (mant >> 63) == 0) return false;
        constexpr std::uint64_t kHidden = std::uint64_t{1} << 39;
        std::uint64_t m = mant >> 24;
        const std::uint64_t rest = mant & 0xFFFFFFu;
        if (rest > 0x800000u || (rest == 0x800000u && (m & 1u))) ++m;
        int e = exp - kExtBias + kBias;
        if (m == (kHidden << 1)) {
            m = kHidden;
            ++e;
        }
        m &= kHidden - 1;
        b[0] = static_cast<std::uint8_t>(e);
        for (int i = 0; i < 5; ++i) b[1 + i] = static_cast<std::uint8_t>(m >> (8 * i));
        if (negative) b[5] |= 0x80u;
        return true;
    }
    void Narrow(long double v);

public:

    // The largest and the smallest positive magnitude a 6-byte real holds.
    static long double Max();
    static long double MinPositive();
};
#pragma pack(pop)
static_assert(sizeof(Real48) == 6);

}  // namespace zido
