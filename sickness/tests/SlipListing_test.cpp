// The slip listings "MZ37_8", "MZ37_9" and "MZ37" against the listings kept
// beside this test, in every entry shape, order and selection; the net-wage
// run's listings and the keys they leave in "MZNEMOC.PAR".
#include "sickness/SlipListing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "employees/Employee.h"
#include "gross/GrossMonth.h"
#include "services/common/ModuleRegistry.h"
#include "sickness/Nl2008op.h"
#include "sickness/tests/report_sections.h"
#include "ui/base/Handovers.h"
#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/SickSlips.h"
#include "services/common/startup.h"
#include "printed_report.h"

namespace zido::testing {
namespace {

// Text is fitted before it goes into a record, so that names and notes fill the 30 and 50
// characters given by the callers.
std::string Full(std::string_view text, std::size_t width) { return FitText(text, width); }

// Short input for Slip2008, so that a case names only the values that matter to it. Designated
// initializers must follow the order of declaration, which is why note2 comes before note1 in the
// cases and both come after the total.
struct tSlip8 {
    std::string no, pno, name, kind, from, to, processed;
    long double kd = 0, prd = 0, total = 0;
    std::string note2 = "HM-Pravidlo 2008", note1 = "";
    long double unpaid = 0, paidDays = 0, paidRate = 0;
    // Three values for each band: days, rate and amount. The amount is given by the case and not
    // computed, so 27 days at 325 must be entered together with 8775.
    long double b1 = 0, b1r = 0, b1a = 0, b2 = 0, b2r = 0, b2a = 0, b3 = 0, b3r = 0, b3a = 0;
};

// A choice of the listing window as a case gives it: what the case leaves
// out stays as the window starts it.
struct Chosen {
    // Selection 1 takes a month, 2 all slips, 3 a range of slip numbers and 4 the slips ended in a
    // period. Order 1 sorts by number, 2 by personal number, 3 by name, 4 by cost centre and name,
    // 5 by start date. The other members matter only to the selection that uses them.
    int selection = 1, order = 1;
    std::string month = "", year = "";
    long double from = 0, to = 0;
    std::string fromDate = "", toDate = "";
    // The implicit conversion lets a case be handed straight to WriteSlipListing or assigned to a
    // window's choice.
    operator tListingChoice() const {
        return {.selection = selection,
                .order = order,
                .month = month,
                .year = year,
                .from = from,
                .to = to,
                .fromDate = fromDate,
                .toDate = toDate};
    }
};

// Builds a whole record from the short form. Values that no case varies, such as the average and
// the limits, are fixed here, so a change to them alters the expected reports of the 2008 slips.
tSickSlip2008 Slip2008(const tSlip8& d) {
    tSickSlip2008 s{};
    s.slipNo = d.no;
    s.personalNo = d.pno;
    // The birth number is made from the personal number without its first digit: 00002 gives
    // 750101/0002. The check for an empty number is needed because substr(1) of an empty string
    // throws, and one slip of Slips2008 has no personal number.
    s.birthNo = d.pno.empty() ? "" : "750101/" + d.pno.substr(1);
    s.name = Full(d.name, 30);
    // The case number is P with the last three digits of the slip number, so 0000004 gives P004; a
    // number of three digits or fewer is taken whole.
    s.caseNo = Full("P" + d.no.substr(d.no.size() > 3 ? d.no.size() - 3 : 0), 10);
    s.kind = d.kind;
    s.costCentre = "00100";
    s.fromDate = d.from;
    s.toDate = d.to;
    s.continuedDays = 0;
    s.average = 812.5;
    s.limit1 = 550;
    s.limit2 = 790;
    s.reducedAverage = 650;
    s.calendarDays = d.kd;
    s.workingDays = d.prd;
    s.unpaidWaitingDays = d.unpaid;
    s.band1Days = d.b1, s.band1Rate = d.b1r, s.band1Amount = d.b1a;
    s.band2Days = d.b2, s.band2Rate = d.b2r, s.band2Amount = d.b2a;
    s.band3Days = d.b3, s.band3Rate = d.b3r, s.band3Amount = d.b3a;
    s.careRate = 442;
    // The total is copied as given and is not the sum of the bands, so a case has to state it
    // itself.
    s.total = d.total;
    s.processed = d.processed;
    s.note1 = Full(d.note1, 50);
    s.note2 = Full(d.note2, 50);
    s.paidWaitingDays = d.paidDays;
    s.paidWaitingRate = d.paidRate;
    return s;
}

// The report of a listing without slips.
std::vector<std::string> NoSlips() { return {Cp1250ToUtf8("Nemocenské dávky -  žádné nejsou"_cp)}; }

// Reads a file of expected reports from the test folder and gives its lines by section name. The
// full qualification is needed: this function hides the shared one of the same name, and a plain
// call with two arguments would find only this one.
std::map<std::string, std::vector<std::string>> ExpectedSections(const std::string& file) {
    return ::zido::testing::ExpectedSections(ZIDO_SICKNESS_TEST_FOLDER, file);
}

// Common ground of the listing tests: record files are written into the data folder, a listing is
// run, and the report text is read back and compared with a named section of an expected file.
class SlipListings : public DataFolderTest {
protected:
    // Writes the records as their plain memory image, one after another, so the file is
    // records.size() * sizeof(T) bytes long. T must therefore be a flat record without pointers.
    // Callers that pass a braced list have to name T, as it can't be deduced from one.
    template <class T>
    void WriteData(const std::string& name, const std::vector<T>& records) {
        Write("data/" + name, std::string_view(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T)));
    }
    // The report's lines without their padding, the title line of each page
    // (today's date) given as "{TITLE n}".
    std::vector<std::string> Lines(const std::string& text) const { return PaddedReportLines(text); }
    // The report lies beside the data folder, not in it. Since Lines drops the padding, a
    // comparison of these lines says nothing about the width, which ExpectWidth checks on the raw
    // text.
    std::vector<std::string> ReportLines(const std::string& name) const { return Lines(Read(name + ".TXT")); }
    // Every line of the report is 132 characters wide.
    void ExpectWidth(const std::string& name) const {
        std::istringstream in(Read(name + ".TXT"));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The page break stands on a line of its own and has no padding.
            if (line == "\f") continue;
            // The width is counted in the code page, where a letter with a diacritic is one byte.
            // In UTF-8 it would take two and the count would be wrong, so the conversion serves
            // the failure message only.
            EXPECT_EQ(line.size(), 132u) << Cp1250ToUtf8(line);
        }
    }
    // Runs the cases one after another over the same data. Each listing overwrites the report of
    // the one before, so the comparison must stay inside the loop. A failed ASSERT here leaves
    // only this helper; the calling test goes on.
    void ExpectSections(const std::string& file, const std::string& report,
                        const std::vector<std::pair<std::string, Chosen>>& cases,
                        const tSlipListingMember& member) {
        const auto expected = ExpectedSections(file);
        for (const auto& [section, choice] : cases) {
            const tListingOutcome outcome = WriteSlipListing(member, choice);
            ASSERT_TRUE(outcome.sort.ok()) << outcome.sort.error();
            // Checked first, because at() on a missing section would throw instead of naming the
            // section in a failure.
            ASSERT_TRUE(expected.contains(section)) << section;
            EXPECT_EQ(ReportLines(report), expected.at(section)) << section;
            ExpectWidth(report);
        }
    }
};

