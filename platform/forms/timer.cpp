#include "platform/forms/timer.h"

#include <algorithm>
#include <vector>

#include "platform/os/clock.h"

namespace zido::forms {

namespace {

// Every timer that exists, in the order they were made. The loop asks it
// for the next deadline; timers add and remove themselves.
std::vector<Timer*>& AllTimers() {
    static std::vector<Timer*> timers;
    return timers;
}

bool Exists(const Timer* t) {
    const auto& all = AllTimers();
    return std::find(all.begin(), all.end(), t) != all.end();
}

std::int64_t MonotonicNow() { return os::CurrentClock().MonotonicMs(); }

}  // namespace

Timer::Timer(Form& owner) : owner_(owner) { AllTimers().push_back(this); }

Timer::~Timer() {
    auto& all = AllTimers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Timer::SetInterval(int ms) {
    interval_ = std::max(0, ms);
    Restart();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Restart();
}

void Timer::Restart() { due_ = MonotonicNow() + interval_; }

std::optional<std::int64_t> Timer::NextDue(const Form* owner) {
    std::optional<std::int64_t> next;
    for (const Timer* t : AllTimers()) {
        if (!t->enabled_ || t->interval_ <= 0 || (owner && &t->owner_ != owner)) continue;
        if (!next || t->due_ < *next) next = t->due_;
    }
    return next;
}

void Timer::FireDue() {
    std::int64_t now = MonotonicNow();
    std::vector<Timer*> due;
    for (Timer* t : AllTimers())
        if (t->enabled_ && t->interval_ > 0 && t->due_ <= now) due.push_back(t);
    for (Timer* t : due) {
        // An earlier handler may have stopped or destroyed this timer.
        if (!Exists(t) || !t->enabled_ || t->due_ > now) continue;
        t->due_ = now + t->interval_;
        if (t->on_timer_) {
            auto handler = t->on_timer_;
            handler();
        }
    }
}

}  // namespace zido::forms
