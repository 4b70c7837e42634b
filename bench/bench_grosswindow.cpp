// The gross-wage window over a month of 50,000 lines of 500 employees: the
// opening of the month (the stage under its lock, the period dialog
// confirmed with F2, the window over the lines, the key names and the
// year's values) and the jump to the first line of the last employee, then
// the end of the window.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_folders.h"
#include "employees/Employee.h"
#include "gross/MzHM.h"
#include "platform/forms/application.h"
#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "registers/Cis60.h"
#include "services/common/ProcessingStage.h"
#include "services/common/keyfiles.h"
#include "services/cp.h"
#include "ui/rol/rol.h"

namespace {

namespace fs = std::filesystem;

// Writes one month's record files once, then times a scripted session of the window over them.
// Folders fills the files in its constructor, Data() keeps that one instance for all iterations,
// and the benchmark queues a key in the script before the call that consumes it. The lines are
// written employee by employee in rising number, which lets the benchmark work out the row where
// the last employee must begin.
constexpr int kEmployees = 500;
constexpr int kLinesPerEmployee = 100;

// Five digits and the terminator fill the buffer exactly: 7 gives "00007". snprintf would cut a
// sixth digit rather than overrun.
std::string Number(int n) {
    char text[6];
    std::snprintf(text, sizeof text, "%05d", n);
    return text;
}

// The object's memory is the file's record, so T must be a flat type holding no pointers.
template <class T>
void WriteRecord(std::ofstream& out, const T& r) {
    out.write(reinterpret_cast<const char*>(&r), sizeof r);
}

struct Folders : zido::bench::BenchFolders {
    Folders() : BenchFolders("bench-grosswindow") {
        const fs::path data = root / "data";
        {
            // The enclosing block closes the stream, so the records are flushed before the window
            // opens the file.
            std::ofstream out(data / "pr2000.dta", std::ios::binary);
            for (int e = 1; e <= kEmployees; ++e) {
                zido::tEmployee r = zido::BlankEmployee();
                r.personalNo = Number(e);
                // Padded to 30 characters: 12 of text, 5 digits and 13 spaces.
                r.name = "Zamestnanec " + Number(e) + std::string(13, ' ');
                WriteRecord(out, r);
            }
        }
        {
            std::ofstream out(data / "MzHM.dta", std::ios::binary);
            for (int e = 1; e <= kEmployees; ++e)
                for (int i = 0; i < kLinesPerEmployee; ++i) {
                    zido::tWageLine l = zido::EmptyWageLine();
                    l.personalNo = Number(e);
                    // Cycles through 1 to 29: i = 28 gives 29 and i = 29 gives 1 again.
                    l.wageType = static_cast<std::uint16_t>(1 + i % 29);
                    l.fromToDays = "0131";
                    // Key 101 is the one key that CI60.DTA below names; the amounts run from 1000
                    // to 1099.
                    l.pairs[0] = {101, 1000.0L + i};
                    WriteRecord(out, l);
                }
        }
        {
            std::ofstream out(data / "CI60.DTA", std::ios::binary);
            zido::tSheetKey k{};
            k.key = "101";
            k.name = "Zakladni mzda" + std::string(12, ' ');
            WriteRecord(out, k);
        }
        {
            std::ofstream out(data / "MZRozpr.dta", std::ios::binary);
            WriteRecord(out, zido::tProcessingStage{std::string_view("HM"), std::string_view("04"), std::string_view("2026"), '0'});
        }
        fs::create_directories(root / "prog" / "mz8");
        fs::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", root / "prog" / "mz8" / "ROKY.TXT");
        std::ofstream(root / "work" / "prog.adr") << (root / "prog").string() << "/\r\n";
    }
};

// Built at the first call and destroyed at program exit, so building the files is never repeated.
Folders& Data() {
    static Folders folders;
    return folders;
}

void BM_OpenTheMonthAndJumpToTheLastEmployee(benchmark::State& state) {
    Data();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    zido::TfMzHM& window = zido::fMzHM();
    const std::string last = Number(kEmployees);
    for (auto _ : state) {
        // Queued first, because the period dialog waits for its key inside OpenMonth().
        script.Key(zido::forms::FunctionKey(2));
        if (!window.OpenMonth()) {
            state.SkipWithError("the month did not open");
            break;
        }
        const int row = window.FirstRowOf(last);
        window.GoToRow(row, static_cast<int>(zido::RowPlacement::kTop));
        // Rows count from 1: 499 employees of 100 lines come before, so row 49,901 is expected.
        if (row != (kEmployees - 1) * kLinesPerEmployee + 1) state.SkipWithError("the last employee's lines not found");
        window.Finish();
        // Runs inside the timed loop, so its cost counts with the opening and closing.
        zido::ResetKeyFiles();
    }
}
BENCHMARK(BM_OpenTheMonthAndJumpToTheLastEmployee)->Unit(benchmark::kMillisecond);

}  // namespace
