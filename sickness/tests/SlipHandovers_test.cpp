/*
 * Checks how a slip's values land in the numbered fields of a wage line, which rule a year gets,
 * and how a new slip is filled from an employee. The line tests build a zeroed slip and a fresh
 * fake line, let one handover write into the line, and read the fields back as text. Keys are
 * compared with literals but amounts with LineFieldText of the same field, so the expected text
 * carries that field's own format.
 */
#include "sickness/SlipHandovers.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_line.h"
#include "gross/SickSlipCorrection.h"
#include "sickness/Nl2009op.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

namespace lf = line_field;

// NEMOC and KARAN share one set of keys, while OCR and MAT.D each have their own for days, total
// and calendar days. The kinds are five characters long, so OCR carries two trailing blanks.
TEST(SlipIntoLine, TheKeysFollowTheKind) {
    struct tCase {
        std::string kind, daysKey, totalKey, calendarKey;
    };
    const tCase cases[] = {{"NEMOC", "008", "230", "007"}, {"KARAN", "008", "230", "007"},
                           {"OCR  ", "015", "232", "014"}, {"MAT.D", "010", "233", "009"}};
    for (const tCase& c : cases) {
        tSickSlip2008 s{};
        s.slipNo = "0000012";
        s.kind = c.kind;
        s.fromDate = "05032008";
        s.toDate = "14032008";
        s.workingDays = Real48(8);
        s.calendarDays = Real48(10);
        s.total = Real48(2688);
        tFakeLine line;
        line.texts[lf::PairKey(1)] = "101";  // another field stays
        TakeSlipIntoLine(s, line);
        // The field holds only the days of the month: 05032008 and 14032008 give 05 and 14, hence
        // 0514.
        EXPECT_EQ(line.Text(lf::kFromTo), "0514") << c.kind;
        EXPECT_EQ(line.Text(lf::kDaysKey), c.daysKey) << c.kind;
        EXPECT_EQ(line.Text(lf::kDays), LineFieldText(lf::kDays, 8)) << c.kind;
        EXPECT_EQ(line.Text(lf::PairKey(6)), c.totalKey) << c.kind;
        EXPECT_EQ(line.Text(lf::PairAmount(6)), LineFieldText(lf::PairAmount(6), 2688)) << c.kind;
        EXPECT_EQ(line.Text(lf::PairKey(8)), c.calendarKey) << c.kind;
        EXPECT_EQ(line.Text(lf::PairAmount(8)), LineFieldText(lf::PairAmount(8), 10)) << c.kind;
        EXPECT_EQ(line.Text(lf::kSickSlip), LineFieldText(lf::kSickSlip, 12)) << c.kind;
        EXPECT_EQ(line.Text(lf::PairKey(1)), "101") << c.kind;
    }
}

