// The accounting entries of a month of 10,000 employees with 40 payroll-sheet
// lines each (20 of "vse.wrk", 20 of "ml.dta"), at 50 cost centres and three
// health insurers: the net-wage run's step C (one raw entry a line into
// "mzucxx.dta") and the month closing's step M (the raw entries sorted and
// summed into balanced documents, appended to the empty "mzuc.dta", with the
// protocol and the export), each beside the floor of reading its inputs and
// writing and syncing every file it writes once (bench_outputs.h). Then the
// closing's step N over the books of a month of 10,000 employees at 500 cost
// centres with their job orders: the employer's insurance apportioned to
// them and appended to "mzuc.dta", beside the floor of reading "mzuc.dta"
// and writing what the step writes once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "accounting/InsuranceApportioning.h"
#include "accounting/MonthPostings.h"
#include "accounting/PayrollPostings.h"
#include "bench/bench_folders.h"
#include "bench/bench_outputs.h"
#include "closing/MonthClosing.h"
#include "employees/Employee.h"
#include "net/NetRun.h"
#include "net/RunKeyTables.h"
#include "net/SheetLine.h"
#include "registers/Cis60.h"
#include "services/records/AccountingEntry.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"

namespace {

using zido::bench::BytesOf;
using zido::bench::Text;

constexpr int kEmployees = 10000;
constexpr int kLinesPerFile = 20;
// Keys of "vse.wrk" (gross wage and its parts, the insurance bases) and of
// "ml.dta" (the deductions, the tax, the payouts and what the run sums).
constexpr int kWorkKeys[kLinesPerFile] = {101, 102, 103, 110, 111, 113, 118, 119, 120, 121,
                                          122, 126, 129, 130, 131, 140, 154, 180, 220, 240};
constexpr int kSheetKeysOfBench[kLinesPerFile] = {180, 281, 301, 302, 310, 312, 313, 316, 320, 321,
                                                  330, 334, 336, 340, 355, 357, 367, 371, 385, 400};

struct PostingFolders : zido::bench::BenchFolders {
    std::unique_ptr<zido::tNetRunContext> run = std::make_unique<zido::tNetRunContext>();

    PostingFolders() : BenchFolders("bench_accounting") {
        std::vector<zido::tEmployee> employees;
        std::vector<zido::tSheetLine> work, sheets;
        work.reserve(static_cast<std::size_t>(kEmployees) * kLinesPerFile);
        sheets.reserve(static_cast<std::size_t>(kEmployees) * kLinesPerFile);
        for (int i = 1; i <= kEmployees; ++i) {
            zido::tEmployee e{};
            e.personalNo = Text("%05d", i);
            e.category = static_cast<std::uint8_t>(1 + i % 3);
            e.healthInsurer = static_cast<std::uint8_t>(1 + i % 3);
            employees.push_back(e);
            const std::string centre = Text("%05d", 100 * (1 + i % 50));
            auto line = [&](int key, int k) {
                zido::tSheetLine l{};
                l.personalNo = e.personalNo;
                l.key = static_cast<std::uint16_t>(key);
                l.amount = 1000 + (i * 7 + k * 13) % 30000 + 0.5L;
                l.costCentre = centre;
                l.text = centre;
                return l;
            };
            for (int k = 0; k < kLinesPerFile; ++k) work.push_back(line(kWorkKeys[k], k));
            for (int k = 0; k < kLinesPerFile; ++k) sheets.push_back(line(kSheetKeysOfBench[k], k));
        }
        zido::WriteWholeFile(zido::DataPath(zido::kCurrentEmployeeFile), BytesOf(employees));
        zido::WriteWholeFile(zido::DataPath(zido::kWorkFile), BytesOf(work));
        zido::WriteWholeFile(zido::DataPath(zido::kSheetFile), BytesOf(sheets));

        // The delivered accounts: wages 521000 against 331000, the
        // deductions 331000 against the authorities and the bank, the
        // employee's health insurance per insurer; categories 1 and 2 book
        // their wages to accounts of their own.
        zido::tNetRunContext& r = *run;
        for (auto& pairs : r.keyAccounts)
            for (auto& p : pairs) p.debit = p.credit = zido::kUnfilledAccount;
        auto accounts = [&](int key, const char* debit, const char* credit) {
            r.keyAccounts[static_cast<std::size_t>(key)][zido::kMainPair].debit = debit;
            r.keyAccounts[static_cast<std::size_t>(key)][zido::kMainPair].credit = credit;
            r.keyHasAccounts[static_cast<std::size_t>(key)] = 1;
        };
        for (int key : kWorkKeys) accounts(key, "521000", "331000");
        accounts(220, "527000", "331000");
        accounts(230, "336100", "331000");
        for (int key : {101, 102, 103}) {
            r.keyAccounts[static_cast<std::size_t>(key)][0].debit = "521100";
            r.keyAccounts[static_cast<std::size_t>(key)][0].credit = "331000";
            r.keyAccounts[static_cast<std::size_t>(key)][1].debit = "521200";
            r.keyAccounts[static_cast<std::size_t>(key)][1].credit = "331000";
        }
        for (int key : {310, 321, 330, 334, 355, 357, 371}) accounts(key, "331000", key == 310 ? "336100" : "342000");
        for (int key : {312, 313}) {
            accounts(key, "331000", "336200");
            r.keySplitCredit[static_cast<std::size_t>(key)] = 2;
        }
        accounts(336, "342000", "331000");
        accounts(340, "331000", "335000");
        accounts(367, "331000", "335000");
        accounts(385, "331000", "221000");
        accounts(400, "331000", "211000");
        r.currentYear = "2026";
        r.companyCopy.sicknessRate = 2.1L;
    }

