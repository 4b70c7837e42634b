// Step E of the month closing, the recapitulation by cost centre, over
// 150,000 payroll-sheet lines of 10,000 employees in 500 cost centres in
// February (no rate to ask), beside the floor of reading "ml.dta" and
// writing the files the step writes, each once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "closing/CentreRecap.h"
#include "closing/MonthClosing.h"
#include "net/SheetLine.h"
#include "services/common/fileops.h"
#include "services/common/legalyears.h"
#include "services/common/paths.h"

namespace {

using zido::bench::Text;

constexpr int kEmployees = 10000;
constexpr int kLinesPerEmployee = 15;
constexpr int kCentres = 500;
constexpr int kKeys[kLinesPerEmployee] = {1, 2, 101, 102, 110, 230, 240, 301, 302, 310, 313, 334, 336, 89, 93};

struct RecapFolders : zido::bench::BenchFolders {
    std::string lines;
    zido::LegalYears law;

    RecapFolders() : BenchFolders("bench_centrerecap") {
        std::vector<zido::tSheetLine> month;
        month.reserve(static_cast<std::size_t>(kEmployees) * kLinesPerEmployee);
        // In the order of the net run (by employee), not of the centres.
        for (int i = 1; i <= kEmployees; ++i)
            for (int k = 0; k < kLinesPerEmployee; ++k) {
                zido::tSheetLine l{};
                l.personalNo = Text("%05d", i);
                l.key = static_cast<std::uint16_t>(kKeys[k]);
                l.sequence = 1;
                l.amount = 1000 + (i * 3 + k) % 977 + 0.07L;
                l.costCentre = Text("%05d", 10000 + (i * 7919) % kCentres * 13);
                l.text = l.costCentre.str();
                month.push_back(l);
            }
        lines.assign(reinterpret_cast<const char*>(month.data()), month.size() * sizeof(zido::tSheetLine));
        zido::WriteWholeFile(zido::DataPath("ml.dta"), lines);
        std::string table;
        zido::ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", table);
        law = zido::LegalYears::OfText(table).value();
    }
};

zido::tClosingContext February(const RecapFolders& folders) {
    zido::tClosingContext c;
    c.period = zido::StageOf("NR", "02", "2026", 'E');
    c.law = &folders.law;
    c.employerSocialRate = 0.248;
    return c;
}

void BM_CentreRecap(benchmark::State& state) {
    RecapFolders folders;
    zido::tClosingContext c = February(folders);
    for (auto _ : state)
        if (!zido::PrintCentreRecap(c)) state.SkipWithError("the recapitulation failed");
    state.SetItemsProcessed(state.iterations() * kEmployees * kLinesPerEmployee);
}
BENCHMARK(BM_CentreRecap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the month's lines read and the files the step writes (its
// reports, the centres' work files and bases, the levies) written, each
// once (bench_outputs.h).
void BM_CentreRecapFloor(benchmark::State& state) {
    RecapFolders folders;
    zido::tClosingContext c = February(folders);
    const zido::bench::StepFloor floor(folders.root, {zido::DataPath("ml.dta")}, [&] {
        if (!zido::PrintCentreRecap(c)) state.SkipWithError("the recapitulation failed");
    });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor failed");
    state.SetItemsProcessed(state.iterations() * kEmployees * kLinesPerEmployee);
}
BENCHMARK(BM_CentreRecapFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

