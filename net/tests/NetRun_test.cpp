// The run over a data folder: employees, the work file and the previous
// month's year-to-date amounts in, the payroll sheets "ml.dta" out.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>

#include "employees/EmployeeItems.h"
#include "gross/tests/month_sheet_fixture.h"
#include "net_fixture.h"
#include "net/NetSheetSort.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/message_capture.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/tests/other_station.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

// Whole employees computed by hand from the law of each year, paid in
// December (the bonus needs half the minimum wage: 9 450 / 10 400 / 11 200):
//
// 2024: social 7.1 % / employer 24.8 %, health 13.5 % (employee a third,
//       4.5 %), advance 15 % (23 % above 131 901), taxpayer credit 2 570,
//       children 1 267 + 1 860 = 3 127, agreement limit 10 000.
//  no. case            gross       social emp/er   health emp/er  base     advance  credits bonus  net
//  1   full time       40 000       2 840/ 9 920   1 800/3 600    40 000   6 000    2 570   -      31 930
//  2   two children    25 000       1 775/ 6 200   1 125/2 250    25 000   3 750    5 697   1 947  24 047
//  3   part-timer      12 000         852/ 2 976     851/1 701 (1) 12 000  1 800    2 570   -       9 676
//      (1) minimum base 18 900: 2 552 in all, the employee pays 851 + 621 (key 374) = 540 + 932
//  4   agreement       10 000 (withholding 15 %: 1 500)                                           8 500
//  5   agreement       15 000         1 065/3 720     675/1 350    15 000   2 250    -       -      11 010
//  6   pensioner       30 000       2 130/ 7 440   1 350/2 700    30 000   4 500    2 570   -      24 590
//  7   above maximum  200 000 (2 100 000 insured before: base 10 416)
//                                     740/ 2 584   9 000/18 000  200 000  35 448 (30 000 + 23 % part 5 448)
//                                                                                  2 570   -     157 382
//  8   sick pay        30 000 + 4 000 compensation (taxed, not insured)
//                                   2 130/ 7 440   1 350/2 700    34 000   5 100    2 570   -      27 990
// 2025: as 2024 but agreement limit 11 499, working pensioners do not pay 6.5 %.
//  1   full time       45 000       3 195/11 160   2 025/4 050    45 000   6 750    2 570   -      35 600
//  2   two children    30 000       2 130/ 7 440   1 350/2 700    30 000   4 500    5 697   1 197  27 717
//  3   part-timer      14 000         994/ 3 472     936/1 872    14 000   2 100    2 570   -      11 458
//      (minimum base 20 800: 918 of the difference, employee 630 + 918 = 936 + 612)
//  4   agreement       11 499 (withholding 1 724)                                                 9 775
//  5   agreement       12 000         852/ 2 976     540/1 080    12 000   1 800    -       -       8 808
//  6   pensioner       30 000         180/ 7 440   1 350/2 700    30 000   4 500    2 570   -      26 540
//  7   above maximum  100 000 (2 230 000 insured before: base 4 736)
//                                     337/ 1 175   4 500/9 000   100 000  15 000    2 570   -      82 733
//  8   sick pay        35 000 + 5 000   2 485/ 8 680   1 575/3 150    40 000   6 000    2 570   -      32 510
// 2026: agreement limit 11 999, 23 % above 146 901.
//  1   full time       50 000       3 550/12 400   2 250/4 500    50 000   7 500    2 570   -      39 270
//  2   two children    22 400       1 591/ 5 556   1 008/2 016    22 400   3 360    5 697   2 337  22 138
//  3   part-timer      15 000       1 065/ 3 720   1 008/2 016    15 000   2 250    2 570   -      12 261
//      (minimum base 22 400: 999 of the difference, employee 675 + 999 = 1 008 + 666)
//  4   agreement       11 999 (withholding 1 799)                                                10 200
//  5   agreement       12 000         852/ 2 976     540/1 080    12 000   1 800    -       -       8 808
//  6   pensioner       30 000         180/ 7 440   1 350/2 700    30 000   4 500    2 570   -      26 540
//  7   above maximum  150 000 (2 300 000 insured before: base 50 416)
//                                   3 580/12 504   6 750/13 500  150 000  22 748 (22 500 + 248)
//                                                                                  2 570   -     119 492
//  8   sick pay        40 000 + 6 000   2 840/ 9 920   1 800/3 600    46 000   6 900    2 570   -      37 030
struct HandCase {
    const char* pn;
    std::map<int, double> lines;
    std::map<int, double> keys;  // 310 311 313 314 316 320 334 336 net ...
};

