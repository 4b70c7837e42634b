// The sorts of the employee unit: the employee file and the three item
// files, each against a plain in-memory sort by the same key, in a memory
// budget far smaller than the file; the order of equal keys; the deleted
// records; the locks and the counters of appended records.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "employee_fixture.h"
#include "employees/EmployeeScramble.h"
#include "employees/EmployeeSort.h"
#include "services/common/scramble.h"

namespace zido::testing {
namespace {

// About a dozen employee records a run: hundreds of records make many runs
// and merge passes.
constexpr EmployeeSortOptions kSmallMemory{.memoryBudget = 12 * 1812};

class EmployeeSort : public EmployeeTest {
protected:
    void TearDown() override {
        table_.Close();
        SetScrambleSwitch(false);
        EmployeeTest::TearDown();
    }
    EmployeeSortOutcome Sort(const std::string& file = "pr2000.dta", const EmployeeSortOptions& o = kSmallMemory) {
        table_.Open(file, {.recordSize = sizeof(tEmployee), .counter = true});
        return SortEmployeeFile(table_, o);
    }
    // n employees with personal numbers drawn from a small range (so that
    // many share one), every tenth deleted; the name tells the place in
    // the file.
    static std::vector<tEmployee> Drawn(int n) {
        std::mt19937 random(7);
        std::vector<tEmployee> v;
        for (int i = 0; i < n; ++i) {
            const int number = static_cast<int>(random() % 300);
            std::string pno = std::to_string(number);
            pno.insert(0, 5 - pno.size(), '0');
            v.push_back(i % 10 == 3 ? DeletedEmployee() : EmployeeRecord(pno, "Zaměstnanec "_cp + std::to_string(i)));
        }
        return v;
    }
    static std::string Bytes(const std::vector<tEmployee>& v) {
        return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(tEmployee));
    }

    tRecordTable table_;
};

TEST_F(EmployeeSort, GivesThePlainSortOfTheKeptRecordsAndKeepsEqualKeysInFileOrder) {
    const std::vector<tEmployee> file = Drawn(600);
    WriteEmployees(file);
    SetCounter("PR2000", "   12");
    const EmployeeSortOutcome outcome = Sort();
    ASSERT_TRUE(outcome.ran);
    ASSERT_TRUE(outcome.result.ok()) << outcome.result.message;

    std::vector<tEmployee> expected;
    std::copy_if(file.begin(), file.end(), std::back_inserter(expected),
                 [](const tEmployee& e) { return !IsDeletedEmployee(e); });
    std::stable_sort(expected.begin(), expected.end(),
                     [](const tEmployee& a, const tEmployee& b) { return a.personalNo.view() < b.personalNo.view(); });
    EXPECT_EQ(expected.size(), 540u);
    EXPECT_EQ(Bytes(Employees()), Bytes(expected));
    EXPECT_EQ(table_.Count(), 540);
    EXPECT_EQ(Counter("PR2000"), "");
    EXPECT_EQ(WorkFilesLeft(), 0);
}

TEST_F(EmployeeSort, KeysSortByTheirBytes) {
    WriteEmployees({EmployeeRecord("1230", "A"), EmployeeRecord("123", "B"), EmployeeRecord("1229", "C"),
                    EmployeeRecord("00007", "D")});
    ASSERT_TRUE(Sort().result.ok());
    EXPECT_EQ(Keys(), (std::vector<std::string>{"00007", "1229", "123", "1230"}));
}

TEST_F(EmployeeSort, ScrambledRecordsAreToldDeletedByTheirPlainNameAndStayScrambled) {
    SetScrambleKey(BuildScrambleKey());
    SetScrambleSwitch(true);
    std::vector<tEmployee> v = {EmployeeRecord("00002", "Dvořák"_cp), DeletedEmployee(),
                                EmployeeRecord("00001", "Adam"_cp)};
    for (tEmployee& e : v) ScrambleEmployee(e);
    WriteEmployees(v);
    ASSERT_TRUE(Sort().result.ok());
    EXPECT_EQ(Bytes(Employees()), Bytes({v[2], v[0]}));
}

TEST_F(EmployeeSort, AFileOfDeletedRecordsOnlyBecomesEmpty) {
    WriteEmployees({DeletedEmployee(), DeletedEmployee()});
    ASSERT_TRUE(Sort().result.ok());
    EXPECT_EQ(Read("data/pr2000.dta"), "");
    EXPECT_EQ(table_.Count(), 0);
}

TEST_F(EmployeeSort, AFailedSortLeavesTheFileAndNoWriteLock) {
    const std::vector<tEmployee> file = Drawn(40);
    WriteEmployees(file);
    SetCounter("PR2000", "    5");
    const EmployeeSortOutcome outcome = Sort("pr2000.dta", {.memoryBudget = 12 * 1812, .recordLimit = 20});
    ASSERT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.result.status, kSortTooManyRecords);
    EXPECT_EQ(Bytes(Employees()), Bytes(file));
    EXPECT_EQ(Counter("PR2000"), "    5");
    for (const std::string& lock : Locks()) EXPECT_EQ(lock.back(), 'R') << lock;
    EXPECT_EQ(WorkFilesLeft(), 0);
}

