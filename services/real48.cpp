#include "services/real48.h"

#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace zido {

namespace {
constexpr int kBias = 129;
constexpr int kMantBits = 39;
constexpr std::uint64_t kHidden = std::uint64_t{1} << kMantBits;

std::string Describe(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%Lg", v);
    return buf;
}
}  // namespace

Real48RangeError::Real48RangeError(long double v)
    : std::range_error("value " + Describe(v) + " does not fit a 6-byte real"), value(v) {}

// The conversions work on the bits of the x87 80-bit real directly: a sign
// bit, a 15-bit exponent biased by 16383 and a 64-bit mantissa with an
// explicit integer bit. Real48 values all lie well inside its range.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the x87 80-bit real");

namespace {
constexpr int kExtBias = 16383;

struct Ext {
    std::uint64_t mant;
    std::uint16_t signExp;
};
}  // namespace

std::optional<Real48> Real48::TryFrom(long double v) {
    Real48 r;
    Ext x{};
    std::memcpy(&x, &v, 10);
    const bool neg = (x.signExp & 0x8000u) != 0;
    const int exp = x.signExp & 0x7FFF;
    if (exp == 0x7FFF) return std::nullopt;             // infinity or NaN
    if (exp == 0 || (x.mant >> 63) == 0) return r;      // zero or far below the smallest value
    // Keep the top 40 bits of the mantissa, round to nearest, ties to even.
    std::uint64_t m = x.mant >> 24;
    const std::uint64_t rest = x.mant & 0xFFFFFFu;
    if (rest > 0x800000u || (rest == 0x800000u && (m & 1u))) ++m;
    int e = exp - kExtBias + kBias;
    if (m == (kHidden << 1)) {
        m = kHidden;
        ++e;
    }
    if (e > 255) return std::nullopt;
    if (e < 1) {
        // Below the smallest magnitude 2^-128: the nearest value is either
        // that magnitude or zero (ties go to zero, the even one).
        long double a = neg ? -v : v;
        if (a > std::ldexp(1.0L, -kBias)) {
            e = 1;
            m = kHidden;
        } else {
            return r;
        }
    }
    m &= kHidden - 1;
    r.b[0] = static_cast<std::uint8_t>(e);
    for (int i = 0; i < 5; ++i) r.b[1 + i] = static_cast<std::uint8_t>(m >> (8 * i));
    if (neg) r.b[5] |= 0x80u;
    return r;
}

void Real48::Narrow(long double v) {
    auto r = TryFrom(v);
    if (!r) throw Real48RangeError(v);
    std::memcpy(b, r->b, sizeof b);
}

Real48 Real48::FromBytes(const std::uint8_t (&bytes)[6]) {
    Real48 r;
    std::memcpy(r.b, bytes, sizeof r.b);
    return r;
}

long double Real48::Max() { return std::ldexp(static_cast<long double>((kHidden << 1) - 1), 255 - kBias - kMantBits); }
long double Real48::MinPositive() { return std::ldexp(1.0L, 1 - kBias); }

}  // namespace zido
