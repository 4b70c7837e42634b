#include "platform/os/tree.h"
#include "ui/backup/GlobKop_backup.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <unistd.h>

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/text.h"
#include "services/codepage.h"
#include "services/cp.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"
#include "services/common/Archive.h"
#include "ui/backup/GlobKop_restore.h"

namespace zido {

namespace {

BackupOutcome Fail(BackupOutcome out, BackupResult result, std::string message) {
    out.result = result;
    out.message = std::move(message);
    return out;
}

void RemoveFolder(const std::string& folder) {
    std::error_code ec;
    os::RemoveTree(HostPath(folder), ec);
}

// Empties the folder of a new copy (a backup cut off may have left files
// there) and creates it again.
void FreshFolder(const std::string& folder) {
    RemoveFolder(folder);
    ForceFolders(folder);
}

// Notes the size and sum of every file of the new copy in its list, as they
// are in the copy: 0, or the code of the failure. A packed copy's archive
// holds the sums of its files, which the archiver checks as it unpacks and
// names the file it finds damaged.
int WriteCopyList(const std::string& folder) {
    std::vector<NotedFile> files;
    for (const std::string& name : ListFiles(folder + "*.*", 256, kSetListMax)) {
        if (UpperCz(name) == UpperCz(kArchiveName)) continue;
        NotedFile noted;
        noted.name = name;
        if (int rc = NoteFile(folder + name, noted)) return rc;
        files.push_back(std::move(noted));
    }
    return WriteWholeFile(folder + std::string(kCopyListName), CopyListText(files));
}

// The end of a backup whose copy is whole with its label: the protocol says
// so, and "COPYOK" is cleared for the callers. A mark that cannot be stored
// fails the backup: the copy is in its place, but every station would read
// the mark as a backup that did not complete.
BackupOutcome Completed(BackupOutcome out, std::size_t listed) {
    WriteProtocol("Celkem zkopírováno "_cp + FormatNum("######", Real48(static_cast<long double>(listed))) +
                  " souborů"_cp);
    WriteProtocol("Kopie OK");
    const std::string number = CopyNumberText(out.copyNumber);
    if (int rc = JobSetIn(DataPath(""), "COPYOK", ""))
        return Fail(out, BackupResult::MarkNotStored,
                    "Kopie číslo "_cp + number + " je zapsána, ale výsledek zabezpečení nelze uložit do master.job"_cp +
                        " (chyba "_cp + std::to_string(rc) + ")");
    out.result = BackupResult::Done;
    out.message = "Kopie číslo "_cp + number + " je OK";
    WriteProtocol(out.message);
    return out;
}

// Copies a file of the set, with its own time stamp, to the target (a
// program path). The read lock keeps the writers of other stations out
// while the file is copied: a station that writes it is waited for in the
// red wait window, so the copy never takes a file halfway through a
// rewrite.
int CopySetFile(const std::string& name, const std::string& target) {
    ScopedDataLock lock(DataPath(name), "R");
    return CopyFileOver(DataPath(name), target);
}

// Bytes copied at once onto a diskette.
constexpr std::int64_t kDisketteBlock = 100000;

// One file going onto the diskettes.
struct DisketteItem {
    std::string hostSource;
    std::string name;
    std::int64_t size = 0;
    int place = 0;
};

// Writes a series of diskettes. Every diskette after the first is asked
// for; the first is the one in the drive when the backup starts.
class DisketteWriter {
public:
    DisketteWriter(char drive, std::string series, std::string set, std::string note)
        : drive_(drive), root_(std::string(1, drive) + ":\\"), series_(std::move(series)), set_(std::move(set)),
          note_(std::move(note)) {}

    int Count() const { return count_; }
    const std::string& Root() const { return root_; }

