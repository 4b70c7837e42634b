#include "platform/print/output.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/os/files.h"
#include "platform/print/pdf.h"
#include "services/codepage.h"

extern char** environ;

namespace zido::print {

namespace {

// Numbered names go this far; the last one is then written over.
constexpr int kMaxNumber = 999;

// A name usable as a file name of the folder: without the blanks around it,
// the characters a file name cannot hold as '_'.
std::string FileStem(std::string_view name) {
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return "tisk";
    std::string stem(name.substr(first, name.find_last_not_of(' ') - first + 1));
    for (char& c : stem)
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    return stem;
}

bool Exists(const std::string& hostPath) {
    std::int64_t size = 0;
    return os::FileSize(hostPath, size) != os::kErrFileNotFound;
}

}  // namespace

SavedPdf SavePdf(const PrintJob& job, std::string_view name, HostPathOf hostPath) {
    SavedPdf saved;
    const std::string stem = FileStem(name);
    saved.name = stem + ".pdf";
    for (int n = 2; n <= kMaxNumber && Exists(hostPath(saved.name)); ++n)
        saved.name = stem + "_" + std::to_string(n) + ".pdf";
    saved.hostPath = hostPath(saved.name);
    saved.error = WritePdf(job, saved.hostPath);
    return saved;
}

int SpoolPdf(std::string_view queue, std::string_view title, const std::string& hostPath) {
    std::vector<std::string> args = {"lp", "-d", Cp1250ToUtf8(queue), "-t", Cp1250ToUtf8(title),
                                     hostPath.front() == '/' ? hostPath : "./" + hostPath};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    // The spooler gets none of the program's open files and sockets.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "lp", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return kSpoolerNotStarted;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return kSpoolerNotStarted;
    if (!WIFEXITED(status)) return kSpoolerNotStarted;
    return WEXITSTATUS(status);
}

std::vector<std::string> PrintQueues() {
    std::vector<std::string> queues;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return queues;
    char arg0[] = "lpstat", arg1[] = "-e";
    char* argv[] = {arg0, arg1, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "lpstat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) break;
            // A machine with thousands of queues lists more than the dialog shows.
            if (out.size() > 1 << 20) break;
        }
    }
    // Closed before the wait: a spooler still writing ends on the closed pipe.
    close(fds[0]);
    if (rc == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    std::size_t from = 0;
    while (from < out.size()) {
        std::size_t end = out.find('\n', from);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(from, end - from);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) queues.push_back(Utf8ToCp1250(line));
        from = end + 1;
    }
    return queues;
}

}  // namespace zido::print
