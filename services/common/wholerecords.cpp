/*
 * Refuses a file whose end is cut off in the middle of a record or a line, with a Czech message
 * that names the file without its folder.
 */
#include "services/common/wholerecords.h"

#include <cstdint>

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/cp.h"

namespace zido {

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Status ReadFailure(const std::string& path, int code) {
    return Status::Failed("Chyba "_cp + std::to_string(code) + " při čtení souboru "_cp + FileNameOf(path), code);
}

Status DamagedRecords(const std::string& path) {
    return Status::Failed("Soubor " + FileNameOf(path) + " je poškozen (neúplná věta)."_cp);
}

Status CheckWholeRecords(const std::string& path, std::size_t recordSize) {
    const std::int64_t size = FileSizeRetry(path);
    // A negative size is a negated error code. A missing file or folder passes, so success does
    // not prove that the file exists.
    if (size == -os::kErrFileNotFound || size == -os::kErrPathNotFound) return Status{};
    if (size < 0) return ReadFailure(path, static_cast<int>(-size));
    // With records of 128 bytes, 1280 bytes pass and 1300 are refused, since 20 are left over.
    return WholeRecords(size, recordSize) ? Status{} : DamagedRecords(path);
}

Status DamagedLines(const std::string& path) {
    return Status::Failed("Soubor " + FileNameOf(path) + " je poškozen (neúplný poslední řádek)."_cp);
}

Status CheckWholeLines(const std::string& path) {
    if (!os::Exists(HostPath(path))) return Status{};
    std::string text;
    if (int rc = ReadWholeFile(path, text)) return ReadFailure(path, rc);
    // The empty test comes first because back() on an empty string is undefined.
    return text.empty() || text.back() == '\n' ? Status{} : DamagedLines(path);
}

}  // namespace zido
