// The record table: one data file of fixed records held for a use, as a
// list window shows it (TfSoub is its view) and as reports, runs and
// look-ups use it without any window.
//
//     tRecordTable table;
//     for (const Status& s : table.Open("zdravpoj.dta", {.recordSize = 28})) ShowMessage(s.error());
//     tInsurer r;
//     if (Status s = table.Read(2, RecordBytes(r)); !s) ...   // row 2
//     table.Append(RecordBytes(r));                           // after every record there now
//     table.Close();
//
// What a use holds:
// - the data file through the record-file object's shared use
//   (services/common/recfile.h): a read lock on the file for the whole use,
//   while other stations read, write and append the same file under their
//   own read locks; a file missing or shorter than 2 bytes is made empty; no
//   protocol lines;
// - the update lock: a short write lock on a name beside the file's
//   ("ZDRAVPOJ.DT+" for "ZDRAVPOJ.DTA"), which every station takes around
//   its edits and appends. An append goes to the end of the file as it is at
//   that moment, so two stations never append to the same record number; an
//   edit is written only when the record, read again under the update lock,
//   is byte for byte the record the edit began with (WriteIfUnchanged);
// - the row count, counted anew by Reopen (records other stations appended);
// - the rows shown (Setup.shows, for a table in the file's order): a record
//   the filter refuses stays in the file but has no row (a line marked
//   deleted, which nothing ever removes from its file). The table maps each
//   row to its record in the file's order, and maps the file anew at every
//   open and reopen, and at a refresh that finds the file's size changed;
//   a record appended takes the next row. A record that the table's own
//   write makes refused keeps its row until the next reopen;
// - the key order (KeyOrderMode InMemory and Kept, services/records/SoubOrder.h):
//   row k shows record RecordOf(k); the first SortedRows() rows are in key
//   order, the rows after them were appended since and are searched one by
//   one. Kept remembers the order in "<base>.idx" in the data folder;
// - the appended-record counter (asked for by Setup.counter): the records
//   appended since the file was last sorted, kept under the file's name
//   (before its '.', upper case, 8 characters) in the data folder's
//   "master.job". A file made anew at the open empties it.
//
// A file that ends in part of a record is refused for the use, naming it
// ("Soubor <name> je poškozen (neúplná věta)."): its handle is closed, the
// table has no rows, and nothing reads or writes it (a sort or a rewrite of
// its rows would drop the part and the record it was) until a reopen finds
// it whole; the part is told at the open, and at a reopen only when it is
// new. A part seen while another station appends (under the update lock) is
// measured again once that append is done.
//
// Rows are numbered from 1. Failures come back as a Status holding the text
// the window shows ("Uz: 01 cte soubor: zdravpoj.dta err     38"); the
// operations that go on past a failure (open, close, reopen) return every
// failure in order. The locks show their own waits and messages.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "services/common/Result.h"
#include "services/common/recfile.h"
#include "services/common/sort.h"
#include "services/cp.h"
#include "services/records/SoubOrder.h"

namespace zido {

// The update lock of a data file (a program path): the folder and the first
// 11 characters of the name followed by "+" ("ZDRAVPOJ.DT+" for "ZDRAVPOJ.DTA").
std::string UpdateLockName(std::string_view path);

// How a table orders its rows.
enum class KeyOrderMode : std::int32_t {
    Physical = -1,  // the order of the file
    InMemory = 0,   // the key order, kept while the table is in use
    Kept = 1,       // the key order, remembered in "<base>.idx" between uses
};

// What an edit is told when another station changed its record meanwhile.
inline constexpr std::string_view kChangedByAnotherUser = "Vaše opravy neplatí, větu změnil jiný uživatel"_cpv;

// The text of a failure with the data file: "Uz: " + the user code + doing
// + the file + " err " + the code right-aligned in six places.
std::string RecordFileError(std::string_view doing, std::string_view file, int code);

// The bytes of a plain record, for Read, Write and Append.
template <class T>
auto RecordBytes(T& record) {
    static_assert(std::is_trivially_copyable_v<T>, "a record is a plain record");
    using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
    return std::span<Byte>(reinterpret_cast<Byte*>(&record), sizeof(T));
}

// The key of a record from its bytes (for look-ups without a window).
using RecordKeyOf = std::function<std::string(std::span<const char> record)>;

// Whether a table shows a record (its bytes) as a row.
using RecordFilter = std::function<bool(std::span<const char> record)>;

class tRecordTable {
public:
    struct Setup {
        std::int32_t recordSize = 0;
        KeyOrderMode keyOrder = KeyOrderMode::Physical;
        // Keep the appended-record counter in the data folder's "master.job".
        bool counter = false;
        // The records shown as rows; none: every record. Only a table in the
        // file's order (KeyOrderMode::Physical) leaves records out: a key
        // order shows every record.
        RecordFilter shows = {};
    };

