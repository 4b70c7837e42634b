// The statistical report P1-04.
#include "closing/CategoryReport.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "closing/tests/closing_fixture.h"
#include "net/tests/run_window_fixture.h"
#include "services/common/ModuleRegistry.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

// The answers of mode 3, in order; a question without an answer fails.
class ScriptedReportQuestions : public CategoryReportQuestions {
public:
    std::string year = "2026";
    int period = 5;
    std::optional<std::array<bool, 12>> months;
    std::deque<bool> answers;
    std::vector<std::string> centres;
    std::vector<std::string> asked;
    std::vector<std::string> offered;

    std::string Year(std::string_view o) override {
        offered.emplace_back(o);
        return year;
    }
    bool YesNo(std::string_view q) override {
        asked.emplace_back(q);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question";
            return false;
        }
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    int Period() override { return period; }
    std::optional<std::array<bool, 12>> Months() override { return months; }
    std::vector<std::string> MarkedCentres() override { return centres; }
};

tEmployee Worker(const std::string& pn, int category, const std::string& weekly = "40", long double daily = 8) {
    tEmployee e = EmployeeRecord(pn, "Pracovník "_cp + pn);
    e.category = static_cast<std::uint8_t>(category);
    e.weeklyHours = FitText(weekly, 15);
    e.dailyHours = daily;
    e.activityKind = "1    ";
    e.hireDate = "01012020";
    e.leaveDate = "00000000";
    e.taxMethod = 1;
    e.reducedCapacity = "";
    e.costCentre = "00010";
    return e;
}

class CategoryReport : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("001", "Odpracované dny"_cp), SheetKey("002", "Odpracované hodiny"_cp),
                                          SheetKey("005", "Dovolená dny"_cp), SheetKey("065", "Neviditelný"_cp),
                                          SheetKey("101", "Základní mzda"_cp), SheetKey("371", "Známky ROH"_cp)});
        fMZCM76().questions = &ask;
        ForgetChosenYear();
    }
    void TearDown() override {
        ForgetChosenYear();
        fMZCM76().questions = nullptr;
        NetTest::TearDown();
    }
    Status Run(int mode, int month = 8) {
        char mm[3];
        std::snprintf(mm, sizeof mm, "%02d", month);
        WriteStage(StageOf("CM", mm, "2026", 'I'));
        fMZCM76().Mode = mode;
        return fMZCM76().PrintCategoryReport();
    }
    std::vector<tCategorySlot> Slots() const {
        return RecordsOfBytes<tCategorySlot>(Read("p1.wrk"));
    }
    std::vector<std::string> Lines(const std::string& file) const {
        std::vector<std::string> lines;
        std::istringstream in(Read(file));
        const std::string today = TodayText();
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            for (std::size_t at; (at = line.find(today)) != std::string::npos;) line.replace(at, today.size(), "<dnes>");
            lines.push_back(CutBlanksRight(line));
        }
        return lines;
    }
    std::vector<std::string> Expected(const std::string& name) const {
        std::string text;
        EXPECT_EQ(ReadWholeFile(std::string(ZIDO_CLOSING_TEST_FOLDER) + "/" + name, text), 0);
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(Utf8ToCp1250(line));
        return lines;
    }
    std::string LineWith(const std::string& text) const {
        for (const std::string& l : Lines("MZ76.TXT"))
            if (l.find(text) != std::string::npos) return l;
        return "<none>";
    }
    ScriptedReportQuestions ask;
};

