// The bulk levy payment order: the pages of L + 1 paid accounts, the
// single and the collective page, the insurers' names, the "D" symbols,
// what is never paid, and the report of a month line for line.
#include "payments/LevyOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "payments/FundMedia.h"
#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "platform/os/clock.h"
#include "registers/MzFma.h"
#include "services/common/jobstore.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/codepage.h"
#include "services/cp.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

// Complete by default: with an account, a bank code and a month, a levy is paid as soon as its
// amount is high enough. Tests spoil just the field they are about.
tLevyAccount OrderLevy(const std::string& code, long double amount, int month = 5, const std::string& symbol = "",
                  const std::string& account = "19-2000145399") {
    tLevyAccount r{};
    r.code = code;
    r.account = PadText(account, 'L', ' ', 19);
    r.bankCode = "0710";
    r.variableSymbol = PadText(symbol, 'L', ' ', 10);
    r.constantSymbol = "1148";
    r.amount = Real48(amount);
    r.month = month;
    return r;
}

// The number is what follows "ZP" in a levy code: ZP11 belongs to insurer "11". The insurer code
// is the same for all and plays no part in the match.
tHealthInsurer Insurer(const std::string& no, const std::string& name) {
    tHealthInsurer r{};
    r.insurerNo = no;
    r.insurerName = PadText(name, 'L', ' ', 20);
    r.insurerCode = "111";
    return r;
}

TEST(LevyOrderPages, PagesOfLPlusOneLinesAndTheSinglePage) {
    std::vector<tLevyAccount> accounts;
    // Codes PF10 to PF32 with amounts 100 to 122, so a page can be recognised by its codes and its
    // total.
    for (int i = 0; i < 23; ++i) accounts.push_back(OrderLevy("PF" + std::to_string(10 + i), 100 + i));
    // L is 10, so a page holds 11 accounts and 23 of them make 11 + 11 + 1.
    const std::vector<LevyOrderPage> pages = LevyOrderPages(accounts, 10, "05", {});
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].order.paid, 11);
    EXPECT_EQ(pages[1].order.paid, 11);
    EXPECT_EQ(pages[2].order.paid, 1);
    EXPECT_TRUE(pages[0].order.collective);
    // What matters is how many accounts the page itself has, not the whole order: the last page
    // has one and is a single order although two collective ones come before it.
    EXPECT_FALSE(pages[2].order.collective);
    EXPECT_EQ(pages[2].notes, std::vector<std::string>{"PF32"});
    // The total belongs to the page: 122 is the amount of PF32 alone.
    EXPECT_EQ(pages[2].order.total, 122);
}

TEST(LevyOrderPages, WhatIsPaidAndHowItIsNamed) {
    const std::vector<tHealthInsurer> insurers = {Insurer("01", "Všeobecná zdravotní"_cp), Insurer("11", "Oborová"_cp)};
    tLevyAccount deleted = OrderLevy("PFKB", 900, 5, "", "...................");
    const std::vector<tLevyAccount> accounts = {
        OrderLevy("DANZ", -300),           // a bonus above the advance: never paid
        OrderLevy("DANS", 0.001L),         // not above 0.001
        deleted,                      // deleted in the list, not yet sorted out
        OrderLevy("SOCP", 1000, 4, "D17"),
        OrderLevy("ZP01", 200.5L, 4),
        OrderLevy("ZP11", 300, 5),
        OrderLevy("ZP77", 10, 5),          // no such insurer: a blank name
    };
    const std::vector<LevyOrderPage> pages = LevyOrderPages(accounts, 10, "05", insurers);
    ASSERT_EQ(pages.size(), 1u);
    const LevyOrderPage& page = pages[0];
    EXPECT_EQ(page.order.paid, 4);
    // 1000 + 200.5 + 300 + 10. The negative, the tiny and the deleted amount are left out of the
    // total as well as of the lines.
    EXPECT_EQ(page.order.total, 1510.5L);
    EXPECT_EQ(page.month, " 5");
    // An insurer's name is fitted to ten characters: "Oborová" gets three blanks, the longer name
    // is cut. An unknown insurer leaves the bare code and does not stop the payment.
    EXPECT_EQ(page.notes, (std::vector<std::string>{"SOCP", "ZP01Všeobecná "_cp, "ZP11Oborová   "_cp, "ZP77"}));
    // The symbol "D17" is not printed as it is: it becomes "0005" in the middle of ten places. The
    // 5 is the month passed for the order, since the levy's own month is 4.
    EXPECT_EQ(page.order.items[0].variableSymbol, "   0005   ");
    // Four accounts are paid, but the page still has its L + 1 lines; code that walks through the
    // items must stop at the paid count or expect empty ones.
    EXPECT_EQ(page.order.items.size(), 11u);
}

