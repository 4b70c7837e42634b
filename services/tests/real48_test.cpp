#include "services/real48.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

using zido::Real48;

namespace {

std::array<std::uint8_t, 6> Bytes(const Real48& r) {
    return {r.b[0], r.b[1], r.b[2], r.b[3], r.b[4], r.b[5]};
}

TEST(Real48, KnownBytePatterns) {
    struct Case {
        long double value;
        std::array<std::uint8_t, 6> bytes;
    };
    const Case cases[] = {
        {0.0L, {0x00, 0, 0, 0, 0, 0x00}},
        {1.0L, {0x81, 0, 0, 0, 0, 0x00}},
        {-1.0L, {0x81, 0, 0, 0, 0, 0x80}},
        {0.5L, {0x80, 0, 0, 0, 0, 0x00}},
        {12.5L, {0x84, 0, 0, 0, 0, 0x48}},
        {1e10L, {0xA2, 0, 0, 0xF9, 0x02, 0x15}},
        {std::ldexp(1.0L, -128), {0x01, 0, 0, 0, 0, 0x00}},
        {std::ldexp(static_cast<long double>((1ULL << 40) - 1), 126 - 39), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        Real48 r(c.value);
        EXPECT_EQ(Bytes(r), c.bytes) << "value " << static_cast<double>(c.value);
        EXPECT_EQ(r.value(), c.value);
    }
    EXPECT_EQ(Real48::Max(), cases[7].value);
    EXPECT_EQ(Real48::MinPositive(), cases[6].value);
}

TEST(Real48, ZeroExponentIsZeroWhateverTheMantissa) {
    const std::uint8_t junk[6] = {0x00, 0x12, 0x34, 0x56, 0x78, 0x9A};
    EXPECT_EQ(Real48::FromBytes(junk).value(), 0.0L);
    EXPECT_EQ(Bytes(Real48(-0.0L)), (std::array<std::uint8_t, 6>{0, 0, 0, 0, 0, 0}));
}

TEST(Real48, EveryValueSurvivesRoundTripBitExactly) {
    std::mt19937_64 rng(48);
    auto check = [](const std::uint8_t (&bytes)[6]) {
        Real48 r = Real48::FromBytes(bytes);
        // The value by its definition: 1.m times 2^(e - 129), signed.
        std::uint64_t m = std::uint64_t{1} << 39;
        for (int i = 0; i < 5; ++i)
            m |= std::uint64_t{static_cast<std::uint8_t>(bytes[1 + i] & (i == 4 ? 0x7F : 0xFF))} << (8 * i);
        const long double magnitude = std::ldexp(static_cast<long double>(m), bytes[0] - 129 - 39);
        ASSERT_EQ(r.value(), (bytes[5] & 0x80) != 0 ? -magnitude : magnitude);
        ASSERT_EQ(static_cast<long double>(r.ToDouble()), r.value());
        Real48 back(r.value());
        ASSERT_EQ(Bytes(back), Bytes(r));
    };
    // Every exponent with the extreme and middle mantissas, both signs.
    for (int e = 1; e <= 255; ++e)
        for (std::uint64_t m : {0ULL, 1ULL, 0x7FFFFFFFFFULL, 0x4000000000ULL, 0x2AAAAAAAAAULL})
            for (int sign = 0; sign < 2; ++sign) {
                std::uint8_t b[6] = {static_cast<std::uint8_t>(e)};
                for (int i = 0; i < 5; ++i) b[1 + i] = static_cast<std::uint8_t>(m >> (8 * i));
                if (sign) b[5] |= 0x80;
                check(b);
            }
    // And a broad random sample of all other patterns.
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t x = rng();
        std::uint8_t b[6];
        for (int k = 0; k < 6; ++k) b[k] = static_cast<std::uint8_t>(x >> (8 * k));
        if (b[0] == 0) b[0] = 1;
        check(b);
    }
}

TEST(Real48, NarrowingRoundsToNearestTiesToEven) {
    const long double ulp = std::ldexp(1.0L, -39);  // one unit of the last place at 1.0
    struct Case {
        long double in, out;
    };
    const Case cases[] = {
        {1.0L + ulp / 2, 1.0L},                                  // tie, even stays
        {1.0L + ulp * 3 / 2, 1.0L + 2 * ulp},                    // tie, odd rounds up
        {1.0L + ulp / 2 + std::ldexp(1.0L, -60), 1.0L + ulp},    // just above the tie
        {1.0L + ulp / 2 - std::ldexp(1.0L, -60), 1.0L},          // just below the tie
        {2.0L - ulp / 4, 2.0L},                                  // carry into the exponent
        {-(1.0L + ulp * 3 / 2), -(1.0L + 2 * ulp)},
        {std::ldexp(1.0L, -129) * 1.5L, std::ldexp(1.0L, -128)}, // below the smallest, nearer to it
        {std::ldexp(1.0L, -130), 0.0L},                          // nearer to zero
    };
    for (const Case& c : cases) EXPECT_EQ(Real48(c.in).value(), c.out) << static_cast<double>(c.in);
}

// The narrowing of the constructor gives the bytes of TryFrom for values
// of every exponent of the 80-bit real that reaches the 6-byte range and
// beyond it, with mantissas of every kind of rounding (ties among them).
TEST(Real48, ConstructorNarrowsAsTryFrom) {
    std::mt19937_64 rng(4848);
    for (int exp = -140; exp <= 140; ++exp)
        for (int i = 0; i < 2000; ++i) {
            std::uint64_t mant = rng() | std::uint64_t{1} << 63;
            if (i % 4 == 1) mant = (mant & ~std::uint64_t{0xFFFFFF}) | 0x800000;  // a tie
            if (i % 4 == 2) mant = ~std::uint64_t{0} - (rng() & 0xFFFF);           // a carry
            long double v = std::ldexp(static_cast<long double>(mant), exp - 63);
            if (i % 2) v = -v;
            const std::optional<Real48> expected = Real48::TryFrom(v);
            if (!expected) continue;
            ASSERT_EQ(Bytes(Real48(v)), Bytes(*expected)) << exp << " " << mant;
        }
}

// A double narrows to the bytes of the 80-bit real that holds it, and
// NarrowedDouble to their value: at every exponent that reaches the 6-byte
// range and beyond, with ties and carries among the mantissas; zeros, the
// doubles below the normal range and those beyond the range as well.
TEST(Real48, ADoubleNarrowsAsItsLongDouble) {
    std::mt19937_64 rng(4849);
    for (int exp = -140; exp <= 140; ++exp)
        for (int i = 0; i < 2000; ++i) {
            std::uint64_t fraction = rng() & ((std::uint64_t{1} << 52) - 1);
            if (i % 4 == 1) fraction = (fraction & ~std::uint64_t{0x1FFF}) | 0x1000;        // a tie
            if (i % 4 == 2) fraction = ((std::uint64_t{1} << 52) - 1) - (rng() & 0xFFF);    // a carry
            double v = std::ldexp(static_cast<double>(fraction | std::uint64_t{1} << 52), exp - 52);
            if (i % 2) v = -v;
            const std::optional<Real48> expected = Real48::TryFrom(v);
            if (!expected) {
                ASSERT_THROW(Real48::FromDouble(v), zido::Real48RangeError) << exp << " " << fraction;
                ASSERT_THROW(Real48::NarrowedDouble(v), zido::Real48RangeError) << exp << " " << fraction;
                continue;
            }
            ASSERT_EQ(Bytes(Real48::FromDouble(v)), Bytes(*expected)) << exp << " " << fraction;
            // Narrowed on the double's bits: the same value, to the bit.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(Real48::NarrowedDouble(v)),
                      std::bit_cast<std::uint64_t>(expected->ToDouble()))
                << exp << " " << fraction;
        }
    for (double v : {0.0, -0.0, 5e-324, -2.5e-308, 1e-40, 1.5e38, 0.01, -1267.0, 21.5}) {
        EXPECT_EQ(Bytes(Real48::FromDouble(v)), Bytes(Real48(static_cast<long double>(v)))) << v;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Real48::NarrowedDouble(v)),
                  std::bit_cast<std::uint64_t>(Real48::FromDouble(v).ToDouble()))
            << v;
    }
    for (double v : {1e39, -1e300, static_cast<double>(INFINITY), static_cast<double>(NAN)}) {
        EXPECT_THROW(Real48::FromDouble(v), zido::Real48RangeError) << v;
        EXPECT_THROW(Real48::NarrowedDouble(v), zido::Real48RangeError) << v;
    }
}

TEST(Real48, OutOfRangeIsReportedNeverWrapped) {
    const long double bad[] = {
        std::ldexp(1.0L, 127),
        -std::ldexp(1.0L, 200),
        Real48::Max() * (1.0L + std::ldexp(1.0L, -41)),  // rounds past the largest value
        INFINITY,
        NAN,
    };
    for (long double v : bad) {
        EXPECT_FALSE(Real48::TryFrom(v).has_value()) << static_cast<double>(v);
        EXPECT_THROW(Real48{v}, zido::Real48RangeError);
    }
    EXPECT_TRUE(Real48::TryFrom(Real48::Max()).has_value());
}

TEST(Real48, AssignsAndReadsInsideRecords) {
    Real48 r;
    r = 1234.5L;
    long double twice = r * 2;
    EXPECT_EQ(twice, 2469.0L);
    r = 7;
    EXPECT_EQ(static_cast<long double>(r), 7.0L);
}

}  // namespace
