// The working-time account's postings at the month closing: the posting
// base, the raw entries, their documents and the employer's insurance by
// centre, and their one append to the books whatever kills the closing.
#include "worktime/KpdPostings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "accounting/MonthPostings.h"
#include "closing/MonthClosing.h"
#include "employees/EmployeeItems.h"
#include "employees/tests/employee_fixture.h"
#include "gross/WageLine.h"
#include "health/InsurerGroup.h"
#include "registers/Cis10.h"
#include "registers/Cis60.h"
#include "services/common/ProcessingStage.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/message_capture.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"
#include "services/cp.h"
#include "services/records/InsuranceCosts.h"
#include "services/records/WorkingTimeAccount.h"
#include "ui/dialogs/ProcessSteps.h"

namespace zido::testing {
namespace {

// A key of code list 60: its main pair, the pair of category 03, the two
// bases ("S", "H", "SH") and the split marks ("D": the debit side by person,
// "M": the credit side by person, "Z": the credit side by insurer).
tSheetKey KpdKey(const std::string& key, std::string_view debit, std::string_view credit,
                 std::string_view category3 = "", std::string_view bases = "", char split = ' ') {
    tSheetKey k = SheetKey(key, "Klic " + key);
    if (!debit.empty()) k.debitAccount = debit;
    if (!credit.empty()) k.creditAccount = credit;
    if (!category3.empty()) {
        k.categories[2].debit = category3.substr(0, 6);
        k.categories[2].credit = category3.substr(6, 6);
    }
    if (bases.find('S') != std::string_view::npos) k.inSocialBase = "1";
    if (bases.find('H') != std::string_view::npos) k.inHealthBase = "1";
    if (split == 'D') k.splitDebitByPerson = "1";
    if (split == 'M') k.splitCreditByPerson = "1";
    if (split == 'Z') k.splitCreditByPerson = "2";
    return k;
}

struct KpdAmount {
    std::size_t pair;  // 0 to 7 of the line's amount pairs
    std::uint16_t key;
    long double amount;
};

tWageLine KpdLine(const std::string& person, const std::string& centre, std::vector<KpdAmount> amounts,
                  std::uint16_t daysKey = 0, long double days = 0, std::uint16_t hoursKey = 0,
                  long double hours = 0) {
    tWageLine l{};
    l.personalNo = person;
    l.wageType = 1;
    l.costCentre = centre;
    l.daysKey = daysKey;
    l.days = days;
    l.hoursKey = hoursKey;
    l.hours = hours;
    for (const KpdAmount& a : amounts) {
        l.pairs[a.pair].key = a.key;
        l.pairs[a.pair].amount = a.amount;
    }
    return l;
}

tEmployee KpdEmployee(const std::string& person, int category, int insurer) {
    tEmployee e = EmployeeRecord(person, "Pracovnik " + person);
    e.category = static_cast<std::uint8_t>(category);
    e.healthInsurer = static_cast<std::uint8_t>(insurer);
    return e;
}

// document line | text | debit account and centre | credit account and
// centre | amount | date | pairing
std::string ShownKpdEntry(const tAccountingEntry& e) {
    std::string text = e.text.str();
    text.erase(text.find_last_not_of(' ') + 1);
    return e.agenda.str() + " " + e.prescriptionNo.str() + " " + e.lineNo.str() + " | " + text + " | " +
           e.debitAccount.str() + " " + e.debitCentre.str() + " | " + e.creditAccount.str() + " " +
           e.creditCentre.str() + " | " + std::to_string(e.amount) + " | " + e.date.str() + " | " +
           e.pairingData.str();
}

std::string ShownKpdItem(const tStandingItem& i) {
    return i.personalNo.str() + " " + std::to_string(i.key) + " " + std::to_string(i.sequence) + " " +
           std::to_string(static_cast<long double>(i.amount)).substr(0, 8) + " " + i.costCentre.str();
}

tCentreAmount KpdCentreAmount(std::string_view centre, long double amount) {
    tCentreAmount r{};
    r.centre = centre;
    r.amount = amount;
    return r;
}

// August 2026 of a company with two cost centres: 00001 of category 3
// (key 101 has the pair "03", key 102 has not), 00002 of category 1, 00009
// missing from the employees; keys split by each mark.
class KpdPostingsTest : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        ParSet(DataPath("MZ.PAR"), "MZZU", "O");
        WriteEmployees({KpdEmployee("00001", 3, 11), KpdEmployee("00002", 1, 7)});
        WriteFile<tSheetKey>("CI60.DTA", {KpdKey("001", "521000", "331000"),
                                          KpdKey("020", "521000", "331000"),
                                          KpdKey("101", "521000", "331000", "521300331300", "SH"),
                                          KpdKey("102", "521000", "331000", "", "S"),
                                          KpdKey("112", "", ""),
                                          KpdKey("120", "527000", "331000", "", "S", 'D'),
                                          KpdKey("130", "524000", "336100", "", "", 'M'),
                                          KpdKey("131", "524000", "336200", "", "", 'Z'),
                                          KpdKey("401", "524500", "336000"),
                                          KpdKey("402", "524600", "336500")});
        WriteFile<tWageLine>(
            "MZ082026.dta",
            {KpdLine("00001", "00100", {{0, 101, 30000}, {1, 102, 2000}, {4, 101, 999}, {6, 130, 500}}, 1, 20, 2, 160),
             KpdLine("00002", "00200", {{0, 101, 20000}, {3, 120, 1000}, {7, 131, 300}}),
             KpdLine("00009", "00200", {{0, 101, 5000}, {7, 131, 100}})});
        WriteFile<tCentreAmount>("ml90.wrk", {KpdCentreAmount("00100", 2000), KpdCentreAmount("00200", 5000)});
        WriteFile<tCentreAmount>("ml91.wrk", {KpdCentreAmount("00200", 1000)});
    }