struct HandYear {
    int year;
    double insuredBefore;  // key 301 of employee 7 through November
    std::vector<HandCase> cases;
};

const std::vector<HandYear>& HandYears() {
    static const std::vector<HandYear> years = {
        {2024, 2100000, {
            {"00001", {{101, 40000}, {281, 2570}}, {{310, 2840}, {311, 9920}, {313, 1800}, {314, 3600}, {316, 40000}, {320, 6000}, {334, 3430}, {385, 31930}}},
            {"00002", {{101, 25000}, {281, 2570}, {332, 3127}}, {{310, 1775}, {311, 6200}, {313, 1125}, {314, 2250}, {316, 25000}, {320, 3750}, {334, 0}, {336, 1947}, {385, 24047}}},
            {"00003", {{101, 12000}, {281, 2570}, {304, 6900}}, {{310, 852}, {311, 2976}, {313, 851}, {314, 1701}, {374, 621}, {316, 12000}, {320, 1800}, {334, 0}, {385, 9676}}},
            {"00004", {{101, 10000}}, {{187, 10000}, {317, 10000}, {321, 1500}, {310, 0}, {313, 0}, {385, 8500}}},
            {"00005", {{101, 15000}}, {{109, 15000}, {310, 1065}, {311, 3720}, {313, 675}, {314, 1350}, {316, 15000}, {320, 2250}, {334, 2250}, {385, 11010}}},
            {"00006", {{101, 30000}, {281, 2570}}, {{310, 2130}, {311, 7440}, {313, 1350}, {314, 2700}, {316, 30000}, {320, 4500}, {334, 1930}, {385, 24590}}},
            {"00007", {{101, 200000}, {281, 2570}}, {{301, 10416}, {90, 189584}, {310, 740}, {311, 2584}, {313, 9000}, {314, 18000}, {316, 200000}, {320, 30000}, {333, 5448}, {334, 32878}, {385, 157382}}},
            {"00008", {{101, 30000}, {240, 4000}, {281, 2570}}, {{310, 2130}, {311, 7440}, {313, 1350}, {314, 2700}, {316, 34000}, {320, 5100}, {334, 2530}, {385, 27990}}},
        }},
        {2025, 2230000, {
            {"00001", {{101, 45000}, {281, 2570}}, {{310, 3195}, {311, 11160}, {313, 2025}, {314, 4050}, {316, 45000}, {320, 6750}, {334, 4180}, {385, 35600}}},
            {"00002", {{101, 30000}, {281, 2570}, {332, 3127}}, {{310, 2130}, {311, 7440}, {313, 1350}, {314, 2700}, {320, 4500}, {334, 0}, {336, 1197}, {385, 27717}}},
            {"00003", {{101, 14000}, {281, 2570}, {304, 6800}}, {{310, 994}, {311, 3472}, {313, 936}, {314, 1872}, {374, 612}, {316, 14000}, {320, 2100}, {334, 0}, {385, 11458}}},
            {"00004", {{101, 11499}}, {{187, 11499}, {321, 1724}, {310, 0}, {385, 9775}}},
            {"00005", {{101, 12000}}, {{109, 12000}, {310, 852}, {311, 2976}, {313, 540}, {314, 1080}, {316, 12000}, {320, 1800}, {334, 1800}, {385, 8808}}},
            {"00006", {{101, 30000}, {281, 2570}}, {{310, 180}, {311, 7440}, {313, 1350}, {314, 2700}, {320, 4500}, {334, 1930}, {385, 26540}}},
            {"00007", {{101, 100000}, {281, 2570}}, {{301, 4736}, {90, 95264}, {310, 337}, {311, 1175}, {313, 4500}, {314, 9000}, {320, 15000}, {333, 0}, {334, 12430}, {385, 82733}}},
            {"00008", {{101, 35000}, {240, 5000}, {281, 2570}}, {{310, 2485}, {311, 8680}, {313, 1575}, {314, 3150}, {316, 40000}, {320, 6000}, {334, 3430}, {385, 32510}}},
        }},
        {2026, 2300000, {
            {"00001", {{101, 50000}, {281, 2570}}, {{310, 3550}, {311, 12400}, {313, 2250}, {314, 4500}, {320, 7500}, {334, 4930}, {385, 39270}}},
            {"00002", {{101, 22400}, {281, 2570}, {332, 3127}}, {{310, 1591}, {311, 5556}, {313, 1008}, {314, 2016}, {316, 22400}, {320, 3360}, {334, 0}, {336, 2337}, {385, 22138}}},
            {"00003", {{101, 15000}, {281, 2570}, {304, 7400}}, {{310, 1065}, {311, 3720}, {313, 1008}, {314, 2016}, {374, 666}, {316, 15000}, {320, 2250}, {334, 0}, {385, 12261}}},
            {"00004", {{101, 11999}}, {{187, 11999}, {321, 1799}, {310, 0}, {385, 10200}}},
            {"00005", {{101, 12000}}, {{109, 12000}, {310, 852}, {311, 2976}, {313, 540}, {314, 1080}, {316, 12000}, {320, 1800}, {334, 1800}, {385, 8808}}},
            {"00006", {{101, 30000}, {281, 2570}}, {{310, 180}, {311, 7440}, {313, 1350}, {314, 2700}, {320, 4500}, {334, 1930}, {385, 26540}}},
            {"00007", {{101, 150000}, {281, 2570}}, {{301, 50416}, {90, 99584}, {310, 3580}, {311, 12504}, {313, 6750}, {314, 13500}, {320, 22500}, {333, 248}, {334, 20178}, {385, 119492}}},
            {"00008", {{101, 40000}, {240, 6000}, {281, 2570}}, {{310, 2840}, {311, 9920}, {313, 1800}, {314, 3600}, {316, 46000}, {320, 6900}, {334, 4330}, {385, 37030}}},
        }},
    };
    return years;
}


