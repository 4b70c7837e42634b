// The bulk levy payment order: the pages of L + 1 paid accounts, the
// single and the collective page, the insurers' names, the "D" symbols,
// what is never paid, and the report of a month line for line.
#include "payments/LevyOrder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "registers/MzFma.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/paths.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

tLevyAccount Levy(const std::string& code, long double amount, int month = 5, const std::string& symbol = "",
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

tHealthInsurer Insurer(const std::string& no, const std::string& name) {
    tHealthInsurer r{};
    r.insurerNo = no;
    r.insurerName = PadText(name, 'L', ' ', 20);
    r.insurerCode = "111";
    return r;
}

TEST(LevyOrderPages, PagesOfLPlusOneLinesAndTheSinglePage) {
    std::vector<tLevyAccount> accounts;
    for (int i = 0; i < 23; ++i) accounts.push_back(Levy("PF" + std::to_string(10 + i), 100 + i));
    const std::vector<LevyOrderPage> pages = LevyOrderPages(accounts, 10, "05", {});
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].order.paid, 11);
    EXPECT_EQ(pages[1].order.paid, 11);
    EXPECT_EQ(pages[2].order.paid, 1);
    EXPECT_TRUE(pages[0].order.collective);
    EXPECT_FALSE(pages[2].order.collective);
    EXPECT_EQ(pages[2].notes, std::vector<std::string>{"PF32"});
    EXPECT_EQ(pages[2].order.total, 122);
}

TEST(LevyOrderPages, WhatIsPaidAndHowItIsNamed) {
    const std::vector<tHealthInsurer> insurers = {Insurer("01", "Všeobecná zdravotní"_cp), Insurer("11", "Oborová"_cp)};
    tLevyAccount deleted = Levy("PFKB", 900, 5, "", "...................");
    const std::vector<tLevyAccount> accounts = {
        Levy("DANZ", -300),           // a bonus above the advance: never paid
        Levy("DANS", 0.001L),         // not above 0.001
        deleted,                      // deleted in the list, not yet sorted out
        Levy("SOCP", 1000, 4, "D17"),
        Levy("ZP01", 200.5L, 4),
        Levy("ZP11", 300, 5),
        Levy("ZP77", 10, 5),          // no such insurer: a blank name
    };
    const std::vector<LevyOrderPage> pages = LevyOrderPages(accounts, 10, "05", insurers);
    ASSERT_EQ(pages.size(), 1u);
    const LevyOrderPage& page = pages[0];
    EXPECT_EQ(page.order.paid, 4);
    EXPECT_EQ(page.order.total, 1510.5L);
    EXPECT_EQ(page.month, " 5");
    EXPECT_EQ(page.notes, (std::vector<std::string>{"SOCP", "ZP01Všeobecná "_cp, "ZP11Oborová   "_cp, "ZP77"}));
    EXPECT_EQ(page.order.items[0].variableSymbol, "   0005   ");
    EXPECT_EQ(page.order.items.size(), 11u);
}

class LevyOrder : public DataFolderTest {
protected:
    template <class R>
    void WriteRecords(const std::string& name, const std::vector<R>& records) {
        Write("data/" + name, std::string_view(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(R)));
    }
};

TEST_F(LevyOrder, TheOrderOfAMonthLineForLine) {
    tCompany company{};
    company.bankName = "Komerční banka"_cp;
    company.bankBranch = "Brno";
    company.accountNumber = "43-1234560207";
    company.bankCode = "0100";
    WriteRecords<tCompany>(TfMzFma::CompanyFile(), {company});
    WriteRecords<tHealthInsurer>("zdravpoj.dta", {Insurer("11", "VZP")});
    WriteRecords<tProcessingStage>(std::string(kStageFile), {StageOf("CM", "05", "2026", '0')});
    WriteRecords<tLevyAccount>("mzodv.dta", {Levy("DANZ", 4200), Levy("SOCP", 9300, 5, "D"), Levy("ZP11", 3100),
                                             Levy("DANS", -50)});
    Write("data/MZ.PAR", "RADKYPL : 1\r\nSPLATPP : A\r\nSPLAT_PP : 20.06.2026\r\nMISTO_PP : Brno\r\nDATUM_PP : 15.06.2026\r\n");
    ASSERT_TRUE(PrintBulkLevyOrder().ok());
    std::string report = Read("MZODV.TXT");
    // Today's date is printed on every page.
    for (std::size_t at = report.find(TodayText()); at != std::string::npos; at = report.find(TodayText(), at))
        report.replace(at, 8, "DD.MM.YY");
    EXPECT_EQ(report, FileContent(std::string(ZIDO_PAYMENTS_TEST_FOLDER) + "/expected/levy_order.txt"));
    // The order only reads the stage.
    EXPECT_EQ(Read("data/" + std::string(kStageFile)).size(), sizeof(tProcessingStage));
}

TEST_F(LevyOrder, NoAccountsNoReport) {
    ASSERT_TRUE(PrintBulkLevyOrder().ok());
    EXPECT_FALSE(Exists("MZODV.TXT"));
    EXPECT_FALSE(Exists("data/" + std::string(kStageFile)));
}

}  // namespace
}  // namespace zido::testing
