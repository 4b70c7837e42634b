// The foreman's copy and the time shift of a month's days.
#include "attendance/MonthExchange.h"

#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/AttendanceTime.h"

namespace zido {

namespace {
constexpr int kShiftDayMinutes = 24 * 60;
}  // namespace

bool IsWithForeman(const tAttendanceDay& d) { return d.name.view() == std::string(30, 'X'); }

// Blanks go before the cut, so " a b c" gives "AB".
std::string ForemanCodeOf(std::string_view answer) { return UpperCz(RemoveBlanks(answer)).substr(0, 2); }

std::string ForemanFileName(std::string_view userCode, std::string_view month, std::string_view year2,
                            std::string_view code) {
    return "DO" + std::string(userCode) + std::string(month) + std::string(year2) + std::string(code) + ".dta";
}

bool BelongsToForeman(const tAttendanceDay& d, std::string_view code) {
    // Every string starts with an empty code, so without this line all days would count as the
    // foreman's.
    if (code.empty()) return false;
    const std::string foreman = UpperCz(RemoveBlanks(d.foreman.view()));
    return foreman.starts_with(code);
}

void TakeReturnedDay(tAttendanceDay& month, const tAttendanceDay& returned) {
    // Copying the name also ends the state that IsWithForeman tests, provided the returned day
    // carries the real one. Fields not listed here keep the month's values.
    month.name = returned.name;
    month.arrival1 = returned.arrival1;
    month.departure1 = returned.departure1;
    month.arrival2 = returned.arrival2;
    month.departure2 = returned.departure2;
    month.breakTime = returned.breakTime;
    month.absence = returned.absence;
    for (int i = 0; i < 3; ++i) month.interruptions[i] = returned.interruptions[i];
    month.workedHours = returned.workedHours;
    month.overtime25 = returned.overtime25;
    month.overtime50 = returned.overtime50;
    month.overtime100 = returned.overtime100;
    month.note2 = FitText("Vráceno od mistra"_cp, 50);
}

long double ShiftedTime(long double hm, int hours) {
    int minutes = TimeToMinutes(hm) + 60 * hours;
    // One day at most is added or taken off, so hours has to stay within a day. 0.30 less one hour
    // is -30 minutes and becomes 23.30; 23.30 plus one hour is 1470 and becomes 0.30; 23.00 plus
    // one hour is 1440 and stays 24.00.
    if (minutes < 0) minutes += kShiftDayMinutes;
    if (minutes > kShiftDayMinutes) minutes -= kShiftDayMinutes;
    return MinutesToTime(minutes);
}

void ShiftDayTimes(tAttendanceDay& d, int hours) {
    for (Real48* t : {&d.arrival1, &d.departure1, &d.arrival2, &d.departure2}) {
        const long double hm = static_cast<long double>(*t);
        if (TimeToMinutes(hm) != 0) *t = ShiftedTime(hm, hours);
    }
    for (PStr<17>& field : d.interruptions) {
        if (RemoveBlanks(field.view()).empty()) continue;
        // The field is padded to 17 so that the cuts at 6 and 12 exist. A part that reads as 0
        // goes back unchanged with its blanks, so the other time keeps its place.
        const std::string text = FitText(field.view(), 17);
        const auto shifted = [hours](const std::string& part) {
            const long double hm = StrToFloatLoose(part);
            if (TimeToMinutes(hm) == 0) return part;
            return FormatNumOf("##.##", ShiftedTime(hm, hours));
        };
        field = text.substr(0, 6) + shifted(text.substr(6, 5)) + " " + shifted(text.substr(12, 5));
    }
}

}  // namespace zido