class NetRunTest : public NetDataFolderTest {
protected:
    // The hand-computed employees of a year with their lines in "vse.wrk"
    // and employee 7's insured income in November's file.
    void PrepareYear(const HandYear& y) {
        std::vector<tEmployee> employees;
        std::vector<tSheetLine> work;
        for (const HandCase& hc : y.cases) {
            static const std::map<std::string, std::string> names = {
                {"00001", "Adamec Jan"}, {"00002", "Beneš Petr"_cp},    {"00003", "Cibulka Ota"},
                {"00004", "Dvořák Ivo"_cp}, {"00005", "Erben Karel"},  {"00006", "Fiala Josef"},
                {"00007", "Hora Pavel"}, {"00008", "Janda Martin"}};
            tEmployee e = NetEmployee(hc.pn, names.at(hc.pn));
            const std::string pn = hc.pn;
            if (pn == "00004" || pn == "00005") {
                e.activityKind = "11";
                e.taxMethod = 1;
            }
            if (pn == "00006") e.pension = "1 01012020";
            employees.push_back(e);
            for (auto [key, amount] : hc.lines) work.push_back(Line(hc.pn, key, amount));
        }
        Write("data/pr2000.dta", Bytes(employees));
        Write("data/vse.wrk", Bytes(work));
        const std::string yy = std::to_string(y.year).substr(2);
        Write("data/mzso11" + yy + ".dta", MonthSheetRecord("00007", "Hora Pavel", "05031985", 301, y.insuredBefore));
        run_ = TestRunContext();
        run_.currentYear = std::to_string(y.year);
        run_.currentMonth = "12";
    }

    std::map<std::string, std::map<int, double>> Sheets() const {
        std::map<std::string, std::map<int, double>> sheets;
        for (const tSheetLine& l : SheetLines(Read("data/ml.dta")))
            sheets[l.personalNo.str()][l.key] = static_cast<double>(l.amount.value());
        return sheets;
    }

    tNetRunContext run_ = TestRunContext();
};

TEST_F(NetRunTest, HandComputedEmployeesKeyByKey) {
    for (const HandYear& y : HandYears()) {
        SCOPED_TRACE(y.year);
        PrepareYear(y);
        Status s = RunNetWages(run_);
        ASSERT_TRUE(s.ok()) << s.error();
        const auto sheets = Sheets();
        for (const HandCase& hc : y.cases) {
            SCOPED_TRACE(hc.pn);
            ASSERT_TRUE(sheets.count(hc.pn));
            for (auto [key, amount] : hc.keys) EXPECT_NEAR(Key(sheets.at(hc.pn), key), amount, 0.001) << "key " << key;
        }
    }
}

