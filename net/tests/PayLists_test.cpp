// The pay list with its notes and coins, the signature list and the list of
// postal orders with the post's fees.
#include <gtest/gtest.h>

#include <algorithm>

#include "net/tests/pay_fixture.h"
#include "services/common/keyfiles.h"

namespace zido::testing {
namespace {

class PayLists : public PayTest {
protected:
    // The lines of the report without the ones left empty.
    std::vector<std::string> Filled(const std::string& name) const {
        std::vector<std::string> lines = Report(name);
        lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
        return lines;
    }
    // n employees of pay point 1 paid in cash, 00001 .. n.
    void CashEmployees(int n, std::uint16_t key) {
        std::vector<tEmployee> people;
        std::vector<tSheetLine> lines;
        for (int i = 1; i <= n; ++i) {
            const std::string no = PadText(std::to_string(i), 'P', '0', 5);
            people.push_back(Person(no, "Beran", 0, "01011990", "0000", "Ulice", "Obec", "10000", "00100", "01012020"));
            lines.push_back(Sheet(no, key, 1000));
        }
        WriteEmployees(people);
        WriteSheets(lines);
    }
};

TEST(CashBreakdown, NotesAndCoinsOfAnAmount) {
    struct Case {
        double amount;
        int first;
        std::array<int, 13> counts;
        double halere;
    };
    const Case cases[] = {
        {8765.50, 5000, {1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0}, 0.50},
        {8765.50, 1000, {0, 0, 8, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0}, 0.50},
        {8765.50, 3000, {1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0}, 0.50},
        {388.99, 5000, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0}, 0.99},
        {1234567.01, 5000, {246, 2, 0, 1, 0, 0, 1, 0, 1, 1, 1, 0, 0}, 0.01},
        {0, 5000, {}, 0},
        {-100, 5000, {}, 0},
    };
    for (const Case& c : cases) {
        const CashBreakdown b = DenominationBreakdown(c.amount, c.first);
        EXPECT_EQ(b.counts, c.counts) << c.amount << " from " << c.first;
        EXPECT_NEAR(b.halere, c.halere, 1e-9) << c.amount;
    }
}

TEST_F(PayLists, TheFirstDenominationFromTheSettings) {
    EXPECT_EQ(FirstDenomination(), 5000);
    for (const auto& [value, first] : {std::pair{"1000", 1000}, {"3000", 5000}, {"20", 20}}) {
        ParSet(DataPath("MZ.PAR"), "MZCM72_A", value);
        EXPECT_EQ(FirstDenomination(), first) << value;
    }
}

TEST_F(PayLists, PayListAndSignatureListOfTheMonth) {
    WriteMonth();
    ASSERT_TRUE(PrintPayList(run).ok());
    ASSERT_TRUE(PrintSignatureList(run).ok());
    EXPECT_EQ(Report("MZ72.TXT"), ExpectedLines("MZ72.expected"));
    EXPECT_EQ(Report("MZ72P.TXT"), ExpectedLines("MZ72P.expected"));
}

TEST_F(PayLists, WithoutCashPaymentsOnePageSaysSo) {
    for (const auto& [name, list] : {std::pair{"MZ72.TXT", &PrintPayList}, {"MZ72P.TXT", &PrintSignatureList}}) {
        ASSERT_TRUE(list(run).ok());
        const std::vector<std::string> lines = Filled(name);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Žádný pracovník nemá mít výplatu v hotovosti"_cp) << name;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 1) << name;
    }
}

TEST_F(PayLists, APageHoldsTwentyNineEmployeesOnThePayListAndTwentyEightOnTheSignatureList) {
    CashEmployees(30, 400);
    ASSERT_TRUE(PrintPayList(run).ok());
    ASSERT_TRUE(PrintSignatureList(run).ok());
    for (const auto& [name, perPage] : {std::pair{"MZ72.TXT", 29}, {"MZ72P.TXT", 28}}) {
        const std::vector<std::string> lines = Report(name);
        const auto second = std::find(lines.begin() + 1, lines.end(), "\f");
        const auto onFirst = std::count_if(lines.begin(), second, [](const std::string& l) { return l.starts_with(" 1 0"); });
        EXPECT_EQ(onFirst, perPage) << name;
    }
}

TEST(PostalFees, ByAmount) {
    Result<LegalYears> years = LegalYears::OfText(
        "postalOrderSmallLimit 2008 5000\npostalOrderFeeSmall 2008 24\npostalOrderFee 2008 34\n"
        "postalOrderStep 2008 50000\npostalOrderFeeStep 2008 6\n");
    ASSERT_TRUE(years.ok());
    const std::pair<double, double> cases[] = {
        {4999, 24}, {5000, 34}, {50000, 34}, {50000.20, 40}, {50001, 40}, {100000, 40}, {100001, 46}, {0.5, 24},
    };
    for (const auto& [amount, fee] : cases) EXPECT_EQ(PostalOrderFee(amount, years.value(), 2026), fee) << amount;
}

TEST_F(PayLists, PostalOrdersOfTheMonth) {
    WriteMonth();
    ASSERT_TRUE(PrintPostalOrders(run).ok());
    EXPECT_EQ(Report("MZ74.TXT"), ExpectedLines("MZ74.expected"));
}

TEST_F(PayLists, TheTwentyFirstOrderStartsTheSecondPageWithTheSumsCarried) {
    CashEmployees(21, 390);
    ASSERT_TRUE(PrintPostalOrders(run).ok());
    const std::vector<std::string> lines = Report("MZ74.TXT");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 2);
    const std::string carried = "|     | PŘEVOD |   20000.00 |  480.00 |"_cp + std::string(40, ' ') + "|";
    // After the first page's orders and at the head of the second.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), carried), 2);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("|   21|"); }),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(15, ' ') + "    21504.00"), lines.end());
}

// An amount wider than its picture on the pay list, the signature list and
// the postal orders is filled with '*' and the employee named; so is a total
// (the signature list shows the totals only).
TEST_F(PayLists, AnAmountTooWideIsFilledWithStarsAndTheEmployeeNamed) {
    struct Case {
        std::uint16_t key;
        Status (*print)(const tNetRunContext&);
        std::string report, stars;
        bool employeeShown;
    };
    const Case cases[] = {
        {400, PrintPayList, "MZ72", std::string(13, '*'), true},
        {400, PrintSignatureList, "MZ72P", std::string(13, '*'), false},
        {390, PrintPostalOrders, "MZ74", std::string(11, '*'), true},
    };
    for (const Case& c : cases) {
        CashEmployees(1, c.key);
        WriteSheets({Sheet("00001", c.key, 1234567890.5L)});
        messages.clear();
        ASSERT_TRUE(c.print(run).ok()) << c.report;
        const std::string text = Read(c.report + ".TXT");
        EXPECT_NE(text.find(c.stars), std::string::npos) << c.report;
        EXPECT_EQ(text.find("34567890"), std::string::npos) << c.report;
        const std::vector<std::string> said = messages.messages();
        const std::string tail = " 1234567890.50 se do sestavy "_cp + c.report + " nevejde, místo ní jsou hvězdičky."_cp;
        EXPECT_EQ(std::count(said.begin(), said.end(), "Částka pracovníka 00001 Beran"_cp + tail), c.employeeShown)
            << c.report << ::testing::PrintToString(said);
        EXPECT_NE(std::find(said.begin(), said.end(), "Součet"_cp + tail), said.end()) << c.report;
    }
}

}  // namespace
}  // namespace zido::testing
