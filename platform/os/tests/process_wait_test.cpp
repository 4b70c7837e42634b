#include "platform/os/process.h"

#include <gtest/gtest.h>

namespace zido::os {
namespace {

// The exit status comes back as the program gave it; a program killed by a
// signal or one that cannot be started is never reported as a success.
TEST(RunAndWait, ReturnsTheProgramsExitStatus) {
    struct Case {
        const char* command;
        int status;
    };
    const Case cases[] = {
        {"true", 0},
        {"false", 1},
        {"sh -c \"exit 6\"", 6},
        {"sh -c \"kill -9 $$\"", 128 + 9},
        {"/nonexistent/program-that-is-not-there", kNotStarted},
        {"", kNotStarted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(RunAndWait(c.command), c.status);
    }
}

// The call returns only after the program has ended: what it wrote is there.
TEST(RunAndWait, ReturnsAfterTheProgramHasEnded) {
    char tmpl[] = "/tmp/zido-wait-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string file = std::string(tmpl) + "/done";
    EXPECT_EQ(RunAndWait("sh -c \"echo x > " + file + "\""), 0);
    EXPECT_EQ(RunAndWait("test -f " + file), 0);
    EXPECT_EQ(RunAndWait("rm -r " + std::string(tmpl)), 0);
}

}  // namespace
}  // namespace zido::os
