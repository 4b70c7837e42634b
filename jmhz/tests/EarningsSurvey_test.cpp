// The earnings survey: the line of each employee (who is reported, the
// codes, the hours and amounts) byte for byte, the employer's sums and
// line, the periods, and the run over a data folder for quarter II, with
// the runs that stop and leave the last run's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

#include "jmhz/EarningsSurvey.h"
#include "jmhz/tests/jmhz_fixture.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/journal.h"
#include "services/common/scramble.h"
#include "social/tests/kill_fixture.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"

namespace zido::testing {
namespace {

// Checks the survey at three levels: the sum of two amounts, the step for one employee, and a
// whole run over files. SurveyEmployee, Settings and LinePieces describe a base employee and the
// line he must give, and the line cases state just what differs from him. SurveyEmployeeStep adds
// a reported employee to a SurveySums, which PutSurveySums then moves into the employer's record.
// EarningsSurveyRun adds the input files, which must be on disk before RunEarningsSurvey is
// called. The expected days and hours are those of the calendar of 2025, so kYear cannot change
// alone.
constexpr int kYear = 2025;

// The text fields are filled with blanks to their stored width. Dates are day, month and year
// without separators, so "30062025" is 30 June 2025, and zeros in leaveDate stand for an employee
// who has not left. With 8 daily hours the leaveAverage of 1600 becomes 200.00 in the line.
tEmployee SurveyEmployee(const std::string& pno) {
    tEmployee e = EmployeeRecord(pno, "Novák Jan"_cp);
    e.sex = 0;
    e.birthDate = "05031985";
    e.citizenship = "CZ   ";
    e.education = "K     ";
    e.ispvEducation = FitText("2341M01", 30);
    e.reducedCapacity = "    ";
    e.occupation = FitText("3313", 20);
    e.iscoCode = FitText("33131", 15);
    e.ispvJobTitle = FitText("Účetní"_cp, 70);
    e.payClass = "  A";
    e.hireDate = "01012020";
    e.leaveDate = "00000000";
    e.activityKind = "1    ";
    e.dailyHours = Real48(8.0L);
    e.workload = Real48(1.0L);
    e.leaveAverage = Real48(1600.0L);
    return e;
}

// The line as the layout puts it together, from its pieces.
struct LinePieces {
    // Each piece already carries its padding, because Line() only joins them. A case that replaces
    // one must keep its width, as in "  1" for "181", or everything after it shifts and the
    // comparison fails far from the real difference.
    std::string pno = "00001", birthYear = "1985", sex = "M", citizenship = "CZ", education = "K";
    std::string disability = "Z", occupation = "3313", isco = "33131", payClass = "A";
    std::string service = " 5.50", days = "181", leave = "00000000";
    std::string fundFull = "1032.00", fund = "1032.00", worked = "1042.00", overtime = "  10.00";
    std::string c = "  16.00", o = "   0.00", s = "   0.00", n = "   0.00", key30 = "   0.00";
    std::string basic = "  240000", bonusA = "       0", bonusB = "       0", k149 = "       0";
    std::string supplements = "       0", compensations = "       0", k240 = "       0", k150 = "       0";
    std::string average = "  200.00";
    // The literals here repeat values set elsewhere: "12345678" and "CZ0641" from Settings(),
    // "2341M01" and the job title from SurveyEmployee, so they must change together. Counted from
    // 0, the joined widths put the birth year at 18, the worked hours at 358, overtime at 365 and
    // the basic pay at 407, the places other tests cut out of the line.
    std::string Line() const {
        return "12345678" + std::string(5, ' ') + pno + birthYear + sex + citizenship + education +
               FitText("2341M01", 30) + disability + "CZ0641" + occupation + isco + FitText("Účetní"_cp, 70) +
               std::string(184, ' ') + payClass + "N" + service + days + leave + fundFull + fund + worked + overtime +
               c + o + s + n + key30 + basic + bonusA + bonusB + k149 + supplements + compensations + k240 + k150 +
               average;
    }
};

// perHourAverage keeps its default here, and the base line then shows the average divided by the
// daily hours.
SurveySettings Settings() {
    SurveySettings s;
    s.ico = "12345678";
    s.lau1 = "CZ0641";
    return s;
}

class EarningsSurveyTest : public JmhzTest {
protected:
    // The expected funds rest on this calendar, loaded with a result of 0. January to June 2025
    // has 129 weekdays, and 129 x 8 gives the 1032 hours of the base line, with no day taken out
    // for a holiday.
    void SetUp() override {
        JmhzTest::SetUp();
        ASSERT_EQ(calendar_.Load((dir_ / "data" / "none.dta").string()), 0);
    }
    // The switch is reset here and not at the end of the test that turns it on, since a failed
    // ASSERT leaves the test body early but TearDown still runs. Left on, it would reach the tests
    // that follow with plain birth dates.
    void TearDown() override {
        SetScrambleSwitch(false);
        JmhzTest::TearDown();
    }
    // Dereferences the result without a check, so q must be a choice that gives a period. 0, for
    // one, gives none.
    SurveyPeriod Quarter(int q) const { return *MakeSurveyPeriod(kYear, q); }
    tHolidayCalendar calendar_;
};

// An amount added to a sum gives the bytes of the 80-bit reals' sum
// narrowed, whichever way it is added: mantissas at random and of every
// rounding (ties, carries into the next power of two, sums that cancel),
// from 0 to 20 binary places apart, of both signs, with zeros, at the ends
// of the range (a sum beyond it refused either way); and the amounts of
// money in hundredths summed one after another.
TEST(SurveyAddAmount, GivesTheBytesOfTheLongDoubleSum) {
    // The fixed seed gives the same sequence in each run, so a failing pair can be reproduced.
    std::mt19937_64 rng(125);
    // Builds the six bytes directly, so that a bit pattern can be tested without going through a
    // conversion that might round it. Byte 0 is the exponent, the next five hold the mantissa from
    // its lowest byte up, and the top bit of the last byte is the sign, which leaves 39 bits for
    // the mantissa.
    auto make = [](int exp, std::uint64_t mant, bool negative) {
        Real48 r;
        r.b[0] = static_cast<std::uint8_t>(exp);
        for (int i = 0; i < 5; ++i) r.b[1 + i] = static_cast<std::uint8_t>(mant >> (8 * i));
        r.b[5] = static_cast<std::uint8_t>((r.b[5] & 0x7Fu) | (negative ? 0x80u : 0u));
        return r;
    };
    auto bytes = [](const Real48& r) { return std::vector<int>(r.b, r.b + 6); };
    // Takes the long double sum as the reference and compares bytes, not values, so that a
    // difference in the last place shows. Where TryFrom finds no Real48 for the sum,
    // SurveyAddAmount has to throw. The ASSERT leaves just this lambda, so the loops go on to the
    // next pair.
    auto expectSum = [&](const Real48& a, const Real48& b) {
        const std::optional<Real48> expected = Real48::TryFrom(a.value() + b.value());
        if (!expected) {
            EXPECT_THROW(SurveyAddAmount(a, b), Real48RangeError);
            return;
        }
        ASSERT_EQ(bytes(SurveyAddAmount(a, b)), bytes(*expected))
            << static_cast<double>(a.value()) << " + " << static_cast<double>(b.value());
    };
    // Ones in the 39 mantissa bits, the width that make() stores beside the sign bit.
    const std::uint64_t mask = (std::uint64_t{1} << 39) - 1;
    // The exponents crowd around the low end, the middle and the high end of the range. At 255 two
    // large amounts of the same sign go beyond the range and take the throwing branch of
    // expectSum.
    for (int exp : {1, 2, 13, 28, 29, 30, 100, 129, 130, 140, 160, 228, 229, 230, 254, 255})
        for (int apart = 0; apart <= 20; ++apart)
            for (int i = 0; i < 96; ++i) {
                std::uint64_t ma = rng() & mask, mb = rng() & mask;
                // The low 14 bits become a one followed by thirteen zeros. With the operands 14
                // places apart, these are the bits shifted out, and they are worth exactly half of
                // the last place kept.
                if (i % 6 == 1) mb = (mb & ~std::uint64_t{0x3FFF}) | 0x2000;  // ties when shifted
                if (i % 6 == 2) ma = mask, mb = mask - (rng() & 0xF);        // carries
                // Equal mantissas cancel only when the signs differ too: i = 3 makes both
                // negative, while i = 9 makes a negative and b positive.
                if (i % 6 == 3) mb = ma;                                     // cancels at 0 apart
                if (i % 6 == 4) mb = std::uint64_t{1} << (rng() % 39);       // a single bit below
                // The signs follow the two low bits of i and the mantissa pattern follows i % 6,
                // so the combinations repeat every 12 rounds and the 96 rounds go through them
                // eight times with new random bits.
                const bool na = (i & 1) != 0, nb = (i & 2) != 0;
                // Exponent 0 is the stored form of zero, so a lower operand that would need it or
                // less is left out. With exp 13, for example, the distances stop at 12.
                if (exp - apart < 1) continue;
                const Real48 a = make(exp, ma, na), b = make(exp - apart, mb, nb);
                expectSum(a, b);
                // The operands are also swapped, since the sum must not depend on which of them
                // has the larger exponent.
                expectSum(b, a);
                expectSum(a, Real48());
                expectSum(Real48(), b);
            }
    for (long double v : {0.0L, 0.01L, -0.01L, 0.005L, 0.5L, 1e9L, -1e9L, 123456.78L, -999999999.99L})
        for (long double w : {0.0L, 0.01L, -0.01L, 0.5L, -0.5L, 1.5L, 1e12L, -123456.78L}) expectSum(Real48(v), Real48(w));
    Real48 sum, slow;
    // Both sums start at zero and take the same amounts, from -1000000.00 to 1000000.00. Each
    // rounding is carried into the next step, so comparing in every round shows the first amount
    // at which the two part.
    for (int i = 0; i < 100000; ++i) {
        const long long cents = static_cast<long long>(rng() % 200000001) - 100000000;
        const Real48 amount(static_cast<long double>(cents) / 100);
        sum = SurveyAddAmount(sum, amount);
        slow = Real48(slow.value() + amount.value());
        ASSERT_EQ(bytes(sum), bytes(slow)) << i;
    }
}

// Choices 1 to 4 are the quarters, 5 ends on 31 December and 6 takes a list of months. For quarter
// II the year-to-date figures need months 1 to 6 read, while the period itself is months 4 to 6,
// which is 30 + 31 + 30 = 91 days.
TEST_F(EarningsSurveyTest, PeriodsOfTheChoice) {
    const SurveyPeriod q2 = Quarter(2);
    EXPECT_EQ(q2.endDdmm, "3006");
    EXPECT_EQ(q2.startMonth, 4);
    EXPECT_EQ(q2.periodDays, 91);
    EXPECT_TRUE(q2.read[1] && q2.read[6] && !q2.read[7]);
    EXPECT_TRUE(!q2.period[3] && q2.period[4] && q2.period[6]);
    // The first quarter of 2024 has 31 + 29 + 31 = 91 days and that of 2025 has 90. Asking for
    // both in one process shows that the leap day does not stay behind in the second answer.
    EXPECT_EQ(MakeSurveyPeriod(2024, 1)->periodDays, 91);  // February of a leap year
    EXPECT_EQ(MakeSurveyPeriod(2025, 1)->periodDays, 90);  // and of the next, without a restart
    EXPECT_EQ(MakeSurveyPeriod(kYear, 5)->endDdmm, "3112");
    // Chosen months: 13 is ignored and x is no month; none at all stops.
    EXPECT_EQ(SurveyTypedMonths("3, 13, x"), std::vector<int>{3});
    EXPECT_EQ(SurveyTypedMonths("4 5,6"), (std::vector<int>{4, 5, 6}));
    const SurveyPeriod march = *MakeSurveyPeriod(kYear, 6, SurveyTypedMonths("3, 13, x"));
    EXPECT_EQ(march.endDdmm, "3103");
    EXPECT_EQ(march.periodDays, 31);
    EXPECT_FALSE(MakeSurveyPeriod(kYear, 6, SurveyTypedMonths("13, x")));
    EXPECT_FALSE(MakeSurveyPeriod(kYear, 0));
}

// Each case: what differs from the base employee and his tables, and the
// line expected (none: not reported).
struct LineCase {
    const char* what;
    // Receives the employee, the year-to-date table, the period's table and the settings, in that
    // order. Left empty, the base data go in unchanged.
    std::function<void(tEmployee&, SurveyTable&, SurveyTable&, SurveySettings&)> change;
    // A lambda with an empty body is not an empty function: it still expects a line, the unchanged
    // base line. Only {} says that the employee is not reported.
    std::function<void(LinePieces&)> expect;  // empty: no line
    std::string message = {};
};

// In the base case 1000 hours less 10 of overtime plus 16 of leave make 1006, below the fund of
// 1032, so the line shows the fund plus overtime, 1042. When a case lowers the fund under that
// figure, the excess is added to both the worked hours and the overtime.
TEST_F(EarningsSurveyTest, EmployeeLinesOfQuarterTwo) {
    const std::vector<LineCase> cases = {
        {"the base employee", {}, [](LinePieces&) {}},
        {"hired on the last day of the period: the line, no head count",
         [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) { e.hireDate = "30062025"; },
         [](LinePieces& l) {
             l.service = " 0.00";
             l.days = "  1";
             l.fundFull = "   8.00";
             l.fund = "   8.00";
             // Over the fund of one day: 1000 - 10 + 8 - 8 is overtime.
             l.worked = "1008.00";
             l.overtime = "1000.00";
             // Two days of key 3 would make 16 hours, but the line carries 8, no more than the
             // fund of the single day.
             l.c = "   8.00";
         }},
        {"a leave date after the period end", [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) {
             e.leaveDate = "15072025";
         }, {}},
        {"a leaver in the period: the year to the leave date",
         [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) { e.leaveDate = "30042025"; },
         [](LinePieces& l) {
             // From 1 January 2020 to 30 April 2025 is five years and four months, 5.33. January
             // to April has 120 days and 86 weekdays, and 86 x 8 = 688.
             l.service = " 5.33";
             l.days = "120";
             l.leave = "20250430";
             l.fundFull = " 688.00";
             l.fund = " 688.00";
             l.worked = "1016.00";  // 688 + 10 + 318 over the fund
             l.overtime = " 328.00";
         }},
        {"left in an earlier year", [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) {
             e.leaveDate = "31122024";
         }, {}},
        {"hired after the period", [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) {
             e.hireDate = "01072025";
         }, {}},
        {"a year-to-date amount of key 20", [](tEmployee&, SurveyTable& y, SurveyTable&, SurveySettings&) {
             y[20] = Real48(1.0L);
         }, {}},
        {"kind 11 is reported", [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) { e.activityKind = "11   "; },
         [](LinePieces&) {}},
        {"kind 10 is not", [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) { e.activityKind = "10   "; }, {}},
        {"kind 7 is not", [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) { e.activityKind = "7    "; }, {}},
        {"kind K is not", [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) { e.activityKind = "K    "; }, {}},
        {"no daily hours", [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) { e.dailyHours = Real48(); }, {}},
        {"daily hours 6 with workload 0.75: full time 8, no message",
         [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) {
             // 6 / 0.75 = 8 hours of full time, so the full fund stays at 1032 while the
             // employee's own is 129 x 6 = 774. The two days of leave become 12 hours and the
             // average 1600 / 6 = 266.67.
             e.dailyHours = Real48(6.0L);
             e.workload = Real48(0.75L);
         },
         [](LinePieces& l) {
             l.fund = " 774.00";
             l.worked = "1012.00";  // 774 + 10 + 228 over the fund
             l.overtime = " 238.00";
             l.c = "  12.00";
             l.average = "  266.67";
         }},
        {"daily hours 6 with workload 1: the message",
         [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) { e.dailyHours = Real48(6.0L); },
         [](LinePieces& l) {
             // With workload 1 the full time is taken as 6 hours as well, so both funds drop to
             // 774. This is what separates the case from the one before it and brings the message.
             l.fundFull = " 774.00";
             l.fund = " 774.00";
             l.worked = "1012.00";  // 774 + 10 + 228 over the fund
             l.overtime = " 238.00";
             l.c = "  12.00";
             l.average = "  266.67";
         },
         "U osč 00001= chybně stanoven pracovní úvazek. Odpovídá stanovenému fondu 6.00 hod.za den"_cp},
        {"an average kept per hour", [](tEmployee&, SurveyTable&, SurveyTable&, SurveySettings& s) {
             // The average then goes into the line as stored, not divided by the 8 daily hours.
             s.perHourAverage = true;
         }, [](LinePieces& l) { l.average = " 1600.00"; }},
        {"a woman of Slovakia, capacity CI, pay class without A or N",
         [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) {
             e.sex = 1;
             e.citizenship = "SK   ";
             e.reducedCapacity = "CI  ";
             e.payClass = "  X";
         },
         [](LinePieces& l) {
             l.sex = std::string(1, 'Z');
             l.citizenship = std::string("SK");
             l.disability = std::string(1, 'C');
             l.payClass = std::string(1, 'N');
         }},
        {"ZTP and no citizenship", [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) {
             e.reducedCapacity = "ZTP ";
             // The expected line still has CZ from the base pieces, so blank citizenship is
             // reported as CZ.
             e.citizenship = "     ";
         }, [](LinePieces& l) { l.disability = std::string(1, 'P'); }},
        {"an agreement to perform work (letter A)",
         [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) { e.activityKind = "A    "; },
         [](LinePieces&) {}},
        {"letter J is an agreement too", [](tEmployee& e, SurveyTable&, SurveyTable&, SurveySettings&) {
             e.activityKind = "J    ";
         }, [](LinePieces&) {}},
        {"sickness, key 8 and absences",
         [](tEmployee&, SurveyTable& y, SurveyTable&, SurveySettings&) {
             y[8] = Real48(1.0L);
             y[21] = Real48(4.0L);
             y[16] = Real48(1.0L);
             y[130] = Real48(500.0L);
             y[132] = Real48(300.0L);
             y[120] = Real48(200.0L);
             y[103] = Real48(1000.0L);
             y[30] = Real48(2.5L);
         },
         [](LinePieces& l) {
             // C = 8 x 3 = 24; N = 8; O = 8 + 4 = 12; S = 8 x 3 = 24 -> O.
             l.c = "  24.00";
             l.n = "   8.00";
             l.o = "  12.00";
             l.s = "  12.00";
             l.worked = "1030.00";  // 1032 + 10 - (4 + 8)
             l.key30 = "   2.50";
             l.basic = "  239000";
             l.bonusA = "     500";
             l.bonusB = "     300";
             l.supplements = "     200";
             l.compensations = "    1000";
         }},
    };
    // Employee, tables, settings and sums are made anew for each case, so no change leaks into the
    // next and the order of the cases is free.
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        tEmployee e = SurveyEmployee("00001");
        SurveyTable y{}, p{};
        y[2] = Real48(1000.0L);
        y[22] = Real48(10.0L);
        y[3] = Real48(2.0L);
        y[188] = Real48(240000.0L);
        p[2] = Real48(500.0L);
        p[188] = Real48(120000.0L);
        SurveySettings settings = Settings();
        if (c.change) c.change(e, y, p, settings);
        SurveySums sums;
        const SurveyEmployeeLine line = SurveyEmployeeStep(e, y, p, Quarter(2), settings, calendar_, sums);
        EXPECT_EQ(line.message, c.message) << Cp1250ToUtf8(line.message);
        // An employee who is not reported must leave the employer's sums untouched as well,
        // although his tables hold pay.
        if (!c.expect) {
            EXPECT_FALSE(line.reported);
            EXPECT_EQ(static_cast<long double>(sums.grossWages), 0);
            EXPECT_EQ(static_cast<long double>(sums.headCount), 0);
            continue;
        }
        LinePieces pieces;
        c.expect(pieces);
        ASSERT_TRUE(line.reported);
        EXPECT_EQ(line.line.size(), kSurveyEmployeeLineWidth);
        EXPECT_EQ(line.line, pieces.Line()) << Cp1250ToUtf8(line.line);
    }
}

TEST_F(EarningsSurveyTest, EmployerSumsOfThePeriod) {
    SurveySums sums;
    SurveyTable y{}, p{};
    p[2] = Real48(500.0L);
    p[22] = Real48(4.0L);
    p[188] = Real48(120000.0L);
    p[132] = Real48(1000.0L);
    p[170] = Real48(5000.0L);
    p[107] = Real48(700.0L);
    p[32] = Real48(6.0L);
    // The year-to-date table equals the period's, as if nothing had been booked before April. The
    // sums expected below are those of the period.
    y = p;
    // A whole-year employee and an agreement to perform work hired on
    // 1 June (30 of the 91 days).
    SurveyEmployeeStep(SurveyEmployee("00001"), y, p, Quarter(2), Settings(), calendar_, sums);
    tEmployee dpp = SurveyEmployee("00002");
    // The letter B makes this an agreement to perform work, whose pay and hours go to
    // performWorkPay and performWorkHours. His 4 daily hours against a full time of 8 count him as
    // half in headCountFull: 1 + 0.33 x 0.5 = 1.16.
    dpp.activityKind = "B    ";
    dpp.hireDate = "01062025";
    dpp.dailyHours = Real48(4.0L);
    SurveyTable dy{}, dp{};
    dp[2] = Real48(20.0L);
    dp[188] = Real48(3000.0L);
    dy = dp;
    const SurveyEmployeeLine second = SurveyEmployeeStep(dpp, dy, dp, Quarter(2), Settings(), calendar_, sums);
    ASSERT_TRUE(second.reported);
    tSurveyCompany company{};
    PutSurveySums(company, sums);
    EXPECT_EQ(company.headCount.view(), "     1.33");      // 1 + 30/91
    EXPECT_EQ(company.headCountFull.view(), "     1.16");  // 1 + 30/91 x 4/8
    EXPECT_EQ(company.grossWages.view(), "     117300");  // 120000 - 5000 - 700 + 3000
    EXPECT_EQ(company.bonuses.view(), "       1000");
    EXPECT_EQ(company.performWorkPay.view(), "       3000");
    EXPECT_EQ(company.performWorkHours.view(), "      20");  // worked hours before the fund
    EXPECT_EQ(company.completeJobPay.view(), "        700");
    EXPECT_EQ(company.completeJobHours.view(), "       6");
    EXPECT_EQ(company.severancePay.view(), "       5000");
    EXPECT_EQ(company.otherPersonalCosts.view(), "     128000");  // 5000 + 120000, and 3000 of the agreement
    EXPECT_EQ(second.protocol.substr(0, 5), "00002");
    EXPECT_EQ(SurveyEmployerLine(company).size(), kSurveyEmployerLineWidth);
}

// The tables stay at zero, because the head count comes from the days of employment alone. For
// typed months both the days counted and the days divided by must be those of the chosen months;
// March and June make 31 + 30 = 61.
TEST_F(EarningsSurveyTest, ChosenMonthsCountOnlyTheirDays) {
    // April to June typed: a whole-year employee is one head, not 181/91.
    const SurveyPeriod chosen = *MakeSurveyPeriod(kYear, 6, SurveyTypedMonths("4,5,6"));
    SurveySums sums;
    SurveyTable y{}, p{};
    SurveyEmployeeStep(SurveyEmployee("00001"), y, p, chosen, Settings(), calendar_, sums);
    EXPECT_NEAR(static_cast<long double>(sums.headCount), 1.0L, 1e-9);
    // March and June typed: an employee hired on 1 June is half a head.
    const SurveyPeriod gaps = *MakeSurveyPeriod(kYear, 6, SurveyTypedMonths("3 6"));
    tEmployee june = SurveyEmployee("00002");
    june.hireDate = "01062025";
    SurveySums second;
    SurveyEmployeeStep(june, y, p, gaps, Settings(), calendar_, second);
    EXPECT_NEAR(static_cast<long double>(second.headCount), 30.0L / 61.0L, 1e-9);
}

TEST_F(EarningsSurveyTest, ScrambledEmployeeFileGivesThePlainBirthYear) {
    // The key has to be set before the birth date is scrambled with it, and the switch must be on
    // when the step reads the date. The year is then expected in clear at place 18, after 8
    // digits, 5 blanks and the 5 places of the personal number.
    SetScrambleSwitch(true);
    SetScrambleKey(BuildScrambleKey());
    tEmployee e = SurveyEmployee("00001");
    e.birthDate = ScrambleText("05031985", ScrambleKey());
    SurveySums sums;
    SurveyTable y{}, p{};
    const SurveyEmployeeLine line = SurveyEmployeeStep(e, y, p, Quarter(2), Settings(), calendar_, sums);
    ASSERT_TRUE(line.reported);
    EXPECT_EQ(line.line.substr(18, 4), "1985");
}

// The run over a data folder.
class EarningsSurveyRun : public EarningsSurveyTest {
protected:
    // Writes the employer's record and two employees, the second of kind 10, who is in the data
    // but must not be reported. The items are left to each test, which writes them before its
    // first run.
    void SetUp() override {
        EarningsSurveyTest::SetUp();
        tSurveyCompany company{};
        for (const RecordField& f : kSurveyCompanyFields) {
            auto* bytes = reinterpret_cast<char*>(&company) + f.offset;
            // The text fields are stored as a length byte followed by the characters. This gives
            // each its full width in blanks, and it must come before the real values are assigned,
            // or it would wipe them.
            bytes[0] = static_cast<char>(f.Width());
            std::memset(bytes + 1, ' ', static_cast<std::size_t>(f.Width()));
        }
        company.ico = "12345678";
        company.name = FitText("Vzorová s.r.o."_cp, 45);
        company.lau1 = "CZ0641";
        WriteFile("mi16.dta", std::vector<tSurveyCompany>{company});
        tEmployee second = SurveyEmployee("00002");
        second.activityKind = "10   ";
        WriteFile(YearFileName("mzpr", kYear), std::vector<tEmployee>{SurveyEmployee("00001"), second});
    }
    static tCumulativeItem Cumulative(const std::string& pno, std::uint16_t key, std::uint8_t month, long double a) {
        tCumulativeItem i{};
        i.personalNo = pno;
        i.key = key;
        i.month = month;
        i.amount = Real48(a);
        i.costCentre = "00010";
        return i;
    }
    // Makes 21 items, of which 19 belong to the first half-year: three for each of six months and
    // the overtime of month 0. The items of month 7 and of key 401 carry 99999, large enough to
    // show in a total if they slipped in.
    std::vector<tCumulativeItem> Items() const {
        std::vector<tCumulativeItem> items;
        for (std::uint8_t m = 1; m <= 6; ++m) {
            items.push_back(Cumulative("00001", 2, m, 168));
            items.push_back(Cumulative("00001", 188, m, 40000));
            items.push_back(Cumulative("00002", 188, m, 1000));
        }
        items.push_back(Cumulative("00001", 22, 0, 10));  // month 0: January
        items.push_back(Cumulative("00001", 188, 7, 99999));  // after the period
        items.push_back(Cumulative("00001", 401, 5, 99999));  // no key
        return items;
    }
    std::string Host(const char* name) const { return Read(std::string("data/") + name); }
};

// The settings passed in are empty, so the employer's number expected in mi.txt comes from the
// record that SetUp wrote. One line is expected for two employees, as the second is of kind 10.
TEST_F(EarningsSurveyRun, QuarterTwoWritesTheFilesTogether) {
    WriteFile(YearFileName("Mlnr", kYear), Items());
    SurveyRunResult result;
    const Status done = RunEarningsSurvey(Quarter(2), SurveySettings{}, calendar_, result);
    ASSERT_TRUE(done) << Cp1250ToUtf8(done.error());
    EXPECT_EQ(result.lines, 1);
    const std::string mp = Host("mp.txt");
    ASSERT_EQ(mp.size(), kSurveyEmployeeLineWidth + 2);
    EXPECT_EQ(mp.substr(kSurveyEmployeeLineWidth), "\r\n");
    // January to June: 1008 worked hours, 10 of overtime, 240000 crowns.
    EXPECT_EQ(mp.substr(358, 7), "1042.00");  // 1032 + 10
    EXPECT_EQ(mp.substr(365, 7), "  10.00");
    EXPECT_EQ(mp.substr(407, 8), "  240000");
    const std::string mi = Host("mi.txt");
    ASSERT_EQ(mi.size(), kSurveyEmployerLineWidth);
    EXPECT_EQ(mi.substr(0, 8), "12345678");
    // Three months of 40000 crowns. The 1000 a month of the unreported employee must not appear
    // here, though his items are in the work file.
    EXPECT_EQ(mi.substr(131, 11), "     120000");  // April to June
    EXPECT_EQ(mi.substr(185, 9), "     1.00");
    const tSurveyCompany stored = ReadFile<tSurveyCompany>("mi16.dta").at(0);
    // The run also writes the sums back into the employer's record, so a line made from the stored
    // record must equal the one in mi.txt.
    EXPECT_EQ(SurveyEmployerLine(stored), mi);
    EXPECT_EQ(Host("mpprot.txt").substr(0, 5), "00001");
    // The work file: the items of January to June, by person and key.
    const auto work = ReadFile<tCumulativeItem>("mlnar.wrk");
    ASSERT_EQ(work.size(), 19u);
    EXPECT_EQ(work.front().key, 2);
    EXPECT_EQ(work.back().personalNo.view(), "00002");
    EXPECT_EQ(SurveyClosingMessage(result.sums),
              "Počet fyz.osob : 1.00  Počet fyz.os.přepočtený : 1.00  Hrubé mzdy : 120000"_cp);
}

// The work file's order: the personal number upper-cased, a shorter one
// before a longer one it begins, then the key; items of the same number and
// key in the order of the record.
TEST_F(EarningsSurveyRun, WorkFileInTheOrderOfNumberAndKey) {
    struct Item {
        const char* pno;
        std::uint16_t key;
        std::uint8_t month;
    };
    const std::vector<Item> record = {{"a1", 7, 2},   {"00010", 2, 1}, {"0001", 5, 3}, {"A1", 7, 1},
                                      {"0001", 5, 1}, {"0001", 3, 4},  {"00010", 1, 13}};
    // The item of month 13 comes out with month 1. Of the two items with number 0001 and key 5,
    // month 3 stays ahead of month 1, since the month takes no part in the order; a1 stays ahead
    // of A1 in the same way. An unstable sort would break these pairs.
    const std::vector<Item> sorted = {{"0001", 3, 4},  {"0001", 5, 3}, {"0001", 5, 1}, {"00010", 1, 1},
                                      {"00010", 2, 1}, {"a1", 7, 2},   {"A1", 7, 1}};
    std::vector<tCumulativeItem> items;
    for (const Item& i : record) items.push_back(Cumulative(i.pno, i.key, i.month, 1));
    WriteFile(YearFileName("Mlnr", kYear), items);
    SurveyRunResult result;
    // Quarter IV reads the whole year, so none of the items is lost because of its month.
    ASSERT_TRUE(RunEarningsSurvey(Quarter(4), SurveySettings{}, calendar_, result));
    const auto work = ReadFile<tCumulativeItem>("mlnar.wrk");
    ASSERT_EQ(work.size(), sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(work[i].personalNo.view(), sorted[i].pno);
        EXPECT_EQ(work[i].key, sorted[i].key);
        EXPECT_EQ(work[i].month, sorted[i].month);
    }
}

TEST_F(EarningsSurveyRun, StopsWithAMessageAndKeepsTheLastFiles) {
    WriteFile(YearFileName("Mlnr", kYear), Items());
    SurveyRunResult result;
    ASSERT_TRUE(RunEarningsSurvey(Quarter(2), SurveySettings{}, calendar_, result));
    const std::string mp = Host("mp.txt"), mi = Host("mi.txt"), mi16 = Host("mi16.dta"), work = Host("mlnar.wrk");
    struct Case {
        const char* what;
        std::function<void()> spoil;
        SurveyPeriod period;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"no item in the months read", [] {}, *MakeSurveyPeriod(kYear, 6, {12}), "nejsou za zvolené období"_cp},
        {"a damaged employee file", [this] { Write("data/" + YearFileName("mzpr", kYear), "xyz"); }, Quarter(2),
         "poškozen"_cp},
        {"no employer's record", [this] { std::filesystem::remove(dir_ / "data" / "mi16.dta"); }, Quarter(2),
         "mi16.dta"},
    };
    // The damage adds up from case to case, so their order matters. The employee file is still
    // broken when mi16.dta is removed, yet the message then names mi16.dta; with those two cases
    // swapped, the missing record would hide the damaged file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const Status done = RunEarningsSurvey(c.period, SurveySettings{}, calendar_, result);
        EXPECT_FALSE(done);
        EXPECT_NE(done.error().find(c.says), std::string::npos) << Cp1250ToUtf8(done.error());
        EXPECT_EQ(Host("mp.txt"), mp);
        EXPECT_EQ(Host("mi.txt"), mi);
        EXPECT_EQ(Host("mlnar.wrk"), work);
    }
    // New content is written under the name with a plus sign before it takes the place of the old
    // file. A stopped run may not leave such files behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "mp.txt+"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "mlnar.wrk+"));
}

