// The attendance of a month ("DOCH<MM><RR>.dch" in the data folder): one
// 312-byte day record per employee and calendar day, kept in the order of
// the personal number and the day. The employee list makes the file (F10,
// Ctrl+D), the attendance window edits it, the recapitulation reads it, so
// the record is declared here, below all of them.
//
// Times of day are hours.minutes (services/records/AttendanceTime.h); the
// hours a shift should yield are decimal hours. A name of 30 blanks marks a
// deleted day, 30 "X" a day handed to a foreman; both stay in the file
// until the next sort.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

#pragma pack(push, 1)
struct tAttendanceDay {
    PStr<5> personalNo;
    PStr<30> name;
    PStr<1> overtimeType;  // "2" half-hour grid, "3" from the shift start, else exact minutes
    std::int32_t day;      // 1 .. days of the month
    PStr<2> weekday;       // "po", "út", ... "ne"
    Real48 arrival1, departure1, arrival2, departure2;  // H.MM
    Real48 breakTime;      // H.MM; a value above 1 is minutes written as a number
    PStr<3> absence;       // "D  ", "N  ", "OCR", ... or blanks
    PStr<17> interruptions[3];  // reason (6), leaving "##.##", a blank, return "##.##"
    Real48 workedHours;    // H.MM
    Real48 overtime25, overtime50, overtime100;  // H.MM (25 %: negative = shortfall)
    PStr<50> note1, note2;
    Real48 shiftFrom, shiftTo;  // the planned shift, H.MM
    Real48 shiftHours;          // the hours the shift should yield, decimal hours
    PStr<5> shift;              // "R    ", "O    ", "N    ", "VOLNO" or blanks
    Real48 correction;          // minutes
    PStr<10> foreman;
    PStr<10> group;             // its first character selects the shift plan
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tAttendanceDay, 312);

