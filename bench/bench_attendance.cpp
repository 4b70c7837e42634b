// The attendance of a month of 2,000 employees (62,000 day records in the
// order of personal number and day): the attendance window opened, F4 for
// one more employee (of a shift group: his 31 days from the plan, each
// looked up first), and the closing with its sort; and the window opened
// and closed with nothing changed (the closing reads the file once and
// finds it in order). Beside them the floor: the month file and the
// employee file read once, and every file the step writes written once
// whole and synced (bench_outputs.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "attendance/DoPlanSm.h"
#include "attendance/do_akt.h"
#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "employees/Employee.h"
#include "platform/forms/application.h"
#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/records/AttendanceDay.h"
#include "services/records/AttendanceRecap.h"
#include "services/records/ShiftPlan.h"

namespace {

using zido::bench::BytesOf;

constexpr int kEmployees = 2000;
constexpr int kDays = 31;
// The employee F4 adds: his days go to the end, out of order.
constexpr int kNewEmployee = 1001;
const std::string kMonthFile = "DOCH0326.dch";

zido::tAttendanceDay BenchDay(const std::string& personalNo, int day) {
    zido::tAttendanceDay d{};
    d.personalNo = personalNo;
    d.name = "Zamestnanec " + personalNo + "             ";
    d.overtimeType = "0";
    d.day = day;
    d.weekday = "po";
    d.absence = "   ";
    for (auto& i : d.interruptions) i = std::string(17, ' ');
    d.note1 = std::string(50, ' ');
    d.note2 = std::string(50, ' ');
    d.shiftHours = 8.0L;
    d.shift = "     ";
    d.foreman = std::string(10, ' ');
    d.group = std::string(10, ' ');
    return d;
}

struct AttendanceFolders : zido::bench::BenchFolders {
    std::string month;
    AttendanceFolders() : BenchFolders("bench-attendance") {
        std::vector<zido::tEmployee> employees;
        std::vector<zido::tAttendanceDay> days;
        for (int i = 1; i <= kEmployees + 1; ++i) {
            zido::tEmployee e = zido::BlankEmployee();
            const std::string pn = zido::bench::Text("%05d", i);
            e.personalNo = pn;
            e.name = "Zamestnanec " + pn + "             ";
            e.dailyHours = 8.0L;
            // One in the middle is new in the month, of shift group A.
            if (i == kNewEmployee) e.homeMunicipality = "A         ";
            employees.push_back(e);
            if (i != kNewEmployee)
                for (int d = 1; d <= kDays; ++d) days.push_back(BenchDay(pn, d));
        }
        zido::tShiftPlan plan{};
        plan.key = "202603A";
        plan.morningFrom = 6.00L;
        plan.morningTo = 14.30L;
        plan.breakMinutes = 30;
        for (auto& d : plan.days) d = "R";
        plan.note = std::string(50, ' ');
        zido::WriteWholeFile(zido::DataPath("pr2000.dta"), BytesOf(employees));
        zido::WriteWholeFile(zido::DataPath("Doplany.dta"), BytesOf(std::vector<zido::tShiftPlan>{plan}));
        month = BytesOf(days);
        Reset();
    }
    void Reset() const { zido::WriteWholeFile(zido::DataPath(kMonthFile), month); }
};

// Opens the month, runs the keys queued, closes it.
bool RunMonth(zido::forms::ScriptFrontEnd& script) {
    zido::Tfdo_akt& window = zido::fdo_akt();
    window.OpenMonth(kMonthFile);
    window.ShowModal();
    window.CloseMonth();
    return script.Finished();
}

// F4 for employee 01001, confirmed, then the list left.
void QueueNewEmployee(zido::forms::ScriptFrontEnd& script) {
    using namespace zido::forms;
    script.Key(FunctionKey(4)).Type("01001").Key(kVkDown).Key(FunctionKey(2)).Key(kVkEscape);
}

// One run before the measured ones: the files a data folder gets once (the
// calendar, the lock table, the order files) are there before the step is
// timed and before its floor looks for what one run writes.
void WarmUp(const AttendanceFolders& folders, zido::forms::ScriptFrontEnd& script) {
    QueueNewEmployee(script);
    RunMonth(script);
    folders.Reset();
}

using QueueStep = void (*)(zido::forms::ScriptFrontEnd&);

// The step `queue` starts on the month, timed from the opening of the
// window to its closing, the month put back before each run.
void MeasureStep(benchmark::State& state, const AttendanceFolders& folders, zido::forms::ScriptFrontEnd& script,
                 QueueStep queue) {
    for (auto _ : state) {
        state.PauseTiming();
        folders.Reset();
        queue(script);
        state.ResumeTiming();
        if (!RunMonth(script)) state.SkipWithError("the keys were not all taken");
    }
}

// Its floor: the month and the employees read once, and every file one run
// of the step writes written once and synced (bench_outputs.h).
void MeasureStepFloor(benchmark::State& state, const AttendanceFolders& folders, zido::forms::ScriptFrontEnd& script,
                      QueueStep queue) {
    queue(script);
    const zido::bench::StepFloor floor(folders.root, {zido::DataPath(kMonthFile), zido::DataPath("pr2000.dta")},
                                       [&] {
                                           if (!RunMonth(script)) state.SkipWithError("the keys were not all taken");
                                       });
    for (auto _ : state) {
        state.PauseTiming();
        folders.Reset();
        state.ResumeTiming();
        if (!floor.Run()) state.SkipWithError("the floor failed");
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * kDays);
}

void BM_AttendanceF4AndClose(benchmark::State& state) {
    AttendanceFolders folders;
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    zido::InstallShiftPlans();
    WarmUp(folders, script);
    MeasureStep(state, folders, script, QueueNewEmployee);
    if (zido::FileSizeRetry(zido::DataPath(kMonthFile)) !=
        static_cast<std::int64_t>((kEmployees + 1) * kDays * sizeof(zido::tAttendanceDay)))
        state.SkipWithError("the new employee's days are missing");
    {
        std::string bytes;
        zido::ReadWholeFile(zido::DataPath(kMonthFile), bytes);
        zido::tAttendanceDay moved{};
        std::memcpy(&moved, bytes.data() + (kNewEmployee - 1) * kDays * sizeof moved, sizeof moved);
        // The closing sorted the new employee's days into their place.
        if (zido::AttendanceDayKey(moved) != "0100101") state.SkipWithError("the month is not in order");
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * kDays);
}
BENCHMARK(BM_AttendanceF4AndClose)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the step above: the month and the employees read once, the
// files the step writes (the sorted month, the lock and key files) written
// once and synced.
void BM_AttendanceF4AndCloseFloor(benchmark::State& state) {
    AttendanceFolders folders;
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    zido::InstallShiftPlans();
    WarmUp(folders, script);
    MeasureStepFloor(state, folders, script, QueueNewEmployee);
}
BENCHMARK(BM_AttendanceF4AndCloseFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opened and left: the closing finds the month in order and writes nothing.
void BM_AttendanceOpenAndClose(benchmark::State& state) {
    AttendanceFolders folders;
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    script.Key(zido::forms::kVkEscape);
    RunMonth(script);
    for (auto _ : state) {
        state.PauseTiming();
        script.Key(zido::forms::kVkEscape);
        state.ResumeTiming();
        if (!RunMonth(script)) state.SkipWithError("the keys were not all taken");
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * kDays);
}
BENCHMARK(BM_AttendanceOpenAndClose)->Unit(benchmark::kMillisecond)->UseRealTime();

// F11: every day computed and written back, the recap of the month made and
// shown (its window left at once).
void QueueRecap(zido::forms::ScriptFrontEnd& script) {
    using namespace zido::forms;
    script.Key(FunctionKey(11)).Key(kVkEscape).Key(kVkEscape);
}

void BM_AttendanceRecap(benchmark::State& state) {
    AttendanceFolders folders;
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    QueueRecap(script);
    RunMonth(script);
    MeasureStep(state, folders, script, QueueRecap);
    if (zido::FileSizeRetry(zido::DataPath("MZDO0326.dta")) !=
        static_cast<std::int64_t>(kEmployees * sizeof(zido::tAttendanceRecap)))
        state.SkipWithError("the recap does not hold every employee once");
    state.SetItemsProcessed(state.iterations() * kEmployees * kDays);
}
BENCHMARK(BM_AttendanceRecap)->Unit(benchmark::kMillisecond)->UseRealTime();

// Its floor: the month and the employees read once, the files F11 writes
// (the month's days, the recap) written once and synced.
void BM_AttendanceRecapFloor(benchmark::State& state) {
    AttendanceFolders folders;
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    QueueRecap(script);
    RunMonth(script);
    folders.Reset();
    MeasureStepFloor(state, folders, script, QueueRecap);
}
BENCHMARK(BM_AttendanceRecapFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Its floor: the month read once.
void BM_ReadTheMonthOnce(benchmark::State& state) {
    AttendanceFolders folders;
    for (auto _ : state) {
        std::string bytes;
        if (zido::ReadWholeFile(zido::DataPath(kMonthFile), bytes) != 0) state.SkipWithError("not read");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * kDays);
}
BENCHMARK(BM_ReadTheMonthOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
