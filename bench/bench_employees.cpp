// The employee file of 100,000 employees (about 181 MB): its sort with
// 10 % of the records deleted, beside the floor of any sort of the file,
// reading it once and writing it once; and the employee list over it opened
// and switched to the name order, and a search that finds the employee of
// the last record.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "employees/Employee.h"
#include "employees/EmployeeSort.h"
#include "employees/PR.h"
#include "platform/forms/application.h"
#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "platform/os/files.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/records/RecordTable.h"

namespace {

constexpr int kEmployees = 100000;

// The employees in no order: random personal numbers, every tenth record
// deleted; the names are unique, "Zamestnanec" and the record's number.
std::vector<zido::tEmployee> Unsorted() {
    std::mt19937 random(2026);
    std::vector<zido::tEmployee> v;
    v.reserve(kEmployees);
    for (int i = 1; i <= kEmployees; ++i) {
        if (i % 10 == 5) {
            v.push_back(zido::DeletedEmployee());
            continue;
        }
        zido::tEmployee e = zido::BlankEmployee();
        char pno[8], name[32];
        std::snprintf(pno, sizeof pno, "%05u", static_cast<unsigned>(random() % 100000));
        std::snprintf(name, sizeof name, "Zamestnanec %06d Jan", i);
        e.personalNo = pno;
        e.name = name;
        e.birthDate = "05031985";
        v.push_back(e);
    }
    return v;
}

struct Folders : zido::bench::BenchFolders {
    Folders() : BenchFolders("bench-employees"), employees(Unsorted()) {}
    std::string File() const { return (root / "data" / "pr2000.dta").string(); }
    void WriteFile(const std::vector<zido::tEmployee>& v) const {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof v[0]));
    }
    std::vector<zido::tEmployee> employees;
};

Folders& Data() {
    static Folders folders;
    return folders;
}

// The unsorted file written anew and opened in the table, outside the time.
void FreshFile(benchmark::State& state, const Folders& f, zido::tRecordTable& table) {
    state.PauseTiming();
    f.WriteFile(f.employees);
    table.Open("pr2000.dta", {.recordSize = sizeof(zido::tEmployee), .counter = true});
    state.ResumeTiming();
}

void BM_SortEmployees(benchmark::State& state) {
    Folders& f = Data();
    for (auto _ : state) {
        zido::tRecordTable table;
        FreshFile(state, f, table);
        const zido::EmployeeSortOutcome outcome = zido::SortEmployeeFile(table);
        if (!outcome.result.ok() || table.Count() != kEmployees / 10 * 9) state.SkipWithError("the sort failed");
        table.Close();
    }
}
BENCHMARK(BM_SortEmployees)->Unit(benchmark::kMillisecond);

// The same file read once in sequence through the record table and written
// once into a file that replaces it: what any rewriting of the file costs.
void BM_ReadAndWriteOnce(benchmark::State& state) {
    Folders& f = Data();
    for (auto _ : state) {
        zido::tRecordTable table;
        FreshFile(state, f, table);
        const std::string temp = zido::os::TempPathBeside(f.File());
        zido::os::File out;
        if (out.Open(temp, zido::os::OpenMode::Create) != 0) std::abort();
        std::string piece;
        std::int64_t at = 0;
        zido::tEmployee e;
        {
            auto scan = table.ReadInSequence();
            for (int row = 1; row <= table.Count(); ++row) {
                if (!table.Read(row, zido::RecordBytes(e))) std::abort();
                piece.append(reinterpret_cast<const char*>(&e), sizeof e);
                if (piece.size() >= (1 << 20)) {
                    out.WriteAt(at, piece.data(), piece.size());
                    at += static_cast<std::int64_t>(piece.size());
                    piece.clear();
                }
            }
        }
        out.WriteAt(at, piece.data(), piece.size());
        out.Sync();
        out.Close();
        zido::os::ReplaceFile(temp, f.File());
        table.Close();
    }
}
BENCHMARK(BM_ReadAndWriteOnce)->Unit(benchmark::kMillisecond);

// The sorted file of the employees that are left, for the list.
Folders& Sorted() {
    Folders& f = Data();
    static const bool sorted = [&f] {
        f.WriteFile(f.employees);
        zido::tRecordTable table;
        table.Open("pr2000.dta", {.recordSize = sizeof(zido::tEmployee), .counter = true});
        const bool ok = zido::SortEmployeeFile(table).result.ok();
        table.Close();
        return ok;
    }();
    if (!sorted) std::abort();
    return f;
}

void BM_OpenListInNameOrder(benchmark::State& state) {
    Sorted();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    zido::TfPr& list = zido::fPr();
    for (auto _ : state) {
        list.OpenList("pr2000.dta");
        script.Key(zido::forms::FunctionKey(9)).Key(zido::forms::kVkEscape);
        list.ShowModal();
        if (!list.NameOrderOn()) state.SkipWithError("no name order");
        list.Finish();
        zido::ResetKeyFiles();
    }
}
BENCHMARK(BM_OpenListInNameOrder)->Unit(benchmark::kMillisecond);

// From the first row, a search for the name of the employee of the last
// record: in the file's order every row is read before it is found; in the
// name order the rows before its name's place, whose records lie all over
// the file.
void SearchTheLast(benchmark::State& state, bool nameOrder) {
    Sorted();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    zido::TfPr& list = zido::fPr();
    list.OpenList("pr2000.dta");
    const int last = list.GetRowCount();
    list.ReadEmployee(last);
    const std::string wanted = list.Record().name.str().substr(0, 18);
    if (nameOrder) {
        script.Key(zido::forms::FunctionKey(9)).Key(zido::forms::kVkEscape);
        list.ShowModal();
    }
    for (auto _ : state) {
        int found = 0;
        script.Key(zido::forms::kVkHome)
            .Key(zido::forms::FunctionKey(3))
            .Type(wanted)
            .Key(zido::forms::FunctionKey(3))
            .Then([&] { found = list.RecordOfRow(list.GetCurrentRow()); })
            .Key(zido::forms::kVkEscape);
        list.ShowModal();
        if (found != last) state.SkipWithError("the search did not find the last employee");
    }
    list.Finish();
    zido::ResetKeyFiles();
}
void BM_SearchTheLastInFileOrder(benchmark::State& state) { SearchTheLast(state, false); }
void BM_SearchTheLastInNameOrder(benchmark::State& state) { SearchTheLast(state, true); }
BENCHMARK(BM_SearchTheLastInFileOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTheLastInNameOrder)->Unit(benchmark::kMillisecond);

}  // namespace
