// The overtime evaluation "MZ84" and its CSV copy from the month's sheet
// lines and from a year's cumulative record against the expected files,
// and its edge cases as a table.
#include "reports/MZOPIS84.h"

#include <gtest/gtest.h>

#include <fstream>

#include "employees/tests/employee_fixture.h"
#include "net/SheetLine.h"
#include "reports/MZOPIS83.h"
#include "reports/tests/report_fixture.h"
#include "services/codepage.h"
#include "services/common/text.h"
#include "services/records/CumulativeItem.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

// Checks the overtime evaluation end to end: the fixture writes small employee, sheet and
// cumulative files, and the tests build a choice, run WriteOvertimeEvaluation and look at its
// status or read its text and CSV copies back. A person's fund comes out as the daily hours times
// the amount under key 1, so those two figures and the expected numbers hang together. Each run
// writes to the same names, so its results have to be read before the next one.
tEmployee OvertimePerson(const std::string& pno, const std::string& name, long double daily) {
    tEmployee e = EmployeeRecord(pno, name);
    e.dailyHours = Real48(daily);
    return e;
}

tSheetLine SheetItem(const std::string& pno, int key, long double amount) {
    tSheetLine l{};
    l.personalNo = pno;
    l.key = static_cast<std::uint16_t>(key);
    l.amount = Real48(amount);
    l.costCentre = "00010";
    l.text = std::string(20, ' ');
    return l;
}

class OvertimeEvaluation : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        // Negative daily hours count by their size: Cibulka's -7.5 with 10 under key 1 gives a
        // fund of 75.0.
        const std::vector<tEmployee> people = {OvertimePerson("00001", "Čermák Jan"_cp, 8),
                                               OvertimePerson("00002", "Cibulka Petr", -7.5),
                                               OvertimePerson("00003", "Dvořáková Marie Anna"_cp, 6)};
        WriteEmployees(people);
        WriteEmployees(people, "mzpr2025.dta");
        // Number 00009 is not among the employees; its 12 hours are listed all the same, with a
        // blank name and no fund.
        WriteFile<tSheetLine>("ml.dta", {SheetItem("00001", 1, 20), SheetItem("00001", 2, 160), SheetItem("00001", 22, 12),
                                         SheetItem("00001", 101, 30000), SheetItem("00002", 1, 10),
                                         SheetItem("00002", 2, 75), SheetItem("00002", 26, 5),
                                         SheetItem("00009", 2, 12)});
        // The last item repeats key 2 in month 2 for 00001: it is not added to the 152 but opens a
        // second line with 8.0 and no fund. Months 1 and 2 give 00001 a fund of (20 + 19) * 8 =
        // 312.0.
        WriteFile<tCumulativeItem>(
            "mlnr2025.dta",
            {CumulativeItem("00001", 1, 1, 20), CumulativeItem("00001", 2, 1, 160), CumulativeItem("00001", 22, 1, 10),
             CumulativeItem("00001", 25, 1, 4), CumulativeItem("00001", 1, 2, 19), CumulativeItem("00001", 2, 2, 152),
             CumulativeItem("00001", 27, 2, 8), CumulativeItem("00001", 22, 13, 99), CumulativeItem("00001", 22, 3, 7),
             CumulativeItem("00002", 1, 1, 10), CumulativeItem("00002", 2, 1, 75), CumulativeItem("00002", 26, 1, 5),
             CumulativeItem("00003", 1, 1, 5), CumulativeItem("00003", 2, 1, 40),
             CumulativeItem("00001", 2, 2, 8)});
    }
    // The five marks stand for keys 2, 22, 25, 26 and 27 in that order; key 1 has none, since it
    // goes into the fund and not into the sum.
    tOvertimeChoice Month(tOvertimeKeyMarks keys, int sort) const {
        tOvertimeChoice c;
        c.dataFile = "ml.dta";
        c.employeeFile = "pr2000.dta";
        c.months.fill(true);
        c.keys = keys;
        c.sort = sort;
        return c;
    }
    // Months are indexed by their own number, and an empty list leaves all of them unmarked.
    tOvertimeChoice Year(tOvertimeKeyMarks keys, int sort, std::initializer_list<int> months = {1, 2}) const {
        tOvertimeChoice c;
        c.data = ReportData::kCumulative;
        c.dataFile = "mlnr2025.dta";
        c.employeeFile = "mzpr2025.dta";
        c.year = "2025";
        for (int m : months) c.months[static_cast<std::size_t>(m)] = true;
        c.keys = keys;
        c.sort = sort;
        return c;
    }
    void ExpectReport(const std::string& written, const std::string& expected) const {
        ExpectReportFile(Read(written), expected);
    }
    // The report's lines after its header (UTF-8, without trailing blanks).
    std::vector<std::string> Body() const {
        std::vector<std::string> lines = ListingLines(Cp1250ToUtf8(Read("MZ84.TXT")));
        // Without a rule line the body is empty, which fails the cases in EdgeCases, as each
        // expects at least one line.
        const auto rule = std::find(lines.begin(), lines.end(), std::string(132, '='));
        return {rule == lines.end() ? lines.end() : rule + 1, lines.end()};
    }
};