// The previous month's amounts of an employee are found by personal number
// or, under another number, by the name and the birth date.
TEST_F(NetRunTest, YearToDateByNumberOrByNameAndBirthDate) {
    const HandYear& y = HandYears()[2];
    struct {
        const char* pn;
        const char* name;
        const char* birth;
        double base;  // key 301 of employee 7 in December
    } cases[] = {
        {"00007", "Someone Else", "01011970", 50416},
        {"00777", "Hora  Pavel", "05031985", 50416},  // blanks do not count
        {"00777", "Hora Pavel", "06031985", 150000},  // another birth date
    };
    for (const auto& t : cases) {
        PrepareYear(y);
        Write("data/mzso1126.dta", MonthSheetRecord(t.pn, t.name, t.birth, 301, y.insuredBefore));
        ASSERT_TRUE(RunNetWages(run_).ok());
        EXPECT_EQ(Key(Sheets()["00007"], 301), t.base) << t.pn << " " << t.name;
    }
}

// What the computation stores in the employee file (the small-scale mark)
// and in the deduction accounts (the pension contribution) is written back.
TEST_F(NetRunTest, ChangedRecordsAreWrittenBack) {
    PrepareYear(HandYears()[2]);
    std::vector<tEmployee> employees = {NetEmployee("00001"), NetEmployee("00005")};
    employees[0].pensionContribution = "2,300,1000";
    employees[1].activityKind = "11";
    employees[1].taxMethod = 1;
    Write("data/pr2000.dta", Bytes(employees));
    Write("data/vse.wrk", Bytes(std::vector<tSheetLine>{Line("00001", 101, 40000), Line("00005", 101, 12000)}));
    tDeductionAccount account{};
    account.personalNo = "00001";
    account.key = 319;
    account.sequence = 1;
    Write("data/PSK.dta", std::string(reinterpret_cast<const char*>(&account), sizeof account));
    ASSERT_TRUE(RunNetWages(run_).ok());
    tDeductionAccount stored{};
    const std::string accounts = Read("data/PSK.dta");
    ASSERT_EQ(accounts.size(), sizeof stored);
    std::memcpy(&stored, accounts.data(), sizeof stored);
    EXPECT_EQ(static_cast<double>(stored.amount.value()), 800);
    const std::string records = Read("data/pr2000.dta");
    ASSERT_EQ(records.size(), 2 * sizeof(tEmployee));
    tEmployee agreement{};
    std::memcpy(&agreement, records.data() + sizeof(tEmployee), sizeof agreement);
    EXPECT_EQ(agreement.reserve3.str(), "PRIJEM 122026  ");
}

// A second run gives the same payroll sheets byte for byte; "ml.wrk" keeps
// the same lines in the order of computation.
TEST_F(NetRunTest, ASecondRunGivesTheSameSheets) {
    PrepareYear(HandYears()[2]);
    ASSERT_TRUE(RunNetWages(run_).ok());
    const std::string first = Read("data/ml.dta");
    const std::string computed = Read("data/ml.wrk");
    ASSERT_TRUE(RunNetWages(run_).ok());
    EXPECT_EQ(Read("data/ml.dta"), first);
    EXPECT_EQ(Read("data/ml.wrk"), computed);
    EXPECT_EQ(first.size(), computed.size());
}

// An empty work file computes nothing and says so: the previous payroll
// sheets stay, neither lost nor taken as this run's.
TEST_F(NetRunTest, AnEmptyWorkFileLeavesThePreviousSheets) {
    PrepareYear(HandYears()[2]);
    Write("data/ml.dta", "previous");
    Write("data/vse.wrk", "");
    Status s = RunNetWages(run_);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error().find("vse.wrk"), std::string::npos);
    EXPECT_EQ(Read("data/ml.dta"), "previous");
    EXPECT_EQ(HeldLockCount(), 0);
}