// Sets only the personal number and the cost centre; the rest stays zero.
tEmployee Employee(const std::string& pno, const std::string& centre) {
    tEmployee e{};
    e.personalNo = pno;
    e.costCentre = centre;
    return e;
}

// The slips are stored out of number order, starting with 4, 1, 2, so an order by number can't
// come from the file as it stands. All are processed in 032008 except number 5, which has 022008
// and separates the month from the whole file. Numbers 8 and 9 are the odd ones, with a kind of
// five dots and with an empty personal number.
std::vector<tSickSlip2008> Slips2008() {
    return {
        // The 2008 rules with paid days 1 to 3 and all three bands.
        Slip2008({.no = "0000004", .pno = "00002", .name = "Nováková Jana"_cp, .kind = "NEMOC", .from = "05032008",
                  .to = "20052008", .processed = "032008", .kd = 77, .prd = 55, .total = 30000, .note1 = "dlouhá"_cp,
                  .unpaid = 2, .paidDays = 1, .paidRate = 300, .b1 = 27, .b1r = 325, .b1a = 8775, .b2 = 30, .b2r = 350,
                  .b2a = 10500, .b3 = 17, .b3r = 375, .b3a = 6375}),
        // The 2008 rules without paid days and with the first band only.
        Slip2008({.no = "0000001", .pno = "00001", .name = "Adam Petr", .kind = "KARAN", .from = "03032008",
                  .to = "12032008", .processed = "032008", .kd = 10, .prd = 8, .total = 2275, .unpaid = 3, .b1 = 7,
                  .b1r = 325, .b1a = 2275}),
        // A slip of the 2007 rules: the bands 1-3, 4-14 and over 14.
        Slip2008({.no = "0000002", .pno = "00003", .name = "Beneš Karel"_cp, .kind = "PURAZ", .from = "28122007",
                  .to = "20012008", .processed = "032008", .kd = 24, .prd = 16, .total = 9000,
                  .note2 = "HM-Pravidlo 2007", .b1 = 3, .b1r = 200, .b1a = 600, .b2 = 11, .b2r = 400, .b2a = 4400,
                  .b3 = 10, .b3r = 400, .b3a = 4000}),
        // Care of a family member: bands under the 2007 rules, short under 2008.
        Slip2008({.no = "0000003", .pno = "00001", .name = "Adam Petr", .kind = "OCR  ", .from = "17032008",
                  .to = "19032008", .processed = "032008", .kd = 3, .prd = 3, .total = 1326}),
        Slip2008({.no = "0000005", .pno = "00003", .name = "Beneš Karel"_cp, .kind = "OCR  ", .from = "02012008",
                  .to = "04012008", .processed = "022008", .kd = 3, .prd = 3, .total = 900, .note2 = "HM-Pravidlo 2007",
                  .note1 = "syn", .b1 = 3, .b1r = 300, .b1a = 900}),
        Slip2008({.no = "0000006", .pno = "00004", .name = "Černá Eva"_cp, .kind = "MAT.D", .from = "01022008",
                  .to = "31032008", .processed = "032008", .kd = 60, .prd = 42, .total = 26520, .note1 = "porod"}),
        Slip2008({.no = "0000007", .pno = "00002", .name = "Nováková Jana"_cp, .kind = "OPRAV", .from = "10032008",
                  .to = "10032008", .processed = "032008", .kd = -2, .prd = 1, .total = -650}),
        Slip2008({.no = "0000008", .pno = "00009", .name = "Smazaný"_cp, .kind = ".....", .from = "01032008",
                  .to = "02032008", .processed = "032008", .kd = 2, .total = 100}),
        Slip2008({.no = "0000009", .pno = "", .name = "Bez čísla"_cp, .kind = "NEMOC", .from = "01032008",
                  .to = "02032008", .processed = "032008", .kd = 2, .total = 100}),
    };
}

