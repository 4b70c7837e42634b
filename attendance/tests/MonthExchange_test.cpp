// The rules of the foreman's copy and of the time shift, day by day.
#include "attendance/MonthExchange.h"

#include <gtest/gtest.h>

#include "attendance/tests/attendance_days.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/AttendanceTime.h"

namespace zido::testing {
namespace {

std::string TimeText(const Real48& t) { return FormatNumOf("##.##", MinutesToTime(TimeToMinutes(t))); }

// Whole hours added to H.MM times, round midnight both ways; 24.00 stays.
TEST(MonthTimeShift, TimesGoRoundMidnight) {
    const struct {
        long double time;
        int hours;
        long double shifted;
    } cases[] = {{0.30L, -1, 23.30L}, {7.15L, -1, 6.15L}, {23.30L, 1, 0.30L}, {23.00L, 1, 24.00L},
                 {0.00L, -1, 23.00L}, {12.00L, 2, 14.00L}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeToMinutes(ShiftedTime(c.time, c.hours)), TimeToMinutes(c.shifted)) << static_cast<double>(c.time);
}

// Only what was entered moves: an arrival of 0 and an interruption's
// return not yet written stay as they are (they would become 23.00, a
// return the day's computation deducts).
TEST(MonthTimeShift, OnlyEnteredTimesMove) {
    tAttendanceDay d = BlankAttendanceDay();
    d.arrival1 = 7.15L;
    d.departure1 = 0.30L;
    d.interruptions[0] = FitText("Oběd :12.00 12.30"_cp, 17);
    d.interruptions[1] = FitText("Lékař: 9.00"_cp, 17);
    d.interruptions[2] = FitText("Soukr:10.00  0.00", 17);
    ShiftDayTimes(d, -1);
    EXPECT_EQ(TimeText(d.arrival1), " 6.15");
    EXPECT_EQ(TimeText(d.departure1), "23.30");
    EXPECT_EQ(TimeToMinutes(d.arrival2), 0);
    EXPECT_EQ(TimeToMinutes(d.departure2), 0);
    EXPECT_EQ(d.interruptions[0].view(), "Oběd :11.00 11.30"_cp);
    EXPECT_EQ(d.interruptions[1].view(), "Lékař: 8.00      "_cp);
    EXPECT_EQ(d.interruptions[2].view(), "Soukr: 9.00  0.00");
}

TEST(ForemanCopy, CodesAreCutAlikeAndCompareByTheirLength) {
    EXPECT_EQ(ForemanCodeOf(" a b "), "AB");
    EXPECT_EQ(ForemanCodeOf("abc"), "AB");
    EXPECT_EQ(ForemanFileName("01", "04", "26", ForemanCodeOf("ABC")), "DO010426AB.dta");
    tAttendanceDay d = BlankAttendanceDay();
    const struct {
        const char* foreman;
        const char* code;
        bool belongs;
    } cases[] = {{"AB        ", "A", true}, {"ab        ", "AB", true}, {"A         ", "AB", false},
                 {"          ", "A", false}, {"B         ", "A", false}, {"AB        ", "", false}};
    for (const auto& c : cases) {
        d.foreman = c.foreman;
        EXPECT_EQ(BelongsToForeman(d, c.code), c.belongs) << c.foreman << "|" << c.code;
    }
}

}  // namespace
}  // namespace zido::testing
