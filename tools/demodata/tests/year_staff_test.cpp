// The staff events of the demo company's first year (a hire, a leaver, a
// birth, an execution, the agreement worker) and the new year's January,
// run through the main window as the accountant presses the buttons: each
// of the staff's months pays what year_pays_staff.inc computes by hand, and
// the January after the closed December starts the year afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/shell/Prog.h"
#include "app/shell/Prog_employees.h"
#include "closing/HolidayEntitlements.h"
#include "closing/MonthClosing.h"
#include "employees/Install.h"
#include "gross/MzHM.h"
#include "net/SheetLine.h"
#include "payments/BankFiles.h"
#include "payments/LevyList.h"
#include "payments/SplitPayments.h"
#include "payments/WageOrder.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/text.h"
#include "services/records/MonthSheet.h"
#include "employees/Employee.h"
#include "employees/MZPsk.h"
#include "employees/MzPS.h"
#include "tools/demodata/DemoYear.h"
#include "tools/demodata/tests/small_company.h"
#include "tools/demodata/tests/year_windows.h"
#include "tools/demodata/tests/year_pays.h"
#include "closing/JmhzTransferItems.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

const std::set<std::string> kStaff = {"00003", "00006", "00007", "00009", "00011"};

class DemoStaffYear : public SmallCompanyTest {
protected:
    // The year and the next January (month 13) from one main window; the
    // sheets of every month noted after its closing, the standing items
    // and the bank file too.
    void MakeYearAndJanuary() {
        rig.clock.Set(start_);
        RemakeYearFolder(dir_, start_.year - 1);
        InstallYearWindows();
        for (int month = 1; month <= 13; ++month) {
            ScriptDemoMonth(rig.script, month == 13 ? 1 : month, month <= 12);
            rig.script.Then([this, month] {
                for (const tSheetLine& l : ReadFile<tSheetLine>(std::string(kSheetFile)))
                    sheets_[{l.personalNo.str(), month, int{l.key}}] += static_cast<long double>(l.amount);
                items_[month] = ReadFile<tStandingItem>(std::string(kStandingItemsFile));
                kpcItems_[month] = Read("data/mzipbz.dta");
            });
        }
        rig.script.Key(forms::kVkEscape);
        TForm1 main;
        main.ShowModal();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
    double Sum(const std::string& pn, int month, std::initializer_list<int> keys) const {
        long double sum = 0;
        for (int key : keys) {
            const auto at = sheets_.find({pn, month, key});
            if (at != sheets_.end()) sum += at->second;
        }
        return static_cast<double>(sum);
    }

    const os::DateTime start_ = rig.clock.Now();
    ScopedModules modules_;
    std::map<std::tuple<std::string, int, int>, long double> sheets_;
    std::map<int, std::vector<tStandingItem>> items_;
    std::map<int, std::string> kpcItems_;  // "mzipbz.dta" of each month
};

// Every month of the staff (months 1 to 12 of the year, 13 the next
// January) pays what the rows computed by hand say, an employee without a
// row is not in the month's sheets; the January after the closed December
// starts from it: its year-to-date sheets hold that January alone, the
// standing items that the year paid off are gone, the processing stands on
// the next year.
TEST_F(DemoStaffYear, TheStaffsMonthsPayWhatIsComputedByHandAndTheNextJanuaryStartsAfresh) {
    MakeYearAndJanuary();
    const int year = start_.year - 1;
    std::map<std::pair<std::string, int>, ExpectedPay> rows;
    for (const ExpectedPay* row = kStaffPays; row->personalNo; ++row) rows[{row->personalNo, row->month}] = *row;
    std::set<std::pair<std::string, int>> inSheets;
    for (const auto& [at, amount] : sheets_) inSheets.insert({std::get<0>(at), std::get<1>(at)});
    for (const std::string& pn : kStaff)
        for (int month = 1; month <= 13; ++month) {
            SCOPED_TRACE(pn + " month " + std::to_string(month));
            const auto row = rows.find({pn, month});
            if (row == rows.end()) {
                EXPECT_FALSE(inSheets.contains({pn, month}));
                continue;
            }
            const ExpectedPay& e = row->second;
            const double social = Sum(pn, month, {310, 338}), health = Sum(pn, month, {312, 313, 374});
            const double tax = Sum(pn, month, {334, 321}), bonus = Sum(pn, month, {336});
            const double gross = Sum(pn, month, {180});
            EXPECT_NEAR(gross, e.gross, 0.005);
            EXPECT_NEAR(Sum(pn, month, {301}), e.base, 0.005);
            EXPECT_NEAR(social, e.social, 0.005);
            EXPECT_NEAR(health, e.health, 0.005);
            EXPECT_NEAR(tax, e.tax, 0.005);
            EXPECT_NEAR(bonus, e.bonus, 0.005);
            EXPECT_NEAR(gross - social - health - tax + bonus, e.net, 0.005);
            EXPECT_NEAR(Sum(pn, month, {385, 390, 400}), e.paid, 0.005);
        }

    // The next January's year-to-date sheets: its own month only.
    const std::vector<tMonthSheet> january = ReadFile<tMonthSheet>(MonthSheetFileName(1, year + 1));
    EXPECT_FALSE(january.empty());
    for (const tMonthSheet& sheet : january)
        for (int key : {180, 301, 310, 313, 334}) {
            EXPECT_NEAR(static_cast<double>(sheet.Amount(key)), Sum(sheet.personalNo.str(), 13, {key}), 0.005)
                << sheet.personalNo.str() << " key " << key;
        }
    // The balances the year paid off are nought after December's clean-up
    // (the claim of 00009's execution, the loan of 00007), so the next
    // January deducts nothing; the paid execution's deduction account has
    // lost its bank account; the child credit stays.
    std::map<std::pair<std::string, int>, double> items;
    for (const tStandingItem& i : items_[12]) items[{i.personalNo.str(), int{i.key}}] = static_cast<double>(i.amount);
    EXPECT_EQ(items.at({"00009", 64}), 0);
    EXPECT_EQ(items.at({"00007", 67}), 0);
    EXPECT_EQ(items.at({"00007", 332}), 1267);
    for (const tDeductionAccount& a : ReadFile<tDeductionAccount>(std::string(kDeductionAccountsFile))) {
        if (a.key == 64) {
            EXPECT_EQ(a.bankAccount.str(), std::string(20, '.'));
        }
    }
    // The cards: the child born in June stands in his father's card with
    // the credit; the leaver has his leaving date and no leave left; the
    // new hire of March his hire date and contract.
    std::map<std::string, tEmployee> cards;
    for (const tEmployee& e : ReadFile<tEmployee>(std::string(kEmployeeFile))) cards[e.personalNo.str()] = e;
    ASSERT_EQ(cards.size(), 11u);
    EXPECT_EQ(CutBlanksRight(cards["00007"].child1Name.view()), "*Marek Adam");
    EXPECT_EQ(cards["00007"].child1BirthNo.str(), "250612/1002");
    EXPECT_EQ(cards["00003"].leaveDate.str(), "30092025");
    EXPECT_EQ(static_cast<double>(cards["00003"].oldLeaveDays) + static_cast<double>(cards["00003"].newLeaveDays), 0);
    EXPECT_EQ(cards["00011"].hireDate.str(), "01032025");
    EXPECT_EQ(static_cast<double>(cards["00011"].basePay), 36000);
    EXPECT_EQ(int{cards["00011"].grossMethod}, 1);
    // His pay goes to the account entered for him: in every month's KPC
    // file from March.
    for (int month = 3; month <= 13; ++month)
        EXPECT_NE(kpcItems_[month].find("2114578002"), std::string::npos) << month;
    const tProcessingStage stage = ReadFile<tProcessingStage>(std::string(kStageFile)).at(0);
    EXPECT_EQ(stage.stage.str() + stage.month.str() + stage.year.str() + stage.step,
              "NR01" + std::to_string(year + 1) + "P");
}

}  // namespace
}  // namespace zido::testing