// The fields in the order of the record, with the edit window's places
// (the weekday three columns further right than the day's own column 16,
// where a character cell would cover the day's two digits).
// The two headings of the edit window stand as the remarks of "Volno" (over
// the interruptions) and of "Směna od" (over the shift fields).
inline constexpr RecordField kAttendanceDayFields[] = {
    {.offset = offsetof(tAttendanceDay, personalNo), .caption = ">Os.číslo     "_cpv, .mask = "P", .width = 5, .column = 1, .row = 1},
    {.offset = offsetof(tAttendanceDay, name), .caption = "Jméno         "_cpv, .mask = "X", .width = 30, .column = 1, .row = 2},
    {.offset = offsetof(tAttendanceDay, overtimeType), .caption = "Počítat přesč."_cpv, .mask = "X", .width = 1, .column = 1, .row = 3},
    {.offset = offsetof(tAttendanceDay, day), .caption = "Den           ", .mask = "##I", .width = 2, .column = 1, .row = 4},
    {.offset = offsetof(tAttendanceDay, weekday), .caption = ": ", .mask = "X", .width = 2, .column = 19, .row = 4},
    {.offset = offsetof(tAttendanceDay, arrival1), .caption = "Přích. "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 6},
    {.offset = offsetof(tAttendanceDay, departure1), .caption = "Odch.  ", .mask = "##.##R", .width = 5, .column = 30, .row = 6},
    {.offset = offsetof(tAttendanceDay, arrival2), .caption = "Přích. "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 7},
    {.offset = offsetof(tAttendanceDay, departure2), .caption = "Odch.  ", .mask = "##.##R", .width = 5, .column = 30, .row = 7},
    {.offset = offsetof(tAttendanceDay, breakTime), .caption = "Přestávka H.MM "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 8},
    {.offset = offsetof(tAttendanceDay, absence), .caption = ">Volno ", .mask = "X", .width = 3, .column = 1, .row = 9,
     .helpColumn = 12, .helpRow = 10, .helpText = "Kód    Odch.    Přích."_cpv},
    {.offset = offsetof(tAttendanceDay, interruptions) + 0, .caption = ">Přer.1"_cpv, .mask = "X", .width = 17, .column = 1, .row = 11},
    {.offset = offsetof(tAttendanceDay, interruptions) + 18, .caption = ">Přer.2"_cpv, .mask = "X", .width = 17, .column = 1, .row = 12},
    {.offset = offsetof(tAttendanceDay, interruptions) + 36, .caption = ">Přer.3"_cpv, .mask = "X", .width = 17, .column = 1, .row = 13},
    {.offset = offsetof(tAttendanceDay, workedHours), .caption = "*Odprac.hod.  ", .mask = "##.##R", .width = 5, .column = 1, .row = 14},
    {.offset = offsetof(tAttendanceDay, overtime25), .caption = "*Přesč.h.-přípl.25% "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 15},
    {.offset = offsetof(tAttendanceDay, overtime50), .caption = "*Přesč.h.-přípl.50% "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 16},
    {.offset = offsetof(tAttendanceDay, overtime100), .caption = "*Přesč.h.-přípl.100%"_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 17},
    {.offset = offsetof(tAttendanceDay, note1), .caption = "Pozn.    ", .mask = "X", .width = 50, .column = 1, .row = 18},
    {.offset = offsetof(tAttendanceDay, note2), .caption = "Pozn.    ", .mask = "X", .width = 50, .column = 1, .row = 19},
    {.offset = offsetof(tAttendanceDay, shiftFrom), .caption = "Směna od "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 21,
     .helpColumn = 1, .helpRow = 20, .helpText = "PLÁN ROZPISU SMĚN"_cpv},
    {.offset = offsetof(tAttendanceDay, shiftTo), .caption = "Směna do "_cpv, .mask = "##.##R", .width = 5, .column = 20, .row = 21},
    {.offset = offsetof(tAttendanceDay, shiftHours), .caption = "Směna - má být odprac.hod."_cpv, .mask = "##.##R", .width = 5, .column = 40, .row = 21},
    {.offset = offsetof(tAttendanceDay, shift), .caption = ">Indikace", .mask = "X", .width = 5, .column = 1, .row = 22},
    {.offset = offsetof(tAttendanceDay, correction), .caption = "Korekce minut", .mask = "##R", .width = 2, .column = 1, .row = 23},
    {.offset = offsetof(tAttendanceDay, foreman), .caption = "Mistr   ", .mask = "X", .width = 10, .column = 1, .row = 24},
    {.offset = offsetof(tAttendanceDay, group), .caption = "Skupina ", .mask = "X", .width = 10, .column = 1, .row = 25},
};
ZIDO_RECORD_FIELDS(tAttendanceDay, kAttendanceDayFields);

// The numbers of the fields (from 1, as the window's descriptors).
enum AttendanceDayField : int {
    kDayPersonalNo = 1, kDayName, kDayOvertimeType, kDayNumber, kDayWeekday,
    kDayArrival1, kDayDeparture1, kDayArrival2, kDayDeparture2, kDayBreak, kDayAbsence,
    kDayInterruption1, kDayInterruption2, kDayInterruption3, kDayWorked,
    kDayOvertime25, kDayOvertime50, kDayOvertime100, kDayNote1, kDayNote2,
    kDayShiftFrom, kDayShiftTo, kDayShiftHours, kDayShift, kDayCorrection, kDayForeman, kDayGroup,
};
static_assert(std::size(kAttendanceDayFields) == kDayGroup);

// The order of the month's file: the personal number followed by the day
// as two digits ("0001503").
std::string AttendanceDayKey(std::string_view personalNo, int day);
inline std::string AttendanceDayKey(const tAttendanceDay& d) { return AttendanceDayKey(d.personalNo.view(), d.day); }

// The day's name marks it deleted (30 blanks, or nothing at all).
bool IsDeletedAttendanceDay(const tAttendanceDay& d);

// An item of an employee's attendance settings ("Údaje pro docházku", items
// key:value separated by ";"): the value of the item whose key is the one
// asked, regardless of case; empty when there is none. Only a whole key of
// an item counts: "T" is not the end of "Přest".
std::string AttendanceSetting(std::string_view settings, std::string_view key);

}  // namespace zido
