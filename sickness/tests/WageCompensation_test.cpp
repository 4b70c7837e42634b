// The wage compensation of the slips from 2009, computed by hand from the
// Labour Code (act 262/2006 Sb., sections 192 and 193) with the reduction
// limits of each year (daily limits of act 187/2006 Sb., section 21, times
// 0.175), the 21 employer days of act 347/2010 Sb. for incapacities arising
// in 2011 to 2013, the waiting days abolished by act 32/2019 Sb. for
// incapacities arising from 1 July 2019, and the isolation supplement of act
// 39/2021 Sb.
#include "sickness/WageCompensation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "services/common/fileops.h"
#include "services/cp.h"
#include "sickness/tests/slip_calendar.h"

namespace zido {
namespace {

const LegalYears& Table() {
    static const LegalYears table = [] {
        std::string text;
        EXPECT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text), 0);
        Result<LegalYears> t = LegalYears::OfText(text);
        EXPECT_TRUE(t) << t.status().error();
        return t ? *t : LegalYears{};
    }();
    return table;
}

tSickSlip2009 CompensationSlip(std::string kind, std::string from, std::string to, double prior = 0, double priorWorking = 0,
                   double hourlyAverage = 0, double dailyHours = 8) {
    tSickSlip2009 s{};
    s.kind = kind;
    s.fromDate = from;
    s.toDate = to;
    s.continuedDays = prior;
    s.continuedWorkingDays = priorWorking;
    s.hourlyAverage = hourlyAverage;
    s.dailyHours = dailyHours;
    return s;
}

// The whole computation the editor runs when the dates are confirmed.
tSickSlip2009 Computed(tSickSlip2009 s) {
    const tWageCompensationLaw law = CompensationLaw(Table(), s);
    const tSlipDays days = ComputeSlipDays(s, 3, Calendar(), law);
    ApplyReductionLimits(s, law, days.quarantineWaitingDays);
    ComputeExtraCompensation(s);
    return s;
}

TEST(WageCompensationLaw, TheHourlyLimitsOfEveryYearAreTheDailyLimitsTimesSevenEighths) {
    // The daily reduction limits announced for each year (act 187/2006 Sb.,
    // section 21); the hourly limits of the Labour Code, section 192, are
    // these times 0.175, rounded to hellers.
    struct tYear {
        int year;
        double d1, d2, d3, h1, h2, h3;
    };
    const tYear years[] = {
        {2009, 786, 1178, 2356, 137.55, 206.15, 412.30},  {2010, 791, 1186, 2371, 138.43, 207.55, 414.93},
        {2011, 825, 1237, 2474, 144.38, 216.48, 432.95},  {2012, 838, 1257, 2514, 146.65, 219.98, 439.95},
        {2013, 863, 1295, 2589, 151.03, 226.63, 453.08},  {2014, 865, 1298, 2595, 151.38, 227.15, 454.13},
        {2015, 888, 1331, 2662, 155.40, 232.93, 465.85},  {2016, 901, 1351, 2701, 157.68, 236.43, 472.68},
        {2017, 942, 1412, 2824, 164.85, 247.10, 494.20},  {2018, 1000, 1499, 2998, 175.00, 262.33, 524.65},
        {2019, 1090, 1635, 3270, 190.75, 286.13, 572.25}, {2020, 1162, 1742, 3484, 203.35, 304.85, 609.70},
        {2021, 1182, 1773, 3545, 206.85, 310.28, 620.38}, {2022, 1298, 1946, 3892, 227.15, 340.55, 681.10},
        {2023, 1345, 2017, 4033, 235.38, 352.98, 705.78}, {2024, 1466, 2199, 4397, 256.55, 384.83, 769.48},
        {2025, 1552, 2328, 4656, 271.60, 407.40, 814.80}, {2026, 1633, 2449, 4897, 285.78, 428.58, 856.98},
    };
    const auto hourly = [](double daily) { return std::round(daily * 0.175 * 100 + 1e-6) / 100; };
    for (const tYear& y : years) {
        const tWageCompensationLaw law = CompensationLaw(Table(), CompensationSlip("NEMOC", "1503" + std::to_string(y.year), ""));
        EXPECT_DOUBLE_EQ(law.limit1, y.h1) << y.year;
        EXPECT_DOUBLE_EQ(law.limit2, y.h2) << y.year;
        EXPECT_DOUBLE_EQ(law.limit3, y.h3) << y.year;
        EXPECT_DOUBLE_EQ(hourly(y.d1), y.h1) << y.year;
        EXPECT_DOUBLE_EQ(hourly(y.d2), y.h2) << y.year;
        EXPECT_DOUBLE_EQ(hourly(y.d3), y.h3) << y.year;
        EXPECT_EQ(law.pastLastYear, "") << y.year;
    }
}

