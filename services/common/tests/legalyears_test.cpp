#include "services/common/legalyears.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "services/common/fileops.h"
#include "services/common/tests/delivered_law.h"
#include "services/cp.h"

namespace zido {
namespace {

const LegalYears& Delivered() { return testing::DeliveredLegalTable(); }

TEST(LegalYears, ValuesOfTheDeliveredTableByMonth) {
    struct Case {
        const char* name;
        int year, month;
        double value;
    } const cases[] = {
        {"withholdingLimit", 2019, 4, 2500},       {"withholdingLimit", 2019, 5, 3000},
        {"employerSocialRate", 2019, 6, 0.25},     {"employerSocialRateSick", 2019, 6, 0.26},
        {"employerSocialRate", 2019, 7, 0.248},    {"employerSocialRateSick", 2019, 7, 0.258},
        {"employerSocialRateSick", 2010, 12, 0},   {"minimumWage", 2013, 7, 8000},
        {"minimumWage", 2013, 8, 8500},            {"minimumWage", 2026, 1, 22400},
        {"seizureBase", 2025, 11, 19540},          {"seizureBase", 2025, 12, 14101.5},
        {"seizureDependantAmount", 2025, 11, 0},   {"seizureDependantAmount", 2025, 12, 3525.375},
        {"seizureThresholdBase", 2026, 3, 16590},  {"taxBonusCap", 2020, 1, 5025},
        {"taxBonusCap", 2024, 3, 9999999999.0},    {"maxHealthBase", 2012, 6, 1809864},
        {"maxHealthBase", 2013, 1, 9999999999.0},  {"employeeSocialRate", 2024, 1, 0.071},
        {"agreementLimit", 2024, 12, 10499},       {"agreementLimit", 2025, 1, 11499},
        {"contributionExemptLimit", 2009, 1, 0},   {"studentCredit", 2023, 12, 335},
        {"studentCredit", 2024, 1, 0},             {"maxSocialBase", 2026, 12, 2350416},
        // Rows checked against the statute of their year: the employer's
        // rates of the premium act 589/1992 Sb. § 7 (the higher sickness
        // scheme 25.8 % from July 2019; the rescuers' 29.8 % from 2023, the
        // risky work's from 2025 rising by a point a year), the monthly
        // child credits of the income tax act 586/1992 Sb. § 35c (second and
        // further child raised for 2016 by law 125/2016 Sb. and from July 2017 by
        // law 170/2017 Sb.) and the withholding of § 6(4) until 2013.
        {"employerSocialRateSick", 2019, 6, 0.26},      {"employerSocialRateSick", 2019, 7, 0.258},
        {"employerSocialRateSick", 2026, 1, 0.258},     {"employerSocialRateRescuers", 2022, 12, 0},
        {"employerSocialRateRescuers", 2023, 1, 0.298}, {"employerSocialRateRescuers", 2024, 1, 0.298},
        {"employerSocialRateRescuers", 2025, 1, 0.298}, {"employerSocialRateRescuers", 2026, 1, 0.298},
        {"employerSocialRateRisky", 2024, 12, 0},       {"employerSocialRateRisky", 2025, 1, 0.268},
        {"employerSocialRateRisky", 2026, 1, 0.278},    {"firstChildCredit", 2017, 12, 1117},
        {"secondChildCredit", 2015, 12, 1317},          {"secondChildCredit", 2016, 1, 1417},
        {"secondChildCredit", 2017, 1, 1417},           {"secondChildCredit", 2018, 1, 1617},
        {"furtherChildCredit", 2015, 12, 1417},         {"furtherChildCredit", 2016, 1, 1717},
        {"furtherChildCredit", 2017, 1, 1717},          {"firstChildCredit", 2018, 1, 1267},
        {"withholdingAnyIncomeLimit", 2013, 12, 5000},  {"withholdingAnyIncomeLimit", 2014, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Delivered().Value(c.name, c.year, c.month), c.value) << c.name << " " << c.year << "/" << c.month;
}

// The employer's discount on the premium exists from 1 February 2023 only
// (premium act 589/1992 Sb. § 7a as inserted by act 216/2022 Sb.). The
// second pillar of 2013 to 2015 (act 426/2011 Sb.) cut the saver's own rate
// by 3 points and took 5 % of his base as the premium of the savings (act
// 397/2012 Sb. § 7); his employer paid the whole rate, so no discount.
TEST(LegalYears, TheEmployersDiscountFromFebruary2023AndTheSecondPillar) {
    struct Case {
        const char* name;
        int year, month;
        double value;
    } const cases[] = {
        {"employerSocialDiscount", 2008, 1, 0},   {"employerSocialDiscount", 2014, 6, 0},
        {"employerSocialDiscount", 2023, 1, 0},   {"employerSocialDiscount", 2023, 2, 0.05},
        {"employerSocialDiscount", 2026, 12, 0.05}, {"secondPillarCut", 2012, 12, 0},
        {"secondPillarCut", 2013, 1, 0.03},       {"secondPillarCut", 2015, 12, 0.03},
        {"secondPillarCut", 2016, 1, 0},          {"secondPillarRate", 2014, 6, 0.05},
        {"secondPillarRate", 2016, 1, 0},         {"employerSocialRate", 2014, 6, 0.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Delivered().Value(c.name, c.year, c.month), c.value) << c.name << " " << c.year << "/" << c.month;
}

// An agreement to complete a job is insured from a quarter of the average
// wage rounded down to 500 from 1 July 2024 (act 187/2006 Sb. § 7a as amended
// by act 349/2023 Sb.): 10 500 in the second half of 2024, so incomes up to
// 10 499 stay outside the insurance and are withheld.
TEST(LegalYears, TheAgreementLimitOfTheSecondHalfOf2024) {
    struct Case {
        int year, month;
        double value;
    } const cases[] = {{2024, 1, 10000}, {2024, 6, 10000}, {2024, 7, 10499}, {2024, 12, 10499}, {2025, 1, 11499}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Delivered().Value("agreementLimit", c.year, c.month), c.value) << c.year << "/" << c.month;
}

// The first three working days of a quarantine at 25 % (Labour Code
// 262/2006 Sb. § 192(2) as in force in 2009, and in the text in force from
// 1.1.2012 to 31.12.2013, the one with the 21 days of 2012 and 2013); from
// July 2019 every day at 60 % (act 32/2019 Sb.). The years between keep the
// rate the table had until the text of those years is seen.
TEST(LegalYears, TheQuarantineRateByYear) {
    struct Case {
        int year, month;
        double value;
    } const cases[] = {{2009, 6, 0.25}, {2011, 12, 0.6}, {2012, 1, 0.25}, {2012, 12, 0.25}, {2013, 1, 0.25},
                       {2013, 12, 0.25}, {2014, 1, 0.6},  {2019, 6, 0.6},   {2019, 7, 0.6},   {2026, 1, 0.6}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Delivered().Value("wageCompQuarantineRate", c.year, c.month), c.value)
            << c.year << "/" << c.month;
}

// Rows corrected or confirmed against the statute of their year:
// - the pension-only insurance of companions, managers and members of 2009
//   to 2011 (act 155/1995 Sb. as then in force) began at a quarter of the
//   average wage rounded up to 100: 5 900, 6 000 and in 2011 6 200 (24 740 / 4
//   = 6 185), not the 6 000 of 2010 kept on;
// - the seizure decree nař. vl. 548/2025 Sb. (amending nař. vl. 595/2006 Sb.
//   § 1): 85 % of 16 590 = 14 101.50 for the debtor and a quarter of it,
//   3 525.375, for each dependant, applied from the wage of December 2025;
//   only the sum is rounded up, so the quarter is kept unrounded;
// - the reduction limits of the sickness insurance (notices of MPSV 354/2009
//   Sb., 272/2015 Sb. and 343/2016 Sb. under act 187/2006 Sb. § 22(3)) times
//   0.175 for the wage compensation;
// - the 2008 limits 550 and 790 raised to 610 and 870 for benefits claimed
//   before 2009 (nař. vl. 366/2008 Sb. § 1);
// - the minimum wage of 2025 and 2026 by the coefficients of nař. vl.
//   285/2024 Sb. (Labour Code § 111 as amended by act 230/2024 Sb.);
// - the employer's 14 days and the 3 unpaid days of 2009 and 2010 (Labour
//   Code § 192(1) as then in force), the 150 hours of an agreement to
//   complete a job until 2011 and 300 from 2012 (act 365/2011 Sb.).
TEST(LegalYears, RowsCheckedAgainstTheStatuteOfTheirYear) {
    struct Case {
        const char* name;
        int year, month;
        double value;
    } const cases[] = {
        {"agreementInsuranceLimit", 2009, 6, 5900},   {"agreementInsuranceLimit", 2010, 12, 6000},
        {"agreementInsuranceLimit", 2011, 1, 6200},   {"agreementInsuranceLimit", 2011, 12, 6200},
        {"seizureBase", 2025, 12, 14101.5},           {"seizureDependantAmount", 2026, 6, 3525.375},
        {"seizureThresholdBase", 2025, 12, 16590},    {"seizureThresholdFactor", 2025, 12, 1.9},
        {"wageCompLimit1", 2010, 6, 138.43},          {"wageCompLimit2", 2010, 6, 207.55},
        {"wageCompLimit3", 2010, 6, 414.93},          {"wageCompLimit1", 2016, 6, 157.68},
        {"wageCompLimit2", 2016, 6, 236.43},          {"wageCompLimit3", 2016, 6, 472.68},
        {"wageCompLimit1", 2017, 6, 164.85},          {"wageCompLimit2", 2017, 6, 247.10},
        {"wageCompLimit3", 2017, 6, 494.20},          {"sickReductionLimit1", 2008, 6, 550},
        {"sickReductionLimit2", 2008, 6, 790},        {"sickReductionLimit1", 2009, 1, 610},
        {"sickReductionLimit2", 2009, 1, 870},        {"minimumWage", 2025, 1, 20800},
        {"minimumHourlyWage", 2025, 1, 124.40},       {"minimumHourlyWage", 2026, 1, 134.40},
        {"minimumWage", 2019, 1, 13350},              {"minimumWage", 2020, 1, 14600},
        {"wageCompEmployerDays", 2010, 12, 14},       {"wageCompWaitingDays", 2009, 1, 3},
        {"agreementHourLimit", 2011, 12, 150},        {"agreementHourLimit", 2012, 1, 300},
        {"maxSocialBase", 2010, 6, 1707048},          {"maxSocialBase", 2011, 6, 1781280},
        {"reducedCapacityMinimumWage", 2015, 12, 8000}, {"employerSocialRateSick", 2011, 1, 0.26},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Delivered().Value(c.name, c.year, c.month), c.value) << c.name << " " << c.year << "/" << c.month;
    // The protected amount of a debtor with four dependants is 14 101.50 x 2
    // exactly; the published rounded quarter 3 525.38 would make it 28 203.02.
    EXPECT_DOUBLE_EQ(Delivered().Value("seizureBase", 2026, 1) + 4 * Delivered().Value("seizureDependantAmount", 2026, 1),
                     28203);
}

// The working pensioner's relief exists from 1 January 2025 only (premium
// act 589/1992 Sb.); the spouse credit of income tax act 586/1992 Sb.
// § 35ba(1)(b), 24 840 a year, is claimed in the year's settlement or return
// only (the monthly advances leave it out), at 2 070 a month; the spouse's
// income limit, the joint cap of the retirement products from 2024 and the
// caps of the housing-loan interest are yearly amounts; the higher credits of the second and further child apply to the
// advance from July 2017 (act 170/2017 Sb.), the year's amounts 19 404 and
// 24 204 to the settlement of 2017; one minimum wage for all from 2017
// (nař. vl. 336/2016 Sb.).
TEST(LegalYears, ReliefsAndCreditsOfTheYear) {
    struct Case {
        const char* name;
        int year, month;
        double value;
    } const cases[] = {
        {"pensionerRelief", 2024, 12, 0},         {"pensionerRelief", 2025, 1, 0.065},
        {"spouseCredit", 2008, 1, 2070},          {"spouseCredit", 2023, 12, 2070},
        {"spouseCredit", 2024, 1, 2070},          {"spouseCredit", 2026, 6, 2070},
        {"spouseIncomeLimit", 2024, 12, 68000},   {"spouseIncomeLimit", 2026, 12, 68000},
        {"retirementProductsCap", 2023, 12, 0},   {"retirementProductsCap", 2024, 12, 48000},
        {"retirementProductsCap", 2026, 12, 48000}, {"housingInterestCap", 2020, 12, 300000},
        {"housingInterestCap", 2024, 12, 150000}, {"housingInterestCap", 2026, 12, 150000},
        {"housingInterestCapOlderLoan", 2025, 12, 300000},
        {"secondChildCredit", 2017, 6, 1417},     {"secondChildCredit", 2017, 7, 1617},
        {"furtherChildCredit", 2017, 6, 1717},    {"furtherChildCredit", 2017, 7, 2017},
        {"firstChildCredit", 2017, 7, 1117},      {"reducedCapacityMinimumWage", 2016, 12, 9300},
        {"reducedCapacityMinimumWage", 2017, 1, 0}, {"minimumHourlyWage", 2006, 1, 44.70},
        {"minimumHourlyWage", 2006, 7, 48.10},    {"minimumHourlyWage", 2007, 1, 48.10},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Delivered().Value(c.name, c.year, c.month), c.value) << c.name << " " << c.year << "/" << c.month;
    // The settlement of 2017 takes twelve times the July amounts.
    EXPECT_DOUBLE_EQ(12 * Delivered().Value("secondChildCredit", 2017, 7), 19404);
    EXPECT_DOUBLE_EQ(12 * Delivered().Value("furtherChildCredit", 2017, 7), 24204);
}

// The rows of the table text that name no source: each row ends in a
// comment naming the act, the decree or the notice by its number in the
// collection ("NNN/YYYY Sb."), or the public table it was taken from
// ("table: ..."); the line number and the row for each one without.
std::vector<std::string> RowsWithoutSource(std::string_view text) {
    static const std::regex collection(R"([0-9]+/[0-9]{4} Sb\.)");
    std::vector<std::string> missing;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == ';') continue;
        const std::size_t semicolon = line.find(';');
        std::string source = semicolon == std::string::npos ? "" : line.substr(semicolon + 1);
        source.erase(0, std::min(source.size(), source.find_first_not_of(' ')));
        if (!std::regex_search(source, collection) && source.rfind("table: ", 0) != 0)
            missing.push_back(std::to_string(number) + ": " + line);
    }
    return missing;
}

TEST(LegalYears, EveryRowOfTheDeliveredTableNamesItsSource) {
    std::string text;
    ASSERT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text), 0);
    const std::vector<std::string> missing = RowsWithoutSource(text);
    std::string list;
    for (const std::string& row : missing) list += row + "\n";
    EXPECT_TRUE(missing.empty()) << "rows without a source:\n" << list;
}

