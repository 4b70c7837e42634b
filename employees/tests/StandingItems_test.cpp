// The standing items and their deduction accounts as files: items added
// under the lock "PS" by two stations at once, the deletion of an item with
// its account, the coefficients of concurrent executions, the tax credits of
// an employee and their generation into the items.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <set>
#include <thread>
#include <tuple>

#include "employee_fixture.h"
#include "employees/EmployeeSort.h"
#include "employees/MZPsk.h"
#include "employees/MzOdp.h"
#include "employees/MzPS.h"
#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/message_capture.h"
#include "services/common/numbers.h"
#include "services/common/tests/other_station.h"
#include "platform/os/clock.h"

namespace zido::testing {
namespace {

tDeductionAccount Account(const std::string& pno, std::uint16_t key, std::uint8_t sequence, long double amount,
                          long double coefficient = 0, const std::string& bank = "19-2000145399") {
    tDeductionAccount a{};
    a.personalNo = pno;
    a.key = key;
    a.sequence = sequence;
    a.amount = Real48(amount);
    a.bankAccount = bank;
    a.coefficient = Real48(coefficient);
    return a;
}

class StandingItems : public EmployeeTest {
protected:
    void TearDown() override {
        items_.Close();
        accounts_.Close();
        EmployeeTest::TearDown();
    }
    void OpenItems() { items_.Open(kStandingItemsFile, StandingItemsSetup()); }
    void OpenAccounts() { accounts_.Open(kDeductionAccountsFile, DeductionAccountsSetup()); }
    // The items as "pno key seq amount centre".
    std::vector<std::string> ItemTexts() const {
        std::vector<std::string> out;
        for (const tStandingItem& i : ReadFile<tStandingItem>("PS.dta"))
            out.push_back(i.personalNo.str() + " " + std::to_string(i.key) + " " + std::to_string(i.sequence) + " " +
                          RealStr(i.amount, 1, 2) + " " + i.costCentre.str());
        return out;
    }

