#include "ui/GlobKop_backup.h"

#include <algorithm>
#include <filesystem>

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/cp.h"
#include "ui/GlobKop_archive.h"
#include "ui/GlobKop_restore.h"

namespace zido {

namespace {

BackupOutcome Fail(BackupOutcome out, BackupResult result, std::string message) {
    out.result = result;
    out.message = std::move(message);
    return out;
}

// Empties the copy folder (an interrupted earlier backup may have left files
// there) and creates it again.
void FreshFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::remove_all(HostPath(folder), ec);
    ForceFolders(folder);
}

}  // namespace

BackupOutcome BackupSet(const BackupRequest& request) {
    BackupOutcome out;
    // A restore cut off in the middle is settled first, so the backup never
    // copies a data folder that is halfway through its swap.
    FinishInterruptedRestore();

    bool found = false;
    std::vector<std::string> masks = ReadMaskList(ProgPath("2\\" + request.set + ".bck"), found);
    if (!found) return Fail(out, BackupResult::NoListFile, "Chybí soubor "_cp + request.set + ".bck");

    std::vector<std::string> names = ListSetFiles(masks);
    std::int64_t total = 0;
    std::vector<std::string> copied;
    std::vector<std::int64_t> sizes;
    std::vector<int> places;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::int64_t size = FileSizeRetry(DataPath(names[i]));
        if (size < 0) {
            WriteProtocol(FormatNum("####  ", Real48(static_cast<long double>(i + 1))) + names[i] + " Ignorován"_cp);
            continue;
        }
        total += size;
        copied.push_back(names[i]);
        sizes.push_back(size);
        places.push_back(static_cast<int>(i + 1));
    }

    // The space is checked before anything is written.
    std::string relative = RelativeDataFolder(DataPath(""));
    std::string root = SetRoot(request.drive, relative, request.set);
    // A drive that is not there is never written: its letter would lead to
    // this machine's root.
    if (request.drive >= 'A' && request.drive <= 'Z' && !DrivePresent(request.drive))
        return Fail(out, BackupResult::NoSpace,
                    std::string("Disk ") + request.drive + ": není k dispozici, nic se nezapíše"_cp);
    // A drive that is not a letter (an empty answer) has no room at all.
    const bool letter = request.drive >= 'A' && request.drive <= 'Z';
    std::int64_t free = letter ? DriveFreeSpace(std::string(1, request.drive) + ":\\") : 0;
    if (total + kSpareBytes > free) {
        std::int64_t missing = total + kSpareBytes - std::max<std::int64_t>(free, 0);
        return Fail(out, BackupResult::NoSpace,
                    std::string("Na disku ") + request.drive + " chybí "_cp +
                        FormatNum("### ### ### ###", Real48(static_cast<long double>(missing))) + " byte");
    }

    ForceFolders(root);
    out.copyNumber = NextCopyNumber(root);
    std::string folder = CopyFolder(root, out.copyNumber);
    FreshFolder(folder);
    // Packed sets gather their files in a work folder inside the copy folder
    // first, so that no other station's work folder is touched.
    std::string target = request.packing == Packing::Archive ? folder + "wrk\\" : folder;
    if (request.packing == Packing::Archive) ForceFolders(target);

    std::int64_t done = 0;
    for (std::size_t i = 0; i < copied.size(); ++i) {
        const std::string& name = copied[i];
        if (request.progress) request.progress({places[i], name, sizes[i], done, total, out.copyNumber});
        done += sizes[i];
        // The read lock keeps the writers of other stations out while the
        // file is copied: a station that writes it is waited for in the red
        // wait window, so the copy never takes a file halfway through a
        // rewrite.
        ScopedDataLock lock(DataPath(name), "R");
        if (CopyFileOver(DataPath(name), target + name)) {
            FreshFolder(folder);
            return Fail(out, BackupResult::CopyFailed, "Chyba při kopírování souboru "_cp + name);
        }
    }

    if (request.packing == Packing::Archive) {
        std::string archive = HostPath(folder + std::string(kArchiveName));
        int status = PackFolder(archive, HostPath(target));
        std::error_code ec;
        std::filesystem::remove_all(HostPath(target), ec);
        if (status != 0) {
            FreshFolder(folder);
            return Fail(out, BackupResult::ArchiverFailed,
                        "Kompresní program skončil s chybou "_cp + std::to_string(status));
        }
    }
    out.files = copied;

    WriteProtocol("Celkem zkopírováno "_cp + FormatNum("######", Real48(static_cast<long double>(names.size()))) +
                  " souborů"_cp);
    WriteProtocol("Kopie OK");

    // The label and the copy number are written last: a copy that did not
    // complete is never counted, and the next backup reuses its folder.
    std::string note;
    std::string noteFile = DataPath(std::string(kBackupNote));
    if (FileSizeRetry(noteFile) > 2) note = ReadFirstLine(noteFile);
    std::string number = CopyNumberText(out.copyNumber);
    if (WriteWholeFile(folder + std::string(kCopyLabelName),
                       CopyLabelLine(request.series, 'P', request.set, note) + "\r\n") ||
        WriteWholeFile(root + std::string(kCopyNumberFile), number + "\r\n")) {
        return Fail(out, BackupResult::CopyFailed, "Chyba při zápisu štítku kopie "_cp + number);
    }
    if (!note.empty()) EraseFiles(noteFile);

    JobSetIn(DataPath(""), "COPYOK", "");
    out.result = BackupResult::Done;
    out.message = "Kopie číslo "_cp + number + " je OK";
    WriteProtocol(out.message);
    return out;
}

}  // namespace zido