class LevyOrder : public DataFolderTest {
protected:
    template <class R>
    void WriteRecords(const std::string& name, const std::vector<R>& records) {
        Write("data/" + name, std::string_view(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(R)));
    }
    // Pay day 20 together with the clock's June 2026 gives the "20062026" that the date dialog
    // offers.
    void Company() {
        tCompany company{};
        company.companyName = FitText("Stavby Brno s.r.o.", 30);
        company.bankName = "Komerční banka"_cp;
        company.bankBranch = "Brno";
        company.accountNumber = "43-1234560207";
        company.bankCode = "0100";
        company.ico = "25596641";
        company.payday = "20";
        WriteRecords<tCompany>(TfMzFma::CompanyFile(), {company});
    }
    forms::Rig rig_;
    // A fixed day makes the offered dates predictable. The clock stands before scopedClock_, which
    // refers to it, so that it outlives it.
    os::ManualClock clock_{os::DateTime{2026, 6, 15, 10, 30, 0, 0}};
    os::ScopedClock scopedClock_{clock_};
};

TEST_F(LevyOrder, TheOrderOfAMonthLineForLine) {
    Company();
    WriteRecords<tHealthInsurer>("zdravpoj.dta", {Insurer("11", "VZP")});
    WriteRecords<tProcessingStage>(std::string(kStageFile), {StageOf("CM", "05", "2026", '0')});
    // Three levies are paid; DANS with -50 is there to show that it does not reach the report.
    WriteRecords<tLevyAccount>("mzodv.dta", {OrderLevy("DANZ", 4200), OrderLevy("SOCP", 9300, 5, "D"), OrderLevy("ZP11", 3100),
                                             OrderLevy("DANS", -50)});
    Write("data/MZ.PAR", "RADKYPL : 1\r\nSPLATPP : A\r\nSPLAT_PP : 20.06.2026\r\nMISTO_PP : Brno\r\nDATUM_PP : 15.06.2026\r\n");
    // The company window, then its dialog of the order's dates, offering
    // the company's pay day and today.
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows("43-1234560207")); })
        .Key(forms::FunctionKey(2))
        .Then([&] { EXPECT_TRUE(rig_.script.Shows("20062026")); })
        .Key(forms::FunctionKey(2));
    // Not posted as received invoices.
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows(" Zapsat do DF ")); }).Key('N');
    // The result is also ok when nothing is printed, so the report itself has to be checked.
    ASSERT_TRUE(PrintBulkLevyOrder().ok());
    EXPECT_TRUE(rig_.script.Finished());
    // The mask is as long as the date, so the columns do not move. The search goes on from the
    // same place and ends because the masked text no longer matches.
    std::string report = Read("MZODV.TXT");
    // Today's date is printed on every page.
    for (std::size_t at = report.find(TodayText()); at != std::string::npos; at = report.find(TodayText(), at))
        report.replace(at, 8, "DD.MM.YY");
    EXPECT_EQ(report, FileContent(std::string(ZIDO_PAYMENTS_TEST_FOLDER) + "/expected/levy_order.txt"));
    // Printed, the order reads as the report.
    EXPECT_EQ(PrintedReportText(dir_, "MZODV", rig_.script), WithoutBlanks(Cp1250ToUtf8Drawn(Read("MZODV.TXT"))));
    // The order only reads the stage.
    EXPECT_EQ(Read("data/" + std::string(kStageFile)).size(), sizeof(tProcessingStage));
}

