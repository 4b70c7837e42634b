#include "platform/os/tree.h"
#include "ui/backup/GlobKop_restore.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/journal.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/text.h"
#include "services/common/wholerecords.h"
#include "services/codepage.h"
#include "services/cp.h"
#include "ui/dialogs/Blik.h"
#include "services/common/Archive.h"
#include "ui/backup/GlobKop_sets.h"

namespace zido {

namespace fs = std::filesystem;

namespace {

// The folders and files of a restore, inside the data folder. Their names
// begin with a dot, so the program's file lists and masks never take them
// for data files.
constexpr std::string_view kWorkName = ".zido-obnova";       // the built files and the journal
constexpr std::string_view kJoinName = ".zido-obnova-disk";  // the parts read from diskettes
constexpr std::string_view kGuardName = ".zido-obnova-zamek";
constexpr std::string_view kJournalName = "denik";

// The data folder as a program path: the working folder when the station
// names no other one.
std::string DataFolder() {
    std::string data = DataPath("");
    return data.empty() ? std::string(".\\") : data;
}

// The program path of a folder inside the data folder, with its '\'.
std::string InsideDataFolder(std::string_view name) { return DataFolder() + std::string(name) + "\\"; }

// The same places on this machine.
struct Places {
    std::string data;     // the data folder, without a trailing '/'
    std::string work;
    std::string join;
    std::string guard;
    std::string journal;
};

Places RestorePlaces() {
    Places p;
    std::error_code ec;
    p.data = fs::absolute(HostPath(DataFolder()), ec).lexically_normal().string();
    if (ec) return Places{};
    while (p.data.size() > 1 && p.data.back() == '/') p.data.pop_back();
    p.work = p.data + "/" + std::string(kWorkName);
    p.join = p.data + "/" + std::string(kJoinName);
    p.guard = p.data + "/" + std::string(kGuardName);
    p.journal = p.work + "/" + std::string(kJournalName);
    return p;
}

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

void RemoveAll(const std::string& path) {
    std::error_code ec;
    if (!path.empty()) os::RemoveTree(path, ec);
}

// Whether a name of the journal stays inside the data folder: no folder
// above it, no place of the restore's own.
bool InsideData(const std::string& relative) {
    fs::path p(relative);
    return !relative.empty() && !p.is_absolute() && *p.begin() != ".." && p.string()[0] != '.';
}

// Carries out the journal (each change can be made twice, so a journal cut
// off anywhere is carried out again from its start); whether every change
// is made.
bool CarryOut(const Places& p, const std::vector<JournalChange>& changes, Steps& steps) {
    return CarryOutJournal(p.data, changes, [&steps] { steps.Next(); });
}

// The outcome of a completed restore, stored before its journal goes: a
// restore cut off after its journal was carried out is as complete as one
// that returned, and the restore commands' mark "MZCOPYOK" must not keep
// the backup refused as after a restore that never completed.
void StoreCompleted() {
    JobSetIn(DataPath(""), "COPYOK", "");
    JobSetIn(DataPath(""), "KOPW", "");
    JobSetIn(DataPath(""), "MZCOPYOK", "");
}

// How the settling of an earlier restore ended.
enum class Settled {
    Nothing,     // no journal: whatever was built is dropped, nothing changed
    Completed,   // a journal put in place was carried out to its end
    Unfinished,  // the journal could not be carried out whole: it stays
};

// Carries out the journal in the work folder when there is one, then removes
// the restore's places.
Settled Settle(const Places& p, Steps& steps) {
    RemoveAll(p.join);
    Settled settled = Settled::Nothing;
    if (os::Exists(p.journal)) {
        std::string text;
        std::vector<JournalChange> changes;
        if (ReadWholeFile(p.journal, text) || !ParseJournal(text, changes) || !CarryOut(p, changes, steps))
            return Settled::Unfinished;
        StoreCompleted();
        os::RemoveFile(p.journal);
        steps.Next();
        settled = Settled::Completed;
    }
    RemoveAll(p.work);
    steps.Next();
    return settled;
}

// Settles an earlier restore under the guard; false when it stays unfinished.
bool SettleEarlier(const Places& p) {
    Steps none;
    Settled settled = Settle(p, none);
    if (settled == Settled::Completed) WriteProtocol("Přerušená obnova dat byla dokončena"_cp);
    return settled != Settled::Unfinished;
}

std::string UnfinishedText() {
    return "Přerušenou obnovu dat se v datové složce "_cp + DataFolder() +
           " nepodařilo dokončit; dokončí se při příštím spuštění programu"_cp;
}

// A restore holds this file of the data folder open exclusively from its
// start to its end. The settling of a restore that was cut off leaves the
// work folder alone while another program (another station's, or another
// run on this one) holds it: that restore is still running. The system
// drops the hold of a process that was killed.
class RestoreGuard {
public:
    explicit RestoreGuard(const Places& p) {
        code_ = p.data.empty() ? os::kErrPathNotFound : os::OpenExclusive(file_, p.guard, os::OpenMode::Create);
    }
    bool Held() const { return code_ == 0; }
    int Code() const { return code_; }

private:
    os::File file_;
    int code_ = os::kErrPathNotFound;
};

// The message of a guard that could not be taken.
std::string GuardRefusal(const RestoreGuard& guard) {
    if (guard.Code() == os::kErrSharingViolation)
        return "Obnova dat právě probíhá z jiného programu, zkuste ji později"_cp;
    return "Do datové složky "_cp + DataFolder() + " nelze zapisovat (chyba "_cp + std::to_string(guard.Code()) +
           "); data zůstala beze změny"_cp;
}

// Why a restore may not start now, or empty: another restore runs, the data
// folder cannot be written, another station works in the data folder (its
// cached data and key files would be written over the restored ones), or a
// restore cut off earlier cannot be completed.
std::string Refusal(const Places& p, const RestoreGuard& guard) {
    if (!guard.Held()) return GuardRefusal(guard);
    std::string others;
    for (const std::string& station : OtherStationsIn(DataFolder())) others += (others.empty() ? "" : ", ") + station;
    if (!others.empty())
        return "Obnovu dat nelze provést, v datové složce pracuje "_cp + others +
               ". Ukončete program na ostatních stanicích a opakujte"_cp;
    if (!SettleEarlier(p)) return UnfinishedText();
    return {};
}

// A refused restore: "COPYOK" tells the callers that the user got no restore.
RestoreOutcome Refused(std::string message) {
    JobSetIn(DataPath(""), "COPYOK", "S");
    return Fail(RestoreResult::Refused, std::move(message));
}

// The end of a restore. One that ended before the journal was in place
// replaced nothing: "COPYOK" says, as for a refused restore, that the user
// got no restore, so that no mark of an unfinished restore keeps the backup
// refused. What the user is told of it, a refusal as well as a restore
// made, goes to the protocol whole.
RestoreOutcome Ended(RestoreOutcome out) {
    if (out.result != RestoreResult::Done && out.result != RestoreResult::Unfinished)
        JobSetIn(DataPath(""), "COPYOK", "S");
    if (!out.message.empty()) WriteProtocolWhole(out.message);
    return out;
}

// The failure of the archiver on the archive `archive` (as the user knows
// it), with the files it found damaged.
std::string ArchiverFailureText(const UnpackOutcome& unpacked, std::string_view archive) {
    if (unpacked.status == os::kNotStarted)
        return "Kompresní program "_cp + kArchiverProgram + " nelze spustit";
    std::string text = "Kompresní program skončil s chybou "_cp + std::to_string(unpacked.status) + " u archivu "_cp +
                       std::string(archive);
    if (unpacked.damaged.empty()) return text;
    std::string names;
    for (const std::string& name : unpacked.damaged) names += (names.empty() ? "" : ", ") + name;
    return text + (unpacked.damaged.size() == 1 ? ", poškozený soubor: "_cp : ", poškozené soubory: "_cp) + names;
}

// "Soubor <name> v kopii ...": a file of the copy that is not as the backup
// noted it.
Status NotAsNoted(const std::string& name, const std::string& what) {
    return Status::Failed("Soubor "_cp + name + " v kopii "_cp + what);
}

std::string Bytes(std::int64_t n) {
    return CutBlanks(FormatNum("### ### ### ###", Real48(static_cast<long double>(n)))) + " byte";
}

// The files the copy's list notes, each there with its size and sum. A copy
// without the list (made before the list was kept) passes.
Status AsNoted(const std::string& folder) {
    const std::string list = folder + std::string(kCopyListName);
    const std::int64_t listSize = FileSizeRetry(list);
    if (listSize == -os::kErrFileNotFound) return Status{};
    std::string text;
    if (int rc = listSize < 0 ? static_cast<int>(-listSize) : ReadWholeFile(list, text)) return ReadFailure(list, rc);
    std::vector<NotedFile> noted;
    if (!ParseCopyList(text, noted))
        return Status::Failed("Seznam souborů kopie "_cp + std::string(kCopyListName) + " je poškozen"_cp);
    for (const NotedFile& f : noted) {
        const std::string path = folder + f.name;
        NotedFile now;
        if (int rc = NoteFile(path, now)) {
            if (rc == os::kErrFileNotFound || rc == os::kErrPathNotFound) return NotAsNoted(f.name, "chybí"_cp);
            return ReadFailure(path, rc);
        }
        if (now.size != f.size)
            return NotAsNoted(f.name, "má "_cp + Bytes(now.size) + ", zabezpečeno bylo "_cp + Bytes(f.size));
        if (now.sum != f.sum) return NotAsNoted(f.name, "se liší od zabezpečeného (kontrolní součet)"_cp);
    }
    return Status{};
}

// Every file of records the program knows holds whole records.
Status OfWholeRecords(const std::string& folder, const std::vector<std::string>& names) {
    const auto* recordSize = Modules().Find(handover::kSetRecordSize);
    if (!recordSize || !*recordSize) return Status{};
    for (const std::string& name : names) {
        if (const std::size_t size = (*recordSize)(name); size > 0)
            if (Status s = CheckWholeRecords(folder + name, size); !s) return s;
    }
    return Status{};
}

// The files of the data folder the delete list names, relative to it.
std::set<std::string> FilesToDrop(const Places& p, std::string_view set) {
    std::set<std::string> drop;
    bool found = false;
    for (const std::string& mask : ReadMaskList(ProgPath("2\\" + std::string(set) + ".del"), found)) {
        std::size_t cut = mask.find_last_of('\\');
        std::string folder = cut == std::string::npos ? std::string() : mask.substr(0, cut + 1);
        for (const std::string& name : ListFiles(DataPath(mask), 256, 100000)) {
            std::error_code ec;
            fs::path host = fs::absolute(HostPath(DataPath(folder + name)), ec).lexically_normal();
            std::string relative = host.lexically_relative(p.data).string();
            if (!ec && InsideData(relative)) drop.insert(relative);
        }
    }
    return drop;
}

}  // namespace

Status CopyIsWhole(const std::string& folder, const std::vector<std::string>& names) {
    if (Status s = AsNoted(folder); !s) return s;
    return OfWholeRecords(folder, names);
}

void FinishInterruptedRestore() {
    Places p = RestorePlaces();
    if (p.data.empty() || !os::IsFolder(p.data)) return;
    RestoreGuard guard(p);
    if (guard.Held() && !SettleEarlier(p)) ShowMessage(UnfinishedText());
}

std::string WhyNoRestore() {
    Places p = RestorePlaces();
    if (p.data.empty()) return {};
    RestoreGuard guard(p);
    return Refusal(p, guard);
}

namespace {

// Puts the files of the folder (a copy folder, or the joined files of a
// diskette series) into the data folder: the space check, the files built
// in the work folder (a packed set unpacked there), the journal, and the
// journal carried out. Until the journal is in place a failure leaves the
// data folder as it was and the message is the failed text (after the
// archiver's failure, with the archive as `archive` names it and the files
// the archiver found damaged). The copy's label "__ORBENA.001" comes along
// with its files and names the copy the data folder now holds; a series
// of diskettes brings none, and a label an earlier restore left goes, so
// that the data folder never names a copy its data did not come from. The
// copy's list stays with the copy.
RestoreOutcome PutIn(const Places& p, const std::string& folder, const std::vector<std::string>& found,
                     std::string_view set, const std::string& failed, std::string_view archive,
                     std::vector<std::string>& skipped) {
    Steps steps;
    // A name that is not one plain file name (it would lead out of the data
    // folder), or that is one of the restore's own places, is left out and told.
    std::vector<std::string> names;
    std::string label;  // the copy's label, as the folder spells it
    const std::string labelName(kCopyLabelName);
    for (const std::string& name : found) {
        if (IsLabelFile(name)) {
            if (UpperCz(name) == UpperCz(labelName)) label = name;
            continue;
        }
        (IsPlainFileName(name) && name[0] != '.' ? names : skipped).push_back(name);
    }
    if (names.empty()) return Fail(RestoreResult::Empty, "");
    // A copy that is not whole is refused before anything is written.
    if (Status whole = CopyIsWhole(folder, names); !whole)
        return Fail(RestoreResult::Damaged, failed + ". " + whole.error());

    std::int64_t total = 0;
    for (const std::string& name : names) total += std::max<std::int64_t>(FileSizeRetry(folder + name), 0);
    if (!label.empty()) total += std::max<std::int64_t>(FileSizeRetry(folder + label), 0);
    // The space is checked before the data folder is touched at all.
    std::int64_t free = DriveFreeSpace(DataFolder());
    if (total + kSpareBytes > free) {
        std::int64_t missing = total + kSpareBytes - std::max<std::int64_t>(free, 0);
        return Fail(RestoreResult::NoSpace, "Na vašem disku chybí "_cp +
                                                FormatNum("### ### ###", Real48(static_cast<long double>(missing))) +
                                                " byte");
    }

    // The key files in memory are written back now and read afresh after
    // the restore, so that no cached copy of a replaced key file is written
    // over the restored one later.
    ParFlush();

    const std::string work = InsideDataFolder(kWorkName);
    RemoveAll(p.work);
    std::error_code ec;
    os::MakeFolders(p.work, ec);
    steps.Next();
    auto abandon = [&](RestoreResult result, std::string message) {
        RemoveAll(p.work);
        return Fail(result, std::move(message));
    };
    if (ec) return abandon(RestoreResult::CopyFailed, failed);

    bool packed = IsPackedCopy(names);
    const std::string archiveName = UpperCz(kArchiveName);
    const auto build = [&](const std::string& from, const std::string& to) {
        const int rc = CopyFileOver(from, to);
        if (!rc) steps.Next();
        return rc;
    };
    const auto notBuilt = [&](int rc) {
        if (rc == os::kErrDiskFull)
            return abandon(RestoreResult::NoSpace, "Na disku datové složky došlo místo, "_cp + failed);
        return abandon(RestoreResult::CopyFailed, failed);
    };
    for (const std::string& name : names) {
        // A packed copy's archive is unpacked, not copied.
        if (packed && UpperCz(name) == archiveName) continue;
        if (int rc = build(folder + name, work + name)) return notBuilt(rc);
    }
    if (packed) {
        const UnpackOutcome unpacked = UnpackArchive(HostPath(folder + std::string(kArchiveName)), p.work);
        steps.Next();
        if (unpacked.status != 0)
            return abandon(RestoreResult::ArchiverFailed, failed + ". " + ArchiverFailureText(unpacked, archive));
        // The files unpacked are checked as an unpacked copy's are.
        if (Status whole = OfWholeRecords(work, ListFiles(work + "*.*", 256, kSetListMax)); !whole)
            return abandon(RestoreResult::Damaged, failed + ". " + whole.error());
    }
    // The copy's label last, over one an archive may have held.
    if (!label.empty())
        if (int rc = build(folder + label, work + labelName)) return notBuilt(rc);

    // The journal: the data files of the delete list that no built file
    // replaces go first, then every built file takes its place, under the
    // spelling the data folder already has for it.
    std::vector<os::FolderEntry> built;
    if (os::ListFolder(p.work, built)) return abandon(RestoreResult::CopyFailed, failed);
    std::vector<JournalChange> puts;
    std::set<std::string> targets;
    // The name a file has in the data folder: the spelling the data folder
    // already has for it.
    const auto spelled = [](const std::string& name) {
        return fs::path(HostPath(DataFolder() + Utf8ToCp1250(name))).filename().string();
    };
    for (const os::FolderEntry& entry : built) {
        if (entry.folder || entry.name.empty() || entry.name[0] == '.') continue;
        // Of the labels only the copy's own comes along.
        if (IsLabelFile(entry.name) && (label.empty() || entry.name != labelName)) continue;
        std::string target = spelled(entry.name);
        // Made lasting before the journal names it.
        if (os::MakeLasting(p.work + "/" + entry.name)) return abandon(RestoreResult::CopyFailed, failed);
        targets.insert(target);
        JournalChange put;
        put.kind = JournalChange::Kind::Put;
        put.source = std::string(kWorkName) + "/" + entry.name;
        put.target = std::move(target);
        puts.push_back(std::move(put));
    }
    std::vector<JournalChange> changes;
    std::set<std::string> drops = FilesToDrop(p, set);
    // A restore that brings no label drops the one an earlier restore left.
    if (const std::string earlier = spelled(labelName); label.empty() && os::Exists(p.data + "/" + earlier))
        drops.insert(earlier);
    for (const std::string& drop : drops) {
        if (targets.count(drop)) continue;
        JournalChange remove;
        remove.kind = JournalChange::Kind::Remove;
        remove.target = drop;
        changes.push_back(std::move(remove));
    }
    changes.insert(changes.end(), puts.begin(), puts.end());
    // Written whole and lasting under another name, then put in place in one
    // step: from then on the restore is carried out to its end.
    if (PutJournalInPlace(p.journal, changes)) return abandon(RestoreResult::CopyFailed, failed);
    steps.Next();

    if (!CarryOut(p, changes, steps)) return Fail(RestoreResult::Unfinished, UnfinishedText());
    StoreCompleted();
    os::RemoveFile(p.journal);
    steps.Next();
    RemoveAll(p.work);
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

namespace {

RestoreOutcome RestoreCopyIn(const RestoreRequest& request) {
    Places p = RestorePlaces();
    if (p.data.empty()) return Fail(RestoreResult::Empty, "");
    RestoreGuard guard(p);
    if (std::string refusal = Refusal(p, guard); !refusal.empty()) return Refused(refusal);
    std::string folder = CopyFolder(request.setRoot, request.copyNumber);
    std::string number = CopyNumberText(request.copyNumber);
    std::vector<std::string> names = ListFiles(folder + "*.*", 256, kSetListMax);
    if (names.empty()) return Fail(RestoreResult::Empty, "");
    std::vector<std::string> skipped;
    RestoreOutcome done = PutIn(p, folder, names, request.set,
                                "Obnova dat z čísla kopie "_cp + number + " se nezdařila, data zůstala beze změny"_cp,
                                ShownPath(folder + std::string(kArchiveName)), skipped);
    if (done.result == RestoreResult::Empty && !skipped.empty())
        return Fail(RestoreResult::Empty, SkippedText("Obnova dat z čísla kopie "_cp + number, skipped));
    if (done.result != RestoreResult::Done) return done;

    RestoreOutcome out = done;
    out.message = skipped.empty() ? "Obnova dat z čísla kopie "_cp + number + " je OK"
                                  : SkippedText("Obnova dat z čísla kopie "_cp + number, skipped);
    return out;
}

}  // namespace

RestoreOutcome RestoreCopy(const RestoreRequest& request) { return Ended(RestoreCopyIn(request)); }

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

// Appends one file of the diskette to what the earlier diskettes gave of it,
// with the time stamp of the diskette's part.
int JoinPart(const std::string& source, const std::string& target) {
    if (int rc = AppendFileTo(source, target)) return rc;
    std::int64_t stamp = 0;
    if (os::ModTime(HostPath(source), stamp) == 0) os::SetModTime(HostPath(target), stamp);
    return 0;
}

}  // namespace

namespace {

RestoreOutcome RestoreFromDiskettesIn(const DisketteRestoreRequest& request) {
    Places p = RestorePlaces();
    if (p.data.empty()) return Fail(RestoreResult::Empty, "");
    RestoreGuard guard(p);
    if (std::string refusal = Refusal(p, guard); !refusal.empty()) return Refused(refusal);
    std::error_code ec;
    os::MakeFolders(p.join, ec);
    const std::string join = InsideDataFolder(kJoinName);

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
            RemoveAll(p.join);
            return Fail(RestoreResult::DisketteFailed, DisketteErrorText(rc));
        }
    } while (!diskettes.Last());

    const std::string number = CopyNumberText(diskettes.Count());
    std::vector<std::string> names = ListFiles(join + "*.*", 256, kSetListMax);
    std::vector<std::string> skipped;
    RestoreOutcome out =
        names.empty() ? Fail(RestoreResult::Empty, "")
                      : PutIn(p, join, names, request.set,
                              "Obnova číslo "_cp + number + " se nezdařila, data zůstala beze změny"_cp,
                              std::string(kArchiveName) + " z disket v mechanice "_cp + request.drive + ":",
                              skipped);
    RemoveAll(p.join);
    if (out.result == RestoreResult::Empty && !skipped.empty())
        return Fail(RestoreResult::Empty, SkippedText("Obnova číslo "_cp + number, skipped));
    if (out.result != RestoreResult::Done) return out;

    out.message = skipped.empty() ? "Obnova číslo "_cp + number + " je OK"
                                  : SkippedText("Obnova číslo "_cp + number, skipped);
    return out;
}

}  // namespace

RestoreOutcome RestoreFromDiskettes(const DisketteRestoreRequest& request) {
    return Ended(RestoreFromDiskettesIn(request));
}

}  // namespace zido