    tRecordTable items_, accounts_;
    ScopedMessageCapture messages_;
};

// Station 02 (a process of its own) and this station add items of one
// employee and key at once, their sequences overlapping: every sequence
// arrives once, each taken one refused.
TEST_F(StandingItems, TwoStationsAddingAtOnceKeepEverySequenceOnce) {
    constexpr int kEach = 40, kOverlap = 20;
    auto add = [](tRecordTable& t, int from) {
        int refused = 0;
        for (int s = from; s < from + kEach; ++s) {
            Result<std::int32_t> r = AppendStandingItem(t, Item("00007", 101, static_cast<std::uint8_t>(s), s));
            if (!r) ++refused;
        }
        t.Close();
        return refused;
    };
    // Both stations have the file open before either adds: an open that
    // finds the file empty makes it anew, which would start its count of
    // added items again in the middle of the other station's adding.
    // Station 02 starts in a thread of its own and says through a pipe when
    // its file is open; this station then adds at the same time. Until then
    // this thread only reads the pipe (the fork copies no lock of a busy
    // thread); a station 02 that ended without saying closes the pipe.
    // Both stations wait for the lock the other holds on a manual clock
    // (the fork inherits it): they ask again at once instead of after a
    // second of the system clock, so the test waits for the lock to be
    // free, never for a time. The waits are recorded, not written out.
    os::ManualClock clock;
    os::ScopedClock useClock(clock);
    ScopedWaitRecorder waits;
    tRecordTable items;
    items.Open(kStandingItemsFile, StandingItemsSetup());
    int opened[2];
    ASSERT_EQ(::pipe(opened), 0);
    int theirs = -1;
    std::thread other([&] {
        const int process = StartAsStation02([&] {
            ::close(opened[0]);
            tRecordTable t;
            t.Open(kStandingItemsFile, StandingItemsSetup());
            const char said = 1;
            const bool told = ::write(opened[1], &said, 1) == 1;
            ::close(opened[1]);
            return told ? add(t, kEach - kOverlap) : -1;
        });
        ::close(opened[1]);
        theirs = WaitForStation(process);
    });
    char said = 0;
    const bool started = ::read(opened[0], &said, 1) == 1;
    ::close(opened[0]);
    if (!started) other.join();
    ASSERT_TRUE(started) << "station 02 did not open the file";
    const int mine = add(items, 0);
    other.join();
    ASSERT_GE(theirs, 0);
    EXPECT_EQ(mine + theirs, kOverlap);
    const std::vector<tStandingItem> file = ReadFile<tStandingItem>("PS.dta");
    ASSERT_EQ(file.size(), static_cast<std::size_t>(2 * kEach - kOverlap));
    std::set<int> sequences;
    for (const tStandingItem& i : file) sequences.insert(i.sequence);
    EXPECT_EQ(sequences.size(), file.size());
    EXPECT_EQ(StrToIntLoose(Counter("PS")), static_cast<int>(file.size()));
}

TEST_F(StandingItems, ASecondItemOfTheSameKeyAndSequenceIsRefused) {
    OpenItems();
    ASSERT_TRUE(AppendStandingItem(items_, Item("0000a", 57, 0, 100)));
    Result<std::int32_t> again = AppendStandingItem(items_, Item("0000A", 57, 0, 200));
    ASSERT_FALSE(again);
    EXPECT_EQ(again.status().error(), std::string(kItemExists));
    EXPECT_EQ(ItemTexts(), std::vector<std::string>{"0000a 57 0 100.00 00010"});
}

// Deleting an item marks it and, for every key that has a deduction account
// (also 57, 64 and 66, whose accounts the sort keeps), the account too.
TEST_F(StandingItems, DeletingAnItemDeletesTheAccountOfEveryKeyThatHasOne) {
    for (const auto& [key, hasAccount] : std::vector<std::pair<std::uint16_t, bool>>{
             {57, true}, {64, true}, {66, true}, {318, true}, {319, true}, {342, true}, {62, true}, {101, false}}) {
        SCOPED_TRACE(key);
        WriteFile<tStandingItem>("PS.dta", {Item("00001", key, 1, 500), Item("00002", key, 1, 700)});
        WriteFile<tDeductionAccount>("PSK.dta", {Account("00001", key, 1, 500), Account("00002", key, 1, 700)});
        OpenItems();
        OpenAccounts();
        EXPECT_EQ(DeleteStandingItem(items_, 1, accounts_), hasAccount);
        items_.Close();
        accounts_.Close();
        EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"      0 0 0.00 -----", "00002 " + std::to_string(key) + " 1 700.00 00010"}));
        const auto accounts = ReadFile<tDeductionAccount>("PSK.dta");
        EXPECT_EQ(accounts[0].bankAccount.view() == kDeletedAccount, hasAccount);
        EXPECT_EQ(accounts[1].bankAccount.str(), "19-2000145399");
    }
}

// The sort of the accounts keeps a bank account with a key above 300 and
// the keys 57, 64, 66 even without one.
TEST_F(StandingItems, TheSortKeepsTheAccountsThatHaveAPayee) {
    WriteFile<tDeductionAccount>("PSK.dta", {Account("00001", 318, 0, 1, 0, ""), Account("00001", 64, 0, 1, 0, ""),
                                             Account("00001", 62, 0, 1), Account("00001", 350, 0, 1),
                                             Account("00001", 66, 0, 1, 0, std::string(kDeletedAccount))});
    ASSERT_TRUE(CompactItemFile(EmployeeSortJob::DeductionAccounts).ok());
    std::vector<int> keys;
    for (const tDeductionAccount& a : ReadFile<tDeductionAccount>("PSK.dta")) keys.push_back(a.key);
    EXPECT_EQ(keys, (std::vector<int>{64, 350}));
}

