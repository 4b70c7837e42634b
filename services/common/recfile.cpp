#include "services/common/recfile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/wholerecords.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::size_t kNameCut = 30;
constexpr std::size_t kLogName = 25;
constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr int kErrInvalidParameter = 87;

std::string LogName(const std::string& name) {
    std::string n = name.substr(0, kLogName);
    n.resize(kLogName, ' ');
    return n;
}

std::string Count6(std::int32_t n) { return RealStr(Real48(static_cast<long double>(n)), 6, 0); }

void OpenFailure(int code, const std::string& path) {
    TellFileFailure(code, path, FileFailureText(code, " při otevírání "_cp, path));
}

}  // namespace

// Most records are short, and for them the call of the library's copy
// costs more than the copy itself: records of 16 to 64 bytes are copied here
// in pieces of 16 bytes (the last piece overlapping), the others by the
// library.
void recfile_detail::CopyRecord(void* to, const char* from, std::size_t n) {
    if (n < 16 || n > 64) {
        std::memcpy(to, from, n);
        return;
    }
    auto* out = static_cast<char*>(to);
    for (std::size_t at = 0; at + 16 < n; at += 16) std::memcpy(out + at, from + at, 16);
    std::memcpy(out + n - 16, from + n - 16, 16);
}

tRecFile::~tRecFile() {
    if (!IsOpen() && !shared_) return;
    try {
        RecFileClose(*this);
    } catch (...) {
        // Nothing may leave a destructor; the close has released what it could.
    }
}

void tRecFile::ReleaseLock() {
    if (locked_) UnlockDataFile(path_);
    locked_ = false;
}

void tRecFile::Fail(int code, std::string_view doing) {
    throw ActionFailed(FileFailureText(code, doing, path_), code, FileFailureCause(code, path_));
}

void tRecFile::Flush() {
    if (!dirty_) return;
    dirty_ = false;
    int rc = file_.WriteAt(buffer_first_ * record_size_, buffer_.data(),
                           static_cast<std::size_t>(buffer_records_) * record_size_);
    if (rc != 0) {
        buffer_records_ = 0;
        Fail(rc, " při zápisu "_cp);
    }
}

bool RecFileOpen(tRecFile& f, std::string_view name, char mode, std::int32_t recordSize) {
    if (f.IsOpen() || f.shared_) RecFileClose(f);
    // The file's path and the protocol's are looked up at one moment: the
    // working folder is asked once for both.
    os::FolderLookScope oneLook;
    f.name_ = std::string(name.substr(0, kNameCut));
    // The path is used whole: a path cut short would name another file.
    f.path_ = DataPath(f.name_);
    f.record_size_ = recordSize;
    f.mode_ = static_cast<char>(std::toupper(static_cast<unsigned char>(mode)));
    f.current_ = 1;
    f.count_ = 0;
    f.buffer_records_ = 0;
    f.dirty_ = false;
    if (recordSize < 1) {
        OpenFailure(kErrInvalidParameter, f.path_);
        return false;
    }

    const LockResult lock = LockDataFile(f.path_, f.mode_ == 'I' ? "R" : "W");
    f.locked_ = lock == LockResult::Granted;
    bool create = f.mode_ == 'O';
    std::string host;
    if (!create) {
        const os::OpenMode existing = f.mode_ == 'I' ? os::OpenMode::Read : os::OpenMode::ReadWrite;
        // The file as its path spells it is opened without asking the disk
        // for its names first; only where it is not found so is the path
        // mapped (another case of a name, a file yet to be made).
        int rc = os::kErrFileNotFound;
        if (std::optional<std::string> spelled = SpelledHostPath(f.path_)) {
            rc = f.file_.Open(*spelled, existing);
            if (rc == os::kErrNone) host = std::move(*spelled);
        }
        if (rc != os::kErrNone) {
            host = HostPath(f.path_);
            rc = f.file_.Open(host, existing);
        }
        if (rc == os::kErrFileNotFound) {
            if (f.mode_ == 'A') f.mode_ = 'O';
            create = true;
        } else if (rc != os::kErrNone) {
            OpenFailure(rc, f.path_);
            f.ReleaseLock();
            return false;
        } else {
            std::int64_t size = 0;
            rc = f.file_.SizeAtOpen(size);
            // A file that ends in part of a record is refused as every
            // reader refuses it, and left as it is: reading or appending
            // would misplace every record, and cutting the part off would
            // lose what is left of a record.
            if (rc == os::kErrNone && !WholeRecords(size, static_cast<std::size_t>(recordSize))) {
                ShowMessage(DamagedRecords(f.path_).error());
                f.file_.Close();
                f.ReleaseLock();
                return false;
            }
            f.count_ = static_cast<std::int32_t>(size / recordSize);
            if (f.mode_ == 'A') f.current_ = f.count_ + 1;
        }
    }
    if (create) {
        if (host.empty()) host = HostPath(f.path_);
        if (int rc = f.file_.Open(host, os::OpenMode::Create)) {
            OpenFailure(rc, f.path_);
            f.ReleaseLock();
            return false;
        }
    }
    std::size_t per_buffer = std::max<std::size_t>(1, kBufferBytes / static_cast<std::size_t>(recordSize));
    f.buffer_.resize(per_buffer * static_cast<std::size_t>(recordSize));
    WriteProtocol("Open" + std::string(1, f.mode_) + " " + LogName(f.name_) + Count6(f.count_));
    return true;
}

