// The attendance day record and the hours.minutes times of the attendance.
#include "services/records/AttendanceDay.h"

#include <gtest/gtest.h>

#include <cstring>

#include "services/records/AttendanceRecap.h"
#include "services/records/AttendanceTime.h"

namespace zido {
namespace {

// A time as stored (a 6-byte real: 7.30 is 7.2999...) reads as its minutes.
TEST(AttendanceTime, StoredTimesReadAsTheirMinutes) {
    struct Case {
        long double hm;
        int minutes;
    } cases[] = {{0, 0}, {0.01L, 1}, {7.30L, 450}, {23.59L, 1439}, {24.00L, 1440}, {160.45L, 9645}, {-0.30L, -30}};
    for (const Case& c : cases) {
        const Real48 stored(c.hm);
        EXPECT_EQ(TimeToMinutes(stored), c.minutes) << static_cast<double>(c.hm);
        // And back again to the same stored real.
        const Real48 back(MinutesToTime(c.minutes));
        EXPECT_EQ(TimeToMinutes(back), c.minutes);
        EXPECT_EQ(std::memcmp(&back, &stored, sizeof(Real48)), 0) << static_cast<double>(c.hm);
    }
    EXPECT_DOUBLE_EQ(static_cast<double>(MinutesToHours(450)), 7.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(HoursOfHoursMinutes(Real48(7.30L))), 7.5);
}

TEST(AttendanceTime, ASpanRunsOverMidnightWhenItEndsEarlier) {
    struct Case {
        long double from, to;
        int minutes;
    } cases[] = {{7.00L, 15.30L, 510}, {22.00L, 6.00L, 480}, {6.00L, 6.00L, 0}, {23.59L, 0.01L, 2}, {0, 24.00L, 1440}};
    for (const Case& c : cases)
        EXPECT_EQ(SpanMinutes(Real48(c.from), Real48(c.to)), c.minutes)
            << static_cast<double>(c.from) << "-" << static_cast<double>(c.to);
}

TEST(AttendanceDay, KeyIsThePersonalNumberAndTheDay) {
    tAttendanceDay d{};
    d.personalNo = "00015";
    d.day = 3;
    EXPECT_EQ(AttendanceDayKey(d), "0001503");
    d.name = std::string(30, ' ');
    EXPECT_TRUE(IsDeletedAttendanceDay(d));
    d.name = "Novák"_cp;
    EXPECT_FALSE(IsDeletedAttendanceDay(d));
}

// Only a whole key of an item counts: the break "Přest" before "T" in the
// usual order of the items is not the value of "T".
TEST(AttendanceDay, SettingsAreReadByTheWholeKeyOfAnItem) {
    const std::string settings = "Př1:6.00;Od1:10.00; Od2 : 14.30;Přest:0.30;Kor:5;t:2"_cp;
    struct Case {
        std::string key, value;
    } cases[] = {{"T", "2"}, {"Přest"_cp, "0.30"}, {"Od2", "14.30"}, {"Př1"_cp, "6.00"}, {"Př2"_cp, ""}, {"Kor", "5"},
                 {"Od", ""}};
    for (const Case& c : cases) EXPECT_EQ(AttendanceSetting(settings, c.key), c.value) << c.key;
    EXPECT_EQ(AttendanceSetting("", "T"), "");
}

}  // namespace
}  // namespace zido
