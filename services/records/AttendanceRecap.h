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

#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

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

// "MZDO" + month (2 digits) + the year's last two digits + ".dta".
std::string AttendanceRecapFile(int month, int year);

// The records of the recap in file order; none when the file is missing
// or empty. A file that cannot be read is a failure in the program's words.
Result<std::vector<tAttendanceRecap>> LoadAttendanceRecap(std::string_view name);

// Hours and minutes (h.mm) as decimal hours: 7.30 gives 7.5.
long double HoursOfHoursMinutes(long double hm);

}  // namespace zido
