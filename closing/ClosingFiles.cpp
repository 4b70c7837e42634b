#include "closing/ClosingFiles.h"

#include "platform/os/files.h"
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

bool FileIsThere(const std::string& path) { return os::Exists(HostPath(path)); }

Status DamagedRecords(const std::string& path) {
    return Status::Failed("Soubor " + FileNameOf(path) + " je poškozen (neúplná věta)."_cp);
}

Status CheckWholeRecords(const std::string& path, std::size_t recordSize) {
    const std::int64_t size = FileSizeRetry(path);
    if (size == -os::kErrFileNotFound || size == -os::kErrPathNotFound) return Status{};
    if (size < 0) return ReadFailure(path, static_cast<int>(-size));
    return recordSize > 0 && size % static_cast<std::int64_t>(recordSize) != 0 ? DamagedRecords(path) : Status{};
}

Status ReadBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    if (!os::Exists(HostPath(path))) return Status{};
    if (int rc = ReadWholeFile(path, bytes)) return ReadFailure(path, rc);
    return Status{};
}

Status ReadRecordBytes(const std::string& path, std::size_t recordSize, os::ReadBuffer& bytes) {
    bytes.clear();
    if (!FileIsThere(path)) return Status{};
    if (int rc = ReadWholeFile(path, bytes)) {
        bytes.clear();
        return ReadFailure(path, rc);
    }
    if (recordSize == 0 || bytes.size() % recordSize == 0) return Status{};
    bytes.clear();
    return DamagedRecords(path);
}

Status ReplaceWhole(const std::string& path, std::string_view content) {
    // WriteWholeFile writes beside the file and puts the new bytes in its
    // place in one step, once they are lasting.
    if (int rc = WriteWholeFile(path, content))
        return Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu "_cp + FileNameOf(path), rc);
    return Status{};
}

}  // namespace zido
