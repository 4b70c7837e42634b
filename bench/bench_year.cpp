// The demo company's year at 10,000 employees, run through the main window as
// the accountant presses the buttons (the gross wages with their automatic
// lines, the net-wage run with its outputs, payslip files and bank files,
// the month closing), beside the floor of any such year: every file the
// months leave in the folder read once and written once, each written file
// synced and its folder too, as the program must. The ten employees of the
// demo are copied a thousand times with distinct personal numbers (00001 to
// 10000), their standing items and accounts with them.
//
// The closing begins with the backup of the data as always; this company's
// backup set (the set's list in its program folder, which the administrator
// keeps) names only the parameter files, so that a year does not copy the
// data folder twelve times: the backup runs, but copies only those.
//
// The argument is the number of months run from January: the first quarter
// (3), which already shows where the time goes, and the whole year (12, long:
// --benchmark_filter=/3 leaves it out). The counters give the floor, the
// ratio of the months to it and the seconds of each kind of press; each
// press's seconds are also written to stderr as it ends.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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
#include "platform/os/files.h"
#include "services/codepage.h"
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

// Writes the file whole and syncs it, as the program makes each file it
// writes lasting; false when anything fails.
bool WriteSynced(const fs::path& path, const std::string& content) {
    zido::os::File out;
    if (out.Open(path.string(), zido::os::OpenMode::Create)) return false;
    const bool ok = out.WriteAt(0, content.data(), content.size()) == 0 && out.Sync() == 0;
    return out.Close() == 0 && ok;
}

// The kind of a press by its button, for the counters.
std::string KindOf(const std::string& button) {
    static const std::map<std::string, std::string> kinds = {
        {"BHM", "gross_s"}, {"BCM", "net_s"}, {"BNR", "closing_s"}, {"BMZPru", "averages_s"}};
    const auto found = kinds.find(button);
    return found == kinds.end() ? "other_s" : found->second;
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

    // The company's own program folder: the delivered one, with the backup
    // set of the closings naming only the parameter files.
    bool MakeProgramFolder(const fs::path& program) {
        std::error_code ec;
        fs::copy(ZIDO_PROGRAM_FOLDER, program, fs::copy_options::recursive, ec);
        if (ec) return false;
        std::ofstream list(program / "2" / "ZIDO.bck", std::ios::binary | std::ios::trunc);
        list << "*.PAR\r\n";
        return static_cast<bool>(list << std::flush);
    }

    bool Make(int year) {
        const std::string demo = MultipliedDemo(FileText(ZIDO_DEMO_DATA_SET), kEmployees);
        // The maker makes its own data folder and names it.
        const fs::path work = root / "work";
        fs::remove(work / "data.adr");
        fs::remove_all(root / "data");
        const fs::path program = root / "prog";
        if (!MakeProgramFolder(program)) {
            std::fprintf(stderr, "the program folder was not copied\n");
            return false;
        }
        if (auto made = zido::MakeDemoYearFolder(work.string(), program.string(), demo, year); !made) {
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

    // The seconds of each kind of press (KindOf), summed over the months.
    std::map<std::string, double> seconds;

    // The months from January, pressed on one main window; false when the
    // presses did not all find their windows.
    bool RunMonths(int months) {
        // The months of a year as every year runs them: the demo's first
        // year also hires, changes and types absences by personal numbers
        // that the copies of its employees take here. Each press is timed
        // from the main window's wait for it to its wait for the next.
        using Clock = std::chrono::steady_clock;
        auto started = std::make_shared<Clock::time_point>();
        for (int month = 1; month <= months; ++month)
            for (const zido::DemoPress& press : zido::DemoMonthPresses(month, false)) {
                rig.script.Then([started] { *started = Clock::now(); });
                press.queue(rig.script);
                rig.script.Then([this, started, what = press.what, kind = KindOf(press.button)] {
                    const double s = std::chrono::duration<double>(Clock::now() - *started).count();
                    seconds[kind] += s;
                    std::fprintf(stderr, "  %-24s %8.1f s\n", what.c_str(), s);
                });
            }
        rig.script.Key(zido::forms::kVkEscape);
        try {
            zido::TForm1 main;
            main.ShowModal();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the presses stopped: %s\n", e.what());
            // The last messages the program showed say what the windows met.
            const auto& shown = messages.messages();
            for (std::size_t i = shown.size() > 10 ? shown.size() - 10 : 0; i < shown.size(); ++i)
                std::fprintf(stderr, "  message: %s\n", zido::Cp1250ToUtf8(shown[i]).c_str());
            return false;
        }
        return rig.script.Finished();
    }

    // Every file of the folder read once and written once beside it, each
    // written file synced and each folder of them once, as the program must
    // make what it writes lasting; the seconds it took (negative when a
    // write failed), the files and the bytes.
    double Floor(double& files, double& bytes) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(root / "work"))
            if (entry.is_regular_file()) found.push_back(entry.path());
        const fs::path copy = root / "floor";
        std::set<fs::path> folders;
        for (const fs::path& file : found) folders.insert(copy / fs::relative(file.parent_path(), root / "work"));
        for (const fs::path& folder : folders) fs::create_directories(folder);
        files = static_cast<double>(found.size());
        bytes = 0;
        bool ok = true;
        const auto begin = std::chrono::steady_clock::now();
        for (const fs::path& file : found) {
            const std::string content = FileText(file);
            bytes += static_cast<double>(content.size());
            ok = WriteSynced(copy / fs::relative(file, root / "work"), content) && ok;
        }
        for (const fs::path& folder : folders) ok = zido::os::MakeLasting(folder.string()) == 0 && ok;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::error_code ec;
        fs::remove_all(copy, ec);
        return ok ? seconds : -1;
    }
};

void BM_DemoYearPresses(benchmark::State& state) {
    const int months = static_cast<int>(state.range(0));
    double floor = 0, files = 0, bytes = 0, run = 0;
    std::map<std::string, double> kinds;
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
            // The windows the failure left open close their files only as the
            // program ends: the folder stays for them, and for a look.
            folder->keep = true;
            std::fprintf(stderr, "the folder is kept: %s\n", folder->root.c_str());
            state.SkipWithError("the presses did not all run");
            break;
        }
        floor = folder->Floor(files, bytes);
        if (floor < 0) {
            state.SkipWithError("the floor's copies could not be written");
            break;
        }
        kinds = folder->seconds;
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = files;
    state.counters["filesMB"] = bytes / 1e6;
    for (const auto& [kind, s] : kinds) state.counters[kind] = s;
    state.counters["floor_s"] = floor;
    state.counters["months/floor"] = floor > 0 ? run / floor : 0;
    state.SetItemsProcessed(state.iterations() * kEmployees * months);
}
BENCHMARK(BM_DemoYearPresses)->Arg(3)->Arg(12)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
