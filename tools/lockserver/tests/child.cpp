/*
 * Starts a program with posix_spawn, its standard input and output joined to two pipes, and talks
 * to it in lines. Output collects in buffer_, from which ReadLine cuts whole lines; WaitFor
 * filters those, and Quiet looks at the same buffer before the pipe. Timed reads count down to a
 * steady-clock deadline, so partial output does not extend them.
 */
#include "child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

extern char** environ;

namespace zido::testing {

namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Child::Child(const std::vector<std::string>& argv) {
    // A test that writes to a station that has just been killed must not die of it.
    std::signal(SIGPIPE, SIG_IGN);
    int to_child[2], from_child[2];
    // Close-on-exec keeps a later child from inheriting this one's write end, which would hide the
    // end of input from it; the copies dup2 makes on 0 and 1 lack the flag and survive.
    if (::pipe2(to_child, O_CLOEXEC) != 0) return;
    if (::pipe2(from_child, O_CLOEXEC) != 0) {
        ::close(to_child[0]);
        ::close(to_child[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(to_child[0]);
    ::close(from_child[1]);
    in_ = to_child[1];
    out_ = from_child[0];
    pid_ = rc == 0 ? pid : -1;
}

Child::~Child() {
    Kill();
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
}

void Child::Send(const std::string& line) {
    std::string text = line + "\n";
    if (in_ < 0) return;
    ssize_t n = ::write(in_, text.data(), text.size());
    (void)n;  // a station that has ended simply does not answer
}

std::optional<std::string> Child::ReadLine(int timeout_ms) {
    const std::int64_t deadline = NowMs() + timeout_ms;
    for (;;) {
        std::size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        std::int64_t left = deadline - NowMs();
        if (left <= 0 || out_ < 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        // A timeout or an interrupting signal goes round again, where the deadline decides.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buf[512];
        ssize_t n = ::read(out_, buf, sizeof buf);
        // At end of output an unfinished last line stays in buffer_ and is not returned.
        if (n <= 0) return std::nullopt;
        buffer_.append(buf, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> Child::WaitFor(const std::string& prefix, int timeout_ms) {
    const std::int64_t deadline = NowMs() + timeout_ms;
    for (;;) {
        std::int64_t left = deadline - NowMs();
        if (left <= 0) return std::nullopt;
        // Skipped lines use up the one limit: of 30000 ms, a line skipped after 12000 leaves
        // 18000.
        auto line = ReadLine(static_cast<int>(left));
        if (!line) return std::nullopt;
        if (line->rfind(prefix, 0) == 0) return line;
    }
}

bool Child::Quiet(int timeout_ms) {
    if (buffer_.find('\n') != std::string::npos || out_ < 0) return false;
    pollfd p{out_, POLLIN, 0};
    // A closed pipe also wakes poll, so a program that has ended is not quiet.
    return ::poll(&p, 1, timeout_ms) == 0;
}

void Child::Kill() {
    // kill with -1 would signal every process it may, and 0 the test's own group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace zido::testing
