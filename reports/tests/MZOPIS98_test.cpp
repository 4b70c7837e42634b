// The list of partners and statutory members for the social-security
// office: the list line for line, the months of a person and the choice
// of the persons as tables, the empty list, and the run from the reports
// menu with the levy marks of a confirmed and of a cancelled dialog.
#include "reports/MZOPIS98.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "registers/Cis62.h"
#include "reports/MZOPIS.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "ui/base/Handovers.h"
#include "ui/tests/printed_report.h"
#include "reports/tests/report_fixture.h"

namespace zido::testing {
namespace {

using namespace forms;

// Checks the list of partners for the social-security office, from the rules that pick persons and
// months up to a full run driven by menu keys. The fixture writes the employees and cumulative
// items of 2025, Year2025() describes a run over them, and WritePartnersList turns such a choice
// into MZ98.TXT, which the tests read back. The form returned by fMZOPIS98() keeps its month marks
// from one run to the next, so they are cleared before and after each test.
tEmployee Partner(const std::string& pno, const std::string& name, const std::string& activity,
                  const std::string& hired, const std::string& left = "00000000", int sex = 0, int category = 1) {
    tEmployee e = EmployeeRecord(pno, name);
    e.activityKind = activity;
    e.hireDate = hired;
    e.leaveDate = left;
    e.sex = static_cast<std::uint8_t>(sex);
    e.category = static_cast<std::uint8_t>(category);
    e.birthNoSuffix = "1234";
    return e;
}

tCumulativeItem PartnerItem(const std::string& pno, std::uint16_t key, std::uint8_t month) {
    return CumulativeItem(pno, key, month, 1000);
}

class Partners : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        ForgetChosenYear();
        fMZOPIS98().ForgetMarks();
        // For 2025 three of the six are listed: 00001 for the whole year, 00002 from March, 00003
        // up to June. 00004 left before the year, 00006 came after it, and 00005 is no partner by
        // activity, although there is a wage item for that number.
        WriteEmployees({Partner("00001", "Adamec Josef", "S    ", "15032020"),
                        Partner("00002", "Bílá Marie"_cp, "R    ", "01032025", "00000000", 1),
                        Partner("00003", "Cibulka Ota", "10 S ", "01012019", "30062025"),
                        Partner("00004", "Dlouhý Jan"_cp, "S    ", "01012019", "31122024"),
                        Partner("00005", "Erben Karel", "1    ", "01012019"),
                        Partner("00006", "Fiala Petr", "S    ", "01022026")},
                       "mzpr2025.dta");
        // January of 00001 has key 110 beside key 185 and so answers ANO/ANO; February, with key
        // 180 alone, answers ANO/NE.
        WriteFile<tCumulativeItem>("mlnr2025.dta",
                                   {PartnerItem("00001", 110, 1), PartnerItem("00001", 185, 1),
                                    PartnerItem("00001", 180, 2), PartnerItem("00002", 110, 3),
                                    PartnerItem("00003", 189, 6), PartnerItem("00005", 180, 1)});
    }
    void TearDown() override {
        ForgetChosenYear();
        fMZOPIS98().ForgetMarks();
        EmployeeTest::TearDown();
    }
    tPartnersChoice Year2025() const {
        tPartnersChoice c;
        c.year = 2025;
        // Processing stands in March 2026, so 2025 is a past year and its list is not cut off at
        // the processing month.
        c.processingYear = 2026;
        c.processingMonth = 3;
        c.employeeFile = "mzpr2025.dta";
        c.cumulativeFile = "mlnr2025.dta";
        // A mark is three characters wide, so the negative one carries a blank at its end and a
        // comparison with a bare "NE" would not match. The index is the month's number.
        for (int m = 1; m <= 12; ++m) c.marks[static_cast<std::size_t>(m)] = m == 2 || m == 5 ? "NE " : "ANO";
        c.company.companyName = "Ryba s.r.o.";
        c.company.socialVarSymbol = "1234567890";
        c.company.street = "Dlouhá 5"_cp;
        c.company.postCode = "60200";
        c.company.town = "Brno";
        return c;
    }
    std::string ReportText() const {
        return ReportAsExpected(Read("MZ98.TXT"));
    }
    std::vector<std::string> Lines() const { return ListingLines(Read("MZ98.TXT")); }

    ScopedModules modules_;
};

