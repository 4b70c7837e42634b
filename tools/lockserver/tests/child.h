// A program started by a test, with pipes to its standard input and output.
// Every read waits a bounded time; the destructor kills what is still
// running, so that no test leaves a process behind.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zido::testing {

class Child {
public:
    explicit Child(const std::vector<std::string>& argv);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Writes one line to the program's standard input.
    void Send(const std::string& line);
    // The next line of its standard output, or nothing after timeout_ms.
    std::optional<std::string> ReadLine(int timeout_ms);
    // The next line that begins with prefix (others are skipped), or nothing
    // after timeout_ms in all.
    std::optional<std::string> WaitFor(const std::string& prefix, int timeout_ms);
    // True when nothing came out within timeout_ms (what comes is kept).
    bool Quiet(int timeout_ms);
    // SIGKILL, and the end collected.
    void Kill();

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

}  // namespace zido::testing