TEST_F(SlipListings, The2008SlipsInEveryLayoutOrderAndSelection) {
    // Employee 00001 has centre 00200 here while the slips themselves all carry 00100, so the two
    // sources of a cost centre differ for that employee. Numbers 00004 and 00009 have slips but no
    // employee record.
    WriteData<tEmployee>("pr2000.dta", {Employee("00001", "00200"), Employee("00002", "00100"), Employee("00003", "00100")});
    WriteData<tSickSlip2008>("mznl2008.dta", Slips2008());
    // The range 5 to 3 and the period with both dates blank have sections of their own, so the
    // outcome of such input is fixed by the expected file as well.
    ExpectSections("MZ37_8.expected", "MZ37_8",
                   {{"month, by number", {.selection = 1, .order = 1, .month = "03", .year = "2008"}},
                    {"all, by personal number", {.selection = 2, .order = 2}},
                    {"all, by name", {.selection = 2, .order = 3}},
                    {"all, by cost centre and name", {.selection = 2, .order = 4}},
                    {"all, by start date", {.selection = 2, .order = 5}},
                    {"range, by number", {.selection = 3, .order = 1, .from = 3, .to = 5}},
                    {"range upside down", {.selection = 3, .order = 1, .from = 5, .to = 3}},
                    {"ended in a period, by number",
                     {.selection = 4, .order = 1, .fromDate = "01032008", .toDate = "31032008"}},
                    {"no upper date", {.selection = 4, .order = 1, .fromDate = "", .toDate = ""}}},
                   Listing2008());
}

