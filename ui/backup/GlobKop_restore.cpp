#include "ui/backup/GlobKop_restore.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include "platform/os/exchange.h"
#include "platform/os/files.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Blik.h"
#include "services/common/Archive.h"
#include "ui/backup/GlobKop_sets.h"

namespace zido {

namespace fs = std::filesystem;

namespace {

// The folders of one restore, on this machine.
struct Staging {
    std::string data;     // the data folder, without a trailing '/'
    std::string part;     // the staging folder while it is built
    std::string staged;   // the complete staging folder
    std::string old;      // the old data folder when the swap takes two steps
    std::string join;     // where the parts read from diskettes are joined
    std::string marker;   // name of the mark of a complete staging folder
};

// The mark begins with a dot, so the file lists of the program never see it.
constexpr const char* kMarkerName = ".zido-obnova";

// The data folder as a program path: the working folder when the station
// names no other one.
std::string DataFolder() {
    std::string data = DataPath("");
    return data.empty() ? std::string(".\\") : data;
}

Staging StagingFolders() {
    Staging s;
    std::error_code ec;
    s.data = fs::absolute(HostPath(DataFolder()), ec).lexically_normal().string();
    if (ec) return Staging{};
    while (s.data.size() > 1 && s.data.back() == '/') s.data.pop_back();
    s.part = s.data + ".obnova-cast";
    s.staged = s.data + ".obnova";
    s.old = s.data + ".obnova-puvodni";
    s.join = s.data + ".obnova-disk";
    s.marker = kMarkerName;
    return s;
}

// The program path of a folder beside the data folder, named by the data
// folder and the suffix.
std::string BesideDataFolder(std::string_view suffix) {
    std::string data = DataPath("");
    // Beside the working folder, when that is the data folder.
    if (data.empty()) return "..\\" + fs::current_path().filename().string() + std::string(suffix) + "\\";
    if (!data.empty() && data.back() == '\\') data.pop_back();
    return data + std::string(suffix) + "\\";
}

// The program path of the staging folder being built.
std::string PartProgramFolder() { return BesideDataFolder(".obnova-cast"); }

class Steps {
public:
    void Next() {
        if (const auto* step = Modules().Find(handover::kRestoreStep)) (*step)(++count_);
    }

private:
    int count_ = 0;
};

RestoreOutcome Fail(RestoreResult result, std::string message) {
    RestoreOutcome out;
    out.result = result;
    out.message = std::move(message);
    return out;
}

// The files of the data folder the delete list names: they do not go into
// the restored folder.
std::set<std::string> FilesToDrop(std::string_view set) {
    std::set<std::string> drop;
    bool found = false;
    for (const std::string& mask : ReadMaskList(ProgPath("2\\" + std::string(set) + ".del"), found)) {
        std::size_t cut = mask.find_last_of('\\');
        std::string folder = cut == std::string::npos ? std::string() : mask.substr(0, cut + 1);
        for (const std::string& name : ListFiles(DataPath(mask), 256, 100000))
            drop.insert(HostPath(DataPath(folder + name)));
    }
    return drop;
}

// Carries the data folder's other files into the staging folder: a hard link
// where the file system allows it (no copy, and the other stations' open
// files stay the same files), otherwise a copy with the time stamp.
bool CarryOver(const std::string& from, const std::string& to, const std::set<std::string>& drop) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& source = it->path();
        fs::path target = fs::path(to) / fs::relative(source, from);
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
        } else if (it->is_symlink(ec)) {
            fs::copy_symlink(source, target, ec);
        } else if (!drop.count(source.string()) && source.filename() != kMarkerName) {
            fs::create_hard_link(source, target, ec);
            if (ec) {
                ec.clear();
                fs::copy_file(source, target, ec);
                if (!ec) fs::last_write_time(target, fs::last_write_time(source, ec), ec);
            }
        }
        if (ec) return false;
    }
    return !ec;
}

