// The one clock of the program: today's date, the time of day and a
// monotonic millisecond count for timers and short pauses. Tests install a
// ManualClock so that dates, protocol stamps and timers are reproducible and
// nothing ever sleeps.
#pragma once

#include <cstdint>
#include <ctime>

namespace zido::os {

struct DateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    // How far the civil time above stands ahead of UTC, in minutes (Prague:
    // 60 in winter, 120 in summer; a machine kept on UTC: 0).
    int utcOffsetMinutes = 0;
};

// The civil time of the machine's zone (TZ) at the instant, with the offset
// the zone has then.
DateTime LocalDateTimeOf(std::time_t instant, int millisecond = 0);

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;           // local civil time
    virtual std::int64_t MonotonicMs() const = 0;
    // Waits the given milliseconds (a manual clock just moves on).
    virtual void Sleep(std::int64_t ms) = 0;
};

// The clock in force: the system clock unless a test installed another.
Clock& CurrentClock();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void SetClock(Clock* clock);

class ManualClock : public Clock {
public:
    explicit ManualClock(DateTime now = {}) : now_(now) {}
    DateTime Now() const override { return now_; }
    std::int64_t MonotonicMs() const override { return ms_; }
    void Sleep(std::int64_t ms) override { Advance(ms); }
    void Set(DateTime now) { now_ = now; }
    // Moves the monotonic count and the time of day on; the offset stays.
    void Advance(std::int64_t ms);

private:
    DateTime now_;
    std::int64_t ms_ = 0;
};

// Installs a manual clock for the life of a scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& c) { SetClock(&c); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace zido::os
