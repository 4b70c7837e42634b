// The holiday calendar: the seeded bitmap against the statutory holidays of
// every year, the working-day arithmetic, the old file sizes, the window's
// F5 and its saving, and two stations changing the file.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/forms/keys.h"
#include "registers/Kalendar.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "ui/tests/soub_window.h"

namespace zido::testing {
namespace {

using namespace forms;

// ---- an independent table of the Czech public holidays ----

// Easter Sunday by the anonymous Gregorian computus (Meeus, Jones, Butcher):
// month and day.
std::pair<int, int> EasterByComputus(int y) {
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return {month, day};
}

// Days from 1 March of year 0 (proleptic Gregorian), to step through dates.
long Serial(int y, int m, int d) {
    if (m <= 2) --y, m += 12;
    return 365L * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + d;
}

// The public holidays of a year by the law in force in it: New Year (and
// the day of the Czech state), Easter Monday, 1 May, 8 May, 5 and 6 July,
// 28 October and 24 to 26 December (law 204/1990 Sb. as amended, in force
// until 8 August 2000); 28 September and 17 November from 2000 (law
// 245/2000 Sb.); Good Friday from 2016 (its amendment 359/2015 Sb.).
std::set<long> LawHolidays(int y) {
    std::set<long> days = {Serial(y, 1, 1),   Serial(y, 5, 1),   Serial(y, 5, 8),   Serial(y, 7, 5),
                           Serial(y, 7, 6),   Serial(y, 10, 28), Serial(y, 12, 24), Serial(y, 12, 25),
                           Serial(y, 12, 26)};
    if (y >= 2000) {
        days.insert(Serial(y, 9, 28));
        days.insert(Serial(y, 11, 17));
    }
    const auto [month, day] = EasterByComputus(y);
    const long sunday = Serial(y, month, day);
    days.insert(sunday + 1);
    if (y >= 2016) days.insert(sunday - 2);
    return days;
}

constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::string Date8(int y, int m, int d) { return FormatMask("@@", d) + FormatMask("@@", m) + FormatMask("@@@@", y); }

class Calendar : public SoubTest {
protected:
    std::string Path() const { return DataPath(kCalendarFile); }
    tHolidayCalendar Fresh() const {
        tHolidayCalendar c;
        EXPECT_EQ(c.Load(Path()), 0);
        return c;
    }
};

// Every day of the bitmap's years (it begins on 2 January 1995).
TEST_F(Calendar, EveryDayOfTheYears1995To2037IsAsTheLawHasIt) {
    const tHolidayCalendar c = Fresh();
    for (int y = 1995; y <= 2037; ++y) {
        const std::set<long> holidays = LawHolidays(y);
        int weekdayHolidays = 0, off = 0;
        for (int m = 1; m <= 12; ++m)
            for (int d = y == 1995 && m == 1 ? 2 : 1; d <= kDays[m - 1] + (m == 2 && y % 4 == 0 ? 1 : 0); ++d) {
                const long serial = Serial(y, m, d);
                // 1 March 2000 was a Wednesday.
                const int weekday = static_cast<int>(((serial - Serial(2000, 3, 1)) % 7 + 7 + 2) % 7);
                const bool weekend = weekday >= 5, holiday = holidays.count(serial) > 0;
                ASSERT_EQ(c.IfBit(DateToDays(Date8(y, m, d))), weekend || holiday) << Date8(y, m, d);
                if (weekend || holiday) ++off;
                if (holiday && !weekend) ++weekdayHolidays;
            }
        const DayCounts year = c.Svatky(Date8(y, 1, y == 1995 ? 2 : 1), Date8(y, 12, 31));
        EXPECT_EQ(year.days_off, off) << y;
        EXPECT_EQ(year.working_days, (y % 4 == 0 ? 366 : 365) - (y == 1995 ? 1 : 0) - off) << y;
        EXPECT_EQ(year.holidays_on_weekdays, weekdayHolidays) << y;
        const auto [month, day] = EasterByComputus(y);
        EXPECT_EQ(EasterMonday(y), month == 3 && day == 31 ? Date8(y, 4, 1) : Date8(y, month, day + 1)) << y;
    }
}

TEST_F(Calendar, CountsAndShiftsOfWorkingDays) {
    const tHolidayCalendar c = Fresh();
    const DayCounts may = c.Svatky("01052026", "31052026");
    EXPECT_EQ(may.days_off, 12);
    EXPECT_EQ(may.working_days, 19);
    EXPECT_EQ(may.holidays_on_weekdays, 2);
    const DayCounts backwards = c.Svatky("310526", "010526");
    EXPECT_EQ(backwards.days_off + backwards.working_days + backwards.holidays_on_weekdays, 0);

    const struct {
        const char* date;
        int n;
        const char* result;
    } shifts[] = {
        {"020526", 1, "040526"},      // Saturday to Monday
        {"300426", 1, "040526"},      // over the holiday of 1 May
        {"02052026", 1, "04052026"},  // eight characters in, eight out
        {"040526", -1, "300426"},
        {"310126", 5, "060226"},
    };
    for (const auto& s : shifts) EXPECT_EQ(c.Pracovni(s.date, s.n), s.result) << s.date;

    EXPECT_EQ(tHolidayCalendar::DejDen("06.04.2026"), "pondělí"_cp);
    EXPECT_EQ(tHolidayCalendar::DejDen("01032026"), "neděle"_cp);
    EXPECT_EQ(tHolidayCalendar::DejDen(""), "");
    EXPECT_EQ(tHolidayCalendar::DejDen("32.01.2026"), "");
}

TEST_F(Calendar, TheEdgesOfTheBitmap) {
    tHolidayCalendar c = Fresh();
    // Before the first day and after the last: working days.
    EXPECT_FALSE(c.IfBit(DateToDays("01011995")));
    EXPECT_FALSE(c.IfBit(DateToDays("24102038")));
    // Weekends are seeded up to 14 October 2038 (a Thursday is the last
    // seeded index); the Saturday 16 October 2038 starts as a working day.
    EXPECT_TRUE(c.IfBit(DateToDays("10102038")));
    EXPECT_FALSE(c.IfBit(DateToDays("16102038")));
    // 23 October 2038 can be marked in memory but is never saved.
    c.Toggle(DateToDays("23102038"));
    EXPECT_TRUE(c.IfBit(DateToDays("23102038")));
    EXPECT_EQ(c.Save(Path()), 0);
    EXPECT_EQ(Read("data/KALENDAR.DTA").size(), kCalendarFileBytes);
    tHolidayCalendar again = Fresh();
    EXPECT_FALSE(again.IfBit(DateToDays("23102038")));
}

// The counts of a range, against the days one by one: ranges that begin
// before the bitmap, end after it, take its last day marked in memory only,
// lie in one byte of it or cross a byte's end.
TEST_F(Calendar, CountsOfDaysOverTheEdgesOfTheBitmap) {
    tHolidayCalendar c = Fresh();
    c.Toggle(DateToDays("23102038"));
    const long monday = DateToDays("03012000");
    // From and to.
    const std::pair<const char*, const char*> ranges[] = {
        {"01121994", "31011995"}, {"01011995", "01011995"}, {"02011995", "02011995"}, {"01102038", "31122038"},
        {"23102038", "23102038"}, {"24102038", "31122040"}, {"01011990", "31122040"}, {"03012000", "09012000"},
        {"05012000", "16012000"}, {"28122025", "04012026"}, {"01052026", "01052026"},
    };
    for (const auto& [from, to] : ranges) {
        DayCounts day;
        for (long d = DateToDays(from); d <= DateToDays(to); ++d) {
            if (!c.IfBit(d)) {
                ++day.working_days;
                continue;
            }
            ++day.days_off;
            if (((d - monday) % 7 + 7) % 7 < 5) ++day.holidays_on_weekdays;
        }
        const DayCounts counted = c.Svatky(from, to);
        EXPECT_EQ(counted.days_off, day.days_off) << from << "-" << to;
        EXPECT_EQ(counted.working_days, day.working_days) << from << "-" << to;
        EXPECT_EQ(counted.holidays_on_weekdays, day.holidays_on_weekdays) << from << "-" << to;
    }
}

TEST_F(Calendar, OldAndOddFiles) {
    // A 1000-byte file keeps its 8000 days and gets weekends after them.
    Write("data/KALENDAR.DTA", std::string(1000, '\0'));
    tHolidayCalendar old = Fresh();
    EXPECT_FALSE(old.IfBit(DateToDays("07011995")));  // a Saturday of the stored part
    EXPECT_TRUE(old.IfBit(DateToDays("01012019")));   // seeded holiday
    EXPECT_TRUE(old.IfBit(DateToDays("05012019")));   // a Saturday after the stored part

    // A 2000-byte file whose 1 January 2016 is set gets no fixed holidays,
    // but the Easter days.
    std::string bytes(2000, '\0');
    const long i2016 = DateToDays("01012016") - tHolidayCalendar::Base();
    bytes[static_cast<std::size_t>(i2016 / 8)] = static_cast<char>(1 << (i2016 % 8));
    Write("data/KALENDAR.DTA", bytes);
    tHolidayCalendar seeded = Fresh();
    EXPECT_FALSE(seeded.IfBit(DateToDays("28102026")));
    EXPECT_TRUE(seeded.IfBit(DateToDays("06042026")));  // Easter Monday
    EXPECT_TRUE(seeded.IfBit(DateToDays("03042026")));  // Good Friday
    // Such a file of an older version, seeded from 2000 only, gets the
    // holidays of 1995 to 1999 once: with 1 January 1996 marked, not again.
    EXPECT_TRUE(seeded.IfBit(DateToDays("28101996")));   // a Monday
    EXPECT_FALSE(seeded.IfBit(DateToDays("17111997")));  // a Monday, no holiday before 2000
    const long i1996 = DateToDays("01011996") - tHolidayCalendar::Base();
    bytes[static_cast<std::size_t>(i1996 / 8)] = static_cast<char>(1 << (i1996 % 8));
    Write("data/KALENDAR.DTA", bytes);
    EXPECT_FALSE(Fresh().IfBit(DateToDays("28101996")));

    // Another size is not read: no weekends, the holidays only.
    Write("data/KALENDAR.DTA", std::string(77, '\xFF'));
    tHolidayCalendar odd = Fresh();
    EXPECT_FALSE(odd.IfBit(DateToDays("02052026")));
    EXPECT_TRUE(odd.IfBit(DateToDays("01052026")));
}

TEST_F(Calendar, TwoStationsEachChangeADayAndBothChangesSurvive) {
    tHolidayCalendar first = Fresh();
    tHolidayCalendar second = Fresh();
    first.Toggle(DateToDays("14052026"));   // a Thursday becomes a day off
    second.Toggle(DateToDays("01052026"));  // the holiday becomes a working day
    EXPECT_EQ(first.Save(Path()), 0);
    EXPECT_EQ(second.Save(Path()), 0);
    // The second station took the first one's day over.
    EXPECT_TRUE(second.IfBit(DateToDays("14052026")));
    tHolidayCalendar later = Fresh();
    EXPECT_TRUE(later.IfBit(DateToDays("14052026")));
    EXPECT_FALSE(later.IfBit(DateToDays("01052026")));
    EXPECT_TRUE(later.IfBit(DateToDays("08052026")));
    EXPECT_TRUE(Locks().empty());
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_ / "data"))
        if (e.path().filename().string().rfind("KALENDAR", 0) == 0 ||
            e.path().filename().string().rfind("kalendar", 0) == 0)
            ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(Calendar, TheSaveWaitsWhileAnotherStationWritesAndKeepsItsDay) {
    tHolidayCalendar mine = Fresh();
    mine.Toggle(DateToDays("14052026"));
    OtherStationHolds("KALENDAR.DTA", 'W');
    bool written = false;
    waits_.OnWait([&] {
        if (written) return;
        written = true;
        // The other station writes its day and lets go of the file.
        tHolidayCalendar other = Fresh();
        other.SetBit(DateToDays("15052026"));
        Write("data/KALENDAR.DTA", other.FileBytes());
        OtherStationEnds();
    });
    EXPECT_EQ(mine.Save(Path()), 0);
    EXPECT_TRUE(written);
    const tHolidayCalendar later = Fresh();
    EXPECT_TRUE(later.IfBit(DateToDays("14052026")));
    EXPECT_TRUE(later.IfBit(DateToDays("15052026")));
}

// ---- the window ----

class CalendarWindow : public Calendar {
protected:
    void SetUp() override {
        Calendar::SetUp();
        fKalendar().currentDate = "010526";
    }
    // The cell that shows a day of the month drawn.
    static Edit* CellOf(int day) {
        for (int column = 0; column < 7; ++column)
            for (int row = 1; row < 7; ++row)
                if (CutBlanks(fKalendar().Cell(column, row).Text()) == std::to_string(day))
                    return &fKalendar().Cell(column, row);
        return nullptr;
    }
};

TEST_F(CalendarWindow, F5TwiceOnOneDayAndCloseRewritesTheFileWithoutF5Not) {
    std::string result;
    rig.script.Key(kVkEscape);
    fKalendar().DejDatum("140526", result);
    EXPECT_EQ(result, "");
    EXPECT_FALSE(Exists("data/KALENDAR.DTA"));

    rig.script.Key(kVkF1 + 4).Key(kVkF1 + 4).Key(kVkEscape);
    fKalendar().DejDatum("140526", result);
    ASSERT_TRUE(Exists("data/KALENDAR.DTA"));
    tHolidayCalendar c = Fresh();
    EXPECT_FALSE(c.IfBit(DateToDays("14052026")));

    rig.script.Key(kVkF1 + 4).Key(kVkReturn);
    fKalendar().DejDatum("140526", result);
    EXPECT_EQ(result, "14.05.26");
    EXPECT_EQ(fKalendar().chosenDateLong, "14.05.2026");
    c = Fresh();
    EXPECT_TRUE(c.IfBit(DateToDays("14052026")));
}

TEST_F(CalendarWindow, TheMonthDrawnAndTheMovesBetweenMonths) {
    std::string result;
    rig.script
        .Then([] {
            EXPECT_EQ(fKalendar().lMes.Caption(), "únor"_cp);
            EXPECT_EQ(fKalendar().CB3.Text(), "2000");
            ASSERT_NE(CellOf(29), nullptr);  // February 2000 has 29 days
            EXPECT_EQ(CellOf(30), nullptr);
            EXPECT_TRUE(CellOf(5)->GetFont().bold);  // a Saturday
            EXPECT_FALSE(CellOf(7)->GetFont().bold);
        })
        .Key(kVkDown)  // below the last week: March on day 1
        .Then([] {
            EXPECT_EQ(fKalendar().lMes.Caption(), "březen"_cp);
            EXPECT_EQ(fKalendar().CB1.Text(), "01");
        })
        .Key(kVkDown)
        .Then([] { EXPECT_EQ(fKalendar().CB1.Text(), "08"); })
        .Key(kVkUp)
        .Key(kVkUp)  // above the first week: February, the same day
        .Then([] { EXPECT_EQ(fKalendar().lMes.Caption(), "únor"_cp); })
        .Key(kVkReturn);
    fKalendar().DejDatum("29.02.00", result);
    EXPECT_EQ(result, "01.02.00");
    EXPECT_TRUE(rig.script.Finished());
}

// On a screen of 80 x 24 the weekday names stand whole over their columns,
// each with a blank before the next.
TEST_F(CalendarWindow, TheWeekdayNamesStandApartAt80x24) {
    std::string result;
    rig.script.Resize({80, 24});
    rig.script.Then([&] {
        const std::string screen = rig.script.ScreenText();
        EXPECT_TRUE(rig.script.Shows("pondělí úterý   středa  čtvrtek pátek   sobota  neděle"_cp)) << screen;
    }).Key(kVkEscape);
    fKalendar().DejDatum("010526", result);
}

TEST_F(CalendarWindow, AYearOfTheLastCenturyIsShownAsSuch) {
    std::string result;
    rig.script.Then([] { EXPECT_EQ(fKalendar().CB3.Text(), "1998"); }).Key(kVkReturn);
    fKalendar().DejDatum("150698", result);
    EXPECT_EQ(result, "15.06.98");
    EXPECT_EQ(fKalendar().chosenDateLong, "15.06.1998");
}

TEST_F(CalendarWindow, AnImpossibleDayInTheBoxesGivesBlanks) {
    std::string result;
    rig.script.Then([] { fKalendar().CB1.SetText("31"); }).Key(kVkReturn);
    fKalendar().DejDatum("010426", result);
    EXPECT_EQ(result, "        ");
}

TEST_F(CalendarWindow, TheDateCalculatorHasTheCalendar) {
    InstallCalendar();
    fMzKalk().odedne.SetText("01.05.2026");
    fMzKalk().pocetkd.SetText(" ");
    fMzKalk().doDne.SetText("31.05.2026");
    rig.script.Key(kVkDown)
        .Then([] {
            EXPECT_EQ(fMzKalk().lOd.Caption(), "pátek"_cp);
            EXPECT_EQ(fMzKalk().lDo.Caption(), "neděle"_cp);
            EXPECT_EQ(fMzKalk().lPocKD.Caption(), "Soboty a Neděle:  12  Všední:  19 Svatky:   2"_cp);
        })
        .Key(kVkDown)
        .Key(kVkReturn)  // the calendar on the end date
        .Then([] { EXPECT_EQ(fKalendar().CB1.Text(), "31"); })
        .Key(kVkLeft)
        .Key(kVkReturn)
        .Key(kVkEscape);
    fMzKalk().Run();
    EXPECT_EQ(fMzKalk().doDne.Text(), "30.05.2026");
    EXPECT_TRUE(rig.script.Finished());
}

}  // namespace
}  // namespace zido::testing