    // Takes the next diskette: empties it, checks its room and writes its
    // label. Returns 0 or the code of the failure the user gave up on.
    int Start() {
        ++count_;
        const std::string number = CopyNumberText(count_);
        for (;;) {
            if (count_ != 1) BeepMessage("Vložte do mechaniky "_cp + drive_ + ":" + " disketu "_cp + number);
            int rc = Erase();
            if (!rc) {
                if (std::max<std::int64_t>(DisketteFreeSpace()(root_), 0) < kDisketteMinFree) {
                    if (AskYesNo(10, 10, "Tato disketa má malou kapacitu, vložit novou"_cp)) continue;
                    return kDisketteRefused;
                }
                rc = WriteWholeFile(root_ + DisketteLabelName(count_),
                                    CopyLabelLine(series_, ' ', set_, count_ == 1 ? note_ : "") + "\r\n");
                if (!rc) return 0;
                if (rc == os::kErrAccessDenied) rc = kDisketteWriteProtected;
            }
            if ((rc == kDisketteWriteProtected &&
                 DisketteAskAgain("Disketa má zablokován zápis"_cp, "Odblokovali jste ji")) ||
                (rc == kDisketteNotThere && DisketteAskAgain("V mechanice není disketa"_cp, "Chcete ji vložit"_cp)))
                continue;
            return rc;
        }
    }

    // Copies one file, continuing it on as many diskettes as it needs; each
    // part carries the source's time stamp.
    int Copy(const DisketteItem& item) {
        if (count_ == 0) {
            if (int rc = Start()) return rc;
        }
        os::File in;
        if (int rc = in.Open(item.hostSource, os::OpenMode::Read)) return rc;
        std::int64_t stamp = 0;
        in.ModTime(stamp);
        const std::string target = HostPath(root_ + item.name);
        os::File out;
        if (int rc = out.Open(target, os::OpenMode::Create)) return rc;
        std::string block;
        std::int64_t position = 0, written = 0;
        while (position < item.size) {
            std::int64_t free = std::max<std::int64_t>(DisketteFreeSpace()(root_), 0) - kDisketteReserve;
            if (free <= 0) {
                out.Close();
                // A part with nothing in it is not left on the full diskette.
                if (written == 0) os::RemoveFile(target);
                else os::SetModTime(target, stamp);
                BeepMessage("Vyjměte z mechaniky "_cp + drive_ + ":" + " disketu serie " + series_ + " " +
                            CopyNumberText(count_));
                if (int rc = Start()) return rc;
                if (int rc = out.Open(target, os::OpenMode::Create)) return rc;
                written = 0;
                continue;
            }
            const std::int64_t chunk = std::min({item.size - position, free, kDisketteBlock});
            block.resize(static_cast<std::size_t>(chunk));
            std::size_t got = 0;
            if (int rc = in.ReadAt(position, block.data(), block.size(), got)) return rc;
            if (got == 0) return os::kErrReadFault;  // the source became shorter
            if (int rc = out.WriteAt(written, block.data(), got)) return rc;
            position += static_cast<std::int64_t>(got);
            written += static_cast<std::int64_t>(got);
        }
        if (int rc = out.Close()) return rc;
        return os::SetModTime(target, stamp);
    }

    // Marks the last diskette's label 'P'; the note stays only on a series
    // of one diskette (the first diskette of a longer series has it).
    int Finish() {
        const std::string label = root_ + DisketteLabelName(count_);
        const std::string line = ReadFirstLine(label);
        return WriteWholeFile(label, CopyLabelLine(line.substr(0, std::min<std::size_t>(line.size(), 4)), 'P', set_,
                                                   count_ == 1 ? note_ : "") +
                                         "\r\n");
    }

private:
    // Erases every file of the diskette: 21 when there is none in the
    // drive, 19 when it cannot be written.
    int Erase() {
        std::error_code ec;
        const std::string host = HostPath(root_);
        if (!DrivePresent(drive_) || !std::filesystem::is_directory(host, ec)) return kDisketteNotThere;
        for (std::filesystem::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            os::RemoveEntry(it->path(), ec);
            if (ec == std::errc::permission_denied || ec == std::errc::read_only_file_system ||
                ec == std::errc::operation_not_permitted)
                return kDisketteWriteProtected;
        }
        return ec ? kDisketteNotThere : 0;
    }