void RemoveAll(const std::string& path) {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
}

// The swap of a complete staging folder with the data folder. The working
// folder of the process follows the data folder when they are one.
int SwapIn(const Staging& s) {
    std::error_code ec;
    bool workHere = fs::equivalent(fs::current_path(ec), s.data, ec);
    int rc = os::ExchangePaths(s.staged, s.data);
    if (rc == os::kErrInvalidName) {
        // A file system that cannot swap in one step: two renames, which
        // FinishInterruptedRestore completes when they are cut off between.
        rc = os::RenameFile(s.data, s.old);
        if (!rc) rc = os::RenameFile(s.staged, s.data);
    }
    if (!rc && workHere) fs::current_path(s.data, ec);
    return rc;
}

// A restore holds this file beside the data folder open exclusively from
// its start to its end. The tidying of a restore that was cut off leaves the
// staging folders alone while another program (another station's, or
// another run on this one) holds it: that restore is still running. The
// system drops the hold of a process that was killed.
class RestoreGuard {
public:
    explicit RestoreGuard(const Staging& s) {
        code_ = s.data.empty() ? os::kErrPathNotFound
                               : os::OpenExclusive(file_, s.data + ".obnova-zamek", os::OpenMode::Create);
    }
    bool Held() const { return code_ == 0; }
    // Why the guard is not held: a sharing violation means another restore
    // holds it; anything else means the folder beside the data folder
    // cannot be written.
    int Code() const { return code_; }

private:
    os::File file_;
    int code_ = os::kErrPathNotFound;
};

// The message of a guard that could not be taken.
std::string GuardRefusal(const RestoreGuard& guard) {
    if (guard.Code() == os::kErrSharingViolation)
        return "Obnova dat právě probíhá z jiného programu, zkuste ji později"_cp;
    return "Vedle datové složky "_cp + DataFolder() + " nelze zapisovat (chyba "_cp + std::to_string(guard.Code()) +
           "), obnova tam staví obnovenou složku; data zůstala beze změny"_cp;
}

// A data folder that is the mount point of a file system cannot be swapped
// with the restored folder beside it (the system refuses to move it).
bool IsMountPoint(const std::string& host) {
    struct stat self{}, parent{};
    if (::stat(host.c_str(), &self) != 0 || ::stat((host + "/..").c_str(), &parent) != 0) return false;
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

std::string MountPointRefusal() {
    return "Datová složka "_cp + DataFolder() +
           " je přípojným bodem disku a obnova ji nemůže vyměnit za obnovenou; data zůstala beze změny"_cp;
}

// Settles what a restore that was cut off left beside the data folder;
// the caller holds the restore guard.
void TidyInterruptedRestore(const Staging& s) {
    std::error_code ec;
    RemoveAll(s.part);
    RemoveAll(s.join);
    if (!fs::is_directory(s.data, ec)) {
        // Cut off between the two renames of a swap: put whichever whole
        // folder there is back in place.
        if (fs::is_directory(s.staged, ec))
            os::RenameFile(s.staged, s.data);
        else if (fs::is_directory(s.old, ec))
            os::RenameFile(s.old, s.data);
    }
    // Whatever is left beside the data folder is either the old data after a
    // swap (the mark is in the data folder) or a staging folder that was
    // never swapped in: both go.
    RemoveAll(s.staged);
    RemoveAll(s.old);
    os::RemoveFile(s.data + "/" + s.marker);
}

}  // namespace


void FinishInterruptedRestore() {
    Staging s = StagingFolders();
    if (s.data.empty()) return;
    RestoreGuard guard(s);
    if (guard.Held()) TidyInterruptedRestore(s);
}

