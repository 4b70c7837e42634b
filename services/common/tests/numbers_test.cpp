#include "services/common/numbers.h"
#include "services/common/numbertext.h"
#include "services/tests/cat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zido {
namespace {

using zido::testing::Cat;

constexpr std::int64_t kMaxRaw = std::numeric_limits<std::int64_t>::max();

Curr C(long double v) { return Curr::From(v); }

struct MaskRow {
    const char* mask;
    long double value;
    const char* expected;
};

TEST(Numbers, FormatMaskTable) {
    const MaskRow rows[] = {
        {"#####.##", 1234.5L, " 1234.50"},
        {"#####.##", -1234.5L, "-1234.50"},
        {"## ###.##", -1234.5L, "-1 234.50"},
        {"####.##-", 12.5L, "  12.50 "},
        {"####.##-", -12.5L, "  12.50-"},
        {"####.##-", 0.001L, "   0.00 "},
        {"####.##-", -0.001L, "        "},  // clean-up
        {"###.##", 0, "      "},
        {"@@.@@", 0, "00.00"},
        {"#####.@@", 0.0000001L, "    0.00"},
        {"@@@@", 42, "0042"},
        {"@@/@@@@", 12345, "01/2345"},
        {"###,##", 3.75L, "  3,75"},
        {"##.##", 0.125L, " 0.13"},
        {"#####", 2.5L, "    3"},
        {"### ###.##", 1234567, "234 567.00"},  // overflow keeps the last digits
        // Whole numbers of 18 digits with decimals (2^59, -(2^57 + 2^18)),
        // and of 19, of which 18 are significant (2^60).
        {"###################.##", 576460752303423488.0L, " 576460752303423488.00"},
        {"###################.##", -144115188076118016.0L, "-144115188076118016.00"},
        {"####################.#", 1152921504606846976.0L, " 1152921504606846980.0"},
        {"###", -123, "123"},                    // no room for the sign
        // A mask without places is copied with the sign rules applied.
        {"abc", -5, "abc"},
        {" abc", -5, "-abc"},
        {"abc-", 5, "abc "},
        {"", 5, ""},
        // Both ',' and '.' are points: the first one counts, five decimals here.
        {"#,###.##", 1.5L, "1,500.00"},
        // Zero blanking blanks literal characters too; '@' at the end keeps them.
        {"##/##", 0, "     "},
        {"##/@@", 0, "  /00"},
        // The clean-up only knows " 0.00-".
        {"####,##-", -0.001L, "   0,00-"},
        {"#####.##", -0.001L, "   -0.00"},
        // Only the last '-' is the sign place.
        {"@@-@@-", 1234, "12-34 "},
        {"@@-@@-", -1234, "12-34-"},
        // The 18 significant digits come from the 6-byte value, which holds
        // 1.005 as 1.00499999999919...
        {"#.##", 1.005L, "1.00"},
        {"###.#", 99.96L, "100.0"},
        {"### ### ###.##-", -987654.321L, "    987 654.32-"},
        // 2^100 = 1267650600228229401496703205376 keeps 18 significant digits.
        {"@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@.@@", 0x1p100L,
         "00000000000000000001267650600228229400000000000000.00"},
        // The 6-byte value decides a half: 0.005 is held as 0.00500000000000256
        // and goes up, 0.95 as 0.949999999999818 and goes down.
        {"####.##", 0.005L, "   0.01"},
        {"####.##", -0.005L, "  -0.01"},
        {"####.##", 0.015L, "   0.02"},
        {"###.#", 0.95L, "  0.9"},
        {"#.##", 0.999L, "1.00"},       // a carry into a new integer digit
        {"#.##", 9.999L, "0.00"},       // ... that finds no place
        {"###", 999.5L, "000"},
        {"###.#-", -0.04L, "  0.0-"},   // a negative value rounded to zero keeps its sign place
        // Between 10^-10 and 10^18 the digits are worked out on integers;
        // beyond, through the text conversion: both meet at the bounds.
        {"@.@@@@@@@@@@@@", 0.00000000012345L, "0.000000000123"},
        {"#######.##", 0.0000000001L, "          "},
        {"@@@@@@@@@@@@@@@@@@@@", 999999999999999999.0L, "00999999999999737856"},
        {"@@@@@@@@@@@@@@@@@@@@@", 123456789012345678901.0L, "123456789012358889000"},
        {"@@@@@@@@@@@@@@@@@@@@@@@.@@", 1e20L, "00099999999999948619800.00"},
        // More decimals than the integers carry: zeros after the 18 digits.
        {"#.@@@@@@@@@@@@@@@@@@@@@@@@@", 1.0L / 3, "0.3333333333334849160000000"},
        {"############.##########", (0x1p39L + 3) / 1024, "   536870912.0029296880"},
    };
    for (const MaskRow& r : rows) {
        EXPECT_EQ(FormatMask(r.mask, r.value), r.expected) << "mask '" << r.mask << "' value " << double(r.value);
        EXPECT_EQ(FormatNum(r.mask, r.value), r.expected) << "mask '" << r.mask << "'";
        // Written after the text already there, which stays as it was.
        std::string line = "ab";
        AppendMask(line, r.mask, r.value);
        EXPECT_EQ(line, std::string("ab") + r.expected) << "mask '" << r.mask << "'";
        // Written into its place in a line through the column's mask, the
        // characters around it untouched.
        const ColumnMask column(r.mask);
        std::string placed(column.size() + 2, '*');
        column.Write(placed.data() + 1, Real48(r.value));
        EXPECT_EQ(placed, std::string("*") + r.expected + "*") << "mask '" << r.mask << "'";
    }
}

TEST(Numbers, MaskIsCutToEightyCharacters) {
    const std::string mask = std::string(80, '#') + "@";  // 81 characters
    const std::string out = FormatMask(mask, 7);
    ASSERT_EQ(out.size(), 80u);
    // The cut mask ends in '#': 7 goes into the 80th place and 0 is blanked.
    EXPECT_EQ(out, std::string(79, ' ') + "7");
    EXPECT_EQ(FormatMask(mask, 0), std::string(80, ' '));
    EXPECT_EQ(ColumnMask(mask).size(), 80u);
}

TEST(Numbers, FormatMaskZeroTable) {
    const MaskRow rows[] = {
        {"####.##-", -0.001L, "   0.00-"},
        {"####.##", 0, "   0.00"},
        {"###.##", 0, "  0.00"},
        {"##/##", 0, "  / 0"},
        {"####.##-", 12.5L, "  12.50 "},
        {"###", -0.1L, " -0"},
    };
    for (const MaskRow& r : rows) {
        EXPECT_EQ(FormatMaskZero(r.mask, r.value), r.expected) << "mask '" << r.mask << "'";
        EXPECT_EQ(FormatNumZero(r.mask, r.value), r.expected) << "mask '" << r.mask << "'";
    }
}

// Whether every digit finds a place: an amount that does not keeps only its
// last digits in the formatters, which a printout must never show.
TEST(Numbers, FitsMaskTable) {
    struct {
        const char* mask;
        long double x;
        bool fits;
    } cases[] = {
        {"###### ###.##-", 999999999.99L, true},   {"###### ###.##-", 1000000000, false},
        {"###### ###.##-", 769549857499.0L, false}, {"###### ###.##-", -999999999.99L, true},
        {"###### ###.##-", 0, true},                {"###", 999, true},
        {"###", 1000, false},                       {"###", 999.6L, false},  // rounds to 1000
        {"##.##", 0.05L, true},                     {"@@@@", 12, true},
        {"#### ###.##- ", 9999999.99L, true},       {"#### ###.##- ", 10000000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitsMask(c.mask, Real48(c.x)), c.fits) << c.mask << " " << static_cast<double>(c.x);
}

TEST(Numbers, FormatCurrMaskTable) {
    struct Row {
        const char* mask;
        std::int64_t raw;
        const char* expected;
    };
    const Row rows[] = {
        {"####.##-", 9, "        "},    // 0.0009 is below the threshold 0.001
        {"####.##-", 10, "   0.00 "},   // 0.001 is not
        {"####.##-", -10, "        "},  // clean-up
        {"####.@@", 0, "   0.00"},
        // 1.005 is not exact in the 80-bit real either (1.00499999999999999999566),
        // but its first 18 digits are 1.00500000000000000.
        {"#.##", 10050, "1.01"},
        {"##.##", -10050, "-1.01"},
        {"### ### ###.##-", -1234567890, "    123 456.79-"},
        // 922337203685477.5807 has 19 digits: the 18th is rounded first.
        {"############.####", kMaxRaw, "337203685477.5810"},
        {"####.##", 50, "   0.01"},
        {"####.##", -50, "  -0.01"},
        {"####.##", 49, "   0.00"},
        {"####", 5000, "   1"},
        {"####", -5000, "  -1"},
        {"##.@@@@@@@@@@@@@@@@@@@@@@@@@", 12345, " 1.2345000000000000000000000"},
        // Up to 18 digits the amount's own digits; from 19 the 18th is
        // rounded to even on the 80-bit quotient first.
        {"@@@@@@@@@@@@@@@@.@@", 999999999999999999, "0100000000000000.00"},
        {"@@@@@@@@@@@@@@@.@@", 1000000000000000005, "100000000000000.00"},
        {"@@@@@@@@@@@@@@@@@.@@", std::numeric_limits<std::int64_t>::min(), "00922337203685477.58"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatCurrMask(r.mask, Curr{r.raw}), r.expected) << "mask '" << r.mask << "' raw " << r.raw;
}

TEST(Numbers, RealStrTable) {
    struct Row {
        long double value;
        int width;
        int decimals;
        const char* expected;
    };
    const Row rows[] = {
        {1234.5L, 10, 2, "   1234.50"},
        {-1234.5L, 3, 1, "-1234.5"},  // longer than the width: written whole
        {0, 5, 0, "    0"},
        {2.5L, 1, 0, "3"},
        {-2.5L, 0, 0, "-3"},
        {-0.001L, 6, 2, " -0.00"},
        {0.5L, 4, -3, "   1"},  // negative decimals count as none
        // 2^126 has 38 digits (18 kept, the 18th rounded up); with three
        // decimals the text is cut to 40.
        {0x1p126L, 0, 3, "85070591730234615900000000000000000000.0"},
        {7, 60, 1, "                                     7.0"},   // width held at 40
        // (2^39 + 1) / 2^10 = 536870912.0009765625 has 19 digits; the 18th is
        // rounded to even first, so nine decimals end in 2, not 3.
        {(0x1p39L + 1) / 1024, 0, 9, "536870912.000976562"},
        {(0x1p39L + 3) / 1024, 0, 9, "536870912.002929688"},  // ...296875: to even is up
        {(0x1p39L + 1) / 1024, 0, 10, "536870912.0009765620"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RealStr(r.value, r.width, r.decimals), r.expected) << double(r.value) << " " << r.width;
}

// The first 18 significant digits agree with glibc's exact conversion for
// 6-byte reals and fixed-point amounts of every magnitude.
TEST(Numbers, EighteenDigitsMatchExactConversion) {
    std::mt19937_64 gen(5);
    std::uniform_int_distribution<std::int64_t> raw(std::numeric_limits<std::int64_t>::min() + 1,
                                                    std::numeric_limits<std::int64_t>::max());
    std::uniform_int_distribution<int> digits(1, 19);
    std::uniform_real_distribution<double> mantissa(1, 2);
    std::uniform_int_distribution<int> exponent(-120, 120);
    auto expect_digits = [](long double v, const std::string& text) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
        std::string expected = std::string(1, buf[0]) + std::string(buf + 2, 17);
        std::string got;
        for (char c : text)
            if (c >= '0' && c <= '9' && !(got.empty() && c == '0')) got += c;
        got.resize(18, '0');
        EXPECT_EQ(got, expected) << text;
    };
    for (int round = 0; round < 2000; ++round) {
        // Fixed point: shorten the amount to a random number of digits.
        std::int64_t r = raw(gen);
        for (int k = digits(gen); k < 19; ++k) r /= 10;
        const Curr c{r};
        const long double v = c.ToLongDouble();
        if (v != 0) {
            char e[64];
            std::snprintf(e, sizeof e, "%.0Le", std::fabs(v));
            const int exp10 = std::atoi(std::strchr(e, 'e') + 1);
            // Enough decimals for all 18 digits; none beyond, so no rounding.
            const std::string mask = std::string(15, '@') + "." + std::string(std::max(1, 17 - exp10), '@');
            expect_digits(v, FormatCurrMask(mask, c));
        }
        // A 6-byte real of any magnitude, written whole.
        const Real48 x(std::ldexp(static_cast<long double>(mantissa(gen)), exponent(gen)));
        const int exp10 = static_cast<int>(std::floor(std::log10(x.value())));
        if (exp10 >= -20 && exp10 <= 37) expect_digits(x, RealStr(x, 0, std::max(0, 17 - exp10)).substr(0, 40));
    }
}

// Rounding up to whole crowns and hundreds gives the true ceiling of the
// amount in millionths, bit for bit (a zero keeps the sign of the amount),
// on edges and on a broad sample of amounts of every size.
TEST(Numbers, CeilingsAreTrueCeilingsOfTheMillionths) {
    const auto expected = [](long double x, long double unit) {
        return std::ceil(std::rint(x * 1e6L) / unit) * unit / 1e6L;
    };
    const auto same = [](long double a, long double b) {
        return std::memcmp(&a, &b, 10) == 0 || (std::isnan(a) && std::isnan(b));
    };
    std::vector<long double> amounts = {0.0L, -0.0L, 0.0000004L, -0.0000004L, 0.0000005L, -0.0000005L, 0.3L, -0.3L,
                                        0.5L, -0.5L, 0.7L, -0.7L, 1, -1, 99.999999L, 100, 100.0000001L, -100.5L,
                                        1e14L, -1e14L, 9.3e18L, -9.3e18L, 1e30L, std::numeric_limits<long double>::infinity(),
                                        -std::numeric_limits<long double>::infinity(), std::nanl("")};
    std::mt19937_64 rng(100);
    for (int i = 0; i < 200000; ++i) {
        const long double whole = static_cast<long double>(static_cast<std::int64_t>(rng() % 2000000001) - 1000000000);
        const long double fraction = static_cast<long double>(rng() % 10000000) / 1e7L;
        amounts.push_back(std::ldexp(whole + fraction, static_cast<int>(rng() % 60) - 30));
    }
    for (long double x : amounts) {
        ASSERT_TRUE(same(CeilCrowns(x), expected(x, 1e6L))) << static_cast<double>(x);
        ASSERT_TRUE(same(CeilHundreds(x), expected(x, 1e8L))) << static_cast<double>(x);
    }
}

TEST(Numbers, IntToStrWidthTable) {
    struct Row {
        std::int64_t n;
        int width;
        const char* expected;
    };
    const Row rows[] = {
        {7, 4, "   7"}, {-12, 5, "  -12"}, {123456, 3, "123456"}, {0, 0, "0"}, {0, -2, "0"}, {5, 1, "5"},
    };
    for (const Row& r : rows) EXPECT_EQ(IntToStrWidth(r.n, r.width), r.expected) << r.n;
}

TEST(Numbers, StrToIntLooseTable) {
    struct Row {
        const char* text;
        std::int32_t expected;
    };
    const Row rows[] = {
        {"12", 12}, {"12-", -12}, {"+7", 7}, {"12.7", 12}, {"1,5", 1}, {" 1 234", 1}, {"12a", 0}, {"", 0},
        {"a-12", -12}, {"-12+", 12}, {"-", 0}, {".5", 0}, {"  ", 0},
        // Beyond the 32-bit range the magnitude is held at the largest one.
        {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"99999999999999999999", 2147483647},
        {"-99999999999999999999", -2147483647},
        // Only the first 40 collected characters are read.
        {"                                        5", 0},
    };
    for (const Row& r : rows) EXPECT_EQ(StrToIntLoose(r.text), r.expected) << "'" << r.text << "'";
}

TEST(Numbers, StrToFloatLooseTable) {
    struct Row {
        const char* text;
        double expected;
    };
    const Row rows[] = {
        {"1 234,50", 1234.5}, {"-0,5", -0.5}, {"12.30 K\xe8", 12.3}, {"abc", 0}, {"", 0}, {".", 0}, {"5.", 5},
        {".5", 0.5}, {"1+2", 12}, {"5-", -5},
        // With two or more points the number ends before the second.
        {"1.2.3", 1.2}, {"1,2.3", 1.2}, {"..5", 0},
        {"1234567890123456789012345678901234567890123", 1234567890123456789012345678901234567890.0},
    };
    for (const Row& r : rows) EXPECT_EQ(StrToFloatLoose(r.text), r.expected) << "'" << r.text << "'";
    EXPECT_FALSE(std::signbit(StrToFloatLoose("-")));
}

// What a field that takes a number accepts: one number, not digits picked
// out of other characters.
TEST(Numbers, IsNumberTextTable) {
    const std::pair<const char*, bool> rows[] = {
        {"4,2", true}, {"4.2", true}, {"  12.50  ", true}, {"1 234,5", true}, {"-0,5", true}, {"+3", true},
        {"5-", true}, {"  12.50-", true}, {"5.", true}, {".5", true}, {"", true}, {"   ", true},
        {"abc4,2x", false}, {"abc", false}, {"16O", false}, {"4,2x", false}, {"1.2.3", false}, {"1,2.3", false},
        {"1+2", false}, {"--5", false}, {"-5-", false}, {".", false}, {"-", false}, {"1 .5", false},
        {"12 K\xe8", false},
    };
    for (const auto& [text, number] : rows) EXPECT_EQ(IsNumberText(text), number) << "'" << text << "'";
}

TEST(Numbers, StrToCurrLooseTable) {
    struct Row {
        const char* text;
        std::int64_t raw;
    };
    const Row rows[] = {
        {"1 234,56", 12345600}, {"12-", -120000}, {"7,5 %", 75000}, {"", 0}, {"abc", 0}, {"1.2345", 12345},
        // Digits after the fourth decimal are rounded away.
        {"0,99999", 9999}, {"1.23456789", 12345},
        {"1.2.3", 12300},  // a second point changes nothing
        {"+-+3", -30000},
        // Beyond the range the amount is held at the largest one.
        {"922337203685477.5807", kMaxRaw}, {"922337203685477.5808", kMaxRaw}, {"99999999999999999999999", kMaxRaw},
        {"-99999999999999999999999,5", -kMaxRaw},
    };
    for (const Row& r : rows) EXPECT_EQ(StrToCurrLoose(r.text).raw, r.raw) << "'" << r.text << "'";
}

TEST(Numbers, IsNonZeroTable) {
    struct Row {
        long double value;
        bool expected;
    };
    const Row rows[] = {{0.00008L, false}, {0.00009L, true}, {-0.00009L, true}, {-0.00008L, false}, {0, false}, {1, true}};
    for (const Row& r : rows) EXPECT_EQ(IsNonZero(r.value), r.expected) << double(r.value);
}

TEST(Numbers, RoundCurrTable) {
    enum class To { k2, k1, k0 };
    struct Row {
        To to;
        long double value;
        long double expected;
    };
    const Row rows[] = {
        {To::k2, 1.005L, 1.01L}, {To::k2, -1.005L, -1.01L}, {To::k1, 2.25L, 2.3L}, {To::k0, 2.5L, 3},
        {To::k0, -2.5L, -3}, {To::k2, 2.994L, 2.99L}, {To::k1, -0.05L, -0.1L}, {To::k0, 0.4999L, 0},
        // Below 0.001 the amount gives 0; a negative one rounding to zero too.
        {To::k2, 0.0009L, 0}, {To::k2, -0.004L, 0}, {To::k2, -0.005L, -0.01L},
        // Twelve integer places: leading digits are lost.
        {To::k2, 1234567890123.456L, 234567890123.46L}, {To::k0, 999999999999.5L, 0},
    };
    for (const Row& r : rows) {
        Curr a = C(r.value);
        Curr got = r.to == To::k2 ? RoundCurr2(a) : r.to == To::k1 ? RoundCurr1(a) : RoundCurr0(a);
        EXPECT_EQ(got, C(r.expected)) << double(r.value) << " to " << static_cast<int>(r.to);
    }
}

TEST(Numbers, RoundCurrHalfTable) {
    struct Row {
        long double value;
        long double expected;
    };
    const Row rows[] = {
        {2.0L, 2.0L}, {2.1L, 2.0L}, {2.2L, 2.0L}, {2.3L, 2.5L}, {2.4L, 2.5L}, {2.5L, 2.5L},
        {2.6L, 2.5L}, {2.7L, 2.5L}, {2.8L, 3.0L}, {2.9L, 3.0L},
        {-2.75L, -3.0L}, {2.24L, 2.0L}, {2.25L, 2.5L}, {0, 0}, {-0.3L, -0.5L}, {0.0009L, 0},
        {99999999999.9L, 100000000000.0L},
    };
    for (const Row& r : rows) EXPECT_EQ(RoundCurrHalf(C(r.value)), C(r.expected)) << double(r.value);
    // The most negative amount has no positive counterpart; it must not overflow.
    (void)RoundCurrHalf(Curr{std::numeric_limits<std::int64_t>::min()});
}

// The rule the rounding helpers followed before they worked on the integer:
// the amount printed with a mask of twelve integer places and the wanted
// decimals, and the text read back. They must give the same on every amount.
Curr RoundThroughMask(Curr a, std::string_view mask) { return StrToCurrLoose(FormatCurrMask(mask, a)); }

void ExpectSameAsThroughMask(Curr a) {
    ASSERT_EQ(RoundCurr2(a).raw, RoundThroughMask(a, "############.##-").raw) << "raw " << a.raw << " to 0.01";
    ASSERT_EQ(RoundCurr1(a).raw, RoundThroughMask(a, "############.#-").raw) << "raw " << a.raw << " to 0.1";
    ASSERT_EQ(RoundCurr0(a).raw, RoundThroughMask(a, "############-").raw) << "raw " << a.raw << " to 1";
}

TEST(Numbers, RoundCurrEdgesAsThroughMask) {
    constexpr std::int64_t kMinRaw = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kE14 = 1000000000000000000;  // 10^14 crowns
    const std::int64_t raws[] = {
        0, 1, 9, 10, 49, 50, 51, 99, 100, 499, 500, 501, 4999, 5000, 5001, 9999, 10000,
        1250, 26750, 10050, 10049, 22500, 25000, 35000, 9950, 9995,  // 0.125, 2.675, 1.005, ...
        // The twelve integer places and the carry out of them.
        9999999999994999, 9999999999995000, 9999999999999499, 9999999999999500, 9999999999999949,
        9999999999999950, 9999999999999999, 10000000000000000, 10000000000000050, 12345678901234567,
        // Where the formatter's 18 digits stop being the exact amount.
        kE14 - 1, kE14 - 50, kE14 - 5000, kE14, kE14 + 5, kE14 + 44, kE14 + 45, kE14 + 46, kE14 + 49,
        kE14 + 50, kE14 + 449, kE14 + 450, kE14 + 4449, kE14 + 4450, kE14 + 625, kE14 + 4375,
        kE14 + 1875, kE14 + 9995, kE14 + 9999, 4611686018427387904 + 5, 4611686018427387904 + 45,
        5000000000000004545, 9223372036854775000, 9223372036854775045, kMaxRaw - 1, kMaxRaw,
    };
    for (std::int64_t raw : raws) {
        ExpectSameAsThroughMask(Curr{raw});
        ExpectSameAsThroughMask(Curr{-raw});
    }
    ExpectSameAsThroughMask(Curr{kMinRaw});
    ExpectSameAsThroughMask(Curr{kMinRaw + 1});
    // From 10^14 crowns the printed thousandth is itself rounded first, so
    // 0.0046 goes up to 0.01; only the last twelve integer digits remain.
    EXPECT_EQ(RoundCurr2(Curr{kE14 + 46}).raw, 100);
    EXPECT_EQ(RoundCurr2(Curr{-(kE14 + 44)}).raw, 0);
    EXPECT_EQ(RoundCurr0(Curr{kMinRaw}).raw, -3372036854780000);
}

// A fixed random set of amounts of every size and both signs, many of them
// on or next to a half of the unit, against the formatting rule.
TEST(Numbers, RoundCurrRandomAsThroughMask) {
    constexpr int kAmounts = 250000;  // about 2 s under AddressSanitizer
    std::mt19937_64 gen(20240612);
    std::int64_t power[20] = {1};
    for (int i = 1; i < 19; ++i) power[i] = power[i - 1] * 10;
    std::uniform_int_distribution<int> digits(1, 19);
    std::uniform_int_distribution<int> kind(0, 7);
    // Last four digits (the decimals) on and around the halves of 0.01, 0.1 and 1.
    const std::int64_t kTails[] = {50,   49,   51,   45,   46,   44,   500,  499,  501,  450,  449, 451,
                                   5000, 4999, 5001, 4500, 4499, 4950, 4949, 9950, 9995, 9999, 0,   5};
    std::uniform_int_distribution<std::size_t> tail(0, std::size(kTails) - 1);
    for (int i = 0; i < kAmounts; ++i) {
        const int n = digits(gen);
        const auto below = static_cast<std::uint64_t>(n == 19 ? kMaxRaw : power[n]);
        auto raw = static_cast<std::int64_t>(gen() % below);
        const int k = kind(gen);
        if (k < 4) raw = raw / 10000 * 10000 + kTails[tail(gen)];
        if (k == 4) raw = raw % 10000 + 9999999999990000;  // next to the twelve places' end
        if (raw > kMaxRaw - 10000) raw = kMaxRaw - static_cast<std::int64_t>(gen() % 10000);
        if (gen() & 1) raw = -raw;
        ExpectSameAsThroughMask(Curr{raw});
    }
}

// The shortcut for whole values under masks of digit places gives the text
// of the formatter itself: at the edges (zero, signs, values that fill or
// overflow the places, the end of what the 6-byte real holds exactly,
// fractions and other masks that take the formatter) and for many values.
TEST(Numbers, FormatNumOfIsFormatNum) {
    const char* const masks[] = {"#", "##", "#####", "######", "#######", "########", "#########",
                                 "###########", "####################", "#####@", "@@", "@@@@@", "#########@",
                                 "######@", "##@#@", "##.#", "##-", "#.", "",
                                 "-####", "#-##", "@#.#", "x###", "###@@##"};
    const long double edges[] = {0.0L, -0.0L, 1, -1, 9, -9, 10, -10, 99, -99, 100, 12345, -12345, 999999999,
                                 -99999999, -999999999, 1000000000, -1000000000, 549755813887.0L,
                                 -549755813887.0L, 549755813888.0L, 549755813889.0L, 1e15L, -1e15L, 0.5L,
                                 -0.5L, 2.5L, 1234.4999L, 1e-7L, -1e-7L, 99999.9999L};
    for (const char* mask : masks)
        for (long double v : edges) EXPECT_EQ(FormatNumOf(mask, v), FormatNum(mask, Real48(v))) << mask << " " << v;
    std::mt19937_64 gen(20261213);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(masks) - 1);
    std::uniform_int_distribution<int> digits(1, 13);
    for (int i = 0; i < 100000; ++i) {
        const char* mask = masks[pick(gen)];
        const auto below = static_cast<std::uint64_t>(std::pow(10.0L, digits(gen)));
        long double v = static_cast<long double>(gen() % below);
        if (gen() & 1) v = -v;
        if (gen() % 8 == 0) v += static_cast<long double>(gen() % 100) / 100;
        ASSERT_EQ(FormatNumOf(mask, v), FormatNum(mask, Real48(v))) << mask << " " << v;
    }
}

// The digits of a 6-byte real, worked out on its bits for the usual
// magnitudes and masks of up to four decimals, agree with the text
// conversion: whole values, halves of the last decimal (short mantissas)
// and the magnitudes at both ends of that shortcut and beyond, with zero
// to five decimals; the sign and the blanks as for any other value.
TEST(Numbers, RealDigitsAgreeWithTheTextConversion) {
    std::mt19937_64 gen(20261214);
    std::uniform_int_distribution<int> exponent(100, 190);
    for (int i = 0; i < 40000; ++i) {
        Real48 x;
        const std::uint64_t bits = gen();
        x.b[0] = static_cast<std::uint8_t>(exponent(gen));
        for (int k = 1; k < 6; ++k) x.b[k] = static_cast<std::uint8_t>(bits >> (8 * k));
        x.b[5] &= 0x7F;
        if (i % 2 == 0) x.b[1] = x.b[2] = x.b[3] = 0;  // a short mantissa
        if (i % 4 == 0) x.b[4] = 0, x.b[5] &= 0x70;
        for (int d = 0; d <= 5; ++d) {
            const std::string mask = std::string(20, '@') + (d > 0 ? "." + std::string(d, '@') : "");
            std::string expected = RealStr(x, static_cast<int>(mask.size()), d);
            std::replace(expected.begin(), expected.end(), ' ', '0');
            ASSERT_EQ(FormatMaskZero(mask, x), expected) << int(x.b[0]) << " " << double(x.value()) << " " << d;
        }
        Real48 negative = x;
        negative.b[5] |= 0x80;
        const std::string positive = FormatMask("#################.##-", x);
        std::string expected = positive;
        if (positive.find_first_not_of(' ') != std::string::npos) expected.back() = '-';
        if (expected.ends_with(" 0.00-")) expected.replace(expected.size() - 6, 6, 6, ' ');
        ASSERT_EQ(FormatMask("#################.##-", negative), expected) << double(x.value());
    }
    EXPECT_EQ(FormatMask("###.##-", Real48(0)), "       ");
    EXPECT_EQ(FormatMask("###.#@", Real48(0)), "  0.00");
    EXPECT_EQ(FormatMaskZero("###.##-", Real48(0)), "  0.00 ");
    EXPECT_EQ(FormatMask("######", Real48(-0.0000009L)), "      ");  // blanked
    EXPECT_EQ(FormatMask("######", Real48(-0.0000019L)), "    -0");
    EXPECT_EQ(FormatMask("####.##", Real48(-0.0000020L)), "  -0.00");
}

// A column's mask read once writes over its places shown blank what the
// formatter gives: digits, blanks and zeros left of them, the sign place,
// the clean-up of a negative zero and the values of the conversion; also
// into a place of blanks, where it passes over what shows as blanks.
TEST(Numbers, ColumnMaskWritesWhatTheFormatterGives) {
    const char* const masks[] = {"##", "###", "###.#-", "###.##-", "########-", "#####.##-", "###,##-",
                                 "### ### ###.##-", "@@@@", "##/@@", "@@-@@-", "###.#@", "-##.##", " abc",
                                 "#,###.##", "#.@@@@@-", "###########.##-"};
    const long double edges[] = {0, 1, -1, 0.05L, -0.05L, 0.005L, -0.004L, 12.5L, 99.995L, 1000, 150.25L,
                                 -987654.321L, 1e9L, -1e12L, 1e20L, 1e-7L, -0.0000019L};
    std::mt19937_64 gen(20261214);
    std::vector<Real48> values(std::begin(edges), std::end(edges));
    for (int i = 0; i < 20000; ++i) {
        Real48 x;
        const std::uint64_t bits = gen();
        x.b[0] = static_cast<std::uint8_t>(100 + bits % 90);
        for (int k = 1; k < 6; ++k) x.b[k] = static_cast<std::uint8_t>(bits >> (8 * k + 3));
        if (i % 2 == 0) x.b[1] = x.b[2] = x.b[3] = 0;  // a short mantissa: whole values and halves
        values.push_back(x);
    }
    for (const char* mask : masks) {
        const ColumnMask column(mask);
        for (const Real48& x : values) {
            std::string placed(column.size() + 2, '*');
            column.Write(placed.data() + 1, x);
            ASSERT_EQ(placed, Cat("*", FormatMask(mask, x), "*")) << "mask '" << mask << "' " << double(x.value());
            // The same over a place of blanks, which a value shown as
            // blanks leaves as it is.
            std::string over = Cat("*", std::string(column.size(), ' '), "*");
            if (!column.WriteOverBlanks(over.data() + 1, x)) {
                ASSERT_EQ(FormatMask(mask, x), std::string(column.size(), ' ')) << "mask '" << mask << "'";
            }
            ASSERT_EQ(over, placed) << "mask '" << mask << "' " << double(x.value());
        }
    }
}

TEST(Numbers, CurrConversion) {
    EXPECT_EQ(C(1.005L).raw, 10050);
    EXPECT_EQ(C(2.71828182L).raw, 27183);
    EXPECT_EQ(C(-2.71828182L).raw, -27183);
    EXPECT_EQ(C(-12.5L).ToLongDouble(), -12.5L);
    EXPECT_THROW(C(1e15L), std::range_error);
    EXPECT_THROW(C(std::numeric_limits<long double>::quiet_NaN()), std::range_error);
}

// Random bytes through the tolerant parsers and random masks through the
// formatter: nothing may crash or read out of bounds, and a formatted text
// always has the (cut) mask's length.
TEST(Numbers, RandomInputIsHandled) {
    std::mt19937 gen(20240611);
    std::uniform_int_distribution<int> len(0, 100);
    std::uniform_int_distribution<int> byte(0, 255);
    const char kMaskChars[] = "#@.,- /@#x";
    std::uniform_int_distribution<int> mask_char(0, sizeof kMaskChars - 2);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int round = 0; round < 3000; ++round) {
        std::string text(static_cast<std::size_t>(len(gen)), '\0');
        for (char& c : text) c = static_cast<char>(byte(gen));
        (void)StrToIntLoose(text);
        EXPECT_TRUE(std::isfinite(StrToFloatLoose(text)));
        (void)StrToCurrLoose(text);

        std::string mask(static_cast<std::size_t>(len(gen)), '#');
        for (char& c : mask) c = kMaskChars[mask_char(gen)];
        long double v = std::ldexp(static_cast<long double>(mantissa(gen)), exponent(gen) * 3);
        EXPECT_EQ(FormatMask(mask, v).size(), std::min<std::size_t>(mask.size(), 80));
        EXPECT_EQ(FormatMaskZero(text, v).size(), std::min<std::size_t>(text.size(), 80));
        EXPECT_EQ(FormatCurrMask(mask, StrToCurrLoose(text)).size(), std::min<std::size_t>(mask.size(), 80));
    }
}

}  // namespace
}  // namespace zido
