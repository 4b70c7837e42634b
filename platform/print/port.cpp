#include "platform/print/port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/files.h"
#include "platform/print/output.h"
#include "services/common/Error.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::print {

std::string PortDevice(int port) {
    const std::string name = "LPT" + std::to_string(port);
    std::string device = CutBlanks(ParGet(kPrintSettingsFile, name));
    return HostPath(device.empty() ? name + ".PRN" : device);
}

PrinterPort::~PrinterPort() {
    if (fd_ >= 0) ::close(fd_);
}

void PrinterPort::Fail(std::string_view doing, int code) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    throw ActionFailed(
        "Chyba "_cp + std::to_string(code) + std::string(doing) + name_ + " (" + Utf8ToCp1250(device_) + ")", code);
}

void PrinterPort::Open(int port) {
    Close();
    name_ = "LPT" + std::to_string(port);
    device_.clear();
    if (port < kFirstPort || port > kLastPort) Fail(" při otevření tiskárny "_cpv, os::kErrFileNotFound);
    device_ = PortDevice(port);
    fd_ = ::open(device_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) Fail(" při otevření tiskárny "_cpv, os::ErrorFromErrno(errno));
}

void PrinterPort::Write(std::string_view bytes) {
    if (fd_ < 0) Fail(" při zápisu na tiskárnu "_cpv, os::kErrInvalidHandle);
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(" při zápisu na tiskárnu "_cpv, n < 0 ? os::ErrorFromErrno(errno) : os::kErrWriteFault);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void PrinterPort::Close() {
    if (fd_ < 0) return;
    const int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0 && errno != EINTR) Fail(" při zavření tiskárny "_cpv, os::ErrorFromErrno(errno));
}

}  // namespace zido::print
