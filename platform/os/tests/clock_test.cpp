#include "platform/os/clock.h"

#include <gtest/gtest.h>

namespace {

using zido::os::DateTime;

TEST(ManualClock, AdvanceCarriesThroughDaysAndYears) {
    zido::os::ManualClock c({2024, 12, 31, 23, 59, 59, 500});
    zido::os::ScopedClock use(c);
    zido::os::CurrentClock().Sleep(700);
    DateTime t = zido::os::CurrentClock().Now();
    EXPECT_EQ(t.year, 2025);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.millisecond, 200);
    EXPECT_EQ(zido::os::CurrentClock().MonotonicMs(), 700);
}

}  // namespace