namespace {

// Puts the files of the folder (a copy folder, or the joined files of a
// diskette series) into the data folder: space check, staging folder, the
// archive unpacked when the files are a packed set, the swap. On failure
// the data folder is as it was and the message is the failed text.
RestoreOutcome PutIn(const Staging& s, const std::string& folder, const std::vector<std::string>& found,
                     std::string_view set, const std::string& failed, std::vector<std::string>& skipped) {
    Steps steps;
    // A name that is not one plain file name (it would lead out of the data
    // folder) is left out and told.
    std::vector<std::string> names;
    for (const std::string& name : found) (IsPlainFileName(name) ? names : skipped).push_back(name);
    if (names.empty()) return Fail(RestoreResult::Empty, "");

    std::int64_t total = 0;
    for (const std::string& name : names) total += std::max<std::int64_t>(FileSizeRetry(folder + name), 0);
    // The space is checked before the data folder is touched at all.
    std::int64_t free = DriveFreeSpace(DataFolder());
    if (total + kSpareBytes > free) {
        std::int64_t missing = total + kSpareBytes - std::max<std::int64_t>(free, 0);
        return Fail(RestoreResult::NoSpace, "Na vašem disku chybí "_cp +
                                                FormatNum("### ### ###", Real48(static_cast<long double>(missing))) +
                                                " byte");
    }

    // The key files in memory are written back now and read afresh after
    // the swap, so that no cached copy of a replaced key file is written
    // over the restored one later.
    ParFlush();

    std::string part = PartProgramFolder();
    std::error_code ec;
    fs::create_directories(s.part, ec);
    steps.Next();
    if (ec || !CarryOver(s.data, s.part, FilesToDrop(set))) {
        RemoveAll(s.part);
        return Fail(RestoreResult::CopyFailed, failed);
    }
    steps.Next();

    bool packed = IsPackedCopy(names);
    std::string archive = UpperCz(kArchiveName);
    for (const std::string& name : names) {
        // A packed copy's archive is unpacked, not copied.
        if (packed && UpperCz(name) == archive) continue;
        if (int rc = CopyFileOver(folder + name, part + name)) {
            RemoveAll(s.part);
            if (rc == os::kErrDiskFull)
                return Fail(RestoreResult::NoSpace, "Na disku datové složky došlo místo, "_cp + failed);
            return Fail(RestoreResult::CopyFailed, failed);
        }
        steps.Next();
    }
    if (packed) {
        int status = UnpackArchive(HostPath(folder + std::string(kArchiveName)), s.part);
        steps.Next();
        if (status != 0) {
            RemoveAll(s.part);
            return Fail(RestoreResult::ArchiverFailed,
                        "Kompresní program skončil s chybou "_cp + std::to_string(status));
        }
    }

    // Complete: mark it, name it, swap it in.
    if (os::WriteFileReplacing(s.part + "/" + s.marker, "") || os::RenameFile(s.part, s.staged)) {
        RemoveAll(s.part);
        return Fail(RestoreResult::CopyFailed, failed);
    }
    steps.Next();
    if (SwapIn(s)) {
        RemoveAll(s.staged);
        return Fail(RestoreResult::SwapFailed, IsMountPoint(s.data) ? MountPointRefusal() : failed);
    }
    steps.Next();
    os::RemoveFile(s.data + "/" + s.marker);
    steps.Next();
    RemoveAll(s.staged);
    RemoveAll(s.old);
    steps.Next();
    RestoreOutcome out;
    out.result = RestoreResult::Done;
    return out;
}

// The outcome's message when files were left out: the restore is not OK.
std::string SkippedText(const std::string& what, const std::vector<std::string>& skipped) {
    std::string list;
    for (const std::string& name : skipped) list += (list.empty() ? "" : ", ") + name;
    return what + " proběhla, ale soubory s nepřípustným názvem nebyly obnoveny: "_cp + list;
}

}  // namespace

