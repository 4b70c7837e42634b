// The gross-wage listings of a period: "MZ50" by job order in its four
// variants and "MZ51" by cost centre with its CSV copy, against the
// expected files, from a fixture of three months (one missing, one in
// progress); the month loop, the patterns, the estimate's rates and the
// runs from the reports menu.
#include "reports/MZOPIS50.h"

#include <gtest/gtest.h>

#include <fstream>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "registers/ZakRAN.h"
#include "reports/MZOPIS.h"
#include "reports/MZOPIS51.h"
#include "reports/tests/report_fixture.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "net/SheetLine.h"
#include "services/common/ProcessingStage.h"
#include "services/common/Error.h"
#include "services/common/locks.h"
#include "services/common/tests/other_station.h"
#include "services/common/numbers.h"
#include "services/common/jobstore.h"
#include "services/common/text.h"
#include "ui/base/Handovers.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

using namespace forms;

// One filled slot of a wage line. The slot's index is not in here: it is the first half of the
// pair that Listed() takes, so {3, {103, 500}} puts 500 under key 103 into slot 3 and leaves slots
// 0 to 2 as EmptyWageLine() made them.
struct ListingPair {
    int key;
    long double amount;
};

// Builds a wage line on top of EmptyWageLine(), so that a field not named here keeps its empty
// value; a test that needs another one, such as the quantity, sets it afterwards. The job order is
// left-aligned and padded or cut to 20 characters, and blanks inside it stay: "Z 100" and "Z100"
// are two different texts. The slot indexes are not checked and must lie within the line's pairs.
tWageLine Listed(const std::string& pno, int type, const std::string& centre, const std::string& days,
                 const std::string& job, int daysKey, long double dayCount, long double hours,
                 std::initializer_list<std::pair<int, ListingPair>> pairs, long double rate = 0) {
    tWageLine l = EmptyWageLine();
    l.personalNo = pno;
    l.wageType = static_cast<std::uint16_t>(type);
    l.costCentre = centre;
    l.fromToDays = days;
    std::string j = job;
    j.resize(20, ' ');
    l.jobOrder = j;
    l.daysKey = static_cast<std::uint16_t>(daysKey);
    l.days = Real48(dayCount);
    l.hours = Real48(hours);
    l.rate = Real48(rate);
    for (const auto& [at, p] : pairs) {
        l.pairs[at].key = static_cast<std::uint16_t>(p.key);
        l.pairs[at].amount = Real48(p.amount);
    }
    return l;
}

// The job number may have at most 20 characters: with a longer one, 20 - job.size() would wrap
// round to a huge count of blanks. "Z100" becomes 16 blanks and "Z100", whereas Listed() pads the
// same job on the right, so register and wage lines hold it in different alignment.
tJobLimit Limit(const std::string& job, long double wage) {
    tJobLimit j{};
    std::string n(20 - job.size(), ' ');
    j.jobOrderNo = n + job;  // right-aligned, as the register keeps them
    j.reserveText1 = std::string(20, ' ');
    j.reserveText2 = std::string(20, ' ');
    j.wageLimit = Real48(wage);
    return j;
}

// The names of the keys in the fixture's listings; keys 101 to 103 count in
// both insurance bases.
const std::pair<int, std::string_view> kListingKeyNames[] = {
    {1, "Odpracované dny"_cpv},       {2, "Odpracované hodiny"_cpv},  {22, "Přesčasy"_cpv},       {35, "Ostatní"_cpv},
    {101, "Základní mzda"_cpv},       {102, "Prémie"_cpv},            {103, "Příplatky"_cpv},     {300, "Odměna"_cpv},
    {301, "Vyměř.zákl.SP"_cpv},       {302, "Vyměř.zákl.ZP"_cpv},     {310, "Soc.poj.zaměstnanec"_cpv},
    {311, "Soc.poj.firma"},       {313, "Zdr.poj.zaměstnanec"_cpv}, {314, "Zdr.poj.firma"}};