TEST(WageCompensationLaw, TheDaysAndRatesOfTheDayTheIncapacityArose) {
    struct tCase {
        std::string from;
        double prior;
        int employerDays, waitingDays;
        double limit1, quarantineRate;
    };
    const tCase cases[] = {
        {"02022009", 0, 14, 3, 137.55, 0.25},
        {"01022010", 0, 14, 3, 138.43, 0.6},
        {"10012011", 0, 21, 3, 144.38, 0.6},
        // Arose on 31 December 2010: the law of 2010 after New Year.
        {"03012011", 3, 14, 3, 138.43, 0.6},
        // The first three days of a quarantine at 25 % in 2012 and 2013
        // (Labour Code 262/2006 Sb. § 192(2) as in force from 1.1.2012 to
        // 31.12.2013).
        {"15062012", 0, 21, 3, 146.65, 0.25},
        {"10012013", 0, 21, 3, 151.03, 0.25},
        // Arose on 31 December 2013: 21 days, the limits and the quarantine
        // rate of 2013 in 2014.
        {"02012014", 2, 21, 3, 151.03, 0.25},
        {"01012014", 0, 14, 3, 151.38, 0.6},
        {"28062019", 0, 14, 3, 190.75, 0.6},
        {"01072019", 0, 14, 0, 190.75, 0.6},
        // Arose on 30 June 2019: still the waiting days of the old law.
        {"02072019", 2, 14, 3, 190.75, 0.6},
        {"05012026", 0, 14, 0, 285.78, 0.6},
    };
    for (const tCase& c : cases) {
        const tWageCompensationLaw law = CompensationLaw(Table(), CompensationSlip("NEMOC", c.from, "", c.prior));
        EXPECT_EQ(law.employerDays, c.employerDays) << c.from;
        EXPECT_EQ(law.waitingDays, c.waitingDays) << c.from;
        EXPECT_DOUBLE_EQ(law.limit1, c.limit1) << c.from;
        EXPECT_DOUBLE_EQ(law.rate, 0.6) << c.from;
        EXPECT_DOUBLE_EQ(law.quarantineRate, c.quarantineRate) << c.from;
    }
}

TEST(WageCompensationLaw, AYearPastTheTableKeepsTheLastValuesAndSaysSo) {
    const tWageCompensationLaw law = CompensationLaw(Table(), CompensationSlip("NEMOC", "04012100", ""));
    EXPECT_DOUBLE_EQ(law.limit3, 856.98);
    EXPECT_EQ(law.employerDays, 14);
    EXPECT_NE(law.pastLastYear, "");
}

