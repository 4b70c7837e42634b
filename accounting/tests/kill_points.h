// A step killed before each of its file changes in turn and then run
// again: the conversions of the suite's files must come out the same
// whichever change the kill fell before.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/tests/other_station.h"

namespace zido::testing {

// For at = 1, 2, ...: `prepare`, then `step` in a child process killed
// before its file change number `at`, then `check(at)` in this process
// (locks and key files of the dead child forgotten); ends after the first
// run the kill did not reach.
inline void ForEachKillPoint(const std::function<void()>& prepare, const std::function<void()>& step,
                             const std::function<void(int at)>& check) {
    for (int at = 1;; ++at) {
        ASSERT_LT(at, 400);
        prepare();
        const pid_t pid = ::fork();
        if (pid == 0) {
            KillAtFileChange(at);
            step();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << at;
        ReleaseAllLocks();
        ResetKeyFiles();
        check(at);
        if (!killed) break;
    }
}

}  // namespace zido::testing
