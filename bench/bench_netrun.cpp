// The net-wage computation of a month of 1,000, 10,000 and 99,999 employees
// with 15 payroll-sheet lines each (150,000 lines of "vse.wrk" at 10,000):
// the whole run into the sorted "ml.dta", beside the floor of any such run,
// reading "vse.wrk" once and writing a file of the size of "ml.dta" once, and
// the floor of all the files the run reads and writes. The run also reports
// its peak memory beside the bytes of the files it holds ("vse.wrk", the
// employee file and the sheets it computes).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_folders.h"
#include "employees/Employee.h"
#include "net/NetRun.h"
#include "net/SheetLine.h"
#include "platform/os/files.h"
#include "platform/os/readbuffer.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"

namespace {

constexpr int kKeys[15] = {1, 2, 101, 103, 105, 112, 115, 120, 130, 150, 203, 220, 250, 281, 332};

template <class T>
std::string Bytes(const std::vector<T>& v) {
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

zido::tNetRunContext Run() {
    zido::tNetRunContext run;
    for (int key = 101; key <= 179; ++key) run.keyInSocialBase[key] = run.keyInHealthBase[key] = 1;
    run.keyInSocialBase[107] = run.keyInHealthBase[107] = 0;
    run.companyCopy.payslipOrder = 1;
    run.companyCopy.unionDuesMethod = 1;
    run.currentYear = "2026";
    run.currentMonth = "01";
    return run;
}

struct NetRunFolders : zido::bench::BenchFolders {
    explicit NetRunFolders(int employeeCount) : BenchFolders("bench_netrun") {
        std::ifstream table(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(table)), {});
        std::filesystem::create_directories(root / "prog" / "mz8");
        std::ofstream(root / "prog" / "mz8" / "ROKY.TXT", std::ios::binary) << text;
        std::string prog = (root / "prog").string() + "/";
        for (char& c : prog)
            if (c == '/') c = '\\';
        std::ofstream(root / "work" / "prog.adr") << prog << "\r\n";
        zido::ResetFolderCaches();

        std::vector<zido::tEmployee> employees;
        std::vector<zido::tSheetLine> work;
        employees.reserve(static_cast<std::size_t>(employeeCount));
        work.reserve(static_cast<std::size_t>(employeeCount) * std::size(kKeys));
        for (int i = 1; i <= employeeCount; ++i) {
            char pn[12];
            std::snprintf(pn, sizeof pn, "%05d", i);
            zido::tEmployee e = zido::BlankEmployee();
            e.personalNo = pn;
            e.name = "Zamestnanec " + std::to_string(i);
            e.costCentre = "00010";
            e.payPoint = static_cast<std::uint8_t>(1 + i % 3);
            e.payMethod = static_cast<std::uint8_t>(i % 3);
            e.activityKind = "1";
            e.unionDues = static_cast<std::uint8_t>(i % 2);
            employees.push_back(e);
            for (int key : kKeys) {
                zido::tSheetLine l{};
                l.personalNo = pn;
                l.key = static_cast<std::uint16_t>(key);
                l.amount = key == 1 ? 21 : key == 2 ? 168 : key == 281 ? 2570 : key == 332 ? 1267 * (i % 3) : 1000 + i % 977;
                l.costCentre = "00010";
                l.text = "00010";
                work.push_back(l);
            }
        }
        zido::WriteWholeFile(zido::DataPath("pr2000.dta"), Bytes(employees));
        zido::WriteWholeFile(zido::DataPath("vse.wrk"), Bytes(work));
    }

    // The payroll sheets that one run writes (the size the floors write).
    std::string SheetsOfOneRun() const {
        zido::tNetRunContext run = Run();
        zido::RunNetWages(run);
        std::string sheets;
        zido::ReadWholeFile(zido::DataPath("ml.dta"), sheets);
        return sheets;
    }
};

// The resident memory of the process in bytes: now, or at its peak since
// the peak was last reset.
std::int64_t ResidentBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0) return std::stoll(line.substr(name.size())) * 1024;
    return 0;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_NetRun(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    NetRunFolders folders(employees);
    std::int64_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The memory the setup and the previous run freed goes back to the
        // system first: kept by the allocator, it would be counted before the
        // run and the run's own peak would hide in it.
        ::malloc_trim(0);
        ResetPeakResident();
        const std::int64_t before = ResidentBytes("VmRSS");
        state.ResumeTiming();
        zido::tNetRunContext run = Run();
        if (!zido::RunNetWages(run).ok()) state.SkipWithError("the run failed");
        state.PauseTiming();
        peak = std::max(peak, ResidentBytes("VmHWM") - before);
        state.ResumeTiming();
    }
    const double held = static_cast<double>(zido::FileSizeRetry(zido::DataPath("vse.wrk")) +
                                            zido::FileSizeRetry(zido::DataPath("pr2000.dta")) +
                                            zido::FileSizeRetry(zido::DataPath("ml.dta")));
    state.counters["peakMB"] = static_cast<double>(peak) / 1e6;
    state.counters["filesMB"] = held / 1e6;
    state.counters["peak/files"] = static_cast<double>(peak) / held;
    state.SetItemsProcessed(state.iterations() * employees);
    // For a one-off comparison of two builds: the folders of the last run
    // copied where the variable names, one folder a size.
    if (const char* keep = std::getenv("ZIDO_BENCH_NETRUN_KEEP")) {
        const std::filesystem::path to = std::filesystem::path(keep) / std::to_string(employees);
        std::filesystem::create_directories(to);
        std::filesystem::copy(folders.root, to, std::filesystem::copy_options::recursive |
                                                    std::filesystem::copy_options::overwrite_existing);
    }
}
BENCHMARK(BM_NetRun)->Arg(1000)->Arg(10000)->Arg(99999)->Unit(benchmark::kMillisecond);