TEST_F(CategoryReport, TheCollectionByCategory) {
    tEmployee second = Worker("00002", 2);
    second.taxMethod = 2;
    tEmployee left = Worker("00003", 2);
    left.leaveDate = "31072026";
    tEmployee high = Worker("00005", 150);  // beyond the table: with category 0
    WriteEmployees({Worker("00001", 1), second, left, high});
    WriteFile<tCumulativeItem>("mlnar.dta",
                               {Item("00001", 101, 1, 1000), Item("00001", 101, 8, 500), Item("00002", 101, 8, 300),
                                Item("00003", 101, 7, 200), Item("00004", 101, 8, 40), Item("00005", 101, 8, 7),
                                Item("00005", 450, 8, 3)});
    ASSERT_TRUE(Run(2));
    const std::vector<tCategorySlot> slots = Slots();
    ASSERT_EQ(slots.size(), 100u);
    struct Case {
        int category;
        int active, second, left;
        long double key101, key0;
    };
    const Case cases[] = {
        {0, 2, 0, 0, 47, 3},  // missing from the file, and category 150; key 450 counts as key 0
        {1, 1, 0, 0, 1500, 0},
        {2, 0, 1, 1, 500, 0},
        {3, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        const tCategorySlot& s = slots[static_cast<std::size_t>(c.category)];
        EXPECT_EQ(int{s.active}, c.active);
        EXPECT_EQ(int{s.second}, c.second);
        EXPECT_EQ(int{s.left}, c.left);
        EXPECT_EQ(static_cast<long double>(s.keys[101]), c.key101);
        EXPECT_EQ(static_cast<long double>(s.keys[0]), c.key0);
    }
    // The second-employment worker is not among the workers.
    EXPECT_EQ(LineWith("POČET PRACOVNÍKŮ"_cp), "POČET PRACOVNÍKŮ :              4.00"_cp);
}

TEST_F(CategoryReport, RegimesGroupsAndTheAverages) {
    // August 2026: 21 working days, no holiday on a weekday.
    struct Case {
        std::string weekly;
        long double workload, daily;
        std::string kind, capacity;
        long double hours;  // key 2
        std::string line;   // the line that shows it
        std::string expected;
    };
    const Case cases[] = {
        {"40", 0, 8, "1", "", 168, "40    hod./týden :"_cp, "   168.00/(  21*8) =       1.00"},
        // "NEMÁ" with an unlisted workload: the 40-hour regime.
        {"NEMÁ"_cp, 0.5L, 8, "1", "", 84, "40    hod./týden :"_cp, "    84.00/(  21*8) =       0.50"},
        {"", 0.75L, 6, "1", "", 126, "30    hod./týden :"_cp, "   126.00/(  21*6) =       1.00"},
        {"37.5", 0, 7.5L, "1", "", 157.5L, "37.5  hod./týden :"_cp, "   157.50/(  21*7.5) =     1.00"},
        // Daily hours 0 count as 8 (key 5 days off: 2 x 8 hours).
        {"40", 0, 0, "1", "", 152, "40    hod./týden :"_cp, "   168.00/(  21*8) =       1.00"},
        // Activity "A" from 2009: uncounted.
        {"40", 0, 8, "A", "", 100, "nezapočítaných"_cp, "    1 (    100.00 hodin)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weekly + "/" + c.kind);
        tEmployee e = Worker("00001", 1, c.weekly, c.daily);
        e.workload = c.workload;
        e.activityKind = FitText(c.kind, 5);
        e.reducedCapacity = c.capacity;
        WriteEmployees({e});
        std::vector<tSheetLine> lines = {Line("00001", 2, c.hours), Line("00001", 101, 1000)};
        if (c.daily == 0) lines.push_back(Line("00001", 5, 2));
        WriteFile<tSheetLine>("ml.dta", lines);
        ASSERT_TRUE(Run(1));
        const std::string l = LineWith(c.line);
        EXPECT_NE(l.find(c.expected), std::string::npos) << l;
    }
}

TEST_F(CategoryReport, TheFractionOfThePeriodInMode3) {
    struct Case {
        int period;
        std::string hire, leave;
        std::string fraction;  // the headcount of the category
        std::vector<int> months = {};  // of period 6
    };
    const Case cases[] = {
        {5, "01072026", "00000000", "0.5041"},  // 184/365
        {1, "10012026", "15022026", "0.4111"},  // 37/90
        {2, "10012026", "15022026", ""},        // left before the period
        {1, "01012027", "00000000", ""},        // hired after it
        // January and March: the days of February are in neither count.
        {6, "01012020", "00000000", "1.0000", {1, 3}},
        {6, "15022026", "00000000", "0.5000", {1, 3}},  // 31/62
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hire + "-" + c.leave);
        std::array<bool, 12> months{};
        for (int m : c.months) months[static_cast<std::size_t>(m - 1)] = true;
        ask.months = months;
        tEmployee e = Worker("00001", 1);
        e.hireDate = c.hire;
        e.leaveDate = c.leave;
        WriteEmployees({e}, "mzpr2026.dta");
        WriteFile<tCumulativeItem>("mlnr2026.dta", {Item("00001", 101, 2, 100)});
        ask.period = c.period;
        ask.answers = {false, false};
        ASSERT_TRUE(Run(3));
        const std::string l = LineWith("POČET FYZ.PŘEP.(ŘPP)"_cp);
        if (c.fraction.empty()) EXPECT_EQ(l.find("0."), std::string::npos) << l;
        else EXPECT_NE(l.find(c.fraction), std::string::npos) << l;
    }
}

TEST_F(CategoryReport, Mode3AsksAgainForAYearWithoutArchivesAndNoEndsWithoutAReport) {
    ask.year = "2019";
    ask.answers = {false};
    ASSERT_TRUE(Run(3));
    EXPECT_EQ(ask.asked, std::vector<std::string>{"Data pro rok 2019 nejsou k dispozici. NOVÁ VOLBA ?"_cp});
    EXPECT_FALSE(Exists("MZ76.TXT"));
    EXPECT_FALSE(Exists("p1.wrk"));
}

// Mode 3 offers the run's chosen year of the reports and makes its answer
// the chosen year; the processing period is not touched.
TEST_F(CategoryReport, Mode3WorksOnTheChosenYearAndLeavesThePeriod) {
    WriteEmployees({Worker("00001", 1)}, "mzpr2025.dta");
    WriteFile<tCumulativeItem>("mlnr2025.dta", {Item("00001", 101, 2, 100)});
    SetPeriodYear("2026");
    SetChosenYearContext(YearContextOf(2024, YearFiles::Archives));
    ask.year = "2025";
    ask.period = 6;
    ask.answers = {false, false};
    ASSERT_TRUE(Run(3));
    EXPECT_EQ(ask.offered, std::vector<std::string>{"2024"});
    EXPECT_EQ(ChosenYear(), "2025");
    EXPECT_EQ(YearEmployeeFile(), "mzpr2025.dta");
    EXPECT_EQ(PeriodYear(), "2026");
    EXPECT_NE(Read("MZ76.TXT").find("/2025"), std::string::npos);
}

TEST_F(CategoryReport, NoMonthChosenDividesByNothingAndTheSummaryEndsAtTheWorkers) {
    WriteEmployees({Worker("00001", 1)}, "mzpr2026.dta");
    WriteFile<tCumulativeItem>("mlnr2026.dta", {Item("00001", 101, 2, 100)});
    ask.period = 6;
    ask.months = std::nullopt;
    ask.answers = {false, false};
    ASSERT_TRUE(Run(3));
    const std::vector<std::string> lines = Lines("MZ76.TXT");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "POČET PRACOVNÍKŮ :              1.00"_cp);
    EXPECT_EQ(static_cast<long double>(Slots()[1].headcount), 0);
}

