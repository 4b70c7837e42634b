// The fixed wage of the working-time account: the figures of one employee,
// the months of the two cumulative years, the report "mzkpd_fix", the
// refusals, the results written into the employees (and nothing else of
// them), a second station's edit kept, and the window from the main
// window's menu.
#include "worktime/MZFIX_kpd.h"

#include <gtest/gtest.h>


#include "app/shell/Prog_submenus.h"
#include "employees/EmployeeScramble.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "registers/CodeListLookup.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/scramble.h"
#include "services/common/tests/delivered_law.h"
#include "services/common/tests/other_station.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"
#include "services/records/CumulativeItem.h"
#include "ui/base/Handovers.h"
#include "worktime/MzHM_KPD.h"
#include "worktime/tests/kpd_listing.h"

namespace zido::testing {
namespace {

using forms::FunctionKey;
using forms::kVkDown;
using forms::kVkEscape;

// 300 000 over 1 800 hours at 8 hours a day and 80 %: 166.67 an hour,
// 1 333.33 a day, 28 986.67 a month and a fixed wage of 23 190. The month
// is five days a week of the legal table's 4.348 weeks (labour code §
// 356(2)); the floor of 80 % is the table's too (§ 120(1)).
TEST(FixedWageFigures, OneEmployee) {
    const LegalYears& law = DeliveredLegalTable();
    const long double weeks = law.Value("weeksPerMonth", 2025);
    ASSERT_EQ(weeks, 4.348);
    ASSERT_EQ(law.Value("wtaFixedWageMinRate", 2025), 0.8);
    struct Case {
        const char* what;
        long double gross, hours, dailyHours, percent, weeksPerMonth;
        long double perMonth, fixed;
        bool computed;
    } const cases[] = {
        {"the average of a year", 300000, 1800, 8, 80, weeks, 28986.67L, 23190, true},
        {"no daily hours count as 8", 300000, 1800, 0, 80, weeks, 28986.67L, 23190, true},
        {"six hours a day", 300000, 1800, 6, 85, weeks, 21740, 18479, true},
        // A fraction below a heller rounds up a whole crown: never below
        // the floor.
        {"rounded up", 20000.005L, 1, 1, 100, 0.2L, 20000.005L, 20001, true},
        {"no hours: not computed", 300000, 0, 8, 80, weeks, 0, 0, false},
        {"no income: not computed", 0, 1800, 8, 80, weeks, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tFixedWageFigures f = ComputeFixedWage(c.gross, c.hours, c.dailyHours, c.percent, c.weeksPerMonth);
        EXPECT_EQ(f.computed, c.computed);
        EXPECT_NEAR(static_cast<double>(f.perMonth), static_cast<double>(c.perMonth), 0.005);
        EXPECT_EQ(f.fixed, c.fixed);
    }
}

// An item of a year's cumulative record.
tCumulativeItem YearItem(const std::string& pno, int key, int month, long double amount) {
    tCumulativeItem i{};
    i.personalNo = pno;
    i.key = static_cast<std::uint16_t>(key);
    i.month = static_cast<std::uint8_t>(month);
    i.amount = amount;
    i.costCentre = "00010";
    return i;
}

tEmployee OnAccount(const std::string& pno, const std::string& name, int method, long double dailyHours,
                    long double fixed) {
    tEmployee e = EmployeeRecord(pno, name);
    e.grossMethod = static_cast<std::uint8_t>(method);
    e.dailyHours = dailyHours;
    e.wtaBalance = fixed;
    e.basePay = 100;
    e.leaveDate = "00000000";
    return e;
}

class FixedWage : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallLegalTable();
        // Keys: 2 the hours; 34 counts but is below the income keys; 101
        // and 150 (class 2) count; 102 does not.
        tSheetKey hours = SheetKey("002", "Odpracované hodiny"_cp);
        tSheetKey k34 = SheetKey("034", "Nízký klíč"_cp);
        k34.inHolidayAverage = "1";
        tSheetKey k101 = SheetKey("101", "Základní mzda"_cp);
        k101.inHolidayAverage = "1";
        tSheetKey k102 = SheetKey("102", "Odměna"_cp);
        tSheetKey k150 = SheetKey("150", "Prémie"_cp);
        k150.inHolidayAverage = "2";
        WriteFile<tSheetKey>("CI60.DTA", {hours, k34, k101, k102, k150});
        // 00001 on the account (fixed wage 20 000 so far); 00002 is not;
        // 00003 on the account without hours (21 000 so far); 00004 on the
        // account without daily hours.
        WriteEmployees({OnAccount("00001", "Adamová Jana"_cp, 6, 8, 20000),
                        OnAccount("00002", "Beneš Petr"_cp, 5, 8, 0),
                        OnAccount("00003", "Černý Jan"_cp, 6, 8, 21000),
                        OnAccount("00004", "Dvořák Karel"_cp, 6, 0, 0)});
        WriteFile<tCumulativeItem>(
            "Mlnr2024.dta",
            {YearItem("00001", 101, 3, 100000), YearItem("00001", 2, 3, 600), YearItem("00001", 101, 6, 100000),
             YearItem("00001", 2, 6, 600), YearItem("00001", 34, 6, 5000), YearItem("00001", 102, 6, 7000),
             YearItem("00001", 150, 12, 100000), YearItem("00001", 2, 12, 600),
             YearItem("00002", 101, 5, 30000), YearItem("00002", 2, 5, 160),
             YearItem("00003", 101, 8, 30000),
             YearItem("00004", 101, 9, 40000), YearItem("00004", 2, 9, 160),
             YearItem("00009", 101, 9, 40000), YearItem("00009", 2, 9, 160)});
        WriteFile<tCumulativeItem>("Mlnr2025.dta", {YearItem("00001", 101, 2, 50000), YearItem("00001", 2, 2, 300),
                                                    YearItem("00001", 101, 7, 99999), YearItem("00001", 2, 7, 1)});
        WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("NR", "05", "2025", 'P')});
    }
    void TearDown() override {
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    std::vector<long double> FixedWages() {
        std::vector<long double> out;
        for (const tEmployee& e : Employees()) out.push_back(e.wtaBalance);
        return out;
    }
};