    char drive_;
    std::string root_;
    std::string series_;
    std::string set_;
    std::string note_;
    int count_ = 0;
};

// The archiver has ended when the packing returns; the user still confirms
// its end, as the backup always asked. Only a confirmed archive that the
// archiver made without an error takes the place of the files: otherwise
// the files are copied unpacked.
bool PackingConfirmed(int status) {
    const bool yes = AskYesNo(1, 1, "Skončil již kompresni program"_cp);
    if (yes && status != 0)
        BeepMessage("Kompresní program skončil s chybou "_cp + std::to_string(status) +
                    ", soubory se zkopírují nezhuštěné"_cp);
    return yes && status == 0;
}

// A work folder of this process for packing a diskette series, outside the
// data folder and every other station's work folder.
std::string PackingFolder() {
    return (std::filesystem::temp_directory_path() / ("zido-zaloha-" + std::to_string(getpid()))).string();
}

BackupOutcome BackupToDiskettes(const BackupRequest& request, std::size_t listed,
                                const std::vector<std::string>& copied, const std::vector<std::int64_t>& sizes,
                                const std::vector<int>& places, std::int64_t total) {
    BackupOutcome out;
    std::vector<DisketteItem> items;
    const std::string work = PackingFolder();
    std::error_code ec;
    os::RemoveTree(work, ec);
    if (request.packing == Packing::Archive) {
        const std::string gathered = work + "/wrk";
        os::MakeFolders(gathered, ec);
        // Gathered as into a copy folder: the archive keeps each file's time.
        int rc = ec ? os::kErrPathNotFound : 0;
        for (std::size_t i = 0; !rc && i < copied.size(); ++i)
            rc = CopySetFile(copied[i], Utf8ToCp1250(gathered) + "/" + copied[i]);
        int status = rc ? 1 : PackFolder(work + "/" + std::string(kArchiveName), gathered);
        os::RemoveTree(gathered, ec);
        if (PackingConfirmed(status)) {
            DisketteItem archive{work + "/" + std::string(kArchiveName), std::string(kArchiveName), 0, 1};
            os::FileSize(archive.hostSource, archive.size);
            items.push_back(archive);
            total = archive.size;
        }
    }
    const bool packed = !items.empty();
    if (!packed) {
        for (std::size_t i = 0; i < copied.size(); ++i)
            items.push_back({HostPath(DataPath(copied[i])), copied[i], sizes[i], places[i]});
    }

    std::string note;
    const std::string noteFile = DataPath(std::string(kBackupNote));
    if (FileSizeRetry(noteFile) > 2) note = ReadFirstLine(noteFile);
    DisketteWriter diskettes(request.drive, request.series, request.set, note);
    std::int64_t done = 0;
    int rc = 0;
    for (const DisketteItem& item : items) {
        if (request.progress)
            request.progress({item.place, item.name, item.size, done, total, std::max(diskettes.Count(), 1)});
        done += item.size;
        std::optional<ScopedDataLock> lock;
        if (!packed) lock.emplace(DataPath(item.name), "R");
        if ((rc = diskettes.Copy(item))) break;
    }
    // A set without files still leaves a labelled series.
    if (!rc && diskettes.Count() == 0) rc = diskettes.Start();
    os::RemoveTree(work, ec);
    if (!rc) rc = diskettes.Finish();
    if (rc) return Fail(out, BackupResult::DisketteFailed, DisketteErrorText(rc));

    out.copyNumber = diskettes.Count();
    out.files = copied;
    if (!note.empty()) EraseFiles(noteFile);
    return Completed(out, listed);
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

    if (IsDisketteDrive(request.drive))
        return BackupToDiskettes(request, names.size(), copied, sizes, places, total);

    // The space is checked before anything is written.
    std::string relative = RelativeDataFolder(DataPath(""));
    std::string root = SetRoot(request.drive, relative, request.set);
    // A drive that is not there is never written: its letter would lead to
    // this machine's root.
    if (request.drive >= 'A' && request.drive <= 'Z' && !DrivePresent(request.drive))
        return Fail(out, BackupResult::NoSpace,
                    std::string("Disk ") + request.drive + ": není k dispozici, nic se nezapíše"_cp);
    // Nor is a set root that no line of the station's map covers: it would
    // be at the root of this machine (the commands offer the data folder's
    // own place before they come here).
    if (!DrivePathMapped(root))
        return Fail(out, BackupResult::NoSpace,
                    "Mechanika "_cp + request.drive + ": není v mapě mechanik této stanice (drives.map), nic se nezapíše"_cp);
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
    // What a backup cut off left is settled first: no earlier copy is lost.
    SettleCopyFolders(root);
    out.copyNumber = NextCopyNumber(root);
    const std::string number = CopyNumberText(out.copyNumber);
    // The copy is made beside the copy folder it replaces, which stays as it
    // is until the new one is whole with its label.
    const std::string folder = NewCopyFolder(root, out.copyNumber);
    FreshFolder(folder);
    const auto failed = [&](BackupResult result, std::string message) {
        RemoveFolder(folder);
        return Fail(out, result, std::move(message));
    };
    // Packed sets gather their files in a work folder inside the new copy
    // first, so that no other station's work folder is touched.
    std::string target = request.packing == Packing::Archive ? folder + "wrk\\" : folder;
    if (request.packing == Packing::Archive) ForceFolders(target);

    std::int64_t done = 0;
    for (std::size_t i = 0; i < copied.size(); ++i) {
        const std::string& name = copied[i];
        if (request.progress) request.progress({places[i], name, sizes[i], done, total, out.copyNumber});
        done += sizes[i];
        if (int rc = CopySetFile(name, target + name)) {
            if (rc == os::kErrDiskFull)
                return failed(BackupResult::NoSpace, std::string("Na disku ") + request.drive +
                                                         " došlo místo při kopírování souboru "_cp + name +
                                                         ", kopie se nezdařila"_cp);
            return failed(BackupResult::CopyFailed, "Chyba při kopírování souboru "_cp + name);
        }
    }

    if (request.packing == Packing::Archive) {
        const std::string archive = HostPath(folder + std::string(kArchiveName));
        const std::string gathered = HostPath(target);
        std::error_code ec;
        if (!PackingConfirmed(PackFolder(archive, gathered))) {
            // The files already gathered become the unpacked copy.
            os::RemoveEntry(archive, ec);
            for (const std::string& name : copied) {
                if (os::RenameFile(HostPath(target + name), HostPath(folder + name)))
                    return failed(BackupResult::CopyFailed, "Chyba při kopírování souboru "_cp + name);
            }
        }
        os::RemoveTree(gathered, ec);
    }
    out.files = copied;

    // The list of the copy's files with their sizes and sums, and the label:
    // the copy is whole only with both.
    std::string note;
    std::string noteFile = DataPath(std::string(kBackupNote));
    if (FileSizeRetry(noteFile) > 2) note = ReadFirstLine(noteFile);
    if (int rc = WriteCopyList(folder))
        return failed(rc == os::kErrDiskFull ? BackupResult::NoSpace : BackupResult::CopyFailed,
                      "Chyba "_cp + std::to_string(rc) + " při zápisu seznamu souborů kopie "_cp + number);
    if (WriteWholeFile(folder + std::string(kCopyLabelName),
                       CopyLabelLine(request.series, 'P', request.set, note) + "\r\n") ||
        os::MakeLasting(HostPath(folder)))
        return failed(BackupResult::CopyFailed, "Chyba při zápisu štítku kopie "_cp + number);
    // The whole copy takes the place of the one it replaces; the number is
    // counted only then.
    if (int rc = SwapInCopy(root, out.copyNumber))
        return failed(BackupResult::CopyFailed, "Chyba "_cp + std::to_string(rc) + " při výměně kopie číslo "_cp +
                                                    number + ", předchozí kopie zůstala"_cp);
    if (WriteWholeFile(root + std::string(kCopyNumberFile), number + "\r\n"))
        return Fail(out, BackupResult::CopyFailed,
                    "Chyba při zápisu čísla kopie "_cp + number + " do "_cp + std::string(kCopyNumberFile));
    if (!note.empty()) EraseFiles(noteFile);
    return Completed(out, names.size());
}

}  // namespace zido
