// The working papers of the work-incapacity report: the report of a
// half-year and of a whole year line for line, the rules of the cases, the
// days and the insured count as a table, the refusals, and the run from
// the reports menu.
#include "reports/MZOPIS39.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "reports/MZOPIS.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/scramble.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "services/records/SickSlips.h"
#include "services/common/numbers.h"
#include "ui/base/Handovers.h"
#include "ui/tests/printed_report.h"
#include "reports/tests/report_fixture.h"

namespace zido::testing {
namespace {

using namespace forms;

// Sex 1 puts the person in the women's column and 0 does not. Dates are eight digits, day, month
// and year, so "10042025" is 10 April 2025. An empty leave date stands for someone still employed.
tEmployee IncapacityPerson(const std::string& pno, const std::string& name, int sex, const std::string& born,
                           const std::string& left = "") {
    tEmployee e = EmployeeRecord(pno, name);
    e.sex = static_cast<std::uint8_t>(sex);
    e.birthDate = born;
    e.leaveDate = left;
    return e;
}

// The end date simply repeats the start, so the day counts the tests expect come from calendarDays
// and not from the span of the dates. A continued value above zero marks a slip that goes on from
// an earlier one: 3 days and then 4 days with 3 continued give 7 days but a single case.
tSickSlip2009 Slip2009(const std::string& pno, const std::string& kind, const std::string& from, long double days,
                       long double continued = 0) {
    // Value initialisation leaves every field not set below at zero, so no stray bytes reach the
    // file.
    tSickSlip2009 s{};
    s.slipNo = "0000001";
    s.personalNo = pno;
    s.name = "Jméno"_cp;
    s.kind = kind;
    s.fromDate = from;
    s.toDate = from;
    s.calendarDays = Real48(days);
    s.continuedDays = Real48(continued);
    return s;
}

// The record of 2008 is a type of its own and lives in its own file, mznl2008.dta. Only the fields
// that these tests vary are filled; the rest stay zero.
tSickSlip2008 Slip2008(const std::string& pno, const std::string& kind, const std::string& from, long double days) {
    tSickSlip2008 s{};
    s.personalNo = pno;
    s.kind = kind;
    s.fromDate = from;
    s.calendarDays = Real48(days);
    return s;
}

// Gives each test a data folder for 2025 in which every employee stands for one rule of the count.
// The tests of whole reports use it as it is, while the table test overwrites the files case by
// case.
class Incapacity : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        // The chosen year is forgotten before and after each test, so that a year picked in one
        // test cannot decide which files the next one reads.
        ForgetChosenYear();
        // The year 2025: a woman all year; a man who left on 10 April; a
        // woman who turns 18 on 20 May; a boy of 16 hired in July; a man
        // who left in 2024 and is paid sickness benefits in January and
        // February; one more with items and no record.
        WriteEmployees({IncapacityPerson("00001", "Nováková Jana"_cp, 1, "15031985"),
                        IncapacityPerson("00002", "Černý Petr"_cp, 0, "01121970", "10042025"),
                        IncapacityPerson("00003", "Malá Eva"_cp, 1, "20052007"),
                        IncapacityPerson("00004", "Dvořák Karel"_cp, 0, "02022009"),
                        IncapacityPerson("00005", "Horák Jan"_cp, 0, "01011960", "15022024")},
                       "mzpr2025.dta");
        std::vector<tCumulativeItem> items;
        // Employee 00001 has key 301 in all twelve months and counts as one insured woman in each.
        // The extra keys 7 and 240 in March must not count her a second time in that month.
        for (std::uint8_t m = 1; m <= 12; ++m) {
            if (m == 3) items.push_back(CumulativeItem("00001", 7, m, 12));
            items.push_back(CumulativeItem("00001", 301, m, 30000));
            if (m == 3) items.push_back(CumulativeItem("00001", 240, m, 2000));
        }
        // The last item is of April, the month this man left on the 10th, so April brings 10/30 of
        // a month after three whole ones.
        for (std::uint8_t m = 1; m <= 4; ++m) {
            if (m == 2) items.push_back(CumulativeItem("00002", 230, m, 500));
            if (m == 2) items.push_back(CumulativeItem("00002", 240, m, 900));
            items.push_back(CumulativeItem("00002", 301, m, 25000));
        }
        // Born on 20 May 2007, she is a juvenile up to the day before her birthday in 2025 and an
        // adult woman from it on, so her months fall into two columns.
        for (std::uint8_t m = 1; m <= 12; ++m) items.push_back(CumulativeItem("00003", 301, m, 20000));
        for (std::uint8_t m = 7; m <= 12; ++m) items.push_back(CumulativeItem("00004", 301, m, 10000));
        // He left in 2024, so only the sick days under key 7 count: 10 days of January give 10/31.
        // February has key 240 without key 7 and adds nothing.
        items.push_back(CumulativeItem("00005", 7, 1, 10));
        items.push_back(CumulativeItem("00005", 240, 1, 1000));
        items.push_back(CumulativeItem("00005", 240, 2, 800));
        // No employee record has this number, so sex and age are unknown and the month can go into
        // the first column only.
        items.push_back(CumulativeItem("00009", 301, 1, 5000));
        WriteFile<tCumulativeItem>("mlnr2025.dta", items);
        // NEMOC and KARAN go to sickness, PURAZ to work injuries and OURAZ to other injuries. The
        // second slip of 00001 continues the first, so her March has one case and 5 + 7 = 12 days.
        // The slip of January 2024 lies outside every period of 2025.
        WriteFile<tSickSlip2009>(
            "mznl2009.dta",
            {Slip2009("00001", "NEMOC", "03032025", 5), Slip2009("00001", "NEMOC", "10032025", 7, 5),
             Slip2009("00002", "KARAN", "05022025", 4), Slip2009("00003", "PURAZ", "10042025", 10),
             Slip2009("00003", "OURAZ", "01092025", 3), Slip2009("00004", "PURAZ", "15082025", 6),
             Slip2009("00002", "OCR  ", "01012025", 9), Slip2009("00001", "NEMOC", "05012024", 20),
             Slip2009("00004", "NEMOC", "20072025", 2)});
    }
    void TearDown() override {
        ForgetChosenYear();
        EmployeeTest::TearDown();
    }
    // Takes both files from the year's archives, such as mzpr2025.dta and mlnr2025.dta. The slip
    // file is not part of the choice, so a test controls it only by what it writes into the data
    // folder.
    static tIncapacityChoice Year(int year, IncapacityPeriod period) {
        tIncapacityChoice c;
        c.year = year;
        c.period = period;
        c.employeeFile = YearFileName("mzpr", year);
        c.cumulativeFile = YearFileName("mlnr", year);
        return c;
    }
    // The report as the expected files keep it (UTF-8, the date replaced).
    std::string ReportText() const {
        return ReportAsExpected(Read("MZ39.TXT"));
    }

