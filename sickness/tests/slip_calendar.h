// The planning calendar the slip tests count days with: no calendar file,
// so the weekends and the statutory holidays.
#pragma once

#include "registers/Kalendar.h"

namespace zido {

inline const tHolidayCalendar& Calendar() {
    static const tHolidayCalendar calendar = [] {
        tHolidayCalendar c;
        c.Load("no calendar file here");
        return c;
    }();
    return calendar;
}

}  // namespace zido