    tRecordTable() = default;
    tRecordTable(const tRecordTable&) = delete;
    tRecordTable& operator=(const tRecordTable&) = delete;
    // A table still in use lets go of its file and locks; the kept key order
    // is written only by Close.
    ~tRecordTable() = default;

    // Begins a use of the file: a name of '=' and a full path opens exactly
    // that path, a plain name is a file of the data folder (at most 100
    // characters are kept). An empty name begins no use: the table has no
    // rows. A table in use is closed first. The use begins also when the
    // file cannot be opened (the failure is returned): Reopen tries again.
    std::vector<Status> Open(std::string_view fileName, const Setup& setup);
    // Writes the kept key order, closes the file and lets go of its lock.
    std::vector<Status> Close();
    // Closes the file's handle and opens it again (a file replaced meanwhile
    // is then the new one), keeping the use and its lock; counts the rows
    // anew, the key order grown by the records appended meanwhile, and reads
    // the appended-record counter again. Nothing without a use. A failure to
    // open the file is returned once while it lasts (also after a write it
    // refused).
    std::vector<Status> Reopen();
    // Reopen for a reader that asks often: while the path still names the
    // file open (one look at the path), the file stays open and only the
    // rows are counted anew (with the key order grown and, when the count
    // changed, the appended-record counter read again); a file erased or
    // replaced meanwhile is opened anew by Reopen.
    std::vector<Status> Refresh();
    // In a scan (a ReadAhead alive): whether Refresh looked at the file in
    // it and nothing since (the table's own write, append, reopen, close,
    // or the scan's end) changed the view. A reader that refreshes at every
    // read refreshes once a scan while this holds, and keeps what it read.
    bool RefreshedInScan() const { return read_ahead_depth_ > 0 && scan_refreshed_; }
    // How often the file was opened for this table (by Open and Reopen): a
    // reader that remembers places in the file forgets them when it changes.
    std::uint64_t Opens() const { return opens_; }
    // Closes the file's handle only, keeping the use and its lock, so that
    // the file can be replaced; Reopen opens it again.
    Status Detach();

    bool InUse() const { return file_.shared(); }
    // The file ends in part of a record: refused for the use (see above).
    bool Damaged() const { return damaged_; }
    bool IsOpen() const { return file_.IsOpen(); }
    // The lock of the use is held.
    bool ReadLocked() const { return file_.locked(); }
    const std::string& FileName() const { return file_name_; }
    const std::string& FullPath() const { return full_path_; }
    std::int32_t RecordSize() const { return record_size_; }
    std::int32_t Count() const { return count_; }
    KeyOrderMode Mode() const { return mode_; }

    // ---- rows and records ----
    // The record shown in a row: through the key order or the rows shown,
    // else the row itself. A row beyond Count() is a record after those the
    // rows were counted from, in the file's order.
    std::int32_t RecordOf(std::int32_t row) const;
    // Some records of the file have no row (Setup.shows).
    bool LeavesRecordsOut() const { return static_cast<bool>(shows_) && mode_ == KeyOrderMode::Physical; }
    // The row of a record, or of the first record after it that has a row;
    // the last row when none after it has one (0 without rows).
    std::int32_t RowAtRecord(std::int32_t record) const;
    // Reads the record of a row into the first RecordSize() bytes of the
    // buffer; a record that is not whole in the file leaves the buffer as it
    // was. Rows beyond Count() are read too, when the file holds them.
    Status Read(std::int32_t row, std::span<char> buffer);
    // Reads records first, first + 1, ... (records of the file, not rows of
    // the key order) straight from the file in one read, as many whole
    // records as the buffer takes and the file holds; records gets their
    // number (0 beyond the end).
    Status ReadRecords(std::int32_t first, std::span<char> buffer, std::int32_t& records);
    // ReadRecords of records the reader counted: none there (a record
    // counted a moment ago that is not whole in the file now) is a failure,
    // that of reading the first alone, else the end of the file.
    Status ReadCountedRecords(std::int32_t first, std::span<char> buffer, std::int32_t& records);
    // Writes the first RecordSize() bytes as the record of a row. Every
    // write goes to the file the path names at that moment (see
    // ToFileAtPath): a file that cannot be opened there for writing, or
    // another file put in the place of the one open, takes no write.
    Status Write(std::int32_t row, std::span<const char> record);
    // Writes whole records as records first, first + 1, ... (records of the
    // file, not rows of the key order) in one write.
    Status WriteRecords(std::int32_t first, std::span<const char> records);

