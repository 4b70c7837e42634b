// The cumulative payroll sheets: the derived lines, the rows and their
// marks, the small year in its four orders and the modes of the menu, the
// closing and the tax statements, the year-to-date month sheets that the
// next month's gross wages and net run read, the company sheet and the
// index of the pages.
#include "closing/CumulativeSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <signal.h>

#include "closing/MzNar.h"
#include "closing/tests/closing_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "gross/PreviousSheet.h"
#include "net/NetRun.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/filesort.h"
#include "services/common/numbers.h"
#include "services/common/recfile.h"
#include "services/common/reports.h"
#include "services/common/tests/other_station.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "services/records/MonthSheet.h"
#include "services/scope_exit.h"
#include "services/codepage.h"
#include "ui/pozri/Pozri_.h"
#include "ui/tests/dialog_support.h"

namespace zido::testing {
namespace {

// Returned by reference because Run and the tax test put the address of this table into the
// request's law pointer, so the table has to outlive the run that reads it.
const LegalYears& SheetsLaw() { return DeliveredLaw(); }

// Plays the person at the menu. A test queues its answers in years, answers and orders, and each
// call takes one from the front. A question beyond the queue fails the test but still returns a
// value, so the run can go on to its end. An untouched Script therefore also proves that a run
// asks for no year, no order and no yes or no.
class Script final : public SheetsQuestions {
public:
    std::deque<std::string> years;
    std::deque<bool> answers;
    std::deque<int> orders;
    // Indexed by the month number, 1 to 12; slot 0 exists only so that no subtraction is needed
    // and plays no part in the choice.
    std::array<bool, 13> months{};
    bool monthsAsked = false;
    // Questions and messages share this list in the order they came, so a test can check the first
    // text shown whichever of the two kinds it was.
    std::vector<std::string> shown;
    std::vector<std::string> offeredYears;

    // The offered year is recorded before the queue is looked at, so the offer can be checked even
    // when the question was one too many.
    std::string Year(std::string_view offered) override {
        offeredYears.emplace_back(offered);
        if (years.empty()) {
            ADD_FAILURE() << "the year was asked once more";
            return "";
        }
        std::string y = years.front();
        years.pop_front();
        return y;
    }
    // With no answer queued the reply is no, so a question such as the one offering a new choice
    // of year is not answered with yes again and again.
    bool YesNo(std::string_view q) override {
        shown.emplace_back(q);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question " << q;
            return false;
        }
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    // The fallback is 1, a real order. A fallback of 0 counts as a list left without a choice and
    // would make the run ask again without end.
    int SortOrder() override {
        if (orders.empty()) {
            ADD_FAILURE() << "the order was asked once more";
            return 1;
        }
        int o = orders.front();
        orders.pop_front();
        return o;
    }
    // Months are not taken from a queue: the same choice is given each time, so a Script used for
    // a second run keeps its months while its years and orders have to be queued anew.
    std::array<bool, 13> Months(bool& all) override {
        monthsAsked = true;
        // The choice of every month, as against the twelve months chosen one by one.
        all = std::all_of(months.begin() + 1, months.end(), [](bool m) { return m; });
        return months;
    }
    void Message(std::string_view text) override { shown.emplace_back(text); }
};

// Builds on EmployeeRecord and sets what the sheets tests need to differ by: the cost centre and
// the kind of activity. The employee's own number goes in as the primary relation, which the
// closing test expects to find again in the month sheet.
tEmployee Person(const std::string& pn, const std::string& name, const std::string& centre, const std::string& kind) {
    tEmployee e = EmployeeRecord(pn, name);
    e.costCentre = centre;
    e.activityKind = kind;
    e.birthNoSuffix = "1234";
    e.hireDate = "01022015";
    e.startDate = "01022015";
    e.town = "Brno";
    e.postCode = "60200";
    e.primaryRelation = pn;
    return e;
}

// Each test writes a small set of data files, runs the sheets through Run or RunCumulativeSheets
// and reads back the report, the page index, the month sheets or the totals. The closing mode
// reads mlnar.dta and pr2000.dta; the menu and tax tests write yearly archives such as
// Mlnr2026.dta and Mzpr2026.dta instead.
class CumulativeSheets : public EmployeeTest {
protected:
    // CI60.DTA gives the rows their labels. Only six keys get one here, and the test of chosen
    // months searches for the text of key 101, so a changed label has to be changed there as well.
    void SetUp() override {
        EmployeeTest::SetUp();
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("001", "Odpracované dny"_cp), SheetKey("101", "Základní mzda"_cp),
                                          SheetKey("120", "Prémie"_cp), SheetKey("301", "Základ soc.poj."_cp),
                                          SheetKey("302", "Základ zdr.poj."_cp), SheetKey("330", "Sleva na dani"_cp)});
        SetPeriodYear("2026");
        // The chosen year is state of the whole process, not of the fixture. One left by an
        // earlier test would be offered in place of the period's year and would decide which
        // archives are read.
        ForgetChosenYear();
    }
    void TearDown() override {
        // Forgotten here too, so that a test which stops at a failed ASSERT leaves no chosen year
        // to the tests after it.
        ForgetChosenYear();
        EmployeeTest::TearDown();
    }
    // The small year: three employees, an employee of the record missing
    // from the employee file, a hand-entered amount, a key of 50 to 69, a
    // row whose months cancel out, and an item appended after the sort.
    void SmallYear(const std::string& cumulative = "mlnar.dta", const std::string& employees = "pr2000.dta") {
        tEmployee novak = Person("00001", "Novák Petr"_cp, "00020", "1");
        novak.child1Name = "*Novák Jan"_cp;
        novak.child1BirthNo = "1005051234";
        tEmployee adamkova = Person("00002", "Adámková Jana"_cp, "00010", "A");
        adamkova.sex = 2;
        tEmployee cerny = Person("00003", "Černý Jan"_cp, "00010", "11");
        WriteEmployees({novak, adamkova, cerny}, employees);
        std::vector<tCumulativeItem> items;
        // Only 00001 has items in each of the three months. The others have gaps, which makes the
        // monthly totals differ: key 101 gives 30000, then 30000 + 12000.5 = 42000.5, then 30000 +
        // 4000 + 100 = 34100.
        for (int m = 1; m <= 3; ++m) {
            items.push_back(Item("00001", 1, m, 20));
            items.push_back(Item("00001", 101, m, 30000));
            items.push_back(Item("00001", 301, m, 30000));
            items.push_back(Item("00001", 302, m, 30000));
        }
        items.push_back(Item("00001", 55, 1, 7));
        items.push_back(Item("00001", 120, 1, 500));
        // Takes back the 500 of month 1, so key 120 sums to 0 over the year while both months
        // still hold an amount. A row must not be judged empty by its yearly sum alone.
        items.push_back(Item("00001", 120, 2, -500));
        items.push_back(Item("00001", 330, 1, 2570));
        items.push_back(Item("00002", 1, 2, 15));
        // The half crown shows that amounts are carried unrounded into the totals, while the
        // insurance base of the same month, two lines below, is the round 12000.
        items.push_back(Item("00002", 101, 2, 12000.5L, "!0010"));
        items.push_back(Item("00002", 301, 2, 12000));
        items.push_back(Item("00003", 101, 3, 4000));
        // 00009 has no record in the employee file. It must still get a sheet, with an empty name,
        // or its 100 would be missing from the run.
        items.push_back(Item("00009", 101, 3, 100));
        // Appended by the corrections after the last sort.
        items.push_back(Item("00002", 120, 3, 1500, "!0010"));
        WriteFile(cumulative, items);
        SetCounter("MLNAR", "1");
    }
    // Fills the request as the callers do and leaves its year unset, so the year comes from the
    // closing date, the answer of the Script or the chosen year, depending on the mode. With the
    // default month 3 the closing writes mzso0326.dta: month 03 of year 26.
    tSheetsResult Run(int mode, Script& ask, int closingMonth = 3) {
        tSheetsRequest r;
        r.mode = mode;
        r.questions = &ask;
        r.law = &SheetsLaw();
        r.closingMonth = closingMonth;
        r.closingYear = 2026;
        return RunCumulativeSheets(r);
    }
    // The report with today's date replaced.
    std::string Report(const std::string& name) {
        std::string text = Read(name + ".TXT");
        const std::string today = TodayText();
        // Replaces each occurrence, since the date may stand in more than one page header. The
        // loop ends because the replacement text does not itself contain the date.
        for (std::size_t at; (at = text.find(today)) != std::string::npos;) text.replace(at, today.size(), "<dnes>..");
        return text;
    }
    // Compares a report with its stored copy, line by line first so that a difference is shown
    // where it lies, then by length.
    void ExpectReport(const std::string& name, const std::string& expectedFile) {
        const std::string path = std::string(ZIDO_CLOSING_TEST_FOLDER) + "/" + expectedFile;
        const std::string got = Report(name);
        std::string expected;
        // With ZIDO_WRITE_EXPECTED set, the new report overwrites the stored copy before it is
        // read back, so the comparison then passes by itself. Check the changed copies by eye
        // before keeping them.
        if (std::getenv("ZIDO_WRITE_EXPECTED")) {
            std::ofstream(path, std::ios::binary) << got;
        }
        ASSERT_EQ(ReadWholeFile(path, expected), 0) << path;
        std::istringstream a(got), b(expected);
        int n = 0;
        for (std::string x, y; std::getline(a, x) && std::getline(b, y);)
            EXPECT_EQ(x, y) << expectedFile << " line " << ++n;
        // The loop above stops at the end of the shorter text. Lines missing from or added to the
        // end of the report show only in this comparison of sizes.
        EXPECT_EQ(got.size(), expected.size()) << expectedFile;
    }
    std::vector<tMonthSheet> MonthSheets(const std::string& name) { return ReadFile<tMonthSheet>(name); }
};

