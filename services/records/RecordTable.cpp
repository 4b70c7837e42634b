#include "services/records/RecordTable.h"

#include <algorithm>

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/common/wholerecords.h"
#include "services/scope_exit.h"

namespace zido {

namespace {

constexpr std::size_t kFileNameCut = 100;
constexpr std::size_t kCounterKeyCut = 8;
// Characters of a lock table entry's name.
constexpr std::size_t kLockNameWidth = 12;
constexpr int kErrInvalidParameter = 87;
// The read-ahead window's size: one read of the file for a scan's next rows.
constexpr std::size_t kReadAheadBytes = 64 * 1024;

// The list's use of its file: a read lock for the whole use, the file made
// empty when missing or shorter than 2 bytes, no protocol lines.
constexpr RecFileShare kListUse{.lock = RecFileShare::Lock::Read,
                                .create = RecFileShare::Create::WhenShort,
                                .write = true,
                                .protocol = false};

}  // namespace

std::string RecordFileError(std::string_view doing, std::string_view file, int code) {
    return "Uz: " + Settings().UserCode + std::string(doing) + std::string(file) + " err " + FormatNum("######", code) +
           FileFailureNote(code, file);
}

// ---------------------------------------------------------------------------
// The use.

std::vector<Status> tRecordTable::Open(std::string_view fileName, const Setup& setup) {
    std::vector<Status> failures;
    if (InUse()) failures = Close();
    DropReadAhead();
    file_name_ = std::string(fileName.substr(0, kFileNameCut));
    full_path_.clear();
    idx_path_.clear();
    record_size_ = std::max<std::int32_t>(setup.recordSize, 0);
    mode_ = setup.keyOrder;
    count_ = 0;
    shows_ = setup.shows;
    rows_.clear();
    mapped_ = 0;
    key_order_.Reset(0);
    counter_key_.clear();
    counter_value_ = 0;
    std::string counter_key;
    if (setup.counter) {
        const std::size_t dot = file_name_.find('.');
        if (dot != std::string::npos) counter_key = UpperCz(file_name_.substr(0, dot)).substr(0, kCounterKeyCut);
    }
    const std::string data_folder = DataPath("");

    if (!file_name_.empty()) {
        full_path_ = file_name_.front() == '=' ? file_name_.substr(1) : DataPath(file_name_);
        const bool took = LockWhenMadeAnew();
        ScopeExit unlock([&] {
            if (took) UnlockForUpdate();
        });
        ++opens_;
        open_failure_told_ = 0;
        if (int rc = RecFileOpenShared(file_, full_path_, record_size_, kListUse)) {
            failures.push_back(Status::Failed(FileError(" otvira soubor: ", file_name_, rc), rc));
            open_failure_told_ = rc;
        } else if (file_.created() && !counter_key.empty()) {
            JobSetIn(data_folder, counter_key, "");
        }
        damaged_ = false;
        if (Status whole = RefuseCutOffRecord(); !whole) failures.push_back(std::move(whole));
        count_ = file_.IsOpen() ? file_.count() : 0;
        if (Status rows = MapRows(count_, true); !rows) failures.push_back(std::move(rows));
        if (mode_ != KeyOrderMode::Physical) {
            key_order_.Reset(count_);
            if (mode_ == KeyOrderMode::Kept) {
                idx_path_ = DataPath(KeyOrderIndexName(file_name_));
                if (FileSizeRetry(idx_path_) > 2) {
                    std::string bytes;
                    if (ReadWholeFile(idx_path_, bytes) != 0 || !key_order_.Decode(bytes, count_))
                        failures.push_back(Status::Failed("Soubor "_cp + idx_path_ +
                                                          " neobsahuje pořadí vět, věty jsou v pořadí souboru."_cp));
                }
            }
        }
    }
    sorted_rows_ = count_;
    if (setup.counter) {
        counter_key_ = counter_key;
        if (!counter_key_.empty()) {
            counter_value_ = StrToIntLoose(JobGetIn(data_folder, counter_key_));
            if (counter_value_ > 0) sorted_rows_ = std::max(0, count_ - counter_value_);
        }
    }
    return failures;
}

std::vector<Status> tRecordTable::Close() {
    std::vector<Status> failures;
    DropReadAhead();
    if (update_locked_) UnlockForUpdate();
    if (mode_ == KeyOrderMode::Kept && !idx_path_.empty()) {
        if (int rc = WriteWholeFile(idx_path_, key_order_.Encode()))
            failures.push_back(Status::Failed(FileError(" Soub: ", full_path_, rc), rc));
    }
    if (InUse()) {
        if (int rc = RecFileClose(file_)) failures.push_back(Status::Failed(FileError(" Soub: ", full_path_, rc), rc));
    }
    key_order_.Reset(0);
    idx_path_.clear();
    return failures;
}

std::vector<Status> tRecordTable::Reopen() {
    std::vector<Status> failures;
    if (!InUse()) return failures;
    DropReadAhead();
    const bool took = LockWhenMadeAnew();
    ++opens_;
    const RecFileReopened r = RecFileReopen(file_);
    if (took) UnlockForUpdate();
    if (r.closed) failures.push_back(Status::Failed(FileError(" Soub: ", full_path_, r.closed), r.closed));
    // A failure told already (by a write it refused, or by the reopen
    // before) is not told again while it lasts.
    if (r.opened && r.opened != open_failure_told_)
        failures.push_back(Status::Failed(FileError(" Soub: ", full_path_, r.opened), r.opened));
    open_failure_told_ = r.opened;
    // A damaged file is told once a use: it stays refused until it is whole.
    const bool told = damaged_;
    if (Status whole = RefuseCutOffRecord(); !whole && !told) failures.push_back(std::move(whole));
    count_ = IsOpen() ? file_.count() : 0;
    if (Status rows = MapRows(count_, true); !rows) failures.push_back(std::move(rows));
    if (mode_ != KeyOrderMode::Physical) key_order_.Grow(count_);
    // The sorted rows as the file now stands: a file rewritten in order (a
    // sort, which clears its counter) is sorted whole, and never more rows
    // than the file has are searched as sorted.
    if (!counter_key_.empty()) {
        counter_value_ = StrToIntLoose(JobGetIn(DataPath(""), counter_key_));
        sorted_rows_ = std::max(0, count_ - std::max(counter_value_, 0));
    }
    sorted_rows_ = std::min(sorted_rows_, count_);
    return failures;
}

std::vector<Status> tRecordTable::Refresh() {
    if (!InUse()) return {};
    bool same = false;
    if (!IsOpen() || RecFileRecountIfSame(file_, same) != os::kErrNone || !same) return Reopen();
    DropReadAhead();
    const std::int32_t before = count_;
    std::vector<Status> failures;
    // Rows shown are mapped anew when the file's size changed: another
    // station's append, or a file made anew.
    if (!LeavesRecordsOut()) {
        count_ = file_.count();
    } else if (file_.count() != mapped_) {
        if (Status rows = MapRows(file_.count(), true); !rows) failures.push_back(std::move(rows));
    }
    if (mode_ != KeyOrderMode::Physical) key_order_.Grow(count_);
    // Other stations append under their read locks and count what they
    // appended; the sorted rows change only by a sort, which puts another
    // file in place. A count read just before another station's counter
    // says too few appended rows, so the sorted rows never grow here.
    if (count_ != before && !counter_key_.empty()) {
        counter_value_ = StrToIntLoose(JobGetIn(DataPath(""), counter_key_));
        sorted_rows_ = std::min(sorted_rows_, std::max(0, count_ - std::max(counter_value_, 0)));
    }
    sorted_rows_ = std::min(sorted_rows_, count_);
    scan_refreshed_ = read_ahead_depth_ > 0;
    return failures;
}

Status tRecordTable::ReadRecords(std::int32_t first, std::span<char> buffer, std::int32_t& records) {
    records = 0;
    if (int rc = RecFileReadRun(file_, first, buffer, records); rc != os::kErrNone && rc != os::kErrHandleEof)
        return Status::Failed(FileError(" cte soubor: ", file_name_, rc), rc);
    return {};
}

Status tRecordTable::ReadCountedRecords(std::int32_t first, std::span<char> buffer, std::int32_t& records) {
    if (Status s = ReadRecords(first, buffer, records); !s || records > 0) return s;
    int rc = buffer.size() < static_cast<std::size_t>(record_size_) ? kErrInvalidParameter
                                                                     : RecFileReadAt(file_, first, buffer.data());
    if (rc == os::kErrNone) rc = os::kErrHandleEof;
    return Status::Failed(FileError(" cte soubor: ", file_name_, rc), rc);
}

Status tRecordTable::Detach() {
    DropReadAhead();
    if (!IsOpen()) return {};
    if (int rc = RecFileCloseHandle(file_)) return Status::Failed(FileError(" Soub: ", full_path_, rc), rc);
    return {};
}

std::int32_t tRecordTable::RecordsNow() {
    DropReadAhead();
    if (IsOpen() && RecFileRecount(file_) == os::kErrNone) return file_.count();
    if (IsOpen()) return 0;
    return LeavesRecordsOut() ? mapped_ : count_;
}

Status tRecordTable::MapRows(std::int32_t records, bool anew) {
    if (!LeavesRecordsOut()) return {};
    if (anew) {
        rows_.clear();
        mapped_ = 0;
    }
    Status failed;
    if (records > mapped_ && IsOpen() && record_size_ > 0) {
        const auto size = static_cast<std::size_t>(record_size_);
        std::vector<char> run(std::max<std::size_t>(1, kReadAheadBytes / size) * size);
        while (mapped_ < records) {
            std::int32_t got = 0;
            failed = ReadRecords(mapped_ + 1, run, got);
            if (!failed || got <= 0) break;
            got = std::min(got, records - mapped_);
            for (std::int32_t i = 0; i < got; ++i) {
                ++mapped_;
                if (shows_(std::span<const char>(run.data() + static_cast<std::size_t>(i) * size, size)))
                    rows_.push_back(mapped_);
            }
        }
    }
    // What could not be read is shown: its row tells the failure when read.
    for (; mapped_ < records; ++mapped_) rows_.push_back(mapped_ + 1);
    count_ = static_cast<std::int32_t>(rows_.size());
    return failed;
}

void tRecordTable::TakeAppended(std::int32_t record, bool shown) {
    if (!LeavesRecordsOut()) {
        count_ = record;
        return;
    }
    // Records other stations appended before it are mapped first.
    MapRows(record - 1, false);
    if (shown) rows_.push_back(record);
    mapped_ = record;
    count_ = static_cast<std::int32_t>(rows_.size());
}

// ---------------------------------------------------------------------------
// Rows and records.

std::int32_t tRecordTable::RecordOf(std::int32_t row) const {
    if (mode_ != KeyOrderMode::Physical) return key_order_.RecordOf(row);
    if (!LeavesRecordsOut() || row < 1) return row;
    const auto shown = static_cast<std::int32_t>(rows_.size());
    return row <= shown ? rows_[static_cast<std::size_t>(row - 1)] : mapped_ + (row - shown);
}

std::int32_t tRecordTable::RowAtRecord(std::int32_t record) const {
    if (count_ < 1) return 0;
    if (LeavesRecordsOut()) {
        const auto at = std::lower_bound(rows_.begin(), rows_.end(), record);
        return at == rows_.end() ? count_ : static_cast<std::int32_t>(at - rows_.begin()) + 1;
    }
    if (mode_ != KeyOrderMode::Physical) {
        const std::vector<std::int32_t>& entries = key_order_.Entries();
        const auto at = std::find(entries.begin(), entries.end(), record);
        if (at != entries.end()) return static_cast<std::int32_t>(at - entries.begin()) + 1;
    }
    return std::clamp(record, 1, count_);
}

Status tRecordTable::Read(std::int32_t row, std::span<char> buffer) {
    // A record that is not whole in the file leaves the buffer as it was.
    const int rc = buffer.size() < static_cast<std::size_t>(record_size_)
                       ? kErrInvalidParameter
                       : ReadRecord(RecordOf(row), buffer.data());
    if (rc) return Status::Failed(FileError(" cte soubor: ", file_name_, rc), rc);
    return {};
}

int tRecordTable::ReadRecord(std::int32_t n, char* out) {
    if (read_ahead_depth_ > 0 && record_size_ > 0) {
        const auto size = static_cast<std::size_t>(record_size_);
        // The next record of a run fills the window from itself on; a record
        // read out of order is read alone and leaves the window as it is.
        if (n == last_read_ + 1 && !(n > ahead_first_ && n <= ahead_first_ + ahead_records_)) {
            ahead_.resize(std::max<std::size_t>(1, kReadAheadBytes / size) * size);
            ahead_first_ = n - 1;
            if (RecFileReadRun(file_, n, ahead_, ahead_records_) != os::kErrNone) ahead_records_ = 0;
        }
        last_read_ = n;
        if (n > ahead_first_ && n <= ahead_first_ + ahead_records_) {
            std::copy_n(ahead_.data() + static_cast<std::size_t>(n - 1 - ahead_first_) * size, size, out);
            return os::kErrNone;
        }
    }
    return RecFileReadAt(file_, n, out);
}

void tRecordTable::DropReadAhead() {
    ahead_records_ = 0;
    last_read_ = -1;
    scan_refreshed_ = false;
}

Status tRecordTable::Write(std::int32_t row, std::span<const char> record) {
    if (capture_row_ > 0 && RecordOf(row) == capture_row_ && record.size() >= static_cast<std::size_t>(record_size_)) {
        captured_.assign(record.data(), static_cast<std::size_t>(record_size_));
        return {};
    }
    DropReadAhead();
    if (record.size() < static_cast<std::size_t>(record_size_))
        return Status::Failed(FileError(" pise soubor: ", file_name_, kErrInvalidParameter), kErrInvalidParameter);
    if (Status there = ToFileAtPath(); !there) return there;
    const std::int32_t n = RecordOf(row);
    if (const int rc = RecFileWriteAt(file_, n, record.data()))
        return Status::Failed(FileError(" pise soubor: ", file_name_, rc), rc);
    if (n == appending_) append_written_ = true;
    return {};
}

Status tRecordTable::WriteRecords(std::int32_t first, std::span<const char> records) {
    DropReadAhead();
    if (Status there = ToFileAtPath(); !there) return there;
    if (const int rc = RecFileWriteRun(file_, first, records))
        return Status::Failed(FileError(" pise soubor: ", file_name_, rc), rc);
    return {};
}

Status tRecordTable::OpenForWriteFailed(int code) {
    open_failure_told_ = code;
    return Status::Failed(FileError(" pise soubor: ", file_name_, code), code);
}

Status tRecordTable::ToFileAtPath() {
    if (!IsOpen()) return {};
    bool another = false;
    if (const int rc = RecFileReopenToWrite(file_, another)) return OpenForWriteFailed(rc);
    // Its records are not the records the rows were read from.
    if (another) return Status::Failed(std::string(kChangedByAnotherUser));
    return {};
}

// ---------------------------------------------------------------------------
// The update lock.

std::string UpdateLockName(std::string_view path) {
    const std::size_t cut = path.rfind('\\');
    const std::size_t start = cut == std::string_view::npos ? 0 : cut + 1;
    return std::string(path.substr(0, start)) + std::string(path.substr(start, kLockNameWidth - 1)) + "+";
}

bool tRecordTable::LockForUpdate() {
    if (full_path_.empty()) return false;
    if (update_locked_) return true;
    // A logical name beside the data file's: the file's own name is held for
    // reading by every station that shows it, so a write lock on it would
    // wait for all of them.
    update_lock_name_ = UpdateLockName(full_path_);
    update_locked_ = LockDataFile(update_lock_name_, "W") == LockResult::Granted;
    return update_locked_;
}

Status tRecordTable::RefuseCutOffRecord() {
    if (!IsOpen() || record_size_ < 1) return {};
    Status whole = CheckWholeRecords(full_path_, static_cast<std::size_t>(record_size_));
    // Another station appends its record under the update lock: a part of a
    // record seen meanwhile may be its append under way, and the file is
    // measured again once the lock is free.
    if (!whole && !update_locked_ && LockForUpdate()) {
        whole = CheckWholeRecords(full_path_, static_cast<std::size_t>(record_size_));
        UnlockForUpdate();
    }
    damaged_ = !whole;
    if (damaged_) RecFileCloseHandle(file_);
    return whole;
}

// A file missing or shorter than 2 bytes is made empty by the open, and its
// counter with it. Both happen under the update lock, which every station's
// append holds while it writes its record and its count: a record another
// station appends to such a file meanwhile, and its count, are then never
// emptied away. The open asks the file's size again under the lock.
bool tRecordTable::LockWhenMadeAnew() {
    if (update_locked_) return false;
    const std::int64_t size = FileSizeRetry(full_path_);
    const bool anew = size == -os::kErrFileNotFound || (size >= 0 && size < 2);
    return anew && LockForUpdate();
}

void tRecordTable::UnlockForUpdate() {
    if (update_locked_) UnlockDataFile(update_lock_name_);
    update_locked_ = false;
}

// ---------------------------------------------------------------------------
// Appends and edits.

bool tRecordTable::CountsInJournal() const {
    return !counter_key_.empty() && IsOpen() && !file_name_.empty() && file_name_.front() != '=';
}

// The new record at its place and the counter one higher go in together,
// through the journal: a program killed between the two would leave a
// record the counter does not count (searched as if it were sorted) or a
// count of a record never written. A "master.job" that cannot be read or
// is damaged (said once by the store) leaves the record appended alone.
Status tRecordTable::AppendWithCounter(std::int32_t n, std::span<const char> record) {
    const std::string folder = DataPath("");
    ScopedDataLock jobLock(folder + "master.job", "W");
    std::string image;
    std::int32_t value = 0;
    const auto next = [&value](const std::string& now) {
        value = StrToIntLoose(now) + 1;
        return FormatMask("#####", value);
    };
    JournalAction action("pridani");
    action.Write(full_path_, static_cast<std::int64_t>(n - 1) * record_size_,
                 std::string_view(record.data(), static_cast<std::size_t>(record_size_)));
    const bool counted = JobImageChangedIn(folder, counter_key_, next, image) == 0;
    if (counted) action.Write(folder + "master.job", 0, image);
    if (Status s = action.Commit(); !s) return s;
    RecFileRecount(file_);
    if (counted) counter_value_ = value;
    return {};
}

void tRecordTable::BumpCounter() {
    if (counter_key_.empty()) return;
    const std::string folder = DataPath("");
    counter_value_ = StrToIntLoose(JobGetIn(folder, counter_key_)) + 1;
    JobSetIn(folder, counter_key_, FormatMask("#####", counter_value_));
}

std::int32_t tRecordTable::Append(const std::function<void(std::int32_t row)>& write) {
    if (!InUse()) return 0;
    {
        const bool took = !update_locked_ && LockForUpdate();
        ScopeExit unlock([&] {
            if (took) UnlockForUpdate();
        });
        // The new record goes to the end of the file as it is now: another
        // station may have appended since the rows were counted.
        const std::int32_t before = RecordsNow();
        const std::int32_t record = before + 1;
        // The new record's row: after the rows of every record before it.
        TakeAppended(record, true);
        if (mode_ != KeyOrderMode::Physical) key_order_.Grow(before);
        bool written = false;
        if (CountsInJournal()) {
            // The view's write of the new row is kept and goes in with the
            // counter.
            capture_row_ = record;
            captured_.clear();
            ScopeExit stop([&] { capture_row_ = 0; });
            write(count_);
            capture_row_ = 0;
            if (!captured_.empty()) {
                const Status s = AppendWithCounter(record, captured_);
                if (!s) ShowMessage(s.error());
                written = s.ok();
            }
        } else {
            // The view writes the new row itself and tells its failure.
            appending_ = record;
            append_written_ = false;
            ScopeExit stop([&] { appending_ = 0; });
            write(count_);
            written = append_written_;
            if (written) BumpCounter();
        }
        // A record not written has no row and is not counted.
        if (!written) {
            if (LeavesRecordsOut()) {
                rows_.pop_back();
                mapped_ = before;
            }
            count_ = LeavesRecordsOut() ? static_cast<std::int32_t>(rows_.size()) : before;
            return 0;
        }
    }
    if (mode_ != KeyOrderMode::Physical) AddToKeyOrder();
    return count_;
}

Result<std::int32_t> tRecordTable::Append(std::span<const char> record) {
    if (!InUse())
        return Status::Failed(FileError(" pise soubor: ", file_name_, os::kErrInvalidHandle), os::kErrInvalidHandle);
    if (record.size() < static_cast<std::size_t>(record_size_))
        return Status::Failed(FileError(" pise soubor: ", file_name_, kErrInvalidParameter), kErrInvalidParameter);
    std::int32_t n = 0;
    {
        const bool took = !update_locked_ && LockForUpdate();
        ScopeExit unlock([&] {
            if (took) UnlockForUpdate();
        });
        DropReadAhead();
        if (CountsInJournal()) {
            n = RecordsNow() + 1;
            if (Status s = AppendWithCounter(n, record.first(static_cast<std::size_t>(record_size_))); !s) return s;
        } else {
            if (Status there = ToFileAtPath(); !there) return there;
            if (int rc = RecFileAppend(file_, record.data(), n))
                return Status::Failed(FileError(" pise soubor: ", file_name_, rc), rc);
        }
        const bool shown = !LeavesRecordsOut() || shows_(record.first(static_cast<std::size_t>(record_size_)));
        TakeAppended(n, shown);
        if (!CountsInJournal()) BumpCounter();
        if (!shown) return 0;
    }
    // The new record stands in the key order as the last row.
    if (mode_ != KeyOrderMode::Physical) AddToKeyOrder();
    return LeavesRecordsOut() ? count_ : n;
}

Status tRecordTable::WriteIfUnchanged(std::span<const char> before, const Reread& reread,
                                      const std::function<Status()>& write) {
    const bool took = !update_locked_ && LockForUpdate();
    ScopeExit unlock([&] {
        if (took) UnlockForUpdate();
    });
    // The reread goes to the file: the edit is compared with the record as
    // it is there now, never with a record held by a scan. The file is the
    // one the path names now, opened anew for writing: one moved away with
    // its folder, or made read-only, since the use opened it takes no write
    // through the handle still open on it, and the edit is refused with the
    // failure of that open.
    DropReadAhead();
    if (IsOpen()) {
        bool another = false;
        if (const int rc = RecFileReopenToWrite(file_, another)) return OpenForWriteFailed(rc);
    }
    const Result<std::span<const char>> now = reread();
    if (!now) return now.status();
    const std::span<const char> bytes = *now;
    if (!std::equal(before.begin(), before.end(), bytes.begin(), bytes.end()))
        return Status::Failed(std::string(kChangedByAnotherUser));
    return write();
}

Status tRecordTable::WriteIfUnchanged(std::int32_t row, std::span<const char> before, std::span<const char> record) {
    std::vector<char> now(static_cast<std::size_t>(record_size_));
    return WriteIfUnchanged(
        before,
        [&]() -> Result<std::span<const char>> {
            if (Status s = Read(row, now); !s) return s;
            return std::span<const char>(now);
        },
        [&] { return Write(row, record); });
}

// ---------------------------------------------------------------------------
// The key order.

std::int32_t tRecordTable::FindKey(std::string_view key, const ItemText& keyOfRow) const {
    return zido::FindKey(key, sorted_rows_, count_, keyOfRow);
}

std::int32_t tRecordTable::FindKeyPrefix(std::string_view key, const ItemText& keyOfRow) const {
    return zido::FindKeyPrefix(key, sorted_rows_, keyOfRow);
}

void tRecordTable::AddToKeyOrder() { key_order_.Grow(count_); }

std::int32_t tRecordTable::MoveIntoKeyOrder(std::int32_t row, const ItemText& keyOfRow) {
    if (mode_ == KeyOrderMode::Physical || count_ <= 1) return row;
    return key_order_.MoveIntoPlace(row, keyOfRow);
}

ItemText tRecordTable::KeysOfRows(RecordKeyOf keyOf) {
    return [this, keyOf = std::move(keyOf)](std::int32_t row) {
        std::vector<char> record(static_cast<std::size_t>(record_size_));
        if (!Read(row, record)) return std::string();
        return keyOf(record);
    };
}

}  // namespace zido
