// The removal of the leavers of a year: who goes, what of theirs goes with
// them and what stays, and that a refused lock or a failed write changes
// nothing. The files are spelled on disk as an older installation left
// them ("Ps.dta", "Mzkonta.dta"), and keep their names.
#include "employees/Leavers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "employee_fixture.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"

namespace zido::testing {
namespace {

tEmployee Leaver(const std::string& pno, const std::string& leaveDate) {
    tEmployee e = EmployeeRecord(pno, "Pracovník "_cp + pno);
    e.leaveDate = leaveDate;
    return e;
}

tDeductionAccount Deduction(const std::string& pno) {
    tDeductionAccount d{};
    d.personalNo = pno;
    d.key = 57;
    d.bankAccount = "123-456";
    return d;
}

tPayoutAccount Payout(const std::string& pno) {
    tPayoutAccount a{};
    a.personalNo = pno;
    a.account = "19-2000145399";
    return a;
}

class Leavers : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        WriteEmployees({Leaver("00001", "01012025"), Leaver("00002", "31122025"), Leaver("00003", "01012026"),
                        Leaver("00004", "00000000"), Leaver("00005", "        "), DeletedEmployee()});
        WriteFile<tStandingItem>("Ps.dta", {Item("00001", 220, 0, 500), Item("00001", 57, 0, 300),
                                            Item("00003", 220, 0, 100), Item("00005", 101, 0, 50)});
        WriteFile<tDeductionAccount>("PSK.dta", {Deduction("00002"), Deduction("00003")});
        WriteFile<tPayoutAccount>("Mzkonta.dta", {Payout("00001"), Payout("00002"), Payout("00004")});
        SetCounter("PR2000", "    2");
    }
    void TearDown() override {
        table_.Close();
        EmployeeTest::TearDown();
    }
    Result<LeaversRemoved> Remove(std::string_view year, const EmployeeSortOptions& o = {}) {
        table_.Open("pr2000.dta", {.recordSize = sizeof(tEmployee), .counter = true});
        return RemoveLeaversOfYear(table_, year, o);
    }
    // The removal as another station makes it, on the employees it opens.
    static Result<LeaversRemoved> RemoveInATableOfItsOwn(std::string_view year) {
        tRecordTable t;
        t.Open("pr2000.dta", {.recordSize = sizeof(tEmployee), .counter = true});
        Result<LeaversRemoved> r = RemoveLeaversOfYear(t, year);
        t.Close();
        return r;
    }
    std::string AllFiles() const {
        return Read("data/pr2000.dta") + "|" + Read("data/Ps.dta") + "|" + Accounts();
    }
    std::string Accounts() const { return Read("data/PSK.dta") + "|" + Read("data/Mzkonta.dta"); }
    // The names of the record files, as the folder spells them.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data"))
            if (entry.path().extension() == ".dta") names.insert(entry.path().filename().string());
        return names;
    }
    template <class T>
    std::vector<std::string> PersonalNos(const std::string& file) const {
        std::vector<std::string> out;
        for (const T& r : ReadFile<T>(file)) out.push_back(r.personalNo.str());
        return out;
    }
    void ExpectNoNewFiles() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data"))
            EXPECT_NE(entry.path().extension(), ".NEW") << entry.path();
    }

    tRecordTable table_;
};

TEST(LeaversYear, WhoLeftInTheYear) {
    struct Case { const char* leave; const char* year; bool left; };
    for (const Case& c : {Case{"01012025", "2025", true}, Case{"31122025", "2025", true}, Case{"01012026", "2025", false},
                          Case{"00000000", "0000", false}, Case{"        ", "    ", false}, Case{"        ", "", false},
                          Case{"15062025", "25", false}, Case{"15062025", "2025 ", false}}) {
        tEmployee e = BlankEmployee();
        e.leaveDate = c.leave;
        EXPECT_EQ(LeftInYear(e, c.year), c.left) << c.leave << " '" << c.year << "'";
    }
}