// Gives each test the same employees, months, job limits and names. The listings are called
// directly with context_, which SetUp fills by hand; only the test of the menu writes the stage
// and the keys to data files, because the menu's entry takes no context. A test with lines of its
// own writes over the month files.
class GrossListings : public EmployeeTest {
protected:
    // The base class comes first, as the files below go into the data directory of the test. Keys
    // 299, 304 and 450 occur in the lines but have no entry in kListingKeyNames, so the fixture
    // also has amounts under keys without a name.
    void SetUp() override {
        EmployeeTest::SetUp();
        WriteEmployees({EmployeeRecord("00001", "Nováková Jana"_cp), EmployeeRecord("00002", "Černý Petr"_cp),
                        EmployeeRecord("00003", "Dvořák Karel"_cp)});
        // November 2025; December missing; January 2026 in progress, its
        // archive an old copy that the listing must not read.
        WriteFile<tWageLine>(
            "mzhm2025.011",
            {Listed("00001", 1, "00010", "0130", "Z 100", 1, 20, 160, {{0, {101, 25000}}, {1, {102, 3000}}}, 156.25),
             Listed("00002", 3, "00020", "1515", "Z100", 0, 0, 10, {{3, {103, 500}}}, 50),
             Listed("00002", 13, "00020", "1515", "Z100", 0, 0, 0, {{0, {101, 9999}}}),
             Listed("ZRUŠ."_cp, 1, "00010", "0101", "Z100", 1, 1, 8, {{0, {101, 1111}}}),
             Listed("00003", 2, "00010", "0105", "A200", 1, 5, 40, {{0, {101, 8000}}, {7, {35, 700}}}, 1500),
             Listed("00003", 40, "00010", "0105", "A200", 0, 0, 0, {{7, {300, 200}}, {6, {304, 1000}}}),
             Listed("00001", 5, "00010", "2021", "B300", 0, 2, 0, {{4, {450, 50}}, {0, {101, 1200}}})});
        // Employee 00009 and centre 00099 occur in no other file, so a listing that took January
        // 2026 from this archive would differ from the expected one at once.
        WriteFile<tWageLine>("mzhm2026.001", {Listed("00009", 1, "00099", "0101", "Z100", 1, 99, 99, {{0, {101, 99}}})});
        WriteFile<tWageLine>(
            "mzhm.dta",
            {Listed("00001", 1, "00020", "0131", "Z100", 1, 21, 168, {{0, {101, 26000}}, {7, {299, 100}}}),
             Listed("00002", 1, "00020", "0131", "Z100", 1, 21, 168, {{0, {101, 30000}}}, 999)});
        WriteFile<tJobLimit>("zakran.dta", {Limit("A200", 5000), Limit("Z100", 100000)});
        // The stage makes January 2026 the month in progress. The listing takes that month from
        // "mzhm.dta" and a month before it from its archive, so changing this date changes which
        // files the tests read.
        context_.stageRecord = StageOf("HM", "01", "2026", '0');
        for (const auto& [k, n] : kListingKeyNames) context_.keyNames[static_cast<std::size_t>(k)] = std::string(n);
        for (int k : {101, 102, 103}) {
            context_.keyInSocialBase.set(static_cast<std::size_t>(k));
            context_.keyInHealthBase.set(static_cast<std::size_t>(k));
        }
    }
    void ExpectReport(const std::string& written, const std::string& expected) const {
        ExpectReportFile(Read(written), expected);
    }
    // The period runs from November 2025 to January 2026 and so takes in all three cases: a month
    // from its archive, a missing one and the one in progress. Without patterns every job order is
    // listed.
    tJobOrderChoice Choice(int variant, std::vector<std::string> patterns = {}) const {
        return {{"112025", "012026"}, variant, std::move(patterns)};
    }
    // Fractions, not percentages, in the order employee's social, employer's social, health. They
    // equal what EstimateRatesOf() must give for 012026 with the company rate 2.3, so the listing
    // called directly and the one run from the menu can share an expected file.
    static tEstimateRates Rates2026() { return {0.071L, 0.248L, 0.135L}; }

    tReportContext context_;
    ScopedModules modules_;
};

