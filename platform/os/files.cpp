#include "platform/os/files.h"

#include "platform/os/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

namespace zido::os {

int ErrorFromErrno(int err) {
    switch (err) {
        case 0: return kErrNone;
        case ENOENT: return kErrFileNotFound;
        case ENOTDIR:
        case ELOOP: return kErrPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return kErrAccessDenied;
        case EMFILE:
        case ENFILE: return kErrTooManyOpenFiles;
        case ENOMEM: return kErrNotEnoughMemory;
        case EBADF: return kErrInvalidHandle;
        case EWOULDBLOCK:
        case EBUSY:
        case ETXTBSY: return kErrSharingViolation;
        case EEXIST: return kErrAlreadyExists;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kErrDiskFull;
        case ENAMETOOLONG: return kErrFilenameTooLong;
        case ENOTEMPTY: return kErrDirNotEmpty;
        case EIO: return kErrReadFault;
        default: return kErrAccessDenied;
    }
}

namespace {

std::string ParentOf(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    auto slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

// ENOENT means a missing file when its folder exists and a missing path
// otherwise, as the platform tells the two apart.
int ErrorForPath(int err, const std::string& path) {
    if (err == ENOENT) {
        struct stat st{};
        std::string parent = ParentOf(path);
        if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrPathNotFound;
        return kErrFileNotFound;
    }
    return ErrorFromErrno(err);
}

// Whether another opener holds the file open (any of our opens keeps a file
// lock while the file is open). The platform refuses to erase or rename such
// a file with a sharing violation.
bool HeldByAnOpener(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// The claim of an open on the file: shared, or exclusive to keep every other
// opener out (kErrSharingViolation while another opener holds what stands in
// the way). A file system without file locks still serves ordinary opens;
// the exclusive open, which the lock table relies on, must not pretend.
int Claim(int fd, Sharing sharing) {
    if (::flock(fd, (sharing == Sharing::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return kErrNone;
    const int err = errno;
    if (err == EWOULDBLOCK) return kErrSharingViolation;
    return sharing == Sharing::Exclusive ? ErrorFromErrno(err) : kErrNone;
}

}  // namespace

File::~File() { Close(); }

File::File(File&& other) noexcept
    : fd_(other.fd_),
      path_(std::move(other.path_)),
      size_at_open_(other.size_at_open_),
      device_(other.device_),
      inode_(other.inode_),
      identified_(other.identified_) {
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        size_at_open_ = other.size_at_open_;
        device_ = other.device_;
        inode_ = other.inode_;
        identified_ = other.identified_;
        other.fd_ = -1;
    }
    return *this;
}

namespace {
BeforeFileChange g_beforeChange = nullptr;
inline void BeforeChange(const std::string& path) {
    if (g_beforeChange) g_beforeChange(path);
}
}  // namespace

void WatchFileChanges(BeforeFileChange watch) { g_beforeChange = watch; }

namespace {
SyncCheck g_syncCheck = nullptr;
}  // namespace

void CheckSyncs(SyncCheck check) { g_syncCheck = check; }

namespace {

std::atomic<WritePlaces> g_writePlaces{nullptr};
thread_local bool t_askingPlaces = false;

// The absolute path without '.', '..' and a '/' at its end.
std::string Plain(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path.empty() ? std::string(".") : path);
    if (p.is_relative()) p = fs::path(CurrentFolder()) / p;
    std::string out = p.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// The same with the links of its existing part followed.
std::string Resolved(const std::string& plain) {
    std::error_code ec;
    std::string out = std::filesystem::weakly_canonical(plain, ec).string();
    if (ec) return plain;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

bool Within(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path.size() >= folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

bool Admitted(const std::string& target, const std::vector<std::string>& places, const std::string& root,
              bool newFolder) {
    const bool belowRoot = Within(target, root);
    for (const std::string& place : places) {
        if (place.empty() || (belowRoot && Within(root, place))) continue;
        if (Within(target, place) || (newFolder && Within(place, target))) return true;
    }
    return false;
}

}  // namespace

WritePlaces GateWrites(WritePlaces places) { return g_writePlaces.exchange(places); }

int WriteGate(const std::string& path, bool newFolder) {
    const WritePlaces ask = g_writePlaces;
    if (!ask || t_askingPlaces) return kErrNone;
    struct Asking {
        Asking() { t_askingPlaces = true; }
        ~Asking() { t_askingPlaces = false; }
    };
    std::vector<std::string> places = [&] {
        Asking asking;
        return ask();
    }();
    for (std::string& place : places) place = place.empty() ? place : Plain(place);
    const std::string target = Plain(path);
    const std::string root = Plain(UnmappedRoot());
    if (Admitted(target, places, root, newFolder)) return kErrNone;
    // A place named through a link, or a path through one, is the folder
    // the link leads to.
    for (std::string& place : places) place = place.empty() ? place : Resolved(place);
    return Admitted(Resolved(target), places, Resolved(root), newFolder) ? kErrNone : kErrOutsidePlaces;
}

int File::Open(const std::string& path, OpenMode mode, Sharing sharing) {
    Close();
    if (mode != OpenMode::Read)
        if (int rc = WriteGate(path)) return rc;
    if (mode == OpenMode::Create || mode == OpenMode::CreateNew) BeforeChange(path);
    int flags = O_CLOEXEC;
    switch (mode) {
        case OpenMode::Read: flags |= O_RDONLY; break;
        case OpenMode::ReadWrite: flags |= O_RDWR; break;
        // The file is emptied only once the sharing check has passed, so a
        // refused create leaves another opener's file alone.
        case OpenMode::Create: flags |= O_RDWR | O_CREAT; break;
        case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    }
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        int err = errno;
        if (err == EEXIST && mode == OpenMode::CreateNew) return kErrFileExists;
        return ErrorForPath(err, path);
    }
    if (int rc = Claim(fd, sharing)) {
        ::close(fd);
        return rc;
    }
    // Asked once the file is claimed, so that the size is the one the
    // claim holds; a folder opened by its name is no file.
    struct stat st{};
    const bool known = ::fstat(fd, &st) == 0;
    if (known && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return kErrAccessDenied;
    }
    if (mode == OpenMode::Create && ::ftruncate(fd, 0) != 0) {
        int err = errno;
        ::close(fd);
        return ErrorFromErrno(err);
    }
    fd_ = fd;
    path_ = path;
    size_at_open_ = mode == OpenMode::Create ? 0 : known ? static_cast<std::int64_t>(st.st_size) : -1;
    identified_ = known;
    device_ = known ? static_cast<std::uint64_t>(st.st_dev) : 0;
    inode_ = known ? static_cast<std::uint64_t>(st.st_ino) : 0;
    return kErrNone;
}

int File::StillAtPath(bool& same, std::int64_t& size) const {
    same = false;
    size = 0;
    if (fd_ < 0) return kErrInvalidHandle;
    if (!identified_) return kErrNone;
    struct stat st{};
    if (::stat(path_.c_str(), &st) != 0) {
        const int err = errno;
        return err == ENOENT || err == ENOTDIR ? kErrNone : ErrorFromErrno(err);
    }
    same = S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_dev) == device_ &&
           static_cast<std::uint64_t>(st.st_ino) == inode_;
    if (same) size = st.st_size;
    return kErrNone;
}

int File::Close() {
    if (fd_ < 0) return kErrNone;
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? kErrNone : ErrorFromErrno(errno);
}

int File::SizeAtOpen(std::int64_t& size) const {
    if (fd_ < 0 || size_at_open_ < 0) return Size(size);
    size = size_at_open_;
    return kErrNone;
}

int File::Size(std::int64_t& size) const {
    size = 0;
    if (fd_ < 0) return kErrInvalidHandle;
    struct stat st{};
    if (::fstat(fd_, &st) != 0) return ErrorFromErrno(errno);
    size = st.st_size;
    return kErrNone;
}

int File::ReadAt(std::int64_t offset, void* data, std::size_t n, std::size_t& got) const {
    got = 0;
    if (fd_ < 0) return kErrInvalidHandle;
    if (offset < 0) return kErrHandleEof;
    auto* p = static_cast<char*>(data);
    while (got < n) {
        ssize_t r = ::pread(fd_, p + got, n - got, offset + static_cast<std::int64_t>(got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno == EIO ? kErrReadFault : ErrorFromErrno(errno);
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return kErrNone;
}

namespace {

// All n bytes written at the offset, a short write continued until all is
// written or a failure is reported.
int WriteAll(int fd, std::int64_t offset, const char* p, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        ssize_t w = ::pwrite(fd, p + done, n - done, offset + static_cast<std::int64_t>(done));
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno == EIO ? kErrWriteFault : ErrorFromErrno(errno);
        }
        // A write that takes nothing would never finish: reported.
        if (w == 0) return kErrWriteFault;
        done += static_cast<std::size_t>(w);
    }
    return kErrNone;
}

}  // namespace

int File::WriteAt(std::int64_t offset, const void* data, std::size_t n) {
    if (fd_ < 0) return kErrInvalidHandle;
    if (offset < 0) return kErrAccessDenied;
    BeforeChange(path_);
    return WriteAll(fd_, offset, static_cast<const char*>(data), n);
}

int File::WriteOnItsWay(std::int64_t offset, const void* data, std::size_t n) {
    if (n < kOnItsWayPiece) return WriteAt(offset, data, n);
    if (fd_ < 0) return kErrInvalidHandle;
    if (offset < 0) return kErrAccessDenied;
    BeforeChange(path_);
    const auto* p = static_cast<const char*>(data);
    for (std::size_t done = 0; done < n; done += kOnItsWayPiece) {
        const std::size_t piece = std::min(kOnItsWayPiece, n - done);
        const std::int64_t at = offset + static_cast<std::int64_t>(done);
        if (int rc = WriteAll(fd_, at, p + done, piece)) return rc;
        StartWriteBack(at, piece);
    }
    return kErrNone;
}

int File::Truncate(std::int64_t size) {
    if (fd_ < 0) return kErrInvalidHandle;
    BeforeChange(path_);
    return ::ftruncate(fd_, size) == 0 ? kErrNone : ErrorFromErrno(errno);
}

int File::Sync() {
    if (fd_ < 0) return kErrInvalidHandle;
    if (g_syncCheck)
        if (int rc = g_syncCheck(path_)) return rc;
    return ::fsync(fd_) == 0 ? kErrNone : ErrorFromErrno(errno);
}

void File::StartWriteBack(std::int64_t offset, std::size_t n) {
    if (fd_ >= 0) ::sync_file_range(fd_, offset, static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
}

int File::RecordCount(std::size_t recordSize, std::int64_t& count) const {
    count = 0;
    std::int64_t size = 0;
    if (int rc = Size(size)) return rc;
    if (recordSize > 0) count = size / static_cast<std::int64_t>(recordSize);
    return kErrNone;
}

int File::ReadRecord(std::int64_t index, void* record, std::size_t recordSize) const {
    std::size_t got = 0;
    if (int rc = ReadAt(index * static_cast<std::int64_t>(recordSize), record, recordSize, got)) return rc;
    return got == recordSize ? kErrNone : kErrHandleEof;
}

int File::WriteRecord(std::int64_t index, const void* record, std::size_t recordSize) {
    return WriteAt(index * static_cast<std::int64_t>(recordSize), record, recordSize);
}

int File::ModTime(std::int64_t& ns) const {
    ns = 0;
    if (fd_ < 0) return kErrInvalidHandle;
    struct stat st{};
    if (::fstat(fd_, &st) != 0) return ErrorFromErrno(errno);
    ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return kErrNone;
}

int File::SetModTime(std::int64_t ns) {
    if (fd_ < 0) return kErrInvalidHandle;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(ns / 1000000000);
    times[1].tv_nsec = static_cast<long>(ns % 1000000000);
    return ::futimens(fd_, times) == 0 ? kErrNone : ErrorFromErrno(errno);
}

namespace {

// Forks counted in the child, so that a kept file knows it was inherited.
std::atomic<unsigned> g_forks{0};

void CountFork() { g_forks.fetch_add(1, std::memory_order_relaxed); }

unsigned Forks() {
    static const int counting = ::pthread_atfork(nullptr, nullptr, CountFork);
    (void)counting;
    return g_forks.load(std::memory_order_relaxed);
}

}  // namespace

unsigned ForkCount() { return Forks(); }

int KeptFile::Use(const std::string& path, OpenMode mode, Sharing sharing) {
    if (file_.IsOpen() && forks_ != Forks()) {
        // Inherited, with the parent's use if one was under way: closing
        // this copy leaves the parent's claim alone.
        file_.Close();
        in_use_ = false;
    }
    if (in_use_) return kErrSharingViolation;
    const bool reusable = mode == OpenMode::Read || (mode == OpenMode::ReadWrite && writable_);
    if (file_.IsOpen() && (!reusable || path != path_)) file_.Close();
    if (!file_.IsOpen()) return OpenAnew(path, mode, sharing);
    if (int rc = Claim(file_.fd_, sharing)) return rc;
    // Checked with the claim held: the file claimed is the file at the path.
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == device_ && st.st_ino == inode_) {
        size_ = st.st_size;
        in_use_ = true;
        return kErrNone;
    }
    file_.Close();
    return OpenAnew(path, mode, sharing);
}

int KeptFile::OpenAnew(const std::string& path, OpenMode mode, Sharing sharing) {
    const unsigned forks = Forks();
    if (int rc = file_.Open(path, mode, sharing)) return rc;
    struct stat st{};
    if (::fstat(file_.fd_, &st) != 0) {
        const int err = errno;
        file_.Close();
        return ErrorFromErrno(err);
    }
    // A kept file is read and written over and over: its access time is
    // left alone where the system lets the owner do so, so that a read
    // right after a write does not write the file's status again.
    const int flags = ::fcntl(file_.fd_, F_GETFL);
    if (flags >= 0) ::fcntl(file_.fd_, F_SETFL, flags | O_NOATIME);
    path_ = path;
    writable_ = mode != OpenMode::Read;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    forks_ = forks;
    size_ = st.st_size;
    in_use_ = true;
    return kErrNone;
}

int KeptFile::EndUse() {
    if (!in_use_) return kErrNone;
    in_use_ = false;
    if (forks_ != Forks()) return file_.Close();
    return ::flock(file_.fd_, LOCK_UN) == 0 ? kErrNone : ErrorFromErrno(errno);
}

int KeptFile::Close() {
    in_use_ = false;
    return file_.Close();
}

int FileSize(const std::string& path, std::int64_t& size) {
    size = 0;
    File f;
    if (int rc = f.Open(path, OpenMode::Read)) return rc;
    return f.Size(size);
}

int FreeSpace(const std::string& path, std::int64_t& bytes) {
    bytes = 0;
    struct statvfs vfs{};
    if (::statvfs(path.c_str(), &vfs) != 0) return ErrorForPath(errno, path);
    bytes = static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
    return kErrNone;
}

int MakeFolder(const std::string& path) {
    // A folder that is there already is no change.
    if (IsFolder(path)) return kErrAlreadyExists;
    if (int rc = WriteGate(path, true)) return rc;
    BeforeChange(path);
    if (::mkdir(path.c_str(), 0777) == 0) return kErrNone;
    int err = errno;
    if (err == EEXIST) return kErrAlreadyExists;
    if (err == ENOENT) return kErrPathNotFound;
    return ErrorFromErrno(err);
}

int RemoveFile(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return ErrorForPath(errno, path);
    if (S_ISDIR(st.st_mode)) return kErrAccessDenied;
    // The platform keeps read-only files and files another opener holds.
    if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) return kErrAccessDenied;
    if (HeldByAnOpener(path)) return kErrSharingViolation;
    if (int rc = WriteGate(path)) return rc;
    BeforeChange(path);
    if (::unlink(path.c_str()) != 0) return ErrorForPath(errno, path);
    return kErrNone;
}

int RenameFile(const std::string& from, const std::string& to) {
    struct stat st{};
    if (::lstat(from.c_str(), &st) != 0) return ErrorForPath(errno, from);
    if (::lstat(to.c_str(), &st) == 0) return kErrAlreadyExists;
    if (HeldByAnOpener(from)) return kErrSharingViolation;
    if (int rc = WriteGate(from)) return rc;
    if (int rc = WriteGate(to)) return rc;
    BeforeChange(to);
    if (::rename(from.c_str(), to.c_str()) != 0) return ErrorForPath(errno, to);
    return kErrNone;
}

int MakeLasting(const std::string& path) {
    if (g_syncCheck)
        if (int rc = g_syncCheck(path)) return rc;
    // A folder is opened as a file is, for reading; its sync makes its
    // names lasting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ErrorForPath(errno, path);
    // A file system that cannot sync a folder (EINVAL) keeps its names
    // its own way: nothing is left to do there.
    int rc = ::fsync(fd) == 0 || errno == EINVAL ? kErrNone : ErrorFromErrno(errno);
    if (::close(fd) != 0 && rc == kErrNone) rc = ErrorFromErrno(errno);
    return rc;
}

int ReplaceFile(const std::string& from, const std::string& to, FolderSync folder) {
    if (int rc = WriteGate(to)) return rc;
    if (int rc = WriteGate(from)) return rc;
    if (int rc = MakeLasting(from)) return rc;
    BeforeChange(to);
    if (::rename(from.c_str(), to.c_str()) != 0) return ErrorForPath(errno, to);
    return folder == FolderSync::Now ? MakeLasting(ParentOf(to)) : kErrNone;
}

int LinkFile(const std::string& from, const std::string& to) {
    if (int rc = WriteGate(to)) return rc;
    if (::link(from.c_str(), to.c_str()) != 0) return ErrorForPath(errno, to);
    return kErrNone;
}

namespace {

// This machine's name as it stands in temporary names: the host name up to
// its first dot, letters, digits and '-' only.
const std::string& HostTag() {
    static const std::string tag = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0) name[0] = 0;
        std::string t;
        for (const char* c = name; *c && *c != '.' && t.size() < 32; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-') t += *c;
        return t.empty() ? std::string("host") : t;
    }();
    return tag;
}

// Whether a process of the number runs on this machine (also one of another
// user, which may not be signalled).
bool ProcessRuns(long pid) {
    if (pid <= 0 || pid != static_cast<pid_t>(pid)) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

std::string TempPathBeside(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p + ".~" + std::to_string(::getpid()) + "@" + HostTag() + ".tmp";
}

bool LeftByDeadWriter(std::string_view name, bool oldNames) {
    constexpr std::string_view kEnd = ".tmp";
    if (!name.ends_with(kEnd)) return false;
    name.remove_suffix(kEnd.size());
    // "<path>.~<process>@<machine>", or the older "<path>.~<process>".
    const std::size_t tilde = name.rfind(".~");
    if (tilde == std::string_view::npos) return false;
    std::string_view digits = name.substr(tilde + 2);
    const std::size_t at = digits.find('@');
    if (at != std::string_view::npos) {
        if (digits.substr(at + 1) != HostTag()) return false;  // another machine's
        digits = digits.substr(0, at);
    } else if (!oldNames) {
        return false;
    }
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return !ProcessRuns(std::stol(std::string(digits)));
}

int RemoveDeadWritersTemps(const std::string& folder, bool oldNames, int depth) {
    int removed = 0;
    std::vector<FolderEntry> entries;
    if (ListFolder(folder, entries) != kErrNone) return 0;
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const FolderEntry& e : entries) {
        const std::string path = base + e.name;
        if (e.folder) {
            if (depth > 0) removed += RemoveDeadWritersTemps(path, oldNames, depth - 1);
        } else if (LeftByDeadWriter(e.name, oldNames) && !HeldByAnOpener(path) && WriteGate(path) == kErrNone &&
                   ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

int WriteFileReplacing(const std::string& path, std::string_view content, FolderSync folder) {
    // A link is followed, so that the link stays and its target gets the new
    // content; the file put in place keeps the owner and the mode of the one
    // it replaces (a file shared by several users stays theirs).
    std::string target = path;
    struct stat old{};
    bool existed = ::lstat(path.c_str(), &old) == 0;
    if (existed && S_ISLNK(old.st_mode)) {
        std::unique_ptr<char, void (*)(void*)> real(::realpath(path.c_str(), nullptr), std::free);
        existed = real && ::stat(real.get(), &old) == 0;
        if (real) target = real.get();
    }
    if (int rc = WriteGate(target)) return rc;
    std::string temp = TempPathBeside(target);
    File f;
    int rc = f.Open(temp, OpenMode::Create);
    if (rc) return rc;
    rc = f.WriteOnItsWay(0, content.data(), content.size());
    if (!rc && existed && S_ISREG(old.st_mode)) {
        // The owner can only be given back by a privileged process; the mode
        // always can.
        if (::chown(temp.c_str(), old.st_uid, old.st_gid) != 0 && errno != EPERM) rc = ErrorFromErrno(errno);
        if (!rc && ::chmod(temp.c_str(), old.st_mode & 07777) != 0) rc = ErrorFromErrno(errno);
    }
    int closed = f.Close();
    if (!rc) rc = closed;
    if (!rc) rc = ReplaceFile(temp, target, folder);
    if (rc) ::unlink(temp.c_str());
    return rc;
}

int ModTime(const std::string& path, std::int64_t& ns) {
    ns = 0;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return ErrorForPath(errno, path);
    ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return kErrNone;
}

int SetModTime(const std::string& path, std::int64_t ns) {
    if (int rc = WriteGate(path)) return rc;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(ns / 1000000000);
    times[1].tv_nsec = static_cast<long>(ns % 1000000000);
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return ErrorForPath(errno, path);
    return kErrNone;
}

int ClearAttributes(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return ErrorForPath(errno, path);
    if ((st.st_mode & S_IWUSR) != 0) return kErrNone;
    if (int rc = WriteGate(path)) return rc;
    if (::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0)
        return ErrorFromErrno(errno);
    return kErrNone;
}

bool Exists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa{}, sb{};
    if (::stat(a.empty() ? "." : a.c_str(), &sa) != 0 || ::stat(b.empty() ? "." : b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int ListFolder(const std::string& path, std::vector<FolderEntry>& entries) {
    entries.clear();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.empty() ? "." : path.c_str()), ::closedir);
    // A folder that is not there is a missing path, as the platform's search says.
    if (!dir) return errno == ENOENT ? kErrPathNotFound : ErrorFromErrno(errno);
    int dfd = ::dirfd(dir.get());
    while (dirent* e = ::readdir(dir.get())) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry entry;
        entry.name = name;
        struct stat st{};
        if (::fstatat(dfd, e->d_name, &st, 0) == 0) {
            entry.folder = S_ISDIR(st.st_mode);
            entry.size = entry.folder ? 0 : st.st_size;
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return kErrNone;
}

std::string CurrentFolder() {
    std::string buf(256, '\0');
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) return ".";
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

}  // namespace zido::os
