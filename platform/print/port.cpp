#include "platform/print/port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/files.h"

namespace zido::print {

RawPort::~RawPort() {
    if (fd_ >= 0) ::close(fd_);
}

int RawPort::Open(const std::string& device) {
    if (int rc = Close()) return rc;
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