TEST_F(GrossListings, ByJobOrderInEachVariant) {
    // Each variant writes over the same "MZ50.TXT", so it has to be compared before the next one
    // runs.
    for (int variant = 1; variant <= 4; ++variant) {
        ASSERT_TRUE(WriteJobOrderListing(Choice(variant), context_));
        ExpectReport("MZ50.TXT", "MZ50_" + std::to_string(variant) + ".expected");
    }
    // Run again, the same report: the listing changed no file.
    ASSERT_TRUE(WriteJobOrderListing(Choice(4), context_));
    ExpectReport("MZ50.TXT", "MZ50_4.expected");
    // The archive of the month in progress still has its single line, and below, no sort file is
    // left in the data directory.
    EXPECT_EQ(ReadFile<tWageLine>("mzhm2026.001").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "mzhm50.srt"));
    // Prints the report that was written last, variant 4. Blanks are taken out before comparing,
    // since the text drawn from the printed pages need not keep the column spacing; the file is in
    // code page 1250 and is converted to UTF-8 first.
    const std::string printed = PrintedReportText(dir_, "MZ50", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZ50.TXT"))));
}

// The bounds are month and year as MMYYYY, and both belong to the period. They must be ordered by
// year first: 122024 to 012026 gives 14 months although 12 is greater than 01, while 012026 to
// 122025 gives none although 01 is less than 12. A reversed period is an empty list, not an error.
TEST_F(GrossListings, TheMonthsOfAPeriod) {
    using Months = std::vector<std::pair<int, int>>;
    struct Case {
        std::string from, to;
        Months months;
    } const cases[] = {
        {"112024", "022025", {{2024, 11}, {2024, 12}, {2025, 1}, {2025, 2}}},
        {"032025", "052025", {{2025, 3}, {2025, 4}, {2025, 5}}},
        {"122024", "012026", {{2024, 12}, {2025, 1}, {2025, 2}, {2025, 3}, {2025, 4}, {2025, 5}, {2025, 6},
                              {2025, 7}, {2025, 8}, {2025, 9}, {2025, 10}, {2025, 11}, {2025, 12}, {2026, 1}}},
        {"012026", "122025", {}},  // the to-year before the from-year
        {"052025", "032025", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + "-" + c.to);
        EXPECT_EQ(ListingMonths({c.from, c.to}), c.months);
    }
    // The month is the extension, filled to three digits: March is "003", November "011".
    EXPECT_EQ(GrossMonthArchive(2025, 3), "mzhm2025.003");
}

// The patterns by position, a typed number padded with blanks, and the
// period read backwards: nothing listed.
TEST_F(GrossListings, PatternsAndAnEmptySelection) {
    // The lines are deliberately not in job order, as the first case below expects them sorted:
    // "11..." before "1A...", and "21...02" before "21...3", which has a 3 where the other has a
    // 0.
    WriteFile<tWageLine>("mzhm2025.011",
                         {Listed("00001", 1, "00010", "0101", "1A00000000000000003", 1, 1, 8, {{0, {101, 100}}}),
                          Listed("00001", 1, "00010", "0101", "11000000000000000002", 1, 1, 8, {{0, {101, 200}}}),
                          Listed("00001", 1, "00010", "0101", "21000000000000000002", 1, 1, 8, {{0, {101, 300}}}),
                          Listed("00001", 1, "00010", "0101", "2100000000000000003", 1, 1, 8, {{0, {101, 400}}})});
    WriteFile<tWageLine>("mzhm.dta", {});
    struct Case {
        std::vector<std::string> patterns;
        std::vector<std::string> listed;
    } const cases[] = {
        {{}, {"11000000000000000002", "1A00000000000000003", "21000000000000000002", "2100000000000000003"}},
        {{"******************02"}, {"11000000000000000002", "21000000000000000002"}},
        {{"*1****************02"}, {"11000000000000000002", "21000000000000000002"}},
        {{"1*****************02"}, {"11000000000000000002"}},
        {{JobOrderPattern("21000 0000000000000 3")}, {"2100000000000000003"}},
        {{JobOrderPattern("1A00000000000000003"), "2*******************"},
         {"1A00000000000000003", "21000000000000000002", "2100000000000000003"}},
    };
    // An asterisk stands for any character at its position, so "1*****************02" takes only
    // the job that begins with 1 and ends with 02. Several patterns add up: a job is listed when
    // one of them fits. The number typed with blanks inside it finds the job stored without them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patterns.empty() ? "all" : c.patterns[0]);
        ASSERT_TRUE(WriteJobOrderListing({{"112025", "112025"}, 2, c.patterns}, context_));
        std::vector<std::string> listed;
        // The job orders are read from their total lines, which begin with "* " and have the
        // number in the 20 characters after it.
        for (const std::string& line : ListingLines(Read("MZ50.TXT")))
            if (line.rfind("* ", 0) == 0) listed.push_back(CutBlanksRight(line.substr(2, 20)));
        EXPECT_EQ(listed, c.listed);
    }
    // A period without months still succeeds and writes a report, whose last line says that no
    // wages were listed.
    ASSERT_TRUE(WriteJobOrderListing({{"012026", "122025"}, 1, {}}, context_));
    const std::vector<std::string> lines = ListingLines(Read("MZ50.TXT"));
    EXPECT_EQ(lines.back(), kNoWagesListed);
}

