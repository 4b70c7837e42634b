#include "platform/os/process.h"

#include "platform/os/clock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using zido::os::RunHidden;

TEST(SplitCommandLine, QuotesGroupBlanks) {
    struct Case {
        const char* line;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"arj a backup.arj *.dta", {"arj", "a", "backup.arj", "*.dta"}},
        {"  7z \t x   file.7z  ", {"7z", "x", "file.7z"}},
        {R"(sh -c "echo x > out.txt")", {"sh", "-c", "echo x > out.txt"}},
        {R"("C:\Program Files\arj.exe" e)", {R"(C:\Program Files\arj.exe)", "e"}},
        {R"(a"b c"d)", {"ab cd"}},
        {R"(x "" y)", {"x", "", "y"}},
        {R"(x "open to the end)", {"x", "open to the end"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(zido::os::SplitCommandLine(c.line), c.want) << c.line;
}

class RunHiddenTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zido-process-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // True when the caller has no child process left, ended or running.
    static bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

    fs::path dir_;
    zido::os::ManualClock clock_;
    zido::os::ScopedClock useClock_{clock_};
};

TEST_F(RunHiddenTest, StartsProgramWithoutWaitingAndPausesOnTheClock) {
    fs::path out = dir_ / "started.txt";
    RunHidden("sh -c \"echo x > '" + out.string() + "'\"");
    EXPECT_EQ(clock_.MonotonicMs(), 500);
    EXPECT_TRUE(NoChildLeft());
    // The program runs on its own; give it up to a second to write its file.
    for (int i = 0; i < 100 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(out));
}

TEST_F(RunHiddenTest, MissingProgramIsNoFailure) {
    const char* lines[] = {"/nonexistent/zido-no-such-program arg", "\"\" x", "", "   "};
    for (const char* line : lines) {
        RunHidden(line);
        EXPECT_TRUE(NoChildLeft()) << line;
    }
    EXPECT_EQ(clock_.MonotonicMs(), 500 * 4);
}

}  // namespace
