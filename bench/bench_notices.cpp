// F5 of the notice register over 10,000 employees: into an empty notice
// file (every notice appended) and over a full one (every notice filled
// again in its place), beside the floor of reading the employee file and
// the notice file once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "employees/Employee.h"
#include "platform/forms/application.h"
#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "registers/MzFma.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "social/MzSocP09.h"

namespace {

using zido::bench::BytesOf;
using zido::bench::Text;

// Times KeyF5 of the register on two states of the notice file, and sets both beside a plain read
// of the two files. NoticeFolders first lays down the employees and the firm record. Each
// benchmark then opens the register, calls KeyF5 and calls Finish before the next opening. Answers
// to the register's questions go to the script front end ahead of the call that asks them.
constexpr int kEmployees = 10000;

// The base constructor runs first, so the folders exist before the two files are written into
// them.
struct NoticeFolders : zido::bench::BenchFolders {
    NoticeFolders() : BenchFolders("bench_notices") {
        std::vector<zido::tEmployee> employees;
        for (int i = 1; i <= kEmployees; ++i) {
            zido::tEmployee e{};
            e.personalNo = Text("%05d", i);
            e.name = "Zamestnanec Jan" + Text("%05d", i);
            e.birthDate = "05031985";
            e.birthNoSuffix = "0006";
            e.street = "Dlouha " + Text("%d", i % 300 + 1);
            e.town = "Praha";
            e.postCode = "11000";
            e.hireDate = "01042024";
            // Every ninth employee has left and the others carry eight zeros: 9 gets 31012026, 10
            // gets 00000000, which makes 1,111 leavers among 10,000.
            e.leaveDate = i % 9 == 0 ? "31012026" : "00000000";
            e.activityKind = i % 17 == 0 ? "11  A" : "1    ";
            e.healthInsurer = static_cast<std::uint8_t>(i % 3 + 1);
            employees.push_back(e);
        }
        zido::WriteWholeFile(zido::DataPath("pr2000.dta"), BytesOf(employees));
        zido::tFirmReportData c{};
        c.orgName = "Ryba s.r.o.";
        c.stateCode = "CZ";
        zido::WriteWholeFile(zido::DataPath("mzfeln.dta"), BytesOf(std::vector<zido::tFirmReportData>{c}));
    }
};

// Opens the register (the date of preparation as offered).
void Open(zido::forms::ScriptFrontEnd& script) {
    // The key is handed over before the call because OpenNotices asks for the date while it runs.
    script.Key(zido::forms::kVkEscape);
    zido::fMzSocP09().OpenNotices("mzsocp2026.dta");
}

void BM_NoticesF5IntoAnEmptyFile(benchmark::State& state) {
    NoticeFolders folders;
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied before each pass, since the previous pass left its notices here and KeyF5 would
        // no longer be appending.
        zido::WriteWholeFile(zido::DataPath("mzsocp2026.dta"), "");
        Open(script);
        state.ResumeTiming();
        zido::fMzSocP09().KeyF5(0);
        state.PauseTiming();
        if (zido::fMzSocP09().Rows() < kEmployees) state.SkipWithError("notices missing");
        zido::fMzSocP09().Finish();
        // The timer has to be running again when the pass ends, because the next one starts by
        // pausing it.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NoticesF5IntoAnEmptyFile)->Unit(benchmark::kMillisecond);

void BM_NoticesF5Refill(benchmark::State& state) {
    NoticeFolders folders;
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    // This untimed run fills the notice file, so that already the first timed pass finds a notice
    // for each employee.
    Open(script);
    zido::fMzSocP09().KeyF5(0);
    zido::fMzSocP09().Finish();
    for (auto _ : state) {
        state.PauseTiming();
        Open(script);
        script.Click("Button1");  // overwrite: every notice filled again
        state.ResumeTiming();
        zido::fMzSocP09().KeyF5(0);
        state.PauseTiming();
        zido::fMzSocP09().Finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NoticesF5Refill)->Unit(benchmark::kMillisecond);

// The floor: both files read once.
void BM_ReadEmployeesAndNoticesOnce(benchmark::State& state) {
    NoticeFolders folders;
    {
        // The folders start without a notice file, so one untimed run makes it. The block ends the
        // application before the timed reads begin.
        zido::forms::ScriptFrontEnd script;
        zido::forms::Application app(script);
        Open(script);
        zido::fMzSocP09().KeyF5(0);
        zido::fMzSocP09().Finish();
    }
    for (auto _ : state) {
        // Declared inside the loop so that each pass reads into fresh memory.
        std::vector<zido::tEmployee> employees;
        std::vector<zido::tEmploymentNotice> notices;
        zido::ReadWholeRecords(zido::DataPath("pr2000.dta"), employees);
        zido::ReadWholeRecords(zido::DataPath("mzsocp2026.dta"), notices);
        benchmark::DoNotOptimize(employees.data());
        benchmark::DoNotOptimize(notices.data());
    }
}
BENCHMARK(BM_ReadEmployeesAndNoticesOnce)->Unit(benchmark::kMillisecond);

}  // namespace
