// The file sort of 1,000,000 records of 21 bytes in the usual budget of
// 32,000,000 bytes (runs of 250,000 records spilled to the work file and
// merged), beside the same sort done wholly in memory (one run), and beside
// the floor both are held against: sorting (8-byte key prefix, record number)
// pairs in memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "services/common/filesort.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 1'000'000;
constexpr int kSize = 21;

// A length-prefixed key of 10 characters, then the record's number and a filler.
struct Rec {
    char bytes[kSize];
};

const std::vector<Rec>& Records() {
    static const std::vector<Rec> recs = [] {
        std::vector<Rec> v(kRecords);
        std::mt19937 rng(1);
        for (int i = 0; i < kRecords; ++i) {
            Rec& r = v[i];
            std::memset(r.bytes, 0, kSize);
            r.bytes[0] = 10;
            for (int k = 1; k <= 10; ++k) r.bytes[k] = static_cast<char>('A' + rng() % 26);
            std::memcpy(r.bytes + 11, &i, sizeof i);
        }
        return v;
    }();
    return recs;
}

// The work file goes to a temporary working folder of its own.
struct WorkFolder {
    fs::path root, old;
    WorkFolder() {
        std::string tmpl = (fs::temp_directory_path() / "bench-filesort-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        root = tmpl;
        old = fs::current_path();
        fs::current_path(root);
    }
    ~WorkFolder() {
        fs::current_path(old);
        fs::remove_all(root);
    }
};

void RunSort(benchmark::State& state, std::int32_t runLimit) {
    WorkFolder folder;
    const std::vector<Rec>& recs = Records();
    zido::SortParams p;
    p.recordSize = kSize;
    p.memoryBudget = zido::kSortMemoryBudget;
    p.runLimit = runLimit;
    const zido::SortLess less = zido::LessByText(0, 10);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        zido::SortResult r = zido::SortRecords(
            p, [&](zido::tSrtRecord& s) { for (const Rec& rec : recs) s.Add(rec.bytes); }, less,
            [&](zido::tSrtRecord& s) {
                Rec rec;
                while (s.Next(rec.bytes)) sum += static_cast<unsigned char>(rec.bytes[11]);
            });
        if (!r.ok() || r.records != kRecords) state.SkipWithError("the sort failed");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Runs of 250,000 records: four runs spilled and merged.
void BM_FileSort_32MB(benchmark::State& state) { RunSort(state, zido::kSortRunLimit); }
// One run of all the records, never touching the disk.
void BM_FileSort_InMemory(benchmark::State& state) { RunSort(state, kRecords); }

// The floor: the first 8 key characters of every record as a big-endian
// number beside the record's number, sorted as pairs.
void BM_PrefixSort(benchmark::State& state) {
    const std::vector<Rec>& recs = Records();
    std::vector<std::pair<std::uint64_t, std::uint32_t>> pairs(recs.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < recs.size(); ++i) {
            std::uint64_t prefix = 0;
            for (int k = 1; k <= 8; ++k) prefix = prefix << 8 | static_cast<unsigned char>(recs[i].bytes[k]);
            pairs[i] = {prefix, static_cast<std::uint32_t>(i)};
        }
        std::sort(pairs.begin(), pairs.end());
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK(BM_PrefixSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileSort_32MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileSort_InMemory)->Unit(benchmark::kMillisecond);

}  // namespace
