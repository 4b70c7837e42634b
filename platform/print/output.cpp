#include "platform/print/output.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

#include "platform/os/files.h"
#include "platform/print/pdf.h"
#include "services/common/Error.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

extern char** environ;

namespace zido::print {

namespace {

// Numbered names go this far; the last one is then written over.
constexpr int kMaxNumber = 999;

// A name usable as a file name of the working folder.
std::string FileStem(std::string_view name) {
    std::string stem = CutBlanks(name);
    for (char& c : stem)
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    return stem.empty() ? "tisk" : stem;
}

bool Exists(const std::string& hostPath) {
    std::int64_t size = 0;
    return os::FileSize(hostPath, size) != os::kErrFileNotFound;
}

std::string FreePdfName(std::string_view name) {
    const std::string stem = FileStem(name);
    std::string pdf = stem + ".pdf";
    for (int n = 2; n <= kMaxNumber && Exists(HostPath(pdf)); ++n) pdf = stem + "_" + std::to_string(n) + ".pdf";
    return pdf;
}

// Runs lp and waits for it: its exit code, or -1 when it could not be started.
int RunSpooler(const std::string& queue, const std::string& title, const std::string& hostPath) {
    std::vector<std::string> args = {"lp", "-d", queue, "-t", title,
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
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

std::string StationPrintQueue() { return CutBlanks(ParGet(kPrintSettingsFile, kPrintQueueKey)); }

PrintOutcome PrintOut(const PrintJob& job, std::string_view name) {
    PrintOutcome outcome;
    outcome.pdf = FreePdfName(name);
    const std::string host = HostPath(outcome.pdf);
    if (int rc = WritePdf(job, host))
        throw ActionFailed("Tisk nelze uložit do souboru "_cp + outcome.pdf + ", chyba "_cp + std::to_string(rc), rc);

    const std::string queue = StationPrintQueue();
    if (queue.empty()) return outcome;
    const int exit = RunSpooler(Cp1250ToUtf8(queue), Cp1250ToUtf8(job.Title()), host);
    if (exit == -1)
        throw ActionFailed(
            "Tiskárnu "_cp + queue + " nelze použít, program lp nelze spustit. Tisk zůstal v souboru "_cp + outcome.pdf,
            os::kErrFileNotFound);
    if (exit != 0)
        throw ActionFailed("Tiskárna "_cp + queue + " tisk nepřijala (lp: "_cp + std::to_string(exit) +
                               "). Tisk zůstal v souboru "_cp + outcome.pdf,
                           os::kErrWriteFault);
    outcome.queue = queue;
    return outcome;
}

}  // namespace zido::print
