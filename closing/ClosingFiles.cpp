#include "closing/ClosingFiles.h"

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/cp.h"

namespace zido {

bool FileIsThere(const std::string& path) { return os::Exists(HostPath(path)); }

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
    if (WholeRecords(static_cast<std::int64_t>(bytes.size()), recordSize)) return Status{};
    bytes.clear();
    return DamagedRecords(path);
}

Status ReplaceWhole(const std::string& path, std::string_view content) {
    // WriteWholeFile writes beside the file and puts the new bytes in its
    // place in one step, once they are lasting.
    if (int rc = WriteWholeFile(path, content))
        return Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu "_cp + FileNameOf(path) +
                                  FileFailureNote(rc, path),
                              rc);
    return Status{};
}

}  // namespace zido