void RecFileSeek(tRecFile& f, std::int32_t n) {
    // The shared use reads and writes at once, never through the buffer.
    if (!f.IsOpen() || f.shared_) f.Fail(os::kErrInvalidHandle, " při práci se souborem "_cp);
    if (n < 1) f.Fail(os::kErrHandleEof, " při hledání věty v souboru "_cp);
    f.current_ = n;
}

void tRecFile::FillBuffer() {
    RecFileSeek(*this, current_);
    const std::int64_t i = current_ - 1;
    Flush();
    // Reading for input stops at the records counted at the open, which the
    // read lock keeps as they are: the file is then not asked again for
    // what lies after its end.
    std::size_t want = buffer_.size();
    if (mode_ == 'I' && i < count_)
        want = std::min(want, static_cast<std::size_t>(count_ - i) * static_cast<std::size_t>(record_size_));
    std::size_t got = 0;
    int rc = file_.ReadAt(i * record_size_, buffer_.data(), want, got);
    buffer_first_ = i;
    buffer_records_ = static_cast<std::int64_t>(got / static_cast<std::size_t>(record_size_));
    if (rc == os::kErrNone && buffer_records_ == 0) rc = os::kErrHandleEof;
    if (rc != os::kErrNone) {
        buffer_records_ = 0;
        Fail(rc, " při čtení "_cp);
    }
}

void RecFileWrite(tRecFile& f, const void* record) {
    RecFileSeek(f, f.current_);
    const std::int64_t i = f.current_ - 1;
    const std::size_t size = static_cast<std::size_t>(f.record_size_);
    const std::int64_t capacity = static_cast<std::int64_t>(f.buffer_.size() / size);
    const bool inside = i >= f.buffer_first_ && i < f.buffer_first_ + f.buffer_records_;
    const bool next = f.dirty_ && i == f.buffer_first_ + f.buffer_records_ && f.buffer_records_ < capacity;
    if (!inside && !next) {
        f.Flush();
        f.buffer_first_ = i;
        f.buffer_records_ = 0;
    }
    if (!inside) ++f.buffer_records_;
    std::memcpy(f.buffer_.data() + (i - f.buffer_first_) * size, record, size);
    f.dirty_ = true;
    ++f.current_;
}

int RecFileClose(tRecFile& f) {
    if (!f.IsOpen() && !f.shared_) return os::kErrNone;
    // The file is closed and unlocked whatever happens to its last records;
    // a failed write still ends the action afterwards.
    int failure = 0;
    try {
        f.Flush();
    } catch (const ActionFailed& e) {
        failure = e.code();
    }
    if (f.mode_ == 'I' && !f.shared_ && f.locked_) {
        // A file read under its granted read lock (and opened for reading
        // only) still holds the records counted at the open: it is not
        // measured again.
    } else if (f.mode_ == 'I' || f.shared_) {
        std::int64_t records = 0;
        if (f.IsOpen() && f.record_size_ > 0) f.file_.RecordCount(static_cast<std::size_t>(f.record_size_), records);
        f.count_ = static_cast<std::int32_t>(records);
    } else {
        f.count_ = f.current_ - 1;
    }
    const int closed = f.IsOpen() ? f.file_.Close() : os::kErrNone;
    f.buffer_records_ = 0;
    f.ReleaseLock();
    const bool protocol = !f.shared_ || f.share_.protocol;
    f.shared_ = false;
    if (protocol) WriteProtocol("Close " + LogName(f.name_) + Count6(f.count_));
    if (failure != 0) f.Fail(failure, " při zápisu "_cp);
    return closed;
}

