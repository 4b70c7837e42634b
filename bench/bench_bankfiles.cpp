// The wage payment order of 10,000 employees paid to accounts (a third of
// them to the savings bank's items, the others to the KPC items or, without
// that file, printed on the order with its text file), read from the
// month's lines, the employees and the payout accounts and written to the
// item files, the split list, the electronic-banking file and the report;
// then the two bank files made from the items with their reports. Each
// beside the floor of its files read and written once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "employees/Employee.h"
#include "net/NetRunWindow.h"
#include "net/SheetLine.h"
#include "payments/BankFiles.h"
#include "payments/WageOrder.h"
#include "platform/forms/tests/rig.h"
#include "services/common/fileops.h"
#include "services/common/message_capture.h"
#include "services/common/paths.h"
#include "services/common/text.h"

namespace {

constexpr int kEmployees = 10000;

std::string PersonalNo(int i) {
    char pn[8];
    std::snprintf(pn, sizeof pn, "%05d", i);
    return pn;
}

template <class Record>
std::string Bytes(const std::vector<Record>& records) {
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

zido::tCsCompanyData Firm() {
    zido::tCsCompanyData firm{};
    firm.accountPrefix = "000000";
    firm.accountNumber = "0123456789";
    firm.created = "150126";
    firm.payDay = "12";
    return firm;
}

zido::tKpcCompanyData KpcHeader() {
    zido::tKpcCompanyData header{};
    header.created = "150126";
    header.due = "200126";
    header.payerAccount = zido::FitText("19-2000145399", 17);
    return header;
}

// The data folder of the month: its lines of the net wage, the employees
// paid to accounts, their payout accounts and the firm's data of the two
// bank files; the script answers the order's two questions.
struct PaymentFolders : zido::bench::BenchFolders {
    zido::forms::Rig rig;
    zido::ScopedMessageCapture messages;

    explicit PaymentFolders(const char* name) : BenchFolders(name) {
        std::vector<zido::tSheetLine> lines;
        std::vector<zido::tEmployee> employees;
        std::vector<zido::tPayoutAccount> accounts;
        for (int i = 1; i <= kEmployees; ++i) {
            const std::string pn = PersonalNo(i);
            zido::tSheetLine l{};
            l.personalNo = pn;
            l.key = zido::kNetWageKey;
            l.amount = 10000 + i + 0.29L;
            lines.push_back(l);
            zido::tEmployee e = zido::BlankEmployee();
            e.personalNo = pn;
            e.name = zido::FitText("Zamestnanec", 30);
            e.payMethod = 1;
            employees.push_back(e);
            zido::tPayoutAccount a{};
            a.personalNo = pn;
            char number[16];
            if (i % 3 == 0) std::snprintf(number, sizeof number, "515%02d638", i % 2);
            else std::snprintf(number, sizeof number, "%09d", 100000000 + i);
            a.account = zido::FitText(number, 20);
            a.bankCode = i % 3 == 0 ? "0800" : i % 3 == 1 ? "0300" : "0100";
            a.specificSymbol = zido::FitText(std::to_string(i), 10);
            a.variableSymbol = zido::FitText("", 10);
            a.constantSymbol = "0138";
            accounts.push_back(a);
        }
        zido::WriteWholeFile(zido::DataPath("ml.dta"), Bytes(lines));
        zido::WriteWholeFile(zido::DataPath("pr2000.dta"), Bytes(employees));
        zido::WriteWholeFile(zido::DataPath("Mzkonta.dta"), Bytes(accounts));
        zido::WriteWholeFile(zido::DataPath("Mzcspuz.dta"), Bytes(std::vector<zido::tCsCompanyData>{Firm()}));
        zido::WriteWholeFile(zido::DataPath("Mzipuz.dta"), Bytes(std::vector<zido::tKpcCompanyData>{KpcHeader()}));
        zido::fMZCM().Context().currentMonth = "03";
        zido::fMZCM().Context().currentYear = "2026";
        zido::fMZCM73().key = zido::kNetWageKey;
    }

    // The order with the savings bank's file and, when `kpc`, the KPC file.
    bool WageOrder(bool kpc) {
        rig.script.Type("a").Type(kpc ? "a" : "n");
        return zido::MakeWagePaymentOrder(zido::fMZCM73()).ok();
    }
    static bool BankFiles() {
        return zido::WriteSavingsBankFile(Firm()).ok() && zido::WriteKpcFile(KpcHeader()).ok();
    }
};

std::vector<std::string> WageOrderInputs() {
    return {zido::DataPath("Mzkonta.dta"), zido::DataPath("pr2000.dta"), zido::DataPath("ml.dta")};
}

void BM_WageOrder(benchmark::State& state) {
    PaymentFolders folders("bench_wageorder");
    for (auto _ : state)
        if (!folders.WageOrder(false)) state.SkipWithError("the order failed");
}
BENCHMARK(BM_WageOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the month's lines, the employees and the accounts read, and
// the files the order writes written, each once (bench_outputs.h).
void BM_WageOrderFloor(benchmark::State& state) {
    PaymentFolders folders("bench_wageorder_floor");
    const zido::bench::StepFloor floor(folders.root, WageOrderInputs(), [&] {
        if (!folders.WageOrder(false)) state.SkipWithError("the order failed");
    });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor failed");
}
BENCHMARK(BM_WageOrderFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BankFiles(benchmark::State& state) {
    PaymentFolders folders("bench_bankfiles");
    if (!folders.WageOrder(true)) state.SkipWithError("the order failed");
    for (auto _ : state)
        if (!PaymentFolders::BankFiles()) state.SkipWithError("the bank files failed");
}
BENCHMARK(BM_BankFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the two item files read, and the bank files and their reports
// written, each once.
void BM_BankFilesFloor(benchmark::State& state) {
    PaymentFolders folders("bench_bankfiles_floor");
    if (!folders.WageOrder(true)) state.SkipWithError("the order failed");
    const zido::bench::StepFloor floor(folders.root, {zido::DataPath("mzcspbz.dta"), zido::DataPath("mzipbz.dta")},
                                       [&] {
                                           if (!PaymentFolders::BankFiles())
                                               state.SkipWithError("the bank files failed");
                                       });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor failed");
}
BENCHMARK(BM_BankFilesFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