TEST_F(CumulativeSheets, EmploymentTypeTextsBeforeAndFrom2009) {
    struct Case {
        std::string kind;
        int year;
        std::string text;
    } cases[] = {
        {"0", 2008, "0 - hlavní prac.pom."_cp},
        {"11", 2008, "11- dohoda o provedení práce"_cp},
        {"12", 2008, ""},
        {"A", 2008, ""},
        {"1", 2009, "1-Pracovní poměr"_cp},
        {"6", 2026, "6-Pracovní poměr"_cp},
        {"7", 2026, ""},
        {"C", 2026, "CDohoda o prac.čin."_cp},
        {"K", 2026, "K-Dobr.prac.peč.sl."_cp},
        {"S", 2026, "S-Společník"_cp},
        {"11", 2026, "11-Doh.o prov.práce"_cp},
        {"99", 2026, "99-Žáci,učni"_cp},
        {"T", 2026, ""},
        {"", 2026, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EmploymentTypeText(c.kind, c.year), c.text) << c.kind << " " << c.year;
}

// An empty or blank country counts as home, as do the old abbreviations, in small letters too. The
// match is not a loose one: CZE counts as abroad. The answer matters for the tax base of 2007,
// where insurance paid abroad is deducted by other keys.
TEST_F(CumulativeSheets, InsuranceCountriesThatMeanHome) {
    for (const std::string& home : {std::string(), std::string("  "), "Česká rep."_cp, std::string("CS"), "ČSR"_cp, "čr"_cp})
        EXPECT_TRUE(InsuredAtHome(home)) << home;
    for (std::string_view abroad : {"SK", "CZE", "Slovensko"}) EXPECT_FALSE(InsuredAtHome(abroad)) << abroad;
}

// The derived lines by year. Line 403 takes the year's rates from the legal
// table (the premium act, 589/1992 Coll., as amended: 24.8 % from July 2019,
// the rescuers' and the risky occupations' rates from 2023 and 2025); line
// 404 the health rate of 13.5 % (592/1992 Coll.), rounded up to crowns.
TEST_F(CumulativeSheets, DerivedLinesByYear) {
    struct Case {
        int year;
        std::vector<std::pair<int, long double>> keys;
        long double l401, l402, l403, l404;
    } cases[] = {
        // 2007: tax base of the insured at home, net from it.
        {2007, {{183, 20000}, {310, 1600}, {313, 900}, {301, 20000}, {302, 20000}}, 17500, 17500, 4960, 1800},
        // 2015: X of the net wage as a quarter of the base rounded up.
        {2015, {{315, 25000}, {301, 20001}, {302, 20001}, {313, 901}, {311, 10}}, 0, 25000 - 5001 - 901, 20001 * 0.25L,
         2701 - 901},
        // 2021: a negative net wage becomes 0.
        {2021, {{301, 1000}, {310, 5000}, {302, 1000}}, 0, 0, 248, 135},
        // 2026: the rates of rescuers and risky work and the discount.
        {2026, {{301, 100000}, {89, 10000}, {93, 20000}, {92, 30000}, {302, 100000}}, 0, 100000,
         10000 * 0.298L + 20000 * 0.278L + 30000 * (0.248L - 0.05L) + 40000 * 0.248L, 13500},
    };
    for (const Case& c : cases) {
        // A fresh table for each case, since the derived lines read many keys and an amount left
        // from the case before would change the result.
        tSheetTable t{};
        for (auto [k, v] : c.keys) t[6][static_cast<std::size_t>(k)] = v;
        DerivedLines(t, 6, c.year, SheetsLaw());
        // Compared with a tolerance because rates such as 0.248 have no exact binary form.
        EXPECT_NEAR(static_cast<double>(t[6][401]), static_cast<double>(c.l401), 1e-6) << c.year;
        EXPECT_NEAR(static_cast<double>(t[6][402]), static_cast<double>(c.l402), 1e-6) << c.year;
        EXPECT_NEAR(static_cast<double>(t[6][403]), static_cast<double>(c.l403), 1e-6) << c.year;
        EXPECT_NEAR(static_cast<double>(t[6][404]), static_cast<double>(c.l404), 1e-6) << c.year;
    }
    // Abroad, the tax base of 2007 leaves out the insurance paid abroad.
    tSheetTable t{};
    t[1][183] = 10000;
    t[1][308] = 1000;
    t[1][309] = 500;
    // The last argument says that the employee is not insured at home. Keys 308 and 309 are then
    // deducted: 10000 - 1000 - 500 = 8500.
    DerivedLines(t, 1, 2007, SheetsLaw(), false);
    EXPECT_EQ(t[1][401], 8500);
}

// Pins the layout of a row to the character: the label, twelve month cells of 8 characters and a
// total of 11. The last character of a cell is kept for the minus sign, so "500-" and "500 " line
// up. Key 2 prints two decimals where keys 120 and 150 print whole crowns.
TEST_F(CumulativeSheets, RowCellsMarksAndTotals) {
    tSheetTable t{};
    tSheetMarks marks{};
    t[1][120] = 500;
    t[2][120] = -500;
    t[3][2] = 12.5;
    marks[3][2] = true;
    t[4][2] = 1;
    const std::string label(25, '.');
    // A row whose months cancel out shows its months and an empty total.
    EXPECT_EQ(SheetRow(120, label, t, marks), label + "    500     500-" + std::string(8 * 10, ' ') + std::string(11, ' '));
    // A hand-entered amount has "!" in front of its cell.
    EXPECT_EQ(SheetRow(2, label, t, marks),
              label + std::string(16, ' ') + "! 12.50    1.00 " + std::string(8 * 8, ' ') + "     13.50 ");
    // A month repeating the amount of the month before, with and without
    // its mark, after an empty month and after another amount.
    for (int m : {1, 2, 3, 5, 6, 7, 8}) t[static_cast<std::size_t>(m)][150] = 2000;
    // Month 7 differs from its neighbours by 1, so a cell copied from the month before would show.
    // The total is 6 * 2000 + 2001 = 14001.
    t[7][150] = 2001;
    marks[3][150] = true;
    const std::string cell = "   2000 ", empty(8, ' ');
    EXPECT_EQ(SheetRow(150, label, t, marks), label + cell + cell + "!  2000 " + empty + cell + cell + "   2001 " + cell +
                                                  std::string(8 * 4, ' ') + "     14001 ");
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

// Checks the closing from two sides: the report against its stored copy, and each key of each
// month sheet against the sum that TfMzNar makes from the same items. Both have to agree, since
// later runs may take an amount from either place.
TEST_F(CumulativeSheets, ClosingModeWritesTheMonthSheetsAsTheAccessorSumsThem) {
    SmallYear();
    Script ask;
    const tSheetsResult r = Run(kSheetsClosingMode, ask);
    ASSERT_TRUE(r.status.ok()) << r.status.error();
    ExpectReport("MZ82", "MZ82.expected");
    const std::vector<tMonthSheet> sheets = MonthSheets("mzso0326.dta");
    // Three employees of the employee file and 00009, which only the record knows. The sheets lie
    // in the order of personal numbers, which the list below relies on.
    ASSERT_EQ(sheets.size(), 4u);
    TfMzNar nar;
    for (const Status& s : nar.OpenList("mlnar.dta")) ASSERT_TRUE(s.ok());
    const std::vector<std::string> numbers = {"00001", "00002", "00003", "00009"};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        EXPECT_EQ(sheets[i].personalNo.str(), numbers[i]);
        // Loading replaces the accessor's table with that of the next employee, so the keys have
        // to be compared before the loop moves on.
        ASSERT_TRUE(nar.LoadEmployee(numbers[i]).ok());
        for (int k = 1; k <= kMonthSheetKeys; ++k)
            EXPECT_EQ(sheets[i].Amount(k), nar.Table().YearSum(k)) << numbers[i] << " key " << k;
    }
    nar.Finish();
    // The name comes back filled with blanks to 30 characters, whereas the missing employee's name
    // below is an empty string and not 30 blanks.
    EXPECT_EQ(sheets[0].name.str(), "Novák Petr"_cp + std::string(20, ' '));
    EXPECT_EQ(sheets[0].birthDate.str(), "05031985");
    EXPECT_EQ(sheets[0].birthNoSuffix.str(), "1234");
    EXPECT_EQ(sheets[0].primaryRelation.str(), "00001");
    EXPECT_EQ(sheets[0].Amount(55), 7) << "keys 50 to 69 are stored";
    EXPECT_EQ(sheets[1].Amount(120), 1500) << "the appended item lands on its employee";
    EXPECT_EQ(sheets[3].name.str(), "") << "an employee missing from the employee file";
    EXPECT_EQ(sheets[3].Amount(101), 100);
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

// Follows the file over to its reader: SumMonthSheet must find the same yearly sums in it as
// CumulativeYearSum gets from the items. The loop runs over the employee file, so 00009 is not
// compared here.
TEST_F(CumulativeSheets, TheMonthSheetsReachTheNextMonthsGrossWages) {
    SmallYear();
    Script ask;
    ASSERT_TRUE(Run(kSheetsClosingMode, ask).status.ok());
    tRecFile file;
    ASSERT_TRUE(RecFileOpen(file, "mzso0326.dta", 'I', kMonthSheetSize));
    for (const tEmployee& e : Employees()) {
        // Started from zeros for each employee, because SumMonthSheet fills a table handed to it
        // and the amounts of the employee before must not remain.
        std::array<long double, kWageSheetKeys> keys{};
        SumMonthSheet(file, e, keys);
        EXPECT_EQ(keys[101], CumulativeYearSum(e.personalNo.view(), 101)) << e.personalNo.str();
        EXPECT_EQ(keys[301], CumulativeYearSum(e.personalNo.view(), 301)) << e.personalNo.str();
    }
    RecFileClose(file);
}

// November's closing writes the year so far; December's net run takes the
// social-insurance base so far from it. The year's maximum assessment base
// of 2026 is 2 350 416: Hora has 2 300 000 insured through November and
// 150 000 in December, so only 50 416 is insured (7.1 %: 3 580) and 99 584
// lies above the maximum; Adamec, far below it, is insured in full.
TEST_F(CumulativeSheets, TheMonthSheetsReachTheNextMonthsNetRun) {
    InstallLegalTable();
    std::vector<tEmployee> employees;
    for (auto [pn, name] : {std::pair{"00001", "Adamec Jan"}, std::pair{"00007", "Hora Pavel"}}) {
        tEmployee e = Person(pn, name, "00010", "1");
        e.payPoint = 1;
        e.payMethod = 1;
        e.taxMethod = 0;
        e.dailyHours = 8;
        employees.push_back(e);
    }
    WriteEmployees(employees);
    std::vector<tCumulativeItem> items;
    for (int m = 1; m <= 11; ++m) {
        items.push_back(Item("00001", 301, m, 40000));
        // Ten months of 200000 and a November of 300000 make the 2 300 000 of Hora, which leaves 2
        // 350 416 - 2 300 000 = 50 416 for December.
        items.push_back(Item("00007", 101, m, m < 11 ? 200000 : 300000));
        items.push_back(Item("00007", 301, m, m < 11 ? 200000 : 300000));
    }
    WriteFile("mlnar.dta", items);
    SetCounter("MLNAR", "1");
    Script ask;
    // Closed for November, because the net run below is for December and looks to the month sheets
    // of the month before.
    const tSheetsResult closed = Run(kSheetsClosingMode, ask, 11);
    ASSERT_TRUE(closed.status.ok()) << closed.status.error();

    // December's gross wages, as the net run takes them. Only key 101 is given, so the two flags
    // below are what brings it into the social and the health base.
    WriteFile<tSheetLine>("vse.wrk", {Line("00001", 101, 40000), Line("00007", 101, 150000)});
    tNetRunContext run;
    run.keyInSocialBase[101] = 1;
    run.keyInHealthBase[101] = 1;
    run.companyCopy.payslipOrder = 1;
    run.companyCopy.sicknessRate = 2.1L;
    run.currentYear = "2026";
    run.currentMonth = "12";
    const Status net = RunNetWages(run);
    ASSERT_TRUE(net.ok()) << net.error();
    std::map<std::string, std::map<int, long double>> keys;
    // Gathered by number and key, so the checks do not depend on the order in which the net run
    // writes its lines.
    for (const tSheetLine& l : ReadFile<tSheetLine>("ml.dta")) keys[l.personalNo.str()][l.key] = l.amount.value();
    const struct {
        const char* pn;
        int key;
        long double amount;
    } expected[] = {
        {"00001", 301, 40000}, {"00001", 310, 2840},  {"00001", 90, 0},
        {"00007", 301, 50416}, {"00007", 310, 3580}, {"00007", 90, 99584},
    };
    for (const auto& e : expected) {
        const auto& sheet = keys[e.pn];
        const auto it = sheet.find(e.key);
        // A key without a line counts as 0. Adamec has nothing above the maximum, and it makes no
        // difference here whether key 90 is absent or written as 0.
        EXPECT_NEAR(it == sheet.end() ? 0.0L : it->second, e.amount, 0.001L) << e.pn << " key " << e.key;
    }
}

// The month sheets must be the same after a second run, neither added to nor mixed with what lay
// there before. A file that grew would give the next month doubled sums.
TEST_F(CumulativeSheets, ARunDoneAgainReplacesTheMonthSheetsWhole) {
    SmallYear();
    // Filler of three sheets' length stands for an older file. Had the run appended to it, the
    // size would come to 7 sheets and not the 4 checked below.
    Write("data/mzso0326.dta", std::string(3 * kMonthSheetSize, 'x'));
    Script ask;
    ASSERT_TRUE(Run(kSheetsClosingMode, ask).status.ok());
    const std::string first = Read("data/mzso0326.dta");
    const std::string report = Report("MZ82");
    ASSERT_TRUE(Run(kSheetsClosingMode, ask).status.ok());
    EXPECT_EQ(Read("data/mzso0326.dta"), first);
    EXPECT_EQ(Report("MZ82"), report);
    EXPECT_EQ(first.size(), 4u * kMonthSheetSize);
    // Nothing is left beside the files.
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data"))
        EXPECT_NE(entry.path().extension(), ".new") << entry.path();
}

TEST_F(CumulativeSheets, TheMenusSheetsInEveryOrder) {
    SmallYear("Mlnr2026.dta", "Mzpr2026.dta");
    // Emptied so that the names on the sheets can come only from the year's own archive,
    // Mzpr2026.dta. A run reading the current employee file would print sheets without names and
    // differ from the stored copies.
    WriteEmployees({}, "pr2000.dta");
    for (int order = 1; order <= 4; ++order) {
        Script ask;
        ask.years = {"2026"};
        ask.orders = {0, order};  // a list left without a choice is asked again
        // Filling slot 0 as well does no harm, since only months 1 to 12 decide whether the whole
        // year was chosen.
        ask.months.fill(true);
        const tSheetsResult r = Run(kSheetsMenuMode, ask);
        ASSERT_TRUE(r.status.ok()) << r.status.error();
        EXPECT_EQ(r.report, "MZ82O");
        ExpectReport("MZ82O", "MZ82O_" + std::to_string(order) + ".expected");
        EXPECT_TRUE(ask.monthsAsked);
        EXPECT_TRUE(Exists("data/mz82o.kli"));
    }
}

// The details come from three registered modules: the preparation runs once with the year, the
// details once for each sheet and the finish once at the end. The list of calls pins that order,
// and it includes 00009, which has no employee record.
TEST_F(CumulativeSheets, TheSickLeaveModeAddsTheDetailsUnderEverySheet) {
    SmallYear("Mlnr2026.dta", "Mzpr2026.dta");
    ScopedModules keep;
    // The handlers below hold this list by reference, so they must not be called after the test
    // has ended.
    std::vector<std::string> calls;
    Modules().Register(handover::kSheetSickLeavePrepare, [&calls](int year) {
        calls.push_back("prepare " + std::to_string(year));
        return Status{};
    });
    Modules().Register(handover::kSheetSickLeaveDetails, [&calls](std::string_view pn, int year, SheetPage& page) {
        calls.push_back("details " + std::string(pn));
        // The second employee's details begin a page of their own.
        if (pn == "00002") page.NewPage();
        // The count of lines is taken before this line is printed. For 00002 it is read just after
        // NewPage, so the stored report shows whether the count starts again on the new page.
        page.Line("  nemocenske davky " + std::string(pn) + " " + std::to_string(year) + " na radku " +
                  std::to_string(page.LinesOnPage()));
    });
    Modules().Register(handover::kSheetSickLeaveFinish, [&calls] { calls.push_back("finish"); });
    Script ask;
    ask.years = {"2026"};
    ask.orders = {1};
    const tSheetsResult r = Run(kSheetsSickLeaveMode, ask);
    ASSERT_TRUE(r.status.ok()) << r.status.error();
    ExpectReport("MZ82N", "MZ82N.expected");
    EXPECT_TRUE(Exists("data/mz82n.kli"));
    EXPECT_EQ(calls, (std::vector<std::string>{"prepare 2026", "details 00001", "details 00002", "details 00003",
                                               "details 00009", "finish"}));
    // A preparation that fails ends the run before anything is printed.
    std::filesystem::remove(dir_ / "MZ82N.TXT");
    Modules().Register(handover::kSheetSickLeavePrepare, [](int) { return Status::Failed("mznl2008.dta"); });
    ask.years = {"2026"};
    ask.orders = {1};
    EXPECT_EQ(Run(kSheetsSickLeaveMode, ask).status.error(), "mznl2008.dta");
    EXPECT_FALSE(Exists("MZ82N.TXT"));
}

// For 2007 the mode shows a message and then prints the menu's report, MZ82O. The counter proves
// that the details handler is not called although one is registered.
TEST_F(CumulativeSheets, TheSickLeaveModeBefore2008PrintsWithoutTheDetails) {
    SmallYear("Mlnr2007.dta", "Mzpr2007.dta");
    ScopedModules keep;
    int details = 0;
    Modules().Register(handover::kSheetSickLeaveDetails,
                       [&details](std::string_view, int, SheetPage&) { ++details; });
    Script ask;
    ask.years = {"2007"};
    ask.orders = {1};
    ask.months.fill(true);
    const tSheetsResult r = Run(kSheetsSickLeaveMode, ask);
    ASSERT_TRUE(r.status.ok());
    EXPECT_EQ(r.report, "MZ82O");
    EXPECT_EQ(details, 0);
    ASSERT_FALSE(ask.shown.empty());
    EXPECT_TRUE(ask.shown[0].starts_with("Pro opis nárustových ML"_cp));
}

// A year without archives leads to a question. No ends the run with ended set and no file written;
// yes asks for the year again. No order is queued in the first part, so it would also fail if the
// order were asked before the year is settled.
TEST_F(CumulativeSheets, AYearWithoutArchivesIsAskedAgainOrEndsWithoutOutput) {
    SmallYear("Mlnr2026.dta", "Mzpr2026.dta");
    {
        Script ask;
        ask.years = {"2019"};
        ask.answers = {false};
        const tSheetsResult r = Run(kSheetsMenuMode, ask);
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(ask.shown, std::vector<std::string>{"Data pro rok 2019 nejsou k dispozici. NOVÁ VOLBA ?"_cp});
        EXPECT_FALSE(Exists("MZ82O.TXT"));
        EXPECT_FALSE(Exists("data/mz82o.kli"));
    }
    Script ask;
    ask.years = {"2019", "2026"};
    ask.answers = {true};
    ask.orders = {1};
    ask.months.fill(true);
    EXPECT_TRUE(Run(kSheetsMenuMode, ask).status.ok());
    EXPECT_TRUE(Exists("MZ82O.TXT"));
}

// Three years are kept apart on purpose: the period 2027, the chosen year 2025 and the answer
// 2026. The offer must be the chosen year, the answer must replace it, and the period must not
// move, since it belongs to the current processing and not to a look at old sheets.
TEST_F(CumulativeSheets, TheMenusYearChoiceMovesTheChosenYearAndLeavesThePeriod) {
    SmallYear("Mlnr2026.dta", "Mzpr2026.dta");
    SetPeriodYear("2027");
    SetChosenYearContext(YearContextOf(2025, YearFiles::Archives));
    Script ask;
    ask.years = {"2026"};
    ask.orders = {1};
    ask.months.fill(true);
    ASSERT_TRUE(Run(kSheetsMenuMode, ask).status.ok());
    EXPECT_EQ(ask.offeredYears, (std::vector<std::string>{"2025"}));
    EXPECT_EQ(ChosenYear(), "2026");
    EXPECT_EQ(YearCumulativeFile(), "mlnr2026.dta");
    EXPECT_EQ(PeriodYear(), "2027");
    // Without a chosen year the period's is offered.
    ForgetChosenYear();
    ask.years = {"2026"};
    ask.orders = {1};
    // The Script collects its offers over both runs, so the 2025 of the first has to be cleared
    // before the second is checked. The months need no new setting because they are not used up.
    ask.offeredYears.clear();
    ASSERT_TRUE(Run(kSheetsMenuMode, ask).status.ok());
    EXPECT_EQ(ask.offeredYears, (std::vector<std::string>{"2027"}));
}

// With month 2 chosen, 00001 and 00002 have rows of key 101. 00003 was paid only in month 3 and
// has a header without that row. With no month chosen the row is absent from the whole report, the
// company sheet included.
TEST_F(CumulativeSheets, MonthsChosenOrNoneChosen) {
    SmallYear("Mlnr2026.dta", "Mzpr2026.dta");
    struct Case {
        std::vector<int> months;
        bool rows;
    } cases[] = {{{2}, true}, {{}, false}};
    for (const Case& c : cases) {
        Script ask;
        ask.years = {"2026"};
        ask.orders = {1};
        for (int m : c.months) ask.months[static_cast<std::size_t>(m)] = true;
        ASSERT_TRUE(Run(kSheetsMenuMode, ask).status.ok());
        const std::string report = Report("MZ82O");
        // Every employee still gets a header.
        EXPECT_NE(report.find("OSČ.: 00003"_cp), std::string::npos);
        EXPECT_EQ(report.find("101 Základní mzda"_cp) != std::string::npos, c.rows);
        if (c.rows) {
            EXPECT_NE(report.find("VÝPIS MĚSÍCŮ :  2, "_cp), std::string::npos);
        }
    }
}

TEST_F(CumulativeSheets, AFailedSortPrintsNothing) {
    SmallYear("Mlnr2026.dta", "Mzpr2026.dta");
    // A directory with something in it stands under the name of the sort's file. It can be neither
    // opened for writing nor removed like a file, so the sort has to fail.
    std::filesystem::create_directories(dir_ / "data" / "mlnar.srt" / "x");
    Script ask;
    ask.years = {"2026"};
    ask.orders = {2};
    const tSheetsResult r = Run(kSheetsMenuMode, ask);
    ASSERT_FALSE(r.status.ok());
    EXPECT_TRUE(r.status.error().starts_with("Třízení skončilo chybou"_cp)) << r.status.error();
    EXPECT_FALSE(Exists("MZ82O.TXT"));
    EXPECT_FALSE(Exists("data/mz82o.kli"));
}

// Follows the monthly totals of the company through one run after another, each over the file the
// last one left, so leftovers would show. The chosen year, the question and the year in the
// request are tried in turn as the source of the year.
TEST_F(CumulativeSheets, TheTaxModesLeaveTheCompanysMonthTotals) {
    SmallYear("Mlnr2026.dta", "Mzpr2026.dta");
    // The statements work on the run's chosen year, not on the period's.
    SetPeriodYear("2024");
    SetChosenYearContext(YearContextOf(2026, YearFiles::Archives));
    ScopeExit forget([] { ForgetChosenYear(); });
    Script ask;
    // No year is queued in the Script, so this also shows that the totals mode asks none. The
    // archives of 2024 do not exist, and a run that took the period's year could not give these
    // totals.
    tSheetsResult r = Run(kSheetsTotalsMode, ask);
    ASSERT_TRUE(r.status.ok()) << r.status.error();
    EXPECT_EQ(r.report, "MZ82RV");
    const std::vector<tMonthTotalsRow> rows = ReadFile<tMonthTotalsRow>("mzrvzd.wrk");
    // One row for each key from 1 to 401, without a row 0, which is why the lookup below takes 1
    // from the key as well as from the month.
    ASSERT_EQ(rows.size(), 401u);
    EXPECT_EQ(Bytes(rows), Bytes(r.totals));
    const auto at = [&](int key, int month) { return static_cast<long double>(rows[key - 1].month[month - 1]); };
    EXPECT_EQ(at(101, 1), 30000);
    EXPECT_EQ(at(101, 2), 42000.5L);
    EXPECT_EQ(at(101, 3), 34100);
    // Months stand by themselves here: key 120 shows its -500 although the year comes to 0.
    EXPECT_EQ(at(120, 2), -500);
    EXPECT_EQ(at(55, 1), 7);
    // Row 401 holds a number of people here, not an amount. In month 3 four employees have items,
    // but the count is 1: only 00001 has items of keys 1 and 301 in that month.
    EXPECT_EQ(at(401, 1), 1);
    EXPECT_EQ(at(401, 2), 2);
    EXPECT_EQ(at(401, 3), 1);
    EXPECT_EQ(at(401, 4), 0);
    EXPECT_TRUE(Exists("data/mz82RV.kli"));

    // A year without items leaves zeros, not the totals of the year before.
    WriteFile<tCumulativeItem>("Mlnr2025.dta", {});
    WriteEmployees({}, "Mzpr2025.dta");
    SetChosenYearContext(YearContextOf(2025, YearFiles::Archives));
    r = Run(kSheetsTotalsMode, ask);
    ASSERT_TRUE(r.status.ok()) << r.status.error();
    // A row is 72 bytes, twelve months of 6 bytes each. The file is still written in full length,
    // so its readers need no special case for an empty year.
    EXPECT_EQ(Read("data/mzrvzd.wrk"), std::string(401 * 72, '\0'));
    EXPECT_EQ(Bytes(r.totals), std::string(401 * 72, '\0'));

    // The advance-tax administration asks the year, offering the chosen
    // one, and makes the answer the chosen year of the run; the period
    // stays.
    ask.years = {"2026"};
    r = Run(kSheetsAdvanceTaxMode, ask);
    ASSERT_TRUE(r.status.ok());
    EXPECT_EQ(r.report, "MZ82RV");
    EXPECT_EQ(ReadFile<tMonthTotalsRow>("mzrvzd.wrk").size(), 401u);
    // The same bytes as the first run of 2026, although the file held the zeros of 2025 in
    // between.
    EXPECT_EQ(Read("data/mzrvzd.wrk"), Bytes(rows));
    EXPECT_EQ(ask.offeredYears, (std::vector<std::string>{"2025"}));
    EXPECT_EQ(ChosenYear(), "2026");
    EXPECT_EQ(YearCumulativeFile(), "mlnr2026.dta");
    EXPECT_EQ(PeriodYear(), "2024");

    // A caller names the year itself.
    tSheetsRequest request;
    request.mode = kSheetsTotalsMode;
    request.questions = &ask;
    request.law = &SheetsLaw();
    // The year in the request goes before the chosen year, which is 2026 at this point. The zeros
    // below show that the empty 2025 was read.
    request.year = 2025;
    r = RunCumulativeSheets(request);
    ASSERT_TRUE(r.status.ok()) << r.status.error();
    EXPECT_EQ(r.year, 2025);
    EXPECT_EQ(Read("data/mzrvzd.wrk"), std::string(401 * 72, '\0'));
}

// 00005 has 50 + 1 + 1 + 21 = 73 rows, too many for one page. The index gets one entry for each
// page begun, so the employee stands in it twice, with pages 2 and 3.
TEST_F(CumulativeSheets, ALongSheetRunsOverPagesAndTheIndexFollowsThem) {
    // Both have the same name and centre and are written with the higher number first, so the
    // order 00004, 00005 cannot come from the order of the file.
    WriteEmployees({Person("00005", "Bílá Eva"_cp, "00010", "1"), Person("00004", "Bílá Eva"_cp, "00010", "1")});
    std::vector<tCumulativeItem> items;
    items.push_back(Item("00004", 101, 1, 10));
    for (int k = 101; k <= 150; ++k) items.push_back(Item("00005", k, 1, k));
    items.push_back(Item("00005", 330, 1, 1000));
    items.push_back(Item("00005", 331, 2, 200));
    for (int k = 340; k <= 360; ++k) items.push_back(Item("00005", k, 1, k));
    WriteFile("mlnar.dta", items);
    Script ask;
    ASSERT_TRUE(Run(kSheetsClosingMode, ask).status.ok());
    const std::vector<tSheetIndexEntry> index = ReadFile<tSheetIndexEntry>("mz82.kli");
    ASSERT_EQ(index.size(), 3u);
    // Same names in the order of the page.
    EXPECT_EQ(index[0].personalNo.str(), "00004");
    EXPECT_EQ(index[0].page, 1);
    EXPECT_EQ(index[1].personalNo.str(), "00005");
    EXPECT_EQ(index[1].page, 2);
    // The entry of a page carries the sums of keys 330 and 331 printed on that page. Both rows
    // still fit on page 2, so the entry of page 3 has zeros and the sums are not counted twice.
    EXPECT_EQ(static_cast<long double>(index[1].sum330), 1000);
    EXPECT_EQ(static_cast<long double>(index[1].sum331), 200);
    EXPECT_EQ(index[2].page, 3);
    EXPECT_EQ(static_cast<long double>(index[2].sum330), 0) << "begun after the rows of 330 and 331";
    // The second page of the employee begins after 66 lines with the header.
    std::istringstream in(Report("MZ82"));
    std::vector<std::string> page;
    int pageNo = 0;
    for (std::string line; std::getline(in, line);) {
        // The form feed stands at the start of a page's first line, so the count is raised before
        // the line is kept and that line belongs to the new page.
        if (line.starts_with("\f")) ++pageNo;
        if (pageNo == 2) page.push_back(line);
    }
    // Of these 67 lines, 52 are the rows of keys 101 to 150, 330 and 331. Key 340 is the first row
    // left for the next page.
    EXPECT_EQ(page.size(), 67u);
    EXPECT_TRUE(page.back().starts_with("331 ")) << page.back();
}

// With no items the old month sheets must still be replaced by an empty file. If the old content
// stayed, the next month would read the amounts of another run.
TEST_F(CumulativeSheets, AnEmptyRecordPrintsNoDataAndAnEmptyMonthSheetFile) {
    WriteEmployees({Person("00001", "Novák Petr"_cp, "00020", "1")});
    Write("data/mzso0326.dta", "old");
    Script ask;
    ASSERT_TRUE(Run(kSheetsClosingMode, ask).status.ok());
    EXPECT_NE(Report("MZ82").find("Nejsou data"), std::string::npos);
    EXPECT_EQ(Read("data/mzso0326.dta"), "");
    EXPECT_EQ(Read("data/mz82.kli"), "");
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

// The run killed before and after each of its outputs is in place, then
// done again: the same files as a run that was not interrupted.
TEST_F(CumulativeSheets, KilledAtEachOutputAndDoneAgain) {
    SmallYear();
    Write("data/mzso0326.dta", "of an earlier run");
    const std::string earlier = Read("data/mzso0326.dta");
    Script ask;
    ASSERT_TRUE(Run(kSheetsClosingMode, ask).status.ok());
    const std::string sheets = Read("data/mzso0326.dta"), index = Read("data/mz82.kli"), report = Report("MZ82");
    for (int at = 0; at <= 3; ++at) {
        SCOPED_TRACE("killed after output " + std::to_string(at));
        // Back to the state before the closing for each round: an earlier month sheet file, no
        // index and no report.
        Write("data/mzso0326.dta", earlier);
        std::filesystem::remove(dir_ / "data" / "mz82.kli");
        std::filesystem::remove(dir_ / "MZ82.TXT");
        // The killing is done in a separate run, so that the test itself survives it and can look
        // at the files.
        const int status = RunAsStation02([&] {
            Modules().Register(handover::kSheetsOutputWritten, [at](int output) {
                if (output == at) ::raise(SIGKILL);
            });
            if (at == 0) {
                // Killed while the report is being written.
                OpenReport("MZ82", 132);
                ReportLine("half");
                ::raise(SIGKILL);
            }
            Script a;
            return Run(kSheetsClosingMode, a).status.ok() ? 0 : 1;
        });
        // A run that got to its end would return 0 or 1. Checking for -1 shows that the kill took
        // place and the hook was called with this number.
        EXPECT_EQ(status, -1);
        // What a killed run leaves is the earlier file or the new one whole.
        const std::string left = Read("data/mzso0326.dta");
        EXPECT_TRUE(left == earlier || left == sheets);
        ASSERT_TRUE(Run(kSheetsClosingMode, ask).status.ok());
        EXPECT_EQ(Read("data/mzso0326.dta"), sheets);
        EXPECT_EQ(Read("data/mz82.kli"), index);
        EXPECT_EQ(Report("MZ82"), report);
    }
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

// The words of text lines, blanks and form feeds between them collapsed,
// empty lines left out: what a PDF's text and its report have in common.
std::vector<std::string> Words(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        std::string w;
        for (char c : l) {
            if (c != ' ' && c != '\f' && c != '\r') w += c;
            else if (!w.empty() && w.back() != ' ') w += ' ';
        }
        while (!w.empty() && w.back() == ' ') w.pop_back();
        if (!w.empty()) out.push_back(w);
    }
    return out;
}

// Prints the report to a PDF, takes the text out again with pdftotext and compares the words,
// since the spacing cannot be expected to survive. The raw report is read here, without replacing
// the date, because the PDF bears the same date.
TEST_F(CumulativeSheets, ThePrintedSheetsHoldTheReportsText) {
    UseDialogSupport({});
    SmallYear();
    Script ask;
    ASSERT_TRUE(Run(kSheetsClosingMode, ask).status.ok());
    TfPozri viewer;
    ASSERT_TRUE(viewer.LoadReport("MZ82.TXT"));
    viewer.PrintToPrinter();
    viewer.Finish();
    std::string pdf;
    // The shell starts even when pdftotext is not installed. The text is then empty, and the test
    // fails at the last comparison.
    if (FILE* p = ::popen(("pdftotext -layout '" + (dir_ / "MZ82.pdf").string() + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) pdf.append(buffer, n);
        ::pclose(p);
    }
    std::vector<std::string> pdfLines = ListingLines(pdf);
    // The tool gives UTF-8, the report is in code page 1250. Without the conversion each line with
    // an accent would differ.
    for (std::string& l : pdfLines) l = Utf8ToCp1250(l);
    const std::vector<std::string> report = Words(ListingLines(Read("MZ82.TXT")));
    // Makes sure that there is something to compare, so that two nearly empty texts do not pass as
    // equal.
    ASSERT_GT(report.size(), 50u);
    EXPECT_EQ(Words(pdfLines), report);
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

// The sheets of 2006 add two lines for each employee with the late and the unpaid wages from the
// settlement file. Two employees make 4 lines, but only when the whole year is printed; leaving
// out December alone removes them.
TEST_F(CumulativeSheets, TheSheetsOf2006ShowTheLateAndUnpaidWages) {
    WriteEmployees({Person("00001", "Novák Petr"_cp, "00020", "0")}, "Mzpr2006.dta");
    WriteFile("Mlnr2006.dta", std::vector<tCumulativeItem>{Item("00001", 101, 1, 100), Item("00002", 101, 1, 50)});
    // One settlement record built byte by byte: a length byte of 5, the personal number, and two
    // 6-byte reals at offsets 198 and 216. The offsets have to follow the layout of the record if
    // that changes.
    std::string settlement(264, '\0');
    settlement[0] = 5;
    settlement.replace(1, 5, "00001");
    const Real48 unpaid(1200), backPay(300);
    std::memcpy(&settlement[198], &unpaid, 6);
    std::memcpy(&settlement[216], &backPay, 6);
    Write("data/mzrz2006.dta", settlement);
    struct Case {
        bool allMonths;
        int lines;  // of the settlement
    } cases[] = {{true, 4}, {false, 0}};
    for (const Case& c : cases) {
        Script ask;
        ask.years = {"2006"};
        ask.orders = {1};
        ask.months.fill(true);
        if (!c.allMonths) ask.months[12] = false;
        ASSERT_TRUE(Run(kSheetsMenuMode, ask).status.ok());
        std::istringstream in(Report("MZ82O"));
        std::vector<std::string> found;
        // Cut at 60 characters, so only the first amount of the line is compared and the part
        // after "z toho SZP :" is left out.
        for (std::string line; std::getline(in, line);)
            if (line.find("z toho SZP") != std::string::npos) found.push_back(line.substr(0, 60));
        ASSERT_EQ(static_cast<int>(found.size()), c.lines);
        if (c.allMonths) {
            EXPECT_EQ(found[0], "       Doplatek mzdy z r.2005 :      300  z toho SZP :      ");
            EXPECT_EQ(found[1], "Nevyplacená mzda do 31.1.2007 :     1200  z toho SZP :      "_cp);
            // An employee without a settlement record shows blanks.
            EXPECT_EQ(found[3], "Nevyplacená mzda do 31.1.2007 :           z toho SZP :      "_cp);
        }
    }
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

// The company sheet's halves: keys 50 to 66 only in the first, 67 to 69 in
// both, a key whose months cancel out in neither.
TEST_F(CumulativeSheets, TheCompanySheetsHalves) {
    WriteEmployees({Person("00001", "Novák Petr"_cp, "00020", "1")});
    WriteFile("mlnar.dta", std::vector<tCumulativeItem>{Item("00001", 60, 1, 3), Item("00001", 67, 1, 5),
                                                        Item("00001", 120, 1, 100), Item("00001", 120, 2, -100),
                                                        Item("00001", 140, 8, 40)});
    Script ask;
    ASSERT_TRUE(Run(kSheetsClosingMode, ask).status.ok());
    std::istringstream in(Report("MZ82"));
    std::vector<std::string> rows;
    int half = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts the headings of the company sheet. Until the first one the half is 0, which keeps
        // out the rows of the employee's own sheet, where the same keys appear.
        if (line.find("SOUČET ZA PODNIK"_cp) != std::string::npos) ++half;
        const auto digitOrBlank = [](char c) { return c == ' ' || (c >= '0' && c <= '9'); };
        // A row is known by a key set to the right in three characters and a blank after it, as in
        // " 60 ". A personal number such as 00001 has a digit in the fourth place and is not taken
        // for a key.
        if (half > 0 && line.size() > 3 && digitOrBlank(line[0]) && digitOrBlank(line[1]) && line[2] >= '0' &&
            line[2] <= '9' && line[3] == ' ')
            rows.push_back(std::to_string(half) + ":" + line.substr(0, 3));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"1: 60", "1: 67", "2: 67", "2:140"}));
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

// An index page holds 300 lines, so 301 employees is the smallest number that needs a second page,
// and that page has a single line.
TEST_F(CumulativeSheets, ThreeHundredAndOneIndexLinesMakeTwoIndexPages) {
    std::vector<tEmployee> employees;
    std::vector<tCumulativeItem> items;
    for (int i = 1; i <= 301; ++i) {
        // Five digits and the closing zero fill the array exactly.
        char pn[6];
        std::snprintf(pn, sizeof pn, "%05d", i);
        employees.push_back(Person(pn, "Pracovník "_cp + pn, "00010", "1"));
        items.push_back(Item(pn, 101, 1, i));
    }
    WriteEmployees(employees);
    WriteFile("mlnar.dta", items);
    Script ask;
    ASSERT_TRUE(Run(kSheetsClosingMode, ask).status.ok());
    std::istringstream in(Report("MZ82"));
    std::vector<int> linesOfIndexPages;
    for (std::string line; std::getline(in, line);) {
        // A new counter begins at each index heading. Lines before the first heading are passed
        // over, and the numbers 00001 to 00301 all begin with 00, which is enough to know an index
        // line.
        if (line.find("R E J S T") != std::string::npos) linesOfIndexPages.push_back(0);
        else if (!linesOfIndexPages.empty() && line.starts_with("00")) ++linesOfIndexPages.back();
    }
    EXPECT_EQ(linesOfIndexPages, (std::vector<int>{300, 1}));
    EXPECT_EQ(ReadFile<tSheetIndexEntry>("mz82.kli").size(), 301u);
}

}  // namespace
}  // namespace zido::testing
