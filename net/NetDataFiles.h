// The records of a data file of the net-wage run's steps and the payment
// modules, read whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/common/wholerecords.h"
#include "services/record.h"

namespace zido {

// A missing or unreadable file gives no records (the steps treat both as
// empty), a short tail is left out.
template <class Record>
std::vector<Record> ReadDataRecords(std::string_view name) {
    // Read straight into the records, without a copy of the file's bytes
    // between.
    std::vector<Record> records;
    if (FileSizeRetry(DataPath(name)) <= 0 || ReadWholeRecords(DataPath(name), records) != 0) return {};
    return records;
}

// A missing file has none; a file that does not hold whole records, or
// cannot be read, is refused with a message naming it, before anything is
// made of it.
template <class Record>
Status ReadWholeDataRecords(std::string_view name, std::vector<Record>& records) {
    records.clear();
    const std::string path = DataPath(name);
    if (FileSizeRetry(path) <= 0) return Status{};
    if (Status whole = CheckWholeRecords(path, sizeof(Record)); !whole) return whole;
    if (const int rc = ReadWholeRecords(path, records)) return ReadFailure(path, rc);
    return Status{};
}

}  // namespace zido
