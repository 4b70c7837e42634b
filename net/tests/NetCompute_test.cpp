// The steps of one employee's net computation as tables of cases: each case
// gives the year, the employee and the lines of the month and the keys of
// the payroll sheet they must give.
#include <gtest/gtest.h>

#include <limits>

#include "net_fixture.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

struct KeyCase {
    const char* what;
    int year;
    std::map<int, double> lines;
    std::map<int, double> expected;
    std::map<int, double> yearToDate = {};
    int month = 3;
};

void RunTable(const std::vector<KeyCase>& cases, void (*adjust)(NetCase&) = nullptr) {
    for (const KeyCase& kc : cases) {
        SCOPED_TRACE(kc.what);
        NetCase c;
        c.year = kc.year;
        c.month = kc.month;
        c.lines = kc.lines;
        c.yearToDate = kc.yearToDate;
        if (adjust) adjust(c);
        const auto keys = c.Compute();
        for (auto [key, amount] : kc.expected) EXPECT_NEAR(Key(keys, key), amount, 0.001) << "key " << key;
    }
}

TEST(NetRounding, CeilingsAreTrueAndIgnoreBinaryNoise) {
    struct {
        long double x, crowns, hundreds;
    } cases[] = {
        {20000 * 0.135L, 2700, 2700},         // binary product of a whole amount stays whole
        {20000.07L * 0.135L, 2701, 2800},     // any real fraction goes up
        {25500.25L, 25501, 25600},
        {100, 100, 100},
        {100.5L, 101, 200},
        {-2.5L, -2, 0},
    };
    for (auto c : cases) {
        EXPECT_EQ(CeilCrowns(c.x), c.crowns) << static_cast<double>(c.x);
        EXPECT_EQ(CeilHundreds(c.x), c.hundreds) << static_cast<double>(c.x);
    }
}

// The advance base rounded as the income tax act asks: up to 100 to whole
// crowns and taxed, above 100 to whole hundreds of the exact amount.
TEST(NetIncomeTax, AdvanceBaseRoundedAndTaxed) {
    RunTable({
        {"base 100 is taxed", 2026, {{181, 100}}, {{316, 100}, {320, 15}}},
        {"base 100.50 is above 100: hundreds", 2026, {{181, 100.5}}, {{316, 200}, {320, 30}}},
        {"base 101 up to 200", 2026, {{181, 101}}, {{316, 200}, {320, 30}}},
        {"hundreds of the exact amount", 2026, {{181, 25500.25}}, {{316, 25600}, {320, 3840}}},
        {"up to 2020 from the super-gross base", 2020, {{181, 100}}, {{315, 100}, {316, 100}, {320, 15}}},
    });
}

TEST(NetIncomeTax, TaxationMethodTwoLeavesTheSheetToTheSecondPass) {
    NetCase c;
    c.employee.taxMethod = 2;
    c.lines = {{101, 30000}};
    EXPECT_TRUE(c.Compute().empty());
}

// Key 240 (statutory sick-pay compensation) is taxed as income from
// employment and counts for the bonus, but stays out of the insurance.
TEST(NetIncomeTax, SickPayCompensationIsTaxedNotInsured) {
    RunTable({
        {"2024: 30 000 salary + 4 000 compensation", 2024, {{101, 30000}, {240, 4000}, {281, 2570}},
         {{301, 30000}, {302, 30000}, {316, 34000}, {320, 5100}, {334, 2530}, {385, 27990}}},
        {"2026: the compensation reaches the bonus income", 2026, {{101, 10000}, {240, 2000}, {332, 3127}},
         {{316, 12000}, {336, 1327}}},
    });
}

// From 2021 the employer's insurance is no part of the base, so the
// employee's minimum-base insurance (key 374) is not taken off it either.
TEST(NetIncomeTax, MinimumBaseInsuranceNotTakenOffTheBaseFrom2021) {
    RunTable({
        {"2024 part-timer", 2024, {{101, 12000}, {304, 6900}}, {{374, 621}, {316, 12000}, {320, 1800}}},
        {"2020 super-gross", 2020, {{101, 12000}, {304, 2600}},
         // 12 000 + 2 976 (24.8 %) + 1 314 (two thirds of 1 971 on 14 600) - 234 (key 374)
         {{374, 234}, {315, 16056}, {316, 16100}}},
    });
}

