// The checks and the automatic fills of the attendance window, as plain
// functions over one day record: F2 checks the times of every day, F7
// fills or deletes breaks, arrivals and departures and the shift plan's
// data in many days at once. The window reads each day, hands it here and
// writes it back when the function says it changed.
//
// What an automatic fill wrote is marked in the second note: characters
// 1-10 "AUT-POP   " after the arrivals and departures, characters 11-18
// "AUT-PLÁN" after the shift plan; the delete actions can take only the
// days so marked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "employees/AttendanceExport.h"
#include "services/records/AttendanceDay.h"

namespace zido {

// The problems of a day's times, each one of the texts "chybí příchod 1",
// ..., "má poznačeno volno i přítomnost v práci", in the order of the
// checks. A night shift ("Indikace" beginning with "N") may leave before
// it arrived.
std::vector<std::string> CheckAttendanceTimes(const tAttendanceDay& d);

// The line a problem is shown with: "Den:" + day "##" + "-" + name +
// " : " + the problem.
std::string AttendanceCheckLine(const tAttendanceDay& d, std::string_view problem);

// The days an action takes.
enum class AttendanceScope {
    All,        // "Všem"
    Marked,     // "Jen označeným"
    Automatic,  // "Jen zápisy z automatu" (the delete actions only)
};

// Whether a day was filled by the arrivals fill or by the plan fill.
bool FilledArrivalsAutomatically(const tAttendanceDay& d);
bool FilledPlanAutomatically(const tAttendanceDay& d);

// "Doplnit jen přestávku": half an hour's break on a day of a planned shift
// (a day with a group and a shift start) or, without a group, on a weekday
// that is no holiday. True when the break changed.
bool FillHalfHourBreak(tAttendanceDay& d);

// The five values the arrivals fill offers a day without its own (the
// dialog's, H.MM; a break above an hour already made 0.30).
struct ArrivalFillValues {
    long double arrival1 = 0, departure1 = 0, arrival2 = 0, departure2 = 0, breakTime = 0;
};

// "Doplnit Příchod,odchod,přest." for one day. A grouped employee's day
// first takes its shift from the plan (`plan` must hold it; a free day of
// the plan keeps what is entered); then, on a weekday without an absence
// code, every time that is 0 takes the employee's own settings (found,
// without a group, with settings) or `values`. True when the day is to be
// written (marked "AUT-POP").
bool FillArrivalsOfDay(tAttendanceDay& d, const AttendanceEmployeeData& e, const GroupShiftPlan& plan,
                       const ArrivalFillValues& values);

// The values "Doplnit plán směn" offers where a day has none.
struct PlanFillValues {
    long double shiftFrom = 0, shiftTo = 0, shiftHours = 0, correction = 0;
    std::string foreman, group;  // 10 characters each
    std::string overtimeType;    // one character
};

// "Doplnit plán směn" for one day of an employee found in the employee
// file: a grouped employee's day from the plan (`plan` must hold it);
// without a group, from the employee's settings on a working day and from
// `values` where the day has nothing otherwise. An employee without a
// group and without settings is left alone. True when the day is to be
// written (marked "AUT-PLÁN").
bool FillPlanOfDay(tAttendanceDay& d, const AttendanceEmployeeData& e, const GroupShiftPlan& plan,
                   const PlanFillValues& values, const AttendanceMonthPeriod& period);

// "Smazat Příchod,odchod,přest.": the times, the worked hours and the
// overtime 0, the arrivals fill's mark gone.
void ClearArrivalsOfDay(tAttendanceDay& d);
// "Smazat plán směn": the shift's times, hours and correction 0, foreman,
// group and overtime type blank, the note from character 11 blank; the
// shift's name is kept.
void ClearPlanOfDay(tAttendanceDay& d);

}  // namespace zido
