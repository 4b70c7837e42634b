// Day records and shift plans the attendance tests start from.
#pragma once

#include <string>
#include <string_view>

#include "services/records/AttendanceDay.h"
#include "services/records/ShiftPlan.h"

namespace zido::testing {

// A day with every text field blank and every number 0.
inline tAttendanceDay BlankAttendanceDay() {
    tAttendanceDay d{};
    d.personalNo = "     ";
    d.name = std::string(30, ' ');
    d.overtimeType = " ";
    d.weekday = "  ";
    d.absence = "   ";
    for (auto& i : d.interruptions) i = std::string(17, ' ');
    d.note1 = std::string(50, ' ');
    d.note2 = std::string(50, ' ');
    d.shift = "     ";
    d.foreman = std::string(10, ' ');
    d.group = std::string(10, ' ');
    return d;
}

// A plan of `key` ("RRRRMMS") with the shifts 6.00-14.30, 14.30-22.00 and
// 22.00-6.00, a break of 30 minutes and a correction of 5; `days` gives the
// letters of the first days, `rest` the letter of every other day.
inline tShiftPlan ThreeShiftPlan(std::string_view key, std::string_view days, char rest) {
    tShiftPlan p{};
    p.key = key;
    p.morningFrom = 6.00L;
    p.morningTo = 14.30L;
    p.afternoonFrom = 14.30L;
    p.afternoonTo = 22.00L;
    p.nightFrom = 22.00L;
    p.nightTo = 6.00L;
    p.breakMinutes = 30;
    p.correction = 5;
    for (std::size_t d = 0; d < 31; ++d) p.days[d] = std::string(1, d < days.size() ? days[d] : rest);
    p.note = std::string(50, ' ');
    return p;
}

}  // namespace zido::testing