// ---------------------------------------------------------------------------
// The shared use.

int tRecFile::OpenSharedHandle() {
    created_ = false;
    const std::string host = HostPath(path_);
    const os::OpenMode existing = share_.write ? os::OpenMode::ReadWrite : os::OpenMode::Read;
    switch (share_.create) {
        case RecFileShare::Create::WhenShort: {
            // A file whose size cannot be told is opened as it is (never
            // emptied), so that a passing failure loses nothing.
            const std::int64_t size = FileSizeRetry(path_);
            created_ = size == -os::kErrFileNotFound || (size >= 0 && size < 2);
            return file_.Open(host, created_ ? os::OpenMode::Create : existing);
        }
        case RecFileShare::Create::WhenMissing: {
            int rc = file_.Open(host, existing);
            if (rc != os::kErrFileNotFound) return rc;
            rc = file_.Open(host, os::OpenMode::CreateNew);
            created_ = rc == os::kErrNone;
            // Made meanwhile by another opener: that file is the file.
            return rc == os::kErrFileExists ? file_.Open(host, existing) : rc;
        }
        case RecFileShare::Create::Never: break;
    }
    return file_.Open(host, existing);
}

int RecFileOpenShared(tRecFile& f, std::string_view path, std::int32_t recordSize, const RecFileShare& share) {
    if (f.IsOpen() || f.shared_) RecFileClose(f);
    f.path_ = std::string(path);
    const std::size_t cut = f.path_.find_last_of("\\/");
    f.name_ = cut == std::string::npos ? f.path_ : f.path_.substr(cut + 1);
    f.record_size_ = std::max<std::int32_t>(recordSize, 0);
    f.mode_ = 'S';
    f.current_ = 1;
    f.count_ = 0;
    f.buffer_.clear();
    f.buffer_records_ = 0;
    f.dirty_ = false;
    f.share_ = share;
    f.shared_ = true;
    f.locked_ = share.lock == RecFileShare::Lock::Read && LockDataFile(f.path_, "R") == LockResult::Granted;
    const int rc = f.OpenSharedHandle();
    if (rc == os::kErrNone) RecFileRecount(f);
    if (share.protocol) WriteProtocol("OpenS " + LogName(f.name_) + Count6(f.count_));
    return rc;
}

RecFileReopened RecFileReopen(tRecFile& f) {
    RecFileReopened r;
    if (!f.shared_) {
        r.opened = os::kErrInvalidHandle;
        return r;
    }
    if (f.IsOpen()) r.closed = f.file_.Close();
    r.opened = f.OpenSharedHandle();
    f.count_ = 0;
    if (r.opened == os::kErrNone) RecFileRecount(f);
    return r;
}

int RecFileReopenToWrite(tRecFile& f, bool& another) {
    another = false;
    if (!f.shared_ || !f.IsOpen()) return os::kErrInvalidHandle;
    bool same = false;
    std::int64_t size = 0;
    if (int rc = f.file_.StillAtPath(same, size)) return rc;
    os::File fresh;
    if (int rc = fresh.Open(HostPath(f.path_), os::OpenMode::ReadWrite)) return rc;
    another = !same;
    f.file_ = std::move(fresh);
    return RecFileRecount(f);
}

int RecFileCloseHandle(tRecFile& f) {
    if (!f.shared_) return os::kErrInvalidHandle;
    return f.IsOpen() ? f.file_.Close() : os::kErrNone;
}

