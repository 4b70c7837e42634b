// The gross-wage month without its windows: the line record and its field
// table, the stage record at the opening, the legal values of the year and
// the keys gross wages refuse to book.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "gross/GrossPeriod.h"
#include "gross/SheetKeyChecks.h"
#include "gross/WageLine.h"
#include "gross/WageLineExplanation.h"
#include "services/common/fileops.h"
#include "services/common/tests/delivered_law.h"
#include "services/cp.h"
#include "services/tests/cat.h"

namespace zido {
namespace {

using zido::testing::Cat;

std::vector<tSoubField> LineFields() {
    std::vector<tSoubField> fields;
    for (const RecordField& f : kWageLineFields) fields.push_back(MakeSoubField(f));
    return fields;
}

std::string Bytes(const tWageLine& line) { return {reinterpret_cast<const char*>(&line), sizeof line}; }

TEST(WageLine, EveryFieldRoundTripsThroughTheFieldTable) {
    tWageLine line = EmptyWageLine();
    line.personalNo = "00042";
    line.wageType = 23;
    line.costCentre = "00100";
    line.fromToDays = "0115";
    line.daysKey = 3;
    line.days = 4.5L;
    line.hoursKey = 43;
    line.hours = 36.25L;
    line.rate = 152.5L;
    line.quantity = 1234.56L;
    line.percent = 12.5L;
    for (int i = 0; i < 8; ++i) line.pairs[i] = {static_cast<std::uint16_t>(101 + i), 12345.67L + i};
    line.sickSlipNo = 1234567.0L / 10;
    line.jobOrder = "Z-2026/17           ";
    line.reserve = "OCR                 ";

    std::vector<tSoubField> fields = LineFields();
    ASSERT_EQ(fields.size(), 31u);
    UnpackRecord(fields, {reinterpret_cast<const char*>(&line), sizeof line});
    EXPECT_EQ(fields[3].Value, "0115");
    EXPECT_EQ(fields[12].Value, "  12345.67");
    EXPECT_EQ(fields[1].Value, "23");
    EXPECT_EQ(fields[4].Value, "003");

    tWageLine back{};
    std::memset(static_cast<void*>(&back), 0x55, sizeof back);
    PackFields(fields, {reinterpret_cast<char*>(&back), sizeof back});
    line.sickSlipNo = 123457;  // the mask keeps whole slip numbers
    EXPECT_EQ(back.sickSlipNo, line.sickSlipNo);
    back.sickSlipNo = line.sickSlipNo;
    EXPECT_EQ(Bytes(back), Bytes(line));
    EXPECT_EQ(back.spareAmount, Real48(0));
}

TEST(WageLine, TheEmptyLineIsBlankAndTheDeletedLineIsMarked) {
    // Blanks, not the zeros the packing rule fills a "P" field with: the
    // personal number "00000" marks a deleted employee.
    const tWageLine empty = EmptyWageLine();
    EXPECT_EQ(empty.personalNo.view(), "     ");
    EXPECT_EQ(empty.costCentre.view(), "     ");
    EXPECT_EQ(empty.fromToDays.view(), "    ");
    EXPECT_EQ(empty.jobOrder.view(), std::string(20, ' '));
    EXPECT_EQ(empty.reserve.view(), std::string(20, ' '));

    const tWageLine deleted = DeletedWageLine();
    EXPECT_TRUE(IsDeletedLine(deleted));
    EXPECT_EQ(deleted.personalNo.view(), "ZRUŠ."_cpv);
    EXPECT_EQ(int{deleted.wageType}, 0);
    for (const tWagePair& p : deleted.pairs) EXPECT_EQ(p.amount, Real48(0));
    EXPECT_FALSE(IsDeletedLine(EmptyWageLine()));
}

tProcessingStage Stage(std::string_view stage, std::string_view month, std::string_view year, char step) {
    return {stage, month, year, step};
}

TEST(GrossPeriod, TheStoredStageAtTheOpening) {
    struct Case {
        const char* what;
        std::optional<tProcessingStage> stored;
        StageOpening how;
        const char* month;
        const char* year;
    } const cases[] = {
        {"a finished closing of December", Stage("NR", "12", "2025", 'P'), StageOpening::MovedOn, "01", "2026"},
        {"a finished closing of March", Stage("NR", "03", "2026", 'P'), StageOpening::MovedOn, "04", "2026"},
        {"gross wages under way", Stage("HM", "05", "2026", '0'), StageOpening::AsStored, "05", "2026"},
        {"net wages under way", Stage("CM", "05", "2026", 'D'), StageOpening::AsStored, "05", "2026"},
        {"net wages finished", Stage("CM", "05", "2026", '0'), StageOpening::AsStored, "05", "2026"},
        {"an unfinished closing", Stage("NR", "11", "2025", 'K'), StageOpening::ClosingUnfinished, "11", "2025"},
        {"a missing file", std::nullopt, StageOpening::Created, "01", nullptr},
    };
    for (const Case& c : cases) {
        const tOpenedStage o = OpenStage(c.stored);
        EXPECT_EQ(o.how, c.how) << c.what;
        EXPECT_EQ(o.stage.month.str(), c.month) << c.what;
        if (c.year) {
            EXPECT_EQ(o.stage.year.str(), c.year) << c.what;
        }
        // The stage and its step are the stored ones until the opening ends.
        if (c.stored) {
            EXPECT_EQ(o.stage.stage, c.stored->stage) << c.what;
            EXPECT_EQ(o.stage.step, c.stored->step) << c.what;
        }
    }
    const tOpenedStage created = OpenStage(std::nullopt);
    EXPECT_EQ(created.stage.stage.str(), "CM");
    EXPECT_EQ(created.stage.step, '0');
    EXPECT_EQ(created.stage.year.str().substr(0, 2), "20");
}

TEST(GrossPeriod, MonthLengthsAndTheProtocolLine) {
    EXPECT_EQ(DaysOfMonth(2, 2028), 29);
    EXPECT_EQ(DaysOfMonth(2, 2027), 28);
    EXPECT_EQ(DaysOfMonth(2, 2100), 28);
    EXPECT_EQ(DaysOfMonth(2, 2000), 29);
    EXPECT_EQ(DaysOfMonth(4, 2026), 30);
    EXPECT_EQ(DaysOfMonth(13, 2026), 0);
    EXPECT_EQ(PeriodProtocolLine("03", "2026", 22, 1), "Období : 03/2026, prac.d.= 22, sv.= 1"_cp);
}

const LegalYears& Delivered() { return testing::DeliveredLegalTable(); }

TEST(GrossPeriod, TheLegalValuesOfTheMonth) {
    using C = tGrossYearConstants;
    struct Case {
        int year, month;
        long double sickness;  // the company's "% odv.nem.poj."
        long double C::*value;
        long double expected;
    } const cases[] = {
        {2019, 6, 2.3L, &C::monthSmallScaleLimit, 3000},
        {2019, 4, 2.3L, &C::monthSmallScaleLimit, 2500},
        {2019, 6, 2.3L, &C::periodSmallScaleLimit, 3000},
        {2019, 6, 2.3L, &C::employerSocialRate, 0.25L},
        {2019, 6, 3.3L, &C::employerSocialRate, 0.26L},
        // The higher sickness scheme from July 2019: 25.8 % (premium act
        // 589/1992 Sb. § 7).
        {2019, 7, 3.1L, &C::employerSocialRate, 0.258L},
        {2019, 7, 2.1L, &C::employerSocialRate, 0.248L},
        {2019, 7, 2.3L, &C::employerSocialRate, 0.248L},
        {2010, 6, 3.3L, &C::employerSocialRate, 0.25L},
        {2008, 1, 2.3L, &C::employerSocialRate, 0.26L},
        {2013, 7, 2.3L, &C::periodMinimumWage, 8000},
        {2013, 8, 2.3L, &C::periodMinimumWage, 8500},
        {2025, 11, 2.3L, &C::seizureBase, 19540},
        {2025, 12, 2.3L, &C::seizureBase, 14101.5L},
        {2025, 12, 2.3L, &C::seizureDependantAmount, 3525.375L},
        {2025, 12, 2.3L, &C::seizureThresholdBase, 16590},
        {2025, 11, 2.3L, &C::seizureDependantAmount, 0},
        {2024, 3, 2.3L, &C::monthSmallScaleLimit, 4000},
        {2024, 3, 2.3L, &C::taxBonusCap, 9999999999.0L},
        {2024, 3, 2.3L, &C::employeeSocialRate, 0.071L},
        {2012, 5, 2.3L, &C::maxHealthBase, 1809864},
        {2012, 5, 2.3L, &C::maxSocialBase, 1206576},
        {2013, 5, 2.3L, &C::maxHealthBase, 9999999999.0L},
        {2024, 6, 2.3L, &C::periodAgreementLimit, 10000},
        // A quarter of the average wage from July 2024 (act 187/2006 Sb. § 7a
        // as amended by act 349/2023 Sb.): insured from 10 500.
        {2024, 12, 2.3L, &C::periodAgreementLimit, 10499},
        {2026, 1, 2.3L, &C::periodAgreementLimit, 11999},
        {2011, 1, 2.3L, &C::specialEmployerRate, 0.215L},
        {2025, 1, 2.3L, &C::agreementInsuranceLimit, 4500},
        {2019, 6, 2.3L, &C::seizureFactor, 2},
        {2023, 6, 2.3L, &C::solidarityLimit, 161296},
        {2010, 6, 2.3L, &C::childCredit, 967},
        {2017, 6, 2.3L, &C::contributionExemptLimit, 50000},
        {2011, 12, 2.3L, &C::agreementHourLimit, 150},
        {2012, 1, 2.3L, &C::agreementHourLimit, 300},
        {2026, 3, 2.3L, &C::healthInsuranceRate, 0.135L},
        // A year after the table keeps the last year's values, never zeros.
        {2027, 3, 2.3L, &C::periodMinimumWage, 22400},
        {2027, 3, 2.3L, &C::maxSocialBase, 2350416},
        {2027, 3, 2.3L, &C::employerSocialRate, 0.248L},
        {2027, 3, 2.3L, &C::seizureBase, 14101.5L},
    };
    for (const Case& c : cases) {
        const C values = GrossYearConstants(Delivered(), c.year, c.month, c.sickness);
        EXPECT_NEAR(static_cast<double>(values.*c.value), static_cast<double>(c.expected), 1e-9)
            << c.year << "/" << c.month << " sickness " << static_cast<double>(c.sickness);
    }
}

TEST(SheetKeys, WhatGrossWagesRefuseToBook) {
    const std::string summary = "Součtový klíč nelze takto vykazovat !"_cp;
    const std::string reserved = "Klíč je rezervován pro penzijní přip.nebo životní poj.."_cp;
    const std::string deduction = "Srážky nelze vykazovat tímto programem."_cp;
    struct Case {
        int key;
        std::string refusal;
    } const cases[] = {
        {201, summary}, {180, summary},   {280, summary},   {400, summary},    {385, summary},
        {219, reserved}, {178, reserved}, {281, deduction}, {399, deduction},  {279, ""},
        {101, ""},      {1, ""},          {177, ""},        {220, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BookableKeyRefusal(c.key), c.refusal) << c.key;
}

// A key's name in the panel: "K" and the key in three digits, padded to 24.
std::string Name(int key) {
    std::string n = Cat("K", key);
    n.resize(24, ' ');
    return n;
}

TEST(WageLineExplanation, ThePanelOfEachWageType) {
    struct Case {
        int type;
        std::map<int, std::string> fields;  // the texts of the fields that are not blank
        std::size_t lines;
        int line;              // the line checked, from 0
        std::string expected;  // its text
    } const cases[] = {
        {5, {{6, "  21.0"}}, 8, 7, Name(119) + " Kč"_cp},
        {6, {}, 7, 6, Name(102) + " Kč"_cp},
        {12, {{12, "101"}, {13, "  15000.00"}}, 5, 2, Name(101) + "  15000.00 Kč"_cp},
        {18, {{5, "001"}, {8, "   8.00"}, {16, "102"}, {17, "     500.00"}}, 2, 1, Name(102) + "     500.00 Kč"_cp},
        {19, {{6, "   2.0"}, {7, "002"}, {8, "  16.00"}}, 1, 0, Name(2) + "  16.00"},
        {37, {{10, "    65.22"}, {26, "170"}}, 3, 2, "Počet měsíců x koeficient 3x 21.74"_cp},
        {16, {{31, "339:  783          0"}}, 3, 1, "Dopl.zdrav.poj.-klíč: 339:   783 Kč"_cp},
        {16, {{31, "339:  783     1    "}}, 3, 2, "Firma proplatí :  ANO"_cp},
        {22, {{5, "012"}, {6, "   1.0"}}, 2, 0, Name(12) + "   1.0"},
        {38, {}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const PanelSource source{[&](int f) {
                                     const auto it = c.fields.find(f);
                                     return it == c.fields.end() ? std::string() : it->second;
                                 },
                                 Name};
        const std::vector<std::string> lines = ExplanationPanel(c.type, source);
        ASSERT_EQ(lines.size(), c.lines) << "type " << c.type;
        if (c.lines > 0) {
            EXPECT_EQ(lines[c.line], c.expected) << "type " << c.type;
        }
    }
    for (int type : {0, 33, 35, 36, 41, 90}) EXPECT_FALSE(HasExplanation(type)) << type;
    EXPECT_TRUE(HasExplanation(38));
}

TEST(WageLineExplanation, TheDefaultKeysOfTheWageTypes) {
    using Keys = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(DefaultKeys(5, false, LeaveChoice::None),
              (Keys{{5, "001"}, {7, "002"}, {12, "101"}, {14, "131"}, {16, "102"}, {18, "119"}}));
    EXPECT_EQ(DefaultKeys(22, false, LeaveChoice::Unpaid), (Keys{{5, "012"}, {7, "046"}}));
    EXPECT_EQ(DefaultKeys(22, false, LeaveChoice::Paid), (Keys{{5, "012"}, {7, "047"}}));
    EXPECT_EQ(DefaultKeys(22, false, LeaveChoice::None), (Keys{{5, "012"}}));
    EXPECT_EQ(DefaultKeys(14, false, LeaveChoice::None), (Keys{{5, "005"}, {7, "021"}, {24, "155"}}));
    EXPECT_EQ(DefaultKeys(4, false, LeaveChoice::None), (Keys{{26, "034"}, {18, "129"}}));
    EXPECT_EQ(DefaultKeys(8, true, LeaveChoice::None),
              (Keys{{5, "001"}, {7, "002"}, {12, "101"}, {14, "131"}, {16, "102"}, {12, "116"}, {26, "032"}}));
    EXPECT_TRUE(DefaultKeys(38, false, LeaveChoice::None).empty());
    EXPECT_TRUE(DefaultKeys(19, false, LeaveChoice::None).empty());
}

// The panel of a line's results stands at column 50 where the screen shows
// it whole there; on a narrower terminal it moves left as far as it must,
// never onto the captions and boxes beside it (here up to column 40), and
// "VÝSLEDEK:" stays one column left of it.
TEST(WageLineExplanation, ThePanelStandsWholeOnANarrowScreen) {
    const struct {
        int screenCols, column;
    } cases[] = {{200, 50}, {92, 50}, {91, 49}, {80, 41}, {60, 41}};
    for (const auto& c : cases) EXPECT_EQ(PanelColumnFor(c.screenCols, 41), c.column) << c.screenCols;
    EXPECT_EQ(PanelHeading(), PanelHeading(kPanelColumn));
    EXPECT_EQ(PanelHeading(38).find("VÝSLEDEK:"_cp), 37u);
    EXPECT_EQ(PanelHeading().find("VÝSLEDEK:"_cp), 49u);
}

}  // namespace
}  // namespace zido