    static tClosingContext Closing(int month = 8, int year = 2026) {
        tClosingContext c;
        c.period = tProcessingStage{std::string_view("NR"), std::string_view(ZeroPadded(month, 2)),
                                    std::string_view(std::to_string(year)), 'O'};
        c.employerSocialRate = 0.25;
        for (int key : {101, 102, 120}) c.socialBaseKey[key] = 1;
        c.healthBaseKey[101] = 1;
        return c;
    }

    std::vector<std::string> Shown(const std::string& file) const {
        std::vector<std::string> out;
        for (const tAccountingEntry& e : ReadFile<tAccountingEntry>(file)) out.push_back(ShownKpdEntry(e));
        return out;
    }
};

TEST_F(KpdPostingsTest, TheMonthsBaseEntriesAndDocuments) {
    ScopedMessageCapture messages;
    ASSERT_TRUE(PrepareKpdPostingBase(8, 2026));
    std::vector<std::string> items;
    for (const tStandingItem& i : ReadFile<tStandingItem>("vsekpd.wrk")) items.push_back(ShownKpdItem(i));
    // Days, hours and the taken amounts in the order of personal number and
    // key; the holiday pay of pair 5 is not there.
    EXPECT_EQ(items, (std::vector<std::string>{
                         "00001 1 0 20.00000 00100", "00001 2 0 160.0000 00100", "00001 101 0 30000.00 00100",
                         "00001 102 0 2000.000 00100", "00001 130 0 500.0000 00100", "00002 101 0 20000.00 00200",
                         "00002 120 0 1000.000 00200", "00002 131 0 300.0000 00200", "00009 101 0 5000.000 00200",
                         "00009 131 0 100.0000 00200"}));

    ASSERT_TRUE(BuildKpdPostings(true));
    EXPECT_EQ(Shown("mzucxkpd.dta"),
              (std::vector<std::string>{
                  // Category 3 on its pair; key 102 without the pair on the main one.
                  " 000001 01 | MzdyKPD-klic 101            MZ | 521300 00100 | 331300 00100 | 300000000 | 000000 | 0000000000",
                  " 000001 02 | MzdyKPD-klic 102            MZ | 521000 00100 | 331000 00100 | 20000000 | 000000 | 0000000000",
                  " 000001 03 | MzdyKPD-klic 130M           MZ | 524000 00000 | 336100 00100 | 5000000 | 000000 | 0000000001",
                  " 000001 04 | MzdyKPD-klic 101            MZ | 521000 00200 | 331000 00200 | 200000000 | 000000 | 0000000000",
                  " 000001 05 | MzdyKPD-klic 120D           MZ | 527000 00200 | 331000 00000 | 10000000 | 000000 | 0000000002",
                  " 000001 06 | MzdyKPD-klic 131Z           MZ | 524000 00000 | 336200 00200 | 3000000 | 000000 | 0000000007",
                  // Missing from the employees: the main pair, insurer "00".
                  " 000001 07 | MzdyKPD-klic 101            MZ | 521000 00200 | 331000 00200 | 50000000 | 000000 | 0000000000",
                  " 000001 08 | MzdyKPD-klic 131Z           MZ | 524000 00000 | 336200 00200 | 1000000 | 000000 | 0000000000",
              }));
    EXPECT_NE(Read("data/PROTOKOL.PRT").find("00009"), std::string::npos);
    for (const tAccountingEntry& e : ReadFile<tAccountingEntry>("mzucxkpd.dta"))
        EXPECT_EQ(e.debitOrder.str() + e.creditOrder.str(), "");

    ASSERT_TRUE(TransferKpdPostings(8, 2026));
    ASSERT_TRUE(ApportionKpdInsurance(Closing()));
    EXPECT_EQ(Shown("mzuckpd.dta"),
              (std::vector<std::string>{
                  // The two lines of key 101 in centre 00200 are one entry.
                  "MZ MZ5801 01 | MzdyKPD-klic 102 | 521000 00100 | 331000 00100 | 20000000 | 280826 | 0000000008",
                  "MZ MZ5801 02 | MzdyKPD-klic 101 | 521000 00200 | 331000 00200 | 250000000 | 280826 | 0000000008",
                  "MZ MZ5801 03 | MzdyKPD-klic 101 | 521300 00100 | 331300 00100 | 300000000 | 280826 | 0000000008",
                  "MZ MZ5801 04 | MzdyKPD-klic 130 | 000000 00000 | 336100 00100 | 5000000 | 280826 | 0000000001",
                  "MZ MZ5801 05 | MzdyKPD-klic 130 SOUČET | 524000 00000 | 000000 00000 | 5000000 | 280826 | 0000000008"_cp,
                  "MZ MZ5801 06 | MzdyKPD-klic 131 | 000000 00000 | 336200 00200 | 1000000 | 280826 | 0000000008",
                  "MZ MZ5801 07 | MzdyKPD-klic 131 | 000000 00000 | 336200 00200 | 3000000 | 280826 | 0000000708",
                  "MZ MZ5801 08 | MzdyKPD-klic 131 SOUČET | 524000 00000 | 000000 00000 | 4000000 | 280826 | 0000000008"_cp,
                  "MZ MZ5801 09 | MzdyKPD-klic 120 | 527000 00200 | 000000 00000 | 10000000 | 280826 | 0000000002",
                  "MZ MZ5801 10 | MzdyKPD-klic 120 SOUČET | 000000 00000 | 331000 00000 | 10000000 | 280826 | 0000000008"_cp,
                  // Centre 00100: social (2000 + 30000 - 2000) x 0.25, health
                  // 30000 x 0.09; centre 00200, the last: social (25000 +
                  // 1000 - 5000) x 0.25, health (25000 - 1000) x 0.09. The
                  // totals count nowhere.
                  "MZ MZ5801 11 | MzdyKPD-sociální poj.-firma | 524500 00100 | 336000 00100 | 75000000 | 280826 | 0000000008"_cp,
                  "MZ MZ5801 12 | MzdyKPD-zdravotní poj.-firma | 524600 00100 | 336500 00100 | 27000000 | 280826 | 0000000008"_cp,
                  "MZ MZ5801 13 | MzdyKPD-sociální poj.-firma | 524500 00200 | 336000 00200 | 52500000 | 280826 | 0000000008"_cp,
                  "MZ MZ5801 14 | MzdyKPD-zdravotní poj.-firma | 524600 00200 | 336500 00200 | 21600000 | 280826 | 0000000008"_cp,
              }));
    // No job orders: the books read blank orders as none.
    for (const tAccountingEntry& e : ReadFile<tAccountingEntry>("mzuckpd.dta"))
        EXPECT_EQ(e.debitOrder.str() + e.creditOrder.str(), std::string(40, ' '));
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Nenašel jsem číselník 10"_cp});
}

