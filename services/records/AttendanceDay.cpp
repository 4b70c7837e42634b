// The day record of a month's attendance.
#include "services/records/AttendanceDay.h"

#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

std::string AttendanceDayKey(std::string_view personalNo, int day) {
    return std::string(personalNo) + FormatNumZero("@@", day);
}

bool IsDeletedAttendanceDay(const tAttendanceDay& d) { return RemoveBlanks(d.name.view()).empty(); }

}  // namespace zido
