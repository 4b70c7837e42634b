// Times of the attendance side as minutes.
#include "services/records/AttendanceTime.h"

#include <cmath>

namespace zido {

int TimeToMinutes(long double hm) {
    // The stored 7.2999... times 100 rounds to 730, which makes 7 * 60 + 30 = 450 minutes; a plain
    // cast would start from 729.
    const long long n = std::llround(hm * 100);
    return static_cast<int>(n / 100 * 60 + n % 100);
}

long double MinutesToTime(int minutes) {
    return static_cast<long double>(minutes / 60) + static_cast<long double>(minutes % 60) / 100;
}

long double MinutesToHours(int minutes) { return static_cast<long double>(minutes) / 60; }

int SpanMinutes(long double from, long double to) {
    const int a = TimeToMinutes(from), b = TimeToMinutes(to);
    // Equal times give 0, not a full day; 22.00 to 6.00 is 360 - 1320 + 1440 = 480.
    return b < a ? b - a + 1440 : b - a;
}

}  // namespace zido