// An amount that the run cannot compute with (a gross amount beyond the
// fixed-point range, or beyond what the sums of the run hold) stops the run
// with the employee and the key named, before any file is written, and
// every lock is given back.
TEST_F(NetRunTest, AnAmountThatCannotBeComputedStopsTheRunNamingEmployeeAndKey) {
    for (double amount : {1e16, 1e30, -5e14, 1e14 + 512}) {
        SCOPED_TRACE(amount);
        PrepareYear(HandYears()[2]);
        Write("data/ml.dta", "previous");
        Write("data/vse.wrk", Bytes(std::vector<tSheetLine>{Line("00001", 101, 30000), Line("00002", 101, 20000),
                                                            Line("00002", 240, amount)}));
        const std::string employees = Read("data/pr2000.dta");
        Status s = RunNetWages(run_);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error(), "Mzdu pracovníka 00002 nelze spočítat: částka klíče 240 leží mimo rozsah, se kterým program "_cp +
                             "počítá. Opravte hrubou mzdu; čisté mzdy nebyly zpracovány."_cp);
        EXPECT_EQ(Read("data/ml.dta"), "previous");
        EXPECT_EQ(Read("data/pr2000.dta"), employees);
        EXPECT_EQ(HeldLockCount(), 0);
    }
}

// An employee of taxation method 2 that nobody names as a second number
// gets no sheet, and the run says so.
TEST_F(NetRunTest, AnUnnamedSecondNumberIsReported) {
    PrepareYear(HandYears()[2]);
    std::vector<tEmployee> employees = {NetEmployee("00001"), NetEmployee("00009")};
    employees[1].taxMethod = 2;
    Write("data/pr2000.dta", Bytes(employees));
    Write("data/vse.wrk", Bytes(std::vector<tSheetLine>{Line("00001", 101, 30000), Line("00009", 101, 5000)}));
    ASSERT_TRUE(RunNetWages(run_).ok());
    EXPECT_EQ(Sheets().count("00009"), 0u);
    bool told = false;
    for (const std::string& m : messages_.messages()) told = told || m.find("00009") != std::string::npos;
    EXPECT_TRUE(told);
}

// A station killed in the middle of the run leaves the previous payroll
// sheets as they were and no file half-written; the next run completes.
TEST_F(NetRunTest, AKilledRunLeavesThePreviousSheets) {
    PrepareYear(HandYears()[2]);
    // An employee missing from the employee file comes last and makes the
    // run speak, when the killed station dies.
    std::vector<tSheetLine> work = SheetLines(Read("data/vse.wrk"));
    work.push_back(Line("00099", 101, 20000));
    Write("data/vse.wrk", Bytes(work));
    Write("data/ml.dta", "previous");
    const int station = StartAsStation02([&] {
        Modules().Register(handover::kMessageSink, [](std::string_view) { std::raise(SIGKILL); });
        tNetRunContext run = run_;
        return RunNetWages(run).ok() ? 0 : 1;
    });
    EXPECT_EQ(WaitForStation(station), -1);
    EXPECT_EQ(Read("data/ml.dta"), "previous");
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "ml.dta" || name == "vse.wrk" || name == "pr2000.dta" || name == "mzso1126.dta" || name == "PROTOKOL.PRT" ||
                    name.rfind("FOT", 0) == 0)
            << name;
    }
    ASSERT_TRUE(RunNetWages(run_).ok());
    EXPECT_EQ(Key(Sheets()["00001"], 385), 39270);
}