// The work file is written while the items are summed: one that cannot be
// put in place stops the run with its name, the last run's files kept.
TEST_F(EarningsSurveyRun, AWorkFileThatCannotBeWrittenStopsTheRun) {
    WriteFile(YearFileName("Mlnr", kYear), Items());
    SurveyRunResult result;
    ASSERT_TRUE(RunEarningsSurvey(Quarter(1), SurveySettings{}, calendar_, result));
    const std::string mp = Host("mp.txt"), work = Host("mlnar.wrk");
    // A directory under the temporary name, with another one inside, can be neither opened as a
    // file for writing nor removed as an empty directory, so the run cannot clear its way.
    std::filesystem::create_directories(dir_ / "data" / "mlnar.wrk+" / "held");
    const Status done = RunEarningsSurvey(Quarter(2), SurveySettings{}, calendar_, result);
    EXPECT_FALSE(done);
    EXPECT_NE(done.error().find("mlnar.wrk+"), std::string::npos) << Cp1250ToUtf8(done.error());
    // The same result object was passed to the first run, and the stopped run must not leave a
    // count of lines in it.
    EXPECT_EQ(result.lines, 0);
    EXPECT_EQ(Host("mp.txt"), mp);
    EXPECT_EQ(Host("mlnar.wrk"), work);
}


