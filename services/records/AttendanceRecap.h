// The attendance recap of a month ("MZDO<MM><YY>.dta" in the data folder,
// 824-byte records, one per employee): what the attendance side hands over
// to payroll. The day maps and notes are the attendance side's own; payroll
// reads the counts: days of holiday, paid obstacles, unpaid leave and
// absence, the calendar and working days of each kind of incapacity, the
// days and hours worked, the hours of compensation, overtime and night work.
// Times marked h.mm hold hours and minutes (7.30 is seven and a half hours).
//
// The record is written by the attendance side and read by the automatic
// lines of the gross wages, so it is declared here, below both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"
#include "services/cp.h"

namespace zido {

#pragma pack(push, 1)
struct tAttendanceRecap {
    PStr<5> personalNo;
    PStr<30> name;
    PStr<93> dayMaps[4];
    Real48 holidayDays;          // "Dovolená dny"
    Real48 obstacleDays;         // "Paragraf dny"
    Real48 unpaidLeaveDays;      // "Nepl.volno dny"
    Real48 absenceDays;          // "Dny absence"
    Real48 sickCalendarDays, sickWorkingDays;
    Real48 careCalendarDays, careWorkingDays;              // "OČR"
    Real48 injuryCalendarDays, injuryWorkingDays;          // "Úraz"
    Real48 workInjuryCalendarDays, workInjuryWorkingDays;  // "Prac.úraz"
    Real48 maternityCalendarDays, maternityWorkingDays;    // "Mateřská dov."
    Real48 parentalDays, parentalWorkingDays;              // "Rodič.přísp."
    Real48 workedDays;           // "Odprac.dny"
    Real48 workedHours;          // "Odprac.hodiny", h.mm
    Real48 compensationHours;    // "Hodiny náhrad"
    Real48 overtime25, overtime50, overtime100;  // h.mm
    Real48 nightHours;           // "Noční hodiny", h.mm
    PStr<90> notes[3];
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tAttendanceRecap, 824);

// The fields of the recap in the order of the record, with the places of
// the edit window. Only the three overtime fields and the second note can
// be changed there; the counts are the attendance processing's. The
// weekday header (above the maps, row 3) and the day-number header (row 2)
// are the remarks of the personal number and of the name, filled for the
// month when the recap is opened.
inline constexpr std::string_view kRecapHeaderRoom =
    "                                                                                             ";
inline constexpr RecordField kAttendanceRecapFields[] = {
    {.offset = offsetof(tAttendanceRecap, personalNo), .caption = "Os.číslo"_cpv, .mask = "P", .width = 5, .column = 1, .row = 1,
     .access = FieldAccess::ReadOnly, .helpColumn = 11, .helpRow = 3, .helpText = kRecapHeaderRoom},
    {.offset = offsetof(tAttendanceRecap, name), .caption = "Jméno "_cpv, .mask = "X", .width = 30, .column = 40, .row = 1,
     .access = FieldAccess::ReadOnly, .helpColumn = 11, .helpRow = 2, .helpText = kRecapHeaderRoom},
    {.offset = offsetof(tAttendanceRecap, dayMaps) + 0, .caption = "Mapa dní  "_cpv, .mask = "X", .width = 93, .column = 1, .row = 4, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, dayMaps) + 94, .caption = "Mapa hod.", .mask = "X", .width = 93, .column = 1, .row = 5, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, dayMaps) + 188, .caption = "a minut  ", .mask = "X", .width = 93, .column = 1, .row = 6, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, dayMaps) + 282, .caption = "Mapa smen ", .mask = "X", .width = 93, .column = 1, .row = 7, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, holidayDays), .caption = "Dovolená dny  "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 8, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, obstacleDays), .caption = "Paragraf dny  ", .mask = "##.##R", .width = 5, .column = 1, .row = 9, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, unpaidLeaveDays), .caption = "Nepl.volno dny", .mask = "##.##R", .width = 5, .column = 1, .row = 10, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, absenceDays), .caption = "Dny absence   ", .mask = "##.##R", .width = 5, .column = 1, .row = 11, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, sickCalendarDays), .caption = "Nemoc kal.d.  ", .mask = "##.##R", .width = 5, .column = 1, .row = 12, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, sickWorkingDays), .caption = "prac.d.", .mask = "##.##R", .width = 5, .column = 40, .row = 12, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, careCalendarDays), .caption = "OČR           "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 13, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, careWorkingDays), .caption = "prac.d.", .mask = "##.##R", .width = 5, .column = 40, .row = 13, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, injuryCalendarDays), .caption = "Úraz          "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 14, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, injuryWorkingDays), .caption = "prac.d.", .mask = "##.##R", .width = 5, .column = 40, .row = 14, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, workInjuryCalendarDays), .caption = "Prac.úraz     "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 15, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, workInjuryWorkingDays), .caption = "prac.d.", .mask = "##.##R", .width = 5, .column = 40, .row = 15, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, maternityCalendarDays), .caption = "Mateřská dov. "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 16, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, maternityWorkingDays), .caption = "prac.d.", .mask = "##.##R", .width = 5, .column = 40, .row = 16, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, parentalDays), .caption = "Rodič.přísp.  "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 17, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, parentalWorkingDays), .caption = "prac.d.", .mask = "##.##R", .width = 5, .column = 40, .row = 17, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, workedDays), .caption = "Odprac.dny    ", .mask = "##.##R", .width = 5, .column = 1, .row = 18, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, workedHours), .caption = "Odprac.hodiny ", .mask = "###.##R", .width = 6, .column = 1, .row = 19, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, compensationHours), .caption = "Hodiny náhrad "_cpv, .mask = "###.##R", .width = 6, .column = 1, .row = 20, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, overtime25), .caption = "Přesč.h.-přípl.25% "_cpv, .mask = "###.##R", .width = 6, .column = 1, .row = 21},
    {.offset = offsetof(tAttendanceRecap, overtime50), .caption = "Přesč.h.-přípl.50% "_cpv, .mask = "###.##R", .width = 6, .column = 1, .row = 22},
    {.offset = offsetof(tAttendanceRecap, overtime100), .caption = "Přesč.h.-přípl.100%"_cpv, .mask = "###.##R", .width = 6, .column = 1, .row = 23},
    {.offset = offsetof(tAttendanceRecap, nightHours), .caption = "Noční hodiny       "_cpv, .mask = "###.##R", .width = 6, .column = 1, .row = 24, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, notes) + 0, .caption = "Pozn1 ", .mask = "X", .width = 90, .column = 1, .row = 26, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAttendanceRecap, notes) + 91, .caption = "Pozn2 ", .mask = "X", .width = 90, .column = 1, .row = 27},
    {.offset = offsetof(tAttendanceRecap, notes) + 182, .caption = "Pozn3 ", .mask = "X", .width = 90, .column = 1, .row = 28, .access = FieldAccess::ReadOnly},
};
ZIDO_RECORD_FIELDS(tAttendanceRecap, kAttendanceRecapFields);

// "MZDO" + month (2 digits) + the year's last two digits + ".dta".
std::string AttendanceRecapFile(int month, int year);

// The records of the recap in file order; none when the file is missing
// or empty. A file that cannot be read is a failure in the program's words.
Result<std::vector<tAttendanceRecap>> LoadAttendanceRecap(std::string_view name);

// Hours and minutes (h.mm) as decimal hours: 7.30 gives 7.5.
long double HoursOfHoursMinutes(long double hm);

}  // namespace zido
