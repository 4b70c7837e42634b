#include "services/real48.h"

#include <cstdio>
#include <cmath>
#include <cstring>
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

long double Real48::value() const {
    if (b[0] == 0) return 0.0L;
    std::uint64_t m = std::uint64_t{b[1]} | std::uint64_t{b[2]} << 8 | std::uint64_t{b[3]} << 16 |
                      std::uint64_t{b[4]} << 24 | std::uint64_t{b[5] & 0x7Fu} << 32;
    long double v = std::ldexp(static_cast<long double>(kHidden | m), b[0] - kBias - kMantBits);
    return (b[5] & 0x80u) ? -v : v;
}

std::optional<Real48> Real48::TryFrom(long double v) {
    Real48 r;
    if (std::isnan(v) || std::isinf(v)) return std::nullopt;
    if (v == 0.0L) return r;
    bool neg = std::signbit(v);
    long double a = neg ? -v : v;
    int k = 0;
    long double f = std::frexp(a, &k);  // a = f * 2^k, f in [0.5, 1)
    // 40 significant bits: f * 2^40 lies in [2^39, 2^40); round to nearest, ties to even.
    long double scaled = std::ldexp(f, kMantBits + 1);
    long double whole = std::floor(scaled);
    long double frac = scaled - whole;
    std::uint64_t m = static_cast<std::uint64_t>(whole);
    if (frac > 0.5L || (frac == 0.5L && (m & 1u))) ++m;
    int e = k - 1 + kBias;
    if (m == (kHidden << 1)) {
        m = kHidden;
        ++e;
    }
    if (e > 255) return std::nullopt;
    if (e < 1) {
        // Below the smallest magnitude 2^-128: the nearest value is either
        // that magnitude or zero.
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

Real48::Real48(long double v) {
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
