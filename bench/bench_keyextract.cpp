// The payroll-sheet key extract "MZ83" with five marked keys over a
// cumulative record of 10,000 employees, twelve months and 30 items a month
// (3.6 million items), beside the floor of reading the record and the
// employees once and writing the report and its copy once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "employees/Employee.h"
#include "reports/MZOPIS83.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/records/CumulativeItem.h"

namespace {

using zido::bench::BytesOf;
using zido::bench::Text;

constexpr int kEmployees = 10000;
constexpr int kItemsPerMonth = 30;

struct ExtractFolders : zido::bench::BenchFolders {
    zido::tKeyExtractChoice choice;

    // Writes the two input files, then fills in a choice that names them, so a benchmark can run
    // the extract as soon as the folders exist. The items go out by employee, then month, then
    // key.
    ExtractFolders() : BenchFolders("bench_keyextract") {
        std::vector<zido::tEmployee> employees;
        std::vector<zido::tCumulativeItem> items;
        items.reserve(static_cast<std::size_t>(kEmployees) * 12 * kItemsPerMonth);
        for (int i = 1; i <= kEmployees; ++i) {
            zido::tEmployee e{};
            e.personalNo = Text("%05d", i);
            // 7919 shares no factor with 10,000, so the 10,000 names all differ and come in
            // another order than the personal numbers: employee 1 gets 07919, employee 2 gets
            // 05838.
            e.name = "Zamestnanec " + Text("%05d", (i * 7919) % kEmployees);
            e.birthDate = "05031985";
            e.birthNoSuffix = Text("%04d", i % 10000);
            // Twenty centres, 00000 to 00190 in steps of ten, with 500 employees in each.
            e.costCentre = Text("%05d", 10 * (i % 20));
            e.category = 1;
            employees.push_back(e);
            for (int m = 1; m <= 12; ++m)
                for (int k = 0; k < kItemsPerMonth; ++k) {
                    zido::tCumulativeItem item{};
                    item.personalNo = e.personalNo;
                    // The first ten keys are 1 to 10, the others 120 to 177 in steps of three: k =
                    // 20 gives 150 and k = 29 gives 177, both marked in the choice below.
                    item.key = static_cast<std::uint16_t>(k < 10 ? k + 1 : 90 + k * 3);
                    item.month = static_cast<std::uint8_t>(m);
                    // Between 1000 and 1976; the month plays no part, so an employee's key has the
                    // same amount in all twelve months.
                    item.amount = 1000 + (i * 3 + k) % 977;
                    item.costCentre = e.costCentre;
                    items.push_back(item);
                }
        }
        zido::WriteWholeFile(zido::DataPath("mlnr2025.dta"), BytesOf(items));
        zido::WriteWholeFile(zido::DataPath("mzpr2025.dta"), BytesOf(employees));
        choice.data = zido::ReportData::kCumulative;
        choice.dataFile = "mlnr2025.dta";
        choice.employeeFile = "mzpr2025.dta";
        choice.year = "2025";
        choice.keys = {"002", "003", "102", "150", "177"};
        choice.months.fill(true);
        choice.categories = {"01"};
        choice.sort = 4;
    }
};

void BM_KeyExtract(benchmark::State& state) {
    // Built anew on each call of the function, before the loop starts and so outside the measured
    // time.
    ExtractFolders folders;
    for (auto _ : state)
        if (!zido::WriteKeyExtract(folders.choice)) state.SkipWithError("the extract failed");
    state.SetItemsProcessed(state.iterations() * kEmployees * 12 * kItemsPerMonth);
}
BENCHMARK(BM_KeyExtract)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the cumulative record and the employees read once, the report
// and its copy written and synced once (bench_outputs.h).
void BM_KeyExtractFloor(benchmark::State& state) {
    ExtractFolders folders;
    const zido::bench::StepFloor floor(folders.root, {zido::DataPath("mlnr2025.dta"), zido::DataPath("mzpr2025.dta")},
                                       [&] {
                                           // The step is the extract itself with the same choice
                                           // as in BM_KeyExtract, so the floor deals with the
                                           // files of a real run.
                                           if (!zido::WriteKeyExtract(folders.choice))
                                               state.SkipWithError("the extract failed");
                                       });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor failed");
    state.SetItemsProcessed(state.iterations() * kEmployees * 12 * kItemsPerMonth);
}
BENCHMARK(BM_KeyExtractFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
