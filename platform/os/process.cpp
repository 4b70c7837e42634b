#include "platform/os/process.h"

#include "platform/os/clock.h"

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <thread>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zido::os {

namespace {

// How long a hidden start pauses so that the program can get going before
// the caller goes on (and, say, looks for the files it writes).
constexpr std::int64_t kStartPauseMs = 500;

// The file actions and attributes of a hidden start: standard input and
// output on the null device (the output into `output` when one is given),
// no inherited descriptors (open data files, the lock-server socket), signal
// handling as on a fresh start, and a session of its own, so that the
// program has no terminal.
class SpawnSetup {
public:
    explicit SpawnSetup(int output = -1) {
        ok_ = posix_spawn_file_actions_init(&actions_) == 0;
        if (!ok_) return;
        attrOk_ = posix_spawnattr_init(&attr_) == 0;
        const bool outputs =
            output < 0 ? posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0 &&
                             posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0) == 0
                       : posix_spawn_file_actions_adddup2(&actions_, output, 1) == 0 &&
                             posix_spawn_file_actions_adddup2(&actions_, output, 2) == 0;
        ok_ = attrOk_ && posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 && outputs &&
              posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;
        if (!ok_) return;
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        ok_ = posix_spawnattr_setsigmask(&attr_, &none) == 0 && posix_spawnattr_setsigdefault(&attr_, &all) == 0 &&
              posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID) == 0;
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        if (attrOk_) posix_spawnattr_destroy(&attr_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool ok() const { return ok_; }
    // The program starts in this folder.
    bool ChangeFolder(const std::string& folder) {
        ok_ = ok_ && posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()) == 0;
        return ok_;
    }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attr() const { return &attr_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
    bool ok_ = false;
    bool attrOk_ = false;
};

// Starts the program through a short-lived middle process that starts it and
// ends at once. The caller waits only for the middle process, and the program
// itself, orphaned, is reaped by the system when it ends: the caller neither
// waits for it nor keeps a zombie of it.
void StartDetached(const std::vector<std::string>& args) {
    // Everything is prepared before the fork, so the middle process only
    // starts the program and leaves.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    SpawnSetup setup;
    if (!setup.ok()) return;

    pid_t middle = fork();
    if (middle == 0) {
        pid_t program;
        int rc = posix_spawnp(&program, argv[0], setup.actions(), setup.attr(), argv.data(), environ);
        _exit(rc == 0 ? 0 : 127);
    }
    if (middle < 0) return;
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false, quoted = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;  // "" is an empty argument of its own
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument) args.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) args.push_back(std::move(current));
    return args;
}

namespace {

int RunAndWaitInto(std::string_view commandLine, int output) {
    std::vector<std::string> args = SplitCommandLine(commandLine);
    if (args.empty()) return kNotStarted;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    SpawnSetup setup(output);
    if (!setup.ok()) return kNotStarted;
    pid_t program;
    if (posix_spawnp(&program, argv[0], setup.actions(), setup.attr(), argv.data(), environ) != 0) return kNotStarted;
    int status = 0;
    while (waitpid(program, &status, 0) < 0) {
        if (errno != EINTR) return kNotStarted;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return kNotStarted;
}

}  // namespace

int RunAndWait(std::string_view commandLine) { return RunAndWaitInto(commandLine, -1); }

int RunAndWait(std::string_view commandLine, std::string& output) {
    output.clear();
    // A file, not a pipe: the program never waits for a reader, however
    // much it says.
    std::FILE* file = std::tmpfile();
    if (!file) return RunAndWait(commandLine);
    const int status = RunAndWaitInto(commandLine, fileno(file));
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) output.append(buffer, n);
    std::fclose(file);
    return status;
}

int RunArgumentsAndWait(const std::vector<std::string>& args, std::string_view workFolder, int timeoutMs) {
    if (args.empty()) return kNotStarted;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    SpawnSetup setup;
    if (!workFolder.empty()) setup.ChangeFolder(std::string(workFolder));
    if (!setup.ok()) return kNotStarted;
    pid_t program;
    if (posix_spawnp(&program, argv[0], setup.actions(), setup.attr(), argv.data(), environ) != 0) return kNotStarted;
    // The program runs outside the program's clock: its time is real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(program, &status, WNOHANG);
        if (ended == program) break;
        if (ended < 0 && errno != EINTR) return kNotStarted;
        if (std::chrono::steady_clock::now() >= deadline) {
            // The program leads a session of its own: its group goes with it.
            kill(-program, SIGKILL);
            kill(program, SIGKILL);
            while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
            }
            return kTimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return kNotStarted;
}

void RunHidden(std::string_view commandLine) {
    std::vector<std::string> args = SplitCommandLine(commandLine);
    if (!args.empty()) StartDetached(args);
    CurrentClock().Sleep(kStartPauseMs);
}

namespace {
BrowserOpener& Opener() {
    static BrowserOpener opener;
    return opener;
}
}  // namespace

void OpenInBrowser(std::string_view address) {
    if (Opener()) {
        Opener()(address);
        return;
    }
    StartDetached({"xdg-open", std::string(address)});
}

BrowserOpener SetBrowserOpener(BrowserOpener opener) {
    BrowserOpener before = std::move(Opener());
    Opener() = std::move(opener);
    return before;
}

}  // namespace zido::os