    // ---- rows read in sequence ----
    // A scan of rows (a search, an export) holds a ReadAhead while it reads:
    // meanwhile Read takes records read one after another from a window of
    // records read from the file at once (one read of about 64 KB) instead
    // of one read each. Other reads go to the file as always. The window is
    // dropped when the outermost ReadAhead ends and by the table's own
    // writes, appends, open, reopen and close, and never serves the reread of
    // an edit: outside a scan every read is fresh, so a record another
    // station changed is seen by the next scan as by any read.
    class [[nodiscard]] ReadAhead {
    public:
        explicit ReadAhead(tRecordTable& table) : table_(table) { ++table_.read_ahead_depth_; }
        ~ReadAhead() {
            if (--table_.read_ahead_depth_ == 0) table_.DropReadAhead();
        }
        ReadAhead(const ReadAhead&) = delete;
        ReadAhead& operator=(const ReadAhead&) = delete;

    private:
        tRecordTable& table_;
    };
    ReadAhead ReadInSequence() { return ReadAhead(*this); }

    // ---- the update lock ----
    // Taken around edits and appends by every station; true when granted.
    bool LockForUpdate();
    void UnlockForUpdate();
    bool UpdateLocked() const { return update_locked_; }

    // ---- appends ----
    // The append of a view: under the update lock the records are counted
    // anew, the key order grown to them, and write(row) writes the new record
    // as the row after them (a row outside the key order, so its record
    // number is the row); then the counter counts it and the key order takes
    // the row in as the last. Returns the new row; 0 when nothing was
    // appended (no use, or the write failed and was told): the row is then
    // taken back and nothing is counted.
    std::int32_t Append(const std::function<void(std::int32_t row)>& write);
    // The append of a record: the same, the record written by the table. The
    // row and its counting stay out when the write fails; a record the
    // table does not show gets no row (0).
    Result<std::int32_t> Append(std::span<const char> record);

    // ---- edits ----
    // The edit rule, under the update lock: the file is opened anew at its
    // path (a failure refuses the edit), reread() reads the record of the
    // edit again and gives its bytes now; when they are byte for byte
    // `before` (the record as the edit began), write() writes the edit.
    // Otherwise nothing is written: the failure of the open or the reread,
    // or kChangedByAnotherUser. The edit counts as written only by what
    // write() returns.
    using Reread = std::function<Result<std::span<const char>>()>;
    Status WriteIfUnchanged(std::span<const char> before, const Reread& reread, const std::function<Status()>& write);
    // The same for a row and its new record bytes.
    Status WriteIfUnchanged(std::int32_t row, std::span<const char> before, std::span<const char> record);

    // ---- the key order ----
    const tKeyOrder& KeyOrder() const { return key_order_; }
    const std::string& IdxPath() const { return idx_path_; }
    // Rows 1 .. SortedRows() are in key order.
    std::int32_t SortedRows() const { return sorted_rows_; }
    // keyOfRow(r) is the key of row r (a view's RecordKey, or KeysOfRows).
    // The row of the key, else a negative position (see FindKey of
    // SoubOrder.h); the sorted rows by the sort services' binary search, the
    // appended rows one by one.
    std::int32_t FindKey(std::string_view key, const ItemText& keyOfRow) const;
    // The first sorted row whose key begins with the text (FindKeyPrefix of
    // SoubOrder.h); the appended rows are not searched.
    std::int32_t FindKeyPrefix(std::string_view key, const ItemText& keyOfRow) const;
    // Rows up to Count() in the key order (records appended show as the
    // last rows).
    void AddToKeyOrder();
    // Moves the row (the record just appended) to its key's place; its new
    // row. The row itself in the file's order or with fewer than two rows.
    std::int32_t MoveIntoKeyOrder(std::int32_t row, const ItemText& keyOfRow);
    // The keys of the rows read by the table: keyOf of each row's record (a
    // row that cannot be read has the empty key).
    ItemText KeysOfRows(RecordKeyOf keyOf);

