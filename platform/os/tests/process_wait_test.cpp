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

// What the program says on its standard output and error comes back whole
// with its status, also more than a pipe would hold.
TEST(RunAndWait, GathersWhatTheProgramSays) {
    std::string output = "left over";
    EXPECT_EQ(RunAndWait("sh -c \"echo out; echo err >&2; exit 4\"", output), 4);
    EXPECT_EQ(output, "out\nerr\n");
    EXPECT_EQ(RunAndWait("sh -c \"yes | head -c 200000\"", output), 0);
    std::string said;
    for (int i = 0; i < 100000; ++i) said += "y\n";
    EXPECT_EQ(output, said);
    EXPECT_EQ(RunAndWait("/nonexistent/program-that-is-not-there", output), kNotStarted);
    EXPECT_EQ(output, "");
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

// Arguments go to the program as they are, never through a shell; it runs
// in the folder given, and one that overstays its time is ended.
TEST(RunArgumentsAndWait, PassesArgumentsAsTheyAreAndEndsAProgramThatOverstays) {
    char tmpl[] = "/tmp/zido-args-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string folder = tmpl;
    // A shell would run the second command; as one argument it is only a name.
    EXPECT_EQ(RunArgumentsAndWait({"touch", "a; touch b"}, folder, 5000), 0);
    EXPECT_EQ(RunAndWait("test -f \"" + folder + "/a; touch b\""), 0);
    EXPECT_NE(RunAndWait("test -f " + folder + "/b"), 0);
    EXPECT_EQ(RunArgumentsAndWait({"sh", "-c", "exit 3"}, "", 5000), 3);
    EXPECT_EQ(RunArgumentsAndWait({"/nonexistent/program"}, "", 5000), kNotStarted);
    EXPECT_EQ(RunArgumentsAndWait({}, "", 5000), kNotStarted);
    EXPECT_EQ(RunArgumentsAndWait({"sleep", "5"}, "", 100), kTimedOut);
    EXPECT_EQ(RunAndWait("rm -r " + folder), 0);
}

}  // namespace
}  // namespace zido::os