// The named customer's job-order totals leave out the days of days key 4;
// the recapitulation still counts them.
TEST_F(GrossListings, TheNamedCustomersDaysOfKey4) {
    // Three days under days key 4 and two under key 1. The job's total is therefore 5.0 for an
    // ordinary customer and 2.0 for the named one, while the line of key 4 in the recapitulation
    // shows 3.00 for both.
    WriteFile<tWageLine>("mzhm2025.011", {Listed("00001", 1, "00010", "0101", "Z100", 4, 3, 24, {{0, {101, 100}}}),
                                          Listed("00001", 1, "00010", "0101", "Z100", 1, 2, 16, {{0, {101, 100}}})});
    WriteFile<tWageLine>("mzhm.dta", {});
    for (const auto& [customer, days] : {std::pair{"Firma", "5.0"}, std::pair{"zkd stavby", "2.0"}}) {
        SCOPED_TRACE(customer);
        JobSet("ZAK1", customer);
        ASSERT_TRUE(WriteJobOrderListing({{"112025", "112025"}, 2, {}}, context_));
        const std::vector<std::string> lines = ListingLines(Read("MZ50.TXT"));
        std::string total;
        for (const std::string& l : lines)
            if (l.rfind("* Z100", 0) == 0) total = l;
        // The days stand in the 8 characters from position 39 of the total line. Without such a
        // line, substr throws on the empty text and the test fails.
        EXPECT_EQ(CutBlanks(total.substr(39, 8)), days);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "  4: " + std::string(24, ' ') + "          3.00"),
                  lines.end());
    }
}

TEST_F(GrossListings, ByCostCentreInBothVariants) {
    const tListingPeriod period{"112025", "012026"};
    for (int variant : {1, 2}) {
        int asked = 0;
        // The variant comes from a callback, not from the arguments, so that the user is asked
        // only once there is something to list. The count proves that one run asks once, although
        // it writes both the report and its CSV copy.
        ASSERT_TRUE(WriteCentreListing(period, context_, Rates2026(), [&] {
            ++asked;
            return variant;
        }));
        EXPECT_EQ(asked, 1);
        ExpectReport("MZ51.TXT", "MZ51_" + std::to_string(variant) + ".expected");
        ExpectReport("XLS/MZ51.CSV", "MZ51_" + std::to_string(variant) + ".csv.expected");
    }
    const std::string printed = PrintedReportText(dir_, "MZ51", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZ51.TXT"))));
}

// The fixture has no archive for 2024, so all twelve months are passed over without an error. The
// report is still written, but the question about the variant is left out.
TEST_F(GrossListings, ByCostCentreWithNothingListedAsksNoVariant) {
    int asked = 0;
    ASSERT_TRUE(WriteCentreListing({"012024", "122024"}, context_, Rates2026(), [&] {
        ++asked;
        return 1;
    }));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ListingLines(Read("MZ51.TXT")).back(), kNoWagesListed);
}

