// The accessor of the cumulative payroll record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "closing/CumulativeTransfer.h"
#include "closing/MzNar.h"
#include "closing/tests/closing_fixture.h"
#include "employees/Holidays.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"

namespace zido::testing {
namespace {

class Accessor : public ClosingTest {
protected:
    long double At(int month, int key) { return std::as_const(fMzNar()).Table().At(month, key); }
};

TEST_F(Accessor, LoadsOneEmployeesYearFromTheSortedRecordAndItsAppendedTail) {
    std::vector<tCumulativeItem> items = {
        Item("00012", 101, 1, 100), Item("00012", 101, 2, 200),
        Item("1234", 101, 1, 11), Item("1234", 0, 3, 98),  // key 0: no place in a load
        Item("1234", 2, 3, 12), Item("1234", 2, 3, 13),     // a later item of a month and key counts
        Item("1234", 401, 3, 99), Item("1234", 5, 13, 97),  // no place in a load either
        Item("12345", 101, 1, 55), Item("12345", 102, 12, 56),
    };
    // Items a correction appended after the sort, out of order.
    items.push_back(Item("00012", 101, 2, 222));
    items.push_back(Item("1234", 43, 7, 8));
    WriteData("mlnar.dta", Bytes(items));
    JobSetIn(DataPath(""), "MLNAR", "    2");

    TfMzNar& nar = fMzNar();
    for (const Status& s : nar.OpenList("mlnar.dta")) EXPECT_TRUE(s.ok()) << s.error();
    nar.Table().At(3, 401) = 7;
    nar.Table().At(3, 0) = 6;
    struct Case {
        std::string pn;
        std::map<std::pair<int, int>, long double> amounts;  // (month, key) -> amount; all others 0
    } cases[] = {
        {"1234", {{{1, 101}, 11}, {{3, 2}, 13}, {{7, 43}, 8}}},
        {"12345", {{{1, 101}, 55}, {{12, 102}, 56}}},
        {"00012", {{{1, 101}, 100}, {{2, 101}, 222}}},
        {"123", {}},
        {"99999", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pn);
        ASSERT_TRUE(nar.LoadEmployee(c.pn).ok());
        EXPECT_EQ(nar.CurrentPersonalNo(), c.pn);
        for (int month = 1; month <= 12; ++month)
            for (int key = 1; key <= 400; ++key) {
                auto it = c.amounts.find({month, key});
                EXPECT_EQ(At(month, key), it == c.amounts.end() ? 0 : it->second) << month << "/" << key;
            }
        // Key 0 and keys 401 to 500 are the caller's.
        EXPECT_EQ(At(3, 401), 7);
        EXPECT_EQ(At(3, 0), 6);
    }
    // A record appended by another station meanwhile is seen at the next load.
    items.push_back(Item("12345", 101, 4, 44));
    WriteData("mlnar.dta", Bytes(items));
    JobSetIn(DataPath(""), "MLNAR", "    3");
    ASSERT_TRUE(nar.LoadEmployee("12345").ok());
    EXPECT_EQ(At(4, 101), 44);
    nar.Finish();
}

// A record of many employees, sorted as the record keeps it, with a few
// items appended after the sort; loads compared with the items of the file
// taken one by one (the later of one month and key counts).
class EveryEmployee : public Accessor {
protected:
    void SetUp() override {
        Accessor::SetUp();
        // Employees of 0 to 70 items (more than one read takes at first,
        // after one of few), numbers that begin others' ("0001" and
        // "00010"), every fifth number missing.
        for (int i = 1; i <= 60; ++i) {
            if (i % 5 == 0) continue;
            char pn[6];
            std::snprintf(pn, sizeof pn, "%05d", i);
            const int n = i == 7 ? 70 : i % 11;
            for (int k = 0; k < n; ++k) items.push_back(Item(pn, 1 + k * 5 % 400, 1 + k % 12, i * 1000 + k));
        }
        items.push_back(Item("0001", 101, 1, 11));
        items.push_back(Item("0001", 102, 2, 12));
        items.push_back(Item("abc", 3, 4, 5));  // upper-cased in the order
        std::stable_sort(items.begin(), items.end(), [](const tCumulativeItem& a, const tCumulativeItem& b) {
            return CumulativeOrderText(a) < CumulativeOrderText(b);
        });
        items.push_back(Item("00003", 101, 1, 31));
        items.push_back(Item("00007", 4, 6, 77));
        WriteData("mlnar.dta", Bytes(items));
        JobSetIn(DataPath(""), "MLNAR", "    2");
        for (const Status& s : fMzNar().OpenList("mlnar.dta")) EXPECT_TRUE(s.ok()) << s.error();
    }
    void TearDown() override {
        fMzNar().Finish();
        Accessor::TearDown();
    }
    // Loads the employee and compares the whole table with the file's items.
    void ExpectLoaded(const std::string& pn) {
        SCOPED_TRACE(pn);
        std::map<std::pair<int, int>, long double> want;
        for (const tCumulativeItem& it : items) {
            const int month = it.month, key = it.key;
            if (it.personalNo.view() == pn && month >= 1 && month <= 12 && key >= 1 && key <= 400)
                want[{month, key}] = static_cast<long double>(it.amount);
        }
        ASSERT_TRUE(fMzNar().LoadEmployee(pn).ok());
        int wrong = 0;
        for (int month = 1; month <= 12; ++month)
            for (int key = 1; key <= 400; ++key) {
                auto w = want.find({month, key});
                if (At(month, key) != (w == want.end() ? 0 : w->second)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
    // Another station's change of the items in the file itself, at once.
    void ChangeInPlace() {
        std::fstream f(dir_ / "data" / "mlnar.dta", std::ios::binary | std::ios::in | std::ios::out);
        const std::string bytes = Bytes(items);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::size_t FirstOf(const std::string& pn) const {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].personalNo.view() == pn) return i;
        ADD_FAILURE() << pn;
        return 0;
    }

    std::vector<tCumulativeItem> items;
};

TEST_F(EveryEmployee, InTheOrderOfTheFileBackwardsAndAtRandom) {
    std::vector<std::string> numbers;
    for (int i = 1; i <= 61; ++i) {
        char pn[6];
        std::snprintf(pn, sizeof pn, "%05d", i);
        numbers.push_back(pn);
        if (i == 1) numbers.push_back("0001");
    }
    numbers.push_back("abc");
    auto loadAll = [&] {
        for (const std::string& pn : numbers) ExpectLoaded(pn);
        for (auto pn = numbers.rbegin(); pn != numbers.rend(); ++pn) ExpectLoaded(*pn);
        for (const char* pn : {"00031", "00002", "00003", "00003", "0001", "00010", "00011", "", "00060", "00007", "00008"})
            ExpectLoaded(pn);
    };
    loadAll();
    // The same in a run's view, where what was read serves the next loads.
    const tRecordTable::ReadAhead run = fMzNar().ReadInSequence();
    loadAll();
}

TEST_F(EveryEmployee, ARunsViewOverMoreRowsThanOneRead) {
    // Some 6,600 sorted rows (reads of some 3,100 rows end inside an
    // employee's items) and the appended items.
    items.clear();
    std::vector<std::string> numbers;
    for (int i = 1; i <= 600; ++i) {
        char pn[6];
        std::snprintf(pn, sizeof pn, "%05d", i);
        numbers.push_back(pn);
        for (int k = 0; k < 1 + i % 21; ++k) items.push_back(Item(pn, 1 + k * 7 % 400, 1 + k % 12, i * 100 + k));
    }
    std::stable_sort(items.begin(), items.end(), [](const tCumulativeItem& a, const tCumulativeItem& b) {
        return CumulativeOrderText(a) < CumulativeOrderText(b);
    });
    items.push_back(Item("00300", 5, 5, 55));
    WriteData("mlnar.dta", Bytes(items));
    JobSetIn(DataPath(""), "MLNAR", "    1");
    for (const Status& s : fMzNar().OpenList("mlnar.dta")) EXPECT_TRUE(s.ok()) << s.error();
    const tRecordTable::ReadAhead run = fMzNar().ReadInSequence();
    for (const std::string& pn : numbers) ExpectLoaded(pn);
    for (const char* pn : {"00599", "00002", "00300", "00301", "00150"}) ExpectLoaded(pn);
}

TEST_F(EveryEmployee, InARunsViewTheFileIsAsItWasAtTheFirstLoad) {
    std::vector<tCumulativeItem> asItWas = items;
    {
        const tRecordTable::ReadAhead run = fMzNar().ReadInSequence();
        ExpectLoaded("00006");
        // Another station changes the next employee's items in place and
        // appends one: the run goes on with the file as it was.
        items[FirstOf("00007")].amount = 123456;
        items.push_back(Item("00007", 9, 9, 99));
        ChangeInPlace();
        JobSetIn(DataPath(""), "MLNAR", "    3");
        std::swap(items, asItWas);  // compared with the file as it was
        ExpectLoaded("00007");
        ExpectLoaded("00003");
        std::swap(items, asItWas);
    }
    // The next load after the run sees the change.
    ExpectLoaded("00007");
    EXPECT_EQ(At(9, 9), 99);

    // The accessor's own write ends the view: the load after it sees what
    // it wrote.
    const tRecordTable::ReadAhead run = fMzNar().ReadInSequence();
    ExpectLoaded("00006");
    const std::size_t at = FirstOf("00008");
    items[at].amount = 808;
    ASSERT_TRUE(fMzNar().Records().Write(static_cast<std::int32_t>(at + 1), RecordBytes(items[at])).ok());
    ExpectLoaded("00008");
}

TEST_F(EveryEmployee, SeesWhatAnotherStationChangedBetweenTwoLoads) {
    ExpectLoaded("00006");
    // The next employee's items are changed in place, and an item appended,
    // after the load of the one before: the next load in order sees both.
    items[FirstOf("00007")].amount = 123456;
    items[FirstOf("00007") + 3].amount = 654321;
    items.push_back(Item("00007", 9, 9, 99));
    ChangeInPlace();
    JobSetIn(DataPath(""), "MLNAR", "    3");
    ExpectLoaded("00007");
    EXPECT_EQ(At(9, 9), 99);
    ExpectLoaded("00008");

    // A record sorted anew put in the file's place between two loads: the
    // following employee is searched for in the new file.
    items.push_back(Item("00009", 2, 2, 22));
    std::stable_sort(items.begin(), items.end(), [](const tCumulativeItem& a, const tCumulativeItem& b) {
        return CumulativeOrderText(a) < CumulativeOrderText(b);
    });
    const std::filesystem::path path = dir_ / "data" / "mlnar.dta", beside = dir_ / "data" / "mlnar.new";
    Write("data/mlnar.new", Bytes(items));
    std::filesystem::rename(beside, path);
    JobSetIn(DataPath(""), "MLNAR", "");
    ExpectLoaded("00009");
    EXPECT_EQ(At(2, 2), 22);
    ExpectLoaded("00011");
}

TEST_F(EveryEmployee, TheNextUseReadsTheFileAnotherWriterLeft) {
    ExpectLoaded("00012");
    fMzNar().Finish();
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(FirstOf("00013")));
    items.resize(items.size() - 2);  // the appended items taken in by a sort
    WriteData("mlnar.dta", Bytes(items));
    JobSetIn(DataPath(""), "MLNAR", "");
    for (const Status& s : fMzNar().OpenList("mlnar.dta")) EXPECT_TRUE(s.ok()) << s.error();
    for (const char* pn : {"00012", "00013", "00014", "00003"}) ExpectLoaded(pn);
}

TEST_F(EveryEmployee, WhatACallerWroteIntoTheLoadedKeysIsGoneAtTheNextLoad) {
    ExpectLoaded("00007");
    // Written through a table kept from load to load, into a cell the last
    // load set, one it did not and one the next sets.
    tYearTable& table = fMzNar().Table();
    table.At(1, 1) = 8;
    table.At(5, 250) = 9;
    table.At(1, 6) = 10;
    ExpectLoaded("00008");
    table.At(12, 400) = 7;
    ExpectLoaded("00009");
    ExpectLoaded("00007");
}

TEST_F(EveryEmployee, AfterALoadOfMoreAppendedItemsThanTheYearHasCells) {
    // Corrections appended again and again: one cell as often as the year
    // has cells, then every cell once.
    int appended = 2;
    for (int i = 1; i <= 12 * 400; ++i, ++appended) items.push_back(Item("00013", 1, 1, i));
    for (int month = 1; month <= 12; ++month)
        for (int key = 1; key <= 400; ++key, ++appended) items.push_back(Item("00013", key, month, month * 1000 + key));
    WriteData("mlnar.dta", Bytes(items));
    char counter[16];
    std::snprintf(counter, sizeof counter, "%5d", appended);
    JobSetIn(DataPath(""), "MLNAR", counter);
    for (const char* pn : {"00013", "00014", "00013", "00007"}) ExpectLoaded(pn);
}

TEST_F(Accessor, TheEmployeeWindowsYearSumsComeFromTheRecord) {
    ScopedModules modules;
    EXPECT_EQ(YearSumOf("00001", 43), 0);  // nothing registered
    InstallCumulativeRecord();
    EXPECT_EQ(YearSumOf("00001", 43), 0);  // no record yet
    EXPECT_FALSE(Has("mlnar.dta"));
    WriteData("mlnar.dta", Bytes(std::vector{Item("00001", 2, 1, 80.5L), Item("00001", 43, 3, 8), Item("00001", 43, 9, 4),
                                             Item("00002", 43, 9, 16)}));
    EXPECT_EQ(YearSumOf("00001", 43), 12);
    EXPECT_EQ(YearSumOf("00001", 2), 80.5L);
    EXPECT_EQ(YearSumOf("00003", 43), 0);
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

// A closed year's archive as the claims of sick leave read it: the
// employee's amounts, an archive without items or without the file is not
// present, and a damaged one is a failure.
TEST_F(Accessor, AnArchivedYearForTheClaims) {
    ScopedModules modules;
    InstallCumulativeRecord();
    WriteData("Mlnr2023.dta", Bytes(std::vector<tCumulativeItem>{Item("00012", 90, 3, 25000), Item("00012", 5, 3, 4),
                                                                  Item("00013", 90, 3, 1)}));
    WriteData("Mlnr2022.dta", "");
    const auto* read = Modules().Find(kArchivedYearOf);
    ASSERT_NE(read, nullptr);
    Result<tArchivedYear> y = (*read)("Mlnr2023.dta", "00012");
    ASSERT_TRUE(y.ok()) << y.error();
    EXPECT_TRUE(y->present);
    EXPECT_EQ(y->At(3, 90), 25000);
    EXPECT_EQ(y->At(3, 5), 4);
    EXPECT_EQ(y->At(4, 90), 0);
    for (const char* archive : {"Mlnr2022.dta", "Mlnr2021.dta"}) {
        Result<tArchivedYear> none = (*read)(archive, "00012");
        ASSERT_TRUE(none.ok()) << archive;
        EXPECT_FALSE(none->present) << archive;
    }
    WriteData("Mlnr2020.dta", "short");
    EXPECT_FALSE((*read)("Mlnr2020.dta", "00012").ok());
}

}  // namespace
}  // namespace zido::testing
