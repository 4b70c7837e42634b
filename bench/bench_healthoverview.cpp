// Step D of the month closing, the health-insurance overview, over 150,000
// payroll-sheet lines of 10,000 employees at four insurers (one of them the
// interior ministry's, whose notice is printed too), beside the floor of
// reading "ml.dta" and "pr2000.dta" once. Besides its report the step sets
// three items of the unified report per employee in the month's item file
// and writes the insurers' files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "employees/Employee.h"
#include "health/HealthOverview.h"
#include "net/SheetLine.h"
#include "registers/MzFma.h"
#include "registers/ZdravPoj.h"
#include "services/common/fileops.h"
#include "services/common/legalyears.h"
#include "services/common/paths.h"

namespace {

using zido::bench::Text;
using zido::bench::BytesOf;

constexpr int kEmployees = 10000;
constexpr int kLinesPerEmployee = 15;
constexpr int kKeys[kLinesPerEmployee] = {1, 2, 7, 101, 102, 110, 180, 185, 190, 230, 240, 301, 302, 310, 313};

zido::tHealthInsurer Insurer(const char* no, const char* name, const char* code) {
    zido::tHealthInsurer i{};
    i.insurerNo = no;
    i.insurerName = name;
    i.insurerCode = code;
    return i;
}

struct HealthFolders : zido::bench::BenchFolders {
    zido::LegalYears law;
    zido::tCompany company{};

    HealthFolders() : BenchFolders("bench_healthoverview") {
        std::vector<zido::tSheetLine> month;
        std::vector<zido::tEmployee> employees;
        month.reserve(static_cast<std::size_t>(kEmployees) * kLinesPerEmployee);
        static constexpr int kInsurers[] = {1, 1, 3, 4, 6};
        for (int i = 1; i <= kEmployees; ++i) {
            zido::tEmployee e{};
            e.personalNo = Text("%05d", i);
            e.name = "Zamestnanec " + Text("%05d", (i * 7919) % kEmployees);
            e.birthDate = "05031985";
            e.birthNoSuffix = Text("%04d", i % 10000);
            e.activityKind = "1    ";
            e.leaveDate = "00000000";
            e.healthInsurer = static_cast<std::uint8_t>(kInsurers[i % 5]);
            employees.push_back(e);
            for (int k = 0; k < kLinesPerEmployee; ++k) {
                zido::tSheetLine l{};
                l.personalNo = e.personalNo;
                l.key = static_cast<std::uint16_t>(kKeys[k]);
                l.amount = 20000 + (i * 3 + k) % 977;
                // Every seventh deducted nothing.
                if (kKeys[k] == 313) l.amount = i % 7 == 0 ? 0 : 1000;
                month.push_back(l);
            }
        }
        zido::WriteWholeFile(zido::DataPath("ml.dta"), BytesOf(month));
        zido::WriteWholeFile(zido::DataPath("pr2000.dta"), BytesOf(employees));
        zido::WriteWholeFile(zido::DataPath("zdravpoj.dta"),
                             BytesOf(std::vector<zido::tHealthInsurer>{
                                 Insurer("01", "VZP", "111"), Insurer("03", "Hutnicka", "205"),
                                 Insurer("04", "Oborova", "207"), Insurer("06", "Ministerstva vnitra", "211")}));
        std::string table;
        zido::ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", table);
        law = zido::LegalYears::OfText(table).value();
        company.companyName = "Firma";
        company.ico = "27483151";
        company.payday = "15";
    }
};

void BM_HealthOverview(benchmark::State& state) {
    HealthFolders folders;
    for (auto _ : state)
        if (!zido::HealthInsuranceOverview(3, 2026, folders.law, folders.company))
            state.SkipWithError("the overview failed");
    state.SetItemsProcessed(state.iterations() * kEmployees * kLinesPerEmployee);
}
BENCHMARK(BM_HealthOverview)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the month's lines, the employees and the insurers read, and
// every file the step writes (the report, the insurers' files and keys, the
// levies, the items, the premium months) written and synced, each once
// (bench_outputs.h).
void BM_HealthOverviewFloor(benchmark::State& state) {
    HealthFolders folders;
    const zido::bench::StepFloor floor(
        folders.root, {zido::DataPath("ml.dta"), zido::DataPath("pr2000.dta"), zido::DataPath("zdravpoj.dta")}, [&] {
            if (!zido::HealthInsuranceOverview(3, 2026, folders.law, folders.company))
                state.SkipWithError("the overview failed");
        });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor failed");
    state.SetItemsProcessed(state.iterations() * kEmployees * kLinesPerEmployee);
}
BENCHMARK(BM_HealthOverviewFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