    ScopedModules modules_;
};

TEST_F(Incapacity, AHalfYearAndTheWholeYearLineForLine) {
    struct Case {
        IncapacityPeriod period;
        const char* expected;
    };
    // Each run writes the same MZ39.TXT, so the text has to be compared before the next period
    // starts. The whole year comes last and is the report that the print after the loop works on.
    for (const Case& c : {Case{IncapacityPeriod::kFirstHalf, "MZ39_1.expected"},
                          Case{IncapacityPeriod::kSecondHalf, "MZ39_2.expected"},
                          Case{IncapacityPeriod::kYear, "MZ39_3.expected"}}) {
        SCOPED_TRACE(c.expected);
        const Result<tIncapacityTotals> done = WriteIncapacityReport(Year(2025, c.period));
        // The message is built only when the assertion fails, so the error is not asked of a
        // successful result.
        ASSERT_TRUE(done) << Cp1250ToUtf8(done.error());
        EXPECT_EQ(ReportText(), ReportExpectedFile(c.expected));
        // Neither a CSV export nor the sorted work file may be left behind by a run.
        EXPECT_FALSE(std::filesystem::exists(dir_ / "XLS" / "MZ39.CSV"));
        EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "neml.srt"));
    }
    EXPECT_EQ(WorkFilesLeft(), 0);
    // Printed from the viewer, the PDF gives back the report's text.
    const std::string printed = PrintedReportText(dir_, "MZ39", rig.script);
    ASSERT_FALSE(printed.empty());
    // Blanks are dropped on both sides because text taken out of a PDF does not keep the column
    // spacing; the characters and their order must still agree.
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZ39.TXT"))));
}

