// The unified-report items of a month of 10,000 employees (30 payroll-sheet
// lines each, some sixty items each): the transfer of the month with the
// items written, beside the items alone (the transfer without them is the
// difference); and the statistical report P1-04 in the closing's mode over
// the year of 10,000 employees, beside reading the cumulative record once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "closing/CategoryReport.h"
#include "closing/CumulativeTransfer.h"
#include "closing/JmhzTransferItems.h"
#include "employees/Employee.h"
#include "net/SheetLine.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"

namespace {

// Keeps the month's lines, the employees and a year of cumulative items as ready file images, and
// times the code that consumes them beside plain file work. Constructing ItemFolders puts only the
// employee file on disk, so each benchmark places the other files it needs: the transfer through
// Restore(), the yearly report and its floor by writing "mlnar.dta". MakeItems() serves both the
// items benchmark and the item floor, which keeps just the resulting size. Setup stays outside the
// timed loops or is paused out of them.
constexpr int kEmployees = 10000;
constexpr int kKeysPerMonth = 30;

// The length is passed explicitly, so zero bytes inside the records are kept.
template <class T>
std::string Bytes(const std::vector<T>& v) {
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

std::string PersonalNo(int i) {
    char pn[8];
    std::snprintf(pn, sizeof pn, "%05d", i);
    return pn;
}

// Gives 30 distinct rising keys: k = 0 to 9 give 1 to 10, k = 10 gives 101, k = 11 gives 108 and k
// = 29 gives 234.
int KeyOf(int k) { return k < 10 ? 1 + k : 101 + (k - 10) * 7; }

// Answers the transfer's questions without a user; the month agrees with the "05" passed to
// AddMonthToCumulative().
struct May : zido::TransferQuestions {
    std::optional<std::string> Month(std::string_view) override { return std::string("05"); }
    bool YesNo(std::string_view) override { return true; }
};

// The three strings are whole file images, built once so that a file can be put back without
// making its records again.
struct ItemFolders : zido::bench::BenchFolders {
    std::string lines, employees, record;

    ItemFolders() : BenchFolders("bench_jmhz") {
        std::vector<zido::tSheetLine> month;
        std::vector<zido::tEmployee> people;
        std::vector<zido::tCumulativeItem> items;
        for (int i = 1; i <= kEmployees; ++i) {
            const std::string pn = PersonalNo(i);
            zido::tEmployee e = zido::BlankEmployee();
            e.personalNo = pn;
            e.name = "Zamestnanec Jan";
            e.category = static_cast<std::uint8_t>(i % 12);
            e.activityKind = "1";
            e.weeklyHours = "40";
            e.dailyHours = 8;
            e.hireDate = "01012020";
            e.leaveDate = "00000000";
            e.startDate = "01012020";
            e.birthDate = "01011980";
            people.push_back(e);
            for (int k = 0; k < kKeysPerMonth; ++k) {
                zido::tSheetLine l{};
                l.personalNo = pn;
                l.key = static_cast<std::uint16_t>(KeyOf(k));
                l.sequence = 1;
                // Stays between 1000 and 1976; employee 1 with k = 0 gets 1003.
                l.amount = 1000 + (i * 3 + k) % 977;
                l.costCentre = "00010";
                month.push_back(l);
                // Repeats the line's amount in every month, which makes 10,000 x 30 x 12 =
                // 3,600,000 items ordered by employee, key and month.
                for (int m = 1; m <= 12; ++m) {
                    zido::tCumulativeItem it{};
                    it.personalNo = pn;
                    it.key = l.key;
                    it.month = static_cast<std::uint8_t>(m);
                    it.amount = l.amount;
                    it.costCentre = "00010";
                    items.push_back(it);
                }
            }
        }
        lines = Bytes(month);
        employees = Bytes(people);
        record = Bytes(items);
        zido::WriteWholeFile(zido::DataPath("pr2000.dta"), employees);
        // The lambda captures nothing, so it stays valid in the registry after these folders are
        // gone. Employee 1 gets "id-00001".
        zido::Modules().Register(zido::handover::kJmhzIdentifier, [](std::string_view pn) { return "id-" + std::string(pn); });
    }
    // Brings back the state before a transfer: the month's lines in place, no cumulative record
    // and no "mlnarjrn.dta". Without it an iteration would start from what the one before left.
    // Removing a file that does not exist is no error, so the first iteration passes too.
    void Restore() const {
        zido::WriteWholeFile(zido::DataPath("ml.dta"), lines);
        std::filesystem::remove(zido::HostPath(zido::DataPath("mlnar.dta")));
        std::filesystem::remove(zido::HostPath(zido::DataPath("mlnarjrn.dta")));
    }
};

void BM_TransferWithItems(benchmark::State& state) {
    ItemFolders folders;
    May ask;
    for (auto _ : state) {
        // Rewriting the lines and removing the old results is the benchmark's own work and must
        // not count.
        state.PauseTiming();
        folders.Restore();
        state.ResumeTiming();
        if (zido::AddMonthToCumulative("05", "2026", ask).kind != zido::TransferOutcome::Kind::Done)
            state.SkipWithError("the transfer failed");
    }
    // The rate is in employees per second, not lines or items, as in the file's other benchmarks.
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_TransferWithItems)->Unit(benchmark::kMillisecond)->UseRealTime();

// The items of the month's lines, fed as the transfer feeds them.
void MakeItems(const ItemFolders& folders, zido::tJmhzTransferItems& items, benchmark::State& state) {
    const auto* lines = reinterpret_cast<const zido::tSheetLine*>(folders.lines.data());
    // The image holds whole records back to back, so the division is exact: 300,000 lines.
    const std::size_t count = folders.lines.size() / sizeof(zido::tSheetLine);
    if (!items.Begin(5, 2026)) state.SkipWithError("no employees");
    std::string current;
    for (std::size_t n = 0; n < count; ++n) {
        const std::string pn = lines[n].personalNo.str();
        // A change of number closes the previous employee, which works because the lines are
        // grouped by employee. The test for empty keeps the first line from closing an employee
        // that never began.
        if (pn != current && !current.empty()) items.WriteEmployeeJmhzItems(current);
        current = pn;
        items.AddLine(lines[n].key, static_cast<long double>(lines[n].amount));
    }
    // No further line follows to close the last employee, so it is closed here, before the company
    // items.
    items.WriteEmployeeJmhzItems(current);
    if (!items.WriteCompanyItems()) state.SkipWithError("the sort failed");
}

// The items of the same month alone, written into their file as the
// transfer writes them.
void BM_ItemsAlone(benchmark::State& state) {
    ItemFolders folders;
    for (auto _ : state) {
        // A new object in each iteration starts with no items; making and destroying it is part of
        // the time.
        zido::tJmhzTransferItems items;
        MakeItems(folders, items, state);
        // The result tests true on failure, hence no negation, unlike the calls around it.
        if (zido::WriteWholeFile(zido::DataPath("jhvyk.new"), items.Items().BytesView()))
            state.SkipWithError("the item file was not written");
    }
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_ItemsAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the items: the employee file read, and the item file (the
// size the items make, filled in fresh memory as the store is) written
// beside its place, synced and put there.
void BM_ItemFileFloor(benchmark::State& state) {
    ItemFolders folders;
    std::size_t size = 0;
    {
        // The block frees the items before timing starts; only their size is carried into the
        // loop.
        zido::tJmhzTransferItems items;
        MakeItems(folders, items, state);
        size = items.Items().BytesView().size();
    }
    for (auto _ : state) {
        std::string people;
        zido::ReadWholeFile(zido::DataPath("pr2000.dta"), people);
        // Keeps the compiler from dropping a read whose bytes nobody uses.
        benchmark::DoNotOptimize(people.data());
        std::string made(size, 'x');
        if (zido::WriteWholeFile(zido::DataPath("jhvyk.flr"), made)) state.SkipWithError("the file was not written");
    }
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_ItemFileFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CategoryReportOfTheYear(benchmark::State& state) {
    ItemFolders folders;
    // The ready image stands in for twelve transfers, and the stage written next names month 12,
    // the last month it holds. Both must be in place before the report runs.
    zido::WriteWholeFile(zido::DataPath("mlnar.dta"), folders.record);
    zido::WriteStage(zido::StageOf("NR", "12", "2026", 'L'));
    zido::TfMZCM76 report;
    report.Mode = 2;
    for (auto _ : state)
        if (!report.PrintCategoryReport()) state.SkipWithError("the report failed");
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_CategoryReportOfTheYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads the same "mlnar.dta" the report works from, with no record interpreted. The string is new
// in each iteration, so allocating its memory is timed as well.
void BM_ReadTheYearOnce(benchmark::State& state) {
    ItemFolders folders;
    zido::WriteWholeFile(zido::DataPath("mlnar.dta"), folders.record);
    for (auto _ : state) {
        std::string a;
        zido::ReadWholeFile(zido::DataPath("mlnar.dta"), a);
        benchmark::DoNotOptimize(a.data());
    }
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_ReadTheYearOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