TEST(WageCompensation, WholeSlipsComputedByHand) {
    struct tCase {
        std::string name;
        tSickSlip2009 slip;
        double calendarDays, plannedWorkingDays, scheduled, waiting, compensated, hours;
        std::string officeFrom;
        double reduced, statutory;
        std::string note1;
    };
    const tCase cases[] = {
        // 2018: three waiting days; 300 lies between L2 262.33 and L3 524.65:
        // 175 x 0.9 + 87.33 x 0.6 + 37.67 x 0.3 = 221.199; 56 h x 0.6 = 7 432.29.
        {"2018 waiting days", CompensationSlip("NEMOC", "05032018", "16032018", 0, 0, 300), 12, 10, 10, 3, 7, 56, "        ",
         221.20, 7433, "56.00 * 221.20 * 0.6"},
        // 2024: between L2 and L3: 230.895 + 76.968 + 34.551 = 342.414;
        // 80 h x 342.414 x 0.6 = 16 435.87. The office pays from day 15.
        {"2024 between L2 and L3", CompensationSlip("NEMOC", "04032024", "22032024", 0, 0, 500), 19, 15, 10, 0, 10, 80, "18032024",
         342.41, 16436, "80.00 * 342.41 * 0.6"},
        // 2025: below L1 271.60: 200 x 0.9 = 180; 1 and 8 May are holidays on
        // weekdays and count as working days: 7 x 7.5 h x 180 x 0.6 = 5 670.
        {"2025 below L1", CompensationSlip("NEMOC", "01052025", "10052025", 0, 0, 200, 7.5), 10, 7, 7, 0, 7, 52.5, "        ",
         180, 5670, "52.50 * 180.00 * 0.6"},
        // 2026: above L3 856.98: 257.202 + 85.68 + 128.52 = 471.402;
        // 80 h x 471.402 x 0.6 = 22 627.30.
        {"2026 above L3", CompensationSlip("NEMOC", "12012026", "30012026", 0, 0, 1000), 19, 15, 10, 0, 10, 80, "26012026", 471.40,
         22628, "80.00 * 471.40 * 0.6"},
        // 2019: the slip from 1 July has no waiting days; 5 July is a holiday
        // on a Friday.
        {"2019 from July", CompensationSlip("NEMOC", "01072019", "05072019", 0, 0, 190), 5, 5, 5, 0, 5, 40, "        ", 171,
         4104, "40.00 * 171.00 * 0.6"},
        {"2019 June", CompensationSlip("NEMOC", "28062019", "05072019", 0, 0, 190), 8, 6, 6, 3, 3, 24, "        ", 171,
         2463, "24.00 * 171.00 * 0.6"},
        // 2011: 21 employer days for an incapacity that arose in 2011.
        {"2011 21 days", CompensationSlip("NEMOC", "10012011", "06022011", 0, 0, 100), 28, 20, 15, 3, 12, 96, "31012011", 90,
         5184, "96.00 * 90.00 * 0.6"},
        // Ten days continuing ten (N = 14): the office pays from the fifth day.
        {"continued", CompensationSlip("NEMOC", "14102024", "23102024", 10, 8, 200), 10, 8, 4, 0, 4, 32, "18102024", 180, 3456,
         "32.00 * 180.00 * 0.6"},
        // Two earlier working days give one waiting day, three give none.
        {"two earlier", CompensationSlip("NEMOC", "08012018", "12012018", 4, 2, 100), 5, 5, 5, 1, 4, 32, "        ", 90, 1728,
         "32.00 * 90.00 * 0.6"},
        {"three earlier", CompensationSlip("NEMOC", "08012018", "12012018", 4, 3, 100), 5, 5, 5, 0, 5, 40, "        ", 90, 2160,
         "40.00 * 90.00 * 0.6"},
        // More earlier days than the employer pays: the office pays from the
        // first day, nothing for the employer.
        {"past the employer's days", CompensationSlip("NEMOC", "01042024", "05042024", 20, 15, 200), 5, 5, 0, 0, 0, 0, "01042024",
         180, 0, "0.00 * 180.00 * 0.6"},
        // 2009 quarantine: its 3 waiting days at 25 %: 24 h x 90 x 0.25 +
        // 56 h x 90 x 0.6 = 540 + 3 024.
        {"2009 quarantine", CompensationSlip("KARAN", "02022009", "13022009", 0, 0, 100), 12, 10, 10, 0, 10, 80, "        ", 90,
         3564, "24.00 * 90.00* 0.25 + 56.00 * 90.00 * 0.6"},
        {"2010 quarantine", CompensationSlip("KARAN", "01022010", "12022010", 0, 0, 100), 12, 10, 10, 0, 10, 80, "        ", 90,
         4320, "80.00*90.00*0.6"},
        // 2012 and 2013: the first three working days of a quarantine at 25 %
        // again (Labour Code 262/2006 Sb. § 192(2) as in force from 1.1.2012
        // to 31.12.2013).
        {"2012 quarantine", CompensationSlip("KARAN", "06022012", "17022012", 0, 0, 100), 12, 10, 10, 0, 10, 80, "        ", 90,
         3564, "24.00 * 90.00* 0.25 + 56.00 * 90.00 * 0.6"},
        {"2013 quarantine", CompensationSlip("KARAN", "04022013", "15022013", 0, 0, 100), 12, 10, 10, 0, 10, 80, "        ", 90,
         3564, "24.00 * 90.00* 0.25 + 56.00 * 90.00 * 0.6"},
        {"2014 quarantine", CompensationSlip("KARAN", "03022014", "14022014", 0, 0, 100), 12, 10, 10, 0, 10, 80, "        ", 90,
         4320, "80.00*90.00*0.6"},
        // From July 2019 every day at 60 % (act 32/2019 Sb.).
        {"2019 quarantine from July", CompensationSlip("KARAN", "01072019", "05072019", 0, 0, 100), 5, 5, 5, 0, 5, 40, "        ",
         90, 2160, "40.00*90.00*0.6"},
    };
    for (const tCase& c : cases) {
        const tSickSlip2009 s = Computed(c.slip);
        EXPECT_EQ(s.calendarDays, c.calendarDays) << c.name;
        EXPECT_EQ(s.plannedWorkingDays, c.plannedWorkingDays) << c.name;
        EXPECT_EQ(s.shiftWorkingDays14, c.scheduled) << c.name;
        EXPECT_EQ(s.unpaidWorkingDays, c.waiting) << c.name;
        EXPECT_EQ(s.compensatedWorkingDays, c.compensated) << c.name;
        EXPECT_EQ(s.compensationHours, c.hours) << c.name;
        EXPECT_EQ(s.officePaysFrom.str(), c.officeFrom) << c.name;
        EXPECT_NEAR(s.reducedHourlyAverage, c.reduced, 1e-9) << c.name;
        EXPECT_EQ(s.statutoryCompensation, c.statutory) << c.name;
        EXPECT_EQ(s.aboveStatutory, 0) << c.name;
        EXPECT_EQ(s.total, c.statutory) << c.name;
        EXPECT_EQ(s.note1.str(), c.note1) << c.name;
    }
}

