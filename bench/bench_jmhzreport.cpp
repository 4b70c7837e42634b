// The unified monthly report's XML of a month of 10,000 employees with 60
// items each (600,000 items): the build from the item file through the
// template matrices, the recoding and the packing into the archive, beside
// its floor: the item and employee files read once, every file the build
// writes but the archive written and put in place once, and the archiver
// with the build's own command packing the report's own XML, alone (the
// archive it writes is the floor's archive). Every build is a first build:
// the outputs of the one before are removed beforehand, outside the timing,
// so that no build asks before replacing them. Beside them the corrective
// report for a part and for all of the persons.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "employees/Employee.h"
#include "jmhz/JHxml.h"
#include "platform/forms/application.h"
#include "platform/forms/script_front_end.h"
#include "platform/os/process.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace {

namespace fs = std::filesystem;
using zido::operator""_cp;

constexpr int kEmployees = 10000;
constexpr int kItemsPerEmployee = 60;
constexpr const char* kItemFile = "JHVyk2604.DTA";

// The items of an employee's regular form as the closing writes them, a
// form the schema accepts; the rest of the 60 are whole amounts of the
// relation's templates that need nothing beside them.
std::vector<std::pair<std::string, std::string>> EmployeeItems(int e) {
    const std::string n = std::to_string(e);
    std::vector<std::pair<std::string, std::string>> items = {
        {"10012", "0e2f0a91-3c4d-4e5f-9a60-" + zido::bench::Text("%012d", e)}, {"10016", "R"}, {"10495", "true"},
        {"10053", "Novák"_cp}, {"10054", "Jan"}, {"10056", "1985-03-05"}, {"10223", "2020-01-01"},
        {"10239", "1"}, {"10354", "2026-04-01"}, {"10355", "2026-04-30"}, {"10356", "30"}, {"10229", "Praha"},
        {"10230", "554782"}, {"10231", "CZ"}, {"10232", "false"}, {"10247", "false"}, {"10251", "false"},
        {"10259", "176"}, {"10260", "176"}, {"10261", "40"}, {"10265", "22"}, {"10268", "176"},
        {"10328", "4" + n}, {"10345", "238.64"}, {"10535", "4" + n}, {"10286", "4" + n}, {"10419", "true"},
        {"10344", "3" + n}, {"10116", "false"}, {"10482", "3780"}, {"10371", "1890"}, {"10370", "2130"},
        {"10481", "7440"}, {"10477", "4" + n}, {"10289", "0"}, {"10297", "4" + n}, {"10298", "6" + n},
        {"10305", "5" + n}, {"10306", "0"}, {"10299", "2570"}, {"10303", "0"}, {"10304", "0"},
        {"10292", "0"}, {"10295", "0"}, {"10416", "0"}, {"10417", "0"}, {"10418", "0"}, {"10293", "0"},
        {"10294", "0"}, {"10296", "0"}, {"10276", "8"}, {"10279", "0"}, {"10280", "0"}, {"10275", "8"},
        {"10471", "0"}, {"10472", "0"}, {"10267", "22"}, {"10478", "4" + n}, {"10476", "0"}, {"10245", n},
    };
    items.resize(kItemsPerEmployee);
    return items;
}

struct ReportFolders : zido::bench::BenchFolders {
    ReportFolders() : BenchFolders("bench_jmhzreport") {
        const fs::path tables = root / "prog" / "mz8" / "JMHZ";
        fs::create_directories(tables);
        for (const auto& entry : fs::directory_iterator(fs::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "mz8" / "JMHZ"))
            fs::copy_file(entry.path(), tables / entry.path().filename());
        std::string prog = (root / "prog").string() + "/";
        for (char& c : prog)
            if (c == '/') c = '\\';
        std::ofstream(root / "work" / "prog.adr") << prog << "\r\n";
        zido::ResetFolderCaches();

        std::vector<zido::tJmhzItem> items;
        std::vector<zido::tEmployee> employees;
        items.reserve(static_cast<std::size_t>(kEmployees) * kItemsPerEmployee);
        for (const auto& [id, value] : std::vector<std::pair<std::string, std::string>>{
                 {"10001", "6f1c1a0e-1b2c-4d3e-8f40-5a6b7c8d9e0f"}, {"10007", "R"}, {"10221", "1234567890"},
                 {"10010", "4"}, {"10011", "2026"}, {"10005", "2026-05-10T10:00:00+02:00"}}) {
            zido::tJmhzItem r{};
            r.employee = "     ";
            r.child = " ";
            r.itemId = id;
            r.value = zido::FitText(value, 64);
            items.push_back(r);
        }
        for (int e = 1; e <= kEmployees; ++e) {
            zido::tEmployee emp = zido::BlankEmployee();
            emp.personalNo = zido::bench::Text("%05d", e);
            emp.oic = zido::bench::Text("%010d", e);
            emp.activityKind = "1    ";
            employees.push_back(emp);
            for (const auto& [id, value] : EmployeeItems(e)) {
                zido::tJmhzItem r{};
                r.employee = zido::bench::Text("%05d", e);
                r.child = " ";
                r.itemId = id;
                r.value = zido::FitText(value, 64);
                items.push_back(r);
            }
        }
        zido::WriteWholeFile(zido::DataPath(kItemFile), zido::bench::BytesOf(items));
        zido::WriteWholeFile(zido::DataPath("pr2000.dta"), zido::bench::BytesOf(employees));
    }
};