    // ---- the appended-record counter ----
    const std::string& CounterKey() const { return counter_key_; }
    std::int32_t CounterValue() const { return counter_value_; }
    // Sets the value held (not "master.job"): a caller that knows of appends
    // the table did not see.
    void SetCounterValue(std::int32_t value) { counter_value_ = value; }

private:
    std::string FileError(std::string_view doing, std::string_view file, int code) const {
        return RecordFileError(doing, file, code);
    }
    // Before a write: the file the path names now, opened anew for writing
    // in the place of the handle (RecFileReopenToWrite), so that no write
    // lands in a file moved away with its folder, or goes through a handle
    // opened before the file was made read-only. That open's failure, or
    // another file in the place of the one open (kChangedByAnotherUser: its
    // records are not those the rows were read from), refuses the write.
    Status ToFileAtPath();
    // The refusal of a write whose file could not be opened at its path;
    // the reopen that follows does not tell the same failure again.
    Status OpenForWriteFailed(int code);
    // Counts the whole records in the file now; the count held when the
    // file is not open.
    std::int32_t RecordsNow();
    void BumpCounter();
    // Whether an append writes its record and the counter as one action of
    // the journal (a counted file of the data folder).
    bool CountsInJournal() const;
    Status AppendWithCounter(std::int32_t n, std::span<const char> record);
    // The rows of records mapped_ + 1 .. records added to the rows shown
    // (every record anew when `anew`), count_ set to the rows; a record that
    // cannot be read keeps its row. Nothing for a table that shows every
    // record, whose count is the records.
    Status MapRows(std::int32_t records, bool anew);
    // The record just appended at number `record` counted: its row, when
    // shown.
    void TakeAppended(std::int32_t record, bool shown);
    // Takes the update lock when the open (or reopen) is to make the file
    // anew; true when it took it (and must let go of it).
    bool LockWhenMadeAnew();
    // After an open: a file that ends in part of a record is refused, its
    // handle closed (damaged_).
    Status RefuseCutOffRecord();
    // Record n into out: from the read-ahead window in a scan, else (and
    // whenever the window cannot give it whole) straight from the file.
    int ReadRecord(std::int32_t n, char* out);
    void DropReadAhead();

    tRecFile file_;
    std::string file_name_;  // as given, at most 100 characters
    std::string full_path_;
    std::int32_t record_size_ = 0;
    std::int32_t count_ = 0;
    // The rows shown (Setup.shows): shows_ of the use, the record of each
    // row in the file's order, and the records of the file looked at.
    RecordFilter shows_;
    std::vector<std::int32_t> rows_;
    std::int32_t mapped_ = 0;
    std::uint64_t opens_ = 0;
    KeyOrderMode mode_ = KeyOrderMode::Physical;
    tKeyOrder key_order_;
    std::string idx_path_;           // "<base>.idx" in the data folder (Kept)
    std::int32_t sorted_rows_ = 0;   // rows at the start of the key order that are in key order
    std::string counter_key_;        // empty: no appended-record counter
    std::int32_t counter_value_ = 0;
    bool update_locked_ = false;
    bool damaged_ = false;
    // The code of the failure to open the file told last (0: none).
    int open_failure_told_ = 0;
    // While a view writes the row it appends: the row, and its bytes as
    // written (they go in with the counter).
    std::int32_t capture_row_ = 0;
    std::string captured_;
    // While a view writes the record it appends outside the journal: its
    // number, and whether its write succeeded.
    std::int32_t appending_ = 0;
    bool append_written_ = false;
    std::string update_lock_name_;
    // The read-ahead: ReadAheads alive, the window of records
    // ahead_first_ + 1 .. ahead_first_ + ahead_records_, and the record read
    // last in the scan (a read of the next one fills the window from there).
    int read_ahead_depth_ = 0;
    std::vector<char> ahead_;
    std::int32_t ahead_first_ = 0;
    std::int32_t ahead_records_ = 0;
    std::int32_t last_read_ = -1;
    // Refresh looked at the file in the scan and the window was not
    // dropped since.
    bool scan_refreshed_ = false;
};

}  // namespace zido
