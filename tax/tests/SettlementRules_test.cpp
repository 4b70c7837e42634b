// The law of the settlement input by year, and the checks and calculators
// of its fields with their messages.
#include "tax/SettlementRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/common/fileops.h"
#include "services/common/tests/delivered_law.h"
#include "services/cp.h"

namespace zido {
namespace {

const LegalYears& Delivered() { return testing::DeliveredLegalTable(); }

const tSettlementLaw& Law2025() {
    static const tSettlementLaw law = SettlementLawOf(Delivered(), 2025);
    return law;
}

TEST(SettlementLaw, TheYearsFrom2024AndAYearPastTheTable) {
    const int past = Delivered().LastYear() + 1;
    for (int year : {2024, 2025, 2026, past}) {
        SCOPED_TRACE(year);
        const tSettlementLaw law = SettlementLawOf(Delivered(), year);
        EXPECT_EQ(law.TaxpayerYear(), 30840);
        EXPECT_EQ(law.childMonth, (std::array<long double, 3>{1267, 1860, 2320}));
        EXPECT_EQ(law.spouseYear, 24840);
        EXPECT_EQ(law.spouseIncomeLimit, 68000);
        EXPECT_EQ(law.partialDisabilityMonth, 210);
        EXPECT_EQ(law.fullDisabilityMonth, 420);
        EXPECT_EQ(law.ztpMonth, 1345);
        EXPECT_EQ(law.retirementProductsCap, 48000);
        EXPECT_EQ(law.housingInterestCap, 150000);
        EXPECT_EQ(law.housingInterestCapOlderLoan, 300000);
        EXPECT_EQ(law.pastLastYearNote.empty(), year != past);
    }
}

// No amount of the input is below zero: a negative one is refused naming
// its box as the window labels it, in either place of the sign.
TEST(SettlementInputChecks, ANegativeAmountIsRefusedNamingItsBox) {
    struct Case {
        std::string_view caption, text;
        std::string refusal;
    };
    const Case cases[] = {
        {">Daňové zvýhodnění děti "_cpv, "-1000", "Údaj Daňové zvýhodnění děti nesmí být záporný"_cp},
        {"Hodnota darů            "_cpv, "    500.00-", "Údaj Hodnota darů nesmí být záporný"_cp},
        {"sraž.z.daň"_cpv, "-0.5", "Údaj sraž.z.daň nesmí být záporný"_cp},
        {"Hodnota darů            "_cpv, "500.00", ""},
        {"Hodnota darů            "_cpv, "-0.00", ""},
        {"Hodnota darů            "_cpv, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NegativeAmountRefusal(c.caption, c.text), c.refusal) << c.text;
}

TEST(SettlementInputChecks, FieldsLeft) {
    struct Case {
        int field;
        std::string typed;
        std::optional<bool> olderLoan;  // the answer to the housing-loan question, when asked
        std::vector<std::string> messages;
        std::string text;
    } const cases[] = {
        {2, "25000", {}, {"POZOR ! Může se odečíst 30840 Kč"_cp}, "30840"},
        {2, "0", {}, {"POZOR ! Může se odečíst 30840 Kč"_cp}, "30840"},
        {2, "40000", {}, {"POZOR ! Za celý rok lze odečíst pouze 30840,-Kč"_cp}, "30840"},
        {2, "30840", {}, {}, "30840"},
        {4, "60000", {}, {"POZOR ! Za celý rok lze odečíst pouze 24840,-Kč nebo 49680,-Kč u držitelů ZTP/P"_cp}, "24840"},
        {4, "30000", {}, {"POZOR ! Za celý rok lze odečíst pouze 24840,-Kč nebo 49680,-Kč u držitelů ZTP/P"_cp}, "30000"},
        {4, "49680", {}, {}, "49680"},
        {4, "0", {}, {}, "0"},
        {44, "13", {}, {}, "12"},
        {45, "6", {}, {}, "6"},
        {5, "2100", {}, {}, "2100"},
        {5, "300", {}, {"POZOR ! Uvedli jste špatnou částku. Není násobkem 210."_cp}, "300"},
        {5, "2730", {}, {"POZOR ! Za celý rok lze odečíst pouze 2520,-Kč"_cp}, "2520"},
        {5, "3000",
         {},
         {"POZOR ! Uvedli jste špatnou částku. Není násobkem 210."_cp, "POZOR ! Za celý rok lze odečíst pouze 2520,-Kč"_cp},
         "2520"},
        {6, "500", {}, {"POZOR ! Uvedli jste špatnou částku. Není násobkem 420."_cp}, "500"},
        {6, "5460", {}, {"POZOR ! Za celý rok lze odečíst pouze 5040,-Kč"_cp}, "5040"},
        {7, "6725", {}, {}, "6725"},
        {7, "16141",
         {},
         {"POZOR ! Uvedli jste špatnou částku. Není násobkem 1345."_cp,
          "POZOR ! Za celý rok lze odečíst pouze 16140,-Kč"_cp},
         "16140"},
        {9, "150000", {}, {}, "150000"},
        {9, "200000", false, {}, "150000"},
        {9, "200000", true, {}, "200000"},
        {9, "400000", true, {}, "300000"},
        {8, "999999", {}, {}, "999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.typed);
        std::vector<std::string> asked;
        const tFieldOutcome out = CheckSettlementField(c.field, c.typed, Law2025(), [&](std::string_view q) {
            asked.emplace_back(q);
            return c.olderLoan.value_or(false);
        });
        EXPECT_EQ(out.messages, c.messages);
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(asked, c.olderLoan ? std::vector<std::string>{"POZOR ! Uvedli jste částku větší než 150 000 Kč. Vznikl úvěr před rokem 2021?"_cp}
                                     : std::vector<std::string>{});
    }
}

// The interest typed against the months of paying it: a twelfth of the
// cap of each kind of loan a month, together at most the older cap; no
// question once the months say the kind of loan.
TEST(SettlementInputChecks, HousingInterestAgainstItsMonths_IncomeTaxAct15_3_4) {
    struct Case {
        std::string typed;
        tHousingMonths months;
        std::string text;  // after the check; a message when it differs from the typed
    } const cases[] = {
        {"100000", {6, 0}, "75000"},    {"75000", {6, 0}, "75000"},    {"100000", {12, 0}, "100000"},
        {"160000", {12, 0}, "150000"},  {"200000", {0, 6}, "150000"},  {"200000", {0, 12}, "200000"},
        {"350000", {0, 12}, "300000"},  {"250000", {6, 6}, "225000"},  {"350000", {12, 12}, "300000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " " + std::to_string(c.months.fromLoan2021) + "/" + std::to_string(c.months.olderLoan));
        bool asked = false;
        const tFieldOutcome out = CheckHousingInterest(c.typed, c.months, Law2025(), [&](std::string_view) {
            asked = true;
            return true;
        });
        EXPECT_FALSE(asked);
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(out.messages, c.text == c.typed ? std::vector<std::string>{}
                                                  : std::vector<std::string>{
                                                        "POZOR ! Za uvedené měsíce placení úroků lze odečíst pouze "_cp +
                                                        c.text + ",-Kč"_cp});
    }
}

// The spouse credit is a twelfth of the year's for each month at whose
// start the conditions held, twice for a month in which the spouse held a
// ZTP/P card: any whole number of months' amounts up to the doubled year
// is lawful and taken without a word; another amount is wrong.
TEST(SettlementInputChecks, SpouseCreditByMonths_IncomeTaxAct35ba) {
    const std::string wrong = "POZOR ! Za celý rok lze odečíst pouze 24840,-Kč nebo 49680,-Kč u držitelů ZTP/P"_cp;
    struct Case {
        std::string typed;
        bool lawful;
        std::string text;
    } const cases[] = {
        {"10350", true, "10350"},   // 5 months
        {"24840", true, "24840"},   // 12 months
        {"26910", true, "26910"},   // 11 months and one with the card
        {"49680", true, "49680"},   // 12 months with the card
        {"10351", false, "10351"},  // no whole number of months
        {"30000", false, "30000"},
        {"51750", false, "24840"},  // above the doubled year
    };
    for (int year : {2025, 2023}) {
        const tSettlementLaw law = SettlementLawOf(Delivered(), year);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(year) + " " + c.typed);
            const tFieldOutcome out = CheckSettlementField(4, c.typed, law, [](std::string_view) { return false; });
            EXPECT_EQ(out.messages, c.lawful ? std::vector<std::string>{} : std::vector<std::string>{wrong});
            EXPECT_EQ(out.text, c.text);
        }
    }
}

TEST(SettlementInputCalculators, ChildrenSpouseAndDisability) {
    const tSettlementLaw& law = Law2025();
    EXPECT_EQ(ChildCalculatorTitle(law), "Sleva na děti 2025 (1267,1860,2320, ZTP-dvojnásobky)"_cp);
    struct Case {
        std::array<int, 6> months;
        long double amount;
    } const cases[] = {
        {{12, 0, 0, 5, 0, 0}, 27874},             // 12 x 1267 + 5 x 2534
        {{13, 14, 0, 0, 15, 0}, 37524 + 44640},   // the first and second of each kind held to 12
        {{0, 0, 24, 0, 0, 24}, 24 * 2320 + 24 * 4640},  // the further children are month totals
        {{0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ChildBenefitOf(c.months, law), c.amount) << c.months[0];
    EXPECT_EQ(ChildBenefitQuestion(27874), "Zapsat celkovou slevu na děti ve výši 27 874 Kč"_cp);

    // From 2024 the credit needs a child under 3 in the household too (act
    // 349/2023 Sb.); the title names both conditions, before 2024 the
    // income alone.
    EXPECT_EQ(SpouseChoiceTitle(law), "Sleva na manželku 2025: příjem do 68 000 Kč, dítě do 3 let v domácnosti"_cp);
    EXPECT_EQ(SpouseChoiceTitle(SettlementLawOf(Delivered(), 2023)),
              "Sleva na manželku 2023, pokud nedosáhla příjmu 68 000,-Kč/rok"_cp);
    EXPECT_EQ(SpouseChoiceItems(law),
              (std::vector<std::string>{"        ", "24 840,-Kč"_cp, "49 680,-Kč (ZTP/P)"_cp}));
    EXPECT_EQ(SpouseChoiceText(1, law), "");
    EXPECT_EQ(SpouseChoiceText(2, law), "24840");
    EXPECT_EQ(SpouseChoiceText(3, law), "49680");

    EXPECT_EQ(DisabilityCalculatorTitle(5, law), "Sleva na částečnou invaliditu 2025 (210,-Kč/měsíc)"_cp);
    EXPECT_EQ(DisabilityCalculatorTitle(6, law), "Sleva na plnou invaliditu 2025 (420,-Kč/měsíc)"_cp);
    EXPECT_EQ(DisabilityCalculatorTitle(7, law), "Sleva pro ZTP/P 2025 (1345,-Kč/měsíc)"_cp);
    EXPECT_EQ(DisabilityAmountOf(5, 13, law), 2520);
    EXPECT_EQ(DisabilityAmountOf(6, 3, law), 1260);
    EXPECT_EQ(DisabilityAmountOf(7, 5, law), 6725);
}

TEST(SettlementInputChecks, TheProductsAgainstTheirCapBeforeStoring) {
    struct Case {
        long double sum;
        std::optional<bool> correct;  // the answer to "Opravit částky ?", when asked
        bool stored;
    } const cases[] = {{48000, {}, true}, {48001, true, false}, {60000, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.sum));
        std::vector<std::string> told, asked;
        const bool stored = SettlementMayBeStored(
            c.sum, Law2025(), [&](std::string_view m) { told.emplace_back(m); },
            [&](std::string_view q) {
                asked.emplace_back(q);
                return c.correct.value_or(false);
            });
        EXPECT_EQ(stored, c.stored);
        if (!c.correct) {
            EXPECT_TRUE(told.empty());
            EXPECT_TRUE(asked.empty());
            continue;
        }
        EXPECT_EQ(told, std::vector<std::string>{
                            "POZOR ! Uvedli jste v součtu u položek penzijních a životních pojištění a spořeni v součtu částku "_cp +
                            (c.sum == 48001 ? " 48001" : " 60000") + ",-Kč, což je víc než povolených 48 000,-Kč)"_cp});
        EXPECT_EQ(asked, std::vector<std::string>{"Opravit částky ?"_cp});
    }
}

TEST(SettlementInput, TheRecordsFieldsAndTheDeletionMark) {
    tSettlementInput r{};
    SettlementAmount(r, 2) = Real48(kDeletedSettlementMark);
    SettlementAmount(r, 17) = Real48(1000.5L);
    SettlementAmount(r, settlement_field::kEarlierYearsTax) = Real48(7);
    EXPECT_TRUE(SettlementDeleted(r));
    EXPECT_EQ(static_cast<long double>(r.otherIncome[0].gross), 1000.5L);
    EXPECT_EQ(static_cast<long double>(r.earlierYearsTax), 7);
    // The months of paying the housing-loan interest lie in the bytes of
    // the former premiums, between the wages of earlier years and their
    // tax: a record from before them (zeros there) counts twelve of each.
    EXPECT_EQ(offsetof(tSettlementInput, housingMonths), 258u);
    EXPECT_EQ(HousingMonthsOf(r).fromLoan2021, 12);
    EXPECT_EQ(HousingMonthsOf(r).olderLoan, 12);
    r.housingMonths = 6;
    EXPECT_EQ(HousingMonthsOf(r).fromLoan2021, 6);
    EXPECT_EQ(HousingMonthsOf(r).olderLoan, 0);
    SettlementAmount(r, 10) = Real48(1000);
    SettlementAmount(r, 15) = Real48(500);
    SettlementAmount(r, 16) = Real48(9999);
    EXPECT_EQ(RetirementProductsSum(r), 1500);
    EXPECT_EQ(RetirementProductsHelp(1500), "Součet PP a ŽP :   1500"_cp);
}

}  // namespace
}  // namespace zido
