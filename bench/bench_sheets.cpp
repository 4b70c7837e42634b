// Step K of the month closing: the cumulative sheets of a year of 10,000
// employees with 30 payroll-sheet keys a month (3.6 million items of the
// record) printed in the closing's mode, which also writes the year-to-date
// month sheets; beside the floor of reading the record once and writing a
// report of the same size and the month sheet file once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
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
constexpr int kEmployees = zido::bench::kYearEmployees;
constexpr int kKeysPerMonth = zido::bench::kYearKeysPerMonth;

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

void BM_ClosingSheets(benchmark::State& state) {
    SheetsFolders folders;
    Quiet ask;
    zido::tSheetsRequest request;
    request.mode = zido::kSheetsClosingMode;
    request.questions = &ask;
    request.law = &Law();
    request.closingMonth = 12;
    request.closingYear = 2026;
    for (auto _ : state)
        if (!zido::RunCumulativeSheets(request).status.ok()) state.SkipWithError("the sheets failed");
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_ClosingSheets)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the record read once, a report of the sheets' size and the
// month sheet file written once.
void BM_ClosingSheetsFloor(benchmark::State& state) {
    SheetsFolders folders;
    // About 20 header lines and 30 rows a sheet, of 134 bytes each.
    const std::string report(static_cast<std::size_t>(kEmployees) * 50 * 134, 'x');
    const std::string sheets(static_cast<std::size_t>(kEmployees) * sizeof(zido::tMonthSheet), 'x');
    for (auto _ : state) {
        std::string a;
        zido::ReadWholeFile(zido::DataPath("mlnar.dta"), a);
        benchmark::DoNotOptimize(a.data());
        zido::WriteWholeFile("MZ82.FLR", report);
        zido::WriteWholeFile(zido::DataPath("mzso.flr"), sheets);
    }
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_ClosingSheetsFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
