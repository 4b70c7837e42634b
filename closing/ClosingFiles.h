// Whole-file reads and writes of the closing's steps: a file read as its
// records (refused by the one check of wholerecords.h when not whole), a
// new content written beside a file and put in its place in one step.
#pragma once

#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/os/readbuffer.h"
#include "services/common/Result.h"
#include "services/common/fileops.h"
#include "services/common/wholerecords.h"
#include "services/cp.h"

namespace zido {

// The whole file; a missing file is empty.
Status ReadBytes(const std::string& path, std::string& bytes);
// A whole new content written beside the file and put in its place in one
// step: the file is either the old one or the new one, whenever the
// program is killed.
Status ReplaceWhole(const std::string& path, std::string_view content);

// Whether a file is there (a missing file reads as empty).
bool FileIsThere(const std::string& path);

// The whole file as records, read straight into them; a file that does not
// hold whole records is refused with a message naming it.
template <class Record>
Status ReadRecords(const std::string& path, std::vector<Record>& records) {
    records.clear();
    if (!FileIsThere(path)) return Status{};
    bool whole = true;
    if (int rc = ReadAllRecords(path, records, whole)) return ReadFailure(path, rc);
    return whole ? Status{} : DamagedRecords(path);
}

// The same into a buffer the read fills without clearing it first (the
// large files of a step), the records seen in place (RecordsOfBuffer).
Status ReadRecordBytes(const std::string& path, std::size_t recordSize, os::ReadBuffer& bytes);
template <class Record>
std::span<const Record> RecordsOfBuffer(const os::ReadBuffer& bytes) {
    static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) == 1, "a packed record");
    return {reinterpret_cast<const Record*>(bytes.data()), bytes.size() / sizeof(Record)};
}
template <class Record>
std::span<Record> RecordsOfBuffer(os::ReadBuffer& bytes) {
    static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) == 1, "a packed record");
    return {reinterpret_cast<Record*>(bytes.data()), bytes.size() / sizeof(Record)};
}

template <class Record>
std::string_view BytesOf(const std::vector<Record>& records) {
    return {reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record)};
}

}  // namespace zido
