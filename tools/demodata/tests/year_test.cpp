// The demo company's year run through the main window
// as the accountant presses the buttons, from January of the year before
// the clock's: the cumulative record after the last month holds exactly the
// months' payroll sheets, and the same months made twice leave every file
// of the folder byte for byte the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/shell/Prog.h"
#include "closing/CumulativeTransfer.h"
#include "closing/JmhzTransferItems.h"
#include "closing/MonthClosing.h"
#include "gross/MzHM.h"
#include "gross/WageLine.h"
#include "net/SheetLine.h"
#include "payments/BankFiles.h"
#include "payments/LevyList.h"
#include "payments/SplitPayments.h"
#include "payments/WageOrder.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/records/CumulativeItem.h"
#include "services/records/MonthSheet.h"
#include "tools/demodata/DemoYear.h"
#include "tools/demodata/tests/small_company.h"
#include "tools/demodata/tests/year_windows.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

// The months made by the test: the whole year, every quarter closed.
constexpr int kMonths = 12;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// An amount by personal number, month and key.
using Amounts = std::map<std::tuple<std::string, int, int>, long double>;

class DemoYear : public SmallCompanyTest {
protected:
    // The demo company made afresh in the test's folder and its first
    // `months` months run from one main window, on the clock of the test's
    // start; after each net-wage run its payroll sheets are noted.
    void MakeMonths(int months) {
        rig.clock.Set(start_);
        RemakeYearFolder(dir_, start_.year - 1);
        InstallRunWindows();
        InstallYearWindows();
        sheets_.clear();
        for (int month = 1; month <= months; ++month) {
            ScriptDemoMonth(rig.script, month);
            // The month's payroll sheets stay in ml.dta after its closing.
            rig.script.Then([this, month] {
                for (const tSheetLine& l : ReadFile<tSheetLine>(std::string(kSheetFile)))
                    sheets_[{l.personalNo.str(), month, int{l.key}}] += static_cast<long double>(l.amount);
                stages_.push_back(ReadFile<tProcessingStage>(std::string(kStageFile)).at(0));
                bankFiles_.push_back(Read("data/kbmz.wrk"));
            });
        }
        rig.script.Key(forms::kVkEscape);
        TForm1 main;
        main.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
    }
    // Every file below the test's folder by its path. Left out are the
    // station's empty markers of the lock table ("FOT01.tab"): a station
    // announces itself in a folder once in its run, and both makings run in
    // this one process, so the second folder never gets its marker.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("FOT") && name != "FOT.tab") continue;
            if (entry.is_regular_file()) files[fs::relative(entry.path(), dir_).string()] = FileText(entry.path());
        }
        return files;
    }

    const os::DateTime start_ = rig.clock.Now();
    ScopedModules modules_;
    Amounts sheets_;
    std::vector<tProcessingStage> stages_;
    std::vector<std::string> bankFiles_;  // "kbmz.wrk" of each month
};

TEST_F(DemoYear, TheCumulativeRecordHoldsTheMonthsSheetsAndASecondMakingIsTheSame) {
    MakeMonths(kMonths);
    const int year = start_.year - 1;
    ASSERT_EQ(stages_.size(), static_cast<std::size_t>(kMonths));
    for (int month = 1; month <= kMonths; ++month) {
        const tProcessingStage& s = stages_[static_cast<std::size_t>(month - 1)];
        EXPECT_EQ(s.stage.str() + s.month.str() + s.year.str() + s.step,
                  "NR" + std::string(month < 10 ? "0" : "") + std::to_string(month) + std::to_string(year) + "P");
    }
    // The electronic-banking file of each month: the wage order, then the
    // order of the deductions paid to accounts; its order totals and its
    // payees' amounts (in hellers) are the net pays paid to accounts (key
    // 385) and the loan's instalment paid to the lender (key 367, the demo's
    // one deduction with an account).
    ASSERT_EQ(bankFiles_.size(), static_cast<std::size_t>(kMonths));
    for (int month = 1; month <= kMonths; ++month) {
        SCOPED_TRACE(month);
        long double toAccounts = 0;
        for (const auto& [at, amount] : sheets_)
            if (std::get<1>(at) == month && (std::get<2>(at) == 385 || std::get<2>(at) == 367)) toAccounts += amount;
        long long orderTotal = 0, payees = 0;
        std::istringstream lines(bankFiles_[static_cast<std::size_t>(month - 1)]);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::istringstream split(line);
            for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
            ASSERT_GE(fields.size(), 3u) << line;
            (fields[0] == "1" ? orderTotal : payees) += std::stoll(fields[2]);
        }
        EXPECT_GT(toAccounts, 0);
        EXPECT_EQ(orderTotal, std::llround(toAccounts * 100));
        EXPECT_EQ(payees, std::llround(toAccounts * 100));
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
        EXPECT_EQ(yearToDate.size(), 10u);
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
    fs::remove_all(dir_ / "data");
    for (const char* name : {"master.job", "prog.adr", "data.adr"}) fs::remove(dir_ / name);
    ASSERT_TRUE(static_cast<bool>(
        MakeDemoYearFolder(dir_.string(), ZIDO_PROGRAM_FOLDER, FileText(ZIDO_DEMO_DATA_SET), start_.year - 1)));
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
