// The settlement of one employee from 2024 by cases: the rows from the
// year sums, the input and the law of the year; the register's and the
// results file's amounts that follow from them.
#include "tax/SettlementComputation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/common/tests/delivered_law.h"
#include "services/common/text.h"
#include "tax/SettlementSheet.h"

namespace zido {
namespace {

using testing::DeliveredLegalTable;

struct tInputFields {
    long double taxpayer = 0, children = 0, spouse = 0, gifts = 0, pension = 0, supplementary = 0;
};

tSettlementInput InputOf(const tInputFields& f) {
    tSettlementInput r{};
    r.personalNo = "00001";
    r.taxpayerCredit = Real48(f.taxpayer);
    r.childBenefit = Real48(f.children);
    r.spouseCredit = Real48(f.spouse);
    r.gifts = Real48(f.gifts);
    r.pensionInsurance = Real48(f.pension);
    r.supplementaryPension = Real48(f.supplementary);
    return r;
}

TEST(SettlementComputation, TheRowsByCases) {
    struct Case {
        std::string what;
        int year;
        std::map<int, long double> sums;
        std::optional<tInputFields> input;
        std::map<int, long double> rows;  // row → amount (32 is a), 33 stands for b))
        bool settled = true;
    } cases[] = {
        {"the worked example: taxpayer credit, a first child all year, 400 000 and advances of 29 000", 2025,
         {{180, 400000}, {334, 29000}},
         tInputFields{.taxpayer = 30840, .children = 15204},
         {{1, 400000}, {12, 400000}, {13, 60000}, {15, 30840}, {20, 30840}, {21, 29160}, {22, 29000},
          {23, -160}, {24, 15204}, {25, 15204}, {26, 0}, {27, 13956}, {28, 15044}, {30, 0}, {31, 15044},
          {32, 15044}, {33, 0}}},
        {"the base is cut down to hundreds: 400 050 gives 400 000", 2025, {{180, 400050}}, tInputFields{},
         {{1, 400050}, {12, 400000}, {13, 60000}}},
        {"incomes of keys 185 and 199 and of another payer count; key 324 lessens the advances", 2025,
         {{180, 100000}, {185, 1000}, {199, 500}, {334, 9000}, {324, 1000}},
         std::nullopt, {{1, 101500}, {22, 8000}}},
        {"the products over their cap: row 5 takes the cap, row 6 nothing", 2025, {{180, 400000}},
         tInputFields{.pension = 30000, .supplementary = 20000}, {{5, 48000}, {6, 0}, {11, 48000}, {12, 352000}}},
        {"a spouse credit is kept as entered (months of the year): the statute, not the doubled amount", 2025,
         {{180, 400000}}, tInputFields{.spouse = 30000}, {{16, 30000}}},
        {"a spouse credit above twice the year's amount is held to it", 2025, {{180, 400000}},
         tInputFields{.spouse = 60000}, {{16, 49680}}},
        {"a taxpayer credit of 1 in the payroll (no input) counts as the year's amount", 2025,
         {{180, 400000}, {281, 1}}, std::nullopt, {{15, 30840}}},
        {"none stays none", 2025, {{180, 400000}}, std::nullopt, {{15, 0}}},
        {"credits of the payroll above the year's amounts are held to them", 2025,
         {{180, 400000}, {284, 3000}, {285, 6000}, {286, 20000}}, std::nullopt,
         {{17, 2520}, {18, 5040}, {19, 16140}}},
        {"income below the 2024 threshold of 113 400: no bonus, the discount stays (0 here)", 2024,
         {{180, 100000}, {336, 5000}}, tInputFields{.taxpayer = 30840, .children = 15204},
         {{21, 0}, {24, 0}, {25, 0}, {26, 0}, {29, 5000}, {30, 0}}},
        {"a yearly bonus of 99 is not paid", 2025, {{180, 200000}}, tInputFields{.taxpayer = 30840, .children = 99},
         {{21, 0}, {25, 0}, {26, 0}}},
        {"one of 100 is", 2025, {{180, 200000}}, tInputFields{.taxpayer = 30840, .children = 100},
         {{26, 100}, {30, 100}, {31, 100}, {32, 0}, {33, 100}}},
        {"bonuses paid above the year's bonus: the difference is owed, row 32 a) is the compensation", 2025,
         {{180, 200000}, {336, 20000}, {334, 0}}, tInputFields{.taxpayer = 30840, .children = 15204},
         {{26, 15204}, {29, 20000}, {30, -4796}, {31, -4796}, {32, -4796}, {33, 0}}},
        {"no income and no advances: no sheet", 2025, {{281, 2570}}, std::nullopt, {}, false},
        {"the higher rate above 36 average wages (income tax act, section 16): 2 000 000 in 2025", 2025,
         {{180, 2000000}}, std::nullopt, {{12, 2000000}, {13, 325916}}},
        {"gifts below 1 000 and 2 % of the base are not deducted (section 15(1))", 2025, {{180, 400000}},
         tInputFields{.gifts = 500}, {{2, 0}}},
        {"gifts of 1 000 are", 2025, {{180, 400000}}, tInputFields{.gifts = 1000}, {{2, 1000}}},
        {"gifts above 30 % of the base are held to it (2025)", 2025, {{180, 400000}}, tInputFields{.gifts = 150000},
         {{2, 120000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tSettlementYearLaw law = SettlementYearLawOf(DeliveredLegalTable(), c.year);
        tSettlementSums sums{};
        for (const auto& [key, amount] : c.sums) sums[static_cast<std::size_t>(key)] = amount;
        std::optional<tSettlementInput> input;
        if (c.input) input = InputOf(*c.input);
        const tSettlementRows r = SettleEmployee(sums, input ? &*input : nullptr, law);
        EXPECT_EQ(r.settled, c.settled);
        for (const auto& [row, amount] : c.rows) {
            SCOPED_TRACE(row);
            EXPECT_EQ(row == 33 ? r.row32b : r[row], amount);
        }
    }
}

// The statutory sick-pay compensation (key 240) is income from employment
// (income tax act § 6(1)(a)): row 1 holds it as the months' advances
// counted it, not where a month was taxed by withholding alone; up to 2020
// key 315 holds it already. 30 000 a month and 7 459 of compensation in
// March.
TEST(SettlementComputation, TheSickPayCompensationIsIncomeSection6Paragraph1a) {
    struct Case {
        std::string what;
        int year;
        long double withheldMonth;  // compensation of a month taxed by withholding alone
        long double row1;
    } const cases[] = {
        {"2025: counted", 2025, 0, 367459},
        {"2024: a month of withholding alone left out", 2024, 2000, 337459},
        {"2021: counted (the base of the advances)", 2021, 0, 367459},
        {"2023: a month of withholding alone left out", 2023, 2000, 337459},
        {"2020: key 315 holds it, not counted twice", 2020, 0, 367459},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tSettlementYearLaw law = SettlementYearLawOf(DeliveredLegalTable(), c.year);
        tYearTable year{};
        for (int m = 1; m <= 12; ++m) {
            const long double compensation = m == 3 ? 7459 : 0;
            year.At(m, 180) = Real48(30000);
            year.At(m, 240) = Real48(compensation);
            year.At(m, 316) = Real48(std::ceil((30000 + compensation) / 100) * 100);
            if (c.year <= 2020) year.At(m, 315) = Real48(30000 + compensation);
        }
        if (c.withheldMonth > 0) {
            // August: an income of key 190 and the compensation, both to the
            // withholding tax.
            year.At(8, 180) = Real48(0);
            year.At(8, 190) = Real48(30000);
            year.At(8, 240) = Real48(c.withheldMonth);
            year.At(8, 316) = Real48(0);
            year.At(8, 317) = Real48(32000);
        }
        if (c.year >= 2024)
            EXPECT_EQ(SettleEmployee(SettlementSumsOf(year), nullptr, law)[1], c.row1);
        else
            EXPECT_EQ(SettleOlderEmployee(year, nullptr, nullptr, law)[1], c.row1);
    }
}

// Gifts are deducted up to a share of the base that the law of each year
// sets: 15 % from 2015, 30 % for 2020 to 2026 (acts 299/2020, 366/2022 and
// 24/2025 Sb.), 15 % again from 2027 (act 349/2023 Sb.). A base of 400 000
// and gifts at the limit and a crown above it.
TEST(SettlementComputation, GiftsAtMostTheShareOfTheBaseOfTheirYearSection15Paragraph1) {
    struct Case {
        int year;
        long double limit;
    } const cases[] = {{2019, 60000}, {2023, 120000}, {2024, 120000}, {2026, 120000}, {2027, 60000}};
    for (const Case& c : cases) {
        const tSettlementYearLaw law = SettlementYearLawOf(DeliveredLegalTable(), c.year);
        for (const long double gifts : {c.limit, c.limit + 1}) {
            SCOPED_TRACE(std::to_string(c.year) + " " + std::to_string(static_cast<long>(gifts)));
            long double deducted = 0;
            if (c.year >= 2024) {
                tSettlementSums sums{};
                sums[180] = 400000;
                const tSettlementInput input = InputOf({.gifts = gifts});
                deducted = SettleEmployee(sums, &input, law)[2];
            } else {
                // Up to 2020 the base is key 315; from 2021 the income.
                tYearTable year{};
                year.At(1, c.year <= 2020 ? 315 : 180) = Real48(400000);
                tSettlementInput23 input{};
                input.gifts = Real48(gifts);
                deducted = SettleOlderEmployee(year, nullptr, &input, law)[4];
            }
            EXPECT_EQ(deducted, c.limit);
        }
    }
}

TEST(SettlementComputation, TheLawOfTheYearsAndAYearPastTheTable) {
    struct Case {
        int year;
        long double threshold, bandLimit;
    } cases[] = {{2024, 113400, 1582812}, {2025, 124800, 1676052}, {2026, 134400, 1762812}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const tSettlementYearLaw law = SettlementYearLawOf(DeliveredLegalTable(), c.year);
        EXPECT_EQ(law.bonusThreshold, c.threshold);
        EXPECT_EQ(law.bandLimit, c.bandLimit);
        EXPECT_EQ(law.productsCap, 48000);
        EXPECT_EQ(law.taxpayerYear, 30840);
        EXPECT_EQ(law.bonusMinimum, 100);
        EXPECT_TRUE(law.pastLastYearNote.empty());
    }
    // A year past the table keeps its last year's values, whatever year was
    // computed before, and says so.
    const int past = DeliveredLegalTable().LastYear() + 1;
    const tSettlementYearLaw last = SettlementYearLawOf(DeliveredLegalTable(), past - 1);
    SettlementYearLawOf(DeliveredLegalTable(), 2024);
    const tSettlementYearLaw law = SettlementYearLawOf(DeliveredLegalTable(), past);
    EXPECT_EQ(law.bonusThreshold, last.bonusThreshold);
    EXPECT_EQ(law.bandLimit, last.bandLimit);
    EXPECT_FALSE(law.pastLastYearNote.empty());
}

TEST(SettlementComputation, TheRegisterAndTheResultsFollowTheChildBenefit) {
    const tSettlementYearLaw law = SettlementYearLawOf(DeliveredLegalTable(), 2024);
    tSettlementSums sums{};
    sums[180] = 100000;
    sums[334] = 5000;
    // Below the threshold with a child: the register keeps row 28 and no
    // bonus, and so does the results file, as the sheet's rows 31 and 32.
    tSettlementInput input = InputOf({.taxpayer = 30840, .children = 15204});
    tSettlementRows r = SettleEmployee(sums, &input, law);
    EXPECT_EQ(r[25], 0);
    const tSettlementDifferences d = RegisterDifferences(r);
    EXPECT_EQ(d.tax, r[28]);
    EXPECT_EQ(d.bonus, 0);
    tSettlementOutcome o = SettlementOutcome(r);
    EXPECT_TRUE(o.children);
    EXPECT_EQ(o.tax, r[32]);
    EXPECT_EQ(o.total, r[31]);
    EXPECT_EQ(o.bonus, 0);
    // Without children: row 23 everywhere.
    input = InputOf({.taxpayer = 30840, .spouse = 24840});
    r = SettleEmployee(sums, &input, law);
    o = SettlementOutcome(r);
    EXPECT_FALSE(o.children);
    EXPECT_TRUE(o.spouse);
    EXPECT_EQ(o.tax, r[23]);
    EXPECT_EQ(o.total, r[23]);
    EXPECT_EQ(RegisterDifferences(r).tax, r[23]);
}

// A negative amount stored by an older version (the input refuses one
// where it is typed) is nothing claimed: the employee is settled as without
// it, and his sheet's row 23, his register line and his results state one
// overpayment.
TEST(SettlementComputation, AStoredNegativeAmountIsNoClaimAndGivesOneResult) {
    const tSettlementYearLaw law = SettlementYearLawOf(DeliveredLegalTable(), 2025);
    tSettlementSums sums{};
    sums[180] = 360000;
    sums[334] = 30000;
    const tSettlementInput plain = InputOf({.taxpayer = 30840});
    const tSettlementRows expected = SettleEmployee(sums, &plain, law);
    const tSheetPerson person = SheetPersonOf("00003", nullptr);
    const auto sheetRow23 = [&](const tSettlementRows& rows) {
        for (const std::string& line : SettlementSheetLines(rows, person, 1, 2025, "", "16.12.2026"))
            if (line.starts_with("|23.|")) return CutBlanks(line.substr(line.size() - 14, 9));
        return std::string("no row 23");
    };
    const auto registerTotal = [&](const tSettlementRows& rows) {
        const std::vector<std::string> lines = SettlementRegisterLines({RegisterItemOf(rows, person, 1)}, 2);
        for (const std::string& line : lines)
            if (line.starts_with("00003")) return CutBlanks(line.substr(5 + 1 + 25 + 1 + 6 + 1 + 10 + 6, 9));
        return std::string("no register line");
    };
    ASSERT_EQ(sheetRow23(expected), "6840");
    const tInputFields stored[] = {
        {.taxpayer = 30840, .children = -1000},
        {.taxpayer = 30840, .gifts = -500},
        {.taxpayer = 30840, .spouse = -24840},
        {.taxpayer = 30840, .pension = -2000},
    };
    for (const tInputFields& f : stored) {
        const tSettlementInput input = InputOf(f);
        const tSettlementRows rows = SettleEmployee(sums, &input, law);
        EXPECT_EQ(rows.row, expected.row);
        EXPECT_FALSE(ChildBenefitClaimed(rows));
        EXPECT_EQ(sheetRow23(rows), "6840");
        EXPECT_EQ(registerTotal(rows), "6840");
        EXPECT_EQ(SettlementOutcome(rows).total, 6840);
    }
}

// The interest on a housing loan paid for part of the year: a twelfth of
// the cap of its kind of loan (150 000 from 2021, 300 000 before) for each
// month of paying, both kinds together at most 300 000; a record without
// months counts twelve.
TEST(SettlementComputation, HousingInterestByMonthsOfPaying_IncomeTaxAct15_3_4) {
    struct Case {
        long double interest;
        int months, monthsOlderLoan;  // as stored; both 0: a record from before the months
        long double row3;
    } const cases[] = {
        {100000, 6, 0, 75000},    {100000, 12, 0, 100000}, {200000, 12, 0, 150000},
        {200000, 0, 6, 150000},   {200000, 0, 12, 200000}, {400000, 0, 12, 300000},
        {250000, 6, 6, 225000},   {400000, 12, 12, 300000}, {100000, 13, 0, 100000},
        {200000, 0, 0, 200000},   {400000, 0, 0, 300000},
    };
    const tSettlementYearLaw law = SettlementYearLawOf(DeliveredLegalTable(), 2025);
    tSettlementSums sums{};
    sums[180] = 1000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.months) + "/" + std::to_string(c.monthsOlderLoan) + " " +
                     std::to_string(static_cast<long>(c.interest)));
        tSettlementInput input = InputOf({.taxpayer = 30840});
        input.housingInterest = Real48(c.interest);
        input.housingMonths = static_cast<std::uint8_t>(c.months);
        input.housingMonthsOlderLoan = static_cast<std::uint8_t>(c.monthsOlderLoan);
        const tSettlementRows r = SettleEmployee(sums, &input, law);
        EXPECT_EQ(r[3], c.row3);
        EXPECT_EQ(r[12], 1000000 - c.row3);
    }
}

}  // namespace
}  // namespace zido
