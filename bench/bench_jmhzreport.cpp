// The unified monthly report's XML of a month of 10,000 employees with 60
// items each (600,000 items): the build from the item file through the
// template matrices, the recoding and the packing into the archive, beside
// its floor (the item and employee files read once, every file the build
// writes written and put in place once).
#include <benchmark/benchmark.h>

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
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/common/text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEmployees = 10000;
constexpr int kItemsPerEmployee = 60;
constexpr const char* kItemFile = "JHVyk2604.DTA";

// The item IDs the relation's templates mark, the first 60 of them.
std::vector<std::string> ReportIds(const fs::path& folder) {
    std::vector<std::string> ids;
    for (const char* name : {"mPVzamA.MAT", "mPVzamC.MAT", "mPVzamZecA.MAT", "mPVzamZecB.MAT"}) {
        std::ifstream in(folder / name);
        for (std::string line; std::getline(in, line);) {
            const std::size_t at = line.find("<!--1");
            if (at != std::string::npos && ids.size() < kItemsPerEmployee) ids.push_back(line.substr(at + 4, 5));
        }
    }
    return ids;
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

        const std::vector<std::string> ids = ReportIds(tables);
        std::vector<zido::tJmhzItem> items;
        std::vector<zido::tEmployee> employees;
        items.reserve(static_cast<std::size_t>(kEmployees) * kItemsPerEmployee);
        for (const char* id : {"10001", "10007", "10010", "10011", "10005"}) {
            zido::tJmhzItem r{};
            r.employee = "     ";
            r.child = " ";
            r.itemId = id;
            r.value = zido::FitText("1", 64);
            items.push_back(r);
        }
        for (int e = 1; e <= kEmployees; ++e) {
            zido::tEmployee emp = zido::BlankEmployee();
            emp.personalNo = zido::bench::Text("%05d", e);
            emp.oic = zido::bench::Text("%010d", e);
            emp.activityKind = "1    ";
            employees.push_back(emp);
            for (int i = 0; i < kItemsPerEmployee; ++i) {
                zido::tJmhzItem r{};
                r.employee = zido::bench::Text("%05d", e);
                r.child = " ";
                r.itemId = ids[static_cast<std::size_t>(i) % ids.size()];
                r.value = zido::FitText(zido::bench::Text("%d", e * 100 + i), 64);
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

bool BuildOnce() {
    return static_cast<bool>(
        zido::fJHXML().BuildReport({.items = zido::DataPath(kItemFile), .output = zido::DataPath("HL_JMHZ.xml"), .chosen = {}}));
}

void BM_BuildMonthlyReport(benchmark::State& state) {
    Folders();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    for (auto _ : state)
        if (!BuildOnce()) state.SkipWithError("the report was not built");
    state.SetItemsProcessed(state.iterations() * kEmployees * kItemsPerEmployee);
}
BENCHMARK(BM_BuildMonthlyReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildMonthlyReportFloor(benchmark::State& state) {
    ReportFolders& f = Folders();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    BuildOnce();  // the concept list made, as every build after the first finds it
    const zido::bench::StepFloor floor(f.root, {zido::DataPath(kItemFile), zido::DataPath("pr2000.dta")},
                                       [] { BuildOnce(); });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor could not read or write");
    state.SetItemsProcessed(state.iterations() * kEmployees * kItemsPerEmployee);
}
BENCHMARK(BM_BuildMonthlyReportFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

