// Step K of the month closing: the cumulative sheets of a year of 10,000
// employees with 30 payroll-sheet keys a month (3.6 million items of the
// record) printed in the closing's mode, which also writes the year-to-date
// month sheets; beside the floor of the files the step must read and write,
// each once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "bench/bench_year.h"
#include "closing/CumulativeSheets.h"
#include "employees/Employee.h"
#include "services/common/fileops.h"
#include "services/common/legalyears.h"
#include "services/common/paths.h"
#include "services/records/CumulativeItem.h"
#include "services/records/MonthSheet.h"

namespace {

using zido::bench::Bytes;
using zido::bench::KeyOf;
using zido::bench::PersonalNo;
// Builds a year of items on disk, times the closing's sheets over it, and then times StepFloor on
// the files that the same step reads and writes. Both benchmarks go through Sheets(), which puts
// the request together from the Quiet answers and the table of Law(), so step and floor cover the
// same work. SheetsFolders must be built before either, as it supplies the input files.
constexpr int kEmployees = zido::bench::kYearEmployees;
constexpr int kKeysPerMonth = zido::bench::kYearKeysPerMonth;

// Answers in place of a user, so that no question holds up the step: year 2026, sort order 1, no
// to each yes/no question, and messages dropped.
struct Quiet final : zido::SheetsQuestions {
    std::string Year(std::string_view) override { return "2026"; }
    bool YesNo(std::string_view) override { return false; }
    int SortOrder() override { return 1; }
    std::array<bool, 13> Months(bool& all) override {
        all = true;
        std::array<bool, 13> m{};
        m.fill(true);
        return m;
    }
    void Message(std::string_view) override {}
};

// The table is read and parsed on the first call and then kept until the program ends, so the
// pointer that Sheets() puts in its request stays valid.
const zido::LegalYears& Law() {
    static const zido::LegalYears table = [] {
        std::string text;
        zido::ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text);
        return zido::LegalYears::OfText(text).value();
    }();
    return table;
}

struct SheetsFolders : zido::bench::BenchFolders {
    std::string record;

    SheetsFolders() : BenchFolders("bench_sheets") {
        std::vector<zido::tCumulativeItem> items;
        // The cast comes first so that the product is worked out in size_t. Reserving all
        // 3,600,000 items at once spares the vector from growing and copying while it is filled.
        items.reserve(static_cast<std::size_t>(kEmployees) * 12 * kKeysPerMonth);
        std::vector<zido::tEmployee> employees;
        for (int i = 1; i <= kEmployees; ++i) {
            const std::string pn = PersonalNo(i);
            zido::tEmployee e = zido::BlankEmployee();
            e.personalNo = pn;
            e.name = "Zamestnanec " + pn;
            e.birthDate = "01011980";
            employees.push_back(e);
            for (int m = 1; m <= 12; ++m)
                for (int k = 0; k < kKeysPerMonth; ++k) {
                    zido::tCumulativeItem it{};
                    it.personalNo = pn;
                    it.key = static_cast<std::uint16_t>(KeyOf(k));
                    it.month = static_cast<std::uint8_t>(m);
                    // Amounts stay between 1000 and 1976. Employee 1 with k = 0 gets 1000 + 7 =
                    // 1007; employee 140 gets 1000 + 980 % 977 = 1003.
                    it.amount = 1000 + (i * 7 + k) % 977;
                    it.costCentre = "00010";
                    items.push_back(it);
                }
        }
        record = Bytes(items);
        zido::WriteWholeFile(zido::DataPath("mlnar.dta"), record);
        zido::WriteWholeFile(zido::DataPath("pr2000.dta"), Bytes(employees));
    }
};

bool Sheets() {
    Quiet ask;
    zido::tSheetsRequest request;
    request.mode = zido::kSheetsClosingMode;
    // The request holds only the address of the local object, so it must not be kept beyond this
    // call.
    request.questions = &ask;
    request.law = &Law();
    request.closingMonth = 12;
    request.closingYear = 2026;
    return zido::RunCumulativeSheets(request).status.ok();
}

void BM_ClosingSheets(benchmark::State& state) {
    SheetsFolders folders;
    for (auto _ : state)
        if (!Sheets()) state.SkipWithError("the sheets failed");
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
// Wall-clock time is the measure here, because waiting for the disk does not count as CPU time.
BENCHMARK(BM_ClosingSheets)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the record and the employees read, and the files the step
// writes written, each once (bench_outputs.h).
void BM_ClosingSheetsFloor(benchmark::State& state) {
    SheetsFolders folders;
    // Constructing the floor runs the step once, before the timing, to learn which files it
    // writes; the two inputs have to be named by hand.
    const zido::bench::StepFloor floor(folders.root, {zido::DataPath("mlnar.dta"), zido::DataPath("pr2000.dta")},
                                       [&] {
                                           if (!Sheets()) state.SkipWithError("the sheets failed");
                                       });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor failed");
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_ClosingSheetsFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