TEST_F(OvertimeEvaluation, TheMonthAndAYearAgainstTheExpectedFiles) {
    ASSERT_TRUE(WriteOvertimeEvaluation(Month({true, true, false, false, false}, 1)));
    ExpectReport("MZ84.TXT", "MZ84_month.expected");
    ExpectReport("XLS/MZ84.CSV", "MZ84_month.csv.expected");
    // This run replaces both files, so the month's comparisons have to come before it; the
    // printout below is the year's.
    ASSERT_TRUE(WriteOvertimeEvaluation(Year({false, true, false, false, true}, 2)));
    ExpectReport("MZ84.TXT", "MZ84_year.expected");
    ExpectReport("XLS/MZ84.CSV", "MZ84_year.csv.expected");
    const std::string printed = PrintedReportText(dir_, "MZ84", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZ84.TXT"))));
}

TEST_F(OvertimeEvaluation, EdgeCases) {
    struct Case {
        const char* what;
        tOvertimeChoice choice;
        std::vector<std::string> body;  // the lines cut to the name and the last three columns
    };
    auto cut = [](const std::string& line) {
        // The personal number and name, then the sum, the fund and the difference.
        const std::string l = Utf8ToCp1250(line);
        // One byte is one column only in CP1250; in UTF-8 the accented letters would shift what
        // follows. Column 24 ends the first 18 characters of the name, so "Marie Anna" becomes
        // "Marie An". substr throws if its start lies past the end, hence the length check.
        return l.substr(0, 24) + "|" + (l.size() > 90 ? l.substr(90) : std::string());
    };
    // With every key, 00001 sums 160 + 152 + 10 + 4 + 8 = 334.0 against 312.0, which leaves 22.0.
    // With no key marked the sum is blank and the difference is the whole fund, its minus written
    // behind. With no month marked the people are still listed, 00001 twice because of the
    // repeated item, but without numbers. By name, Čermák precedes Cibulka; plain byte order would
    // put the CP1250 letter Č after D.
    const Case cases[] = {
        {"no month marked", Year({true, true, true, true, true}, 1, {}),
         {"00001 Čermák Jan        |"_cp, "00001 Čermák Jan        |"_cp, "00002 Cibulka Petr      |",
          "00003 Dvořáková Marie An|"_cp}},
        {"no key marked: minus the fund; key 1 never summed; months 13 and 3 not counted",
         Year({false, false, false, false, false}, 1),
         {"00001 Čermák Jan        |                       312.0       312.0-"_cp, "00001 Čermák Jan        |"_cp,
          "00002 Cibulka Petr      |                        75.0        75.0-",
          "00003 Dvořáková Marie An|                        30.0        30.0-"_cp}},
        {"every key", Year({true, true, true, true, true}, 1),
         {"00001 Čermák Jan        |           334.0       312.0        22.0"_cp,
          "00001 Čermák Jan        |             8.0                     8.0"_cp,
          "00002 Cibulka Petr      |            80.0        75.0         5.0",
          "00003 Dvořáková Marie An|            40.0        30.0        10.0"_cp}},
        {"by name: the C with a caron among the Cs", Year({true, false, false, false, false}, 2),
         {"00001 Čermák Jan        |           312.0       312.0"_cp,
          "00001 Čermák Jan        |             8.0                     8.0"_cp,
          "00002 Cibulka Petr      |            75.0        75.0",
          "00003 Dvořáková Marie An|            40.0        30.0        10.0"_cp}},
        {"the month's file, an employee not found", Month({true, false, false, false, false}, 1),
         {"00001 Čermák Jan        |           160.0       160.0"_cp, "00002 Cibulka Petr      |            75.0        75.0",
          "00009                   |            12.0                    12.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteOvertimeEvaluation(c.choice));
        std::vector<std::string> body;
        for (const std::string& l : Body()) body.push_back(cut(l));
        EXPECT_EQ(body, c.body);
    }
}

TEST_F(OvertimeEvaluation, TheHeadersKeyTextFollowsTheMarks) {
    // The column captions stay the same whatever is marked; only the list at the end of the line
    // changes.
    struct Case {
        tOvertimeKeyMarks keys;
        std::string text;
    } const cases[] = {{{false, true, false, false, true}, "kl:+22+27"},
                       {{true, true, true, true, true}, "kl:2+22+25+26+27"},
                       {{false, false, false, false, false}, "kl:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(WriteOvertimeEvaluation(Month(c.keys, 1)));
        const std::vector<std::string> lines = ListingLines(Cp1250ToUtf8(Read("MZ84.TXT")));
        ASSERT_GE(lines.size(), 7u);
        EXPECT_EQ(lines[5], "                                  kl:1     kl:2      kl:22     kl:25     kl:26      kl:27        " +
                                c.text);
    }
}

TEST_F(OvertimeEvaluation, NothingSelected) {
    // Replaces the sheet file of SetUp with an empty one. Having no lines at all is an error,
    // whereas items in unmarked months still give a report, as EdgeCases shows.
    WriteFile<tSheetLine>("ml.dta", {});
    const Status s = WriteOvertimeEvaluation(Month({true, false, false, false, false}, 1));
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), kNothingSelected);
}

}  // namespace
}  // namespace zido::testing