// The rules one by one, each on a file of its own.
TEST_F(Incapacity, TheCasesTheDaysAndTheInsuredCount) {
    struct Case {
        const char* what;
        std::vector<tEmployee> employees;
        std::vector<tCumulativeItem> items;
        std::vector<tSickSlip2009> slips;
        int year;
        IncapacityPeriod period;
        tIncapacityTotals expected;
    };
    // Both use number 00001, so the same items and slips fit either one. Each case writes its own
    // employee file, and the two never meet.
    const tEmployee man = IncapacityPerson("00001", "Muž"_cp, 0, "01011980");
    const tEmployee woman = IncapacityPerson("00001", "Žena"_cp, 1, "01011980");
    // Columns run from 1 to 3: all, women, juveniles. Index 0 is filler. A girl under 18 counts as
    // a juvenile and not as a woman, so the last two columns do not overlap.
    const auto row = [](long double all, long double women = 0, long double juveniles = 0) {
        return tIncapacityRow{0, all, women, juveniles};
    };
    // Rows left out stay zero and are still compared, so a case also proves that nothing landed in
    // them. The other injuries have no parameter; the case that needs them sets them itself.
    const auto totals = [&](tIncapacityRow insured, tIncapacityRow sickCases = {}, tIncapacityRow sickDays = {},
                            tIncapacityRow workCases = {}, tIncapacityRow workDays = {}) {
        tIncapacityTotals t;
        t.insured = insured;
        t.sicknessCases = sickCases;
        t.sicknessDays = sickDays;
        t.workInjuryCases = workCases;
        t.workInjuryDays = workDays;
        return t;
    };
    // One item of key 301 makes one insured month. The totals hold the plain sum of months; the
    // average over the period shows only in the printed report.
    const std::vector<tCumulativeItem> january = {CumulativeItem("00001", 301, 1, 20000)};
    // Fractions follow the real length of the month: leaving on 14 February gives 14/29 in 2024
    // and 14/28 in 2025. For the woman born on 15 March 2007, the slip of the 14th gives 2
    // juvenile days and that of the 15th gives 3 women's days, while the insured month of March
    // counts wholly as juvenile and April as a woman's.
    const std::vector<Case> cases = {
        {"a slip that continues an incapacity adds its days and no case",
         {man}, january, {Slip2009("00001", "NEMOC", "01012025", 3), Slip2009("00001", "NEMOC", "04012025", 4, 3)},
         2025, IncapacityPeriod::kYear, totals(row(1), row(1), row(7))},
        {"quarantine counts as sickness", {woman}, january, {Slip2009("00001", "KARAN", "01012025", 5)}, 2025,
         IncapacityPeriod::kYear, totals(row(1, 1), row(1, 1), row(5, 5))},
        // The Labour Code (262/2006 Sb.) holds an employee under 18 a
        // juvenile: a woman of 18 on the day is an adult woman.
        {"a woman of 18 is a woman from her birthday on",
         {IncapacityPerson("00001", "Žena"_cp, 1, "15032007")},
         {CumulativeItem("00001", 301, 3, 1), CumulativeItem("00001", 301, 4, 1)},
         {Slip2009("00001", "PURAZ", "14032025", 2), Slip2009("00001", "PURAZ", "15032025", 3)}, 2025,
         IncapacityPeriod::kYear, totals(row(2, 1, 1), {}, {}, row(2, 1, 1), row(5, 3, 2))},
        {"a leave on the 10th of a 30-day month counts 10/30",
         {IncapacityPerson("00001", "Muž"_cp, 0, "01011980", "10062025")},
         {CumulativeItem("00001", 301, 5, 1), CumulativeItem("00001", 301, 6, 1)}, {}, 2025,
         IncapacityPeriod::kFirstHalf, totals(row(1 + 10.0L / 30))},
        {"a leave on the last day of a month counts the whole month",
         {IncapacityPerson("00001", "Muž"_cp, 0, "01011980", "30062025")}, {CumulativeItem("00001", 301, 6, 1)}, {}, 2025,
         IncapacityPeriod::kYear, totals(row(1))},
        {"February of a leap year", {IncapacityPerson("00001", "Muž"_cp, 0, "01011980", "14022024")},
         {CumulativeItem("00001", 301, 2, 1)}, {Slip2009("00001", "NEMOC", "01022024", 1)}, 2024,
         IncapacityPeriod::kYear, totals(row(14.0L / 29), row(1), row(1))},
        {"and of the next year", {IncapacityPerson("00001", "Muž"_cp, 0, "01011980", "14022025")},
         {CumulativeItem("00001", 301, 2, 1)}, {Slip2009("00001", "NEMOC", "01022025", 1)}, 2025,
         IncapacityPeriod::kYear, totals(row(14.0L / 28), row(1), row(1))},
        // Three items of one month are one employee insured in it.
        {"keys 301, 230 and 240 of one month count once", {man},
         {CumulativeItem("00001", 230, 1, 1), CumulativeItem("00001", 240, 1, 1), CumulativeItem("00001", 301, 1, 1),
          CumulativeItem("00001", 240, 2, 1)},
         {}, 2025, IncapacityPeriod::kYear, totals(row(2))},
        {"after leaving, the sick days of the month alone",
         {IncapacityPerson("00001", "Muž"_cp, 0, "01011980", "20122024")},
         {CumulativeItem("00001", 7, 1, 15.5), CumulativeItem("00001", 240, 1, 1), CumulativeItem("00001", 240, 2, 1)},
         {}, 2025, IncapacityPeriod::kYear, totals(row(15.5L / 31))},
        {"an employee the file does not know counts whole in the first column", {man},
         {CumulativeItem("00007", 301, 7, 1)}, {Slip2009("00007", "OURAZ", "01072025", 2)}, 2025,
         IncapacityPeriod::kSecondHalf, [&] {
             // Built in a lambda called on the spot, since the other injuries must be added after
             // the helper has made the rest.
             tIncapacityTotals t = totals(row(1));
             t.otherInjuryCases = row(1);
             t.otherInjuryDays = row(2);
             return t;
         }()},
        {"months and slips outside the half-year count nothing", {man},
         {CumulativeItem("00001", 301, 7, 1)}, {Slip2009("00001", "NEMOC", "31122025", 1)}, 2025,
         IncapacityPeriod::kFirstHalf, totals(row(0))},
        {"no slip in the period: the cases and days are 0, the insured counted", {man}, january,
         {Slip2009("00001", "NEMOC", "01012024", 3)}, 2025, IncapacityPeriod::kYear, totals(row(1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string year = std::to_string(c.year);
        WriteEmployees(c.employees, "mzpr" + year + ".dta");
        WriteFile<tCumulativeItem>("mlnr" + year + ".dta", c.items);
        // An empty list would leave a file without records, which the report refuses with
        // kNoSlipFile instead of counting.
        WriteFile<tSickSlip2009>("mznl2009.dta", c.slips);
        // A slip file without any slip of the period still counts as one.
        if (c.slips.empty()) WriteFile<tSickSlip2009>("mznl2009.dta", {Slip2009("00001", "NEMOC", "01011999", 1)});
        const Result<tIncapacityTotals> done = WriteIncapacityReport(Year(c.year, c.period));
        ASSERT_TRUE(done) << Cp1250ToUtf8(done.error());
        const tIncapacityTotals& t = done.value();
        for (int col = 1; col <= 3; ++col) {
            const auto i = static_cast<std::size_t>(col);
            // Insured months can be fractions such as 1 + 10/30, so they are compared with a
            // tolerance. Cases and days are whole numbers and must match exactly.
            EXPECT_NEAR(static_cast<double>(t.insured[i]), static_cast<double>(c.expected.insured[i]), 1e-12) << col;
            EXPECT_EQ(t.sicknessCases[i], c.expected.sicknessCases[i]) << col;
            EXPECT_EQ(t.sicknessDays[i], c.expected.sicknessDays[i]) << col;
            EXPECT_EQ(t.workInjuryCases[i], c.expected.workInjuryCases[i]) << col;
            EXPECT_EQ(t.workInjuryDays[i], c.expected.workInjuryDays[i]) << col;
            EXPECT_EQ(t.otherInjuryCases[i], c.expected.otherInjuryCases[i]) << col;
            EXPECT_EQ(t.otherInjuryDays[i], c.expected.otherInjuryDays[i]) << col;
        }
    }
}

// 2008 reads its own slips, and the slips of 2009's file that belong to
// 2008 when its own file goes on into 2009; the names unscrambled.
TEST_F(Incapacity, TheSlipsOf2008AndTheTurnOfTheYear) {
    WriteEmployees({IncapacityPerson("00001", "Muž"_cp, 0, "01011980")}, "mzpr2008.dta");
    WriteFile<tCumulativeItem>("mlnr2008.dta", {CumulativeItem("00001", 301, 1, 1)});
    WriteFile<tSickSlip2008>("mznl2008.dta",
                             {Slip2008("00001", "NEMOC", "05012008", 3), Slip2008("00001", "PURAZ", "05122007", 9)});
    // This slip stays in place for both runs; whether it counts depends only on the 2008 file.
    WriteFile<tSickSlip2009>("mznl2009.dta", {Slip2009("00001", "NEMOC", "20122008", 4)});
    Result<tIncapacityTotals> done = WriteIncapacityReport(Year(2008, IncapacityPeriod::kYear));
    ASSERT_TRUE(done);
    // No slip of the 2008 file reaches into 2009, so the 4 days in the other file are left out.
    // The work injury of December 2007 is outside the year.
    EXPECT_EQ(done.value().sicknessDays[1], 3);
    EXPECT_EQ(done.value().workInjuryDays[1], 0);
    // The slip of 2 January 2009 is what brings the second file in. Its own 2 days do not count
    // for 2008, so the result is 3 + 4 = 7 days in two cases.
    WriteFile<tSickSlip2008>("mznl2008.dta",
                             {Slip2008("00001", "NEMOC", "05012008", 3), Slip2008("00001", "NEMOC", "02012009", 2)});
    done = WriteIncapacityReport(Year(2008, IncapacityPeriod::kYear));
    ASSERT_TRUE(done);
    EXPECT_EQ(done.value().sicknessDays[1], 7);
    EXPECT_EQ(done.value().sicknessCases[1], 2);
}

TEST_F(Incapacity, WithoutItsFilesNothingIsPrintedAndTheMessageSaysWhy) {
    struct Case {
        const char* what;
        const char* missing;  // a file of the data folder emptied
        std::string message;
    };
    const Case cases[] = {
        {"no slip file", "mznl2009.dta", std::string(kNoSlipFile)},
        {"no cumulative record", "mlnr2025.dta", "Soubor mlnr2025.dta chybí nebo je prázdný"_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The content is put back at the end of the pass, so that each case lacks exactly one
        // file.
        const std::string kept = Read(std::string("data/") + c.missing);
        Write(std::string("data/") + c.missing, "");
        // A report from an earlier pass would make the check for a missing file meaningless, so it
        // is removed first.
        std::filesystem::remove(dir_ / "MZ39.TXT");
        const Result<tIncapacityTotals> done = WriteIncapacityReport(Year(2025, IncapacityPeriod::kYear));
        EXPECT_FALSE(done);
        // Only the beginning is compared, which leaves the message free to go on after it.
        EXPECT_EQ(done.error().substr(0, c.message.size()), c.message);
        EXPECT_FALSE(std::filesystem::exists(dir_ / "MZ39.TXT"));
        Write(std::string("data/") + c.missing, kept);
    }
    EXPECT_EQ(IncapacityYearRefusal(2007), "Pro rok 2007 použijte program ze subsystému Zido do roku 2007."_cp);
    // 2008 is the first year accepted, and an empty text means no refusal.
    EXPECT_EQ(IncapacityYearRefusal(2008), "");
}

// From the main window's button: a year before 2008, then the processing
// year from its current files, then a past year from its archives.
TEST_F(Incapacity, FromTheReportsMenu) {
    InstallReportsMenu();
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("HM", "03", "2026", '0')});
    WriteFile<tSheetKey>("CI60.DTA", {SheetKey("301", "VZ")});
    // The processing year's current files: one man insured in January,
    // sick on 2 February; its archives (which the report must not read)
    // say otherwise.
    WriteEmployees({IncapacityPerson("00001", "Muž"_cp, 0, "01011980")});
    WriteFile<tCumulativeItem>("mlnar.dta", {CumulativeItem("00001", 301, 1, 1)});
    WriteEmployees({IncapacityPerson("00001", "Žena"_cp, 1, "01011980")}, "mzpr2026.dta");
    // If this empty archive were read in place of mlnar.dta, the run of 2026 would end in a
    // refusal and leave no report to check below.
    WriteFile<tCumulativeItem>("mlnr2026.dta", {});
    // The slip file is shared by the years, so the new slip is added to those of 2025, which the
    // last run of this test still needs.
    std::vector<tSickSlip2009> slips = ReadFile<tSickSlip2009>("mznl2009.dta");
    slips.push_back(Slip2009("00001", "NEMOC", "02022026", 6));
    WriteFile<tSickSlip2009>("mznl2009.dta", slips);
    auto& s = rig.script;
    // The list opens on the item chosen last.
    const auto item10 = [&] { s.Key(kVkReturn); };
    // Item 10 is the tenth: nine downs from the first item.
    for (int i = 0; i < 9; ++i) s.Key(kVkDown);
    item10();
    // The year 2005 is refused before any period is asked, and the list of reports comes back.
    s.Type("2005").Key(kVkReturn);
    item10();
    s.Type("2026").Key(kVkReturn);
    s.Key(kVkEscape).Key(kVkReturn);  // the period asked again after Esc: the first half-year
    // The check runs in the middle of the script because the run for 2025 writes over MZ39.TXT
    // afterwards.
    s.Then([&] {
        const std::string report = Read("MZ39.TXT");
        EXPECT_NE(report.find("za 1 pololetí 2026"_cp), std::string::npos);
        // One man in January of the half-year, one new case of 6 days.
        EXPECT_NE(report.find("pojištěných        : 01 : "_cp + FormatNumZero("######.##", Real48(1.0L / 6)) +
                              FormatNumZero("#######.##", Real48(0.0L))),
                  std::string::npos);
        // Row 02 holds the new cases and row 06 their days; the second number, the women's, stays
        // 0.
        EXPECT_NE(report.find("- nemoc                           : 02 :      1         0"), std::string::npos);
        EXPECT_NE(report.find("- nemoc                           : 06 :      6         0"), std::string::npos);
    });
    item10();
    s.Type("2025").Key(kVkReturn);
    // The choice opens on the first half-year, so two steps down pass the second half and reach
    // the whole year.
    s.Key(kVkDown).Key(kVkDown).Key(kVkReturn);  // the whole year
    s.Key(kVkEscape);                            // the menu ends
    // Everything above only queues keys; they are played once the menu is called below.
    const auto* menu = Modules().Find(handover::kReportsMenu);
    ASSERT_NE(menu, nullptr);
    (*menu)();
    // Keys left over would mean that a window expected by the script never opened.
    EXPECT_TRUE(s.Finished());
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_EQ(messages_.messages().front(), IncapacityYearRefusal(2005));
    // The last report written is that of 2025. It must equal the one made by the direct call, even
    // with the slip of 2026 now in the file.
    EXPECT_EQ(ReportText(), ReportExpectedFile("MZ39_3.expected"));
}

}  // namespace
}  // namespace zido::testing