TEST(NetIncomeTax, CreditsBonusAndSolidarity) {
    RunTable({
        {"credits above the tax are lost", 2026, {{181, 20000}, {281, 3500}}, {{320, 3000}, {334, 0}}},
        {"the child credit after them becomes the bonus", 2026, {{101, 20000}, {281, 3500}, {332, 2000}},
         {{320, 3000}, {334, 0}, {336, 2000}}},
        {"a bonus below 50 is not paid", 2026, {{101, 20000}, {281, 2570}, {332, 450}},
         {{334, 0}, {335, 20}, {336, 0}}},
    });
}

// The advance is 15 % of the base rounded up to hundreds and, from 2021,
// 8 % more of the part of that rounded base above the year's limit (income
// tax act 586/1992 Sb. § 16 and § 38h); up to 2020 the solidarity increase
// of 7 % was taken from the income itself (§ 16a as then in force).
TEST(NetIncomeTax, TheHigherBandFromTheRoundedBase) {
    RunTable({
        {"2026 whole hundreds above the limit", 2026, {{101, 150000}},
         {{316, 150000}, {320, 22500}, {87, 3099}, {333, 248}, {334, 22748}}},
        // 15 % of 150 100 plus 8 % of 3 199, rounded up.
        {"2026 not whole hundreds above the limit", 2026, {{101, 150050}},
         {{316, 150100}, {320, 22515}, {87, 3199}, {333, 256}, {334, 22771}}},
        {"2026 the limit itself rounds up above it", 2026, {{101, 146901}},
         {{316, 147000}, {87, 99}, {333, 8}, {334, 22058}}},
        {"2026 below the limit after rounding", 2026, {{101, 146850}}, {{316, 146900}, {87, 0}, {333, 0}, {334, 22035}}},
        {"2026 whole hundreds below the limit", 2026, {{101, 146900}}, {{316, 146900}, {87, 0}, {333, 0}}},
        {"2021 first year of the band", 2021, {{101, 141701}}, {{316, 141800}, {87, 36}, {333, 3}, {334, 21273}}},
        {"2020 solidarity from the income", 2020, {{101, 139350}}, {{87, 10}, {333, 1}}},
        {"2013 solidarity from the income", 2013, {{101, 103550.5}}, {{87, 14.5}, {333, 2}}},
    });
}

// The bonus needs half the year's minimum wage from 2025 (before: half of
// the table's amount, 18 900 in 2024).
TEST(NetIncomeTax, BonusNeedsHalfTheMinimumWage) {
    RunTable({
        {"2024: 9 450 suffices", 2024, {{101, 9450}, {332, 3127}}, {{336, 3127 - 1425}}},
        {"2025: 10 399 is not enough", 2025, {{101, 10399}, {332, 3127}}, {{336, 0}, {335, 0}}},
        {"2025: 10 400 is", 2025, {{101, 10400}, {332, 3127}}, {{336, 3127 - 1560}}},
        {"2026: 10 000 with two children gets none", 2026, {{101, 10000}, {332, 3127}}, {{336, 0}, {385, 8840}}},
        {"2026: 11 200 is enough", 2026, {{101, 11200}, {332, 3127}}, {{336, 3127 - 1680}}},
    });
}

TEST(NetIncomeTax, PensionContributionFromThePercentageField) {
    for (auto [base, expected] : {std::pair{40000.0, 800.0}, {10000, 300}, {60000, 1000}}) {
        NetCase c;
        c.employee.pensionContribution = "2,300,1000";
        c.lines = {{101, base}, {1, 20}};
        c.files.accounts["00001|319"] = 0;
        const auto keys = c.Compute();
        EXPECT_EQ(Key(keys, 319), expected) << base;
        EXPECT_EQ(c.files.accounts["00001|319"], expected);
    }
}