RestoreOutcome RestoreCopy(const RestoreRequest& request) {
    Staging s = StagingFolders();
    if (!s.data.empty() && IsMountPoint(s.data)) return Fail(RestoreResult::SwapFailed, MountPointRefusal());
    RestoreGuard guard(s);
    if (!s.data.empty() && !guard.Held()) return Fail(RestoreResult::CopyFailed, GuardRefusal(guard));
    if (!s.data.empty()) TidyInterruptedRestore(s);
    std::string folder = CopyFolder(request.setRoot, request.copyNumber);
    std::string number = CopyNumberText(request.copyNumber);
    std::vector<std::string> names = ListFiles(folder + "*.*", 256, kSetListMax);
    if (names.empty() || s.data.empty()) return Fail(RestoreResult::Empty, "");
    std::vector<std::string> skipped;
    RestoreOutcome done = PutIn(s, folder, names, request.set,
                                "Obnova dat z čísla kopie "_cp + number + " se nezdařila, data zůstala beze změny"_cp,
                                skipped);
    if (done.result == RestoreResult::Empty && !skipped.empty())
        return Fail(RestoreResult::Empty, SkippedText("Obnova dat z čísla kopie "_cp + number, skipped));
    if (done.result != RestoreResult::Done) return done;

    JobSetIn(DataPath(""), "COPYOK", "");
    JobSetIn(DataPath(""), "KOPW", "");
    RestoreOutcome out = done;
    out.message = skipped.empty() ? "Obnova dat z čísla kopie "_cp + number + " je OK"
                                  : SkippedText("Obnova dat z čísla kopie "_cp + number, skipped);
    WriteProtocol(out.message);
    return out;
}

namespace {

// Bounded retries of a label that opens with neither of the codes the user
// is asked about (a drive that is slow to answer).
constexpr int kLabelRetries = 3;

// Takes the diskettes of a series one after the other and checks each label.
class DisketteReader {
public:
    explicit DisketteReader(const DisketteRestoreRequest& request)
        : request_(request), root_(std::string(1, request.drive) + ":\\") {}

    const std::string& Root() const { return root_; }
    int Count() const { return count_; }
    bool Last() const { return last_; }

    // The next diskette of the series: 0, or the code the user gave up on
    // (2 not this diskette, 21 no diskette, 77 another set or series).
    int Next() {
        last_ = false;
        ++count_;
        const std::string number = CopyNumberText(count_);
        if (request_.diskette) request_.diskette(count_);
        std::string set = request_.set.substr(0, std::min<std::size_t>(request_.set.size(), 6));
        set = WithoutBlanks(set);
        for (int retries = 0;;) {
            if (count_ != 1 || !request_.automatic)
                BeepMessage("Vložte do mechaniky "_cp + request_.drive + ":" + " disketu číslo "_cp + number);
            const std::string label = root_ + DisketteLabelName(count_);
            int rc = OpenLabel(label);
            if (rc == os::kErrFileNotFound) {
                if (DisketteAskAgain("Toto není disketa "_cp + number, "Spletli jste se")) continue;
                return rc;
            }
            if (rc == kDisketteNotThere) {
                if (DisketteAskAgain("V mechanice není disketa"_cp, "Chcete ji vložit"_cp)) continue;
                return rc;
            }
            if (rc) {
                if (++retries < kLabelRetries) continue;
                return rc;
            }
            const std::string line = ReadFirstLine(label);
            const std::string seriesOn = line.substr(0, std::min<std::size_t>(line.size(), 4));
            const std::string setOn = line.size() > 7 ? WithoutBlanks(line.substr(7, 6)) : std::string();
            if (setOn != set) {
                if (DisketteAskAgain("Toto je disketa z dávky "_cp + setOn, "Spletli jste se")) continue;
                return kDisketteRefused;
            }
            if (count_ == 1) series_ = seriesOn;
            if (seriesOn != series_) {
                if (DisketteAskAgain("Toto je disketa serie "_cp + seriesOn, "Spletli jste se")) continue;
                return kDisketteRefused;
            }
            last_ = line.size() > 5 && line[5] == 'P';
            return 0;
        }
    }

private:
    static std::string WithoutBlanks(std::string_view text) {
        std::string out;
        for (char c : text)
            if (c != ' ') out += c;
        return out;
    }