TEST_F(Partners, TheListLineForLine) {
    ASSERT_TRUE(WritePartnersList(Year2025()));
    EXPECT_EQ(ReportText(), ReportExpectedFile("MZ98.expected"));
    EXPECT_EQ(WorkFilesLeft(), 0);
    const std::string printed = PrintedReportText(dir_, "MZ98", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZ98.TXT"))));
}

TEST_F(Partners, TheMonthsOfAPerson) {
    struct Case {
        const char* what;
        const char* hired;
        const char* left;
        int year, processingYear, processingMonth;
        int from, to;
    };
    // In the processing year the end is the earlier of the leaving month and the processing month:
    // leaving in September with processing at 4 gives 4. There are two forms of "none": a person
    // who left before the year gets 1 to 0, an empty range, but one hired after it gets 0 to 12,
    // so a caller has to check for a from of 0 before looping.
    const Case cases[] = {
        {"hired in March, still there, the processing year at month 6", "15032026", "00000000", 2026, 2026, 6, 3, 6},
        {"hired earlier, a past year", "01012019", "00000000", 2025, 2026, 3, 1, 12},
        {"left in the previous year: none", "01012019", "31122024", 2025, 2026, 3, 1, 0},
        {"left in the year", "01012019", "30062025", 2025, 2026, 3, 1, 6},
        {"leaving later than the processing month", "01012019", "30092026", 2026, 2026, 4, 1, 4},
        {"hired after the year: none", "01022026", "00000000", 2025, 2026, 3, 0, 12},
        {"a blank leaving date is none", "01012019", "        ", 2025, 2026, 3, 1, 12},
    };
    for (const Case& c : cases) {
        const tPartnerMonths m = PartnerMonths(c.hired, c.left, c.year, c.processingYear, c.processingMonth);
        EXPECT_EQ(m.from, c.from) << c.what;
        EXPECT_EQ(m.to, c.to) << c.what;
    }
    // The letter counts by its place: S is found as the first or the fourth character, so "10 S "
    // is taken and "10  S" is not. A small s does not count, nor does an empty kind.
    for (const auto& [kind, selected] : std::vector<std::pair<std::string, bool>>{
             {"S", true}, {"R    ", true}, {"10 S ", true}, {"10  S", false}, {"1    ", false}, {"", false}, {"s", false}})
        EXPECT_EQ(PartnerByActivity(kind), selected) << kind;
}

// A month with a paid wage and key 110 says so in both; before 2009 the
// marked categories choose, and nobody chosen gives the empty list.
TEST_F(Partners, TheChoiceOfThePersonsAndTheEmptyList) {
    tPartnersChoice c = Year2025();
    ASSERT_TRUE(WritePartnersList(c));
    bool both = false;
    // The three answers on a line are the paid wage, key 110 and the month's mark, which
    // Year2025() sets to ANO for January.
    for (const std::string& line : Lines())
        if (line.starts_with("01  Adamec Josef")) both = line.find("ANO/ANO          ANO") != std::string::npos;
    EXPECT_TRUE(both);

    // Activity and category are set against each other: 00001 has category 5 without a partner's
    // activity, 00002 has the activity S but category 3. With "05" chosen only 00001 may appear,
    // so the activity plays no part for 2008.
    WriteEmployees({Partner("00001", "Adamec Josef", "1    ", "15032000", "00000000", 0, 5),
                    Partner("00002", "Bílá Marie"_cp, "S    ", "15032000", "00000000", 1, 3)},
                   "mzpr2008.dta");
    WriteFile<tCumulativeItem>("mlnr2008.dta", {PartnerItem("00001", 180, 12)});
    c.year = 2008;
    c.employeeFile = "mzpr2008.dta";
    c.cumulativeFile = "mlnr2008.dta";
    c.categories = {"05"};
    ASSERT_TRUE(WritePartnersList(c));
    std::vector<std::string> people;
    // Month lines are known by a digit in front and a blank in the third column. One person
    // employed through a past year gives 12 of them.
    for (const std::string& line : Lines())
        if (line.size() > 4 && line[0] >= '0' && line[0] <= '9' && line[2] == ' ') people.push_back(line.substr(0, 20));
    EXPECT_EQ(people.size(), 12u);
    EXPECT_EQ(people.front(), "01  Adamec Josef    ");
    // Before 2009 no title line: the company follows two empty lines.
    EXPECT_EQ(Lines().at(4).substr(0, 12), "ORGANIZACE :");

    // An empty choice of categories means nobody, not everybody; the call still succeeds and
    // writes the title and the line for no data.
    c.categories.clear();
    ASSERT_TRUE(WritePartnersList(c));
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Seznam společníků a členů statutárního orgánu obchodní společnosti - den: "_cp + TodayText(),
                           "Nejsou data"}));
}

// From the main window's button: the processing year from the current
// files, the months ticked; then a past year with the dialog cancelled,
// which keeps the marks of the last one confirmed.
TEST_F(Partners, FromTheReportsMenu) {
    InstallReportsMenu();
    // Processing at month 02 of 2026 ends the 2026 list with February, hence the two lines
    // expected below.
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("HM", "02", "2026", '0')});
    WriteFile<tSheetKey>("CI60.DTA", {SheetKey("110", "Odměna"_cp)});
    WriteEmployees({Partner("00001", "Adamec Josef", "S    ", "15032020")});
    WriteFile<tCumulativeItem>("mlnar.dta", {PartnerItem("00001", 180, 2)});
    // The keys and checks are only queued here and play in this order once the menu is called
    // further down.
    auto& s = rig.script;
    for (int i = 0; i < 10; ++i) s.Key(kVkDown);
    s.Key(kVkReturn).Type("2026").Key(kVkReturn);
    s.Key(kVkDown).Key(kVkSpace).Key(FunctionKey(2));  // February owed
    s.Then([&] {
        EXPECT_TRUE(fMZOPIS98().Marks()[2] == "NE " && fMZOPIS98().Marks()[1] == "ANO");
        std::vector<std::string> people;
        for (const std::string& line : Lines())
            if (line.starts_with("0")) people.push_back(CutBlanksRight(line));
        // A failed ASSERT returns from the lambda, so the two elements below are read only when
        // they exist.
        ASSERT_EQ(people.size(), 2u);
        EXPECT_TRUE(people[0].ends_with("NE /NE           ANO")) << people[0];
        EXPECT_TRUE(people[1].ends_with("ANO/NE           NE")) << people[1];
    });
    // The menu comes back on the same entry, so no Down keys are needed this time.
    s.Key(kVkReturn).Type("2025").Key(kVkReturn);
    s.Key(kVkEscape);  // the months cancelled
    s.Key(kVkEscape);  // the menu ends
    (*Modules().Find(handover::kReportsMenu))();
    EXPECT_TRUE(s.Finished());
    EXPECT_EQ(fMZOPIS98().Marks()[2], "NE ");
    const std::vector<std::string> lines = Lines();
    const auto february = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.starts_with("02  Adamec Josef"); });
    ASSERT_NE(february, lines.end());
    EXPECT_TRUE(CutBlanksRight(*february).ends_with("ANO/NE           NE")) << *february;
}

}  // namespace
}  // namespace zido::testing