// January 2013, a wage of 5 000 below the minimum health base of 8 000,
// through the whole run: the employee pays the insurance of the difference
// himself (act 592/1992 Sb. § 3(6) and § 9(1)), so the base of his tax adds
// only the 450 that the employer pays besides the 1 250 of social insurance
// (income tax act 586/1992 Sb. § 6(13) as then in force): 6 700, tax 1 005,
// net pay 5 000 - 325 - 630 - 1 005 = 3 040, withheld without the
// declaration and advanced with it.
TEST_F(NetRunTest, TheTaxOfAnEmployeeBelowTheMinimumHealthBaseIn2013) {
    std::vector<tEmployee> employees = {NetEmployee("00001", "Adamec Jan"), NetEmployee("00002", "Bartos Petr")};
    employees[0].taxMethod = 1;
    Write("data/pr2000.dta", Bytes(employees));
    Write("data/vse.wrk", Bytes(std::vector<tSheetLine>{Line("00001", 101, 5000), Line("00001", 304, 3000),
                                                        Line("00002", 101, 5000), Line("00002", 304, 3000)}));
    run_.currentYear = "2013";
    run_.currentMonth = "01";
    ASSERT_TRUE(RunNetWages(run_).ok());
    const auto sheets = Sheets();
    struct {
        const char* pn;
        std::map<int, double> keys;
    } const cases[] = {
        {"00001", {{310, 325}, {313, 360}, {374, 270}, {315, 6700}, {317, 6700}, {321, 1005}, {320, 0}, {385, 3040}}},
        {"00002", {{310, 325}, {313, 360}, {374, 270}, {315, 6700}, {316, 6700}, {320, 1005}, {321, 0}, {385, 3040}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pn);
        ASSERT_TRUE(sheets.count(c.pn));
        for (auto [key, amount] : c.keys) EXPECT_NEAR(Key(sheets.at(c.pn), key), amount, 0.001) << "key " << key;
    }
}

// A year after the table's last keeps the last values and says so.
TEST_F(NetRunTest, AYearPastTheTableKeepsTheLastValues) {
    PrepareYear(HandYears()[2]);
    run_.currentYear = "2099";
    ASSERT_TRUE(RunNetWages(run_).ok());
    EXPECT_EQ(Key(Sheets()["00001"], 310), 3550);
    bool told = false;
    for (const std::string& m : messages_.messages()) told = told || m.find("2099") != std::string::npos;
    EXPECT_TRUE(told);
}

// The sort method 2 puts the sheets in the order of the names.
TEST_F(NetRunTest, SheetsInTheOrderOfTheNames) {
    std::vector<tEmployee> employees = {NetEmployee("00001", "Zelený Karel"_cp), NetEmployee("00002", "Adámek Petr"_cp)};
    Write("data/pr2000.dta", Bytes(employees));
    Write("data/vse.wrk", Bytes(std::vector<tSheetLine>{Line("00001", 101, 30000), Line("00002", 101, 30000)}));
    run_.currentYear = "2026";
    run_.currentMonth = "03";
    run_.companyCopy.payslipOrder = 2;
    ASSERT_TRUE(RunNetWages(run_).ok());
    const std::vector<tSheetLine> lines = SheetLines(Read("data/ml.dta"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().personalNo.str(), "00002");
    EXPECT_EQ(lines.back().personalNo.str(), "00001");
}

// Lines as the computation gives them (by personal number, each employee's
// keys rising) are put in order without the sort; the same lines in any
// other order go through the sort. Both give the same file, for every pay
// point (the key holds two digits of it), personal numbers shorter than
// five characters or ending in blanks and amounts of 0 that are left out.
TEST_F(NetRunTest, SheetsInComputedOrderAreTheSortedSheets) {
    std::vector<tSheetLine> computed;
    const std::vector<std::pair<std::string, int>> employees = {
        {"00001", 3}, {"00002", 103}, {"00003", 0}, {"00004", 2}, {"0A", 1}, {"1", 3}, {"12", 1}, {"7  ", 2}, {"A", 3}};
    for (const auto& [pn, payPoint] : employees)
        for (int key : {1, 101, 280, 334, 385})
            computed.push_back(Line(pn, key, key == 280 && payPoint == 1 ? 0 : 100 + key, payPoint));
    for (int method : {0, 1, 5}) {
        SCOPED_TRACE(method);
        std::vector<tSheetLine> shuffled(computed.rbegin(), computed.rend());
        // A second personal number computed after the others.
        std::vector<tSheetLine> late(computed.begin() + 5, computed.end());
        late.insert(late.end(), computed.begin(), computed.begin() + 5);
        const auto noName = [](std::string_view) { return std::string(20, ' '); };
        ASSERT_TRUE(SortPayrollSheets(shuffled, method, noName).ok());
        const std::string sorted = Read("data/ml.dta");
        ASSERT_TRUE(SortPayrollSheets(late, method, noName).ok());
        EXPECT_EQ(Read("data/ml.dta"), sorted);
        ASSERT_TRUE(SortPayrollSheets(computed, method, noName).ok());
        EXPECT_EQ(Read("data/ml.dta"), sorted);
        const std::vector<tSheetLine> lines = SheetLines(sorted);
        ASSERT_EQ(lines.size(), employees.size() * 5 - 2);
        EXPECT_EQ(lines.front().personalNo.str(), "00003");
        EXPECT_EQ(lines.back().personalNo.str(), "A");
        EXPECT_EQ(lines.back().key, 385);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const tSheetLine& l) { return l.personalNo == "7"; }), 5);
    }
}

}  // namespace
}  // namespace zido::testing