// The files a run writes whole, with their sizes: every file of the bench
// folder that a run after the first made or changed (the first also writes
// back the employees it sets up), but the lock table, changed in place, and
// the protocol, whose lines are appended.
std::vector<std::pair<std::filesystem::path, std::uintmax_t>> FilesOfOneRun(const NetRunFolders& folders) {
    namespace fs = std::filesystem;
    folders.SheetsOfOneRun();
    std::map<fs::path, fs::file_time_type> before;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folders.root))
        if (e.is_regular_file()) before[e.path()] = e.last_write_time();
    zido::tNetRunContext run = Run();
    zido::RunNetWages(run);
    std::vector<std::pair<fs::path, std::uintmax_t>> written;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folders.root)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name.starts_with("FOT") || name == "PROTOKOL.PRT") continue;
        auto b = before.find(e.path());
        if (b == before.end() || b->second != e.last_write_time()) written.emplace_back(e.path(), e.file_size());
    }
    return written;
}

// What a floor starts from, as the run does: the memory that the setup and
// the previous round freed given back to the system, so that the floor's
// buffers are as fresh as the run's.
void FreshMemory(benchmark::State& state) {
    state.PauseTiming();
    ::malloc_trim(0);
    state.ResumeTiming();
}

// The floor: "vse.wrk" read once, a file of the size of "ml.dta" written once,
// synced and put in place as the run writes it.
void BM_ReadWorkWriteSheetsFloor(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    NetRunFolders folders(employees);
    const std::size_t sheets = folders.SheetsOfOneRun().size();
    for (auto _ : state) {
        FreshMemory(state);
        zido::os::ReadBuffer work;
        zido::ReadWholeFile(zido::DataPath("vse.wrk"), work);
        benchmark::DoNotOptimize(work.data());
        std::string out(sheets, 'x');
        zido::WriteWholeFile(zido::DataPath("ml.flr"), out);
    }
    state.SetItemsProcessed(state.iterations() * employees);
}
BENCHMARK(BM_ReadWorkWriteSheetsFloor)->Arg(1000)->Arg(10000)->Arg(99999)->Unit(benchmark::kMillisecond);

// For comparison, the files the run itself must read and write once: the
// work file and the employee file read; every file one run
// writes (the sorted sheets, the sheets in the order of computation, the
// protocol, the court lines, the foreign insurance files, records changed)
// written whole beside its old self, synced and put in its place, as the
// run writes each, from memory as fresh as the run's.
void BM_RunFilesFloor(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    NetRunFolders folders(employees);
    const auto written = FilesOfOneRun(folders);
    for (auto _ : state) {
        FreshMemory(state);
        zido::os::ReadBuffer work, people;
        zido::ReadWholeFile(zido::DataPath("vse.wrk"), work);
        zido::ReadWholeFile(zido::DataPath("pr2000.dta"), people);
        benchmark::DoNotOptimize(work.data());
        benchmark::DoNotOptimize(people.data());
        for (const auto& [path, size] : written) {
            std::string out(size, 'x');
            zido::os::WriteFileReplacing(path.string() + ".flr", out);
        }
    }
    state.counters["files"] = static_cast<double>(written.size());
    std::uintmax_t bytes = 0;
    for (const auto& w : written) bytes += w.second;
    state.counters["writtenMB"] = static_cast<double>(bytes) / 1e6;
    state.SetItemsProcessed(state.iterations() * employees);
}
BENCHMARK(BM_RunFilesFloor)->Arg(1000)->Arg(10000)->Arg(99999)->Unit(benchmark::kMillisecond);

}  // namespace