// Agreements, small-scale work and small incomes of taxation method 1
// (no tax declaration) go to the withholding tax.
TEST(NetIncomeTax, WithholdingOfAgreementsAndSmallIncomes) {
    struct {
        const char* what;
        const char* kind;
        std::map<int, double> lines, expected;
    } cases[] = {
        {"letter kind: all incomes in key 188", "A", {{101, 3000}, {112, 500}}, {{188, 3500}, {180, 0}, {317, 3500}, {321, 525}}},
        {"withholding base down to the crown", "11", {{101, 1999.90}}, {{187, 1999.9}, {317, 1999}, {321, 299}}},
        {"withholding tax cut to the crown", "11", {{101, 1999}}, {{317, 1999}, {321, 299}}},
        {"agreement above the limit taxed by advance", "11", {{101, 12000}}, {{109, 12000}, {187, 0}, {320, 1800}}},
        {"small income of an employee", "1", {{101, 3000}}, {{195, 3000}, {180, 0}, {317, 3000}, {321, 450}}},
        {"kind 99 within the agreement limit", "99", {{101, 6000}}, {{195, 6000}, {180, 0}, {321, 900}}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        NetCase c;
        c.employee.activityKind = t.kind;
        c.employee.taxMethod = 1;
        c.lines = t.lines;
        const auto keys = c.Compute();
        for (auto [key, amount] : t.expected) EXPECT_NEAR(Key(keys, key), amount, 0.001) << "key " << key;
    }
}

// An agreement to complete a job stays outside the insurance and is taxed by
// withholding up to 10 000 a month until June 2024 and below a quarter of the
// average wage rounded down to 500 from July 2024: 10 500 (act 187/2006 Sb.
// § 7a as amended by act 349/2023 Sb., income tax act 586/1992 Sb. § 6(4)).
TEST(NetIncomeTax, TheAgreementLimitOfTheSecondHalfOf2024) {
    struct {
        const char* what;
        int month;
        double income;
        std::map<int, double> expected;
    } cases[] = {
        {"June: 10 000 withheld", 6, 10000, {{187, 10000}, {109, 0}, {310, 0}, {321, 1500}, {320, 0}}},
        {"June: 10 001 insured", 6, 10001, {{187, 0}, {109, 10001}, {310, 711}, {320, 1515}, {321, 0}}},
        {"July: 10 499 withheld", 7, 10499, {{187, 10499}, {109, 0}, {310, 0}, {321, 1574}, {320, 0}}},
        {"July: 10 500 insured", 7, 10500, {{187, 0}, {109, 10500}, {301, 10500}, {310, 746}, {320, 1575}, {321, 0}}},
        {"December: 10 499 withheld", 12, 10499, {{187, 10499}, {310, 0}, {321, 1574}}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        NetCase c;
        c.year = 2024;
        c.month = t.month;
        c.employee.activityKind = "11";
        c.employee.taxMethod = 1;
        c.lines = {{101, t.income}};
        const auto keys = c.Compute();
        for (auto [key, amount] : t.expected) EXPECT_NEAR(Key(keys, key), amount, 0.001) << "key " << key;
    }
}

// Until 2013 every income from one employer of up to 5 000 a month of an
// employee without the tax declaration was taxed by withholding on its
// super-gross base, whatever the kind of work; from 2014 only the small-scale
// employment and the agreement to complete a job (income tax act 586/1992 Sb.
// § 6(4) as in force in each year).
TEST(NetIncomeTax, WithholdingOfAnyIncomeUntil2013) {
    struct {
        const char* what;
        int year;
        const char* kind;
        int method;
        std::map<int, double> lines, expected;
    } cases[] = {
        // 4 000 + 1 000 (25 %) + 360 (two thirds of 540) = 5 360.
        {"2013 employee, 4 000", 2013, "1", 1, {{101, 4000}},
         {{195, 4000}, {180, 0}, {315, 5360}, {317, 5360}, {321, 804}, {320, 0}, {310, 260}}},
        {"2013 employee, the limit itself", 2013, "1", 1, {{101, 5000}}, {{195, 5000}, {180, 0}, {320, 0}}},
        {"2013 employee above the limit", 2013, "1", 1, {{101, 5001}}, {{195, 0}, {180, 5001}, {321, 0}, {316, 6800}}},
        {"2013 with the declaration", 2013, "1", 0, {{101, 4000}}, {{195, 0}, {180, 4000}, {320, 810}}},
        {"2013 agreement within 5 000", 2013, "11", 1, {{101, 4000}}, {{187, 4000}, {317, 4000}, {321, 600}}},
        {"2013 agreement above 5 000", 2013, "11", 1, {{101, 8000}},
         {{187, 0}, {107, 8000}, {180, 8000}, {316, 8000}, {320, 1200}, {321, 0}}},
        // The sick-pay compensation is income of the month: 3 000 + 1 500
        // within the limit are withheld together (3 000 + 750 + 270 of the
        // employer's insurance on the wage, plus the 1 500 untouched by the
        // insurance); 3 000 + 2 500 exceed it and go to the advance.
        {"2013 wage and sick pay within 5 000", 2013, "1", 1, {{101, 3000}, {240, 1500}},
         {{195, 3000}, {180, 0}, {316, 0}, {320, 0}, {317, 5520}, {321, 828}}},
        {"2013 wage and sick pay above 5 000", 2013, "1", 1, {{101, 3000}, {240, 2500}},
         {{195, 0}, {180, 3000}, {317, 0}, {321, 0}, {316, 6600}, {320, 990}}},
        {"2014 employee, 4 000", 2014, "1", 1, {{101, 4000}}, {{195, 0}, {180, 4000}, {321, 0}}},
        {"2014 agreement of 8 000", 2014, "11", 1, {{101, 8000}}, {{187, 8000}, {321, 1200}, {320, 0}}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        NetCase c;
        c.year = t.year;
        c.employee.activityKind = t.kind;
        c.employee.taxMethod = static_cast<std::uint8_t>(t.method);
        c.lines = t.lines;
        const auto keys = c.Compute();
        for (auto [key, amount] : t.expected) EXPECT_NEAR(Key(keys, key), amount, 0.001) << "key " << key;
    }
}

// An employee below the minimum health base pays the whole insurance of the
// difference himself (act 592/1992 Sb. § 3(6) and § 9(1)); up to 2020 the
// base of his tax adds only the insurance that the employer is obliged to
// pay (income tax act 586/1992 Sb. § 6(13) as then in force), so the part of
// key 374 is no part of it, whether the tax is withheld or advanced.
// January 2013, wage 5 000, minimum base 8 000: insurance 1 080 on 8 000, of
// which the employee pays 360 + 270 (key 374) and the employer 720 - 270 =
// 450; the base is 5 000 + 1 250 + 450 = 6 700, the tax 1 005.
TEST(NetIncomeTax, TheMinimumHealthBaseDifferenceIsNoPartOfTheTaxBaseUpTo2020) {
    struct {
        const char* what;
        int year, month, method;
        std::map<int, double> lines, expected;
    } cases[] = {
        {"2013 no declaration: withheld", 2013, 1, 1, {{101, 5000}, {304, 3000}},
         {{195, 5000}, {310, 325}, {313, 360}, {374, 270}, {314, 720}, {315, 6700}, {317, 6700}, {321, 1005},
          {320, 0}, {385, 3040}}},
        {"2013 declaration: advanced", 2013, 1, 0, {{101, 5000}, {304, 3000}},
         {{180, 5000}, {315, 6700}, {316, 6700}, {320, 1005}, {317, 0}, {321, 0}, {334, 1005}, {385, 3040}}},
        {"2013 declaration with the taxpayer's credit", 2013, 1, 0, {{101, 5000}, {304, 3000}, {281, 2070}},
         {{316, 6700}, {320, 1005}, {334, 0}, {385, 4045}}},
        // 4 000 + 1 000 + 360 (two thirds of 540) - nothing below a minimum
        // base of 0: the same base as before.
        {"2013 no difference: the employer's whole two thirds", 2013, 1, 1, {{101, 4000}},
         {{374, 0}, {317, 5360}, {321, 804}}},
        // 2020: 6 000 + 1 488 (24.8 %) + 1 314 (two thirds of 1 971 on 14 600)
        // - 774 (key 374: 1 161 on 8 600 less its third 387) = 8 028.
        {"2020 no declaration above the withholding limit", 2020, 3, 1, {{101, 6000}, {304, 8600}},
         {{374, 774}, {315, 8028}, {316, 8100}, {320, 1215}}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        NetCase c;
        c.year = t.year;
        c.month = t.month;
        c.employee.activityKind = "1";
        c.employee.taxMethod = static_cast<std::uint8_t>(t.method);
        c.lines = t.lines;
        const auto keys = c.Compute();
        for (auto [key, amount] : t.expected) EXPECT_NEAR(Key(keys, key), amount, 0.001) << "key " << key;
    }
}

// A company in the scheme of the higher sickness insurance pays 26 % until
// June 2019 and 25.8 % from July 2019 (premium act 589/1992 Sb. § 7); up to
// 2020 that rate is part of the super-gross base.
TEST(NetSocialInsurance, TheHigherSicknessScheme) {
    struct {
        int year, month;
        double sickness, k311, k315;
    } cases[] = {
        {2019, 6, 3.3, 5200, 27000},  // 20 000 + 5 200 + 1 800
        {2019, 7, 3.1, 5160, 26960},  // 20 000 + 5 160 + 1 800
        {2020, 3, 3.1, 5160, 26960},
        {2020, 3, 2.1, 4960, 26760},  // the ordinary 24.8 %
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::to_string(t.year) + "/" + std::to_string(t.month) + " " + std::to_string(t.sickness));
        NetCase c;
        c.year = t.year;
        c.month = t.month;
        c.run.companyCopy.sicknessRate = t.sickness;
        c.lines = {{101, 20000}};
        const auto keys = c.Compute();
        EXPECT_EQ(Key(keys, 311), t.k311);
        EXPECT_EQ(Key(keys, 315), t.k315);
    }
}

// An agreement combined with other small-scale income of the same kind is
// refused: the employee's keys are cleared and the run says so.
TEST(NetIncomeTax, AgreementCombinedWithSmallScaleWork) {
    NetCase c;
    c.employee.activityKind = "1 M";
    c.employee.taxMethod = 1;
    c.lines = {{107, 12000}, {101, 1000}};
    const auto keys = c.Compute();
    EXPECT_EQ(Key(keys, 109), 0);
    EXPECT_EQ(Key(keys, 180), 0);
    ASSERT_EQ(c.files.messages.size(), 1u);
    EXPECT_NE(c.files.messages[0].find("Nepovolená kombinace"_cp), std::string::npos);
}

// Tax credits without the signed declaration (taxation method 1) are named;
// with the declaration, or without credits, nothing is said.
TEST(NetIncomeTax, CreditsWithoutTheDeclarationAreNamed) {
    const std::string named = "POZOR ! Nesrovnalost u prac.00001 mezi daň.prohl a odpočty."_cp;
    struct {
        int method;
        std::map<int, double> lines;
        std::vector<std::string> messages;
    } const cases[] = {
        {1, {{101, 30000}, {281, 2570}}, {named}},
        {1, {{101, 30000}, {284, 210}}, {named}},
        {0, {{101, 30000}, {281, 2570}}, {}},
        {1, {{101, 30000}}, {}},
    };
    for (const auto& t : cases) {
        NetCase c;
        c.employee.taxMethod = static_cast<std::uint8_t>(t.method);
        c.lines = t.lines;
        c.Compute();
        EXPECT_EQ(c.files.messages, t.messages) << t.method;
    }
}

// The exempt benefit caps of each year; a cap already used leaves nothing
// exempt, never a negative exempt amount.
TEST(NetIncomeTax, BenefitCapsOfTheYear) {
    RunTable({
        // A salary beside the benefit, so that the deduction of key 344 is
        // made whole by the check of the deductions.
        {"2023 program cap", 2023, {{101, 20000}, {244, 1000}}, {{244, 485}, {344, 485}, {184, 515}}, {{244, 24000}}},
        {"2023 cap already used", 2023, {{244, 1000}}, {{244, 0}, {184, 1000}}, {{244, 30000}}},
        {"2024 one cap over both keys", 2024, {{245, 2000}}, {{245, 983.5}, {184, 1016.5}}, {{244, 20000}, {245, 1000}}},
        {"2025 leisure cap", 2025, {{244, 1000}}, {{244, 278.5}, {184, 721.5}}, {{244, 23000}}},
        {"2026 health cap", 2026, {{245, 2000}}, {{245, 967}, {184, 1033}}, {{245, 48000}}},
    });
}

// The meal allowance is exempt up to the year's amount a shift; the rest
// is taxed (key 184).
TEST(NetIncomeTax, MealAllowanceAboveTheShiftAmountIsTaxed) {
    RunTable({
        {"2025: 20 shifts of 123.90", 2025, {{1, 20}, {220, 3000}}, {{184, 522}, {220, 3000}}},
        {"2026: within the cap", 2026, {{1, 20}, {220, 2590}}, {{184, 0}}},
        {"2026: above", 2026, {{1, 20}, {220, 3000}}, {{184, 410}}},
    });
}

TEST(NetSocialInsurance, Cases) {
    RunTable({
        {"2026 full time", 2026, {{101, 50000}}, {{301, 50000}, {310, 3550}, {311, 12400}}},
        {"yearly maximum reached before", 2026, {{101, 50000}}, {{301, 0}, {90, 50000}, {310, 0}},
         {{301, 2350416}}},
        {"yearly maximum reached in the month", 2026, {{101, 150000}}, {{301, 50416}, {90, 99584}, {310, 3580}},
         {{301, 2300000}}},
        {"employer's rate of 2019 from July", 2019, {{101, 10000}}, {{311, 2480}, {310, 650}}, {}, 7},
        {"employer's rate of 2019 before July", 2019, {{101, 10000}}, {{311, 2500}}, {}, 6},
    });
}

TEST(NetSocialInsurance, SpecialEmployees) {
    struct {
        const char* what;
        int year, month;
        std::string occupation;
        const char* pension;
        const char* kind;
        const char* pillar;
        double base;
        std::map<int, double> expected;
    } cases[] = {
        {"working pensioner 2025", 2025, 3, "", "1 01012020", "1", "", 30000, {{310, 180}}},
        {"working pensioner 2024 pays all", 2024, 3, "", "1 01012020", "1", "", 30000, {{310, 2130}}},
        {"second-pillar saver 2014", 2014, 3, "", "", "1", "X", 20000, {{310, 700}, {342, 1000}, {92, 20000}}},
        {"second pillar gone from 2016", 2016, 3, "", "", "1", "X", 20000, {{310, 1300}, {342, 0}}},
        {"rescuer 2025", 2025, 3, "Záchranář"_cp, "", "1", "", 30000, {{89, 30000}}},
        {"risky occupation 2025", 2025, 3, "RIZIKPOVOL", "", "1", "", 30000, {{93, 30000}}},
        {"seasonal worker in May 2026", 2026, 5, "OVOCE/ZELENINA", "", "11", "", 40000, {{310, 0}, {311, 9920}}},
        {"seasonal worker in December 2026", 2026, 12, "OVOCE/ZELENINA", "", "11", "", 40000, {{310, 2840}}},
        {"seasonal worker above the average wage", 2026, 5, "OVOCE/ZELENINA", "", "11", "", 50000, {{310, 3550}}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        NetCase c;
        c.year = t.year;
        c.month = t.month;
        c.employee.occupation = t.occupation;
        c.employee.pension = t.pension;
        c.employee.activityKind = t.kind;
        c.employee.taxMethod = 1;
        c.employee.leaveWeeksPerYear = t.pillar;
        c.lines = {{101, t.base}};
        c.files.accounts["00001|342"] = 0;
        // Kind 11 moves the incomes into the agreement keys; the seasonal
        // worker's wage is insured all the same.
        c.run.keyInSocialBase[187] = c.run.keyInHealthBase[187] = 1;
        const auto keys = c.Compute();
        for (auto [key, amount] : t.expected) EXPECT_NEAR(Key(keys, key), amount, 0.001) << "key " << key;
    }
}

TEST(NetSocialInsurance, SmallScaleEmployment) {
    struct {
        int year;
        double base;
        double social, health;
        const char* marker;
    } cases[] = {
        {2025, 4499, 0, 0, "               "},
        {2025, 4500, 4500, 4500, "PRIJEM 032025  "},
    };
    for (const auto& t : cases) {
        NetCase c;
        c.year = t.year;
        c.employee.activityKind = "1 M";
        c.lines = {{101, t.base}};
        const auto keys = c.Compute();
        EXPECT_EQ(Key(keys, 301), t.social) << t.base;
        EXPECT_EQ(Key(keys, 302), t.health) << t.base;
        EXPECT_EQ(c.files.employees[0].reserve3.str(), t.marker);
    }
}

TEST(NetHealthInsurance, Cases) {
    RunTable({
        {"thirds", 2026, {{101, 40000}}, {{302, 40000}, {313, 1800}, {314, 3600}}},
        {"a fraction of a crown goes up", 2026, {{101, 20000.07}}, {{313, 901}, {314, 1800}}},
        {"minimum base", 2025, {{101, 14000}, {304, 6800}}, {{302, 20800}, {374, 612}, {313, 936}, {314, 1872}}},
        // Since 2013 the health insurance has no yearly maximum (the table's
        // 9 999 999 999 means none): a larger base is never cut to it.
        {"no maximum", 2026, {{101, 12000000000.0}}, {{302, 12000000000.0}, {313, 540000000}}},
        {"no maximum over the year", 2026, {{101, 40000}}, {{302, 40000}, {313, 1800}}, {{302, 9999990000.0}}},
        {"the maximum of 2012", 2012, {{101, 40000}}, {{302, 9864}}, {{302, 1800000}}},
    });
}

// The employer's discount: at most 1.5 times and 1.15 % of the year's
// average wage; one crown above the limit drops out.
TEST(NetSocialInsurance, DiscountLimitsOfTheYear) {
    struct {
        int year;
        double income, hours;
        char reason;
        bool eligible;
        std::string note;
    } cases[] = {
        {2026, 73450, 160, 'G', true, ""},
        {2026, 73451, 160, 'G', false, "XXX příjem:    73451"_cp},
        {2024, 65950, 138, 'A', true, ""},
        {2024, 65951, 138, 'A', false, "XXX příjem:    65951"_cp},
        {2024, 30000, 139, 'A', false, "XXX hodiny:   139.00"},
        {2025, 30000, 56, 'A', false, "XXX příj/hod: 535.71"_cp},
        {2025, 30000, 57, 'A', true, ""},
    };
    for (const auto& t : cases) {
        NetCase c;
        c.year = t.year;
        c.files.employees.push_back(c.employee);
        tNetYearParameters year = tNetYearParameters::For(RepositoryYears(), t.year, 3, 2.1);
        tNetWorkArea area;
        tNetComputation comp{c.run, year, area, c.files};
        tDiscountEntry entry;
        entry.personalNo = "00001";
        entry.reason = t.reason;
        entry.text = std::string(50, ' ');
        EXPECT_EQ(CheckDiscountEligibility(comp, entry, t.income, t.hours), t.eligible) << t.income;
        EXPECT_EQ(CutBlanksRight(entry.text.substr(30)), CutBlanksRight(t.note)) << t.income;
        EXPECT_EQ(c.run.discountDropout, !t.eligible);
    }
}

// The counts of the seizure rules are whole numbers: a value of the table
// past what one holds is the largest one, not a number the conversion makes
// up (a negative one switched the reclassing of the deductions off).
TEST(NetYear, CountsBeyondAWholeNumberAreTheLargest) {
    const Result<LegalYears> table =
        LegalYears::OfText("seizureRules 2024 2\nseizureReclassAbove 2024 9000000000\n");
    ASSERT_TRUE(table.ok());
    const tNetYearParameters year = tNetYearParameters::For(table.value(), 2025, 3, 2.1);
    EXPECT_EQ(year.seizureRules, 2);
    EXPECT_EQ(year.seizureReclassAbove, std::numeric_limits<int>::max());
}

TEST(NetUnionDues, Scale) {
    struct {
        int code, method;
        double base, dues;
    } cases[] = {
        {1, 1, 50000, 3}, {2, 3, 24950, 250}, {2, 1, 599, 1}, {2, 1, 8499, 70}, {2, 1, 8500, 80}, {2, 2, 20000, 70},
        {2, 1, 3000, 40},
    };
    for (const auto& t : cases) {
        NetCase c;
        c.employee.unionDues = static_cast<std::uint8_t>(t.code);
        c.run.companyCopy.unionDuesMethod = static_cast<std::uint16_t>(t.method);
        c.run.unionDuesBands[0] = {Real48(2000), 20};
        c.run.unionDuesBands[1] = {Real48(4000), 40};
        c.run.unionDuesLast = 1;
        c.lines = {{101, t.base}};
        EXPECT_EQ(Key(c.Compute(), 371), t.dues) << t.base;
    }
}

// Keys 315, 320, 334 and the net pay are always on the sheet; every line
// carries the pay point and the cost centre; the net pay rounds a half to
// the even crown.
TEST(NetSheet, LinesOfTheSheet) {
    NetCase c;
    c.lines = {{250, 2.5}};
    c.Compute();
    std::map<int, double> keys;
    for (const tSheetLine& l : c.files.sheet) {
        keys[l.key] = static_cast<double>(l.amount.value());
        EXPECT_EQ(l.sequence, 1);
        EXPECT_EQ(l.costCentre.str(), "00010");
        EXPECT_EQ(l.text.str(), "00010               ");
    }
    EXPECT_EQ(keys.size(), 6u);  // 250, 280, 315, 320, 334, 385
    EXPECT_NEAR(keys[315], 0.00001, 1e-9);
    EXPECT_EQ(keys[385], 2);
}

// The lines of court-ordered deductions keep their class and the
// coefficient of their deduction account per sequence.
TEST(NetWorkLines, CourtOrderedDeductionsPerSequence) {
    tNetWorkArea area;
    area.ResetEmployee();
    auto line = [](int key, int sequence, double amount, const char* centre) {
        tSheetLine l{};
        l.personalNo = "00001";
        l.key = static_cast<std::uint16_t>(key);
        l.sequence = static_cast<std::uint8_t>(sequence);
        l.amount = amount;
        l.costCentre = centre;
        return l;
    };
    const std::map<int, double> accounts = {{1, 0.5}, {2, 0.0005}};
    auto coefficientOf = [&](int sequence) {
        auto it = accounts.find(sequence);
        return it == accounts.end() ? 0.0 : it->second;
    };
    for (const tSheetLine& l : {line(64, 1, 10000, "VYZIV"), line(64, 2, 5000, "NEPRE"), line(64, 3, 700, "PREDN"),
                                line(57, 0, 0, "00010"), line(101, 0, 30000, "00010")})
        GatherWorkLine(area, l, coefficientOf);
    EXPECT_EQ(area.deductionLineCount, 3);
    EXPECT_EQ(area.keys[64], 15700);
    EXPECT_EQ(area.SeqItem(2, 64), 5000);
    EXPECT_EQ(area.seqClass[1], "VYZIV");
    EXPECT_EQ(area.seqClass[2], "NEPRE");
    EXPECT_EQ(area.seqCoefficient[1], 0.5);
    EXPECT_EQ(area.seqCoefficient[2], 1);  // 0.0005 counts as none
    EXPECT_EQ(area.seqCoefficient[3], 1);  // no account
    EXPECT_TRUE(area.seizableMarker);
    EXPECT_FALSE(area.bonusMarker);
}

}  // namespace
}  // namespace zido::testing