TEST_F(SlipListings, ANewPageWhenTheLinesExceedThePageLessFour) {
    std::vector<tSickSlip2008> slips;
    for (int i = 1; i <= 25; ++i) {
        // Seven digits and the closing zero fill the buffer exactly. The slip copies the text, so
        // the buffer can be used again for the next number.
        char no[8];
        std::snprintf(no, sizeof no, "%07d", i);
        slips.push_back(Slip2008({.no = no, .pno = "00001", .name = "Adam Petr", .kind = "KARAN", .from = "03032008",
                                  .to = "12032008", .processed = "032008", .kd = 10, .prd = 8, .total = 100}));
    }
    WriteData<tSickSlip2008>("mznl2008.dta", slips);
    // The 25 slips differ in their number only, so each entry takes the same three lines and the
    // place of the break can be worked out.
    ASSERT_TRUE(WriteSlipListing(Listing2008(), Chosen{.selection = 2, .order = 1}).sort.ok());
    const std::vector<std::string> lines = ReportLines("MZ37_8");
    std::vector<std::size_t> pages;
    // Padding is dropped and a page break is shown as {FF}, so the index of each mark is the line
    // on which a page begins.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "{FF}") pages.push_back(i);
    // 7 header lines and 18 entries of three lines exceed 64 less 4; 17 do not.
    ASSERT_EQ(pages.size(), 2u);
    // A break opens each page, the first one too. The first page then has 7 + 18 * 3 = 61 lines,
    // the first count above 60, and with the break line itself the second break follows 62 lines
    // after the first.
    EXPECT_EQ(pages[1] - pages[0], 62u);
    EXPECT_EQ(lines[pages[1] + 2], "{TITLE 2}");
}

