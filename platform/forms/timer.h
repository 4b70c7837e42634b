// A timer of a window: it raises its event every interval while it is
// enabled, on the clock in force (os::CurrentClock), whenever the
// application runs its loop or processes events. Under the script front
// end with a manual clock, timers fire without anyone sleeping.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace zido::forms {

class Form;

class Timer {
public:
    // owner: the window the timer belongs to; a modal window that waits
    // with a timer of its own running may end without input.
    explicit Timer(Form& owner);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    // Setting the interval or enabling restarts the count.
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    void Start() { SetEnabled(true); }
    void Stop() { SetEnabled(false); }
    const Form& Owner() const { return owner_; }
    void OnTimer(std::function<void()> h) { on_timer_ = std::move(h); }

    // When the next timer falls due (only those of one window when given).
    static std::optional<std::int64_t> NextDue(const Form* owner = nullptr);
    // Raises every timer that is due now; each starts its next interval
    // from now (a late timer fires once, as the platform's timers do).
    static void FireDue();

private:
    void Restart();

    Form& owner_;
    int interval_ = 1000;
    bool enabled_ = false;
    std::int64_t due_ = 0;
    std::function<void()> on_timer_;
};

}  // namespace zido::forms