TEST_F(CategoryReport, CentresSelectedWithNoneMarkedLeaveEveryCategoryEmpty) {
    WriteEmployees({Worker("00001", 1)}, "mzpr2026.dta");
    WriteFile<tCumulativeItem>("mlnr2026.dta", {Item("00001", 101, 2, 100)});
    ask.answers = {true, false};
    ASSERT_TRUE(Run(3));
    for (const tCategorySlot& s : Slots()) EXPECT_EQ(int{s.active} + s.second + s.left, 0);
}

// Nine categories with workers, stamps, the summary of the three groups.
void NineCategories(CategoryReport& t, std::vector<tEmployee>& people, std::vector<tSheetLine>& lines) {
    const char* capacity[] = {"", "", "CI", "PI", "OZP", "ZTP", "", "", ""};
    const char* weekly[] = {"40", "37.5", "38.75", "30", "40", "40", "40", "40", "40"};
    const int categories[] = {1, 2, 3, 4, 5, 6, 7, 98, 99};
    for (int i = 0; i < 9; ++i) {
        char pn[6];
        std::snprintf(pn, sizeof pn, "%05d", i + 1);
        tEmployee e = Worker(pn, categories[i], weekly[i], 8);
        e.reducedCapacity = capacity[i];
        people.push_back(e);
        lines.push_back(Line(pn, 2, 168));
        lines.push_back(Line(pn, 101, 10000 + 1000 * i));
        lines.push_back(Line(pn, 65, 1));
        lines.push_back(Line(pn, 371, i % 3 == 0 ? 0 : 50));
    }
    (void)t;
}

