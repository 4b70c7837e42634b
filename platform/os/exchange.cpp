#include "platform/os/exchange.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>

#include "platform/os/files.h"

namespace zido::os {

int ExchangePaths(const std::string& a, const std::string& b) {
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return kErrNone;
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return kErrInvalidName;
    return ErrorFromErrno(errno);
}

}  // namespace zido::os