    // The books before the closing: no entries, no month transferred.
    void EmptyBooks() const {
        zido::WriteWholeFile(zido::DataPath(zido::kBookPostingsFile), "");
        std::error_code ec;
        std::filesystem::remove(root / "data" / std::string(zido::kPostedPeriodFile), ec);
    }
};

void BM_PayrollPostings(benchmark::State& state) {
    PostingFolders folders;
    for (auto _ : state)
        if (!zido::BuildPayrollPostings(*folders.run)) state.SkipWithError("step C failed");
    state.SetItemsProcessed(state.iterations() * kEmployees * 2 * kLinesPerFile);
}
BENCHMARK(BM_PayrollPostings)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of step C: the employees and the two files of lines read,
// "mzucxx.dta" written and synced once.
void BM_PayrollPostingsFloor(benchmark::State& state) {
    PostingFolders folders;
    const zido::bench::StepFloor floor(folders.root,
                                       {zido::DataPath(zido::kCurrentEmployeeFile), zido::DataPath(zido::kWorkFile),
                                        zido::DataPath(zido::kSheetFile)},
                                       [&] {
                                           if (!zido::BuildPayrollPostings(*folders.run))
                                               state.SkipWithError("step C failed");
                                       });
    for (auto _ : state)
        if (!floor.Run()) state.SkipWithError("the floor failed");
    state.SetItemsProcessed(state.iterations() * kEmployees * 2 * kLinesPerFile);
}
BENCHMARK(BM_PayrollPostingsFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MonthPostings(benchmark::State& state) {
    PostingFolders folders;
    if (!zido::BuildPayrollPostings(*folders.run)) state.SkipWithError("step C failed");
    for (auto _ : state) {
        state.PauseTiming();
        folders.EmptyBooks();
        state.ResumeTiming();
        if (!zido::TransferPostingsToAccounting(3, 2026)) state.SkipWithError("step M failed");
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * 2 * kLinesPerFile);
}
BENCHMARK(BM_MonthPostings)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of step M: the raw entries and the books read, the books, the
// period transferred, the protocol and the export written and synced once.
void BM_MonthPostingsFloor(benchmark::State& state) {
    PostingFolders folders;
    if (!zido::BuildPayrollPostings(*folders.run)) state.SkipWithError("step C failed");
    folders.EmptyBooks();
    const zido::bench::StepFloor floor(
        folders.root, {zido::DataPath(zido::kRunPostingsFile), zido::DataPath(zido::kBookPostingsFile)}, [&] {
            if (!zido::TransferPostingsToAccounting(3, 2026)) state.SkipWithError("step M failed");
        });
    for (auto _ : state) {
        state.PauseTiming();
        folders.EmptyBooks();
        state.ResumeTiming();
        if (!floor.Run()) state.SkipWithError("the floor failed");
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * 2 * kLinesPerFile);
}
BENCHMARK(BM_MonthPostingsFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The books of a month of 10,000 employees at 500 cost centres as step M
// leaves them, for step N: at each centre the sums of its 20 employees' wage
// keys, two of them on the centre's job order (2,500 entries in 28
// documents); the employer's social and health insurance due, the accounts
// of keys 401 and 402 (the correction centre in the name), no per-centre
// totals of keys 90 and 91.
constexpr int kApportionCentres = 500;
constexpr int kApportionKeys[] = {101, 102, 110, 120, 126};

struct ApportionFolders : zido::bench::BenchFolders {
    std::string books;
    zido::tClosingContext context;

    ApportionFolders() : BenchFolders("bench_apportioning") {
        std::vector<zido::tAccountingEntry> entries;
        int document = 301, line = 0;
        for (int c = 1; c <= kApportionCentres; ++c) {
            const std::string centre = Text("%05d", 10 * c);
            for (int key : kApportionKeys) {
                if (++line > 90) {
                    ++document;
                    line = 1;
                }
                zido::tAccountingEntry e{};
                e.agenda = "MZ";
                e.prescriptionNo = "MZ" + Text("%04d", document);
                e.lineNo = Text("%02d", line);
                e.text = zido::PostingText(key, ' ');
                e.debitAccount = "521000";
                e.creditAccount = "331000";
                e.debitCentre = centre;
                std::string order = key >= 120 ? "Z" + Text("%04d", c) : std::string();
                order.resize(20, ' ');
                e.debitOrder = order;
                e.creditCentre = centre;
                e.creditOrder = zido::kNoOrder;
                // Twenty employees' amounts, to the crown.
                e.amount = std::int64_t{20} * (15000 + (c * 37 + key) % 9000) * 10000;
                e.date = "280326";
                e.pairingData = zido::kNoPairing;
                entries.push_back(e);
            }
        }
        books = BytesOf(entries);
        auto key = [](const char* k, const char* name, const char* debit, const char* credit) {
            zido::tSheetKey r{};
            r.key = k;
            std::string n(name);
            n.resize(25, ' ');
            r.name = n;
            r.debitAccount = debit;
            r.creditAccount = credit;
            return r;
        };
        const std::vector<zido::tSheetKey> keys = {key("401", "SOC.POJ.FIRM:00010", "524000", "336100"),
                                                   key("402", "ZDRAV.POJ.ZAMESTNAVATEL", "524000", "336200")};
        zido::WriteWholeFile(zido::DataPath(std::string(zido::kSheetKeyList.file)), BytesOf(keys));
        zido::WriteWholeFile(zido::DataPath("ml90.wrk"), "");
        zido::WriteWholeFile(zido::DataPath("ml91.wrk"), "");
        zido::WriteWholeFile(zido::DataPath(zido::kPostedPeriodFile), "202603");
        context.period = zido::tProcessingStage{std::string_view("NR"), std::string_view("03"),
                                                std::string_view("2026"), 'N'};
        context.employerSocialRate = 0.248;
        for (int k : kApportionKeys)
            context.socialBaseKey[static_cast<std::size_t>(k)] = context.healthBaseKey[static_cast<std::size_t>(k)] = 1;
    }
    // The books as step M left them, the month not apportioned, the amounts
    // due of the recapitulation in place.
    void BeforeStepN() const {
        zido::WriteWholeFile(zido::DataPath(zido::kBookPostingsFile), books);
        zido::WriteWholeFile(zido::DataPath(zido::kPostingsExportFile), "");
        std::error_code ec;
        std::filesystem::remove(root / "data" / std::string(zido::kApportionedPeriodFile), ec);
        zido::JobSet("MZSP", "12345678");
        zido::JobSet("MZZP", " 4567890");
    }
};

void BM_InsuranceApportioning(benchmark::State& state) {
    ApportionFolders folders;
    for (auto _ : state) {
        state.PauseTiming();
        folders.BeforeStepN();
        state.ResumeTiming();
        if (!zido::ApportionInsuranceToCentres(folders.context)) state.SkipWithError("step N failed");
    }
    state.SetItemsProcessed(state.iterations() *
                           std::int64_t{kEmployees});
}
BENCHMARK(BM_InsuranceApportioning)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of step N: "mzuc.dta" and its export read, the books, the
// export, the period apportioned, the report and the station's values
// written and synced once.
void BM_InsuranceApportioningFloor(benchmark::State& state) {
    ApportionFolders folders;
    folders.BeforeStepN();
    const zido::bench::StepFloor floor(
        folders.root, {zido::DataPath(zido::kBookPostingsFile), zido::DataPath(zido::kPostingsExportFile)}, [&] {
            if (!zido::ApportionInsuranceToCentres(folders.context)) state.SkipWithError("step N failed");
        });
    for (auto _ : state) {
        state.PauseTiming();
        folders.BeforeStepN();
        state.ResumeTiming();
        if (!floor.Run()) state.SkipWithError("the floor failed");
    }
    state.SetItemsProcessed(state.iterations() *
                           std::int64_t{kEmployees});
}
BENCHMARK(BM_InsuranceApportioningFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