TEST_F(LevyOrder, TheCompanyWindowLeftWithEscPrintsNothing) {
    Company();
    WriteRecords<tLevyAccount>("mzodv.dta", {OrderLevy("DANZ", 4200)});
    rig_.script.Key(forms::kVkEscape);
    // Leaving the window is the user's choice and not an error, so the result is ok and the
    // missing file is the sign that nothing was printed.
    ASSERT_TRUE(PrintBulkLevyOrder().ok());
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_FALSE(Exists("MZODV.TXT"));
}

// The funds' lines: their symbols, their header files written from the
// detail files of the closing, the copies to a mapped drive under the
// funds' names, and a detail file missing although the closing counted
// lines in it.
TEST_F(LevyOrder, FundsGetTheirSymbolsHeadersAndCopies) {
    Company();
    // The folder plays the drive D: through the path map, so the copies can be read back from the
    // test's own folder.
    std::filesystem::create_directories(dir_ / "disk");
    ASSERT_EQ(AddPathMapLine("D:", (dir_ / "disk").string()), 0);
    WriteRecords<tProcessingStage>(std::string(kStageFile), {StageOf("CM", "05", "2026", '0')});
    tLevyAccount cp = OrderLevy("PFCP", 1500.5L, 5, "1234567890");
    cp.constantSymbol = "0558";
    tLevyAccount kb = OrderLevy("POKB", 200, 5, "98765");
    // Month 11 while the stage is in month 5, to show which of the two goes into the fund's header
    // and file name.
    tLevyAccount ax = OrderLevy("POAX", 300, 11, "12345");
    ax.constantSymbol = "3558";
    WriteRecords<tLevyAccount>("mzodv.dta", {cp, kb, ax, OrderLevy("DANZ", 4200)});
    Write("data/cp.csv", "Z;;7503121234;Novák;;1000.00;;\r\nU;;7503121234;Novák;;500.50;;\r\n"_cp);
    // The closing leaves the number of lines it wrote for each fund here. For PFCP it agrees with
    // the two lines of cp.csv; for POKB three lines are claimed and the file is absent, which
    // brings the warning.
    JobSetIn(DataPath(""), "PFCP", "    2");
    JobSetIn(DataPath(""), "POKB", "    3");  // but no kb.zpo
    Write("data/MZ.PAR", "RADKYPL : 10\r\n");
    rig_.script.Key(forms::FunctionKey(2)).Key('N');  // " Zapsat do DF ": no
    // Once for each of the three funds: the drive letter and F2. DANZ goes to no fund and asks
    // nothing.
    for (int i = 0; i < 3; ++i) rig_.script.Type("d").Key(forms::FunctionKey(2));
    ASSERT_TRUE(PrintBulkLevyOrder().ok());
    EXPECT_TRUE(rig_.script.Finished());
    const std::string folder = std::string(ZIDO_PAYMENTS_TEST_FOLDER) + "/expected/";
    EXPECT_EQ(Read("data/scp.csv"), FileContent(folder + "fund_scp.csv"));
    // The header is written although the detail file is missing, and still ends with the 3 lines
    // the closing counted. Its fund code is PFKB although the levy is POKB.
    EXPECT_EQ(Read("data/skb.zpo"), "S;25596641;98765;Stavby Brno s.r.o.;61860018;PFKB;200.00;1148;98765;25596641;202605;1;3\r\n");
    // The levy's month gives 202611. No line count was stored for this fund, so the last field is
    // empty.
    EXPECT_EQ(Read("data/sax.zpo"), "S;25596641;;Stavby Brno s.r.o.;47115971;AXP;300.00;3558;12345;;202611;1;\r\n");
    // The copy has the same bytes and differs in name only, here the last eight digits of the new
    // symbol 1234567050.
    EXPECT_EQ(Read("disk/34567050.csv"), Read("data/scp.csv"));
    EXPECT_EQ(Read("disk/K9876515.txt"), Read("data/skb.zpo"));
    // The letter A, the first seven digits of the company's number, and month 11 as the
    // hexadecimal digit B.
    EXPECT_EQ(Read("disk/A2559664.B00"), Read("data/sax.zpo"));
    const std::vector<std::string> expected = {
        " Za obsah platebního příkazu, který právě tvoříte, si ručíte sami."_cp,
        "Soubor kb.zpo chybí nebo je prázdný, ačkoli uzávěrka v něm vyvedla 3 řádků; skb.zpo nese jen hlavičku. "_cp +
            "Zopakujte uzávěrku nebo zkontrolujte data fondu."_cp,
        "Kopie pro PFCP je hotova na mechanice d"_cp,
        "Kopie pro POKB je hotova na mechanice d"_cp,
        "Kopie pro POAX je hotova na mechanice d"_cp,
    };
    // (The company window's own words about the resources this folder lacks
    // come first.)
    std::vector<std::string> shown = messages_.messages();
    // Drops what was shown before the first expected message. If that message never came,
    // everything is erased and the comparison fails.
    shown.erase(shown.begin(), std::find(shown.begin(), shown.end(), expected[0]));
    EXPECT_EQ(shown, expected);
    // The order pays with the funds' symbols.
    const std::string report = Read("MZODV.TXT");
    // PFCP had 1234567890: the first seven digits stay and month 05 follows. The specific symbol
    // is 90 before the company's number.
    EXPECT_NE(report.find("1234567050"), std::string::npos);
    EXPECT_NE(report.find("9025596641"), std::string::npos);
}

