// The computation of an attendance day and of a month's recapitulation:
// plain functions over the records, the attendance window calls them.
//
// A day's pairs of arrival and departure become spans (exact minutes, or
// laid on the half-hour grid through the shift), less the interruptions
// taken before the first departure for reasons other than service and the
// doctor, the break and the correction; the worked time beyond the planned
// hours is overtime at 25 %, on a Saturday or Sunday at 50 %, on a public
// holiday (and on a free day of a shift plan) at 100 %, and a day short of
// its plan carries the shortfall as a negative 25 % time.
//
// The month sums each employee's days into one recap record: the day
// counters by the absence code, the four day maps, the worked, overtime,
// doctor's and night hours; the overtime of a month whose hours do not
// exceed its worked days' hours is dropped (but for public-holiday work,
// which the labour code pays whatever the balance), or noted for the user.
#pragma once

#include <string>
#include <string_view>

#include "services/records/AttendanceDay.h"
#include "services/records/AttendanceRecap.h"

namespace zido {

// The grid span of the overtime types "2" and "3": the arrival rounded up on the half-hour
// grid through the shift start, the departure rounded down on the grid
// through the shift end (minutes; over midnight when the end comes first).
int GridSpanMinutes(int arrival, int departure, int shiftStart, int shiftEnd);
// Decimal hours as minutes: 7.50 is 450.
int DecimalHoursToMinutes(long double hours);

// A Saturday or a Sunday by the day's weekday ("so", "ne", any case).
bool IsAttendanceWeekend(const tAttendanceDay& d);

// An interruption of a day ("Přer.1" to "Přer.3"): its reason (characters 1
// to 5) and its leaving and return times (characters 7 to 11 and 13 to 17,
// hours.minutes) in minutes of the day, with their whole hours.
struct tInterruptionTimes {
    std::string reason;
    int leaving = 0, back = 0;
    int leavingHour = 0, backHour = 0;
};
tInterruptionTimes InterruptionTimesOf(const PStr<17>& field);
inline constexpr std::string_view kDoctorReason = "Lékař"_cpv;

// The day computed in place: the worked time, the three overtime fields, a
// break above 1 divided by 100, the planned hours 8 when none is given on a
// day that is not a free day of a plan.
void ComputeAttendanceDay(tAttendanceDay& day);

// The sums of one employee's days.
class tRecapBuilder {
public:
    tRecapBuilder();
    // The day's counts and maps added (a day of 1 to 31).
    void Add(const tAttendanceDay& day);
    bool Empty() const { return days_ == 0; }
    // The employee's record: the overtime checked against the worked days'
    // hours of his daily working hours (decimal hours; 0 counts as 8) when
    // the employee file holds him; the builder starts afresh.
    tAttendanceRecap Finish(bool employeeFound, long double dailyHours);

private:
    tAttendanceRecap rec_{};
    int days_ = 0;
    int workedMinutes_ = 0, replacementMinutes_ = 0, nightMinutes_ = 0;
    int overtime25_ = 0, overtime50_ = 0, overtime100_ = 0;
    int holidayWork_ = 0;  // the 100 % minutes of public holidays ("SVA")
};

}  // namespace zido
