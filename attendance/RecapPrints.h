// The prints of the attendance. The three prints of a month's attendance recap: the day listing of each
// employee with the month's totals ("Doch_mz"), the overview of one line
// per employee with the grand totals ("mzdopreh") and the short listing
// with the four day maps ("Dochmzkr"). The lines are made here from the
// recap records and the month's days; the recap window writes and shows
// them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/records/AttendanceDay.h"
#include "services/records/AttendanceRecap.h"

namespace zido {

inline constexpr int kRecapPrintWidth = 132;

// The period and the station's heading of the prints.
struct tRecapPrintPeriod {
    std::string month, year;  // 'MM', 'YYYY'
    std::string heading;      // the station's report heading
    int pageLength = 64;      // the station's page length
};

// The day of an employee, or none.
using RecapDayLookup = std::function<const tAttendanceDay*(std::string_view personalNo, int day)>;

std::vector<std::string> RecapDayListingLines(const std::vector<tAttendanceRecap>& recaps,
                                              const tRecapPrintPeriod& period, const RecapDayLookup& dayOf);
std::vector<std::string> RecapOverviewLines(const std::vector<tAttendanceRecap>& recaps,
                                            const tRecapPrintPeriod& period);
std::vector<std::string> RecapShortListingLines(const std::vector<tAttendanceRecap>& recaps,
                                                const tRecapPrintPeriod& period);

// The two prints of the month's days themselves, in the order given
// (deleted days left out): "Dochazka", every day of every employee
// (width 132), and "DOCH_pre", one line per employee with a column a day
// (width 215).
inline constexpr int kMonthDaysPrintWidth = 132;
inline constexpr int kMonthOverviewPrintWidth = 215;
std::vector<std::string> MonthDayListingLines(const std::vector<tAttendanceDay>& days,
                                              const tRecapPrintPeriod& period);
std::vector<std::string> MonthOverviewLines(const std::vector<tAttendanceDay>& days,
                                            const tRecapPrintPeriod& period);

}  // namespace zido
