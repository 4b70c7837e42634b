// The certificate of taxable income "MZ20" of all 10,000 employees of a
// cumulative record of twelve months and 30 items a month (3.6 million
// items), with the settlement of the year and the index of the
// certificates, beside the floor of reading the record, the employees and
// the settlement once and writing the report and the index once.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "employees/Employee.h"
#include "reports/MZOPIS20.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/records/CumulativeItem.h"

namespace {

using zido::bench::BytesOf;
using zido::bench::Text;

constexpr int kEmployees = 10000;
constexpr int kItemsPerMonth = 30;
// The keys of a month: the usual wage keys, the insurance and the tax.
constexpr int kCertificateBenchKeys[kItemsPerMonth] = {1,   2,   3,   4,   10,  101, 102, 110, 150, 177,
                                                       180, 195, 199, 240, 281, 282, 300, 301, 302, 303,
                                                       311, 314, 316, 320, 324, 332, 334, 336, 380, 390};

struct CertificateFolders : zido::bench::BenchFolders {
    zido::tCertificateRunChoice choice;
    zido::tCertificatePrintContext context;

    CertificateFolders() : BenchFolders("bench_certificates") {
        std::vector<zido::tEmployee> employees;
        std::vector<zido::tCumulativeItem> items;
        std::string settlement;
        items.reserve(static_cast<std::size_t>(kEmployees) * 12 * kItemsPerMonth);
        for (int i = 1; i <= kEmployees; ++i) {
            zido::tEmployee e{};
            e.personalNo = Text("%05d", i);
            e.name = "Zamestnanec " + Text("%05d", (i * 7919) % kEmployees);
            e.birthDate = "05031985";
            e.birthNoSuffix = Text("%04d", i % 10000);
            e.street = "Dlouha 12";
            e.town = "Jihlava";
            e.hireDate = "01012015";
            if (i % 3 == 0) e.child1Name = "*Dite " + Text("%05d", i);
            employees.push_back(e);
            for (int m = 1; m <= 12; ++m)
                for (const int key : kCertificateBenchKeys) {
                    zido::tCumulativeItem item{};
                    item.personalNo = e.personalNo;
                    item.key = static_cast<std::uint16_t>(key);
                    item.month = static_cast<std::uint8_t>(m);
                    item.amount = 1000 + (i * 3 + key) % 977;
                    item.costCentre = "00010";
                    items.push_back(item);
                }
            // A settlement record of 2025 for every tenth employee.
            if (i % 10 == 0) {
                std::string record(270, '\0');
                record[0] = 5;
                std::memcpy(record.data() + 1, Text("%05d", i).data(), 5);
                const zido::Real48 unpaid(5000);
                std::memcpy(record.data() + 216, &unpaid, sizeof unpaid);
                settlement += record;
            }
        }
        zido::WriteWholeFile(zido::DataPath("mlnr2025.dta"), BytesOf(items));
        zido::WriteWholeFile(zido::DataPath("mzpr2025.dta"), BytesOf(employees));
        zido::WriteWholeFile(zido::DataPath("mzrz2025.dta"), settlement);
        choice.year = 2025;
        context.year = 2025;
        context.company.companyName = "Strojirny s.r.o.";
        context.todayLong = "09.02.2026";
    }
    void Run(benchmark::State& state) const {
        const auto run = zido::WriteIncomeCertificates(choice, context);
        if (!run || run.value().printed != kEmployees) state.SkipWithError("the certificates failed");
    }
};

void BM_Certificates(benchmark::State& state) {
    CertificateFolders folders;
    for (auto _ : state) folders.Run(state);
    state.SetItemsProcessed(state.iterations() * kEmployees * 12 * kItemsPerMonth);
}
BENCHMARK(BM_Certificates)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the cumulative record, the employees and the settlement read
// once, the report, its index and the index file written and synced once
// (bench_outputs.h).
void BM_CertificatesFloor(benchmark::State& state) {
    CertificateFolders folders;
    const zido::bench::StepFloor floor(
        folders.root,
        {zido::DataPath("mlnr2025.dta"), zido::DataPath("mzpr2025.dta"), zido::DataPath("mzrz2025.dta")},
        [&] { folders.Run(state); });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor failed");
    state.SetItemsProcessed(state.iterations() * kEmployees * 12 * kItemsPerMonth);
}
BENCHMARK(BM_CertificatesFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
