// The annual settlement from 2024 over a closed year of 10,000 employees
// with 30 keys in each of twelve months (3.6 million items), in the order
// by personal number and in the order by centre and name, beside the floor
// of reading the year's record, employees and input once and writing the
// report, the register and the results once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "employees/Employee.h"
#include "services/common/fileops.h"
#include "services/common/legalyears.h"
#include "services/common/paths.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "tax/MZRZT24.h"
#include "services/records/SettlementInput.h"

namespace {

using zido::bench::BytesOf;
using zido::bench::Text;

constexpr int kEmployees = 10000;
constexpr int kKeysPerMonth = 30;

struct SettlementFolders : zido::bench::BenchFolders {
    zido::tSettlementYearLaw law;

    SettlementFolders() : BenchFolders("bench_settlement") {
        std::vector<zido::tEmployee> employees;
        std::vector<zido::tCumulativeItem> items;
        std::vector<zido::tSettlementInput> inputs;
        items.reserve(static_cast<std::size_t>(kEmployees) * 12 * kKeysPerMonth);
        for (int i = 1; i <= kEmployees; ++i) {
            zido::tEmployee e = zido::BlankEmployee();
            e.personalNo = Text("%05d", i);
            e.name = "Zamestnanec " + Text("%05d", (i * 7919) % kEmployees);
            e.birthDate = "05031985";
            e.birthNoSuffix = Text("%04d", i % 10000);
            e.costCentre = Text("%05d", 10 * (i % 20));
            employees.push_back(e);
            for (int m = 1; m <= 12; ++m)
                for (int k = 0; k < kKeysPerMonth; ++k) {
                    zido::tCumulativeItem item{};
                    item.personalNo = e.personalNo;
                    // The incomes, credits, advances and bonuses among
                    // the usual keys.
                    static constexpr std::uint16_t kKeys[] = {101, 102, 180, 185, 199, 281, 283, 284, 285, 286,
                                                              300, 301, 310, 320, 324, 330, 331, 332, 334, 336,
                                                              337, 340, 350, 360, 370, 380, 385, 390, 395, 400};
                    item.key = kKeys[k];
                    item.month = static_cast<std::uint8_t>(m);
                    item.amount = 1000 + (i * 3 + k) % 977;
                    item.costCentre = e.costCentre;
                    items.push_back(item);
                }
            if (i % 2 == 0) {
                zido::tSettlementInput in{};
                in.personalNo = e.personalNo;
                in.taxpayerCredit = 30840;
                in.childBenefit = 15204;
                inputs.push_back(in);
            }
        }
        zido::WriteWholeFile(zido::DataPath("mlnr2025.dta"), BytesOf(items));
        zido::WriteWholeFile(zido::DataPath("mzpr2025.dta"), BytesOf(employees));
        zido::WriteWholeFile(zido::DataPath("mzrz2025.dta"), BytesOf(inputs));
        zido::SetChosenYearContext(zido::YearContextOf(2025, zido::YearFiles::Archives));
        std::string table;
        zido::ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", table);
        law = zido::SettlementYearLawOf(zido::LegalYears::OfText(table).value(), 2025);
    }
    bool Run(int order) const {
        zido::tSettlementRunChoice choice;
        choice.order = order;
        return static_cast<bool>(zido::RunSettlement2024(choice, law, "Ucetni"));
    }
};

void BM_Settlement(benchmark::State& state) {
    SettlementFolders folders;
    const int order = static_cast<int>(state.range(0));
    for (auto _ : state)
        if (!folders.Run(order)) state.SkipWithError("the settlement failed");
    state.SetItemsProcessed(state.iterations() * kEmployees * 12 * kKeysPerMonth);
}
BENCHMARK(BM_Settlement)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the record, the employees and the input read once, the report
// and its copy, the register and the results written and synced once
// (bench_outputs.h).
void BM_SettlementFloor(benchmark::State& state) {
    SettlementFolders folders;
    const zido::bench::StepFloor floor(
        folders.root,
        {zido::DataPath("mlnr2025.dta"), zido::DataPath("mzpr2025.dta"), zido::DataPath("mzrz2025.dta")},
        [&] {
            if (!folders.Run(1)) state.SkipWithError("the settlement failed");
        });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor failed");
    state.SetItemsProcessed(state.iterations() * kEmployees * 12 * kKeysPerMonth);
}
BENCHMARK(BM_SettlementFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
