// The slip overviews "mz38_8" and "MZ38" against the listings kept beside
// this test, in every selection and order.
#include "sickness/SlipOverview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "employees/Employee.h"
#include "services/codepage.h"
#include "services/common/ProcessingStage.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/scope_exit.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"
#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "services/common/keyfiles.h"
#include "services/records/SickSlips.h"
#include "sickness/tests/report_sections.h"
#include "ui/pozri/Pozri_.h"
#include "printed_report.h"

namespace zido::testing {
namespace {

tSickSlip2008 OverviewSlip2008(const std::string& no, const std::string& pno, const std::string& name, const std::string& birth,
                       const std::string& kind, const std::string& from, const std::string& to) {
    tSickSlip2008 s{};
    s.slipNo = no;
    s.personalNo = pno;
    s.name = name + std::string(30 - std::min<std::size_t>(30, name.size()), ' ');
    s.birthNo = birth;
    s.kind = kind;
    s.fromDate = from;
    s.toDate = to;
    return s;
}

tSickSlip2007 OverviewSlip2007(const std::string& no, const std::string& pno, const std::string& name, const std::string& birth,
                       const std::string& kind, const std::string& from, const std::string& to) {
    tSickSlip2007 s{};
    s.slipNo = no;
    s.personalNo = pno;
    s.name = name + std::string(30 - std::min<std::size_t>(30, name.size()), ' ');
    s.birthNo = birth;
    s.kind = kind;
    s.fromDate = from;
    s.toDate = to;
    return s;
}

// A slip from 2009, its personal fields stored as the switch says.
tSickSlip2009 OverviewSlip2009(const std::string& no, const std::string& pno, const std::string& name, const std::string& birth,
                       const std::string& kind, const std::string& from, const std::string& to) {
    tSickSlip2009 s{};
    s.slipNo = no;
    s.personalNo = pno;
    const std::string padded = name + std::string(30 - std::min<std::size_t>(30, name.size()), ' ');
    s.name = ScrambleSwitch() ? ScrambleText(padded, ScrambleKey()) : padded;
    s.birthNo = ScrambleSwitch() ? ScrambleText(birth, ScrambleKey()) : birth;
    s.kind = kind;
    s.fromDate = from;
    s.toDate = to;
    return s;
}

tEmployee OverviewEmployee(const std::string& pno, const std::string& centre) {
    tEmployee e{};
    e.personalNo = pno;
    e.costCentre = centre;
    return e;
}

std::map<std::string, std::vector<std::string>> OverviewSections(const std::string& file) {
    return ::zido::testing::ExpectedSections(ZIDO_SICKNESS_TEST_FOLDER, file);
}

class SlipOverviews : public DataFolderTest {
protected:
    template <class T>
    void WriteData(const std::string& name, const std::vector<T>& records) {
        Write("data/" + name, std::string_view(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T)));
    }
    // The report's lines without their padding, the title line of each page
    // (today's date) given as "{TITLE n}".
    std::vector<std::string> ReportLines(const std::string& name) const { return PaddedReportLines(Read(name + ".TXT")); }
};

struct tCase {
    std::string section;
    tOverviewChoice choice;
};
const std::vector<tCase> kCases = {
    {"month, by number", {.selection = 1, .order = 1}},
    {"all, by number", {.selection = 2, .order = 1}},
    {"all, by personal number", {.selection = 2, .order = 2}},
    {"all, by name", {.selection = 2, .order = 3}},
    {"all, by cost centre and name", {.selection = 2, .order = 4}},
    {"range, by name", {.selection = 3, .order = 3, .from = 2, .to = 3}},
};

TEST_F(SlipOverviews, The2008Slips) {
    WriteData<tEmployee>("pr2000.dta", {OverviewEmployee("00001", "00200"), OverviewEmployee("00002", "00100"), OverviewEmployee("00003", "00100")});
    WriteData<tSickSlip2008>(
        "mznl2008.dta",
        {OverviewSlip2008("0000003", "00002", "Nováková Jana"_cp, "855307/1234", "NEMOC", "05032008", "14032008"),
         OverviewSlip2008("0000001", "00001", "Adam Petr", "750101/1111", "OCR  ", "28022008", "28022008"),
         OverviewSlip2008("0000002", "00003", "Beneš Karel Ing. s dlouhým jménem"_cp, "800202/2222", "NEMOC", "15122008", "31122008"),
         OverviewSlip2008("0000004", "00001", "Adam Petr", "750101/1111", "OPRAV", "10032008", "10032008"),
         OverviewSlip2008("", "00009", "", "", ".....", "", ""),
         OverviewSlip2008("0000005", "00004", "Černý Jan"_cp, "700303/3333", "NEMOC", "01032008", "03032008"),
         OverviewSlip2008("0000006", "00002", "Nováková Jana"_cp, "855307/1234", "MAT.D", "01022008", "")});
    const auto expected = OverviewSections("mz38_8.expected");
    for (const tCase& c : kCases) {
        WriteSlipOverview(Overview2008(), c.choice, "03", "2008");
        ASSERT_TRUE(expected.contains(c.section)) << c.section;
        EXPECT_EQ(ReportLines("mz38_8"), expected.at(c.section)) << c.section;
    }
}

// The slips from 2009: the year of birth from the birth number, the day
// after the end in a leap year and at the year's turn.
TEST_F(SlipOverviews, The2009Slips) {
    WriteData<tEmployee>("pr2000.dta", {OverviewEmployee("00001", "00200"), OverviewEmployee("00002", "00100"), OverviewEmployee("00003", "00100")});
    WriteData<tSickSlip2009>(
        "mznl2009.dta",
        {OverviewSlip2009("00003", "00002", "Nováková Jana"_cp, "055307/1234", "NEMOC", "05032024", "14032024"),
         OverviewSlip2009("00001", "00001", "Adam Petr", "750101/1111", "OCR  ", "28022024", "28022024"),
         OverviewSlip2009("00002", "00003", "Beneš Karel Ing. s dlouhým jménem"_cp, "800202/2222", "NEMOC", "15122025", "31122025"),
         OverviewSlip2009("00004", "00001", "Adam Petr", "750101/1111", "OPRAV", "10032024", "10032024"),
         OverviewSlip2009("00004", "00009", "", "", ".....", "00000000", "00000000"),
         OverviewSlip2009("00005", "00004", "Černý Jan"_cp, "391231/333", "NEMOC", "01032024", "03032024"),
         OverviewSlip2009("00006", "00002", "Nováková Jana"_cp, "055307/1234", "NEMOC", "20022023", "24022023")});
    const auto expected = OverviewSections("mz38_9.expected");
    for (const tCase& c : kCases) {
        WriteSlipOverview(Overview2009(), c.choice, "03", "2024");
        ASSERT_TRUE(expected.contains(c.section)) << c.section;
        EXPECT_EQ(ReportLines("mz38_9"), expected.at(c.section)) << c.section;
    }
    WriteData<tSickSlip2009>("mznl2009.dta", {});
    WriteSlipOverview(Overview2009(), {.selection = 2, .order = 1}, "03", "2024");
    EXPECT_EQ(ReportLines("mz38_9"), std::vector<std::string>{Cp1250ToUtf8("Nemocenské lístky a náhrady -  žádné nejsou"_cp)});
}

// Stored scrambled, a slip is read plain.
TEST_F(SlipOverviews, The2009SlipsAreReadPlain) {
    SetScrambleKey(BuildScrambleKey());
    SetScrambleSwitch(true);
    ScopeExit off([] { SetScrambleSwitch(false); });
    const tSickSlip2009 s = OverviewSlip2009("00003", "00002", "Nováková Jana"_cp, "055307/1234", "NEMOC", "05032024", "");
    ASSERT_NE(s.name.str().substr(0, 8), "Nováková"_cp);
    const tOverviewSlip read = Overview2009().read(reinterpret_cast<const char*>(&s));
    EXPECT_EQ(CutBlanksRight(read.name), "Nováková Jana"_cp);
    EXPECT_EQ(read.birthNo, "055307/1234");
}

TEST_F(SlipOverviews, TheSlipsUpTo2007) {
    WriteData<tEmployee>("pr2000.dta", {OverviewEmployee("00001", "00200"), OverviewEmployee("00002", "00100")});
    WriteData<tSickSlip2007>(
        "mznl.dta",
        {OverviewSlip2007("00012", "00002", "Nováková Jana"_cp, "855307/1234", "NEMOC", "1503O7", "2003O7"),
         OverviewSlip2007("00003", "00002", "Nováková Jana"_cp, "855307/1234", "NEMOC", "101299", "311299"),
         OverviewSlip2007("00007", "00001", "Adam Petr", "750101/1111", "OCR  ", "0103O7", "0503O7"),
         OverviewSlip2007("00009", "00005", "Dvořák Jiří"_cp, "650505/5555", "PURAZ", "2802O7", "2802O7")});
    const auto expected = OverviewSections("MZ38.expected");
    for (const tCase& c : kCases) {
        tOverviewChoice choice = c.choice;
        if (choice.selection == 3) choice = {.selection = 3, .order = 3, .from = 3, .to = 9};
        WriteSlipOverview(Overview2007(), choice, "03", "2007");
        ASSERT_TRUE(expected.contains(c.section)) << c.section;
        EXPECT_EQ(ReportLines("MZ38"), expected.at(c.section)) << c.section;
    }
}

// Printed from the viewer (F10), the PDF holds the report's characters in
// their order (pdftotext lays the lines out anew, so blanks and line ends
// are not compared).
TEST_F(SlipOverviews, ThePrintHoldsTheReport) {
    WriteData<tSickSlip2008>(
        "mznl2008.dta",
        {OverviewSlip2008("0000003", "00002", "Nováková Jana"_cp, "855307/1234", "NEMOC", "05032008", "14032008"),
         OverviewSlip2008("0000001", "00001", "Adam Petr", "750101/1111", "OCR  ", "28022008", "28022008")});
    WriteSlipOverview(Overview2008(), {.selection = 2, .order = 3}, "03", "2008");
    const tPrintedReport p = PrintReport(dir_, "mz38_8");
    ASSERT_FALSE(p.printed.empty());
    EXPECT_EQ(p.printed, p.report);
}

// Without a stage file the processed month is January of this year (four
// digits), so the selection of the processed month finds its slips.
TEST_F(SlipOverviews, WithoutAStageFileTheMonthIsJanuaryOfThisYear) {
    const std::string year = DefaultStage().year.str();
    WriteData<tSickSlip2008>("mznl2008.dta", {OverviewSlip2008("0000001", "00001", "Adam Petr", "750101/1111", "NEMOC",
                                                       "0501" + year, "0901" + year)});
    fMZ38_8().Choice() = {.selection = 1, .order = 1};
    fMZ38_8().delej();
    const std::vector<std::string> lines = ReportLines("mz38_8");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[4].find("01/" + year), std::string::npos) << lines[4];
    EXPECT_NE(lines[7].find("05.01." + year), std::string::npos) << lines[7];
}

TEST_F(SlipOverviews, WithoutSlipsTheReportSaysSo) {
    WriteSlipOverview(Overview2008(), {.selection = 2, .order = 1}, "03", "2008");
    EXPECT_EQ(ReportLines("mz38_8"), std::vector<std::string>{Cp1250ToUtf8("Nemocenské dávky -  žádné nejsou"_cp)});
    WriteData<tSickSlip2008>("mznl2008.dta",
                             {OverviewSlip2008("0000001", "00001", "Adam Petr", "750101/1111", "OPRAV", "10032008", "")});
    WriteSlipOverview(Overview2008(), {.selection = 2, .order = 1}, "03", "2008");
    const std::vector<std::string> lines = ReportLines("mz38_8");
    ASSERT_EQ(lines.size(), 7u);  // the page heading alone
    EXPECT_EQ(lines.back(), std::string(132, '='));
}

}  // namespace
}  // namespace zido::testing