TEST_F(CategoryReport, TheReportOfTheNetRunLineForLine) {
    std::vector<tEmployee> people;
    std::vector<tSheetLine> lines;
    NineCategories(*this, people, lines);
    WriteEmployees(people);
    WriteFile<tSheetLine>("ml.dta", lines);
    // The net run's step reaches it through the hand-over.
    InstallCategoryReport();
    WriteStage(StageOf("CM", "08", "2026", 'I'));
    const auto* report = Modules().Find(handover::kCategoryReport);
    ASSERT_TRUE(report && *report);
    ASSERT_TRUE((*report)(1));
    EXPECT_EQ(Lines("MZ76.TXT"), Expected("MZ76-mode1.expected"));
    // Printed, the PDF gives back the report's text.
    const std::string printed = PrintedReportText(dir_, "MZ76", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZ76.TXT"))));
}

TEST_F(CategoryReport, TheReportOfTheClosingLineForLine) {
    tEmployee left = Worker("00002", 2);
    left.leaveDate = "31072026";
    WriteEmployees({Worker("00001", 1), left});
    WriteFile<tCumulativeItem>("mlnar.dta", {Item("00001", 2, 7, 160), Item("00001", 101, 7, 20000), Item("00001", 2, 8, 168),
                                             Item("00001", 101, 8, 21000), Item("00002", 2, 7, 184),
                                             Item("00002", 101, 7, 25000)});
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(Lines("MZ76.TXT"), Expected("MZ76-mode2.expected"));
}

// A disk that cannot keep the category sums fails the step by its cause,
// and the sums of the run before stay as they were.
TEST_F(CategoryReport, SumsTheDiskCannotKeepFailTheStepByTheirCause) {
    WriteEmployees({Worker("00001", 1)});
    WriteFile<tCumulativeItem>("mlnar.dta", {Item("00001", 2, 8, 168), Item("00001", 101, 8, 21000)});
    ASSERT_TRUE(Run(2));
    const std::string before = Read("p1.wrk");
    WriteFile<tCumulativeItem>("mlnar.dta", {Item("00001", 2, 8, 160), Item("00001", 101, 8, 20000)});
    os::CheckSyncs([](const std::string& path) {
        return path.find("p1.wrk") != std::string::npos ? os::kErrDiskFull : 0;
    });
    const Status failed = Run(2);
    os::CheckSyncs(nullptr);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "Chyba 112 při zápisu p1.wrk - na disku došlo místo"_cp);
    EXPECT_EQ(Read("p1.wrk"), before);
}

TEST_F(CategoryReport, TheReportOfAChosenQuarterWithItsSpreadsheetTable) {
    tEmployee zero = Worker("00003", 0);
    tEmployee second = Worker("00004", 3);
    second.taxMethod = 2;
    WriteEmployees({Worker("00001", 1), Worker("00002", 2), zero, second}, "mzpr2026.dta");
    WriteFile<tCumulativeItem>("mlnr2026.dta",
                               {Item("00001", 2, 1, 160), Item("00001", 65, 2, 5), Item("00001", 101, 1, 20000),
                                Item("00001", 101, 4, 99999), Item("00002", 101, 3, 15000), Item("00003", 101, 2, 100),
                                Item("00004", 101, 2, 300)});
    ask.period = 1;
    ask.answers = {false, true};
    ASSERT_TRUE(Run(3));
    EXPECT_EQ(Lines("MZ76.TXT"), Expected("MZ76-mode3.expected"));
    EXPECT_EQ(Lines("XLS/MZ76.CSV"), Expected("MZ76-mode3-csv.expected"));
}

}  // namespace
}  // namespace zido::testing
