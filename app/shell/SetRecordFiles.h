// The payroll's files of records in the backup set, each with the size of
// its records, as the restore checks a copy before it replaces anything: a
// copy whose file of records ends in part of a record is refused naming the
// file.
#pragma once

#include <cstddef>
#include <string_view>

namespace zido {

// The size of the records of a data file by its name (without its folder,
// compared without regard to case); 0 for a file that is no file of records
// the program knows.
std::size_t SetRecordSizeOf(std::string_view name);

}  // namespace zido
