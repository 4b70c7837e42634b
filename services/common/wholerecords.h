// The one check of a file's whole records, which every reader of a record
// file makes before it uses or writes anything: a list window, a fill, a
// run, each step of the month closing. A file ending in part of a record is
// refused naming it ("Soubor <name> je poškozen (neúplná věta)."), never
// "repaired" by writing back its whole records: the part is what is left of
// a record, and the file is restored from a backup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/common/Result.h"

namespace zido {

// The name of a file without its folder, for the messages.
std::string FileNameOf(const std::string& path);
// "Chyba <code> při čtení souboru <name>".
Status ReadFailure(const std::string& path, int code);
// "Soubor <name> je poškozen (neúplná věta).": a file of records ending in
// part of a record.
Status DamagedRecords(const std::string& path);
// Whether a file of `bytes` bytes holds whole records of `recordSize` bytes.
constexpr bool WholeRecords(std::int64_t bytes, std::size_t recordSize) {
    return recordSize == 0 || bytes % static_cast<std::int64_t>(recordSize) == 0;
}
// Whether the file holds whole records of `recordSize` bytes, without
// reading it (a missing file holds none): a file that does not is refused
// with DamagedRecords.
Status CheckWholeRecords(const std::string& path, std::size_t recordSize);

// "Soubor <name> je poškozen (neúplný poslední řádek).": a settings file of
// key lines whose last line lacks its line end. The program ends every line
// it writes, so such a line was cut off and the setting it held is not
// known.
Status DamagedLines(const std::string& path);
// Whether a settings file of key lines can be read whole (a missing file is
// empty): every line ended.
Status CheckWholeLines(const std::string& path);

}  // namespace zido