// The coefficients of concurrent executions, each case a file of accounts:
// (personal number, key, amount, coefficient) before, the coefficients after.
TEST(DeductionCoefficients, FollowTheAmountsOfEachGroup) {
    struct Case {
        const char* name;
        std::vector<std::tuple<const char*, int, double, double>> accounts;
        std::vector<double> after;
        std::vector<std::string> zeroSum;
    };
    const std::vector<Case> cases = {
        {"three shares", {{"00001", 64, 10000, 1}, {"00001", 64, 30000, 1}, {"00001", 64, 60000, 1}}, {0.1, 0.3, 0.6}, {}},
        {"a zero coefficient between two groups",
         {{"00001", 64, 100, 1}, {"00001", 64, 300, 1}, {"00001", 64, 500, 0}, {"00001", 64, 200, 1}, {"00001", 64, 200, 1}},
         {0.25, 0.75, 0, 0.5, 0.5}, {}},
        {"two employees one after the other",
         {{"00001", 64, 100, 0.2}, {"00001", 64, 100, 0.2}, {"00002", 64, 300, 1}, {"00002", 57, 100, 1}},
         {0.5, 0.5, 0.75, 0.25}, {}},
        {"a group summing to zero", {{"00003", 64, 0, 1}, {"00003", 64, 0, 0.5}}, {0, 0}, {"00003"}},
        {"no key 64 with a coefficient", {{"00001", 57, 100, 1}, {"00001", 64, 100, 0}}, {1, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<tDeductionAccount> accounts;
        for (const auto& [pno, key, amount, coefficient] : c.accounts)
            accounts.push_back(Account(pno, static_cast<std::uint16_t>(key), 0, amount, coefficient));
        const CoefficientOutcome outcome = RecomputeCoefficients(accounts);
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            EXPECT_NEAR(static_cast<double>(accounts[i].coefficient), c.after[i], 1e-9) << i;
        }
        EXPECT_EQ(outcome.zeroSumEmployees, c.zeroSum);
    }
}

TEST_F(StandingItems, TheFileRecomputationWritesTheSharesAndReportsAZeroSum) {
    WriteFile<tDeductionAccount>("PSK.dta", {Account("00001", 64, 0, 1000, 1), Account("00001", 64, 1, 3000, 1),
                                             Account("00002", 64, 0, 0, 1)});
    ASSERT_TRUE(RecomputeCoefficientsOfFile(false));
    const auto after = ReadFile<tDeductionAccount>("PSK.dta");
    EXPECT_NEAR(static_cast<double>(after[0].coefficient), 0.25, 1e-9);
    EXPECT_NEAR(static_cast<double>(after[1].coefficient), 0.75, 1e-9);
    EXPECT_EQ(static_cast<double>(after[2].coefficient), 0.0);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{ZeroSumMessage("00002")});
    WriteFile<tDeductionAccount>("PSK.dta", {Account("00001", 64, 0, 1000, 0)});
    EXPECT_FALSE(RecomputeCoefficientsOfFile(false));
}

// ---- tax credits ----

tEmployee Taxpayer(const std::string& pno, int method, const std::string& capacity,
                   std::vector<std::string> children, const std::string& leaveDate = "00000000") {
    tEmployee e = EmployeeRecord(pno, "Novák Jan"_cp);
    e.taxMethod = static_cast<std::uint8_t>(method);
    e.reducedCapacity = capacity;
    e.leaveDate = leaveDate;
    e.costCentre = "00200";
    children.resize(4);
    e.child1Name = children[0];
    e.child2Name = children[1];
    e.child3Name = children[2];
    e.child4Name = children[3];
    return e;
}

tTaxReliefAmounts Amounts2023() {
    tTaxReliefAmounts a{};
    a.taxpayerCredit = 2570;
    a.firstChildCredit = 1267;
    a.partialDisabilityCredit = 210;
    a.fullDisabilityCredit = 420;
    a.ztpCredit = 1345;
    a.studentCredit = 335;
    a.secondChildCredit = 1860;
    a.furtherChildCredit = 2320;
    return a;
}

