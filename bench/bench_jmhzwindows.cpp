// The item editor over a month of 10,000 employees (60 items each, 600,000
// records): "Třid" of the file in shuffled order, beside its floor (the file
// read whole and the sorted file written and put in place once); and the
// look-up of each employee's items (FindEmployeeItems) in the sorted file,
// beside reading the file once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "jmhz/ItemList.h"
#include "platform/forms/application.h"
#include "platform/forms/script_front_end.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"

namespace {

constexpr int kEmployees = 10000;
constexpr int kItemsPerEmployee = 60;
constexpr const char* kItemFile = "JHVyk2604.DTA";

// Builds one item record with values that follow from its two numbers. Item 0 gets the number
// 10001 and item 59 gets 10414; the value of employee 3, item 7 is 307, which stays distinct for
// every record as long as an employee has fewer than 100 items.
zido::tJmhzItem BenchItem(int employee, int item) {
    zido::tJmhzItem r{};
    // Blanks sort before digits, so as text "    9" comes before "   10" and the texts stand in
    // the order of the numbers.
    r.employee = zido::bench::Text("%5d", employee);
    r.child = " ";
    r.itemId = zido::bench::Text("%05d", 10001 + item * 7);
    r.value = zido::FitText(zido::bench::Text("%d", employee * 100 + item), 64);
    return r;
}

struct ItemFolders : zido::bench::BenchFolders {
    std::string sorted, shuffled;

    ItemFolders() : BenchFolders("bench_jmhzwindows") {
        std::vector<zido::tJmhzItem> items;
        items.reserve(static_cast<std::size_t>(kEmployees) * kItemsPerEmployee);
        for (int e = 1; e <= kEmployees; ++e)
            for (int i = 0; i < kItemsPerEmployee; ++i) items.push_back(BenchItem(e, i));
        // Taken before the shuffle, while the records still stand by employee and then by item
        // number.
        sorted = zido::bench::BytesOf(items);
        // The fixed seed gives the same shuffled order on each run, so timings can be compared.
        std::shuffle(items.begin(), items.end(), std::mt19937(7));
        shuffled = zido::bench::BytesOf(items);
    }
    std::string Path() const { return (root / "data" / kItemFile).string(); }
    void Put(const std::string& bytes) const { zido::WriteWholeFile(zido::DataPath(kItemFile), bytes); }
};

// The first caller builds the folders and both images of the file; later callers share them. The
// file on disk is shared too, so each benchmark first puts the order it needs and does not rely on
// what another left behind.
ItemFolders& Folders() {
    static ItemFolders folders;
    return folders;
}

void BM_SortItems(benchmark::State& state) {
    ItemFolders& f = Folders();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    for (auto _ : state) {
        // The previous iteration left the file sorted, so the shuffled bytes are put back each
        // time, with the clock stopped to keep that write out of the result.
        state.PauseTiming();
        f.Put(f.shuffled);
        state.ResumeTiming();
        zido::TfJmhzItemList& list = zido::fJHvyk();
        list.OpenItems(kItemFile);
        list.SortItems();
        if (list.Rows() != kEmployees * kItemsPerEmployee) state.SkipWithError("the sort lost records");
        list.Finish();
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * kItemsPerEmployee);
    zido::ResetKeyFiles();
}
BENCHMARK(BM_SortItems)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortItemsFloor(benchmark::State& state) {
    ItemFolders& f = Folders();
    f.Put(f.shuffled);
    // The step only writes bytes sorted beforehand, so the floor holds no sorting work.
    const zido::bench::StepFloor floor(f.root, {zido::DataPath(kItemFile)}, [&] { f.Put(f.sorted); });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor could not read or write");
    state.SetItemsProcessed(state.iterations() * kEmployees * kItemsPerEmployee);
}
BENCHMARK(BM_SortItemsFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindEmployeeItems(benchmark::State& state) {
    ItemFolders& f = Folders();
    f.Put(f.sorted);
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    std::vector<std::string> employees;
    // As the file keeps them: right-aligned in five places.
    for (int e = 1; e <= kEmployees; ++e) employees.push_back(zido::bench::Text("%5d", e));
    for (auto _ : state) {
        zido::TfJmhzItemList& list = zido::fJHvyk();
        list.OpenItems(kItemFile);
        std::int64_t found = 0;
        for (const std::string& e : employees) {
            std::int32_t first = 0;
            found += list.FindEmployeeItems(e, first);
        }
        // With 60 items an employee, the 10,000 look-ups must add up to 600,000.
        if (found != static_cast<std::int64_t>(kEmployees) * kItemsPerEmployee)
            state.SkipWithError("an employee's items were not all found");
        list.Finish();
    }
    // One item here is a look-up, not a record: 10,000 an iteration, the same count as in
    // BM_ReadItemsOnce, so the two rates can be set side by side.
    state.SetItemsProcessed(state.iterations() * kEmployees);
    zido::ResetKeyFiles();
}
BENCHMARK(BM_FindEmployeeItems)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadItemsOnce(benchmark::State& state) {
    ItemFolders& f = Folders();
    f.Put(f.sorted);
    for (auto _ : state) {
        std::string bytes;
        if (zido::ReadWholeFile(zido::DataPath(kItemFile), bytes) != 0) state.SkipWithError("the file was not read");
        // Nothing else uses the bytes, so this keeps the compiler from treating them as unneeded.
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_ReadItemsOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
