// The end of the program requested from outside: each of the three signals
// is recorded, and the descriptor a wait watches becomes readable.
#include <gtest/gtest.h>

#include <poll.h>

#include <csignal>

#include "platform/os/end_request.h"

namespace zido::os {
namespace {

bool WakeReadable() {
    pollfd p{EndWakeDescriptor(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

TEST(EndRequest, TermHangUpAndInterruptAreRecordedAndWakeTheWait) {
    CatchEndSignals();
    ASSERT_GE(EndWakeDescriptor(), 0);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ForgetEndRequest();
        EXPECT_FALSE(EndRequested());
        EXPECT_FALSE(WakeReadable());
        ASSERT_EQ(std::raise(signal), 0);  // the process goes on
        EXPECT_TRUE(EndRequested()) << signal;
        EXPECT_TRUE(WakeReadable()) << signal;
    }
    ForgetEndRequest();
    RequestEnd();
    EXPECT_TRUE(EndRequested());
    EXPECT_TRUE(WakeReadable());
    ForgetEndRequest();
}

}  // namespace
}  // namespace zido::os