TEST(TaxCredits, FollowTheEmployeeRecordAndTheConfirmedAmounts) {
    struct Case {
        const char* name;
        tEmployee employee;
        int year;
        std::vector<CreditItem> items;
        std::size_t messages = 0;
    };
    const std::vector<Case> cases = {
        {"signed, partial disability, children 1, 3, 4 marked",
         Taxpayer("00001", 0, "CI ", {"*Petr", "Jana", "*Eva", "*Ivo"}), 2023,
         {{281, 2570}, {284, 210}, {332, 1267 + 1860 + 2320}}},
        {"not signed", Taxpayer("00002", 1, "PI", {"*Petr"}), 2023, {}},
        {"a further employment in the firm", Taxpayer("00003", 2, "ZTP", {"*Petr"}), 2023, {}},
        {"student before the repeal", Taxpayer("00004", 3, "", {}), 2023, {{281, 2570}, {287, 335}}},
        {"student after the repeal", Taxpayer("00004", 3, "", {}), 2024, {{281, 2570}}},
        {"full disability, ZTP-P card in lower case", Taxpayer("00005", 0, "pi", {}), 2023, {{281, 2570}, {285, 420}}},
        {"ZTP-P", Taxpayer("00006", 0, "ZTP", {}), 2023, {{281, 2570}, {286, 1345}}},
        {"children in order, the first unmarked", Taxpayer("00007", 0, "", {"", "*A", "*B", "*C"}), 2023,
         {{281, 2570}, {332, 1267 + 1860 + 2320}}},
        {"a disabled child is written by hand", Taxpayer("00008", 0, "", {"#Petr", "*Jana"}), 2023,
         {{281, 2570}, {332, 1267}}, 1},
        {"an employee who left in May, in June", Taxpayer("00009", 0, "CI", {"*Petr"}, "31052023"), 2023, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EmployeeCredits credits = CreditsOf(c.employee, Amounts2023(), c.year, 6);
        EXPECT_EQ(credits.items, c.items);
        EXPECT_EQ(credits.messages.size(), c.messages);
    }
    EXPECT_EQ(CreditsOf(Taxpayer("00008", 0, "", {"#Petr"}), Amounts2023(), 2023, 6).messages.at(0),
              "Slevu na postižené u osč 00008datprij "_cp + "Novák Jan"_cp + std::string(21, ' ') +
                  " si zapište ručně"_cp);
}

// An employee who leaves keeps the credits of the month he leaves in
// (signed for it, the child's conditions met at its start: income tax act
// § 38k, § 35c(6)); only a leaving date before the processed month
// zeroes them. A leaving date still to come changes nothing.
TEST(TaxCredits, ALeaverKeepsTheCreditsOfTheMonthHeLeavesIn) {
    const std::vector<CreditItem> credited = {{281, 2570}, {332, 1267}};
    struct Case {
        const char* leaves;
        int year, month;
        bool left;
    };
    for (const Case& c : std::vector<Case>{{"15102026", 2026, 10, false},
                                           {"31102026", 2026, 10, false},
                                           {"01102026", 2026, 10, false},
                                           {"30092026", 2026, 10, true},
                                           {"15102026", 2026, 11, true},
                                           {"31122025", 2026, 1, true},
                                           {"15012026", 2025, 12, false},
                                           {"15122026", 2026, 10, false}}) {
        SCOPED_TRACE(std::string(c.leaves) + " in " + std::to_string(c.month) + "/" + std::to_string(c.year));
        const EmployeeCredits credits =
            CreditsOf(Taxpayer("00001", 0, "", {"*Petr"}, c.leaves), Amounts2023(), c.year, c.month);
        EXPECT_EQ(credits.left, c.left);
        EXPECT_EQ(credits.items, c.left ? std::vector<CreditItem>{} : credited);
    }
}

// The credit rows of the table of legal values; a year after its last
// year keeps the last amounts and says so.
TEST(TaxCredits, TheAmountsOfAYearComeFromTheTableOfLegalValues) {
    std::string text;
    ASSERT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text), 0);
    Result<LegalYears> table = LegalYears::OfText(text);
    ASSERT_TRUE(table) << table.status().error();
    const int last = table.value().LastYear();
    struct Case {
        int year, taxpayer, student, firstChild, secondChild, furtherChild;
        bool note;
    };
    // The child credits of 2016 and, from July 2017, by laws 125/2016 Sb. and
    // 170/2017 Sb. (income tax act 586/1992 Sb. § 35c(1)): January of 2017
    // still has the amounts of 2016.
    for (const Case& c : std::vector<Case>{{2015, 2070, 335, 1117, 1317, 1417, false},
                                           {2016, 2070, 335, 1117, 1417, 1717, false},
                                           {2017, 2070, 335, 1117, 1417, 1717, false},
                                           {2019, 2070, 335, 1267, 1617, 2017, false},
                                           {2023, 2570, 335, 1267, 1860, 2320, false},
                                           {2024, 2570, 0, 1267, 1860, 2320, false},
                                           {last + 5, 2570, 0, 1267, 1860, 2320, true}}) {
        SCOPED_TRACE(c.year);
        const TaxReliefYear y = TaxReliefOf(table.value(), c.year);
        EXPECT_EQ(y.amounts.taxpayerCredit, c.taxpayer);
        EXPECT_EQ(y.amounts.firstChildCredit, c.firstChild);
        EXPECT_EQ(y.amounts.partialDisabilityCredit, 210);
        EXPECT_EQ(y.amounts.fullDisabilityCredit, 420);
        EXPECT_EQ(y.amounts.ztpCredit, 1345);
        EXPECT_EQ(y.amounts.spouseCredit, 0);
        EXPECT_EQ(y.amounts.studentCredit, c.student);
        EXPECT_EQ(y.amounts.secondChildCredit, c.secondChild);
        EXPECT_EQ(y.amounts.furtherChildCredit, c.furtherChild);
        EXPECT_EQ(y.note, table.value().PastLastYearNote(c.year));
        EXPECT_EQ(!y.note.empty(), c.note);
    }
    const TaxReliefYear july = TaxReliefOf(table.value(), 2017, 7);
    EXPECT_EQ(july.amounts.firstChildCredit, 1117);
    EXPECT_EQ(july.amounts.secondChildCredit, 1617);
    EXPECT_EQ(july.amounts.furtherChildCredit, 2017);
    EXPECT_EQ(TaxReliefOf(table.value(), 2017, 6).amounts.secondChildCredit, 1417);
}

