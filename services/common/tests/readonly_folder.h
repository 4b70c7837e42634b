// Folders the program must not write: a program folder as the program must
// find it, read-only to the program, and a folder nobody may add to.
// The tests run as any user, also as root, whom file permissions do not
// stop, so a test takes the folder's listing before and compares it after:
// nothing created, removed or changed.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zido::testing {

// Takes the write permission from a folder, its folders and files.
inline void MakeReadOnly(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        fs::permissions(e.path(), write, fs::perm_options::remove);
    fs::permissions(folder, write, fs::perm_options::remove);
}

// Gives the write permission back (so that the test's folder can be removed).
inline void MakeWritable(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
}

// A folder that nobody may add to while the object lives: immutable where
// the file system allows it (root ignores the mode bits), else read-only.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const std::filesystem::path& folder) : folder_(folder) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!immutable_) ::chmod(folder.c_str(), 0555);
    }
    ~UnwritableFolder() {
        int flags = 0;
        if (immutable_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        ::chmod(folder_.c_str(), 0755);
        if (fd_ >= 0) ::close(fd_);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    // Whether even this process (perhaps root) cannot add to it.
    bool Holds() const { return immutable_ || ::geteuid() != 0; }

private:
    std::filesystem::path folder_;
    int fd_ = -1;
    bool immutable_ = false;
};

// Every entry of a folder with its size and modification time, sorted.
inline std::vector<std::string> FolderListing(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> listing;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        std::string line = fs::relative(e.path(), folder).string();
        if (e.is_regular_file())
            line += " " + std::to_string(e.file_size()) + " " +
                    std::to_string(e.last_write_time().time_since_epoch().count());
        listing.push_back(line);
    }
    std::sort(listing.begin(), listing.end());
    return listing;
}

// A copy of a folder, made read-only.
inline void CopyReadOnly(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    MakeReadOnly(to);
}

}  // namespace zido::testing
