// A folder of the test standing for the root of this machine: a drive
// letter or a root path without a line of "drives.map" leads into it. The
// machine's own folders that the test's paths name whole ('/dev/shm/...',
// the program folder) are reached through it by links, so that a data or
// program folder named by its full path stays where it is.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/paths.h"
#include "services/common/paths.h"

namespace zido::testing {

class ScopedFakeRoot {
public:
    ScopedFakeRoot(const std::filesystem::path& root, const std::vector<std::filesystem::path>& reached) : root_(root) {
        namespace fs = std::filesystem;
        fs::create_directories(root_);
        for (const fs::path& path : reached) {
            const fs::path top = *std::next(fs::absolute(path).begin());
            if (!fs::exists(root_ / top)) fs::create_directory_symlink(fs::path("/") / top, root_ / top);
            links_.push_back(top.string());
        }
        os::SetUnmappedRoot(root_.string());
        ResetFolderCaches();
    }
    ~ScopedFakeRoot() {
        os::SetUnmappedRoot("");
        ResetFolderCaches();
    }
    ScopedFakeRoot(const ScopedFakeRoot&) = delete;
    ScopedFakeRoot& operator=(const ScopedFakeRoot&) = delete;

    // What was written into the root: every entry below it but the links.
    std::vector<std::string> Written() const {
        std::vector<std::string> entries;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) {
            const std::string name = e.path().lexically_relative(root_).string();
            if (std::find(links_.begin(), links_.end(), name) == links_.end()) entries.push_back(name);
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    const std::filesystem::path& path() const { return root_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> links_;
};

}  // namespace zido::testing
