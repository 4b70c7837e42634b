// The worked time and overtime of a day, and the recap of a month's days.
#include "attendance/AttendanceRecapRules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "attendance/tests/attendance_days.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/AttendanceTime.h"

namespace zido {
namespace {

// Checks first how one day's times become worked hours and overtime, then how a month of such days
// is summed up. PlainDay is the common base, a Monday with a morning shift from 6.00 to 14.00 and
// 8 planned hours. ComputeAttendanceDay writes its results back into the day, and tRecapBuilder
// takes finished days through Add before Finish returns the totals, notes and day maps. Done
// therefore sets the computed fields directly, which keeps the recap tests apart from the rules of
// a day; only the evening shift of the last test is computed first.
tAttendanceDay PlainDay() {
    tAttendanceDay d = testing::BlankAttendanceDay();
    d.personalNo = "00001";
    d.name = FitText("Malá Eva"_cp, 30);
    d.day = 2;
    d.weekday = "po";
    d.shift = "R    ";
    d.shiftFrom = Real48(6);
    d.shiftTo = Real48(14);
    d.shiftHours = Real48(8);
    return d;
}

// A time as the tests compare it: "8.00", "-0.30".
std::string T(const Real48& hm) {
    const int m = TimeToMinutes(static_cast<long double>(hm));
    // The sign is taken off before dividing, because -30 / 60 is 0 and the minus would be lost
    // from the hours. So -30 minutes gives "-0.30".
    const int a = m < 0 ? -m : m;
    char text[16];
    std::snprintf(text, sizeof text, "%s%d.%02d", m < 0 ? "-" : "", a / 60, a % 60);
    return text;
}

TEST(AttendanceDay, WorkedTimeAndOvertimeByCases) {
    // The rows are filled by position, so a new member belongs at the end or every row has to
    // change. A shortfall is expected as a negative time in ot25, not in a field of its own.
    struct Case {
        std::string what;
        // Type 2 trims to half hours inside the shift: 6.10 counts from 6.30 and 13.50 until
        // 13.30, each leaving 7.30 of 8 hours and thus -0.30. With type 3, an arrival at 5.00
        // counts from 6.00, and a second pair stretches the span to its departure without taking
        // off the gap between.
        std::string type = " ", weekday = "po", absence = "   ", shift = "R    ", group = "";
        // A departure of 0 means not yet left, so the span is empty and the whole 8 hours are
        // missing. Midnight at the end of a day is therefore typed as 24.
        long double p1 = 0, o1 = 0, p2 = 0, o2 = 0, pause = 0, correction = 0;
        long double from = 6, to = 14, planned = 8;
        std::vector<std::string> interruptions;
        std::string worked, ot25, ot50, ot100;
    } cases[] = {
        {"type 2: 5.50 to 14.20 count from 6.00 to 14.00", "2", "po", "   ", "R    ", "", 5.50L, 14.20L,
         0, 0, 0, 0, 6, 14, 8, {}, "8.00", "0.00", "0.00", "0.00"},
        {"type 2: an arrival at 6.10 counts from 6.30 (the shortfall as a negative time)", "2", "po", "   ",
         "R    ", "", 6.10L, 14, 0, 0, 0, 0, 6, 14, 8, {}, "7.30", "-0.30", "0.00", "0.00"},
        {"type 2: a departure at 13.50 counts until 13.30", "2", "po", "   ", "R    ", "", 6, 13.50L, 0, 0, 0, 0,
         6, 14, 8, {}, "7.30", "-0.30", "0.00", "0.00"},
        {"type 3: an arrival at 5.00 counts from the shift start", "3", "po", "   ", "R    ", "", 5, 14, 0, 0, 0,
         0, 6, 14, 8, {}, "8.00", "0.00", "0.00", "0.00"},
        {"type 3: no departure, no span", "3", "po", "   ", "R    ", "", 6, 0, 0, 0, 0, 0, 6, 14, 8, {}, "0.00",
         "-8.00", "0.00", "0.00"},
        {"type 3 with a second arrival: one span from the shift start to the second departure", "3", "po", "   ",
         "R    ", "", 6, 10, 10.30L, 14, 0, 0, 6, 14, 8, {}, "8.00", "0.00", "0.00", "0.00"},
        {"night shift: a lunch from 23.30 lasts 60 minutes but is not deducted (23 is not before 6.00)", " ", "po",
         "   ", "N    ", "", 22, 6, 0, 0, 0, 0, 22, 6, 8, {"Oběd : 23.30 00.30"_cp}, "8.00", "0.00", "0.00", "0.00"},
        {"night shift: a break from 2.00 to 2.30 is deducted", " ", "po", "   ", "N    ", "", 22, 6, 0, 0, 0, 0,
         22, 6, 8, {"Přest: 02.00 02.30"_cp}, "7.30", "-0.30", "0.00", "0.00"},
        {"a break typed as 45 is 45 minutes", " ", "po", "   ", "R    ", "", 6, 14.45L, 0, 0, 45, 0, 6, 14, 8, {},
         "8.00", "0.00", "0.00", "0.00"},
        {"a service errand is never deducted", " ", "po", "   ", "R    ", "", 6, 14, 0, 0, 0, 0, 6, 14, 8,
         {"Služ.:10.00 11.00"_cp}, "8.00", "0.00", "0.00", "0.00"},
        {"a correction of minutes is taken off", " ", "po", "   ", "R    ", "", 6, 14.15L, 0, 0, 0, 15, 6, 14, 8, {},
         "8.00", "0.00", "0.00", "0.00"},
        {"an arrival without its departure yet: no span (not the rest of the day)", " ", "po", "   ", "R    ", "",
         15.30L, 0, 0, 0, 0, 0, 6, 14, 8, {}, "0.00", "-8.00", "0.00", "0.00"},
        {"a day until 24.00", " ", "po", "   ", "R    ", "", 16, 24, 0, 0, 0, 0, 16, 24, 8, {}, "8.00", "0.00",
         "0.00", "0.00"},
        {"4.00 on a Saturday at 50 %", " ", "so", "   ", "R    ", "", 6, 10, 0, 0, 0, 0, 6, 14, 8, {}, "4.00", "0.00",
         "4.00", "0.00"},
        {"4.00 on a public holiday at 100 %", " ", "st", "SVA", "R    ", "", 6, 10, 0, 0, 0, 0, 6, 14, 8, {}, "4.00",
         "0.00", "0.00", "4.00"},
        {"6.00 of 8 planned: -2.00", " ", "po", "   ", "R    ", "", 6, 12, 0, 0, 0, 0, 6, 14, 8, {}, "6.00", "-2.00",
         "0.00", "0.00"},
        {"6.00 with half a day of holiday: no shortfall", " ", "po", "D  ", "R    ", "", 6, 12, 0, 0, 0, 0, 6, 14, 8,
         {}, "6.00", "0.00", "0.00", "0.00"},
        {"9.00 on a working day: 1.00 at 25 %", " ", "po", "   ", "R    ", "", 6, 15, 0, 0, 0, 0, 6, 14, 8, {},
         "9.00", "1.00", "0.00", "0.00"},
        {"a shift plan's free day: all at 100 %", " ", "po", "   ", "VOLNO", "1", 6, 10, 0, 0, 0, 0, 0, 0, 0, {},
         "4.00", "0.00", "0.00", "4.00"},
        {"a plan's working day: beyond the planned hours at 25 %, no shortfall", " ", "so", "   ", "R    ", "1", 6,
         15, 0, 0, 0, 0, 6, 14, 8, {}, "9.00", "1.00", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to each failure below, as the four comparisons alone would not
        // tell which row failed.
        SCOPED_TRACE(c.what);
        tAttendanceDay d = PlainDay();
        d.overtimeType = c.type;
        d.weekday = c.weekday;
        d.absence = c.absence;
        d.shift = c.shift;
        d.group = FitText(c.group, 10);
        d.arrival1 = Real48(c.p1);
        d.departure1 = Real48(c.o1);
        d.arrival2 = Real48(c.p2);
        d.departure2 = Real48(c.o2);
        // The size of the number decides its unit: 45 is taken as minutes, so 6.00 to 14.45 less
        // 45 minutes gives 8.00, while 0.30 is half an hour.
        d.breakTime = Real48(c.pause);
        // The correction is in minutes and is subtracted: 6.00 to 14.15 less 15 gives 8.00.
        d.correction = Real48(c.correction);
        d.shiftFrom = Real48(c.from);
        d.shiftTo = Real48(c.to);
        d.shiftHours = Real48(c.planned);
        // Only the slots a case names are written; the others stay as PlainDay left them. An entry
        // is one fixed text of 17 characters with the kind first and then its two times.
        for (std::size_t i = 0; i < c.interruptions.size(); ++i)
            d.interruptions[i] = FitText(c.interruptions[i], 17);
        ComputeAttendanceDay(d);
        // With a departure earlier than the arrival the span runs over midnight, so 22.00 to 6.00
        // is 8.00; the break from 2.00 to 2.30 brings it to 7.30.
        EXPECT_EQ(T(d.workedHours), c.worked);
        EXPECT_EQ(T(d.overtime25), c.ot25);
        // On a Saturday all 4.00 hours go to 50 %, and on a public holiday or a plan's free day to
        // 100 %. With a group's plan a Saturday is an ordinary working day, so only the hour
        // beyond the planned 8 counts, at 25 %.
        EXPECT_EQ(T(d.overtime50), c.ot50);
        EXPECT_EQ(T(d.overtime100), c.ot100);
    }
}

// 6.00 to 14.30 is 8.30, and less 30 minutes it is 8.00. The break is rewritten in the day itself,
// so a second run reads 0.30 where the first read 30 and must still take off the same half hour.
TEST(AttendanceDay, ABreakOfMinutesIsKeptAsHoursAndMinutesAndAPlanWithoutHoursTakesEight) {
    tAttendanceDay d = PlainDay();
    d.arrival1 = Real48(6);
    d.departure1 = Real48(14.30L);
    d.breakTime = Real48(30);
    // A zero here stands for a plan without hours, and the computation stores 8 in its place.
    d.shiftHours = Real48(0);
    ComputeAttendanceDay(d);
    EXPECT_EQ(T(d.breakTime), "0.30");
    EXPECT_EQ(T(d.shiftHours), "8.00");
    EXPECT_EQ(T(d.workedHours), "8.00");
    // Computed again, nothing changes.
    ComputeAttendanceDay(d);
    EXPECT_EQ(T(d.breakTime), "0.30");
    EXPECT_EQ(T(d.workedHours), "8.00");
}

// A day of the month with its computed fields given directly.
tAttendanceDay Done(int day, const std::string& weekday, long double worked, long double ot25 = 0,
                    long double ot50 = 0, long double ot100 = 0, const std::string& absence = "   ") {
    tAttendanceDay d = PlainDay();
    d.day = day;
    d.weekday = weekday;
    d.absence = absence;
    d.workedHours = Real48(worked);
    d.overtime25 = Real48(ot25);
    d.overtime50 = Real48(ot50);
    d.overtime100 = Real48(ot100);
    // A day without work keeps no times, as a whole day of leave would. Otherwise the times are
    // made to match the hours: 8 gives 360 + 480 = 840 minutes, a departure at 14.00.
    if (worked != 0) {
        d.arrival1 = Real48(6);
        d.departure1 = Real48(MinutesToTime(360 + TimeToMinutes(worked)));
    }
    return d;
}

TEST(AttendanceRecap, MonthsByCases) {
    // The month's hours are the working days times 8. Two days with 16 worked hours cover no
    // overtime, so the 1.00 is dropped; with 18 worked only 2 of the 3 overtime hours are covered,
    // hence the note of -1.00. In the last row 2 + 5 = 7 falls short of one working day's 8 by
    // 1.00.
    struct Case {
        std::string what;
        std::vector<tAttendanceDay> days;
        // False stands for an employee the employee file does not hold; his overtime is then left
        // as the days gave it.
        bool found = true;
        std::string worked, ot25, ot50, ot100, note;
        std::string workedDays;
    } cases[] = {
        {"overtime within the worked days' hours is dropped", {Done(2, "po", 8, 1), Done(3, "út"_cp, 8)}, true,
         "16.00", "0.00", "0.00", "0.00", "", "2.00"},
        {"but the work of a public holiday stays (labour code section 115)",
         {Done(2, "po", 4, 0, 0, 4, "SVA"), Done(3, "út"_cp, 8)}, true, "12.00", "0.00", "0.00", "4.00", "", "1.50"},
        {"an employee the employee file does not hold keeps his overtime", {Done(2, "po", 8, 1), Done(3, "út"_cp, 8)},
         false, "16.00", "1.00", "0.00", "0.00", "", "2.00"},
        {"overtime the month's hours do not cover is noted", {Done(2, "po", 10, 3), Done(3, "út"_cp, 8)}, true,
         "18.00", "3.00", "0.00", "0.00", "snížit ručně přesčasy o  -1.00 hod."_cp, "2.00"},
        {"a month short of its hours is noted", {Done(1, "so", 2, 0, 2), Done(2, "po", 5)}, true, "7.00", "0.00",
         "0.00", "0.00", " chybí   1.00 hodin"_cp, "1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The builder collects across calls of Add, so each month needs a new one.
        tRecapBuilder b;
        for (const tAttendanceDay& d : c.days) b.Add(d);
        const tAttendanceRecap r = b.Finish(c.found, 8);
        EXPECT_EQ(T(r.workedHours), c.worked);
        EXPECT_EQ(T(r.overtime25), c.ot25);
        EXPECT_EQ(T(r.overtime50), c.ot50);
        EXPECT_EQ(T(r.overtime100), c.ot100);
        // Only the right side is trimmed, because the note about missing hours begins with a blank
        // that belongs to the expected text.
        EXPECT_EQ(CutBlanksRight(r.notes[0].view()), c.note);
        // Part of a day counts as a fraction: 4 hours on the holiday and 8 on the next day make
        // 1.50.
        EXPECT_EQ(T(r.workedDays), c.workedDays);
    }
}

TEST(AttendanceRecap, TheCountersMapsDoctorAndNightOfAMonth) {
    tRecapBuilder b;
    // Half a day of holiday worked, half a day of unpaid leave not, family
    // care written both ways (one on a Saturday), a doctor's visit over
    // midnight, an evening shift into the night, and February's 29th.
    tAttendanceDay holidayHalf = Done(2, "po", 4, 0, 0, 0, "D  ");
    tAttendanceDay unpaid = Done(3, "út"_cp, 0, 0, 0, 0, "NV ");
    tAttendanceDay care1 = Done(4, "st", 0, 0, 0, 0, "OČR"_cp);
    tAttendanceDay care2 = Done(7, "so", 0, 0, 0, 0, "OCR");
    tAttendanceDay doctor = Done(9, "po", 8);
    doctor.interruptions[0] = FitText("Lékař:23.30 00.30"_cp, 17);
    // Built from PlainDay and not Done, since it needs a break and a departure after midnight. The
    // shift keeps the name "R", so its night hours must come from the times and not from the
    // shift's name.
    tAttendanceDay evening = PlainDay();
    evening.day = 10;
    evening.arrival1 = Real48(18);
    evening.departure1 = Real48(2);
    evening.breakTime = Real48(0.30L);
    evening.shiftFrom = Real48(18);
    evening.shiftTo = Real48(2);
    // Must run before Add, which takes the worked hours from the day: 18.00 to 2.00 less 0.30
    // gives 7.30.
    ComputeAttendanceDay(evening);
    tAttendanceDay last = Done(29, "čt"_cp, 8);
    for (const tAttendanceDay& d : {holidayHalf, unpaid, care1, care2, doctor, evening, last}) b.Add(d);
    const tAttendanceRecap r = b.Finish(true, 8);
    // The 4 hours worked of 8 leave half a day of holiday, while the unpaid day without any work
    // counts as a whole one.
    EXPECT_EQ(T(r.holidayDays), "0.50");
    EXPECT_EQ(T(r.unpaidLeaveDays), "1.00");
    // Both spellings of the absence count as care. The Saturday is a calendar day but not a
    // working day, hence 2.00 against 1.00.
    EXPECT_EQ(T(r.careCalendarDays), "2.00");
    EXPECT_EQ(T(r.careWorkingDays), "1.00");
    // The doctor's visit from 23.30 to 00.30 has to be measured over midnight to give one hour.
    EXPECT_EQ(T(r.compensationHours), "1.00");
    // The evening shift has 4.00 hours from 22.00 to 2.00; less the half-hour break this is 3.30.
    EXPECT_EQ(T(r.nightHours), "3.30");
    // The half day of holiday worked gives 0.50, and the 9th, 10th and 29th one day each.
    EXPECT_EQ(T(r.workedDays), "3.50");
    // Each map is one text with three characters per day, so day n starts at (n - 1) * 3: day 2 at
    // 3, day 10 at 27 and day 29 at 84.
    const std::string maps[] = {std::string(r.dayMaps[0].view()), std::string(r.dayMaps[1].view()),
                                std::string(r.dayMaps[2].view()), std::string(r.dayMaps[3].view())};
    EXPECT_EQ(maps[0].substr(3, 3), "D  ");
    EXPECT_EQ(maps[1].substr(3, 3), "  4");
    EXPECT_EQ(maps[1].substr(27, 3), "  7");
    // The worked time is split over two maps, hours in the second and minutes in the third, so
    // 7.30 on day 10 appears as "  7" and " 30".
    EXPECT_EQ(maps[2].substr(27, 3), " 30");
    EXPECT_EQ(maps[1].substr(84, 3), "  8");
    // The last map has room for three characters, so the five-character shift name "R    " appears
    // as "R  ".
    EXPECT_EQ(maps[3].substr(84, 3), "R  ");
}

}  // namespace
}  // namespace zido