// Start month 1: the twelve months of the year before; start month 5:
// May to December of it and January to April of the start year. 00001 is
// computed from the keys 101 and 150 (34 is below the income keys, 102
// does not count for the average); 00003 has no hours and keeps his fixed
// wage, listed as not computed; 00004 has no daily hours and is computed
// with 8; 00002 is not on the account and 00009 is not an employee.
TEST_F(FixedWage, TheTwoYearsAndTheReport) {
    struct Case {
        std::string month, percent;
        std::string expected;
        std::vector<long double> fixed;
        std::vector<std::string> messages;
    } const cases[] = {
        {"1", "80   ", "mzkpd_fix_january.expected", {23190, 0, 21000, 34784}, {}},
        {"05", "75", "mzkpd_fix_may.expected", {23190, 0, 21000, 34784},
         {"Procento pro výpočet fixní mzdy je menší než 80% (to nepovoluje Zákoník práce), budu počítat 80% !!!"_cp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        messages_.clear();
        WriteEmployees({OnAccount("00001", "Adamová Jana"_cp, 6, 8, 20000),
                        OnAccount("00002", "Beneš Petr"_cp, 5, 8, 0),
                        OnAccount("00003", "Černý Jan"_cp, 6, 8, 21000),
                        OnAccount("00004", "Dvořák Karel"_cp, 6, 0, 0)});
        const std::vector<tEmployee> before = Employees();
        bool reported = false;
        const Status s = RunFixedWage({c.month, "2025", c.percent, true}, &reported);
        ASSERT_TRUE(s) << s.error();
        EXPECT_TRUE(reported);
        ExpectKpdListing(Read("mzkpd_fix.TXT"), c.expected);
        EXPECT_EQ(FixedWages(), c.fixed);
        EXPECT_EQ(messages_.messages(), c.messages);
        // Nothing but the fixed wage changed.
        std::vector<tEmployee> after = Employees();
        for (std::size_t i = 0; i < after.size(); ++i) after[i].wtaBalance = before[i].wtaBalance;
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(after.data()), after.size() * sizeof(tEmployee)),
                  std::string_view(reinterpret_cast<const char*>(before.data()), before.size() * sizeof(tEmployee)));
    }
    // "NE" lists and writes nothing.
    WriteEmployees({OnAccount("00001", "Adamová Jana"_cp, 6, 8, 20000)});
    const std::string employees = Read("data/pr2000.dta");
    ASSERT_TRUE(RunFixedWage({"1", "2025", "80", false}));
    EXPECT_EQ(Read("data/pr2000.dta"), employees);
    EXPECT_TRUE(Locks().empty());
}

// The refusals: nothing written, no report.
TEST_F(FixedWage, TheRefusals) {
    const std::string employees = Read("data/pr2000.dta");
    struct Case {
        const char* what;
        std::function<void()> set;
        std::string month;
        std::string message;
    } const cases[] = {
        {"a restore not finished", [&] { JobSetIn(DataPath(""), "MZCOPYOK", "D"); }, "1",
         "Není dokončena obnova mezd z kopie"_cp},
        {"a month closing under way",
         [&] { WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("NR", "05", "2025", 'K')}); }, "1",
         "Je rozpracován přenos mezd do nárustu. Dokončete jej."_cp},
        {"a net-wage run under way",
         [&] { WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "05", "2025", 'C')}); }, "1",
         "Jsou ropracovány čisté mzdy. Dokončete je"_cp},
        {"the second year missing", [&] { std::filesystem::remove(dir_ / "data" / "Mlnr2025.dta"); }, "5",
         "Nejsou data pro výpočet mzdy."_cp},
        {"the first year empty", [&] { WriteFile<tCumulativeItem>("Mlnr2024.dta", {}); }, "1",
         "Nejsou data pro výpočet mzdy."_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        bool reported = true;
        const Status s = RunFixedWage({c.month, "2025", "80", true}, &reported);
        EXPECT_EQ(s.error(), c.message);
        EXPECT_FALSE(reported);
        EXPECT_FALSE(Exists("mzkpd_fix.TXT"));
        EXPECT_EQ(Read("data/pr2000.dta"), employees);
        EXPECT_TRUE(Locks().empty());
        JobSetIn(DataPath(""), "MZCOPYOK", "");
        WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("NR", "05", "2025", 'P')});
    }
    // Nothing in the months of the period: the single line.
    WriteFile<tCumulativeItem>("Mlnr2024.dta", {YearItem("00001", 101, 3, 1)});
    WriteFile<tCumulativeItem>("Mlnr2025.dta", {YearItem("00001", 101, 7, 1)});
    ASSERT_TRUE(RunFixedWage({"5", "2025", "80", true}));
    EXPECT_EQ(ListingLines(Read("mzkpd_fix.TXT")), std::vector<std::string>{"Nejsou data"});
}

