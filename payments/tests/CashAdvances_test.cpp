// The cash advances: the advance list of all advances against an expected
// file (notes and coins, several items of one employee, key 341, pay points
// on their pages, an unknown employee), and the payment-order path: the
// cash list of those paid in cash, the order for those paid to an account,
// and a word about those paid by postal order.
#include "payments/CashAdvances.h"

#include <gtest/gtest.h>

#include "employees/EmployeeItems.h"
#include "employees/MzKonta.h"
#include "employees/tests/employee_fixture.h"
#include "net/NetRunWindow.h"
#include "net/PayOutputs.h"
#include "platform/forms/keys.h"
#include "registers/MzFma.h"
#include "services/action_scope.h"
#include "services/codepage.h"
#include "services/common/ProcessingStage.h"
#include "services/common/paths.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

using forms::FunctionKey;

tStandingItem Advance(const std::string& pn, int key, long double amount) {
    tStandingItem i{};
    i.personalNo = pn;
    i.key = static_cast<std::uint16_t>(key);
    i.sequence = 1;
    i.amount = amount;
    i.costCentre = "00010";
    return i;
}

// The notes and coins of one advance: the pay list's breakdown, from 5000
// down, also for an advance of a million crowns or more.
TEST(CashAdvances, Denominations) {
    const struct {
        double amount;
        std::array<int, 12> counts;
        double halere;
    } cases[] = {
        {8765.43, {1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0}, 0.43},
        {1500.50, {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 0.50},
        {1234567.89, {246, 2, 0, 1, 0, 0, 1, 0, 1, 1, 1, 0}, 0.89},
        {0.99, {}, 0.99},
    };
    for (const auto& c : cases) {
        const CashBreakdown b = DenominationBreakdown(c.amount, kDenominations.front());
        for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(b.counts[i], c.counts[i]) << c.amount << " " << i;
        EXPECT_NEAR(b.halere, c.halere, 1e-9) << c.amount;
    }
}

tEmployee Worker(const std::string& pn, const std::string& name, int payPoint, int payMethod) {
    tEmployee e = EmployeeRecord(pn, name);
    e.payPoint = static_cast<std::uint8_t>(payPoint);
    e.payMethod = static_cast<std::uint8_t>(payMethod);
    return e;
}

class AdvanceRun : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        tCompany firm{};
        firm.accountNumber = "2704156336";
        firm.bankCode = "0800";
        WriteFile<tCompany>(TfMzFma::CompanyFile(), {firm});
        WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "03", "2026", '0')});
        WriteEmployees({Worker("00001", "Adam Jan", 1, 0), Worker("00002", "Bílá Eva"_cp, 1, 0),
                        Worker("00003", "Cibulka Petr", 2, 1), Worker("00004", "Dvořák Jiří"_cp, 2, 2)});
        WriteFile<tStandingItem>(
            "ps.dta", {Advance("00002", 340, 1000), Advance("00001", 340, 8765.43L), Advance("00001", 318, 50),
                       Advance("00003", 340, 2000), Advance("00004", 340, 300), Advance("00002", 341, 500.50L),
                       Advance("00009", 340, 100), Advance("00000", 340, 70), Advance("00001", 340, 0)});
        tPayoutAccount account{};
        account.personalNo = "00003";
        account.account = "123456789";
        account.bankCode = "0100";
        WriteFile<tPayoutAccount>("Mzkonta.dta", {account});
        fMZCM().Context() = {};
    }
    static std::string Expected(const std::string& name) {
        return FileContent(std::string(ZIDO_PAYMENTS_TEST_FOLDER) + "/" + name);
    }
    std::string Listing() const { return TodayMarked(Cp1250ToUtf8(Read("MZ65.TXT"))); }
};

// In cash: every advance, one row per employee, a page per pay point with
// its total and a last page with the firm's; the totals add up the notes
// and coins of the rows.
TEST_F(AdvanceRun, InCash) {
    rig.script.Key(forms::kVkReturn);
    fMZZAL().FormActivate();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Listing(), Expected("MZ65.expected"));
    EXPECT_TRUE(messages_.messages().empty());
    EXPECT_FALSE(Exists("MZ73.TXT"));
}

// Without advances (no "ps.dta" at all) the list is one empty page.
TEST_F(AdvanceRun, NoAdvances) {
    std::filesystem::remove(dir_ / "data" / "ps.dta");
    rig.script.Key(forms::kVkReturn);
    fMZZAL().FormActivate();
    EXPECT_TRUE(rig.script.Finished());
    const std::string listing = Listing();
    EXPECT_NE(listing.find("L: 1"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("L: 2"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("SOU"), std::string::npos) << listing;
    EXPECT_TRUE(messages_.messages().empty());
}

// With the data folder gone there is no month to pay: the reading of the
// period tells it, naming the folder, and the action ends there, without
// a second message for the items, the employees or the protocol.
TEST_F(AdvanceRun, ADataFolderGoneIsToldOnceAndNothingIsMade) {
    std::filesystem::rename(dir_ / "data", dir_ / "data.away");
    ActionScope action;
    rig.script.Key(forms::kVkReturn);
    fMZZAL().FormActivate();
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_EQ(messages_.messages().size(), 1u);
    const std::string& told = messages_.messages()[0];
    EXPECT_EQ(told.rfind("Chyba   3 při otevírání "_cp, 0), 0u) << told;
    EXPECT_NE(told.find("MZRozpr.dta - neexistuje složka "_cp + ShownPath(ProgramFolder("data"))), std::string::npos)
        << told;
    EXPECT_FALSE(Exists("MZ65.TXT"));
    std::filesystem::rename(dir_ / "data.away", dir_ / "data");
}

// By payment order: the list holds those paid in cash (the unknown one
// too), the order the one paid to an account, and the one paid by postal
// order is named rather than left unpaid without a word. Esc on the company
// data pays nothing; Esc on the choice does nothing.
TEST_F(AdvanceRun, ByPaymentOrder) {
    rig.script.Key(forms::kVkDown).Key(forms::kVkReturn).Key(FunctionKey(2)).Type("n").Type("n");
    fMZZAL().FormActivate();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Listing(), Expected("MZ65-cash.expected"));
    // (The company window of this bare folder tells what it misses too.)
    std::vector<std::string> named;
    for (const std::string& m : messages_.messages())
        if (m.find("0000") != std::string::npos) named.push_back(Cp1250ToUtf8(m));
    ASSERT_EQ(named.size(), 1u);
    EXPECT_NE(named[0].find("00004"), std::string::npos) << named[0];
    EXPECT_EQ(named[0].find("00003"), std::string::npos) << named[0];
    const std::string order = Cp1250ToUtf8(Read("MZ73.TXT"));
    EXPECT_NE(order.find("123456789"), std::string::npos) << order;
    EXPECT_NE(order.find("2000"), std::string::npos) << order;
    EXPECT_EQ(order.find("8765"), std::string::npos) << order;
    // From the company's account as confirmed.
    EXPECT_NE(order.find("2704156336"), std::string::npos) << order;

    // The choice opens on the item chosen last.
    for (const auto& keys : {std::vector<int>{forms::kVkReturn, forms::kVkEscape},
                             std::vector<int>{forms::kVkEscape}}) {
        std::filesystem::remove(dir_ / "MZ65.TXT");
        std::filesystem::remove(dir_ / "MZ73.TXT");
        for (int k : keys) rig.script.Key(k);
        fMZZAL().FormActivate();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_FALSE(Exists("MZ65.TXT"));
        EXPECT_FALSE(Exists("MZ73.TXT"));
    }
}

}  // namespace
}  // namespace zido::testing