// The month enters the names in different ways. PFKB puts its last digit after "1", so 1 gives
// "11" and 12 gives "12"; POAX uses one hexadecimal digit, so 9 stays 9 and 11 becomes B. PFST
// drops the blanks of its symbol in the file name but keeps them in the order.
TEST(FundRules, SymbolsNamesAndHeaders) {
    struct Case {
        const char* code;
        const char* vs;
        int levyMonth, stageMonth;
        const char* newVs;
        const char* newSs;
        const char* disk;
    } cases[] = {
        {"PFCP", "1234567890", 5, 5, "1234567050", "9025596641", "34567050.csv"},
        {"PFKB", "12345", 1, 1, "12345     ", "25596641  ", "K1234511.txt"},
        {"PFKB", "12345", 11, 11, "12345     ", "25596641  ", "K1234511.txt"},
        {"POKB", "12345", 12, 12, "12345     ", "25596641  ", "K1234512.txt"},
        {"PFCS", "54321", 5, 5, "2685543211", "25596641  ", "A0254321.aE1"},
        {"PFIP", "1234", 7, 7, "9123460700", "25596641  ", "91234607.csv"},
        {"PFGE", "777", 3, 3, "25596641  ", "          ", "25596641.txt"},
        {"PFST", "12 34 5678", 3, 3, "12 34 5678", "          ", "12345678.txt"},
        {"POAE", "55555", 2, 2, "55555     ", "25596641  ", "AEPF55555202602.xls"},
        {"POCP", "1234567890", 2, 2, "1234567890", "4444466666", "34567890.zpo"},
        {"POAX", "1", 11, 11, "1         ", "          ", "A2559664.B00"},
        {"POAX", "1", 9, 9, "1         ", "          ", "A2559664.900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.levyMonth));
        // The rule changes this item in place, so it is built anew for each case; the header line
        // and the file name come back in the result.
        PaymentItem item{"19-1", "0800", FitText(c.vs, 10), "0558", std::string(10, ' '), 10};
        FundStepInput in{"25596641", "Stavby", "2026", c.stageMonth, c.levyMonth, 0};
        // The pointer is followed without a check, so a code in the table must be one that has a
        // fund medium.
        const FundStepOutcome out = ApplyFundRule(*FundMediumOf(c.code), item, in);
        EXPECT_EQ(item.variableSymbol, c.newVs);
        EXPECT_EQ(item.specificSymbol, c.newSs);
        EXPECT_EQ(out.disketteName, c.disk);
        // The name is partly made from a symbol the user typed, so it is checked to be a bare file
        // name without folders, wildcards or blanks.
        EXPECT_TRUE(PlainFileName(out.disketteName));
    }
    // The ING fund's identification is not known: its header names no
    // other fund.
    PaymentItem item{"19-1", "0800", "1234      ", "0558", std::string(10, ' '), 10};
    FundStepInput in{"25596641", "Stavby", "2026", 7, 7, 0};
    // The constant symbol "0558" is written without its leading zero and the amount with two
    // decimals. The number of lines is 0 here and leaves the last field empty.
    EXPECT_EQ(ApplyFundRule(*FundMediumOf("PFIP"), item, in).headerLine,
              "S;25596641;9123460700;Stavby;;;10.00;558;9123460700;25596641;202607;1;\r\n");
    EXPECT_EQ(FundMediumOf("DANZ"), nullptr);
    // The prefix PF is not enough to make a fund.
    EXPECT_EQ(FundMediumOf("PFVP"), nullptr);
    for (const char* bad : {"", "*.csv", "a?.txt", "..", "a/b.csv", "a\\b", "x y.txt"}) EXPECT_FALSE(PlainFileName(bad)) << bad;
}

// A levy to be paid without an account or a bank code would make an order
// nobody can pay: none is printed, and the message names every such levy.
// Levies that are not paid this month need no account.
TEST_F(LevyOrder, ALevyWithoutAnAccountIsNamedAndNothingIsPrinted) {
    Company();
    tLevyAccount noBank = OrderLevy("SOCP", 9300);
    noBank.bankCode = "    ";
    // DANS has no account either, but with amount 0 it is not paid and so is not named. ZAPO is
    // complete, yet it is not printed on its own: one faulty levy holds back the whole order.
    const std::vector<tLevyAccount> levies = {OrderLevy("DANS", 0, 5, "", ""), OrderLevy("DANZ", 4200, 5, "", ""), noBank,
                                              OrderLevy("ZAPO", 120)};
    WriteRecords<tLevyAccount>("mzodv.dta", levies);
    EXPECT_EQ(LeviesWithoutAccount(levies), (std::vector<std::string>{"DANZ", "SOCP"}));
    // No key is scripted, so the refusal has to come before the company window opens.
    ASSERT_TRUE(PrintBulkLevyOrder().ok());
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_FALSE(Exists("MZODV.TXT"));
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Platební příkaz nevznikl: odvody DANZ, SOCP nemají vyplněn bankovní účet nebo "_cp +
                                       "kód banky. Doplňte je v seznamu odvodů (Mezera = oprava)."_cp});
}

