// The record-file object: the usual way of working through one data file of
// fixed records, for the modules that copy or convert whole files.
//
//     tRecFile f;
//     if (!RecFileOpen(f, "MLNAR.DTA", 'I', sizeof(tCumulativeItem))) return;
//     while (!RecFileEof(f)) { RecFileRead(f, &item); ... }
//     RecFileClose(f);
//
// The open finds the file in the data folder (DataPath), locks it (for
// reading in mode 'I', else for writing) and writes the protocol line
// 'OpenI MZUC.DTA ...   120'; the close unlocks it and writes the line
// 'Close MZUC.DTA ...   120'. The lock lives exactly as long as the open file,
// also when the open fails or the object ends without a close. The path is
// used whole, however long the data folder's name.
//
// A file never holds a record half written: records are written whole, a
// flush of the buffer in one write of whole records. A file that ends in
// part of a record is refused at the open with the message of every reader
// ("Soubor MZUC.DTA je poškozen (neúplná věta).", wholerecords.h) and left
// as it is: the part is what is left of a record, never cut off.
//
// Modes: 'I' input, 'O' output (the file is made empty), 'A' append (writing
// starts after the last record), any other letter: an existing file read and
// written in place. A missing file is made empty in every mode. Letters are
// taken in either case.
//
// Records are numbered from 1. Read and write failures end the current action
// (ActionFailed). Records are read and written through a buffer of about
// 64 KB, which the lock makes safe: nobody else writes the file meanwhile.
//
// The shared use (RecFileOpenShared) is the other way of holding a file: a
// list or a look-up holds it for a long time while other stations read,
// write and append the same file under their own read locks.
//
//     tRecFile f;
//     if (int rc = RecFileOpenShared(f, path, sizeof(tInsurer), {.protocol = false})) ...
//     RecFileReadAt(f, 3, &insurer);       // record 3, straight from the file
//     RecFileAppend(f, &insurer, n);       // after the records there now
//     RecFileClose(f);
//
// It differs from the modes above:
// - the path is taken as given (a full program path);
// - the lock is a read lock held for the whole use (or none at all), also
//   while the file cannot be opened, until RecFileClose;
// - records are read and written at once, one by one, without the buffer,
//   since other stations change the file meanwhile, and counted anew on
//   request (RecFileRecount);
// - a last record that is not whole is not counted, and the file is used;
// - failures come back as Windows error codes: nothing is shown and no
//   action ends;
// - the protocol lines ('OpenS ...', 'Close ...') are written only when asked.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/readbuffer.h"

namespace zido {


// How a shared use holds its file (RecFileOpenShared below).
struct RecFileShare {
    enum class Lock { Read, None };
    enum class Create {
        WhenShort,    // a file missing or shorter than 2 bytes is made empty
        WhenMissing,  // a missing file is made; an existing one is never emptied
        Never,        // a missing file is a failure (kErrFileNotFound)
    };
    // Read: a read lock on the path for the whole use. None: a glance that
    // takes no lock (the record is read in one piece).
    Lock lock = Lock::Read;
    Create create = Create::WhenShort;
    // Read and write, else read only.
    bool write = true;
    // The lines 'OpenS <name> <count>' and 'Close <name> <count>'.
    bool protocol = true;
};

// What a reopen of the shared use met (RecFileReopen below).
struct RecFileReopened {
    int closed = 0;  // the code of closing the old handle
    int opened = 0;  // the code of the new open
};

class tRecFile {
public:
    tRecFile() = default;
    // Closes a file still open, as RecFileClose does.
    ~tRecFile();
    tRecFile(const tRecFile&) = delete;
    tRecFile& operator=(const tRecFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    char mode() const { return mode_; }
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }
    std::int32_t recordSize() const { return record_size_; }
    // The number of the next record to read or write, from 1.
    std::int32_t current() const { return current_; }
    // Records in the file at the open (in the shared use: at the last
    // count); after the close of a written file, the records written.
    std::int32_t count() const { return count_; }
    // The shared use is begun and not yet closed (the file itself may have
    // failed to open).
    bool shared() const { return shared_; }
    // The last open or reopen of the shared use made the file anew (empty).
    bool created() const { return created_; }
    // The lock of the use is held.
    bool locked() const { return locked_; }

private:
    friend bool RecFileOpen(tRecFile&, std::string_view, char, std::int32_t);
    friend int RecFileOpenShared(tRecFile&, std::string_view, std::int32_t, const RecFileShare&);
    friend RecFileReopened RecFileReopen(tRecFile&);
    friend int RecFileReopenToWrite(tRecFile&, bool&);
    friend int RecFileCloseHandle(tRecFile&);
    friend int RecFileRecount(tRecFile&);
    friend int RecFileRecountIfSame(tRecFile&, bool&);
    friend int RecFileReadAt(tRecFile&, std::int32_t, void*);
    friend int RecFileReadRun(tRecFile&, std::int32_t, std::span<char>, std::int32_t&);
    friend int RecFileWriteAt(tRecFile&, std::int32_t, const void*);
    friend int RecFileWriteRun(tRecFile&, std::int32_t, std::span<const char>);
    friend int RecFileAppend(tRecFile&, const void*, std::int32_t&);
    friend void RecFileSeek(tRecFile&, std::int32_t);
    friend void RecFileRead(tRecFile&, void*);
    friend void RecFileWrite(tRecFile&, const void*);
    friend bool RecFileEof(const tRecFile&);
    friend int RecFileClose(tRecFile&);

