// Real48 narrowing and widening: 10,000,000 values to long double and back.
#include "services/real48.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

// Draws ten million amounts from a fixed seed, so runs compare like with like. Each timed pass
// widens a value, adds it to the sum and narrows it back in place; using the sum keeps the work
// alive.
static void BM_Real48RoundTrip(benchmark::State& state) {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> amounts(-1e7, 1e7);
    std::vector<zido::Real48> values(10'000'000);
    for (auto& v : values) v = amounts(rng);
    for (auto _ : state) {
        long double sum = 0;
        for (auto& v : values) {
            long double x = v.value();
            sum += x;
            v = x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_Real48RoundTrip)->Unit(benchmark::kMillisecond);
