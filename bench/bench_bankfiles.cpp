// The wage payment order of 10,000 employees paid to accounts (a third to
// the savings bank's items, a third to the KPC items, a third printed on
// the order with its text file) and the two bank files made from the
// items, beside the floor of writing the three files once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "payments/BankFiles.h"
#include "payments/WageOrder.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"

namespace {

constexpr int kEmployees = 10000;

std::string PersonalNo(int i) {
    char pn[8];
    std::snprintf(pn, sizeof pn, "%05d", i);
    return pn;
}

struct Payments {
    std::vector<zido::tWagePayment> payments;
    std::vector<zido::tPayoutAccount> accounts;
    Payments() {
        for (int i = 1; i <= kEmployees; ++i) {
            const std::string pn = PersonalNo(i);
            payments.push_back({pn, 10000 + i + 0.29L, zido::FitText("Zamestnanec", 30), true, true});
            zido::tPayoutAccount a{};
            a.personalNo = pn;
            char number[16];
            if (i % 3 == 0) std::snprintf(number, sizeof number, "515%02d638", i % 2);
            else std::snprintf(number, sizeof number, "%09d", 100000000 + i);
            a.account = zido::FitText(number, 20);
            a.bankCode = i % 3 == 0 ? "0800" : "0100";
            a.specificSymbol = zido::FitText(std::to_string(i), 10);
            a.variableSymbol = zido::FitText("", 10);
            a.constantSymbol = "0138";
            // Every third of the others has no KPC output: it is printed.
            if (i % 3 == 1) a.bankCode = "0300";
            accounts.push_back(a);
        }
    }
};

zido::tWageOrderSettings Settings(bool ipb) {
    zido::tWageOrderSettings s;
    s.savingsBankFile = true;
    s.ipbFile = ipb;
    s.month = "03";
    s.companyAccount = "19-2000145399";
    s.date = "02.04.26";
    s.time = "10:30:00";
    return s;
}

void BM_WageOrder(benchmark::State& state) {
    zido::bench::BenchFolders folders("bench_wageorder");
    const Payments p;
    for (auto _ : state) {
        zido::OpenReport("MZ73", 94);
        zido::tWageOrderResult r =
            zido::PayWages(Settings(false), p.payments, p.accounts,
                           [](const zido::PaymentOrder& order, const std::vector<std::string>& last) {
                               zido::PrintPaymentOrder({}, order, [&](std::size_t i) { return last[i]; });
                           });
        zido::CloseReport();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_WageOrder)->Unit(benchmark::kMillisecond);

void BM_BankFiles(benchmark::State& state) {
    const Payments p;
    const zido::tWageOrderResult items =
        zido::PayWages(Settings(true), p.payments, p.accounts, [](const zido::PaymentOrder&, const std::vector<std::string>&) {});
    zido::tCsCompanyData firm{};
    firm.accountPrefix = "000000";
    firm.accountNumber = "0123456789";
    firm.created = "150126";
    firm.payDay = "12";
    zido::tKpcCompanyData header{};
    header.created = "150126";
    header.due = "200126";
    for (auto _ : state) {
        auto cs = zido::BuildSavingsBankFile(firm, items.savingsBank, 3, 64);
        auto kpc = zido::BuildKpcFile(header, items.ipb);
        benchmark::DoNotOptimize(cs);
        benchmark::DoNotOptimize(kpc);
    }
}
BENCHMARK(BM_BankFiles)->Unit(benchmark::kMillisecond);

// The floor: the three files of that size written once.
void BM_WriteThreeFilesOnce(benchmark::State& state) {
    zido::bench::BenchFolders folders("bench_bankfiles_floor");
    const std::string savings(kEmployees / 3 * 3 * 64, 'x'), kpc(kEmployees / 3 * 45, 'x'),
        order(kEmployees / 3 * 94 * 3, 'x');
    for (auto _ : state) {
        zido::WriteWholeFile(zido::DataPath("01234567.89A"), savings);
        zido::WriteWholeFile(zido::DataPath("15010007.KPC"), kpc);
        zido::WriteWholeFile(zido::DataPath("MZ73.TXT"), order);
    }
}
BENCHMARK(BM_WriteThreeFilesOnce)->Unit(benchmark::kMillisecond);

}  // namespace
