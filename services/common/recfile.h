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
// also when the open fails or the object ends without a close.
//
// Modes: 'I' input, 'O' output (the file is made empty), 'A' append (writing
// starts after the last record), any other letter: an existing file read and
// written in place. A missing file is made empty in every mode. Letters are
// taken in either case.
//
// Records are numbered from 1. Read and write failures end the current action
// (ActionFailed). Records are read and written through a buffer of about
// 64 KB, which the lock makes safe: nobody else writes the file meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/files.h"

namespace zido {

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
    // Records in the file at the open; after the close of a written file,
    // the records written.
    std::int32_t count() const { return count_; }

private:
    friend bool RecFileOpen(tRecFile&, std::string_view, char, std::int32_t);
    friend void RecFileSeek(tRecFile&, std::int32_t);
    friend void RecFileRead(tRecFile&, void*);
    friend void RecFileWrite(tRecFile&, const void*);
    friend bool RecFileEof(const tRecFile&);
    friend void RecFileClose(tRecFile&);

    void Fail(int code, std::string_view doing);
    void Flush();
    void ReleaseLock();

    os::File file_;
    char mode_ = 0;
    std::string path_;   // DataPath of the name, cut to 80
    std::string name_;   // as given, cut to 30
    std::int32_t record_size_ = 0;
    std::int32_t current_ = 0;
    std::int32_t count_ = 0;
    bool locked_ = false;

    // Records [buffer_first_, buffer_first_ + buffer_records_) (from 0); when
    // dirty they are newer than the file and are written at the next flush.
    std::vector<char> buffer_;
    std::int64_t buffer_first_ = 0;
    std::int64_t buffer_records_ = 0;
    bool dirty_ = false;
};

// Locks and opens the file; false (after a message) when it cannot be
// opened, and then no lock is kept.
bool RecFileOpen(tRecFile& f, std::string_view name, char mode, std::int32_t recordSize);
// Goes to record n (from 1).
void RecFileSeek(tRecFile& f, std::int32_t n);
// Reads the current record into the buffer (recordSize bytes) and moves on.
void RecFileRead(tRecFile& f, void* record);
// Writes the buffer as the current record and moves on.
void RecFileWrite(tRecFile& f, const void* record);
// True when no record is left to read (count < current).
bool RecFileEof(const tRecFile& f);
// Closes and unlocks the file and writes the protocol line.
void RecFileClose(tRecFile& f);

}  // namespace zido