TEST_F(SlipListings, TheNetRunListsWithoutAskingAndLeavesTheKeysOfTheMonth) {
    WriteData<tSickSlip2008>("mznl2008.dta", Slips2008());
    // No script of answers is prepared, so a window that asked for something would have nobody to
    // answer it.
    ASSERT_TRUE(ListSlipsOfNetRun("03", "2008").ok());
    // Sickness 77 and quarantine 10 calendar days, less 5 unpaid days.
    EXPECT_EQ(ParGet(DataPath("MZNEMOC.PAR"), "PLKDNEM032008"), "      82");
    // No 2009 slips were written, so their key is there but holds eight blanks. A key's name ends
    // in the month and year as MMYYYY, and its number is right-aligned in eight characters: 87 - 5
    // = 82 above. The slip without a personal number is NEMOC too, but its 2 days are not in the
    // sum.
    EXPECT_EQ(ParGet(DataPath("MZNEMOC.PAR"), "MZNEPLD032008"), std::string(8, ' '));
    const auto expected = ExpectedSections("MZ37_8.expected");
    EXPECT_EQ(ReportLines("MZ37_8"), expected.at("month, by number"));
    EXPECT_EQ(ReportLines("MZ37_9"), NoSlips());
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(SlipListings, WithoutSlipsTheNetRunWritesTheKeysBlank) {
    // There is no slip file at all here, and the run still succeeds. It writes the keys as eight
    // blanks, unlike the failed run, after which ParGet gives an empty text.
    ASSERT_TRUE(ListSlipsOfNetRun("04", "2009").ok());
    EXPECT_EQ(ParGet(DataPath("MZNEMOC.PAR"), "PLKDNEM042009"), std::string(8, ' '));
    EXPECT_EQ(ParGet(DataPath("MZNEMOC.PAR"), "MZNEPLD042009"), std::string(8, ' '));
    EXPECT_EQ(ReportLines("MZ37_8"), NoSlips());
}

TEST_F(SlipListings, AFailedSortListsNothingAndLeavesNoKey) {
    WriteData<tSickSlip2008>("mznl2008.dta", Slips2008());
    // The work file's place is taken by a folder that cannot be replaced.
    const std::string work = HostPath(os::TempPathBeside(DataPath("mznl2008.wrk")));
    // The folder inside makes the work path a directory that isn't empty, which can be neither
    // replaced by a file nor removed like one. This works only while TempPathBeside gives the
    // listing the same name as it gives here.
    std::filesystem::create_directories(std::filesystem::path(work) / "held");
    const Status s = ListSlipsOfNetRun("03", "2008");
    EXPECT_FALSE(s.ok());
    // The error has to name the listing, so the user can tell which of the run's listings failed.
    EXPECT_NE(s.error().find("MZ37_8"), std::string::npos) << s.error();
    EXPECT_EQ(ParGet(DataPath("MZNEMOC.PAR"), "PLKDNEM032008"), "");
    // A report is written even so, with the line that there are no slips, and the error in the
    // status is what tells this from a month without any.
    EXPECT_EQ(ReportLines("MZ37_8"), NoSlips());
}

TEST_F(SlipListings, AnotherStationsWorkFileIsLeftAlone) {
    WriteData<tSickSlip2008>("mznl2008.dta", Slips2008());
    // The fixed name another station (or an older program) lists into.
    Write("data/mznl2008.wrk", "held by another station");
    const tListingOutcome outcome =
        WriteSlipListing(Listing2008(), Chosen{.selection = 1, .order = 1, .month = "03", .year = "2008"});
    ASSERT_TRUE(outcome.sort.ok());
    EXPECT_EQ(ReportLines("MZ37_8"), ExpectedSections("MZ37_8.expected").at("month, by number"));
    EXPECT_EQ(Read("data/mznl2008.wrk"), "held by another station");
    // The listing's own work file must be gone after a successful run, so no file ending in .tmp
    // may remain beside the data.
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data"))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

// Short input for Slip2009, with prd as the planned and days as the compensated working days. The
// designators of a case must keep this order.
struct tSlip9 {
    std::string no, pno, name, kind, from, to, processed;
    long double kd = 0, prd = 0, unpaid = 0, days = 0, hours = 0, statutory = 0, above = 0, paidDays = 0,
                paidHours = 0;
};

// Fills a 2009 record the way Slip2008 does for the older form. The personal number must not be
// empty, as substr(1) would throw.
tSickSlip2009 Slip2009(const tSlip9& d) {
    tSickSlip2009 s{};
    s.slipNo = d.no;
    s.personalNo = d.pno;
    s.birthNo = "800101/" + d.pno.substr(1);
    s.name = Full(d.name, 30);
    s.decisionNo = Full("ROZ-" + d.no, 18);
    s.kind = d.kind;
    s.costCentre = "00100";
    s.fromDate = d.from;
    s.toDate = d.to;
    s.continuedDays = 4;
    s.continuedWorkingDays = 2;
    s.calendarDays = d.kd;
    s.plannedWorkingDays = d.prd;
    // Only NEMOC gets this date, made by putting day 15 before the month and year of the start:
    // 05032009 gives 15032009.
    s.officePaysFrom = d.kind == "NEMOC" ? "15" + d.from.substr(2) : "";
    s.unpaidWorkingDays = d.unpaid;
    s.compensatedWorkingDays = d.days;
    s.compensationHours = d.hours;
    // The averages belong together for a day of 8 hours: 1234.56 / 8 = 154.32.
    s.dailyAverage = 1234.56;
    s.hourlyAverage = 154.32;
    s.reducedHourlyAverage = 92.59;
    s.statutoryCompensation = d.statutory;
    s.aboveStatutory = d.above;
    // Unlike in Slip2008, the total is summed here, so a case can't state one that disagrees with
    // its parts: 4000.5 + 1000.25 = 5000.75.
    s.total = d.statutory + d.above;
    s.processed = d.processed;
    s.note1 = Full("poznámka "_cp + d.no, 50);
    s.note2 = Full("druhá poznámka "_cp + d.no, 50);
    s.paidDays = d.paidDays;
    s.paidHours = d.paidHours;
    s.hourlyAverageUsed = 100.5;
    return s;
}

// Number 5 is processed in 022009 and the others in 032009. Number 4 is a correction with blank
// dates and negative days and amounts.
std::vector<tSickSlip2009> Slips2009() {
    return {
        Slip2009({.no = "0000002", .pno = "00002", .name = "Nováková Jana Marie Kristýna"_cp, .kind = "NEMOC",
                  .from = "05032009", .to = "20032009", .processed = "032009", .kd = 16, .prd = 12, .unpaid = 3,
                  .days = 9, .hours = 72, .statutory = 4000.5, .above = 1000.25, .paidDays = 11, .paidHours = 80}),
        Slip2009({.no = "0000001", .pno = "00001", .name = "Adam Petr", .kind = "OCR  ", .from = "02032009",
                  .to = "04032009", .processed = "032009", .kd = 3, .prd = 3, .statutory = 0}),
        Slip2009({.no = "0000003", .pno = "00001", .name = "Adam Petr", .kind = "OTCOV", .from = "10032009",
                  .to = "16032009", .processed = "032009", .kd = 7, .prd = 5, .statutory = 700}),
        Slip2009({.no = "0000004", .pno = "00002", .name = "Nováková Jana Marie Kristýna"_cp, .kind = "OPRAV",
                  .from = "", .to = "", .processed = "032009", .kd = -1, .prd = -1, .statutory = -300, .above = -50}),
        Slip2009({.no = "0000005", .pno = "00003", .name = "Beneš Karel"_cp, .kind = "JINE ", .from = "01022009",
                  .to = "03022009", .processed = "022009", .kd = 3, .prd = 2, .unpaid = 1, .days = 2, .hours = 16,
                  .statutory = 500}),
    };
}

TEST_F(SlipListings, TheSlipsFrom2009InEveryShapeWithTheirSpreadsheetLines) {
    WriteData<tEmployee>("pr2000.dta", {Employee("00001", "00200"), Employee("00002", "00100"), Employee("00003", "00100")});
    WriteData<tSickSlip2009>("mznl2009.dta", Slips2009());
    ExpectSections("MZ37_9.expected", "MZ37_9",
                   {{"month, by number", {.selection = 1, .order = 1, .month = "03", .year = "2009"}},
                    {"all, by personal number", {.selection = 2, .order = 2}},
                    {"all, by cost centre and name", {.selection = 2, .order = 4}}},
                   Listing2009());
    const auto expected = ExpectedSections("MZ37_9.expected");
    // The spreadsheet file holds the last listing written, so the case by cost centre and name
    // must remain the last of the three above.
    EXPECT_EQ(Lines(Read("XLS/MZ37_9.CSV")), expected.at("spreadsheet of all, by cost centre and name"));
}

TEST_F(SlipListings, TheNetRunLeavesTheUnpaidWorkingDaysOf2009) {
    WriteData<tSickSlip2009>("mznl2009.dta", Slips2009());
    fMZCM37_9().Choice() = Chosen{.selection = 2, .order = 1};
    // The 2009 listing asks its two questions also in the run: all slips,
    // by number.
    forms::Rig rig;
    // The answers are queued before the run, as it doesn't return until its windows are answered.
    // The first choice takes all slips, the second orders them by number.
    rig.script.Wait(20).Click("rbVyber2").Key(forms::kVkReturn).Wait(20).Click("rbVyber1").Key(forms::kVkReturn);
    ASSERT_TRUE(ListSlipsOfNetRun("03", "2009").ok());
    EXPECT_TRUE(rig.script.Finished());
    // The sum follows the chosen slips and not the month in the key's name: slip 2 has 3 unpaid
    // days and slip 5, processed in February, has 1, which makes 4. The month alone would give 3.
    EXPECT_EQ(ParGet(DataPath("MZNEMOC.PAR"), "MZNEPLD032009"), "       4");
}

struct tSlip7 {
    std::string no, pno, name, kind, from, to;
    long double kd = 0, reduced = 0, reducedAmount = 0, d90 = 0, a90 = 0, d100 = 0, a100 = 0, wd = 0, total = 0,
                processed = 0;  // REZ2: 1MMYYYY, the processed month behind the leading digit
};

// Fills the record of the oldest form, whose dates are six characters, DDMMYY. The personal number
// must not be empty here either.
tSickSlip2007 Slip2007(const tSlip7& d) {
    tSickSlip2007 s{};
    s.slipNo = d.no;
    s.personalNo = d.pno;
    s.birthNo = "650101/" + d.pno.substr(1);
    s.name = Full(d.name, 30);
    s.kind = d.kind;
    s.costCentre = "00100";
    s.fromDate = d.from;
    s.toDate = d.to;
    s.average = 512;
    s.calendarDays = d.kd;
    s.reducedDays = d.reduced;
    s.reducedAverage = 300;
    s.reducedAmount = d.reducedAmount;
    s.days90 = d.d90, s.average90 = 270, s.amount90 = d.a90;
    s.days100 = d.d100, s.average100 = 300, s.amount100 = d.a100;
    s.workingDays = d.wd;
    s.total = d.total;
    s.mez1 = 480;
    s.mez2 = 690;
    // Left at 0 the slip carries no processed month; 1032006 stands for March 2006.
    s.rez2 = d.processed;
    return s;
}

// Slip 4 runs from 311299 to 020100, across the turn of the century in two-digit years, while its
// processed month is March 2006. Its name is fitted to 29 characters first, so that the
// exclamation mark falls on the 30th and last one.
std::vector<tSickSlip2007> Slips2007() {
    return {// The old editor's letter "O" and a later writer's digit "0" both mean 2006.
            Slip2007({.no = "00003", .pno = "00002", .name = "Nováková Jana"_cp, .kind = "NEMOC", .from = "1003O6",
                      .to = "2503O6", .kd = 16, .reduced = 3, .reducedAmount = 900, .d90 = 11, .a90 = 2970, .d100 = 2,
                      .a100 = 600, .wd = 12, .total = 4470}),
            Slip2007({.no = "00001", .pno = "00001", .name = "Adam Petr", .kind = "NEMHO", .from = "010306",
                      .to = "050306", .kd = 5, .reduced = 16, .reducedAmount = 600, .wd = 4, .total = 600}),
            // Corrected by direct entry: the note and the 100 % columns move.
            Slip2007({.no = "00004", .pno = "00003", .name = Full("Beneš Karel"_cp, 29) + "!", .kind = "PURAZ",
                      .from = "311299", .to = "020100", .kd = 3, .d100 = 3, .a100 = 900, .wd = 1, .total = 900,
                      .processed = 1032006}),
            Slip2007({.no = "00005", .pno = "00002", .name = "Nováková Jana"_cp, .kind = "OPRAV", .from = "3103O6",
                      .to = "3103O6", .kd = 1, .reduced = 150, .total = 77}),
            Slip2007({.no = "00006", .pno = "00002", .name = "Nováková Jana"_cp, .kind = "OPRAV", .from = "3103O6",
                      .to = "3103O6", .reduced = 330, .total = 120}),
            Slip2007({.no = "00007", .pno = "00009", .name = "Smazaný"_cp, .kind = ".....", .from = "0103O6",
                      .to = "0203O6", .kd = 2})};
}

TEST_F(SlipListings, TheSlipsUpTo2007WithBothYearMarks) {
    WriteData<tSickSlip2007>("mznl.dta", Slips2007());
    // The period is given in the six characters of these records, not in the eight of the later
    // ones.
    ExpectSections("MZ37.expected", "MZ37",
                   {{"month, by number", {.selection = 1, .order = 1, .month = "03", .year = "2006"}},
                    {"all, by personal number", {.selection = 2, .order = 2}},
                    {"ended in a period, by start date",
                     {.selection = 4, .order = 5, .fromDate = "010106", .toDate = "310306"}}},
                   Listing2007());
}

// The slips ended in a period: a date of the period that is no day is
// refused and asked again, and the listing holds the period then typed.
TEST_F(SlipListings, APeriodDateThatIsNoDayIsAskedAgain) {
    WriteData<tEmployee>("pr2000.dta", {Employee("00001", "00200"), Employee("00002", "00100"), Employee("00003", "00100")});
    WriteData<tSickSlip2008>("mznl2008.dta", Slips2008());
    WriteData<tSickSlip2007>("mznl.dta", Slips2007());
    const struct Case {
        // A reference, so the window's mode can be changed although the array of cases is const.
        TfSlipListing& window;
        std::string refused, from, to, order, report, expected, section;
    } cases[] = {
        {fMZCM37_8(), "30022008", "01032008", "31032008", "rbVyber1", "MZ37_8", "MZ37_8.expected",
         "ended in a period, by number"},
        {fMZCM37(), "310406", "010106", "310306", "rbVyber5", "MZ37", "MZ37.expected",
         "ended in a period, by start date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // The windows outlive the loop and are shared with other tests, so the mode is put back
        // after the listing. The checks in between are EXPECTs, which don't leave the test before
        // that happens.
        const int mode = c.window.mode;
        c.window.mode = 1;
        // Cleared for each window, so that the count of one message below belongs to this window
        // alone.
        messages_.clear();
        forms::Rig rig;
        rig.script.Wait(20).Click("rbVyber4").Key(forms::kVkReturn).Wait(20);
        // 30 February and 31 April look like dates but are no days. After the refusal the script
        // types the lower date, goes down to the upper one and confirms both with F2, then chooses
        // the order.
        rig.script.Type(c.refused).Key(forms::FunctionKey(2)).Wait(20);
        rig.script.Type(c.from).Key(forms::kVkDown).Type(c.to).Key(forms::FunctionKey(2)).Wait(20);
        rig.script.Click(c.order).Key(forms::kVkReturn);
        EXPECT_TRUE(c.window.PrintListing().ok());
        c.window.mode = mode;
        EXPECT_TRUE(rig.script.Finished());
        // The refusal is told once.
        EXPECT_EQ(messages_.messages().size(), 1u);
        EXPECT_EQ(ReportLines(c.report), ExpectedSections(c.expected).at(c.section));
    }
}

// Each member's listing printed from the viewer holds its report.
TEST_F(SlipListings, ThePrintsHoldTheReports) {
    WriteData<tEmployee>("pr2000.dta", {Employee("00001", "00200"), Employee("00002", "00100"), Employee("00003", "00100")});
    WriteData<tSickSlip2009>("mznl2009.dta", Slips2009());
    WriteData<tSickSlip2008>("mznl2008.dta", Slips2008());
    WriteData<tSickSlip2007>("mznl.dta", {Slip2007({.no = "00003", .pno = "00002", .name = "Nováková Jana"_cp,
                                                    .kind = "NEMOC", .from = "1003O6", .to = "2503O6", .kd = 16,
                                                    .reduced = 3, .reducedAmount = 900, .wd = 12, .total = 900})});
    const std::pair<std::string, const tSlipListingMember*> members[] = {
        {"MZ37_9", &Listing2009()}, {"MZ37_8", &Listing2008()}, {"MZ37", &Listing2007()}};
    for (const auto& [report, member] : members) {
        tListingChoice all{};
        all.selection = 2;
        all.order = 4;
        ASSERT_TRUE(WriteSlipListing(*member, all).sort.ok()) << report;
        const tPrintedReport p = PrintReport(dir_, report);
        // Without this check two empty texts would compare as equal and the test would pass with
        // nothing printed.
        ASSERT_FALSE(p.printed.empty()) << report;
        EXPECT_EQ(p.printed, p.report) << report;
    }
}

// Two stations (processes of their own working folders over one data
// folder) list the same slip file at once, again and again, or one lists
// while the other's net-wage run lists the month: each gets its own
// complete report every time, and the run its keys.
TEST_F(SlipListings, TwoStationsListTheSameSlipsAtOnce) {
    WriteData<tSickSlip2008>("mznl2008.dta", Slips2008());
    std::filesystem::create_directories(dir_ / "station2");
    // Copies only the files at the top of the folder. The data folder is not copied, so both
    // processes work on the same slip file while each writes its report into its own folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), dir_ / "station2" / entry.path().filename());
    const std::vector<std::string> expected = ExpectedSections("MZ37_8.expected").at("month, by number");
    tListingChoice month{};
    month.selection = 1;
    month.order = 1;
    month.month = "03";
    month.year = "2008";
    constexpr int kTimes = 15;
    // The child does the plain listing in the first round and the net-wage run in the second; the
    // parent does the plain listing in both.
    for (const bool netRun : {false, true}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child reports through its exit code, since a failed check in it would not reach
            // the parent's test result: 2 is the folder change, 3 the listing, 4 the report, 5 the
            // key. The first failure ends its loop.
            int rc = ::chdir((dir_ / "station2").c_str()) == 0 ? 0 : 2;
            StationSettings other = Settings();
            other.UserCode = "02";
            other.UserNumber = 2;
            ScopedSettings station(other);
            for (int i = 0; i < kTimes && rc == 0; ++i) {
                const bool listed =
                    netRun ? ListSlipsOfNetRun("03", "2008").ok() : WriteSlipListing(Listing2008(), month).sort.ok();
                if (!listed) rc = 3;
                else if (Lines(Read("station2/MZ37_8.TXT")) != expected) rc = 4;
                else if (netRun && ParGet(DataPath("MZNEMOC.PAR"), "PLKDNEM032008") != "      82") rc = 5;
            }
            ::_exit(rc);
        }
        for (int i = 0; i < kTimes; ++i) {
            ASSERT_TRUE(WriteSlipListing(Listing2008(), month).sort.ok()) << i;
            EXPECT_EQ(ReportLines("MZ37_8"), expected) << i;
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by a signal has no exit code, so this has to hold before the code is read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << netRun;
        // Read only after the child has ended, so the report is its last one and no longer being
        // written.
        EXPECT_EQ(Lines(Read("station2/MZ37_8.TXT")), expected);
    }
}

TEST_F(SlipListings, GrossWagesListsTheSlipsOfItsMonthFrom2009ThenFrom2008) {
    WriteData<tSickSlip2008>("mznl2008.dta", Slips2008());
    ScopedModules keep;
    // Registers the listing under the key looked up below; without it Find has nothing to return.
    // The ScopedModules object is made first, so that it covers this change of the registry.
    InstallSickness();
    GrossMonth().month = "03";
    GrossMonth().year = "2008";
    forms::Rig rig;
    // The 2008 slips: the month offered is gross wages' month; by number.
    rig.script.Wait(20).Click("rbVyber1").Key(forms::kVkReturn).Wait(20).Key(forms::FunctionKey(2));
    rig.script.Wait(20).Click("rbVyber1").Key(forms::kVkReturn);
    const auto* listing = Modules().Find(handover::kGrossSlipListing);
    ASSERT_NE(listing, nullptr);
    (*listing)();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(ReportLines("MZ37_9"), NoSlips());
    EXPECT_EQ(ReportLines("MZ37_8"), ExpectedSections("MZ37_8.expected").at("month, by number"));
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"A ještě opis případů započatých před 1.1.2009"_cp});
    // The editor's listings leave the keys of the net-wage run alone.
    EXPECT_EQ(ParGet(DataPath("MZNEMOC.PAR"), "PLKDNEM032008"), "");
}

}  // namespace
}  // namespace zido::testing