// The estimate's rates follow the law of the period's last month; the
// higher sickness scheme of the company raises the employer's.
TEST_F(GrossListings, TheEstimatesRatesByTheLawOfThePeriod) {
    InstallLegalTable();
    struct Case {
        std::string to;
        long double companyRate;
        long double employee, employer, health;
    } const cases[] = {
        {"122008", 2.3L, 0.08L, 0.26L, 0.135L},
        {"062019", 2.3L, 0.065L, 0.25L, 0.135L},
        {"012026", 2.3L, 0.071L, 0.248L, 0.135L},
        {"012026", 3.3L, 0.071L, 0.258L, 0.135L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // The period starts in January of the same year, so its two ends differ except in the 2026
        // cases, where it is a single month. The company's rate is a percentage and the results
        // are fractions: going from 2.3 to 3.3 raises the employer's rate by 0.01, from 0.248 to
        // 0.258, and leaves the other two alone.
        const Result<tEstimateRates> r = EstimateRatesOf({"01" + c.to.substr(2), c.to}, c.companyRate);
        ASSERT_TRUE(r);
        // EXPECT_NEAR compares doubles, hence the casts. The tolerance is far below 0.001, the
        // smallest step between the rates in the table.
        EXPECT_NEAR(static_cast<double>((*r).employeeSocial), static_cast<double>(c.employee), 1e-9);
        EXPECT_NEAR(static_cast<double>((*r).employerSocial), static_cast<double>(c.employer), 1e-9);
        EXPECT_NEAR(static_cast<double>((*r).health), static_cast<double>(c.health), 1e-9);
    }
}

// Another station enters lines of the month in progress: the listing waits
// for its write lock on "mzhm.dta" and then lists the lines as they were
// finished.
TEST_F(GrossListings, TheMonthInProgressWaitsForAnotherStationsEntry) {
    OtherStation other;
    other.Holds(dir_ / "data", "mzhm.dta", 'W');
    ScopedWaitRecorder waits;
    bool released = false;
    // Runs while the listing waits. The new lines must be written before the other station's lock
    // ends, or the listing could go on with the old ones; the flag keeps a second wait from doing
    // it all again.
    waits.OnWait([&] {
        if (released) return;
        released = true;
        WriteFile<tWageLine>("mzhm.dta",
                             {Listed("00002", 1, "00030", "0131", "Z100", 1, 21, 168, {{0, {101, 777}}})});
        other.Ends(dir_ / "data");
    });
    ASSERT_TRUE(WriteCentreListing({"012026", "012026"}, context_, Rates2026(), [] { return 1; }));
    EXPECT_FALSE(waits.shown().empty());
    const std::vector<std::string> lines = ListingLines(Read("XLS/MZ51.CSV"));
    // The header and one employee: the two January lines from SetUp are gone, so the file was read
    // after the wait and not before it.
    ASSERT_EQ(lines.size(), 2u);
    // The positions count bytes. In code page 1250 an accented letter is one byte, so number, name
    // and type fill exactly 25; in UTF-8 they would not.
    EXPECT_EQ(lines[1].substr(0, 25), "00002;"_cp + "Černý Petr     ;"_cp + " 1;");
}

// The days, hours, rate and quantity of a detail line and of its CSV copy,
// which has a comma for the point and a rate of three more places and two
// decimals: a negative zero blanked in the line only, a value below the
// blanking limit blank in both, a rate beyond the line's places whole in
// the copy only.
TEST_F(GrossListings, ByCostCentreTheNumbersOfDecimalsInTheCopy) {
    struct Case {
        long double days, hours, quantity, rate;
        std::string line, csv;
    } const cases[] = {
        {-2.5L, -0.001L, -3, -12.5L, "  2.5-          12.50-   3.0-", "  2,5-;  0,00-;      12,50-;   3,0-;"},
        {0.0000001L, 7.5L, 0, 123456.5L, "        7.50 23456.50        ", "      ;  7,50 ;  123456,50 ;       ;"},
        {1, 8, 2.25L, 99999.5L, "  1.0   8.00 99999.50    2.3 ", "  1,0 ;  8,00 ;   99999,50 ;   2,3 ;"},
        {0, 0, 0, 123456789, "             23456789        ", "      ;       ;23456789,00 ;       ;"},
        {0, 0, 0, 2500, "                 2500        ", "      ;       ;    2500,00 ;       ;"},
    };
    // Minus signs stand behind the number. In the first case -0.001 hours round to zero: the line
    // leaves them blank, the copy keeps "0,00-". In the second, the rate 123456.5 loses its first
    // digit in the line ("23456.50") but not in the copy ("123456,50"). A whole rate has no
    // decimals in the line ("2500") and two in the copy ("2500,00"). The quantity 2.25 is rounded
    // to 2.3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        tWageLine l = Listed("00002", 1, "00030", "0131", "Z100", 1, c.days, c.hours, {{0, {101, 777}}}, c.rate);
        l.quantity = Real48(c.quantity);
        WriteFile<tWageLine>("mzhm.dta", {l});
        ASSERT_TRUE(WriteCentreListing({"012026", "012026"}, context_, Rates2026(), [] { return 1; }));
        const std::vector<std::string> csv = ListingLines(Read("XLS/MZ51.CSV"));
        ASSERT_EQ(csv.size(), 2u);
        // Only the four number columns are compared, from position 31 in the copy as well as in
        // the line; the widths come from the expected texts, so their blanks count.
        EXPECT_EQ(csv[1].substr(31, c.csv.size()), c.csv);
        std::string line;
        for (const std::string& t : ListingLines(Read("MZ51.TXT")))
            if (t.rfind("00002 ", 0) == 0) line = t;
        EXPECT_EQ(line.substr(31, c.line.size()), c.line);
    }
}

