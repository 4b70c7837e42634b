// The records of a data file of the net-wage run's steps, read whole: a
// missing or unreadable file gives no records (the steps treat both as
// empty), a short tail is left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/record.h"

namespace zido {

template <class Record>
std::vector<Record> ReadDataRecords(std::string_view name) {
    // Read straight into the records, without a copy of the file's bytes
    // between.
    std::vector<Record> records;
    if (FileSizeRetry(DataPath(name)) <= 0 || ReadWholeRecords(DataPath(name), records) != 0) return {};
    return records;
}

}  // namespace zido
