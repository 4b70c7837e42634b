// The settlement of one employee in the years 2008 to 2023 by cases: the
// rows from the cumulative record, the input and the law of the year, as
// the income tax act of each year has them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "services/common/tests/delivered_law.h"
#include "tax/SettlementComputation.h"
#include "tax/SettlementRules.h"

namespace zido {
namespace {

using testing::DeliveredLegalTable;

// The claims of one case in whole crowns. Each member defaults to 0, so a case names just what it
// claims. The cases use designated initializers, which must follow the order of declaration:
// moving .student ahead of .taxpayer would stop {.taxpayer = 1000, .student = 1340} from
// compiling.
struct tOlderInput {
    long double taxpayer = 0, children = 0, spouse = 0, partial = 0, full = 0, ztp = 0, student = 0, preschool = 0,
                gifts = 0, pension = 0, life = 0, union_ = 0, fees = 0, execution = 0, otherIncome = 0,
                otherPremiums = 0;
};

// Turns the short form of a case into the input record that SettleOlderEmployee reads. The record
// is value-initialized first, so members without a counterpart in tOlderInput don't hold leftover
// values. It is returned by value; a caller has to keep it in a variable, because the settlement
// takes its address.
tSettlementInput23 OlderInputOf(const tOlderInput& f) {
    tSettlementInput23 r{};
    r.personalNo = "00001";
    r.taxpayerCredit = Real48(f.taxpayer);
    r.childBenefit = Real48(f.children);
    r.spouseCredit = Real48(f.spouse);
    r.partialDisabilityCredit = Real48(f.partial);
    r.fullDisabilityCredit = Real48(f.full);
    r.ztpCredit = Real48(f.ztp);
    r.studentCredit = Real48(f.student);
    r.preschoolCredit = Real48(f.preschool);
    r.gifts = Real48(f.gifts);
    r.pensionInsurance = Real48(f.pension);
    r.lifeInsurance = Real48(f.life);
    r.unionDues = Real48(f.union_);
    r.examinationFees = Real48(f.fees);
    r.stoppedExecution = Real48(f.execution);
    // Income and premiums go into the same slot, as they belong to one other payer. With 10 000
    // from the payroll, 50 000 and 17 000 here give 60 000 in row 1, 17 000 in row 2 and 77 000 in
    // row 3 for 2019.
    r.otherIncome[0].gross = Real48(f.otherIncome);
    r.otherIncome[0].insurance = Real48(f.otherPremiums);
    return r;
}

// (month, key, amount)
using tItems = std::vector<std::tuple<int, int, long double>>;

// Builds the cumulative record of a year from the few amounts a case lists; an empty list leaves
// the table as value-initialized. Amounts are added to what the cell holds, so a month and key
// listed twice give their sum and not the later amount.
tYearTable YearOf(const tItems& items) {
    tYearTable t{};
    for (const auto& [month, key, amount] : items)
        t.At(month, key) = Real48(static_cast<long double>(t.At(month, key)) + amount);
    return t;
}

// Row numbers of the sheet of 2008-2022; 32 stands for 18a, 33 for the
// execution credit, 34 for row 31 b).
long double RowOf(const tOlderSettlementRows& r, int row) {
    // These three numbers are answered before the index below, because they stand for named
    // members and are not row indexes of the settlement.
    if (row == 32) return r.placement;
    if (row == 33) return r.execution;
    if (row == 34) return r.row31b;
    return r[row];
}

// Runs each case through the same path: the law of its year, the optional input record, the year
// tables, one call of SettleOlderEmployee, then the outcome and the listed rows. A new rule needs
// a new entry in the table and no new code.
TEST(OlderSettlement, TheRowsByCases) {
    using O = tOlderSettlementRows::Outcome;
    // One line of the table. The last two members have defaults, so an ordinary settled case ends
    // with its rows.
    struct Case {
        std::string what;
        int year;
        tItems items;
        // No input and an input of zeros are different cases. With nullopt the settlement gets a
        // null pointer and takes the credits of the payroll, as the 2023 case with key 281 of 30
        // 840 shows in row 13; with tOlderInput{} nothing is claimed and row 13 is 0.
        std::optional<tOlderInput> input;
        // Rows left out are not checked, so a case states just the rows its rule touches. The
        // amounts are compared exactly: an income of 50 leaves no whole hundred as a base, and row
        // 11 must then hold 0.01L, not 0.
        std::map<int, long double> rows;
        // NoTrace and OwnReturn cases list no rows, so for them the outcome is the whole check.
        O outcome = O::Settled;
        // The record of a second personal number. In its case January has key 195 at 0, so its
        // premiums 1 000 + 360 move from row 1 to row 2: 100 000 becomes 98 640 and 34 000 becomes
        // 35 360. February has 195 at 1, and its 500 moves nothing.
        tItems second = {};
    } cases[] = {
        {"2019: a taxpayer credit of 27 000 holds a student's credit of 2 160", 2019, {{1, 315, 300000}},
         tOlderInput{.taxpayer = 27000}, {{13, 24840}, {18, 2160}}},
        {"2019: one of 30 000 a student's credit held to 4 020", 2019, {{1, 315, 300000}},
         tOlderInput{.taxpayer = 30000}, {{13, 24840}, {18, 4020}}},
        {"2019: one of 1 000 is the year's credit; the student's stays", 2019, {{1, 315, 300000}},
         tOlderInput{.taxpayer = 1000, .student = 1340}, {{13, 24840}, {18, 1340}}},
        {"2011: the taxpayer credit of 23 640 (income tax act 2011, not the 24 840 of other years)", 2011,
         {{1, 315, 300000}}, tOlderInput{.taxpayer = 24840}, {{13, 23640}}},
        {"2021: the basic credit 27 840; none claimed stays none", 2021, {{1, 180, 300000}}, tOlderInput{},
         {{13, 0}}},
        {"a spouse credit of 24 840 stays", 2019, {{1, 315, 300000}}, tOlderInput{.spouse = 24840}, {{14, 24840}}},
        {"a spouse credit of 30 000 stays as entered (months with a ZTP/P card: the act, not the doubled amount)",
         2019, {{1, 315, 300000}}, tOlderInput{.spouse = 30000}, {{14, 30000}}},
        {"a spouse credit above the doubled amount is held to it", 2019, {{1, 315, 300000}},
         tOlderInput{.spouse = 60000}, {{14, 49680}}},
        {"2016: union dues 3 000 on an income of 150 000 are 1.5 %", 2016, {{1, 315, 150000}},
         tOlderInput{.union_ = 3000}, {{8, 2250}}},
        {"2016: union dues without income are 0", 2016, {{1, 334, 100}}, tOlderInput{.union_ = 3000}, {{8, 0}}},
        {"2018: the base with the premiums (rows 1 to 3)", 2018,
         {{1, 315, 134000}, {1, 311, 25000}, {1, 314, 9000}}, std::nullopt,
         {{1, 100000}, {2, 34000}, {3, 134000}, {11, 134000}, {12, 20100}}},
        {"2021: the base is the income; rows 2 and 3 not used", 2021, {{1, 180, 100000}, {1, 311, 25000}},
         std::nullopt, {{1, 100000}, {2, 0}, {3, 0}, {11, 100000}, {12, 15000}}},
        {"a base of 0 is printed as 0", 2021, {{1, 180, 50}}, std::nullopt, {{11, 0.01L}, {12, 0}}},
        {"child benefit 30 000 against a tax of 10 000: 20 000 bonus", 2021, {{1, 180, 200000}},
         tOlderInput{.children = 30000, .spouse = 20000}, {{20, 10000}, {23, 30000}, {24, 10000}, {25, 20000}}},
        {"a bonus of 50 is not paid", 2021, {{1, 180, 200000}}, tOlderInput{.children = 30000, .spouse = 50},
         {{20, 29950}, {24, 29950}, {25, 0}}},
        {"2015: a bonus of 70 000 held to 60 300", 2015, {{1, 315, 60000}},
         tOlderInput{.children = 70000, .spouse = 24840}, {{20, 0}, {25, 60300}}},
        {"2011: held to 52 200", 2011, {{1, 315, 60000}}, tOlderInput{.children = 70000, .spouse = 24840},
         {{25, 52200}}},
        {"2010: held to 52 200 (income tax act section 35c: 4 350 a month from 2008, not the unlimited bonus)", 2010,
         {{1, 315, 60000}}, tOlderInput{.children = 70000, .spouse = 24840}, {{25, 52200}}},
        {"2021: no largest bonus", 2021, {{1, 180, 100000}}, tOlderInput{.children = 70000, .spouse = 24840},
         {{25, 70000}}},
        {"2018: income below the threshold of 73 200: no bonus, the claim and the discount stay", 2018,
         {{1, 315, 70000}, {1, 336, 1000}}, tOlderInput{.children = 15204},
         {{23, 15204}, {24, 10500}, {25, 0}, {28, 1000}, {29, 0}}},
        {"2012: the threshold is six January minimum wages, 48 000 (not what an earlier run left)", 2012,
         {{1, 315, 47000}}, tOlderInput{.children = 13404}, {{25, 0}}},
        {"2012: 48 000 reaches it", 2012, {{1, 315, 48000}}, tOlderInput{.children = 13404}, {{25, 6204}}},
        {"no income and no advances: no sheet", 2019, {{1, 281, 2070}}, std::nullopt, {}, O::NoTrace},
        {"a month taxed by withholding lowers keys 311 and 314 by that month's", 2018,
         {{1, 315, 13400}, {1, 316, 1000}, {1, 311, 2500}, {1, 314, 900}, {2, 317, 5000}, {2, 311, 1250},
          {2, 314, 450}},
         std::nullopt, {{1, 5000}, {2, 3400}}},
        {"the second personal number's months with key 195 below 1 move its premiums to row 2", 2018,
         {{1, 315, 134000}, {1, 311, 25000}, {1, 314, 9000}}, std::nullopt, {{1, 98640}, {2, 35360}},
         O::Settled, {{1, 195, 0}, {1, 311, 1000}, {1, 314, 360}, {2, 195, 1}, {2, 311, 500}}},
        {"2015: income above 48 average wages owes the solidarity increase: his own return", 2015,
         {{1, 315, 1300000}}, std::nullopt, {}, O::OwnReturn},
        {"2021: 23 % above 48 average wages (income tax act section 16, not 15 % of all)", 2021, {{1, 180, 2000000}},
         std::nullopt, {{11, 2000000}, {12, 323907}}},
        {"2014: gifts at most 10 % of the base (section 15(1))", 2014, {{1, 315, 400000}}, tOlderInput{.gifts = 100000},
         {{4, 40000}}},
        {"2019: at most 15 %", 2019, {{1, 315, 400000}}, tOlderInput{.gifts = 100000}, {{4, 60000}}},
        {"2021: at most 30 %", 2021, {{1, 180, 400000}}, tOlderInput{.gifts = 100000}, {{4, 100000}}},
        {"gifts below 1 000 and 2 % of the base are not deducted", 2021, {{1, 180, 400000}},
         tOlderInput{.gifts = 900}, {{4, 0}}},
        {"2016: pension and life insurance at most 12 000 each", 2016, {{1, 315, 400000}},
         tOlderInput{.pension = 20000, .life = 30000}, {{6, 12000}, {7, 12000}}},
        {"2017: at most 24 000 each", 2017, {{1, 315, 400000}}, tOlderInput{.pension = 20000, .life = 30000},
         {{6, 20000}, {7, 24000}}},
        {"examination fees at most 10 000 (section 15(8), not 15 000 for all)", 2019, {{1, 315, 400000}},
         tOlderInput{.fees = 20000}, {{9, 10000}}},
        {"13 000 with a disability", 2019, {{1, 315, 400000}}, tOlderInput{.partial = 2520, .fees = 20000},
         {{9, 13000}}},
        {"15 000 with a ZTP/P card", 2019, {{1, 315, 400000}}, tOlderInput{.ztp = 16140, .fees = 20000},
         {{9, 15000}}},
        {"2014: no pre-school credit yet", 2014, {{1, 315, 400000}}, tOlderInput{.preschool = 8000}, {{32, 0}}},
        {"2015: the pre-school credit counts", 2015, {{1, 315, 400000}}, tOlderInput{.preschool = 8000},
         {{32, 8000}, {19, 8000}}},
        {"2023: the credit for a stopped execution counts in row 19 and not in row 10", 2023, {{1, 180, 400000}},
         tOlderInput{.union_ = 1000, .execution = 5000}, {{33, 5000}, {10, 1000}, {19, 5000}}},
        {"2023: union dues 3 000 with an income of 150 000: 2 250", 2023, {{1, 180, 150000}},
         tOlderInput{.union_ = 3000}, {{8, 2250}}},
        {"2023: income of 100 000 below 103 800: no bonus", 2023, {{1, 180, 100000}, {1, 336, 1000}},
         tOlderInput{.children = 15204, .spouse = 24840}, {{23, 15204}, {25, 0}, {29, 0}, {28, 1000}}},
        {"2023 without an input record: the credits, the interest and the union dues of the payroll", 2023,
         {{1, 180, 400000}, {1, 281, 30840}, {1, 288, 50000}, {1, 371, 2000}}, std::nullopt,
         {{13, 30840}, {5, 50000}, {8, 2000}, {4, 0}, {6, 0}, {7, 0}, {9, 0}, {32, 0}, {33, 0}, {10, 52000}}},
        {"the other payers' income and premiums (up to 2020 in rows 1 and 2)", 2019, {{1, 315, 10000}},
         tOlderInput{.otherIncome = 50000, .otherPremiums = 17000}, {{1, 60000}, {2, 17000}, {3, 77000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tSettlementYearLaw law = SettlementYearLawOf(DeliveredLegalTable(), c.year);
        // Declared outside the condition so that the record outlives the pointer passed to the
        // settlement below.
        std::optional<tSettlementInput23> input;
        if (c.input) input = OlderInputOf(*c.input);
        const tYearTable year = YearOf(c.items);
        const tYearTable second = YearOf(c.second);
        // An empty second list is passed as a null pointer, meaning no second personal number, and
        // not as a table of zeros.
        const tOlderSettlementRows r =
            SettleOlderEmployee(year, c.second.empty() ? nullptr : &second, input ? &*input : nullptr, law);
        EXPECT_EQ(r.outcome, c.outcome);
        // The row number joins the trace, so a failure names both the case and the row.
        for (const auto& [row, amount] : c.rows) {
            SCOPED_TRACE(row);
            EXPECT_EQ(RowOf(r, row), amount);
        }
    }
}

// The derived rows and what the register keeps.
TEST(OlderSettlement, TheDifferencesAndTheRegister) {
    const tSettlementYearLaw law = SettlementYearLawOf(DeliveredLegalTable(), 2019);
    // An income of 300 000, advances of 25 000 and bonuses of 6 000 already paid out. At 15 % the
    // tax is 45 000.
    const tYearTable year = YearOf({{1, 315, 300000}, {1, 334, 25000}, {1, 336, 6000}});
    tSettlementInput23 input = OlderInputOf({.taxpayer = 24840, .children = 15204});
    const tOlderSettlementRows r = SettleOlderEmployee(year, nullptr, &input, law);
    // Tax 45 000 less 24 840 = 20 160, of it 15 204 the child's discount.
    EXPECT_EQ(r[20], 20160);
    EXPECT_EQ(r[24], 15204);
    // The claim of 15 204 fits into the tax of 20 160, so nothing of it is left over as a bonus.
    EXPECT_EQ(r[25], 0);
    // The advances less the tax before the child's discount: 4 840 overpaid.
    EXPECT_EQ(r[22], 25000 - 20160);
    EXPECT_EQ(r[26], 20160 - 15204);
    // The advances less the tax after the discount of row 24: 25 000 - 4 956 = 20 044.
    EXPECT_EQ(r[27], 25000 - (20160 - 15204));
    // No bonus is due for the year, so the 6 000 paid during it is owed back. This holds with an
    // income above the threshold; in the 2018 and 2023 cases below it, row 29 stays 0 although a
    // bonus was paid.
    EXPECT_EQ(r[29], -6000);
    // Both differences net to 20 044 - 6 000 = 14 044.
    EXPECT_EQ(r[30], r[29] + r[27]);
    EXPECT_EQ(r[31], r[30]);
    EXPECT_EQ(r.row31b, 0);
    // The register keeps the tax and the bonus apart, rows 27 and 29, and not the net sum of row
    // 30.
    const tSettlementDifferences d = RegisterDifferences(r);
    EXPECT_EQ(d.tax, r[27]);
    EXPECT_EQ(d.bonus, -6000);
    // Without children the tax difference is row 22.
    input = OlderInputOf({.taxpayer = 24840});
    // The same year settled again from the changed input; r and d above still hold the result with
    // a child.
    EXPECT_EQ(RegisterDifferences(SettleOlderEmployee(year, nullptr, &input, law)).tax, 25000 - 20160);
}

// Every year value from the table of legal values: the same year always
// gives the same law, whatever year was computed before.
TEST(OlderSettlement, TheLawOfTheYears) {
    // The expected law of one year. A 0 in ownReturnAbove or bandLimit means the year has no such
    // limit: the 2011 case above settles an income of 300 000 although its ownReturnAbove is 0.
    struct Case {
        int year;
        long double threshold, taxpayer, bonusCap;
        bool superGross;
        long double ownReturnAbove, bandLimit;
    } const cases[] = {
        {2008, 48000, 24840, 52200, true, 0, 0},
        {2011, 48000, 23640, 52200, true, 0, 0},
        {2013, 48000, 24840, 60300, true, 1242432, 0},
        {2014, 51000, 24840, 60300, true, 1245216, 0},
        {2016, 59400, 24840, 60300, true, 1296288, 0},
        {2020, 87600, 24840, 60300, true, 1672080, 0},
        {2021, 91200, 27840, 9999999999.0L * 12, false, 0, 1701168},
        {2022, 97200, 30840, 9999999999.0L * 12, false, 0, 1867728},
        {2023, 103800, 30840, 9999999999.0L * 12, false, 0, 1935552},
    };
    // The result is dropped on purpose: 2016 is computed first so that a value kept between calls
    // would show up in 2008, for instance 59 400 in place of 48 000.
    SettlementYearLawOf(DeliveredLegalTable(), 2016);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const tSettlementYearLaw law = SettlementYearLawOf(DeliveredLegalTable(), c.year);
        // An income equal to the threshold reaches it. In 2012, 48 000 gives a tax of 7 200 and a
        // bonus of 13 404 - 7 200 = 6 204, while 47 000 gives none.
        EXPECT_EQ(law.bonusThreshold, c.threshold);
        EXPECT_EQ(law.taxpayerYear, c.taxpayer);
        // A year's cap is twelve monthly ones: 12 x 4 350 = 52 200 and 12 x 5 025 = 60 300. From
        // 2021 the monthly figure is so large that a bonus of 70 000 passes whole.
        EXPECT_EQ(law.bonusCap, c.bonusCap);
        EXPECT_EQ(law.superGrossBase, c.superGross);
        EXPECT_EQ(law.ownReturnAbove, c.ownReturnAbove);
        // The base above this limit is taxed at 23 %. For 2 000 000 in 2021, 15 % of 1 701 168 is
        // 255 175.20 and 23 % of the other 298 832 is 68 731.36; the sum 323 906.56 appears in row
        // 12 as 323 907.
        EXPECT_EQ(law.bandLimit, c.bandLimit);
        // The same in each listed year. It also bounds what a too large taxpayer credit passes on:
        // in 2019, 30 000 exceeds 24 840 by 5 160, and row 18 takes 4 020 of it.
        EXPECT_EQ(law.studentYear, 4020);
    }
}

// The children's monthly amounts of the settlement by year (the calculators
// of the input): 2017 raised for the whole year.
TEST(OlderSettlement, TheChildAmountsByYear) {
    struct Case {
        int year;
        // Ordered by the child's place in the family: the second entry is the second child's
        // amount, the third entry the third child's.
        std::array<long double, 3> month;
    } const cases[] = {
        {2014, {1117, 1117, 1117}}, {2015, {1117, 1317, 1417}}, {2016, {1117, 1417, 1717}},
        {2017, {1117, 1617, 2017}}, {2018, {1267, 1617, 2017}}, {2021, {1267, 1617, 2017}},
        {2022, {1267, 1860, 2320}}, {2023, {1267, 1860, 2320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const tSettlementLaw law = SettlementLawOf(DeliveredLegalTable(), c.year);
        EXPECT_EQ(law.childMonth, c.month);
    }
    // The settlement of 2017: 12 months of a second and of a third child.
    const tSettlementLaw law = SettlementLawOf(DeliveredLegalTable(), 2017);
    // 12 x 1 617. The position in the list selects the monthly amount and the number is the count
    // of months; the amount of 2016 would give 12 x 1 417 = 17 004.
    EXPECT_EQ(ChildBenefitOf({0, 12, 0, 0, 0, 0}, law), 19404);
    // 12 x 2 017, the months now in the third position.
    EXPECT_EQ(ChildBenefitOf({0, 0, 12, 0, 0, 0}, law), 24204);
}

}  // namespace
}  // namespace zido
