// The rules of moving a month's days out and back: the foreman's copy of
// his people's days and the shift of every time of a range of days by whole
// hours (a change of summer time). The attendance window reads each day,
// hands it here and writes it back.
#pragma once

#include <string>
#include <string_view>

#include "services/records/AttendanceDay.h"

namespace zido {

// The name a day carries while it is with its foreman: 30 "X".
bool IsWithForeman(const tAttendanceDay& d);

// The foreman code of a typed answer: without blanks, in upper case, at
// most two characters; the export and the return cut it alike.
std::string ForemanCodeOf(std::string_view answer);

// The foreman's file of a month: "DO" + user code + MM + RR + code + ".dta".
std::string ForemanFileName(std::string_view userCode, std::string_view month, std::string_view year2,
                            std::string_view code);

// Whether the day belongs to the foreman: the first characters of its
// "Mistr" (without blanks, upper case), as many as the code has, are the code.
bool BelongsToForeman(const tAttendanceDay& d, std::string_view code);

// What a returned day brings back into the month's day: the name, the
// times, the break, the absence, the interruptions, the worked hours and the
// overtime; the second note says it came back.
void TakeReturnedDay(tAttendanceDay& month, const tAttendanceDay& returned);

// A time (H.MM) shifted by whole hours: below 0 it goes a day forward,
// above 24 a day back (24.00 stays).
long double ShiftedTime(long double hm, int hours);

// Every entered time of the day shifted: arrivals and departures that are
// not 0, and the times of an interruption that are entered (a time not
// entered stays as it stands; it is no time of 23.00 or 1.00).
void ShiftDayTimes(tAttendanceDay& d, int hours);

}  // namespace zido
