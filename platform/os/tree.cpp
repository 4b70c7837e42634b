#include "platform/os/tree.h"

#include "platform/os/files.h"

namespace zido::os {

namespace {

// Whether the gate lets the path be changed; sets ec when it does not.
bool Admitted(const std::filesystem::path& path, bool newFolder, std::error_code& ec) {
    if (WriteGate(path.string(), newFolder) == kErrNone) return true;
    ec = std::make_error_code(std::errc::permission_denied);
    return false;
}

}  // namespace

bool MakeFolders(const std::filesystem::path& path, std::error_code& ec) {
    ec.clear();
    // Every missing folder lies on the way to the last one: the gate of the
    // last one holds for them all.
    if (std::filesystem::is_directory(path, ec)) return false;
    ec.clear();
    if (!Admitted(path, true, ec)) return false;
    return std::filesystem::create_directories(path, ec);
}

bool RemoveEntry(const std::filesystem::path& path, std::error_code& ec) {
    ec.clear();
    if (!Admitted(path, false, ec)) return false;
    return std::filesystem::remove(path, ec);
}

std::uintmax_t RemoveTree(const std::filesystem::path& path, std::error_code& ec) {
    ec.clear();
    if (!Admitted(path, false, ec)) return static_cast<std::uintmax_t>(-1);
    return std::filesystem::remove_all(path, ec);
}

}  // namespace zido::os
