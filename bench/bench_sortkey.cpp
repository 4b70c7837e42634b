// The Czech sort key over a list of names, and sorting the names by it, as
// list windows and reports order employees: with std::sort and with the
// program's own sort through item callbacks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "services/common/sort.h"
#include "services/common/text.h"
#include "services/cp.h"

using zido::operator""_cp;

namespace {

constexpr int kNames = 1000000;

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        const std::string surnames[] = {"Novák"_cp,   "Svoboda",       "Novotný"_cp, "Dvořák"_cp,
                                        "Černý"_cp,   "Procházka"_cp,  "Kučera"_cp,  "Veselý"_cp,
                                        "Horák"_cp,   "Němec"_cp,      "Chalupa",    "Šťastný"_cp,
                                        "Žák"_cp,     "Charvát"_cp,    "Řezníček"_cp, "Cibulka"};
        const std::string given[] = {"Jan", "Petr", "Jiří"_cp, "Marie", "Jana", "Eva", "Tomáš"_cp,
                                     "Lucie", "Michal", "Kateřina"_cp, "Ondřej"_cp, "Zdeňka"_cp};
        std::mt19937 gen(1115);
        std::uniform_int_distribution<int> s(0, std::size(surnames) - 1), g(0, std::size(given) - 1),
            n(0, 999);
        std::vector<std::string> v;
        v.reserve(kNames);
        for (int i = 0; i < kNames; ++i)
            v.push_back(surnames[s(gen)] + " " + given[g(gen)] + " " + std::to_string(n(gen)));
        return v;
    }();
    return names;
}

// One iteration builds the keys of 1,000,000 names.
void BM_CzechSortKey(benchmark::State& state) {
    const auto& names = Names();
    for (auto _ : state) {
        for (const std::string& name : names) benchmark::DoNotOptimize(zido::CzechSortKey(name));
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_CzechSortKey)->Unit(benchmark::kMillisecond);

// The sort keys of the names, each with the name's position, as a list
// window holds them while it orders its rows.
std::vector<std::pair<std::string, int>> KeyedNames() {
    const auto& names = Names();
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(names.size());
    for (int i = 0; i < kNames; ++i) keyed.emplace_back(zido::CzechSortKey(names[i]), i);
    return keyed;
}

// One iteration keys and sorts 1,000,000 names.
void BM_SortNamesByCzechKey(benchmark::State& state) {
    for (auto _ : state) {
        auto keyed = KeyedNames();
        std::sort(keyed.begin(), keyed.end());
        benchmark::DoNotOptimize(keyed.data());
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_SortNamesByCzechKey)->Unit(benchmark::kMillisecond);

// The same, sorted through the item callbacks as the program's lists are.
void BM_SortNamesByCzechKeyWithCallbacks(benchmark::State& state) {
    for (auto _ : state) {
        auto keyed = KeyedNames();
        zido::SortWithCallbacks(
            kNames, [&](std::int32_t i, std::int32_t j) { return keyed[i - 1] < keyed[j - 1]; },
            [&](std::int32_t i, std::int32_t j) { std::swap(keyed[i - 1], keyed[j - 1]); });
        benchmark::DoNotOptimize(keyed.data());
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_SortNamesByCzechKeyWithCallbacks)->Unit(benchmark::kMillisecond);

}  // namespace
