// The month closing's transfer of December into the cumulative payroll
// record of 10,000 employees with 30 payroll-sheet lines a month (3.3
// million items of the record, 300,000 lines of the month), beside the
// floor of reading both files and writing the new record once; and the
// accessor loading every employee in turn, beside reading the record once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_year.h"
#include "closing/CumulativeTransfer.h"
#include "closing/MzNar.h"
#include "services/records/JmhzItem.h"
#include "net/SheetLine.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"

namespace {

using zido::bench::Bytes;
using zido::bench::KeyOf;
using zido::bench::PersonalNo;
constexpr int kEmployees = zido::bench::kYearEmployees;
constexpr int kKeysPerMonth = zido::bench::kYearKeysPerMonth;

struct December : zido::TransferQuestions {
    std::optional<std::string> Month(std::string_view) override { return std::string("12"); }
    bool YesNo(std::string_view) override { return true; }
};

struct TransferFolders : zido::bench::BenchFolders {
    std::string record, lines;

    TransferFolders() : BenchFolders("bench_transfer") {
        std::vector<zido::tCumulativeItem> items;
        items.reserve(static_cast<std::size_t>(kEmployees) * 11 * kKeysPerMonth);
        std::vector<zido::tSheetLine> month;
        // Employees, months and keys ascending: the order the record keeps.
        for (int i = 1; i <= kEmployees; ++i) {
            const std::string pn = PersonalNo(i);
            for (int m = 1; m <= 11; ++m)
                for (int k = 0; k < kKeysPerMonth; ++k) {
                    zido::tCumulativeItem it{};
                    it.personalNo = pn;
                    it.key = static_cast<std::uint16_t>(KeyOf(k));
                    it.month = static_cast<std::uint8_t>(m);
                    it.amount = 1000 + (i * 7 + k) % 977;
                    it.costCentre = "00010";
                    items.push_back(it);
                }
            for (int k = 0; k < kKeysPerMonth; ++k) {
                zido::tSheetLine l{};
                l.personalNo = pn;
                l.key = static_cast<std::uint16_t>(KeyOf(k));
                l.sequence = 1;
                l.amount = 1000 + (i * 3 + k) % 977;
                l.costCentre = "00010";
                l.text = "00010";
                month.push_back(l);
            }
        }
        record = Bytes(items);
        lines = Bytes(month);
        Restore();
    }
    void Restore() const {
        zido::WriteWholeFile(zido::DataPath("mlnar.dta"), record);
        zido::WriteWholeFile(zido::DataPath("ml.dta"), lines);
        std::filesystem::remove(zido::HostPath(zido::DataPath("mlnarjrn.dta")));
    }
};

void BM_DecemberTransfer(benchmark::State& state) {
    TransferFolders folders;
    December ask;
    for (auto _ : state) {
        state.PauseTiming();
        folders.Restore();
        state.ResumeTiming();
        if (zido::AddMonthToCumulative("12", "2026", ask).kind != zido::TransferOutcome::Kind::Done)
            state.SkipWithError("the transfer failed");
    }
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_DecemberTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: what the transfer reads and writes, once. Both files read into
// fresh memory; the new record and the month's report items (the size the
// transfer writes, filled in fresh memory as the transfer fills its store)
// each written beside its file, synced and put in place.
void BM_TransferFloor(benchmark::State& state) {
    TransferFolders folders;
    December ask;
    if (zido::AddMonthToCumulative("12", "2026", ask).kind != zido::TransferOutcome::Kind::Done)
        state.SkipWithError("the transfer failed");
    const auto items = static_cast<std::size_t>(zido::FileSizeRetry(zido::DataPath(zido::JmhzMonthFileName(2026, 12))));
    const std::string result(folders.record.size() + folders.lines.size() / sizeof(zido::tSheetLine) *
                                                         sizeof(zido::tCumulativeItem),
                             'x');
    folders.Restore();
    for (auto _ : state) {
        std::string a, b;
        zido::ReadWholeFile(zido::DataPath("mlnar.dta"), a);
        zido::ReadWholeFile(zido::DataPath("ml.dta"), b);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        zido::WriteWholeFile(zido::DataPath("narust.flr"), result);
        std::string made(items, 'x');
        zido::WriteWholeFile(zido::DataPath("jhvyk.flr"), made);
    }
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_TransferFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadEveryEmployee(benchmark::State& state) {
    TransferFolders folders;
    // The numbers as a caller holds them, from the employees' file.
    std::vector<std::string> numbers;
    for (int i = 1; i <= kEmployees; ++i) numbers.push_back(PersonalNo(i));
    zido::TfMzNar nar;
    nar.OpenList("mlnar.dta");
    // A run holds the accessor's view while it loads (the settlement, the
    // reports); loads outside one look at the file each time.
    const bool inRun = state.range(0) != 0;
    auto loadEvery = [&] {
        for (const std::string& number : numbers) {
            if (!nar.LoadEmployee(number).ok()) state.SkipWithError("a load failed");
            benchmark::DoNotOptimize(std::as_const(nar).Table().At(11, 101));
        }
    };
    for (auto _ : state) {
        if (inRun) {
            const zido::tRecordTable::ReadAhead run = nar.ReadInSequence();
            loadEvery();
        } else {
            loadEvery();
        }
    }
    nar.Finish();
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_LoadEveryEmployee)->ArgName("run")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the loads: the record read once, into memory that the read
// fills without clearing it first.
void BM_ReadRecordOnce(benchmark::State& state) {
    TransferFolders folders;
    for (auto _ : state) {
        zido::os::ReadBuffer a;
        zido::ReadWholeFile(zido::DataPath("mlnar.dta"), a);
        benchmark::DoNotOptimize(a.data());
    }
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_ReadRecordOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