// A run killed anywhere leaves the files of one run, the last one or the
// new one, never some of each; the run repeated then gives the new ones.
TEST_F(EarningsSurveyRun, AKilledRunLeavesTheFilesOfOneRun) {
    WriteFile(YearFileName("Mlnr", kYear), Items());
    SurveyRunResult result;
    // Reads the four files that have to change together; the work file is not among them.
    auto files = [this] {
        return std::vector<std::string>{Host("mp.txt"), Host("mi.txt"), Host("mi16.dta"), Host("mpprot.txt")};
    };
    // A run stores its sums in mi16.dta, so the record is kept as it was before the first run and
    // put back at each step to give every round the same start.
    const std::string mi16 = Host("mi16.dta");
    ASSERT_TRUE(RunEarningsSurvey(Quarter(1), SurveySettings{}, calendar_, result));
    const auto last = files();
    ASSERT_TRUE(RunEarningsSurvey(Quarter(2), SurveySettings{}, calendar_, result));
    const auto next = files();
    // If both quarters gave the same bytes, the check after the kill could not tell a mixture from
    // a whole set.
    ASSERT_NE(last, next);
    ScopedModules modules;
    // Each round kills the run at a later step of the journal. If a step number is not reached,
    // the run simply finishes and the files must be the new ones, which the check also accepts.
    for (int step = 1; step <= 9; ++step) {
        SCOPED_TRACE(step);
        Write("data/mi16.dta", mi16);
        ASSERT_TRUE(RunEarningsSurvey(Quarter(1), SurveySettings{}, calendar_, result));
        // SIGKILL cannot be caught, so the run has to die in a process of its own for the test to
        // go on. The hook is registered in there, and the repeated run below is not hit by it.
        RunKilled([this, step] {
            Modules().Register(handover::kJournalStep, [step](int at) {
                if (at == step) ::raise(SIGKILL);
            });
            SurveyRunResult killed;
            (void)RunEarningsSurvey(Quarter(2), SurveySettings{}, calendar_, killed);
        });
        const auto after = files();
        EXPECT_TRUE(after == last || after == next);
        // Repeats the run on whatever the killed one left, with no cleaning in between, so it has
        // to cope with a handover that stopped halfway.
        ASSERT_TRUE(RunEarningsSurvey(Quarter(2), SurveySettings{}, calendar_, result));
        EXPECT_EQ(files(), next);
    }
}

}  // namespace
}  // namespace zido::testing
