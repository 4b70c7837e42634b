// The picture-mask formatter on a column of amounts, as reports print them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "services/common/numbers.h"

namespace {

constexpr int kAmounts = 1000000;

const std::vector<zido::Real48>& Amounts() {
    static const std::vector<zido::Real48> amounts = [] {
        std::mt19937_64 gen(7);
        std::uniform_int_distribution<long long> cents(-100000000, 10000000000);
        std::vector<zido::Real48> v;
        v.reserve(kAmounts);
        for (int i = 0; i < kAmounts; ++i) v.emplace_back(static_cast<long double>(cents(gen)) / 100);
        return v;
    }();
    return amounts;
}

// One iteration formats 1,000,000 amounts.
void BM_FormatMaskAmounts(benchmark::State& state) {
    const auto& amounts = Amounts();
    for (auto _ : state) {
        for (const zido::Real48& a : amounts) benchmark::DoNotOptimize(zido::FormatMask("### ### ###.##-", a));
    }
    state.SetItemsProcessed(state.iterations() * kAmounts);
}
BENCHMARK(BM_FormatMaskAmounts)->Unit(benchmark::kMillisecond);

// The yardstick: the same mask filled from whole hellers by integer
// division alone, the amounts given as integers.
std::string IntegerMaskBaseline(std::int64_t hellers) {
    std::string r = "### ### ###.##-";
    const bool negative = hellers < 0;
    std::uint64_t m = negative ? 0 - static_cast<std::uint64_t>(hellers) : static_cast<std::uint64_t>(hellers);
    int written = 0;
    for (int i = static_cast<int>(r.size()) - 2; i >= 0; --i) {
        if (r[i] != '#') continue;
        if (m == 0 && written > 2) {
            r[i] = ' ';
            continue;
        }
        r[i] = static_cast<char>('0' + m % 10);
        m /= 10;
        ++written;
    }
    r.back() = negative ? '-' : ' ';
    return r;
}

void BM_IntegerMaskBaseline(benchmark::State& state) {
    std::vector<std::int64_t> hellers;
    hellers.reserve(kAmounts);
    for (const zido::Real48& a : Amounts()) hellers.push_back(static_cast<std::int64_t>(a.value() * 100));
    for (auto _ : state) {
        for (std::int64_t h : hellers) benchmark::DoNotOptimize(IntegerMaskBaseline(h));
    }
    state.SetItemsProcessed(state.iterations() * kAmounts);
}
BENCHMARK(BM_IntegerMaskBaseline)->Unit(benchmark::kMillisecond);

// Fixed-point amounts as payroll rounds them: a few crowns up to a hundred
// million, both signs.
const std::vector<zido::Curr>& CurrAmounts() {
    static const std::vector<zido::Curr> amounts = [] {
        std::vector<zido::Curr> v;
        v.reserve(kAmounts);
        std::mt19937_64 gen(11);
        std::uniform_int_distribution<long long> raw(-1000000000, 100000000000);
        for (int i = 0; i < kAmounts; ++i) v.push_back(zido::Curr{raw(gen)});
        return v;
    }();
    return amounts;
}

// One iteration rounds 1,000,000 fixed-point amounts.
template <zido::Curr (*Round)(zido::Curr)>
void BM_RoundCurr(benchmark::State& state) {
    const auto& amounts = CurrAmounts();
    for (auto _ : state) {
        for (zido::Curr a : amounts) benchmark::DoNotOptimize(Round(a));
    }
    state.SetItemsProcessed(state.iterations() * kAmounts);
}
BENCHMARK(BM_RoundCurr<zido::RoundCurr2>)->Name("BM_RoundCurr2")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundCurr<zido::RoundCurr1>)->Name("BM_RoundCurr1")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundCurr<zido::RoundCurr0>)->Name("BM_RoundCurr0")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundCurr<zido::RoundCurrHalf>)->Name("BM_RoundCurrHalf")->Unit(benchmark::kMillisecond);

// The yardstick: half away from zero to 0.01 on the fixed-point integer
// alone, inline, without the twelve-place cut of the helpers.
zido::Curr RoundIntegerBaseline(zido::Curr a) {
    const std::int64_t m = a.raw < 0 ? -a.raw : a.raw;
    const std::int64_t r = (m + 50) / 100 * 100;
    return zido::Curr{a.raw < 0 ? -r : r};
}
BENCHMARK(BM_RoundCurr<RoundIntegerBaseline>)->Name("BM_RoundIntegerBaseline")->Unit(benchmark::kMillisecond);

}  // namespace
