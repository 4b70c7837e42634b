// The earnings survey's run for quarter IV over a year of 10,000 employees
// (40 items a month each, 4.8 million items of "Mlnr<yyyy>.dta"), beside
// its floor: the yearly record, the year's employees and the employer record
// read once, and every file the run writes (the sorted items, the employee
// lines, the protocol, the employer line and record) written once whole and
// synced (bench_outputs.h).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "jmhz/EarningsSurvey.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"

namespace {

constexpr int kEmployees = 10000;
constexpr int kKeysPerMonth = 40;
constexpr int kYear = 2025;

// The base class is constructed before this body runs, so its folders are set up before the first
// DataPath call writes into them.
struct SurveyFolders : zido::bench::BenchFolders {
    SurveyFolders() : BenchFolders("bench_survey") {
        std::vector<zido::tCumulativeItem> items;
        // 10,000 × 12 × 40 = 4,800,000 items, reserved at once so that the vector never
        // reallocates and copies while it fills.
        items.reserve(static_cast<std::size_t>(kEmployees) * 12 * kKeysPerMonth);
        std::vector<zido::tEmployee> employees;
        for (int e = 1; e <= kEmployees; ++e) {
            zido::tEmployee r{};
            // Zero-padded to five digits, 00001 to 10000, so text order and numeric order agree.
            r.personalNo = zido::bench::Text("%05d", e);
            r.birthDate = "05031985";
            r.hireDate = "01012020";
            r.leaveDate = "00000000";
            r.activityKind = "1    ";
            r.dailyHours = zido::Real48(8.0L);
            r.workload = zido::Real48(1.0L);
            employees.push_back(r);
            // Employee, then month, then key: the items are appended in ascending order of all
            // three.
            for (std::uint8_t m = 1; m <= 12; ++m)
                for (int k = 0; k < kKeysPerMonth; ++k) {
                    zido::tCumulativeItem i{};
                    i.personalNo = r.personalNo.view();
                    // k = 0 gives key 2, k = 1 gives 102 and k = 39 gives 178, so the 40 keys of a
                    // month are distinct and ascending.
                    i.key = static_cast<std::uint16_t>(k == 0 ? 2 : 100 + k * 2);
                    i.month = m;
                    i.amount = zido::Real48(static_cast<long double>(1000 + k));
                    i.costCentre = "00010";
                    items.push_back(i);
                }
        }
        zido::WriteWholeFile(zido::DataPath(zido::YearFileName("Mlnr", kYear)), zido::bench::BytesOf(items));
        zido::WriteWholeFile(zido::DataPath(zido::YearFileName("mzpr", kYear)), zido::bench::BytesOf(employees));
        zido::tSurveyCompany company{};
        company.ico = "12345678";
        zido::WriteWholeFile(zido::DataPath(zido::kSurveyCompanyFile),
                             zido::bench::BytesOf(std::vector<zido::tSurveyCompany>{company}));
        calendar.Load(zido::DataPath("KALENDAR.DTA"));
    }
    zido::tHolidayCalendar calendar;
};

// Built on the first call and kept until the program exits. Both benchmarks, and the repeated
// calls the library makes to settle the iteration count, share one set of input files instead of
// generating 4.8 million items again.
SurveyFolders& Folders() {
    static SurveyFolders folders;
    return folders;
}

void BM_SurveyQuarterFour(benchmark::State& state) {
    SurveyFolders& f = Folders();
    const zido::SurveyPeriod period = *zido::MakeSurveyPeriod(kYear, 4);
    for (auto _ : state) {
        // A fresh result for each iteration, so the line count checked below belongs to this run
        // alone.
        zido::SurveyRunResult result;
        if (!zido::RunEarningsSurvey(period, zido::SurveySettings{}, f.calendar, result))
            state.SkipWithError("the run failed");
        // A run can report success and still drop someone; one line per employee is expected.
        if (result.lines != kEmployees) state.SkipWithError("the run lost employees");
    }
    // The rate counts employees, not the 480 items each of them has.
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
// Wall-clock time, because waiting for the disk hardly shows in CPU time.
BENCHMARK(BM_SurveyQuarterFour)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SurveyFloor(benchmark::State& state) {
    SurveyFolders& f = Folders();
    const zido::SurveyPeriod period = *zido::MakeSurveyPeriod(kYear, 4);
    // Constructed before the timed loop, so only Run() is measured.
    const zido::bench::StepFloor floor(
        f.root,
        {zido::DataPath(zido::YearFileName("Mlnr", kYear)), zido::DataPath(zido::YearFileName("mzpr", kYear)),
         zido::DataPath(zido::kSurveyCompanyFile)},
        [&] {
            zido::SurveyRunResult result;
            // The same period, settings and calendar as in BM_SurveyQuarterFour, so that the floor
            // matches that run's files.
            if (!zido::RunEarningsSurvey(period, zido::SurveySettings{}, f.calendar, result))
                state.SkipWithError("the run failed");
        });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor failed");
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_SurveyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
