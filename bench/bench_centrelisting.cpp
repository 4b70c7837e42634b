// The gross-wage listing by cost centre "MZ51" (everything printed) over
// twelve month archives of 10,000 employees with 20 lines a month (2.4
// million lines), beside the floor of reading the twelve archives and the
// employees once and writing the report and its copy once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "employees/Employee.h"
#include "gross/WageLine.h"
#include "reports/MZOPIS.h"
#include "reports/MZOPIS51.h"
#include "services/common/fileops.h"
#include "services/common/ProcessingStage.h"
#include "services/common/paths.h"

namespace {

using zido::bench::BytesOf;
using zido::bench::Text;

constexpr int kEmployees = 10000;
constexpr int kLinesPerMonth = 20;

// The constructor writes all input before any timing starts. It collects the thirteen paths it
// wrote in files, which the floor benchmark reads back, while context goes to the listing itself.
struct ListingFolders : zido::bench::BenchFolders {
    zido::tReportContext context;
    std::vector<std::string> files;

    ListingFolders() : BenchFolders("bench_centrelisting") {
        std::vector<zido::tEmployee> employees;
        for (int i = 1; i <= kEmployees; ++i) {
            zido::tEmployee e{};
            e.personalNo = Text("%05d", i);
            // 7919 shares no factor with 10,000, so the names are unique but not in the order of
            // the personal numbers: employee 1 gets 07919, employee 2 gets 05838.
            e.name = "Zamestnanec " + Text("%05d", (i * 7919) % kEmployees);
            employees.push_back(e);
        }
        zido::WriteWholeFile(zido::DataPath("pr2000.dta"), BytesOf(employees));
        files.push_back(zido::DataPath("pr2000.dta"));
        std::vector<zido::tWageLine> lines;
        lines.reserve(static_cast<std::size_t>(kEmployees) * kLinesPerMonth);
        for (int m = 1; m <= 12; ++m) {
            // Clearing keeps the reserved capacity, so the 200,000 lines of each month reuse one
            // buffer.
            lines.clear();
            for (int i = 1; i <= kEmployees; ++i)
                for (int k = 0; k < kLinesPerMonth; ++k) {
                    zido::tWageLine l = zido::EmptyWageLine();
                    l.personalNo = Text("%05d", i);
                    l.wageType = static_cast<std::uint16_t>(1 + k % 12);
                    // The 20 lines of an employee fall in 20 different centres, 00000 to 00190 in
                    // steps of 10; employee 1 starts at 00010 and wraps to 00000 on the last line.
                    l.costCentre = Text("%05d", 10 * ((i + k) % 20));
                    l.fromToDays = Text("%02d", 1 + k) + Text("%02d", 1 + k);
                    l.daysKey = 1;
                    l.days = 1;
                    l.hoursKey = 2;
                    l.hours = 8;
                    l.rate = 150 + k;
                    l.pairs[0] = {101, zido::Real48(1000 + (i * 3 + k) % 977)};
                    // With k below 20 the second key runs from 102 to 121, so it never equals the
                    // 101 of the first pair.
                    l.pairs[1] = {static_cast<std::uint16_t>(102 + k % 30), zido::Real48(100 + k)};
                    lines.push_back(l);
                }
            const std::string file = zido::DataPath("mzhm2025.0" + Text("%02d", m));
            zido::WriteWholeFile(file, BytesOf(lines));
            files.push_back(file);
        }
        // The range covers each key written above (101 to 121), so both amounts of every line
        // count in both bases.
        for (int k = 101; k <= 140; ++k) {
            context.keyInSocialBase.set(static_cast<std::size_t>(k));
            context.keyInHealthBase.set(static_cast<std::size_t>(k));
        }
        context.stageRecord = zido::StageOf("HM", "01", "2026", '0');
    }
};

// Month and year, first to last: the same twelve months of 2025 that the archives were written
// for.
const zido::tListingPeriod kYear{"012025", "122025"};
const zido::tEstimateRates kRates{0.071L, 0.248L, 0.135L};

void BM_CentreListing(benchmark::State& state) {
    ListingFolders folders;
    for (auto _ : state)
        if (!zido::WriteCentreListing(kYear, folders.context, kRates, [] { return 1; }))
            state.SkipWithError("the listing failed");
    // The iteration count comes first so that the product is computed in 64 bits; at 2.4 million
    // lines a pass, an int would overflow after 894 passes.
    state.SetItemsProcessed(state.iterations() * kEmployees * 12 * kLinesPerMonth);
}
// Wall-clock time is measured because waiting for the disk does not show in CPU time.
BENCHMARK(BM_CentreListing)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the twelve archives and the employees read once, the report
// and its copy written and synced once (bench_outputs.h).
void BM_CentreListingFloor(benchmark::State& state) {
    ListingFolders folders;
    // Built before the loop, so the listing handed to it is not part of the timed work.
    const zido::bench::StepFloor floor(folders.root, folders.files, [&] {
        if (!zido::WriteCentreListing(kYear, folders.context, kRates, [] { return 1; }))
            state.SkipWithError("the listing failed");
    });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor failed");
    // The same item count as the listing, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kEmployees * 12 * kLinesPerMonth);
}
BENCHMARK(BM_CentreListingFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