// "ukpd_pr" replaces every "331" account of every pair, and a key with one
// takes key 112's debit split (none: key 120 is split no more); "ukpd_sp"
// and "ukpd_zp" credit the insurance.
TEST_F(KpdPostingsTest, TheSettingsAccountsReplaceThePayablesAndTheInsuranceCredits) {
    const std::string settings = DataPath(kKpdSettingsFile);
    ParSet(settings, "ukpd_pr", "379100");
    ParSet(settings, "ukpd_sp", "395100");
    ParSet(settings, "ukpd_zp", "395200");
    ASSERT_TRUE(PrepareKpdPostingBase(8, 2026));
    ASSERT_TRUE(BuildKpdPostings(true));
    const std::vector<std::string> raw = Shown("mzucxkpd.dta");
    ASSERT_EQ(raw.size(), 8u);
    EXPECT_EQ(raw[0], " 000001 01 | MzdyKPD-klic 101            MZ | 521300 00100 | 379100 00100 | 300000000 | 000000 | 0000000000");
    EXPECT_EQ(raw[2], " 000001 03 | MzdyKPD-klic 130M           MZ | 524000 00000 | 336100 00100 | 5000000 | 000000 | 0000000001");
    EXPECT_EQ(raw[4], " 000001 05 | MzdyKPD-klic 120            MZ | 527000 00200 | 379100 00200 | 10000000 | 000000 | 0000000000");
    ASSERT_TRUE(TransferKpdPostings(8, 2026));
    ASSERT_TRUE(ApportionKpdInsurance(Closing()));
    std::vector<std::string> credits;
    for (const tAccountingEntry& e : ReadFile<tAccountingEntry>("mzuckpd.dta"))
        if (e.text.view().find("poj.-firma") != std::string_view::npos) credits.push_back(e.creditAccount.str());
    EXPECT_EQ(credits, (std::vector<std::string>{"395100", "395200", "395100", "395200"}));
}