    void Fail(int code, std::string_view doing);
    void Flush();
    // Fills the buffer from the current record on (RecFileRead).
    void FillBuffer();
    void ReleaseLock();
    int OpenSharedHandle();
    // After a write of the bytes from `offset` on that failed: part of a
    // record at the end of the file that begins among them (a full disk
    // stopped the write in the middle of a record it added) is taken back.
    void TakeBackPartRecord(std::int64_t offset, std::size_t bytes);

    os::File file_;
    char mode_ = 0;
    std::string path_;   // DataPath of the name (shared: the path as given)
    std::string name_;   // as given, cut to 30 (shared: the path's last part)
    std::int32_t record_size_ = 0;
    std::int32_t current_ = 0;
    std::int32_t count_ = 0;
    bool locked_ = false;
    // The shared use: begun, its options, the file made anew at the last open.
    bool shared_ = false;
    RecFileShare share_;
    bool created_ = false;

    // Records [buffer_first_, buffer_first_ + buffer_records_) (from 0); when
    // dirty they are newer than the file and are written at the next flush.
    // The record buffer's new bytes are left as they are: it is always filled
    // by a read or a record before it is used, and clearing 64 KB at every
    // open cost more than reading a small file.
    os::RecordVector<char> buffer_;
    std::int64_t buffer_first_ = 0;
    std::int64_t buffer_records_ = 0;
    bool dirty_ = false;
};

// Locks and opens the file; false (after a message) when it cannot be
// opened, and then no lock is kept.
bool RecFileOpen(tRecFile& f, std::string_view name, char mode, std::int32_t recordSize);
// Goes to record n (from 1). This and the three below are for the modes
// above; in the shared use they end the action.
void RecFileSeek(tRecFile& f, std::int32_t n);
namespace recfile_detail {
// Copies one record (n bytes) out of the file's buffer.
void CopyRecord(void* to, const char* from, std::size_t n);
}  // namespace recfile_detail

// Reads the current record into the buffer (recordSize bytes) and moves on.
// A record in the file's buffer is a plain copy, so reading in order costs
// one read of the file per buffer.
inline void RecFileRead(tRecFile& f, void* record) {
    std::int64_t k = std::int64_t{f.current_} - 1 - f.buffer_first_;
    if (k < 0 || k >= f.buffer_records_) [[unlikely]] {
        f.FillBuffer();
        k = 0;
    }
    recfile_detail::CopyRecord(record, f.buffer_.data() + k * f.record_size_, static_cast<std::size_t>(f.record_size_));
    ++f.current_;
}
// Writes the buffer as the current record and moves on.
void RecFileWrite(tRecFile& f, const void* record);
// True when no record is left to read (count < current).
inline bool RecFileEof(const tRecFile& f) { return f.count_ < f.current_; }
// Closes and unlocks the file and writes the protocol line. Returns the
// code of closing the file's handle (0 when it closed cleanly).
int RecFileClose(tRecFile& f);

// ---- The shared use ----

// Begins the shared use of the file at the program path: the lock, then the
// open. Returns the code of the open (0: open); the use is begun even when
// the file cannot be opened, and a later RecFileReopen tries again. A record
// size below 1 counts no records.
int RecFileOpenShared(tRecFile& f, std::string_view path, std::int32_t recordSize, const RecFileShare& share = {});
// Closes the file's handle and opens the path again, keeping the lock: a
// file replaced meanwhile is then the new file, and one that went missing is
// made as at the open. Counts the records anew.
RecFileReopened RecFileReopen(tRecFile& f);
// Opens the path anew for reading and writing and puts the new handle in
// the old one's place, so that a write reaches the file the path names
// now: never one moved away with its folder, erased, or made read-only
// since the use opened it. A file that cannot be opened so is never made:
// its code is returned and the use keeps its handle as it was. `another`
// tells that the path named another file than the one open (one put in its
// place meanwhile). The records are counted anew.
int RecFileReopenToWrite(tRecFile& f, bool& another);
// Closes the file's handle only, keeping the use and its lock, so that the
// file can be replaced meanwhile; RecFileReopen opens it again.
int RecFileCloseHandle(tRecFile& f);
// The calls below work in the shared use only (kErrInvalidHandle otherwise).
//
// Counts the whole records in the file now (records other stations appended
// included) into count(); the code of asking the file's size.
int RecFileRecount(tRecFile& f);
// The same when the program path still names the open file (same: false,
// nothing counted, when it was erased, renamed or replaced meanwhile, and
// RecFileReopen is then the way to the file there now): one look at the
// path instead of a close and an open, for a reader that asks often.
int RecFileRecountIfSame(tRecFile& f, bool& same);
// Reads record n (from 1) straight from the file into record (recordSize
// bytes); a record that is not whole in the file gives kErrHandleEof and
// leaves the buffer as it was.
int RecFileReadAt(tRecFile& f, std::int32_t n, void* record);
// Reads the records from n (from 1) on straight from the file, as many
// whole records as the buffer takes and the file holds, in one read:
// records gets their number (0 at the end of the file).
int RecFileReadRun(tRecFile& f, std::int32_t n, std::span<char> buffer, std::int32_t& records);
// Writes record n (from 1) straight into the file. A record written past
// the end is whole or not there: what part of it a full disk let through is
// taken back.
int RecFileWriteAt(tRecFile& f, std::int32_t n, const void* record);
// Writes whole records from n (from 1) on straight into the file in one
// write: the records that follow one another in the file. Past the end, as
// RecFileWriteAt: a record the write could not finish is taken back.
int RecFileWriteRun(tRecFile& f, std::int32_t n, std::span<const char> records);
// Writes the record after the records in the file now (also those other
// stations appended since the last count): n gets its number and count()
// includes it. The caller holds what keeps two stations from appending at
// once (a list's update lock).
int RecFileAppend(tRecFile& f, const void* record, std::int32_t& n);

}  // namespace zido