// The scrambled personal fields stay scrambled: only the fixed wage is
// written into the record as it is stored.
TEST_F(FixedWage, ScrambledRecordsKeepTheirBytes) {
    SetScrambleSwitch(true);
    tEmployee stored = OnAccount("00001", "Adamová Jana"_cp, 6, 8, 20000);
    ScrambleEmployee(stored);
    WriteEmployees({stored});
    ASSERT_TRUE(RunFixedWage({"1", "2025", "80", true}));
    SetScrambleSwitch(false);
    tEmployee expected = stored;
    expected.wtaBalance = 23190;
    EXPECT_EQ(Read("data/pr2000.dta"), std::string(reinterpret_cast<const char*>(&expected), sizeof expected));
}

// Station 02 has the employees open and changes 00001 while the run waits
// for its write lock: the run writes the fixed wage into the record as
// station 02 left it.
TEST_F(FixedWage, AnEditOfAnotherStationIsKept) {
    OtherStation station02;
    station02.Holds(dir_ / "data", "PR2000.DTA", 'R');
    ScopedWaitRecorder waits;
    bool edited = false;
    waits.OnWait([&] {
        if (edited) return;
        edited = true;
        tEmployee e = Employees().at(0);
        e.basePay = 31000;
        std::string bytes = Read("data/pr2000.dta");
        std::memcpy(bytes.data(), &e, sizeof e);
        Write("data/pr2000.dta", bytes);
        station02.Ends(dir_ / "data");
    });
    ASSERT_TRUE(RunFixedWage({"1", "2025", "80", true}));
    EXPECT_TRUE(edited) << "the run did not wait for the employees";
    const tEmployee after = Employees().at(0);
    EXPECT_EQ(after.basePay, 31000);
    EXPECT_EQ(after.wtaBalance, 23190);
}

// "KONTO PRACOVNÍ DOBY", item 5: the window filled from the settings,
// "SPOČÍTEJ" with "ANO"; then the account's gross wages show the new fixed
// wage in the panel of the employee.
TEST_F(FixedWage, FromTheMainWindowToTheGrossWages) {
    ScopedModules modules;
    InstallSubmenuCommands();
    InstallFixedWage();
    InstallWorkingTimeGross();
    InstallCodeListLookups();
    Write("data/MZKPD_PAR.DTA", "mesz : 01\r\nrokz : 2025\r\nmesk : 12\r\nrokk : 2025\r\n");
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("HM", "05", "2025", '0')});
    WriteFile<tStandingItem>("PS.dta", {});
    auto& s = rig.script;
    s.Wait(20).DoubleClick("rbVyber5").Wait(20).Then([&] {
        EXPECT_EQ(fMZFIX_kpd().Edit1.Text(), "01");
        EXPECT_EQ(fMZFIX_kpd().Edit2.Text(), "2025");
        EXPECT_EQ(fMZFIX_kpd().Edit3.Text(), "80   ");
        EXPECT_TRUE(fMZFIX_kpd().RadioButton1.Checked());
    });
    s.Click("bpocitej").Wait(20).Key(kVkEscape);
    s.Wait(20).DoubleClick("rbVyber1").Wait(20).Key(FunctionKey(2));
    s.Wait(20).Key(FunctionKey(4)).Wait(150).Type("00001").Key(kVkDown).Wait(150).Then([&] {
        EXPECT_TRUE(s.Shows("HM-konto"));
        EXPECT_TRUE(s.Shows("100.00   23190"));  // the base pay, then the fixed wage
    });
    // The line left unsaved ("Ano" to leave it), the list and the menu left.
    s.Key(kVkEscape).Wait(20).Click("Button1").Wait(20).Key(kVkEscape).Wait(20).Key(kVkEscape);
    (*Modules().Find(handover::kWorkingTimeMenuCommand))();
    EXPECT_TRUE(s.Finished()) << s.ItemsLeft();
    EXPECT_EQ(Employees().at(0).wtaBalance, 23190);
    EXPECT_EQ(Employees().at(2).wtaBalance, 21000);
}

}  // namespace
}  // namespace zido::testing
