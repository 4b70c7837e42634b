// The checks of a day's times and the automatic fills of single days.
#include "attendance/AttendanceFills.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "attendance/tests/attendance_days.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/AttendanceTime.h"

namespace zido {
namespace {

// Runs the checks and the single-day fills on small made-up days and compares the outcome as text.
// FillDay gives a case a fresh Monday the 6th with a hand-written note, the case overwrites a few
// fields, one check or fill runs on that day, and HM and Times turn the stored times into strings.
// The employee helpers and PlanOfA supply the sources a fill chooses between: a group's shift
// plan, the employee's own settings, or the values of a dialog or prefill. The test of the deletes
// needs both fills to run first, because it watches the marks they leave in note2.
tAttendanceDay FillDay(std::string weekday = "po") {
    tAttendanceDay d = testing::BlankAttendanceDay();
    d.personalNo = "00001";
    d.name = FitText("Malá Eva"_cp, 30);
    d.day = 6;
    d.weekday = weekday;
    d.note2 = FitText("hand note", 50);
    return d;
}

// Times are stored as hours with the minutes after the point, so 6.15 is 375 minutes and prints as
// "6.15". Going through whole minutes keeps small floating-point differences of Real48 out of the
// comparisons.
std::string HM(const Real48& hm) {
    const int m = TimeToMinutes(static_cast<long double>(hm));
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", m / 60, m % 60);
    return text;
}

// Joins both pairs and the break, so one comparison also proves that the fields a fill should
// leave alone kept their values.
std::string Times(const tAttendanceDay& d) {
    return HM(d.arrival1) + " " + HM(d.departure1) + " " + HM(d.arrival2) + " " + HM(d.departure2) + " / " +
           HM(d.breakTime);
}

// A plan of group A: day 6 a morning, day 7 a free day, day 8 a night.
tShiftPlan GroupPlan() { return testing::ThreeShiftPlan("202604A", "     R N", ' '); }

GroupShiftPlan PlanOfA() { return {.grouped = true, .plan = GroupPlan(), .missing = {}}; }

// The settings hold only the overtime type, which the plan test expects back as the final 2. Times
// must therefore come from the group's plan.
AttendanceEmployeeData Grouped() {
    return {.found = true, .settings = "T:2", .foreman = FitText("M7", 10), .group = FitText("A", 10), .dailyHours = 8};
}
// Př2 is absent on purpose: the second arrival stays 0.00 while the second departure becomes
// 14.30. The ten blanks in the group make this an employee without a group, so the settings are
// used instead of a shift plan.
AttendanceEmployeeData OwnTimes() {
    return {.found = true,
            .settings = "Př1:6.00;Od1:10.00;Od2:14.30;Přest:0.30;Kor:5;T:3"_cp,
            .foreman = FitText("M2", 10),
            .group = std::string(10, ' '),
            .dailyHours = 7.5L};
}

// Differs from a default AttendanceEmployeeData only in found, which separates "not in the
// employee file" from "in it, but with neither group nor settings". The plan fill refuses both.
AttendanceEmployeeData FoundWithoutData() {
    AttendanceEmployeeData e;
    e.found = true;
    return e;
}

TEST(AttendanceChecks, EachProblemOfTheTimes) {
    // The rows are filled by position, so the order of the members is the order of the columns. A
    // value put in the wrong column may still compile.
    struct Case {
        std::string what;
        long double a1, d1, a2, d2;
        std::string shift = "     ", absence = "   ";
        std::vector<std::string> problems;
    } cases[] = {
        {"complete", 6, 14, 0, 0, "     ", "   ", {}},
        {"departure without arrival", 0, 14, 0, 0, "     ", "   ", {"chybí příchod 1"_cp}},
        {"second departure without arrival", 6, 10, 0, 14, "     ", "   ", {"chybí příchod 2"_cp}},
        {"arrival without departure", 6, 0, 0, 0, "     ", "   ", {"chybí odchod 1"_cp}},
        {"second arrival without departure", 6, 10, 11, 0, "     ", "   ", {"chybí odchod 2"_cp}},
        {"departure before arrival", 14, 6, 0, 0, "     ", "   ", {"odchod 1 je dřív než příchod 1"_cp}},
        {"a night shift leaves next morning", 22, 6, 0, 0, "N    ", "   ", {}},
        {"second pair reversed", 6, 10, 14, 11, "     ", "   ", {"odchod 2 je dřív než příchod 2"_cp}},
        {"second arrival before first departure", 6, 12, 11, 14, "     ", "   ",
         {"odchod 1 je později než příchod 2"_cp}},
        {"absence and presence", 6, 14, 0, 0, "     ", "D  ", {"má poznačeno volno i přítomnost v práci"_cp}},
        {"absence alone", 0, 0, 0, 0, "     ", "D  ", {}},
        {"two problems at once", 0, 14, 0, 0, "     ", "N  ",
         {"chybí příchod 1"_cp, "má poznačeno volno i přítomnost v práci"_cp}},
    };
    // The day is rebuilt for each row, so no time, shift or absence leaks from one case into the
    // next.
    for (const Case& c : cases) {
        tAttendanceDay d = FillDay();
        d.arrival1 = c.a1;
        d.departure1 = c.d1;
        d.arrival2 = c.a2;
        d.departure2 = c.d2;
        d.shift = c.shift;
        d.absence = c.absence;
        // Comparing whole vectors fixes the order of the problems as well as their texts: with two
        // at once, the missing arrival comes before the clash of absence and presence.
        EXPECT_EQ(CheckAttendanceTimes(d), c.problems) << c.what;
    }
    // The name is padded to 30 characters in the record, but the expected line has it without the
    // padding.
    tAttendanceDay d = FillDay();
    EXPECT_EQ(AttendanceCheckLine(d, "chybí odchod 1"_cp), "Den: 6-Malá Eva : chybí odchod 1"_cp);
}

// Without a group the weekday decides: Saturday, Sunday (in small letters or capitals) and a
// holiday get no break. With a group the planned start decides instead, so a Sunday starting at
// 6.00 gets one and a Monday with no start does not.
TEST(AttendanceFills, HalfHourBreak) {
    struct Case {
        std::string what, weekday, absence, group;
        long double shiftFrom, breakBefore;
        bool changed;
    } cases[] = {
        {"weekday without a group", "po", "   ", "", 0, 0, true},
        {"Saturday", "so", "   ", "", 0, 0, false},
        {"Sunday in capitals", "NE", "   ", "", 0, 0, false},
        {"holiday", "po", "SVA", "", 0, 0, false},
        {"already half an hour", "po", "   ", "", 0, 0.30L, false},
        {"group with a planned start, on a Sunday too", "ne", "   ", "A", 6, 0, true},
        {"group without a planned start", "po", "   ", "A", 0, 0, false},
    };
    for (const Case& c : cases) {
        tAttendanceDay d = FillDay(c.weekday);
        d.absence = c.absence;
        d.group = FitText(c.group, 10);
        d.shiftFrom = c.shiftFrom;
        d.breakTime = c.breakBefore;
        // The result tells whether the day was changed, not whether it has a break: a day already
        // at 0.30 returns false.
        EXPECT_EQ(FillHalfHourBreak(d), c.changed) << c.what;
        if (c.changed) {
            EXPECT_EQ(HM(d.breakTime), "0.30") << c.what;
        }
    }
}

TEST(AttendanceFills, ArrivalsFromThePlanTheSettingsOrTheDialog) {
    // 15.30 means half past three, not 15.3 hours. These values differ from the plan's and the
    // settings' times, so the expected string shows which source was used.
    const ArrivalFillValues dialog{.arrival1 = 7, .departure1 = 15.30L, .arrival2 = 0, .departure2 = 0, .breakTime = 0.30L};
    struct Case {
        std::string what;
        AttendanceEmployeeData employee;
        int day;
        std::string weekday, absence;
        long double typedA1, typedD1;
        bool written;
        std::string times;
    } cases[] = {
        {"no group: the dialog's values", {}, 6, "po", "   ", 0, 0, true, "7.00 15.30 0.00 0.00 / 0.30"},
        {"own settings fill only what is empty", OwnTimes(), 6, "po", "   ", 6.15L, 0, true,
         "6.15 10.00 0.00 14.30 / 0.30"},
        {"a weekend day is left", OwnTimes(), 6, "so", "   ", 0, 0, false, "0.00 0.00 0.00 0.00 / 0.00"},
        {"an absence is left", {}, 6, "po", "D  ", 0, 0, false, "0.00 0.00 0.00 0.00 / 0.00"},
        // The plan's shift replaces the typed first pair, and its break is
        // the number of minutes (30), which the day's computation reads as
        // minutes.
        {"group: the plan's morning", Grouped(), 6, "po", "   ", 6.20L, 14, true, "6.00 14.30 0.00 0.00 / 30.00"},
        {"group: the night over midnight", Grouped(), 8, "po", "   ", 0, 0, true, "22.00 6.00 0.00 0.00 / 30.00"},
        // A free day of the plan keeps what was typed.
        {"group: the plan's free day", Grouped(), 7, "po", "   ", 6.20L, 14, true, "6.20 14.00 0.00 0.00 / 0.30"},
        {"group: the plan's free day on a Sunday", Grouped(), 7, "ne", "   ", 6.20L, 14, true,
         "6.20 14.00 0.00 0.00 / 0.00"},
    };
    for (const Case& c : cases) {
        tAttendanceDay d = FillDay(c.weekday);
        d.day = c.day;
        d.absence = c.absence;
        d.arrival1 = c.typedA1;
        d.departure1 = c.typedD1;
        // Only a grouped employee gets a plan; the others get the default one, whose grouped flag
        // and content must not matter to them.
        const GroupShiftPlan plan = c.employee.Grouped() ? PlanOfA() : GroupShiftPlan{};
        EXPECT_EQ(FillArrivalsOfDay(d, c.employee, plan, dialog), c.written) << c.what;
        EXPECT_EQ(Times(d), c.times) << c.what;
        // The mark and the return value must agree, because the delete and later checks recognise
        // a filled day by its mark alone.
        EXPECT_EQ(FilledArrivalsAutomatically(d), c.written) << c.what;
        // The expected note is only the mark: this fill replaces the "hand note" from FillDay,
        // whereas the plan fill below appends to it.
        if (c.written) {
            EXPECT_EQ(d.note2.str(), FitText("AUT-POP", 50)) << c.what;
        }
    }
    // A group whose plan is missing: nothing changes.
    tAttendanceDay d = FillDay();
    // A typed arrival gives the fill something it could wrongly overwrite or complete.
    d.arrival1 = 6;
    const tAttendanceDay before = d;
    // A grouped employee whose plan is missing must not fall back on the dialog, although it holds
    // usable values.
    EXPECT_FALSE(FillArrivalsOfDay(d, Grouped(), {.grouped = true, .plan = {}, .missing = "x"}, dialog));
    EXPECT_EQ(Times(d), Times(before));
}

TEST(AttendanceFills, PlanFromThePlanTheSettingsOrThePrefill) {
    // Each value differs from those of OwnTimes, so a row ending in P1, X and 1 can only have come
    // from here.
    const PlanFillValues prefill{.shiftFrom = 7,
                                 .shiftTo = 15,
                                 .shiftHours = 7.5L,
                                 .correction = 3,
                                 .foreman = FitText("P1", 10),
                                 .group = FitText("X", 10),
                                 .overtimeType = "1"};
    const AttendanceMonthPeriod april{.month = "04", .year = "26", .days = 30, .holiday = {}};
    // Settings apply to a working day only; on a Saturday or a leave day the prefill takes over. A
    // group's free day still gets foreman, group and type, with zero times and correction.
    struct Case {
        std::string what;
        AttendanceEmployeeData employee;
        int day;
        std::string weekday, absence;
        bool written;
        std::string shift;  // shift name, from, to, hours, correction, foreman, group, type
    } cases[] = {
        {"not in the employee file", AttendanceEmployeeData{}, 6, "po", "   ", false, ""},
        {"no group and no settings", FoundWithoutData(), 6, "po", "   ", false, ""},
        {"group: the morning", Grouped(), 6, "po", "   ", true, "R    |6.00|14.30|8.00|5|M7|A|2"},
        {"group: a free day", Grouped(), 7, "po", "   ", true, "VOLNO|0.00|0.00|0.00|0|M7|A|2"},
        {"settings on a working day", OwnTimes(), 6, "po", "   ", true, "     |6.00|14.30|8.00|5|M2||3"},
        {"settings on a weekend day: the prefill", OwnTimes(), 6, "so", "   ", true,
         "     |7.00|15.00|7.30|3|P1|X|1"},
        {"settings on a leave day: the prefill", OwnTimes(), 6, "po", "D  ", true, "     |7.00|15.00|7.30|3|P1|X|1"},
    };
    for (const Case& c : cases) {
        tAttendanceDay d = FillDay(c.weekday);
        d.day = c.day;
        d.absence = c.absence;
        const GroupShiftPlan plan = c.employee.Grouped() ? PlanOfA() : GroupShiftPlan{};
        EXPECT_EQ(FillPlanOfDay(d, c.employee, plan, prefill, april), c.written) << c.what;
        EXPECT_EQ(FilledPlanAutomatically(d), c.written) << c.what;
        // A refused day has no expected shift and no mark to compare, so the remaining checks are
        // skipped.
        if (!c.written) continue;
        // Hours to work are decimal hours: 7.5 is shown as 7.30 by HM.
        const std::string shift = d.shift.str() + "|" + HM(d.shiftFrom) + "|" + HM(d.shiftTo) + "|" +
                                  HM(MinutesToTime(static_cast<int>(static_cast<long double>(d.shiftHours) * 60 + 0.5L))) +
                                  "|" + std::to_string(static_cast<int>(static_cast<long double>(d.correction))) + "|" +
                                  CutBlanks(d.foreman.view()) + "|" + CutBlanks(d.group.view()) + "|" +
                                  d.overtimeType.str();
        // For the prefill, 7.5 hours * 60 + 0.5 is cut to 450 minutes and shown as 7.30; the added
        // half makes the cast round instead of cutting. With the settings, 8.00 equals 6.00 to
        // 14.30 less the 0.30 break, not the 7.5 of dailyHours.
        EXPECT_EQ(shift, c.shift) << c.what;
        EXPECT_EQ(d.note2.str(), FitText("hand note AUT-PLÁN"_cp, 50)) << c.what;
    }
}

TEST(AttendanceFills, TheDeletesTakeTheirMarkAndKeepTheRest) {
    tAttendanceDay d = FillDay();
    // ASSERT stops the test here if nothing was filled, since the deletes would then have nothing
    // to prove.
    ASSERT_TRUE(FillArrivalsOfDay(d, {}, {}, {.arrival1 = 6, .departure1 = 14}));
    d.shift = "R    ";
    // The day is a Monday without absence, so the settings are used and the empty prefill and
    // period play no part.
    ASSERT_TRUE(FillPlanOfDay(d, OwnTimes(), {}, {}, {}));
    // Set by hand to stand for a computed day: deleting the arrivals must also zero the results
    // that were worked out from them.
    d.workedHours = 8;
    d.overtime50 = 1;
    EXPECT_TRUE(FilledArrivalsAutomatically(d) && FilledPlanAutomatically(d));

    ClearArrivalsOfDay(d);
    EXPECT_EQ(Times(d), "0.00 0.00 0.00 0.00 / 0.00");
    EXPECT_EQ(HM(d.workedHours) + HM(d.overtime50), "0.000.00");
    EXPECT_FALSE(FilledArrivalsAutomatically(d));
    // Both marks share note2, so removing one must leave the other readable.
    EXPECT_TRUE(FilledPlanAutomatically(d));

    ClearPlanOfDay(d);
    EXPECT_FALSE(FilledPlanAutomatically(d));
    // Nothing of the hand note is expected, as the arrivals fill had already replaced it.
    EXPECT_EQ(d.note2.str(), std::string(50, ' '));
    // The 21 blanks are ten for the foreman, ten for the group and one for the overtime type:
    // cleared text fields are filled with blanks, not emptied.
    EXPECT_EQ(HM(d.shiftFrom) + HM(d.shiftTo) + d.foreman.str() + d.group.str() + d.overtimeType.str(),
              "0.000.00" + std::string(21, ' '));
    // The shift name was set by hand before the plan fill, and it outlives both the fill from
    // settings and the delete.
    EXPECT_EQ(d.shift.str(), "R    ");
}

}  // namespace
}  // namespace zido