TEST_F(Leavers, TheLeaversOfTheYearGoWithTheirItemsAndNobodyElseTheirAccountsStay) {
    const std::string accounts = Accounts();
    const std::set<std::string> names = Names();
    const Result<LeaversRemoved> r = Remove("2025");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value().employees, 2);
    EXPECT_EQ(r.value().standingItems, 2);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"00003", "00004", "00005"}));
    EXPECT_EQ(PersonalNos<tStandingItem>("Ps.dta"), (std::vector<std::string>{"00003", "00005"}));
    // The ones who stay keep every byte.
    EXPECT_EQ(ReadFile<tStandingItem>("Ps.dta")[0].amount.value(), 100);
    // The deduction and payout accounts of the leavers 00001 and 00002 stay,
    // and every file keeps its name.
    EXPECT_EQ(Accounts(), accounts);
    EXPECT_EQ(Names(), names);
    EXPECT_EQ(Counter("PR2000"), "");
    EXPECT_EQ(table_.Count(), 3);
    ExpectNoNewFiles();
}

TEST_F(Leavers, AYearThatMatchesNobodyChangesNothing) {
    const std::string before = AllFiles();
    for (const char* year : {"", "0000", "    ", "20", "2030"}) {
        const Result<LeaversRemoved> r = Remove(year);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value().employees, 0);
        EXPECT_EQ(AllFiles(), before) << year;
    }
    EXPECT_EQ(Counter("PR2000"), "    2");
}

// A file whose new copy cannot be written (here the standing items, too
// many for the record limit) leaves every file as it was, also the one
// whose new copy was already written.
TEST_F(Leavers, AFailedWriteLeavesEveryFileAsItWas) {
    WriteFile<tStandingItem>("Ps.dta", std::vector<tStandingItem>(6, Item("00003", 220, 0, 100)));
    const std::string before = AllFiles();
    const Result<LeaversRemoved> r = Remove("2025", {.recordLimit = 5});
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("nebyli zrušeni"_cp), std::string::npos) << r.error();
    EXPECT_EQ(AllFiles(), before);
    EXPECT_EQ(Counter("PR2000"), "    2");
    ExpectNoNewFiles();
}

// This station holds the standing items; station 02, a process of its
// own, is refused before it changes any file.
TEST_F(Leavers, AFileHeldByAnotherStationStopsItBeforeAnyChange) {
    const std::string before = AllFiles();
    ASSERT_EQ(LockDataFile(DataPath("PS.dta"), "R"), LockResult::Granted);
    const int code = RunAsStation02([&] {
        const Result<LeaversRemoved> r = RemoveInATableOfItsOwn("2025");
        if (r.ok()) return 1;
        return r.error().find("PS.dta") != std::string::npos ? 0 : 2;
    });
    UnlockDataFile(DataPath("PS.dta"));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(AllFiles(), before);
    ExpectNoNewFiles();
}

// The refusal names the file by its name, whatever the data folder's
// spelling, and the station that holds it whole, with nothing of the
// holder's blank name left to break its line.
TEST_F(Leavers, TheRefusalNamesTheFileAndItsHolderOnOneLine) {
    for (const std::string name : {"pr2000.dta", "PS.dta"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(LockDataFile(DataPath(name), "R"), LockResult::Granted);
        const int code = RunAsStation02([&] {
            const Result<LeaversRemoved> r = RemoveInATableOfItsOwn("2025");
            if (r.ok()) return 1;
            const std::string& said = r.error();
            const std::size_t close = said.find(')');
            return said.starts_with("Soubor "_cp + name + " užívá jiný uživatel (R 01"_cp) &&
                           said.ends_with("), pracovníci nebyli zrušeni."_cp) && close != std::string::npos &&
                           said[close - 1] != ' '
                       ? 0
                       : 2;
        });
        UnlockDataFile(DataPath(name));
        EXPECT_EQ(code, 0);
    }
}

}  // namespace
}  // namespace zido::testing