// The books kept elsewhere ("FJ" beginning with "A"): no entry, nothing
// appended.
TEST_F(KpdPostingsTest, BooksKeptElsewhereGetNothing) {
    const tAccountingEntry old = [] {
        tAccountingEntry e{};
        e.agenda = "MZ";
        e.prescriptionNo = "MZ0801";
        return e;
    }();
    WriteFile<tAccountingEntry>("mzuc.dta", {old});
    const std::string before = Read("data/mzuc.dta");
    JobSet("FJ", "a");
    ASSERT_TRUE(PostWorkingTimeAccount(Closing()));
    EXPECT_TRUE(Read("data/mzucxkpd.dta").empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "mzuckpd.dta"));
    EXPECT_EQ(Read("data/mzuc.dta"), before);
}

// The raw entries are numbered 01 to 99 in documents from 000001: an amount
// of a thousandth or less takes no number, also where it would have been
// line 99.
TEST_F(KpdPostingsTest, RawEntriesTakeTheirNumbersInDocumentsOfNinetyNineLines) {
    struct Case {
        std::string what;
        std::vector<long double> amounts;  // key 101, one line each
        std::vector<std::string> numbers;  // of the entries 98 on
    } const cases[] = {
        {"the 100th entry begins document 2", std::vector<long double>(100, 10), {"00000198", "00000199", "00000201"}},
        {"a dropped entry at line 99 gives it to the next",
         [] {
             std::vector<long double> a(98, 10);
             a.push_back(0.0005L);
             a.push_back(10);
             return a;
         }(),
         {"00000198", "00000199"}},
    };
    for (const Case& c : cases) {
        // One employee each (missing from the employees), in the order of
        // the lines.
        std::vector<tWageLine> lines;
        for (long double a : c.amounts)
            lines.push_back(KpdLine(ZeroPadded(10001 + static_cast<long long>(lines.size()), 5), "00200", {{0, 101, a}}));
        WriteFile<tWageLine>("MZ082026.dta", lines);
        ASSERT_TRUE(PrepareKpdPostingBase(8, 2026)) << c.what;
        ASSERT_TRUE(BuildKpdPostings(true)) << c.what;
        const auto raw = ReadFile<tAccountingEntry>("mzucxkpd.dta");
        std::vector<std::string> numbers;
        for (std::size_t i = 97; i < raw.size(); ++i) numbers.push_back(raw[i].prescriptionNo.str() + raw[i].lineNo.str());
        EXPECT_EQ(numbers, c.numbers) << c.what;
    }
}