TEST(WageCompensation, TheBandEdgesAndTheRoundingUp) {
    struct tCase {
        double average, hours;
        double reduced;  // as the field shows it
        double statutory;
    };
    // 2024: L1 256.55, L2 384.83, L3 769.48.
    const tCase cases[] = {
        {256.55, 10, 230.90, 1386},          // a = L1: 10 x 138.537 = 1 385.37
        {384.83, 10, 307.86, 1848},          // a = L2
        {769.48, 10, 423.26, 2540},          // a = L3: 2 539.548
        {5000, 10, 423.26, 2540},            // above L3 as at L3
    };
    for (const tCase& c : cases) {
        tSickSlip2009 s = CompensationSlip("NEMOC", "04032024", "04032024", 0, 0, c.average);
        s.compensationHours = c.hours;
        ApplyReductionLimits(s, CompensationLaw(Table(), s), 0);
        EXPECT_NEAR(s.reducedHourlyAverage, c.reduced, 1e-9) << c.average;
        EXPECT_EQ(s.statutoryCompensation, c.statutory) << c.average;
    }
    // The compensation is rounded up to whole crowns: any fraction lifts it,
    // a whole amount stays.
    tWageCompensationLaw unit{.limit1 = 1e9, .limit2 = 1e9, .limit3 = 1e9, .band1Rate = 1, .rate = 1, .pastLastYear = {}};
    const std::pair<double, double> rounding[] = {{1000.005, 1001}, {1000.02, 1001}, {1000, 1000}, {999.999, 1000}};
    for (const auto& [amount, crowns] : rounding) {
        tSickSlip2009 s = CompensationSlip("NEMOC", "04032024", "04032024", 0, 0, amount);
        s.compensationHours = 1;
        s.limit1 = s.limit2 = s.limit3 = 1e9;
        ComputeWageCompensation(s, unit, 0);
        EXPECT_EQ(s.statutoryCompensation, crowns) << amount;
    }
}

TEST(WageCompensation, BenefitKindsAndCorrectionsGetNoCompensation) {
    for (const char* kind : {"MAT.D", "OCR  ", "OTCOV", "DLOOS", "VYR.P"}) {
        tSickSlip2009 s = CompensationSlip(kind, "04032024", "22032024", 0, 0, 300);
        s.shiftWorkingDays14 = 5;
        s.compensatedWorkingDays = 5;
        s.compensationHours = 40;
        s.officePaysFrom = "11032024";
        s.paidHours = 40;
        s.hourlyAverageUsed = 300;
        s.compensationPercent = 100;
        ComputeSlipDays(s, 3, Calendar(), CompensationLaw(Table(), s));
        ComputeExtraCompensation(s);
        EXPECT_EQ(s.calendarDays, 19) << kind;
        EXPECT_EQ(s.shiftWorkingDays14, 0) << kind;
        EXPECT_EQ(s.compensatedWorkingDays, 0) << kind;
        EXPECT_EQ(s.compensationHours, 0) << kind;
        EXPECT_EQ(s.officePaysFrom.str(), "        ") << kind;
        EXPECT_EQ(s.total, 0) << kind;
    }
    tSickSlip2009 correction = CompensationSlip("OPRAV", "04032024", "22032024");
    correction.compensatedWorkingDays = 3;
    correction.compensationHours = 24;
    ComputeSlipDays(correction, 3, Calendar(), CompensationLaw(Table(), correction));
    EXPECT_EQ(correction.calendarDays, 19);
    EXPECT_EQ(correction.compensatedWorkingDays, 3);
    EXPECT_EQ(correction.compensationHours, 24);
}

