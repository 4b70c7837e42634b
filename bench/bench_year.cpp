// The demo company's year at 10,000 employees, run through the main window as
// the accountant presses the buttons (the gross wages with their automatic
// lines, the net-wage run with its outputs and bank files, the month
// closing with the backup of the data onto the folder's disk C: that begins
// it), beside the floor of any such year: every file the months leave
// in the folder read once and written once. The ten employees of the demo
// are copied a thousand times with distinct personal numbers (00001 to
// 10000), their standing items and accounts with them.
//
// The argument is the number of months run from January: the first quarter
// (3), which already shows where the time goes, and the whole year (12, some
// minutes and a few gigabytes of files; --benchmark_filter=/3 leaves it
// out). The counters give the floor and the ratio of the months to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/Prog.h"
#include "bench/bench_folders.h"
#include "closing/JmhzTransferItems.h"
#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "platform/os/clock.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/message_capture.h"
#include "tools/demodata/DemoYear.h"
#include "tools/demodata/DemoYearWindows.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEmployees = 10000;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The personal number at the start of a table row, or in a "personalNo ="
// line, and where it stands; npos when the line has none.
std::size_t PersonalNoAt(const std::string& line) {
    if (line.rfind("personalNo", 0) == 0) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) return std::string::npos;
        const std::size_t at = line.find_first_not_of(' ', eq + 1);
        return at != std::string::npos && line.size() >= at + 5 ? at : std::string::npos;
    }
    const bool digits = line.size() >= 5 && std::all_of(line.begin(), line.begin() + 5, ::isdigit);
    return digits && (line.size() == 5 || line[5] == ' ' || line[5] == '|') ? 0 : std::string::npos;
}

// The demo's text with every section of records by personal number repeated
// until there are `employees` employees: copy c of employee n gets the number
// c * (the demo's count) + n, so that every list stays in the order of its
// personal numbers. The month's gross-wage lines are left out: the year makes
// its own.
std::string MultipliedDemo(const std::string& text, int employees) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    int demoCount = 0;
    bool inEmployees = false;
    for (const std::string& line : lines) {
        if (line.starts_with("[")) inEmployees = line == "[employees]";
        if (const std::size_t at = PersonalNoAt(line); inEmployees && at != std::string::npos)
            demoCount = std::max(demoCount, std::stoi(line.substr(at, 5)));
    }
    const std::set<std::string> byPerson = {"[employees]", "[tax declarations]", "[standing items]", "[payout accounts]",
                                            "[deduction accounts]"};
    const int copies = employees / demoCount;
    std::string out;
    for (std::size_t i = 0; i < lines.size();) {
        const std::string& head = lines[i];
        std::size_t end = i + 1;
        while (end < lines.size() && !lines[end].starts_with("[")) ++end;
        if (head == "[gross-wage lines]") {
            i = end;
            continue;
        }
        out += head + "\n";
        if (!byPerson.contains(head)) {
            for (std::size_t k = i + 1; k < end; ++k) out += lines[k] + "\n";
            i = end;
            continue;
        }
        // A table's first line names its members and stays once.
        std::size_t first = i + 1;
        while (first < end && (lines[first].empty() || lines[first].starts_with("#"))) ++first;
        if (first < end && lines[first].find('|') != std::string::npos) out += lines[first++] + "\n";
        for (int c = 0; c < copies; ++c)
            for (std::size_t k = first; k < end; ++k) {
                std::string line = lines[k];
                if (const std::size_t at = PersonalNoAt(line); at != std::string::npos) {
                    char pn[8];
                    std::snprintf(pn, sizeof pn, "%05d", c * demoCount + std::stoi(line.substr(at, 5)));
                    line.replace(at, 5, pn);
                }
                out += line + "\n";
            }
        i = end;
    }
    return out;
}

// The benchmark's folders (bench_folders.h) with the demo's data folder
// made in the working folder, the windows of the months installed and the
// main window's script and clock.
struct YearFolder : zido::bench::BenchFolders {
    zido::forms::Rig rig;
    zido::ScopedModules modules;
    // The messages are kept, as in the tests the presses were made for: the
    // presses answer only the questions.
    zido::ScopedMessageCapture messages;

    YearFolder() : BenchFolders("bench_year") {}
    ~YearFolder() {
        zido::ReleaseAllLocks();
        zido::CloseLookupsAndFlush();
    }

    bool Make(int year) {
        const std::string demo = MultipliedDemo(FileText(ZIDO_DEMO_DATA_SET), kEmployees);
        // The maker makes its own data folder and names it.
        const fs::path work = root / "work";
        fs::remove(work / "data.adr");
        fs::remove_all(root / "data");
        if (auto made = zido::MakeDemoYearFolder(work.string(), ZIDO_PROGRAM_FOLDER, demo, year); !made) {
            std::fprintf(stderr, "the demo maker: %s\n", made.status().error().c_str());
            return false;
        }
        zido::ResetFolderCaches();
        zido::JobSet("FJ", "A");
        zido::InstallDemoYearWindows();
        zido::Modules().Register(zido::handover::kJmhzIdentifier,
                                 [](std::string_view pn) { return "id-" + std::string(pn); });
        return true;
    }

    // The months from January, pressed on one main window; false when the
    // presses did not all find their windows.
    bool RunMonths(int months) {
        // The months of a year as every year runs them: the demo's first
        // year also hires, changes and types absences by personal numbers
        // that the copies of its employees take here.
        for (int month = 1; month <= months; ++month) zido::ScriptDemoMonth(rig.script, month, false);
        rig.script.Key(zido::forms::kVkEscape);
        try {
            zido::TForm1 main;
            main.ShowModal();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the presses stopped: %s\n", e.what());
            return false;
        }
        return rig.script.Finished();
    }

    // Every file of the folder read once and written once beside it; the
    // seconds it took and the bytes.
    double Floor(double& bytes) const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / "work"))
            if (entry.is_regular_file()) files.push_back(entry.path());
        const fs::path copy = root / "floor";
        fs::create_directories(copy);
        bytes = 0;
        const auto begin = std::chrono::steady_clock::now();
        int n = 0;
        for (const fs::path& file : files) {
            const std::string content = FileText(file);
            bytes += static_cast<double>(content.size());
            std::ofstream(copy / std::to_string(n++), std::ios::binary) << content;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::error_code ec;
        fs::remove_all(copy, ec);
        return seconds;
    }
};

void BM_DemoYearPresses(benchmark::State& state) {
    const int months = static_cast<int>(state.range(0));
    double floor = 0, bytes = 0, run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<YearFolder>();
        const int year = folder->rig.clock.Now().year - 1;
        if (!folder->Make(year)) {
            state.SkipWithError("the demo folder was not made");
            break;
        }
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        const bool ran = folder->RunMonths(months);
        run = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.PauseTiming();
        if (!ran) {
            state.SkipWithError("the presses did not all run");
            break;
        }
        floor = folder->Floor(bytes);
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["filesMB"] = bytes / 1e6;
    state.counters["floor_s"] = floor;
    state.counters["months/floor"] = floor > 0 ? run / floor : 0;
    state.SetItemsProcessed(state.iterations() * kEmployees * months);
}
BENCHMARK(BM_DemoYearPresses)->Arg(3)->Arg(12)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
