// The checks and calculators of the settlement input before 2024 by the
// law of each year, and the union dues checked when a record is stored.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/common/tests/delivered_law.h"
#include "services/cp.h"
#include "tax/SettlementRules.h"

namespace zido {
namespace {

TEST(OlderSettlementInputChecks, FieldsLeftByYear) {
    struct Case {
        int year, field;
        std::string typed;
        std::optional<bool> olderLoan;  // the answer to the housing-loan question, when asked
        std::vector<std::string> messages;
        std::string text;
        long double feesCap = 10000;
    } const cases[] = {
        {2019, 2, "20000", {}, {"POZOR ! Může se odečíst 24840 Kč"_cp}, "24840"},
        {2019, 2, "0", {}, {"POZOR ! Může se odečíst 24840 Kč"_cp}, "24840"},
        {2021, 2, "20000", {}, {"POZOR ! Může se odečíst 27840 Kč"_cp}, "27840"},
        {2022, 2, "40000", {}, {"POZOR ! Za celý rok lze odečíst pouze 30840,-Kč"_cp}, "30840"},
        {2014, 3, "13404", {}, {}, "13404"},
        {2014, 3, "13000", {}, {"POZOR ! Uvedli jste špatnou částku. Není násobkem 1117."_cp}, "13000"},
        {2015, 3, "13000", {}, {}, "13000"},
        {2019, 4, "30000", {}, {"POZOR ! Za celý rok lze odečíst pouze 24840,-Kč nebo 49680,-Kč u držitelů ZTP/P"_cp},
         "30000"},
        {2019, 4, "60000", {}, {"POZOR ! Za celý rok lze odečíst pouze 24840,-Kč nebo 49680,-Kč u držitelů ZTP/P"_cp},
         "24840"},
        {2023, 8, "3500", {}, {"POZOR ! Uvedli jste špatnou částku. Není násobkem 335."_cp}, "3500"},
        {2023, 8, "4690", {}, {"POZOR ! Za celý rok lze odečíst pouze 4020,-Kč"_cp}, "4020"},
        {2014, 9, "5000", {}, {"Sleva za umístění dítěte se v roce 2014 neuplatňuje."_cp}, "0"},
        {2015, 9, "5000", {}, {}, "5000"},
        {2020, 11, "400000", {}, {"POZOR ! Uvedli jste částku větší než 300 000 Kč."_cp}, "300000"},
        {2021, 11, "200000", true, {}, "200000"},
        {2021, 11, "200000", false, {}, "150000"},
        {2016, 12, "20000", {}, {"POZOR ! Uvedli jste částku větší než 12 000 Kč. "_cp}, "12000"},
        {2016, 13, "20000", {}, {"POZOR ! Uvedli jste částku větší než 12 000 Kč. "_cp}, "12000"},
        {2017, 12, "20000", {}, {}, "20000"},
        {2023, 13, "30000", {}, {"POZOR ! Uvedli jste částku větší než 24 000 Kč. "_cp}, "24000"},
        {2019, 14, "3500", {}, {"POZOR ! Uvedli jste částku větší než 3 000 Kč. "_cp}, "3000"},
        // Examination fees: the cap by the taxpayer's disability (income
        // tax act section 15(8), not 15 000 for everyone).
        {2019, 15, "12000", {}, {"POZOR ! Uvedli jste částku větší než 10 000 Kč. "_cp}, "10000"},
        {2019, 15, "14000", {}, {"POZOR ! Uvedli jste částku větší než 13 000 Kč. "_cp}, "13000", 13000},
        {2019, 15, "16000", {}, {"POZOR ! Uvedli jste částku větší než 15 000 Kč. "_cp}, "15000", 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " " + std::to_string(c.field) + " " + c.typed);
        const tSettlementLaw law = SettlementLawOf(testing::DeliveredLegalTable(), c.year);
        std::vector<std::string> asked;
        const tFieldOutcome out = CheckOlderSettlementField(c.field, c.typed, law, [&](std::string_view q) {
            asked.emplace_back(q);
            return c.olderLoan.value_or(false);
        }, c.feesCap);
        EXPECT_EQ(out.messages, c.messages);
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(asked.size(), c.olderLoan ? 1u : 0u);
    }
    const tSettlementLaw law = SettlementLawOf(testing::DeliveredLegalTable(), 2019);
    EXPECT_EQ(ExaminationFeesCapOf(law, 0, 0, 0), 10000);
    EXPECT_EQ(ExaminationFeesCapOf(law, 2520, 0, 0), 13000);
    EXPECT_EQ(ExaminationFeesCapOf(law, 0, 5040, 0), 13000);
    EXPECT_EQ(ExaminationFeesCapOf(law, 0, 0, 16140), 15000);
}

TEST(OlderSettlementInputCalculators, StudentPreschoolAndChildren) {
    const tSettlementLaw law23 = SettlementLawOf(testing::DeliveredLegalTable(), 2023);
    EXPECT_EQ(StudentCalculatorTitle(law23), "Sleva na studenta 2023 (335,-Kč/měsíc)"_cp);
    EXPECT_EQ(StudentAmountOf(15, law23), 4020);
    EXPECT_EQ(StudentAmountOf(3, law23), 1005);
    EXPECT_EQ(PreschoolCalculatorTitle(law23), "Školkovné na děti 2023 (max.17300,-/dítě)"_cp);
    EXPECT_EQ(PreschoolAmountOf({20000, 5000, 0, 0, 0, 0}, law23), 22300);
    EXPECT_EQ(PreschoolQuestion(22300), "Zapsat celkové školkovné 22300.00Kč"_cp);
    // The limit a child is the January minimum wage of the year (the
    // minimum wage act's 8 500 of 2014 to 11 000 of 2017, not 12 200).
    struct Case {
        int year;
        long double limit;
    } const limits[] = {{2015, 9200}, {2016, 9900}, {2017, 11000}, {2018, 12200}, {2020, 14600}};
    for (const Case& c : limits)
        EXPECT_EQ(SettlementLawOf(testing::DeliveredLegalTable(), c.year).minimumWage, c.limit) << c.year;
    // The child calculator by the year's amounts: a first child with a
    // ZTP/P card all of 2023.
    EXPECT_EQ(ChildBenefitOf({0, 0, 0, 12, 0, 0}, law23), 30408);
    EXPECT_EQ(ChildCalculatorTitle(SettlementLawOf(testing::DeliveredLegalTable(), 2016)),
              "Sleva na děti 2016 (1117,1417,1717, ZTP-dvojnásobky)"_cp);
}

TEST(OlderSettlementInputChecks, TheUnionDuesWhenStored) {
    const tSettlementLaw law = SettlementLawOf(testing::DeliveredLegalTable(), 2023);
    struct Case {
        long double dues, income, base;
        bool newRecord;
        std::string message;
        long double offered;
    } const cases[] = {
        {2250, 150000, 150000, true, "", 0},
        {3000, 150000, 150000, true,
         "POZOR ! Uvedli jste u položky \"Odbory\" částku větší než 1.5% daňového základu.                          Odpovídající částka =2250"_cp,
         2250},
        // The wages not paid by 31 January leave the base.
        {2250, 150000, 140000, false,
         "POZOR ! Uvedli jste u položky \"Odbory\" částku větší než 1.5% daňového základu.                          Odpovídající částka =2100"_cp,
         2100},
        {1000, 0, 0, true, "POZOR! Zdanitelný příjem = 0."_cp, 0},
        {1000, 0, 0, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.dues));
        const tUnionDuesCheck check = CheckUnionDues(c.dues, c.income, c.base, c.newRecord, law);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.offered, c.offered);
    }
}

}  // namespace
}  // namespace zido