    int OpenLabel(const std::string& label) const {
        std::error_code ec;
        if (!DrivePresent(request_.drive) || !fs::is_directory(HostPath(root_), ec)) return kDisketteNotThere;
        os::File file;
        int rc = file.Open(HostPath(label), os::OpenMode::Read);
        return rc == os::kErrPathNotFound ? kDisketteNotThere : rc;
    }

    const DisketteRestoreRequest& request_;
    std::string root_;
    std::string series_;
    int count_ = 0;
    bool last_ = false;
};

bool IsLabelFile(std::string_view name) {
    return UpperCz(name.substr(0, std::min<std::size_t>(name.size(), 8))) == "__ORBENA";
}

// Appends one file of the diskette to what the earlier diskettes gave of it,
// with the time stamp of the diskette's part.
int JoinPart(const std::string& source, const std::string& target) {
    if (int rc = AppendFileTo(source, target)) return rc;
    std::int64_t stamp = 0;
    if (os::ModTime(HostPath(source), stamp) == 0) os::SetModTime(HostPath(target), stamp);
    return 0;
}

}  // namespace

RestoreOutcome RestoreFromDiskettes(const DisketteRestoreRequest& request) {
    Staging s = StagingFolders();
    if (s.data.empty()) return Fail(RestoreResult::Empty, "");
    if (IsMountPoint(s.data)) return Fail(RestoreResult::SwapFailed, MountPointRefusal());
    RestoreGuard guard(s);
    if (!guard.Held()) return Fail(RestoreResult::CopyFailed, GuardRefusal(guard));
    TidyInterruptedRestore(s);
    std::error_code ec;
    fs::create_directories(s.join, ec);
    const std::string join = BesideDataFolder(".obnova-disk");

    // Every diskette is read before anything of the data folder changes.
    DisketteReader diskettes(request);
    do {
        int rc = ec ? os::kErrWriteFault : diskettes.Next();
        std::vector<std::string> kept;
        if (!rc) {
            for (const std::string& name : ListFiles(diskettes.Root() + "*.*", 256, kSetListMax))
                if (!IsLabelFile(name)) kept.push_back(name);
        }
        for (std::size_t k = 0; !rc && k < kept.size(); ++k) {
            if (request.file)
                request.file(static_cast<int>(k + 1), kept[k], FileSizeRetry(diskettes.Root() + kept[k]));
            rc = JoinPart(diskettes.Root() + kept[k], join + kept[k]);
        }
        if (rc) {
            RemoveAll(s.join);
            return Fail(RestoreResult::DisketteFailed, DisketteErrorText(rc));
        }
    } while (!diskettes.Last());

    const std::string number = CopyNumberText(diskettes.Count());
    std::vector<std::string> names = ListFiles(join + "*.*", 256, kSetListMax);
    std::vector<std::string> skipped;
    RestoreOutcome out =
        names.empty() ? Fail(RestoreResult::Empty, "")
                      : PutIn(s, join, names, request.set,
                              "Obnova číslo "_cp + number + " se nezdařila, data zůstala beze změny"_cp, skipped);
    RemoveAll(s.join);
    if (out.result == RestoreResult::Empty && !skipped.empty())
        return Fail(RestoreResult::Empty, SkippedText("Obnova číslo "_cp + number, skipped));
    if (out.result != RestoreResult::Done) return out;

    JobSetIn(DataPath(""), "COPYOK", "");
    out.message = skipped.empty() ? "Obnova číslo "_cp + number + " je OK"
                                  : SkippedText("Obnova číslo "_cp + number, skipped);
    WriteProtocol(out.message);
    return out;
}

}  // namespace zido
