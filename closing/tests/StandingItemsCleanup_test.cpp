// The clean-up of the standing items after the month: which items the
// next month keeps and with what balance, the limit of key 67, the paid-off
// execution's deduction account, the history of the court payments, a
// step done again that changes nothing, and items of a key the code list
// does not hold, which stop the step.
#include "closing/StandingItemsCleanup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "closing/tests/closing_fixture.h"
#include "employees/EmployeeItems.h"
#include "employees/tests/employee_fixture.h"

namespace zido::testing {
namespace {

tStandingItem Standing(const std::string& pn, int key, int seq, long double amount, const std::string& cc = "00010") {
    return Item(pn, static_cast<std::uint16_t>(key), static_cast<std::uint8_t>(seq), amount, cc);
}

std::vector<std::string> ItemsOf(const std::string& bytes) {
    std::vector<std::string> out;
    for (const tStandingItem& i : RecordsOfBytes<tStandingItem>(bytes)) {
        std::ostringstream s;
        s << i.personalNo.str() << ";" << i.key << ";" << int(i.sequence) << ";"
          << std::llround(static_cast<long double>(i.amount) * 100) << ";" << i.costCentre.str();
        out.push_back(s.str());
    }
    return out;
}

class StandingItemsCleanup : public ClosingTest {
protected:
    std::array<std::int32_t, 401> permanent{};
    ClosingKeySet known = ClosingKeySet().set();
    Status Clean() { return CleanStandingItems("03", "2026", permanent, known); }
};

TEST_F(StandingItemsCleanup, WhatTheNextMonthKeeps) {
    struct Case {
        const char* what;
        std::vector<tStandingItem> items;
        std::vector<tSheetLine> lines;
        std::vector<tStandingItem> balances;  // mz64.dta
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nothing at all", {}, {}, {}, {}},
        {"57 with 0 stays, 67 with 0 and a permanent key with 0 go, 342 and 64 always go",
         {Standing("00001", 57, 0, 0), Standing("00001", 67, 0, 0), Standing("00001", 120, 0, 0),
          Standing("00001", 120, 1, 500), Standing("00001", 130, 0, 700), Standing("00001", 342, 0, 100),
          Standing("00001", 64, 0, 9000)},
         {},
         {},
         {"00001;57;0;0;00010", "00001;120;1;50000;00010"}},
        {"a month's deduction reduces its balance",
         {Standing("00001", 57, 0, 5000)},
         {Line("00001", 357, 1200)},
         {},
         {"00001;57;0;380000;00010"}},
        {"a deduction without its item leaves a negative one",
         {},
         {Line("00001", 356, 300), Line("00001", 101, 30000)},
         {},
         {"00001;66;0;-30000;"}},
        {"equal items merged, the personal number upper-cased",
         {Standing("a0001", 120, 2, 100), Standing("A0001", 120, 2, 250)},
         {},
         {},
         {"A0001;120;2;35000;00010"}},
        {"executions replaced by the run's balances",
         {Standing("00002", 64, 1, 9000)},
         {},
         {Standing("00002", 64, 1, 4000, "VYZIV")},
         {"00002;64;1;400000;VYZIV"}},
        {"the limit of key 67: what the month deducted beyond it is taken back",
         {Standing("00003", 0, 0, 1000), Standing("00003", 67, 0, 5000)},
         {Line("00003", 367, 1500)},
         {},
         {"00003;67;0;400000;00010"}},
        {"the limit of key 67 not reached",
         {Standing("00003", 0, 0, 2000), Standing("00003", 67, 0, 5000)},
         {Line("00003", 367, 1500)},
         {},
         {"00003;67;0;350000;00010"}},
    };
    permanent[0] = 1;
    permanent[120] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "data" / std::string(kCleanUpMark));
        WriteData("ps.dta", Bytes(c.items));
        WriteData("ml.dta", Bytes(c.lines));
        WriteData("mz64.dta", Bytes(c.balances));
        ASSERT_TRUE(Clean().ok());
        EXPECT_EQ(ItemsOf(ReadData("ps.dta")), c.expected);
        EXPECT_EQ(ReadData("PS.WRK"), Bytes(c.items));
    }
}

TEST_F(StandingItemsCleanup, APaidOffExecutionLosesItsBankAccountAndTheHistoryGrowsOnce) {
    tDeductionAccount a{};
    a.personalNo = "00002";
    a.key = 64;
    a.sequence = 1;
    a.bankAccount = "19-2000145399";
    tDeductionAccount other = a;
    other.sequence = 2;
    WriteData("psk.dta", Bytes(std::vector<tDeductionAccount>{a, other}));
    WriteData("ps.dta", Bytes(std::vector<tStandingItem>{Standing("00002", 64, 1, 300), Standing("00002", 57, 0, 800)}));
    WriteData("ml.dta", Bytes(std::vector<tSheetLine>{Line("00002", 357, 100)}));
    WriteData("mz64.dta", Bytes(std::vector<tStandingItem>{Standing("00002", 64, 1, 0.5), Standing("00002", 64, 2, 700)}));
    WriteData("mzsoudyn.dta", std::string(247, 'h'));
    WriteData("mzsoud.wrk", std::string(247, 'm'));
    ASSERT_TRUE(Clean().ok());
    const std::vector<tDeductionAccount> accounts = RecordsOfBytes<tDeductionAccount>(ReadData("psk.dta"));
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].bankAccount.str(), std::string(20, '.'));
    EXPECT_EQ(accounts[1].bankAccount.str(), "19-2000145399");
    EXPECT_EQ(ItemsOf(ReadData("ps.dta")),
              (std::vector<std::string>{"00002;57;0;70000;00010", "00002;64;1;50;00010", "00002;64;2;70000;00010"}));
    EXPECT_EQ(ReadData("mzsoudyn.dta"), std::string(247, 'h') + std::string(247, 'm'));

    // Done again (a closing killed before it stored the next letter):
    // nothing changes a second time.
    const auto before = Snapshot();
    ASSERT_TRUE(Clean().ok());
    EXPECT_EQ(Snapshot(), before);
}

// A code list that lost keys does not say whether their items are
// permanent: the step refuses rather than take them for items of the month.
TEST_F(StandingItemsCleanup, AnItemOfAKeyTheCodeListDoesNotHoldStopsTheStepWithNothingChanged) {
    permanent[120] = 1;
    known.reset(130);
    WriteData("ps.dta",
              Bytes(std::vector<tStandingItem>{Standing("00001", 120, 0, 500), Standing("00002", 130, 0, 700)}));
    WriteData("ml.dta", "");
    const auto before = Snapshot();
    const Status s = Clean();
    EXPECT_EQ(s.error(), "Klíč 130 (osč 00002) souboru ps.dta není v číselníku 60 (CI60.DTA)."_cp);
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace zido::testing