TEST(WageCompensation, TheShiftScheduleMayLowerTheDaysAndMoreHoursMayBeTyped) {
    tSickSlip2009 s = Computed(CompensationSlip("NEMOC", "04032024", "22032024", 0, 0, 500));
    const tWageCompensationLaw law = CompensationLaw(Table(), s);
    s.shiftWorkingDays14 = 6;  // typed into field 15
    ComputeSlipDays(s, 15, Calendar(), law);
    EXPECT_EQ(s.shiftWorkingDays14, 6);
    EXPECT_EQ(s.compensatedWorkingDays, 6);
    EXPECT_EQ(s.compensationHours, 48);
    s.compensationHours = 50;  // typed: more hours stay
    ComputeSlipDays(s, 18, Calendar(), law);
    EXPECT_EQ(s.compensationHours, 50);
    s.compensationHours = 30;  // fewer do not
    ComputeSlipDays(s, 18, Calendar(), law);
    EXPECT_EQ(s.compensationHours, 48);
    s.shiftWorkingDays14 = 12;  // above the calendar's ten
    ComputeSlipDays(s, 15, Calendar(), law);
    EXPECT_EQ(s.shiftWorkingDays14, 10);
    s.shiftWorkingDays14 = 6;
    ComputeSlipDays(s, 8, Calendar(), law);  // new dates: the calendar's days again
    EXPECT_EQ(s.shiftWorkingDays14, 10);
}

TEST(WageCompensation, TheAboveStatutoryCompensation) {
    struct tCase {
        double paidDays, paidHours, used, percent;
        double extra, total;
    };
    // The 2018 slip: statutory 7 433.
    const tCase cases[] = {
        {0, 0, 0, 0, 0, 7433},
        {7, 56, 300, 100, 16800 - 7433, 16800},
        {7, 56, 300, 80.5, 13524 - 7433, 13524},  // 13 524.00
        {7, 56, 221.2, 50, 0, 7433},              // below the statutory one
    };
    for (const tCase& c : cases) {
        tSickSlip2009 s = CompensationSlip("NEMOC", "05032018", "16032018", 0, 0, 300);
        s.paidDays = c.paidDays;
        s.paidHours = c.paidHours;
        s.hourlyAverageUsed = c.used;
        s.compensationPercent = c.percent;
        s = Computed(s);
        EXPECT_EQ(s.statutoryCompensation, 7433);
        EXPECT_EQ(s.aboveStatutory, c.extra) << c.percent;
        EXPECT_EQ(s.total, c.total) << c.percent;
    }
}

TEST(WageCompensation, TheChecksOfTheAboveStatutoryFields) {
    const tSickSlip2009 base = Computed(CompensationSlip("NEMOC", "05032018", "16032018", 0, 0, 300));  // 10 scheduled, 7 paid
    struct tDays {
        double typed, kept, hours;
        std::string message;
    };
    const tDays days[] = {
        {12, 10, 80, "Nemůžete proplatit víc prac.dní než přísluší podle rozpisu směn"_cp},
        {5, 7, 56, "Nemůžete proplatit míň prac.dní než přísluší ze zákona"_cp},
        {8, 8, 64, ""},
        {0, 0, 0, ""},
    };
    for (const tDays& d : days) {
        tSickSlip2009 s = base;
        s.paidDays = d.typed;
        EXPECT_EQ(CheckPaidDays(s), d.message) << d.typed;
        EXPECT_EQ(s.paidDays, d.kept) << d.typed;
        EXPECT_EQ(s.paidHours, d.hours) << d.typed;
    }
    struct tAverage {
        double typed, kept;
        std::string message;
    };
    const tAverage averages[] = {
        {400, 300, "Nemůžete použít vyšší hodinový průměr než 300.00 CZK"_cp},
        {200, 221.2, "Nemůžete použít nižší hodinový průměr než je redukovaný průměr dle zákona"_cp},
        {250, 250, ""},
        {0, 0, ""},
    };
    for (const tAverage& a : averages) {
        tSickSlip2009 s = base;
        s.hourlyAverageUsed = a.typed;
        EXPECT_EQ(CheckUsedHourlyAverage(s, "CZK"), a.message) << a.typed;
        EXPECT_NEAR(s.hourlyAverageUsed, a.kept, 1e-9) << a.typed;
    }
    tSickSlip2009 none = base;
    none.compensationHours = 0;
    none.hourlyAverageUsed = 400;
    EXPECT_EQ(CheckUsedHourlyAverage(none, "CZK"), "");
    tSickSlip2009 percent = base;
    percent.compensationPercent = 120;
    EXPECT_EQ(CheckCompensationPercent(percent), "Procento může být max.100"_cp);
    EXPECT_EQ(percent.compensationPercent, 100);
    percent.compensationPercent = 100;
    EXPECT_EQ(CheckCompensationPercent(percent), "");
}