int RecFileRecount(tRecFile& f) {
    if (!f.shared_ || !f.IsOpen()) return os::kErrInvalidHandle;
    std::int64_t records = 0;
    if (f.record_size_ > 0) {
        if (int rc = f.file_.RecordCount(static_cast<std::size_t>(f.record_size_), records)) return rc;
    }
    f.count_ = static_cast<std::int32_t>(std::min<std::int64_t>(records, std::numeric_limits<std::int32_t>::max() - 1));
    return os::kErrNone;
}

int RecFileRecountIfSame(tRecFile& f, bool& same) {
    same = false;
    if (!f.shared_ || !f.IsOpen()) return os::kErrInvalidHandle;
    std::int64_t size = 0;
    if (int rc = f.file_.StillAtPath(same, size)) return rc;
    if (!same) return os::kErrNone;
    const std::int64_t records = f.record_size_ > 0 ? size / f.record_size_ : 0;
    f.count_ = static_cast<std::int32_t>(std::min<std::int64_t>(records, std::numeric_limits<std::int32_t>::max() - 1));
    return os::kErrNone;
}

int RecFileReadAt(tRecFile& f, std::int32_t n, void* record) {
    if (!f.shared_ || !f.IsOpen() || f.record_size_ < 1) return os::kErrInvalidHandle;
    if (n < 1) return os::kErrHandleEof;
    // Read into the buffer (which the shared use has free) first, so that a
    // record that is not whole leaves the caller's as it was.
    const auto size = static_cast<std::size_t>(f.record_size_);
    f.buffer_.resize(size);
    if (int rc = f.file_.ReadRecord(std::int64_t{n} - 1, f.buffer_.data(), size)) return rc;
    std::memcpy(record, f.buffer_.data(), size);
    return os::kErrNone;
}

int RecFileReadRun(tRecFile& f, std::int32_t n, std::span<char> buffer, std::int32_t& records) {
    records = 0;
    if (!f.shared_ || !f.IsOpen() || f.record_size_ < 1) return os::kErrInvalidHandle;
    if (n < 1) return os::kErrHandleEof;
    const auto size = static_cast<std::size_t>(f.record_size_);
    std::size_t got = 0;
    const std::size_t want = buffer.size() / size * size;
    if (int rc = f.file_.ReadAt((std::int64_t{n} - 1) * f.record_size_, buffer.data(), want, got)) return rc;
    records = static_cast<std::int32_t>(got / size);
    return os::kErrNone;
}

void tRecFile::TakeBackPartRecord(std::int64_t offset, std::size_t bytes) {
    std::int64_t size = 0;
    if (record_size_ < 1 || file_.Size(size) != os::kErrNone) return;
    const std::int64_t whole = size - size % record_size_;
    if (whole != size && whole >= offset && whole < offset + static_cast<std::int64_t>(bytes)) file_.Truncate(whole);
}

int RecFileWriteAt(tRecFile& f, std::int32_t n, const void* record) {
    if (!f.shared_ || !f.IsOpen() || f.record_size_ < 1) return os::kErrInvalidHandle;
    if (n < 1) return os::kErrHandleEof;
    const auto size = static_cast<std::size_t>(f.record_size_);
    const int rc = f.file_.WriteRecord(std::int64_t{n} - 1, record, size);
    if (rc != os::kErrNone) f.TakeBackPartRecord((std::int64_t{n} - 1) * f.record_size_, size);
    return rc;
}

int RecFileWriteRun(tRecFile& f, std::int32_t n, std::span<const char> records) {
    if (!f.shared_ || !f.IsOpen() || f.record_size_ < 1) return os::kErrInvalidHandle;
    if (n < 1) return os::kErrHandleEof;
    if (records.size() % static_cast<std::size_t>(f.record_size_) != 0) return os::kErrInvalidData;
    const std::int64_t offset = (std::int64_t{n} - 1) * f.record_size_;
    const int rc = f.file_.WriteAt(offset, records.data(), records.size());
    if (rc != os::kErrNone) f.TakeBackPartRecord(offset, records.size());
    return rc;
}

int RecFileAppend(tRecFile& f, const void* record, std::int32_t& n) {
    n = 0;
    if (int rc = RecFileRecount(f)) return rc;
    const std::int32_t at = f.count_ + 1;
    if (int rc = RecFileWriteAt(f, at, record)) return rc;
    n = at;
    f.count_ = at;
    return os::kErrNone;
}

}  // namespace zido