TEST(LegalYears, ARowWithoutASourceIsNamed) {
    struct Case {
        const char* text;
        std::vector<std::string> missing;
    } const cases[] = {
        {"; note\nminimumWage 2019 13350 ; nar. vl. 567/2006 Sb. s 2\n", {}},
        {"postalOrderFee 2008 34 ; table: the post's price list\n", {}},
        {"minimumWage 2019 13350\n", {"1: minimumWage 2019 13350"}},
        {"; note\n\nminimumWage 2019 13350 ;\n", {"3: minimumWage 2019 13350 ;"}},
        {"minimumWage 2019 13350 ; the minimum wage act\n", {"1: minimumWage 2019 13350 ; the minimum wage act"}},
        {"minimumWage 2019 13350 ; 567/2006\n", {"1: minimumWage 2019 13350 ; 567/2006"}},
        {"minimumWage 2019 13350 ; see table: x\n", {"1: minimumWage 2019 13350 ; see table: x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(RowsWithoutSource(c.text), c.missing) << c.text;
}

TEST(LegalYears, AValueInForceNamesTheMonthItAppliesFrom) {
    struct Case {
        int year, month;
        double value;
        int fromYear, fromMonth;
    } const cases[] = {{2006, 6, 7570, 2006, 1}, {2006, 12, 7955, 2006, 7}, {2010, 5, 8000, 2007, 1},
                       {2014, 3, 8500, 2013, 8}, {2031, 2, 22400, 2026, 1}};
    for (const Case& c : cases) {
        const auto v = Delivered().ValueInForce("minimumWage", c.year, c.month);
        ASSERT_TRUE(v) << c.year << "/" << c.month;
        EXPECT_DOUBLE_EQ(v->value, c.value);
        EXPECT_EQ(std::pair(v->fromYear, v->fromMonth), std::pair(c.fromYear, c.fromMonth)) << c.year << "/" << c.month;
    }
    EXPECT_FALSE(Delivered().ValueInForce("minimumWage", 2005, 12));
    EXPECT_FALSE(Delivered().ValueInForce("noSuchValue", 2020, 1));
}

TEST(LegalYears, AYearAfterTheLastKeepsTheLastValuesAndSaysSo) {
    const LegalYears& t = Delivered();
    EXPECT_EQ(t.LastYear(), 2026);
    EXPECT_DOUBLE_EQ(t.Value("maxSocialBase", 2027, 1), 2350416);
    EXPECT_DOUBLE_EQ(t.Value("minimumWage", 2030, 6), 22400);
    EXPECT_EQ(t.PastLastYearNote(2026), "");
    EXPECT_EQ(t.PastLastYearNote(2027), "Parametry roku 2027 nejsou v programu, použity hodnoty roku 2026."_cp);
}

// A change enacted ahead applies from its year and leaves the table's last
// year to the lines of the years it covers; any other word after the value
// is a damaged line.
TEST(LegalYears, ALineEnactedAheadDoesNotCoverItsYear) {
    Result<LegalYears> t = LegalYears::OfText("a 2025 1 ; note\na 2027 2 ahead ; note\nb 2026 3\n");
    ASSERT_TRUE(t) << t.error();
    EXPECT_EQ(t->LastYear(), 2026);
    EXPECT_DOUBLE_EQ(t->Value("a", 2026), 1);
    EXPECT_DOUBLE_EQ(t->Value("a", 2027), 2);
    EXPECT_NE(t->PastLastYearNote(2027), "");
    EXPECT_EQ(LegalYears::OfText("a 2027 2 later\n").error(), "Chybný řádek 1 v mz8\\ROKY.TXT"_cp);
    EXPECT_EQ(LegalYears::OfText("a 2027 2 ahead 9\n").error(), "Chybný řádek 1 v mz8\\ROKY.TXT"_cp);
}

// Every value is checked as it is read, by the kind its name tells, so that
// no computation meets a value it cannot hold: the line and the value named.
TEST(LegalYears, AValueOutsideTheRangeOfItsKindIsNamedWithItsLine) {
    struct Case {
        const char* text;
        std::string error;
    } const cases[] = {
        {"; rates\nemployerSocialRate 2019 1e300\n", "Chybný řádek 2 v mz8\\ROKY.TXT: hodnota \"1e300\" u employerSocialRate není sazba od 0 do 1"_cp},
        {"healthRate 2019 inf\n", "Chybný řádek 1 v mz8\\ROKY.TXT: hodnota \"inf\" u healthRate není sazba od 0 do 1"_cp},
        {"healthRate 2019 nan\n", "Chybný řádek 1 v mz8\\ROKY.TXT: hodnota \"nan\" u healthRate není sazba od 0 do 1"_cp},
        {"employerSocialRateSick 2019 1.5\n", "Chybný řádek 1 v mz8\\ROKY.TXT: hodnota \"1.5\" u employerSocialRateSick není sazba od 0 do 1"_cp},
        {"employerSocialDiscount 2019 5\n", "Chybný řádek 1 v mz8\\ROKY.TXT: hodnota \"5\" u employerSocialDiscount není sazba od 0 do 1"_cp},
        {"employerSicknessRate 2019 230\n", "Chybný řádek 1 v mz8\\ROKY.TXT: hodnota \"230\" u employerSicknessRate není sazba v procentech od 0 do 100"_cp},
        {"minimumWage 2019 1e11\n", "Chybný řádek 1 v mz8\\ROKY.TXT: hodnota \"1e11\" u minimumWage není částka od 0 do 9999999999"_cp},
        {"maxHealthBase 2019 -inf\n", "Chybný řádek 1 v mz8\\ROKY.TXT: hodnota \"-inf\" u maxHealthBase není částka od 0 do 9999999999"_cp},
    };
    for (const Case& c : cases) {
        Result<LegalYears> t = LegalYears::OfText(c.text);
        ASSERT_FALSE(t) << c.text;
        EXPECT_EQ(t.error(), c.error) << c.text;
    }
    // The edges of each kind are values.
    Result<LegalYears> edges = LegalYears::OfText(
        "healthRate 2019 1\nemployerSicknessRate 2019 100\nmaxHealthBase 2019 9999999999\nminimumWage 2019 0\n");
    ASSERT_TRUE(edges) << edges.error();
    EXPECT_DOUBLE_EQ(edges->Value("maxHealthBase", 2019), 9999999999);
}

TEST(LegalYears, ADamagedTableIsNamedByItsLine) {
    struct Case {
        const char* text;
        std::string error;
    } const cases[] = {
        {"a 2019 1\nb 2019/13 2\n", "Chybný řádek 2 v mz8\\ROKY.TXT"_cp},
        {"a 2019 x\n", "Chybný řádek 1 v mz8\\ROKY.TXT: hodnota \"x\" u a není částka od 0 do 9999999999"_cp},
        {"a 2019 -5\n", "Chybný řádek 1 v mz8\\ROKY.TXT: hodnota \"-5\" u a není částka od 0 do 9999999999"_cp},
        {"a 2019\n", "Chybný řádek 1 v mz8\\ROKY.TXT"_cp},
        {"a 2020 1 9\n", "Chybný řádek 1 v mz8\\ROKY.TXT"_cp},
        {"; note\na 2020 1\na 2019 2\n", "Chybný řádek 3 v mz8\\ROKY.TXT"_cp},
        {"; nothing\n\n", "Chybí zákonné hodnoty v mz8\\ROKY.TXT"_cp},
    };
    for (const Case& c : cases) {
        Result<LegalYears> t = LegalYears::OfText(c.text);
        ASSERT_FALSE(t) << c.text;
        EXPECT_EQ(t.error(), c.error) << c.text;
    }
    Result<LegalYears> ok = LegalYears::OfText("a 2019 1 ; note\nb 2020/03 2.5\n");
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(ok->Value("a", 2018, 12), 0);
    EXPECT_DOUBLE_EQ(ok->Value("b", 2020, 3), 2.5);
    EXPECT_DOUBLE_EQ(ok->Value("unknown", 2020, 3), 0);
    EXPECT_FALSE(ok->Knows("unknown"));
}

}  // namespace
}  // namespace zido
