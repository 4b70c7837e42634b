// The terminal tests' wait for the focus (TmuxSession::AwaitFocus) judged
// on a program whose focus the test moves by keys (demo/focus_probe.cpp):
// the wait says a window takes keys only while the program waits for input
// alone, no timer due, with the cursor standing, as read and still, in the
// box asked for. Each move is waited for until the terminal shows it and the
// program waits again, so that what the wait reads next is known.
#include <fstream>

#include "platform/term/tests/tmux_session.h"

namespace {

using namespace zido::tmux_testing;

const std::string kFirstBox = "Jméno:";
// The cursor at the end of each box's value (0-based column and row).
const std::pair<int, int> kInFirst{14, 1}, kInSecond{16, 2};

class FocusProbe {
public:
    // Starts the probe with the cursor in the first box or the second, and
    // a timer due or none, and waits until it shows its boxes.
    ::testing::AssertionResult Start(const std::string& arguments) {
        tmux.Start(std::string(ZIDO_FOCUS_PROBE) + " " + arguments);
        return tmux.LogReads(log_);
    }
    // Sends a key and waits until the program has done what it stands for,
    // the cursor stands where it put it and the program waits again.
    ::testing::AssertionResult Key(const std::string& key, const std::string& logged, std::pair<int, int> cursor) {
        tmux.Keys(key);
        log_.push_back(logged);
        if (auto done = tmux.LogReads(log_); !done) return done;
        if (!WaitFor([&] { return tmux.CursorCell() == cursor; }))
            return ::testing::AssertionFailure() << "the cursor did not move after " << key;
        tmux.SettledScreen();
        return ::testing::AssertionSuccess();
    }
    // Whether the system tells the call the program waits in, as the wait
    // for the focus reads it.
    bool CallsAreTold() const {
        std::ifstream in("/proc/" + std::to_string(tmux.Pid()) + "/syscall");
        std::string call;
        return static_cast<bool>(in >> call);
    }

    TmuxSession tmux;

private:
    std::vector<std::string> log_{"ready"};
};

// The cursor stands in another box first; whenever the test is asked about
// a cursor outside the box, it moves the cursor in. The first time it is
// asked about the cursor in the box, it moves the cursor out again right
// after the read, and says yes to what it was given: the wait must see that
// the cursor did not stay, and say ready only of the cursor in the box as
// the terminal still shows it.
TEST(AwaitFocus, IsReadyOnlyWithTheCursorInTheBoxAndStillThere) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is missing";
    FocusProbe probe;
    ASSERT_TRUE(probe.Start("out"));
    bool moved_out = false;
    Focus seen;
    const bool ready = probe.tmux.AwaitFocus(
        [&](const Focus& f) {
            const bool there = f.InBoxAfter(kFirstBox);
            if (!there) {
                EXPECT_TRUE(probe.Key("i", "in", kInFirst));
            } else if (!moved_out) {
                moved_out = true;
                EXPECT_TRUE(probe.Key("o", "out", kInSecond));
            }
            return there;
        },
        &seen);
    ASSERT_TRUE(ready) << seen.screen;
    EXPECT_TRUE(seen.InBoxAfter(kFirstBox)) << seen.screen;
    EXPECT_EQ(std::make_pair(seen.col, seen.row), kInFirst);
    EXPECT_EQ(probe.tmux.CursorCell(), kInFirst);
    EXPECT_TRUE(moved_out);
}

// A program with a timer due waits for input only until a time: it does not
// take keys yet, however settled its screen and though its cursor stands
// in the box. Once the timer is gone, it does.
TEST(AwaitFocus, IsNotReadyWhileATimerIsDue) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is missing";
    FocusProbe probe;
    ASSERT_TRUE(probe.Start("in timer"));
    if (!probe.CallsAreTold()) GTEST_SKIP() << "the system does not tell the call a program waits in";
    Focus seen;
    // The timer stays due until the test ends it: the wait gives up at its
    // bound, whatever the speed of the machine.
    EXPECT_FALSE(probe.tmux.AwaitFocusIn(kFirstBox, &seen))
        << "said ready with a timer due, the cursor at " << seen.col << "," << seen.row;
    ASSERT_TRUE(probe.Key("x", "no timer", kInFirst));
    ASSERT_TRUE(probe.tmux.AwaitFocusIn(kFirstBox, &seen)) << seen.screen;
    EXPECT_EQ(std::make_pair(seen.col, seen.row), kInFirst);
}

}  // namespace