// The documents of the closed month and the date of "MZZU" "O".
TEST_F(KpdPostingsTest, DocumentsAndDateOfTheClosedMonth) {
    struct Case {
        int month, year;
        std::string number;
    } const cases[] = {{8, 2026, "MZ5801 280826"}, {12, 2026, "MZ6201 281226"}, {3, 2005, "MZ5301 280305"}};
    ASSERT_TRUE(PrepareKpdPostingBase(8, 2026));
    ASSERT_TRUE(BuildKpdPostings(true));
    for (const Case& c : cases) {
        ASSERT_TRUE(TransferKpdPostings(c.month, c.year));
        const auto entries = ReadFile<tAccountingEntry>("mzuckpd.dta");
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries[0].prescriptionNo.str() + " " + entries[0].date.str(), c.number);
    }
    // Nothing to transfer: the file is made empty, not left as it was.
    Write("data/mzucxkpd.dta", "");
    ASSERT_TRUE(TransferKpdPostings(8, 2026));
    EXPECT_TRUE(Read("data/mzuckpd.dta").empty());
}

// The insurance continues the transfer's numbering: after line 99 a new
// document.
TEST_F(KpdPostingsTest, TheInsuranceAfterLineNinetyNineBeginsADocument) {
    tAccountingEntry last{};
    last.agenda = "MZ";
    last.prescriptionNo = "MZ5801";
    last.lineNo = "99";
    last.text = "MzdyKPD-klic 101";
    last.debitAccount = "521000";
    last.debitCentre = "00100";
    last.creditAccount = "331000";
    last.creditCentre = "00100";
    last.amount = 10000 * 10000LL;
    last.date = "280826";
    WriteFile<tAccountingEntry>("mzuckpd.dta", {last});
    ASSERT_TRUE(ApportionKpdInsurance(Closing()));
    const std::vector<std::string> entries = Shown("mzuckpd.dta");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].substr(0, 13), "MZ MZ5802 01 ");
    EXPECT_EQ(entries[2].substr(0, 13), "MZ MZ5802 02 ");
}

// An account missing from the chart: the Part's messages, and its entries
// are not written.
TEST_F(KpdPostingsTest, AnAccountMissingFromTheChartIsNotBooked) {
    std::vector<tAccount> chart;
    for (const char* number : {"336000", "524500", "524600"}) {
        tAccount a{};
        a.account = number;
        chart.push_back(a);
    }
    WriteFile<tAccount>("CI10.DTA", chart);
    ASSERT_TRUE(PrepareKpdPostingBase(8, 2026));
    ASSERT_TRUE(BuildKpdPostings(true));
    ASSERT_TRUE(TransferKpdPostings(8, 2026));
    ScopedMessageCapture messages;
    ASSERT_TRUE(ApportionKpdInsurance(Closing()));
    EXPECT_EQ(messages.messages(),
              (std::vector<std::string>{"Účet 336500 není v C10"_cp, "Opravte si číselník "_cp,
                                        "Zrav.poj.z nákladů firmy si zaúčtujte sami."_cp}));
    std::vector<std::string> texts;
    for (const tAccountingEntry& e : ReadFile<tAccountingEntry>("mzuckpd.dta"))
        if (e.text.view().find("poj.") != std::string_view::npos) texts.push_back(e.text.str().substr(0, 20));
    EXPECT_EQ(texts, std::vector<std::string>(2, "MzdyKPD-sociální poj"_cp));
    CloseLookupsAndFlush();
}