// Wage type 32: the 2009 slip's days (the larger count), hours, statutory
// and above-statutory compensation; the kind decides pair 4 and the keys.
TEST(SlipIntoLine, TheSlipsFrom2009) {
    struct tCase {
        std::string kind;
        double percent;
        std::string daysKey, pair4Key, pair4Amount, totalKey, calendarKey;
    };
    // Pair 4 holds key 999 and amount 55 before the call. Finding both afterwards shows that the
    // handover left the pair untouched; a blank key with amount 0 shows that it cleared the pair.
    const std::string kept = LineFieldText(lf::PairAmount(4), 55);
    const std::string none = LineFieldText(lf::PairAmount(4), 0);
    // NEMOC at 0 percent clears pair 4, at 60 percent it leaves the pair alone, and KARAN at 30
    // percent writes key 241 with the percentage itself as the amount.
    const tCase cases[] = {
        {"NEMOC", 0, "008", "   ", none, "240", "007"},
        {"NEMOC", 60, "008", "999", kept, "240", "007"},
        {"KARAN", 30, "008", "241", LineFieldText(lf::PairAmount(4), 30), "240", "007"},
        {"OTCOV", 0, "008", "   ", none, "240", "006"},
        {"OCR  ", 0, "015", "   ", none, "232", "014"},
        {"MAT.D", 0, "010", "   ", none, "233", "009"},
    };
    for (const tCase& c : cases) {
        tSickSlip2009 s{};
        s.slipNo = "00012";
        s.kind = c.kind;
        s.fromDate = "04032026";
        s.toDate = "13032026";
        // The counts differ, so the 7 days expected below can only be the larger of the two; the
        // block after the loop has 8 against 7 and covers the other side.
        s.shiftWorkingDays14 = Real48(6);
        s.plannedWorkingDays = Real48(7);
        s.compensationHours = Real48(24);
        s.statutoryCompensation = Real48(1800);
        s.aboveStatutory = Real48(150);
        s.calendarDays = Real48(10);
        s.compensationPercent = Real48(c.percent);
        tFakeLine line;
        line.texts[lf::PairKey(4)] = "999";
        line.texts[lf::PairAmount(4)] = kept;
        TakeSlip2009IntoLine(s, line);
        EXPECT_EQ(line.Text(lf::kFromTo), "0413") << c.kind;
        EXPECT_EQ(line.Text(lf::kDaysKey), c.daysKey) << c.kind;
        EXPECT_EQ(line.Text(lf::kDays), LineFieldText(lf::kDays, 7)) << c.kind;
        EXPECT_EQ(line.Text(lf::kHoursKey), "030") << c.kind;
        EXPECT_EQ(line.Text(lf::kHours), LineFieldText(lf::kHours, 24)) << c.kind;
        EXPECT_EQ(line.Text(lf::PairKey(4)), c.pair4Key) << c.kind;
        EXPECT_EQ(line.Text(lf::PairAmount(4)), c.pair4Amount) << c.kind;
        EXPECT_EQ(line.Text(lf::PairKey(6)), c.totalKey) << c.kind;
        EXPECT_EQ(line.Text(lf::PairAmount(6)), LineFieldText(lf::PairAmount(6), 1800)) << c.kind;
        EXPECT_EQ(line.Text(lf::PairKey(7)), "140") << c.kind;
        EXPECT_EQ(line.Text(lf::PairAmount(7)), LineFieldText(lf::PairAmount(7), 150)) << c.kind;
        EXPECT_EQ(line.Text(lf::PairKey(8)), c.calendarKey) << c.kind;
        EXPECT_EQ(line.Text(lf::PairAmount(8)), LineFieldText(lf::PairAmount(8), 10)) << c.kind;
        EXPECT_EQ(line.Text(lf::kSickSlip), LineFieldText(lf::kSickSlip, 12)) << c.kind;
    }
    // The shift-plan count wins when it is the larger.
    tSickSlip2009 s{};
    s.shiftWorkingDays14 = Real48(8);
    s.plannedWorkingDays = Real48(7);
    tFakeLine line;
    TakeSlip2009IntoLine(s, line);
    EXPECT_EQ(line.Text(lf::kDays), LineFieldText(lf::kDays, 8));
}

TEST(SlipIntoLine, TheRuleOfTheProcessedYear) {
    const std::pair<std::string, std::string> cases[] = {{"2008", "Pravidlo 2009"}, {"2009", "Pravidlo 2009"},
                                                         {"2010", "Pravidlo 2010"}, {"2026", "Pravidlo 2026"},
                                                         {"2027", "Pravidlo 2009"}, {"", "Pravidlo 2009"}};
    // 2010 and 2026 have a rule of their own, while 2008, 2027 and an empty year fall back to the
    // 2009 rule instead of failing.
    for (const auto& [year, rule] : cases) EXPECT_EQ(SlipRule2009(year), rule) << year;
}

// The averages of a new slip by MZ.PAR's MZPRD: the holiday average kept per
// day or per hour; a negative daily working time counts by its size, and
// none is a day of 8 hours.
TEST(SlipIntoLine, TheNewSlipFrom2009StartsFromTheEmployee) {
    tEmployee e{};
    e.personalNo = "00001";
    e.name = "Nováková Jana"_cp;
    e.costCentre = "00100";
    e.leaveAverage = Real48(200);
    e.dailyHours = Real48(-8);
    // The average of 200 is read in two ways over a day of 8 hours. Kept per day, it is the daily
    // average and 200 / 8 = 25 the hourly one; kept per hour, it is the hourly average and 200 * 8
    // = 1600 the daily one.
    for (const bool perHour : {false, true}) {
        tSickSlip2009 s{};
        PrepareSlip2009(s, e, "03", "2026", perHour);
        EXPECT_EQ(s.personalNo.str(), "00001");
        EXPECT_EQ(s.name.str(), "Nováková Jana"_cp);
        EXPECT_EQ(s.birthNo.str(), SlipBirthNo(e));
        EXPECT_EQ(s.costCentre.str(), "00100");
        EXPECT_EQ(s.processed.str(), "032026");
        EXPECT_EQ(s.dailyHours, 8);
        EXPECT_EQ(s.dailyAverage, perHour ? 1600 : 200) << perHour;
        EXPECT_EQ(s.hourlyAverage, perHour ? 200 : 25) << perHour;
    }
    // Without a daily working time the day has 8 hours.
    e.dailyHours = Real48(0);
    // The daily hours divide the daily average, so a zero must be replaced before the division;
    // with 8 in its place 200 / 8 gives 25 again.
    tSickSlip2009 s{};
    PrepareSlip2009(s, e, "03", "2026", false);
    EXPECT_EQ(s.dailyHours, 8);
    EXPECT_EQ(s.hourlyAverage, 25);
}

}  // namespace
}  // namespace zido::testing
