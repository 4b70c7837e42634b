// The demo company's year run through the main window
// as the accountant presses the buttons, from January of the year before
// the clock's: the cumulative record after the last month holds exactly the
// months' payroll sheets, and the same months made twice leave every file
// of the folder byte for byte the same.
#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/shell/Prog.h"
#include "app/shell/Prog_employees.h"
#include "closing/CumulativeTransfer.h"
#include "closing/JmhzTransferItems.h"
#include "closing/HolidayEntitlements.h"
#include "closing/MonthClosing.h"
#include "employees/Install.h"
#include "gross/MzHM.h"
#include "gross/WageLine.h"
#include "net/SheetLine.h"
#include "payments/BankFiles.h"
#include "payments/LevyList.h"
#include "payments/SplitPayments.h"
#include "net/NetPaymentOrders.h"
#include "payments/WageOrder.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/protocol.h"
#include "services/cp.h"
#include "services/records/CumulativeItem.h"
#include "services/records/MonthSheet.h"
#include "tools/demodata/DemoYear.h"
#include "tools/demodata/tests/year_fixture.h"
#include "ui/backup/GlobKop_sets.h"

namespace zido::testing {
namespace {

// The months made by the test: the whole year, every quarter closed.
constexpr int kMonths = 12;

using DemoYear = DemoYearTest;

TEST_F(DemoYear, TheCumulativeRecordHoldsTheMonthsSheetsAndASecondMakingIsTheSame) {
    MakeMonths(kMonths);
    const int year = start_.year - 1;
    ASSERT_EQ(stages_.size(), static_cast<std::size_t>(kMonths));
    for (int month = 1; month <= kMonths; ++month) {
        const tProcessingStage& s = stages_[static_cast<std::size_t>(month - 1)];
        EXPECT_EQ(s.stage.str() + s.month.str() + s.year.str() + s.step,
                  "NR" + std::string(month < 10 ? "0" : "") + std::to_string(month) + std::to_string(year) + "P");
    }
    // The company pays by bank. The bank items of each month, of the
    // savings bank's file and of the KPC file together, are the net pays
    // paid to accounts (key 385), the loan's instalment paid to the lender
    // (key 367) and the execution's monthly part paid to the executor (key
    // 364), in count and in hellers; the KPC file's last record is the sum
    // of its items; nothing is left for a printed order of the
    // electronic-banking file.
    ASSERT_EQ(bankFiles_.size(), static_cast<std::size_t>(kMonths));
    for (int month = 1; month <= kMonths; ++month) {
        SCOPED_TRACE(month);
        long long sheetCount = 0, sheetSum = 0;
        for (const auto& [at, amount] : sheets_)
            if (std::get<1>(at) == month && (std::get<2>(at) == 385 || std::get<2>(at) == 367 || std::get<2>(at) == 364) &&
                amount > 0.001L) {
                ++sheetCount;
                sheetSum += std::llround(amount * 100);
            }
        const std::string& savingsBytes = savingsItems_[static_cast<std::size_t>(month - 1)];
        const std::string& kpcBytes = kpcItems_[static_cast<std::size_t>(month - 1)];
        std::vector<tSavingsBankItem> savings(savingsBytes.size() / sizeof(tSavingsBankItem));
        std::memcpy(savings.data(), savingsBytes.data(), savings.size() * sizeof(tSavingsBankItem));
        std::vector<tIpbItem> kpc(kpcBytes.size() / sizeof(tIpbItem));
        std::memcpy(kpc.data(), kpcBytes.data(), kpc.size() * sizeof(tIpbItem));
        ASSERT_GE(kpc.size(), 2u);
        const long long kpcTotal = std::llround(static_cast<long double>(kpc.back().amount) * 100);
        kpc.pop_back();
        long long fileSum = 0, kpcSum = 0;
        for (const tSavingsBankItem& i : savings) fileSum += std::llround(static_cast<long double>(i.amount) * 100);
        for (const tIpbItem& i : kpc) kpcSum += std::llround(static_cast<long double>(i.amount) * 100);
        EXPECT_EQ(savings.size(), 1u);
        EXPECT_GT(sheetSum, 0);
        EXPECT_EQ(static_cast<long long>(savings.size() + kpc.size()), sheetCount);
        EXPECT_EQ(fileSum + kpcSum, sheetSum);
        EXPECT_EQ(kpcTotal, kpcSum);
        EXPECT_EQ(bankFiles_[static_cast<std::size_t>(month - 1)].find("1,"), std::string::npos);
    }

    Amounts cumulative;
    for (const tCumulativeItem& i : ReadFile<tCumulativeItem>(std::string(kCumulativeFile)))
        cumulative[{i.personalNo.str(), int{i.month}, int{i.key}}] += static_cast<long double>(i.amount);
    // The transfer keeps the amounts to the heller and leaves out the keys
    // that the year no longer counts.
    std::erase_if(sheets_, [year](const auto& kv) { return KeyDroppedInYear(std::get<2>(kv.first), year); });
    for (auto& [at, amount] : sheets_) amount = CumulativeAmount(amount);
    std::erase_if(sheets_, [](const auto& kv) { return kv.second == 0; });
    std::erase_if(cumulative, [](const auto& kv) { return kv.second == 0; });
    EXPECT_EQ(cumulative, sheets_);
    // The year-to-date sheet of each closed month, which the next month's
    // gross wages and net run read: every key the sum of the cumulative
    // record's months up to that month.
    for (int month = 1; month <= kMonths; ++month) {
        SCOPED_TRACE(MonthSheetFileName(month, year));
        const std::vector<tMonthSheet> yearToDate = ReadFile<tMonthSheet>(MonthSheetFileName(month, year));
        // The ten, and the new hire of March.
        EXPECT_EQ(yearToDate.size(), month < 3 ? 10u : 11u);
        for (const tMonthSheet& sheet : yearToDate)
            for (int key = 1; key <= kMonthSheetKeys; ++key) {
                long double sum = 0;
                for (int m = 1; m <= month; ++m) {
                    const auto at = cumulative.find({sheet.personalNo.str(), m, key});
                    if (at != cumulative.end()) sum += at->second;
                }
                EXPECT_NEAR(static_cast<double>(sheet.Amount(key)), static_cast<double>(sum), 0.005)
                    << sheet.personalNo.str() << " key " << key;
            }
    }

    // Each closing began with its backup onto the demo's disk C:, as the
    // accountant makes it: the protocol tells each copy made and no
    // failure, and copy n holds the data of month n's net-wage run.
    int backupsMade = 0, backupsFailed = 0;
    for (const tProtocolRecord& r : ReadFile<tProtocolRecord>("PROTOKOL.PRT")) {
        backupsMade += r.line.view().find("KONEC - Zabezpečení dat na C"_cp) != std::string_view::npos ? 1 : 0;
        backupsFailed += r.line.view().find("Při zabezpečení dat došlo k chybě"_cp) != std::string_view::npos ? 1 : 0;
    }
    EXPECT_EQ(backupsMade, kMonths);
    EXPECT_EQ(backupsFailed, 0);
    const fs::path copies = DemoBackups(dir_);
    EXPECT_EQ(FileText(copies / "CISLO.TXT"), "012\r\n");
    for (int month = 1; month <= kMonths; ++month) {
        SCOPED_TRACE(month);
        const fs::path copy = copies / ("kopie." + CopyNumberText(month));
        const std::string stage = FileText(copy / std::string(kStageFile));
        ASSERT_EQ(stage.size(), sizeof(tProcessingStage));
        tProcessingStage copied;
        std::memcpy(&copied, stage.data(), sizeof copied);
        EXPECT_EQ(copied.stage.str() + copied.month.str() + copied.year.str() + copied.step,
                  "CM" + std::string(month < 10 ? "0" : "") + std::to_string(month) + std::to_string(year) + "0");
        EXPECT_GT(fs::file_size(copy / std::string(kSheetFile)), 0u);
    }

    const std::map<std::string, std::string> first = Files();
    MakeMonths(kMonths);
    const std::map<std::string, std::string> second = Files();
    std::vector<std::string> differ;
    for (const auto& [name, bytes] : first) {
        const auto other = second.find(name);
        if (other == second.end() || other->second != bytes) differ.push_back(name);
    }
    for (const auto& [name, bytes] : second)
        if (!first.contains(name)) differ.push_back(name);
    EXPECT_TRUE(differ.empty()) << ::testing::PrintToString(differ);
}

// The automatic lines made in a month opened without lines are shown at
// once: the list grows from its empty grid to the lines it got.
TEST_F(DemoYear, TheAutomaticLinesOfAnEmptyMonthAreShownInTheList) {
    RemakeYearFolder(dir_, start_.year - 1);
    InstallRunWindows();
    InstallGrossWages();
    std::string shown;
    rig.script.Click("BHM").Wait(20).Key(forms::FunctionKey(2)).Wait(20).Key(forms::FunctionKey(7)).Wait(20);
    rig.script.Key('A').Wait(20).Then([&] { shown = rig.script.ScreenText(); });
    rig.script.Key(forms::kVkEscape).Wait(20).Key(forms::kVkEscape);
    TForm1 main;
    main.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    // January: the monthly wages of nine employees and the holiday
    // compensation of New Year's Day of the two paid by the hour.
    EXPECT_EQ(ReadFile<tWageLine>("MzHM.dta").size(), 11u);
    for (const std::string& line : {"Horák Petr Ing.       00001  91"_cp, "Pokorná Alena         00010  91"_cp})
        EXPECT_NE(shown.find(line), std::string::npos) << Cp1250ToUtf8(shown);
}

}  // namespace
}  // namespace zido::testing