// Health insurance split by insurer: the centres' entries on the debit side,
// then each insurer's share on the credit side and the difference. The
// shares used up by the payroll's apportioning before: the difference
// carries the whole, and the protocol says so.
TEST_F(KpdPostingsTest, HealthInsuranceSplitByInsurer) {
    std::vector<tSheetKey> keys = ReadFile<tSheetKey>("CI60.DTA");
    keys.insert(keys.end() - 2, KpdKey("312", "", "", "", "", 'Z'));
    WriteFile<tSheetKey>("CI60.DTA", keys);
    ASSERT_TRUE(PrepareKpdPostingBase(8, 2026));
    ASSERT_TRUE(BuildKpdPostings(true));
    struct Case {
        std::string what;
        std::vector<tEmployerShare> shares;
        std::vector<std::string> credits;
    } const cases[] = {
        {"with the shares",
         {tEmployerShare{11, Real48(3000.0L)}, tEmployerShare{7, Real48(1000.0L)}},
         {"MZ MZ5801 15 | MzdyKPD-zdravotní poj.11-firMZ | 000000 00000 | 336500 00000 | 30000000 | 280826 | 0000001108"_cp,
          "MZ MZ5801 16 | MzdyKPD-zdravotní poj.07-firMZ | 000000 00000 | 336500 00000 | 10000000 | 280826 | 0000000708"_cp,
          "MZ MZ5801 17 | MzdyKPD-zdravotní poj.-rozdíl | 000000 00000 | 336500 00000 | 8600000 | 280826 | 000000XX08"_cp}},
        {"without them",
         {},
         {"MZ MZ5801 15 | MzdyKPD-zdravotní poj.-rozdíl | 000000 00000 | 336500 00000 | 48600000 | 280826 | 000000XX08"_cp}},
    };
    for (const Case& c : cases) {
        if (c.shares.empty()) std::filesystem::remove(dir_ / "data" / std::string(kEmployerShareFile));
        else WriteFile<tEmployerShare>(std::string(kEmployerShareFile), c.shares);
        ASSERT_TRUE(TransferKpdPostings(8, 2026)) << c.what;
        ASSERT_TRUE(ApportionKpdInsurance(Closing())) << c.what;
        const std::vector<std::string> entries = Shown("mzuckpd.dta");
        ASSERT_EQ(entries.size(), 14 + c.credits.size()) << c.what;
        EXPECT_EQ(entries[11],
                  "MZ MZ5801 12 | MzdyKPD-zdravotní poj.-firma | 524600 00100 | 000000 00000 | 27000000 | 280826 | 0000000008"_cp)
            << c.what;
        EXPECT_EQ(std::vector<std::string>(entries.begin() + 14, entries.end()), c.credits) << c.what;
    }
    EXPECT_NE(Read("data/PROTOKOL.PRT").find(std::string(kEmployerShareFile)), std::string::npos);
}

