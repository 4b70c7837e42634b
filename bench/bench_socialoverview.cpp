// Step C of the month closing from 2023, the social-insurance list, over
// 150,000 payroll-sheet lines of 10,000 employees (every tenth on the
// discount list), beside the floor of reading "ml.dta" and "pr2000.dta"
// once. Besides its report the step writes the employees' items of the
// unified report, about 28 per employee: most of its time goes to them
// (setting each in the keyed item store, formatting its value) and to the
// item file of some 20 MB read, written beside, synced and put in place
// through the journal. The floor has none of that file's reading, writing
// and syncing: the second floor adds them and every other file the step reads
// and writes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "closing/CumulativeTransfer.h"
#include "employees/Employee.h"
#include "net/PracSoc.h"
#include "net/SheetLine.h"
#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/legalyears.h"
#include "services/common/paths.h"
#include "services/records/JmhzItem.h"
#include "social/SocialInsuranceList.h"

namespace {

using zido::bench::Text;
using zido::bench::BytesOf;

constexpr int kEmployees = 10000;
constexpr int kLinesPerEmployee = 15;
constexpr int kKeys[kLinesPerEmployee] = {1, 2, 7, 101, 102, 110, 180, 187, 190, 230, 240, 301, 302, 310, 313};

struct SocialFolders : zido::bench::BenchFolders {
    zido::LegalYears law;

    SocialFolders() : BenchFolders("bench_socialoverview") {
        std::vector<zido::tSheetLine> month;
        std::vector<zido::tEmployee> employees;
        std::vector<zido::tDiscountListEntry> discounts;
        month.reserve(static_cast<std::size_t>(kEmployees) * kLinesPerEmployee);
        for (int i = 1; i <= kEmployees; ++i) {
            zido::tEmployee e{};
            e.personalNo = Text("%05d", i);
            e.name = "Zamestnanec " + Text("%05d", i);
            e.birthDate = "05031985";
            e.activityKind = "1    ";
            e.occupation = i % 7 == 0 ? "ZACHRANAR" : (i % 11 == 0 ? "RIZIKPOVO" : "");
            e.pension = i % 13 == 0 ? "1    012020" : "";
            employees.push_back(e);
            if (i % 10 == 0) {
                zido::tDiscountListEntry d{};
                d.personalNo = e.personalNo;
                d.name = e.name;
                discounts.push_back(d);
            }
            for (int k = 0; k < kLinesPerEmployee; ++k) {
                zido::tSheetLine l{};
                l.personalNo = e.personalNo;
                l.key = static_cast<std::uint16_t>(kKeys[k]);
                l.amount = 1000 + (i * 3 + k) % 977;
                month.push_back(l);
            }
        }
        zido::WriteWholeFile(zido::DataPath("ml.dta"), BytesOf(month));
        zido::WriteWholeFile(zido::DataPath("pr2000.dta"), BytesOf(employees));
        zido::WriteWholeFile(zido::DataPath("Slevy2603.dta"), BytesOf(discounts));
        std::string table;
        zido::ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", table);
        law = zido::LegalYears::OfText(table).value();
    }
};

void BM_SocialOverview(benchmark::State& state) {
    SocialFolders folders;
    for (auto _ : state)
        if (!zido::SocialInsuranceOverview2023(3, 2026, 0.248, folders.law)) state.SkipWithError("the list failed");
    state.SetItemsProcessed(state.iterations() * kEmployees * kLinesPerEmployee);
}
BENCHMARK(BM_SocialOverview)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the month's lines and the employees read once.
void BM_SocialOverviewFloor(benchmark::State& state) {
    SocialFolders folders;
    for (auto _ : state) {
        std::string lines, employees;
        zido::ReadWholeFile(zido::DataPath("ml.dta"), lines);
        zido::ReadWholeFile(zido::DataPath("pr2000.dta"), employees);
        benchmark::DoNotOptimize(lines.data());
        benchmark::DoNotOptimize(employees.data());
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * kLinesPerEmployee);
}
BENCHMARK(BM_SocialOverviewFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of every file the step must read and write once: besides the
// month's lines and the employees, the item file, the discount list and the
// step's own record of what it set (which a step made again reads to take
// its items back) read, and every file one run of the step writes (the item
// file, that record, the discount list, the report, the overview's values)
// written beside its place, synced and put there.
void BM_SocialOverviewFilesFloor(benchmark::State& state) {
    SocialFolders folders;
    const auto step = [&folders] {
        if (!zido::SocialInsuranceOverview2023(3, 2026, 0.248, folders.law)) std::abort();
    };
    step();  // the month's items and the record there, as a step made again finds them
    const zido::bench::StepFloor floor(
        folders.root,
        {zido::DataPath("ml.dta"), zido::DataPath("pr2000.dta"), zido::DataPath("Slevy2603.dta"),
         zido::DataPath(zido::JmhzMonthFileName(2026, 3)), zido::DataPath(std::string(zido::kSocialListRecordFile))},
        step);
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor could not read or write");
    state.SetItemsProcessed(state.iterations() * kEmployees * kLinesPerEmployee);
}
BENCHMARK(BM_SocialOverviewFilesFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
