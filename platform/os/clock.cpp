#include "platform/os/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace zido::os {

namespace {

class SystemClock : public Clock {
public:
    DateTime Now() const override {
        auto now = std::chrono::system_clock::now();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        return LocalDateTimeOf(std::chrono::system_clock::to_time_t(now), static_cast<int>(ms));
    }
    std::int64_t MonotonicMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Sleep(std::int64_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SystemClock g_system;
Clock* g_clock = nullptr;

}  // namespace

DateTime LocalDateTimeOf(std::time_t instant, int millisecond) {
    std::tm tm{};
    localtime_r(&instant, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,       tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     millisecond, static_cast<int>(tm.tm_gmtoff / 60)};
}

Clock& CurrentClock() { return g_clock ? *g_clock : g_system; }
void SetClock(Clock* clock) { g_clock = clock; }

void ManualClock::Advance(std::int64_t ms) {
    ms_ += ms;
    // Carry the time of day on through a civil-time normalisation.
    std::tm tm{};
    tm.tm_year = now_.year - 1900;
    tm.tm_mon = now_.month - 1;
    tm.tm_mday = now_.day;
    tm.tm_hour = now_.hour;
    tm.tm_min = now_.minute;
    std::int64_t total = now_.millisecond + ms;
    std::int64_t secs = now_.second + total / 1000;
    int rest = static_cast<int>(total % 1000);
    if (rest < 0) {
        rest += 1000;
        --secs;
    }
    tm.tm_sec = static_cast<int>(secs);
    tm.tm_isdst = 0;
    time_t t = timegm(&tm);
    std::tm out{};
    gmtime_r(&t, &out);
    now_ = {out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec, rest,
            now_.utcOffsetMinutes};
}

}  // namespace zido::os