// The closing checks the files of the account and of the books before its
// first step: each one damaged is named, the settings cut short as the
// records with a part of one.
TEST_F(KpdPostingsTest, TheClosingsInputCheckNamesADamagedFileOfTheAccountOrTheBooks) {
    InstallMonthPostings();
    InstallKpdPostings();
    Write("data/MZKPD_PAR.DTA", "mesz : 01\r\nrokz : 2026\r\nmesk : 12\r\nrokk : 2026\r\nukpd_pr : 379000\r\n");
    WriteFile<tKpdYear>("mzkpdnar.dta", std::vector<tKpdYear>(2));
    WriteFile<tAccountingEntry>("mzucxx.dta", std::vector<tAccountingEntry>(3));
    WriteFile<tAccountingEntry>("mzuc.dta", std::vector<tAccountingEntry>(2));
    ClosingKeySet known;
    known.set();
    ASSERT_TRUE(CheckClosingInputs(8, 2026, known));
    const std::string damaged = " je poškozen (neúplná věta)."_cp;
    const struct {
        const char* file;
        std::size_t keep;  // 0: 7 bytes appended
        std::string message;
    } cases[] = {
        {"MZKPD_PAR.DTA", 5, "Soubor MZKPD_PAR.DTA je poškozen (neúplný poslední řádek)."_cp},
        {"mzkpdnar.dta", 0, "Soubor mzkpdnar.dta" + damaged},
        {"MZ082026.dta", 0, "Soubor MZ082026.dta" + damaged},
        {"mzucxx.dta", 0, "Soubor mzucxx.dta" + damaged},
        {"mzuc.dta", 0, "Soubor mzuc.dta" + damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string whole = Read("data/" + std::string(c.file));
        Write("data/" + std::string(c.file), c.keep > 0 ? whole.substr(0, c.keep) : whole + "1234567");
        EXPECT_EQ(CheckClosingInputs(8, 2026, known).error(), c.message);
        Write("data/" + std::string(c.file), whole);
    }
}

// The closing's entry between N and O as the closing runs it, from its step
// table through the hand-over, in a process of its own killed before change
// `killAt` (0: never).
int KpdClosingStepAsStation(int killAt) {
    return RunAsStation02([killAt] {
        InstallKpdPostings();
        tClosingContext closing;
        closing.period = tProcessingStage{std::string_view("NR"), std::string_view("08"), std::string_view("2026"), 'O'};
        closing.employerSocialRate = 0.25;
        for (int key : {101, 102, 120}) closing.socialBaseKey[key] = 1;
        closing.healthBaseKey[101] = 1;
        const ClosingSteps steps = DeliveredClosingSteps();
        if (killAt > 0) KillAtFileChange(killAt);
        const bool done = RunProcessStep(steps[static_cast<std::size_t>(ClosingStepId::TimeAccount)], closing, true,
                                         [&](char letter) {
                                             closing.period.step = letter;
                                             return WriteStage(closing.period);
                                         });
        KillAtFileChange(0);
        return done ? 0 : 1;
    });
}

// Killed at every change of the four steps and of the append, and pressed
// again: the books hold the account's month once, byte for byte as one
// closing that ran through leaves them; pressed once more, nothing changes.
TEST_F(KpdPostingsTest, KilledAnywhereAndPressedAgainPostsTheMonthOnce) {
    tAccountingEntry old{};
    old.agenda = "MZ";
    old.prescriptionNo = "MZ0801";
    old.lineNo = "01";
    WriteFile<tAccountingEntry>("mzuc.dta", {old});
    const std::string before = Read("data/mzuc.dta");
    ASSERT_EQ(KpdClosingStepAsStation(0), 0);
    const std::string once = Read("data/mzuc.dta");
    ASSERT_EQ(once.size(), before.size() + 14 * sizeof(tAccountingEntry));
    EXPECT_EQ(once.substr(0, before.size()), before);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "mzuckpd.dta"));
    ASSERT_EQ(KpdClosingStepAsStation(0), 0);
    EXPECT_EQ(Read("data/mzuc.dta"), once);
    bool ranThrough = false;
    for (int killAt = 1; !ranThrough; ++killAt) {
        Write("data/mzuc.dta", before);
        std::filesystem::remove(dir_ / "data" / std::string(kKpdPostedPeriodFile));
        const int status = KpdClosingStepAsStation(killAt);
        ASSERT_TRUE(status == 0 || status == -1) << "killed at change " << killAt;
        ranThrough = status == 0;
        ASSERT_TRUE(FinishJournals());
        const std::string now = Read("data/mzuc.dta");
        EXPECT_TRUE(now == before || now == once) << "killed at change " << killAt;
        ASSERT_EQ(KpdClosingStepAsStation(0), 0) << "killed at change " << killAt;
        EXPECT_EQ(Read("data/mzuc.dta"), once) << "killed at change " << killAt;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "mzuckpd.dta")) << "killed at change " << killAt;
    }
}

}  // namespace
}  // namespace zido::testing
