#include "platform/print/port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/os/files.h"

namespace zido::print {

RawPort::~RawPort() {
    if (fd_ >= 0) ::close(fd_);
}

int RawPort::Open(const std::string& device) {
    if (int rc = Close()) return rc;
    // A printer is a device; a file in its place passes the gate of every
    // write (one in a folder that is not there cannot be made anyway).
    struct stat st{};
    const bool there = ::stat(device.c_str(), &st) == 0;
    const std::string folder = std::filesystem::path(device).parent_path().string();
    if (there ? !S_ISCHR(st.st_mode) : ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0)
        if (int rc = os::WriteGate(device)) return rc;
    fd_ = ::open(device.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    return fd_ < 0 ? os::ErrorFromErrno(errno) : os::kErrNone;
}

int RawPort::Write(std::string_view bytes) {
    if (fd_ < 0) return os::kErrInvalidHandle;
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? os::ErrorFromErrno(errno) : os::kErrWriteFault;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return os::kErrNone;
}

int RawPort::Close() {
    if (fd_ < 0) return os::kErrNone;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc != 0 && errno != EINTR ? os::ErrorFromErrno(errno) : os::kErrNone;
}

}  // namespace zido::print