TEST(IsolationSupplement, TheQuestionOnlyInTheMonthsOfTheSupplement) {
    struct tCase {
        std::string kind, from, to;
        bool asked;
    };
    const tCase cases[] = {
        {"KARAN", "01042021", "20042021", true},  {"KARAN", "30062021", "10072021", true},
        {"KARAN", "01072021", "20072021", false}, {"KARAN", "01122021", "22122021", false},
        {"KARAN", "01122021", "23122021", true},  {"KARAN", "15022022", "25022022", true},
        {"KARAN", "01032022", "10032022", false}, {"NEMOC", "01042021", "20042021", false},
        {"KARAN", "15022021", "25022021", false},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(IsolationQuestionApplies(Table(), CompensationSlip(c.kind, c.from, c.to)), c.asked) << c.from << "-" << c.to;
}

TEST(IsolationSupplement, FourteenDaysCappedByNinetyPerCentOfTheEarnings) {
    struct tCase {
        double average, statutory, supplement, ninety;
        std::string note2;
    };
    // 1 to 20 April 2021: 20 calendar days; 2 and 5 April are holidays:
    // 10 working days, 80 hours.
    const tCase cases[] = {
        // 14 x 370 = 5 180; 8 640 + 5 180 below 14 400.
        {200, 8640, 5180, 14400, "nahr.90%: 80.0*200.00* 0,9=14400 Kč přípl=5180 Kč"_cp},
        // 6 480 + 5 180 above 10 800: the supplement is 4 320.
        {150, 6480, 4320, 10800, "nahr.90%: 80.0*150.00* 0,9=10800 Kč přípl=4320 Kč"_cp},
    };
    for (const tCase& c : cases) {
        tSickSlip2009 s = Computed(CompensationSlip("KARAN", "01042021", "20042021", 0, 0, c.average));
        EXPECT_EQ(s.compensatedWorkingDays, 10);
        EXPECT_EQ(s.statutoryCompensation, c.statutory);
        ClearIsolationSupplement(s);
        const tIsolationResult r = ApplyIsolationSupplement(Table(), s);
        EXPECT_EQ(r.message, "");
        EXPECT_EQ(r.supplement, c.supplement) << c.average;
        EXPECT_EQ(r.ninetyPercent, c.ninety) << c.average;
        EXPECT_EQ(s.compensationPercent, c.supplement) << c.average;
        std::string note = c.note2;
        note.resize(50, ' ');
        EXPECT_EQ(s.note2.str(), note);
    }
    // Ten days continuing ten: four of the first fourteen are left.
    tSickSlip2009 continued = Computed(CompensationSlip("KARAN", "12042021", "21042021", 10, 6, 200));
    EXPECT_EQ(ApplyIsolationSupplement(Table(), continued).supplement, 4 * 370);
    // A continued quarantine from before the supplement starts on 5 March.
    tSickSlip2009 early = Computed(CompensationSlip("KARAN", "02032021", "12032021", 3, 1, 200));
    const tIsolationResult moved = ApplyIsolationSupplement(Table(), early);
    EXPECT_NE(moved.message, "");
    EXPECT_EQ(moved.supplement, 0);
    EXPECT_EQ(early.fromDate.str(), "05032021");
}

}  // namespace
}  // namespace zido
