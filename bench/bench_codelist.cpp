// A look-up of a key in a code list of 10,000 records in key order with
// 1,000 records appended after them (the appended-record counter says so):
// the list's key search, a binary search over the sorted part and then the
// appended tail one by one, for a key of the sorted part and a key in the
// middle of the tail; beside it a plain binary search over the same 11,000
// keys sorted in memory, the floor of a look-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "platform/forms/application.h"
#include "platform/forms/script_front_end.h"
#include "registers/CodeList.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/pstr.h"
#include "services/record.h"

namespace {

constexpr int kSorted = 10000;
constexpr int kAppended = 1000;

#pragma pack(push, 1)
struct tBenchEntry {
    zido::PStr<6> key;
    zido::PStr<20> name;
    zido::PStr<6> changed;
};
#pragma pack(pop)

constexpr zido::RecordField kBenchFields[] = {
    {.offset = offsetof(tBenchEntry, key), .caption = "Klic", .mask = "P", .initial = "000000", .row = 1},
    {.offset = offsetof(tBenchEntry, name), .caption = "Nazev", .mask = " ", .width = 20, .row = 2},
    {.offset = offsetof(tBenchEntry, changed), .caption = "Datum", .mask = " ", .width = 6, .row = 3, .access = zido::FieldAccess::ReadOnly},
};
ZIDO_RECORD_FIELDS(tBenchEntry, kBenchFields);

constexpr zido::CodeListDeclaration kBenchList{
    .number = 98,
    .windowName = "fBenchCl",
    .file = "BENCHCL.DTA",
    .fields = kBenchFields,
    .changeDateField = 3,
    .life = zido::CodeListLife::EachUse,
    .edits = zido::CodeListEdits::Maintained,
    .counter = zido::AppendCounter::Kept,
};
class TfBenchList : public zido::TfCodeListOf<tBenchEntry, kBenchList> {};

std::string Key(int n) {
    char text[7];
    std::snprintf(text, sizeof text, "%06d", n);
    return text;
}

// The sorted part holds the even keys 000000 .. 019998; the tail the odd
// keys 000001, 000021, ... in descending order.
struct Folders : zido::bench::BenchFolders {
    std::vector<std::string> keys;
    Folders() : BenchFolders("bench-codelist") { Prepare(); }
    // The file and its counter as above (the close of the list sorts them).
    void Prepare() {
        keys.clear();
        std::ofstream out(root / "data" / "BENCHCL.DTA", std::ios::binary);
        const auto write = [&](const std::string& key) {
            tBenchEntry r;
            r.key = key;
            r.name = "Polozka             ";
            r.changed = "260101";
            out.write(reinterpret_cast<const char*>(&r), sizeof r);
            keys.push_back(key);
        };
        for (int i = 0; i < kSorted; ++i) write(Key(2 * i));
        for (int i = kAppended - 1; i >= 0; --i) write(Key(20 * i + 1));
        out.close();
        zido::JobSetIn(zido::DataPath(""), "BENCHCL", " 1000");
        std::sort(keys.begin(), keys.end());
    }
};

Folders& Data() {
    static Folders folders;
    return folders;
}

void LookUp(benchmark::State& state, const std::string& key, int row) {
    Data().Prepare();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    TfBenchList list;
    list.OpenList();
    if (list.GetSortedRows() != kSorted) state.SkipWithError("the counter of appended records was not read");
    for (auto _ : state) {
        const int found = list.FindKey(key);
        if (found != row) state.SkipWithError("the key was not found where it stands");
        benchmark::DoNotOptimize(found);
    }
    list.Finish();
    zido::ResetKeyFiles();
}

void BM_LookUpInTheSortedPart(benchmark::State& state) { LookUp(state, Key(12346), 6174); }
BENCHMARK(BM_LookUpInTheSortedPart)->Unit(benchmark::kMicrosecond);

// Key 20 * 500 + 1 stands in the middle of the tail (row 10,000 + 500).
void BM_LookUpInTheAppendedTail(benchmark::State& state) { LookUp(state, Key(10001), kSorted + 500); }
BENCHMARK(BM_LookUpInTheAppendedTail)->Unit(benchmark::kMicrosecond);

void BM_BinarySearchInMemory(benchmark::State& state) {
    const std::vector<std::string>& keys = Data().keys;
    const std::string wanted = Key(10001);
    for (auto _ : state) {
        const auto at = std::lower_bound(keys.begin(), keys.end(), wanted);
        if (at == keys.end() || *at != wanted) state.SkipWithError("the key was not found");
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_BinarySearchInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
