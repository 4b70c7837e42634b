// Whole folders made and removed through the gate of every write
// (WriteGate, files.h): the forms of std::filesystem's create_directories,
// remove and remove_all that the program uses. A path the gate refuses
// changes nothing and sets `ec` to permission_denied.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace zido::os {

// As std::filesystem::create_directories: true when a folder was made.
bool MakeFolders(const std::filesystem::path& path, std::error_code& ec);
// As std::filesystem::remove: true when the file or empty folder was removed.
bool RemoveEntry(const std::filesystem::path& path, std::error_code& ec);
// As std::filesystem::remove_all: how many files and folders were removed,
// or static_cast<std::uintmax_t>(-1) on a failure.
std::uintmax_t RemoveTree(const std::filesystem::path& path, std::error_code& ec);

}  // namespace zido::os
