// The picture-mask formatter on a column of amounts, as reports print them.
#include <benchmark/benchmark.h>

#include <random>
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

// One iteration rounds 1,000,000 fixed-point amounts to hundredths.
void BM_RoundCurr2(benchmark::State& state) {
    std::vector<zido::Curr> amounts;
    amounts.reserve(kAmounts);
    std::mt19937_64 gen(11);
    std::uniform_int_distribution<long long> raw(-1000000000, 100000000000);
    for (int i = 0; i < kAmounts; ++i) amounts.push_back(zido::Curr{raw(gen)});
    for (auto _ : state) {
        for (zido::Curr a : amounts) benchmark::DoNotOptimize(zido::RoundCurr2(a));
    }
    state.SetItemsProcessed(state.iterations() * kAmounts);
}
BENCHMARK(BM_RoundCurr2)->Unit(benchmark::kMillisecond);

}  // namespace