TEST_F(EmployeeSort, AnArchiveClearsItsOwnCounterOfAppendedRecords) {
    WriteEmployees({EmployeeRecord("00002", "B"), EmployeeRecord("00001", "A")}, "mzpr2020.dta");
    SetCounter("PR2000", "    3");
    SetCounter("MZPR2020", "    1");
    ASSERT_TRUE(Sort("mzpr2020.dta").result.ok());
    EXPECT_EQ(Keys("mzpr2020.dta"), (std::vector<std::string>{"00001", "00002"}));
    EXPECT_EQ(Counter("MZPR2020"), "");
    EXPECT_EQ(Counter("PR2000"), "    3");
}

TEST_F(EmployeeSort, WaitsWhileAnotherStationHoldsTheFile) {
    WriteEmployees({EmployeeRecord("00002", "B"), DeletedEmployee()});
    OtherStationHolds("PR2000.DTA", 'R');
    EXPECT_FALSE(Sort().ran);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"00002", "00000"}));
    OtherStationEnds();
}

std::vector<std::string> ItemKeys(const std::vector<tStandingItem>& v) {
    std::vector<std::string> out;
    for (const tStandingItem& i : v) out.push_back(ItemSortKey(i.personalNo.view(), i.key, i.sequence));
    return out;
}

TEST_F(EmployeeSort, TheItemsOfADeletedEmployeeGoAndZeroItemsOfOthersStay) {
    // A deduction kept at 0 on purpose (key 57) stays; so does the zero
    // item of an employee not deleted.
    WriteFile<tStandingItem>("PS.dta", {Item("00001", 57, 0, 0), Item("00002", 220, 0, 129.5L),
                                        Item("00002", 57, 1, 300), Item("00003", 66, 0, 0),
                                        Item("00004", 10, 0, 5, "-----"), Item("00001", 20, 0, 40)});
    EXPECT_EQ(DropEmployeeItems(EmployeeSortJob::StandingItems, "00002", kSmallMemory), 2);
    EXPECT_EQ(ItemKeys(ReadFile<tStandingItem>("PS.dta")),
              (std::vector<std::string>{"0000102000", "0000105700", "0000306600"}));
    EXPECT_EQ(DropEmployeeItems(EmployeeSortJob::StandingItems, "00009", kSmallMemory), 0);
    EXPECT_TRUE(Locks().empty());
}

TEST_F(EmployeeSort, ItemFilesAreThePlainSortOfTheirKeptRecords) {
    // 3,000 items in a budget of 200: many runs and merge passes.
    std::mt19937 random(11);
    std::vector<tStandingItem> items;
    for (int i = 0; i < 3000; ++i)
        items.push_back(Item(std::to_string(10000 + random() % 50), static_cast<std::uint16_t>(random() % 1200),
                             static_cast<std::uint8_t>(random() % 3), i, i % 7 == 0 ? "-----" : "00010"));
    WriteFile("PS.dta", items);
    ASSERT_TRUE(CompactItemFile(EmployeeSortJob::StandingItems, {.memoryBudget = 200 * 21}).ok());
    std::vector<tStandingItem> expected;
    std::copy_if(items.begin(), items.end(), std::back_inserter(expected),
                 [](const tStandingItem& i) { return i.costCentre.view() != "-----"; });
    std::stable_sort(expected.begin(), expected.end(), [](const tStandingItem& a, const tStandingItem& b) {
        return ItemSortKey(a.personalNo.view(), a.key, a.sequence) < ItemSortKey(b.personalNo.view(), b.key, b.sequence);
    });
    const std::vector<tStandingItem> sorted = ReadFile<tStandingItem>("PS.dta");
    ASSERT_EQ(sorted.size(), expected.size());
    EXPECT_EQ(0, std::memcmp(sorted.data(), expected.data(), sorted.size() * sizeof(tStandingItem)));
}

TEST_F(EmployeeSort, AccountsOfADeletedEmployeeGo) {
    tDeductionAccount d{};
    auto deduction = [&d](const std::string& pno, std::uint16_t key) {
        d.personalNo = pno;
        d.key = key;
        d.bankAccount = "123-456";
        return d;
    };
    WriteFile<tDeductionAccount>("PSK.dta", {deduction("00002", 57), deduction("00001", 64), deduction("00002", 66)});
    EXPECT_EQ(DropEmployeeItems(EmployeeSortJob::DeductionAccounts, "00002"), 2);
    const auto deductions = ReadFile<tDeductionAccount>("PSK.dta");
    ASSERT_EQ(deductions.size(), 1u);
    EXPECT_EQ(deductions[0].personalNo.str(), "00001");

    auto payout = [](const std::string& pno) {
        tPayoutAccount a{};
        a.personalNo = pno;
        a.account = "19-2000145399";
        return a;
    };
    WriteFile<tPayoutAccount>("MZKONTA.dta", {payout("00003"), payout("00002"), payout("00001")});
    EXPECT_EQ(DropEmployeeItems(EmployeeSortJob::PayoutAccounts, "00002"), 1);
    std::vector<std::string> left;
    for (const tPayoutAccount& a : ReadFile<tPayoutAccount>("MZKONTA.dta")) left.push_back(a.personalNo.str());
    EXPECT_EQ(left, (std::vector<std::string>{"00001", "00003"}));
    // The last employee's accounts gone: the file is empty.
    EXPECT_EQ(DropEmployeeItems(EmployeeSortJob::DeductionAccounts, "00001"), 1);
    EXPECT_EQ(Read("data/PSK.dta"), "");
}

}  // namespace
}  // namespace zido::testing
