// Writes the texts of the mask formatters for 1,000,000 amounts drawn from a
// fixed seed, one amount a line, so that two builds of the formatters can be
// compared with cmp: payroll amounts with two decimals, halves at every
// decimal a mask asks for, 6-byte reals of every magnitude and fixed-point
// amounts of every length, through masks as the program prints them.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "services/common/numbers.h"

namespace {

constexpr int kAmounts = 1000000;

constexpr const char* kMasks[] = {
    " ### ### ###.##-", "#######.##", "##.#", "#####", "@@@@@@@@.@@@@", "############.####-", "###,##",
    "#.######", "## ###.##", "@@@", "###.##-", "############.##########",
};

long double Drawn(std::mt19937_64& gen, int kind) {
    std::uniform_int_distribution<long long> cents(-10000000000LL, 100000000000LL);
    std::uniform_int_distribution<long long> small(-100000, 100000);
    std::uniform_int_distribution<int> power(0, 8);
    std::uniform_real_distribution<long double> mantissa(1, 2);
    std::uniform_int_distribution<int> exponent(-45, 70);
    switch (kind) {
        case 0: return static_cast<long double>(cents(gen)) / 100;
        case 1: {
            // An odd count of halves of a unit of 10^-k: a tie at the k-th decimal.
            long double unit = 1;
            for (int k = power(gen); k > 0; --k) unit /= 10;
            return static_cast<long double>(2 * small(gen) + 1) * unit / 2;
        }
        default: {
            const long double v = std::ldexp(mantissa(gen), exponent(gen));
            return gen() & 1 ? -v : v;
        }
    }
}

std::int64_t DrawnRaw(std::mt19937_64& gen) {
    std::uniform_int_distribution<int> digits(1, 19);
    auto r = static_cast<std::int64_t>(gen());
    for (int k = digits(gen); k < 19; ++k) r /= 10;
    return r;
}

}  // namespace

int main() {
    std::mt19937_64 gen(39);
    std::string line;
    for (int i = 0; i < kAmounts; ++i) {
        const zido::Real48 x(Drawn(gen, i % 3));
        const zido::Curr c{DrawnRaw(gen)};
        const char* mask = kMasks[i % std::size(kMasks)];
        line = zido::FormatMask(mask, x);
        line += '|';
        line += zido::FormatMaskZero(mask, x);
        line += '|';
        line += zido::FormatCurrMask(mask, c);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return 0;
}