// From the main window's button: items 12, 13 and 5 of the menu, every
// dialog answered through the script; Esc in the variant list of item 12
// writes nothing.
TEST_F(GrossListings, FromTheReportsMenu) {
    InstallReportsMenu();
    InstallLegalTable();
    // The menu is started without arguments, so stage and keys must lie in data files. They repeat
    // what SetUp put into context_, including the two bases of keys 101 to 103; otherwise the
    // reports could not match the same expected files.
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("HM", "01", "2026", '0')});
    std::vector<tSheetKey> keys;
    for (const auto& [k, n] : kListingKeyNames) {
        tSheetKey key = SheetKey(FormatNumZero("@@@", Real48(k)), std::string(n));
        if (k >= 101 && k <= 103) key.inSocialBase = key.inHealthBase = "1";
        keys.push_back(key);
    }
    WriteFile<tSheetKey>("CI60.DTA", keys);
    WriteFile<tSheetLine>("ml.dta", {});
    auto& s = rig.script;
    // The menu opens on its first item, so eleven steps down reach item 12. The whole script has
    // to be queued before the menu starts, because the call comes back only after the last Esc.
    for (int i = 1; i < 12; ++i) s.Key(kVkDown);
    s.Key(kVkReturn);                                                   // item 12
    s.Wait(100).Type("112025").Key(kVkDown).Wait(100).Type("012026").Key(kVkReturn);        // the period
    // Starts as true, so the test also fails if the step that checks the file is never reached.
    bool writtenAfterEsc = true;
    // The check has to run inside the script, at this very point: the second run of item 12 writes
    // "MZ50.TXT", and after the menu has ended the file exists in any case.
    s.Key(kVkEscape).Then([&] { writtenAfterEsc = std::filesystem::exists(dir_ / "MZ50.TXT"); });  // no variant
    // The menu comes back with item 12 still chosen, so Enter alone repeats it; for the same
    // reason one step down is enough for item 13 later.
    s.Key(kVkReturn);                                                   // item 12 again
    s.Wait(100).Type("112025").Key(kVkDown).Wait(100).Type("012026").Key(kVkReturn);
    s.Key(kVkDown).Key(kVkDown).Key(kVkReturn);                         // variant 3
    s.Key(kVkReturn);                                                   // every job order
    s.Key(kVkDown).Key(kVkReturn);                                      // item 13
    s.Wait(100).Type("112025").Key(kVkDown).Wait(100).Type("012026").Key(kVkReturn);
    s.Key(kVkDown).Key(kVkReturn);                                      // "Jen součty"
    s.Key(kVkEscape);                                                   // the menu ends
    const auto* menu = Modules().Find(handover::kReportsMenu);
    ASSERT_NE(menu, nullptr);
    (*menu)();
    // No key may be left over: one dialog too few or too many would shift the answers after it.
    EXPECT_TRUE(s.Finished());
    EXPECT_FALSE(writtenAfterEsc);
    ExpectReport("MZ50.TXT", "MZ50_3.expected");
    // The rates come from the legal table here, not from Rates2026(), and must lead to the same
    // report.
    ExpectReport("MZ51.TXT", "MZ51_2.expected");
}

}  // namespace
}  // namespace zido::testing
