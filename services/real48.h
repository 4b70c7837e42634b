// The 6-byte real of the record files.
//
// Byte 0 is the exponent biased by 129 (0 means the value 0); bytes 1..5 hold
// a 39-bit mantissa with an implied leading 1, least significant byte first;
// the top bit of byte 5 is the sign. Computation happens in long double (the
// 80-bit real on x86-64), which holds every Real48 value exactly; narrowing
// back rounds to nearest, ties to even.
#pragma once

#include <cstdint>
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

#pragma pack(push, 1)
struct Real48 {
    std::uint8_t b[6] = {0, 0, 0, 0, 0, 0};

    Real48() = default;
    Real48(long double v);  // NOLINT: amounts are assigned from computed values; throws Real48RangeError
    Real48& operator=(long double v) { return *this = Real48(v); }
    Real48(const Real48&) = default;
    Real48& operator=(const Real48&) = default;

    // Narrowing that reports a value out of range instead of throwing.
    static std::optional<Real48> TryFrom(long double v);
    static Real48 FromBytes(const std::uint8_t (&bytes)[6]);

    long double value() const;
    operator long double() const { return value(); }  // NOLINT

    bool IsZero() const { return b[0] == 0; }

    // The largest and the smallest positive magnitude a 6-byte real holds.
    static long double Max();
    static long double MinPositive();
};
#pragma pack(pop)
static_assert(sizeof(Real48) == 6);

}  // namespace zido