ReportFolders& Folders() {
    static ReportFolders folders;
    return folders;
}

// The outputs of an earlier build (the documents and the archive) removed.
void RemoveOutputs() {
    for (const auto& entry : fs::directory_iterator(zido::HostPath(zido::DataPath(""))))
        if (entry.path().filename().string().starts_with("HL_JMHZ")) fs::remove_all(entry.path());
}

bool BuildOnce() {
    return static_cast<bool>(
        zido::fJHXML().BuildReport({.items = zido::DataPath(kItemFile), .output = zido::DataPath("HL_JMHZ.xml"), .chosen = {}}));
}

void BM_BuildMonthlyReport(benchmark::State& state) {
    Folders();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    for (auto _ : state) {
        state.PauseTiming();
        RemoveOutputs();
        state.ResumeTiming();
        if (!BuildOnce()) state.SkipWithError("the report was not built");
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * kItemsPerEmployee);
}
BENCHMARK(BM_BuildMonthlyReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildMonthlyReportFloor(benchmark::State& state) {
    ReportFolders& f = Folders();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    RemoveOutputs();
    BuildOnce();  // the concept list made, as every build after the first finds it
    zido::bench::StepFloor floor(f.root, {zido::DataPath(kItemFile), zido::DataPath("pr2000.dta")}, [] {
        RemoveOutputs();
        BuildOnce();
    });
    floor.Leave("HL_JMHZ.ZIP");
    // The report's documents in a folder of the archiver's own.
    const fs::path packing = f.root / "packing";
    fs::create_directories(packing);
    std::vector<std::string> documents;
    for (const auto& entry : fs::directory_iterator(zido::HostPath(zido::DataPath(""))))
        if (entry.path().filename().string().starts_with("HL_JMHZ") && entry.path().extension() == ".xml") {
            documents.push_back(entry.path().filename().string());
            fs::copy_file(entry.path(), packing / documents.back(), fs::copy_options::overwrite_existing);
        }
    std::sort(documents.begin(), documents.end());
    const std::vector<std::string> command = zido::JmhzArchiverCommand("HL_JMHZ.ZIP", documents);
    for (auto _ : state) {
        if (!floor.Run()) state.SkipWithError("the floor could not read or write");
        fs::remove(packing / "HL_JMHZ.ZIP");
        if (zido::os::RunArgumentsAndWait(command, packing.string(), 30 * 60 * 1000) != 0)
            state.SkipWithError("the archiver failed");
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * kItemsPerEmployee);
}
BENCHMARK(BM_BuildMonthlyReportFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The corrective report of the same month for the first 1,000 and for all
// 10,000 persons chosen: whether an item's person is chosen is found for
// each of the 600,000 items.
void BM_BuildCorrectiveReport(benchmark::State& state) {
    Folders();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    std::vector<std::string> chosen;
    for (int e = 1; e <= state.range(0); ++e) chosen.push_back(zido::JmhzEmployeeKey(zido::bench::Text("%05d", e)));
    for (auto _ : state) {
        state.PauseTiming();
        RemoveOutputs();
        state.ResumeTiming();
        if (!zido::fJHXML().BuildReport({.items = zido::DataPath(kItemFile),
                                         .output = zido::DataPath("HL_JMHZ.xml"),
                                         .kind = zido::JmhzReportKind::kCorrective,
                                         .chosen = chosen}))
            state.SkipWithError("the report was not built");
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * kItemsPerEmployee);
}
BENCHMARK(BM_BuildCorrectiveReport)->Arg(1000)->Arg(kEmployees)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