// A row whose first cells are empty keeps its columns: the amount, the
// symbols and the frame stand where the heading's columns are.
TEST_F(LevyOrder, ARowWithoutAnAccountKeepsItsColumns) {
    // The second row has its account and bank code filled in and serves as the measure for the
    // first, which has only an amount.
    const std::vector<PaymentItem> items = {{"", "", "", "", "", 21051}, {"19-2000145399", "0710", "", "", "", 100}};
    PaymentOrderHead head{"Banka", "Brno", "43-1234560207", "0100", "", "05", ""};
    OpenReport("ORDER", 94);
    PrintPaymentOrder(head, PreparePaymentOrder(items, "05"));
    CloseReport();
    std::vector<std::string> rows;
    std::string text = Read("ORDER.TXT");
    // Splits the report into lines; text after the last line feed still counts as a line. The
    // carriage return is cut off so that it does not enter the compared lengths.
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // One row is known by its amount, the other by its account, because the first has no
        // account to look for.
        if (line.find("21 051.00") != std::string::npos || line.find("2000145399") != std::string::npos)
            rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 2u);
    // Compares the right edges of the amounts: where each begins plus its length, 9 characters for
    // "21 051.00" and 6 for "100.00".
    EXPECT_EQ(rows[0].find("21 051.00") + 9, rows[1].find("100.00") + 6) << rows[0] << "\n" << rows[1];
    EXPECT_EQ(rows[0].size(), rows[1].size());
}

// The folder has no levy file at all. That is no error, and the call must not leave a newly made
// stage file behind.
TEST_F(LevyOrder, NoAccountsNoReport) {
    ASSERT_TRUE(PrintBulkLevyOrder().ok());
    EXPECT_FALSE(Exists("MZODV.TXT"));
    EXPECT_FALSE(Exists("data/" + std::string(kStageFile)));
}

}  // namespace
}  // namespace zido::testing