// The generation over the files: an existing item of the right amount is
// left, one of another amount rewritten, missing ones appended with the
// employee's cost centre; the credits (also 332) of one who left before the
// month become 0 and his other items stay; one who leaves in the month
// keeps his.
TEST_F(StandingItems, TheGenerationWritesTheCreditsIntoTheItems) {
    WriteFile<tStandingItem>("PS.dta", {Item("00001", 281, 0, 2570), Item("00001", 332, 0, 1000),
                                        Item("00001", 332, 1, 50), Item("00002", 101, 0, 900),
                                        Item("00002", 281, 0, 2570), Item("00002", 332, 0, 1267),
                                        Item("00003", 281, 0, 2570), Item("00003", 332, 0, 1267)});
    OpenItems();
    const std::vector<tEmployee> employees = {Taxpayer("00001", 0, "CI", {"*A", "*B"}),
                                              Taxpayer("00002", 0, "", {"*A"}, "30062023"),
                                              Taxpayer("00003", 0, "", {"*A"}, "15072023")};
    GenerateTaxCredits(items_, employees, Amounts2023(), 2023, 7);
    items_.Close();
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{
                               "00001 281 0 2570.00 00010", "00001 332 0 3127.00 00010", "00001 332 1 50.00 00010",
                               "00002 101 0 900.00 00010", "00002 281 0 0.00 00010", "00002 332 0 0.00 00010",
                               "00003 281 0 2570.00 00010", "00003 332 0 1267.00 00010",
                               "00001 284 0 210.00 00200"}));
    EXPECT_EQ(StrToIntLoose(Counter("PS")), 1);
}

}  // namespace
}  // namespace zido::testing
