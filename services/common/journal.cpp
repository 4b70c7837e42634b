#include "platform/os/tree.h"
#include "services/common/journal.h"

#include <chrono>
#include <filesystem>
#include <set>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/files.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/cp.h"

namespace zido {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHead = "ZIDO-DENIK 1";
constexpr std::string_view kEnd = "KONEC";
// The place of the actions' journals in the data folder; a name beginning
// with a dot is never taken for a data file.
constexpr std::string_view kJournalFolder = ".zido-denik";
constexpr std::string_view kJournalSuffix = ".jrn";
constexpr std::string_view kGuardSuffix = ".drz";
constexpr std::string_view kDraftSuffix = ".novy";

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

bool FromHex(std::string_view text, std::string& bytes) {
    if (text.size() % 2) return false;
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t tab = line.find('\t', at);
        parts.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
        if (tab == std::string_view::npos) return parts;
        at = tab + 1;
    }
}

bool ParseCount(std::string_view text, std::int64_t& value) {
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// A name of the journal stays inside its folder and out of the places
// whose names begin with a dot (the journals and the restore's work).
bool Inside(const std::string& relative, bool dotAllowed) {
    if (relative.empty() || relative.find('\0') != std::string::npos) return false;
    const fs::path p(relative);
    if (p.is_absolute()) return false;
    for (const fs::path& part : p)
        if (part == "..") return false;
    return dotAllowed || relative[0] != '.';
}

// `created` tells whether the file was made (its folder's names changed).
int WriteAndSync(const std::string& path, std::int64_t offset, const std::string& bytes, bool& created) {
    os::File file;
    int rc = file.Open(path, os::OpenMode::ReadWrite);
    created = rc == os::kErrFileNotFound;
    if (created) rc = file.Open(path, os::OpenMode::Create);
    if (!rc) rc = file.WriteAt(offset, bytes.data(), bytes.size());
    if (!rc) rc = file.Sync();
    if (int closed = file.Close(); !rc) rc = closed;
    return rc;
}

void Step(int& count) {
    ++count;
    if (const auto* step = Modules().Find(handover::kJournalStep)) (*step)(count);
}

// The data folder on this machine, without a trailing '/'; empty when it
// cannot be told.
std::string DataFolderHere() {
    std::string data = DataPath("");
    if (data.empty()) data = ".\\";
    std::error_code ec;
    std::string here = fs::absolute(HostPath(data), ec).lexically_normal().string();
    if (ec) return {};
    while (here.size() > 1 && here.back() == '/') here.pop_back();
    return here;
}

// A unique name of an action of this process.
std::string ActionFileName(const std::string& name) {
    static unsigned serial = 0;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return name + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) + "-" +
           std::to_string(++serial);
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string Unfinished(const std::string& folder) {
    return "Přerušený zápis v datové složce "_cp + folder +
           " se nepodařilo dokončit; soubory, které měnil, nelze použít. Dokončí se při příštím spuštění programu"_cp;
}

}  // namespace

std::string JournalText(const std::vector<JournalChange>& changes) {
    std::string text(kHead);
    text += "\n";
    for (const JournalChange& c : changes) {
        text += static_cast<char>(c.kind);
        switch (c.kind) {
            case JournalChange::Kind::Write:
                text += "\t" + c.target + "\t" + std::to_string(c.offset) + "\t" + Hex(c.bytes);
                break;
            case JournalChange::Kind::Put: text += "\t" + c.source + "\t" + c.target; break;
            case JournalChange::Kind::Remove: text += "\t" + c.target; break;
        }
        text += "\n";
    }
    text += std::string(kEnd) + "\t" + std::to_string(changes.size()) + "\n";
    return text;
}

bool ParseJournal(std::string_view text, std::vector<JournalChange>& changes) {
    changes.clear();
    std::size_t pos = 0;
    bool head = false, end = false;
    while (pos < text.size()) {
        std::size_t stop = text.find('\n', pos);
        if (stop == std::string_view::npos) return false;  // a line cut off
        const std::string_view line = text.substr(pos, stop - pos);
        pos = stop + 1;
        if (end) return false;
        if (!head) {
            if (line != kHead) return false;
            head = true;
            continue;
        }
        const std::vector<std::string_view> f = Fields(line);
        JournalChange c;
        if (f[0] == kEnd && f.size() == 2) {
            std::int64_t count = 0;
            if (!ParseCount(f[1], count) || count != static_cast<std::int64_t>(changes.size())) return false;
            end = true;
            continue;
        }
        if (f[0] == "W" && f.size() == 4) {
            c.kind = JournalChange::Kind::Write;
            c.target = f[1];
            if (!ParseCount(f[2], c.offset) || !FromHex(f[3], c.bytes)) return false;
        } else if (f[0] == "P" && f.size() == 3) {
            c.kind = JournalChange::Kind::Put;
            c.source = f[1];
            c.target = f[2];
        } else if (f[0] == "D" && f.size() == 2) {
            c.kind = JournalChange::Kind::Remove;
            c.target = f[1];
        } else {
            return false;
        }
        changes.push_back(std::move(c));
    }
    return end;
}

int PutJournalInPlace(const std::string& path, const std::vector<JournalChange>& changes) {
    const std::string draft = path + std::string(kDraftSuffix);
    const std::string text = JournalText(changes);
    os::File file;
    int rc = file.Open(draft, os::OpenMode::Create);
    if (!rc) rc = file.WriteAt(0, text.data(), text.size());
    if (int closed = file.Close(); !rc) rc = closed;
    // Put in place for good, its bytes and its name lasting, before any
    // change is made from it. A journal whose name could not be made
    // lasting goes again: the action is then refused as one that changed
    // nothing, and nothing may carry it out later.
    bool renamed = false;
    if (!rc) {
        rc = os::ReplaceFile(draft, path);
        renamed = !os::Exists(draft);
    }
    if (rc) os::RemoveFile(renamed ? path : draft);
    return rc;
}

bool CarryOutJournal(const std::string& base, const std::vector<JournalChange>& changes,
                     const std::function<void()>& made) {
    bool whole = true;
    // The folders whose names a change made or removed: they are made
    // lasting before the journal may go (a Put does its own).
    std::set<std::string> folders;
    const auto folderOf = [](const std::string& path) { return fs::path(path).parent_path().string(); };
    for (const JournalChange& c : changes) {
        if (!Inside(c.target, false) || (c.kind == JournalChange::Kind::Put && !Inside(c.source, true))) continue;
        const std::string target = base + "/" + c.target;
        switch (c.kind) {
            case JournalChange::Kind::Write: {
                bool created = false;
                if (WriteAndSync(target, c.offset, c.bytes, created)) whole = false;
                if (created) folders.insert(folderOf(target));
                break;
            }
            case JournalChange::Kind::Put: {
                // A built file already put in place is not there any more.
                const std::string built = base + "/" + c.source;
                struct stat old {};
                if (::lstat(built.c_str(), &old) == 0) {
                    // The new file keeps the mode of the one it replaces.
                    if (::stat(target.c_str(), &old) == 0) ::chmod(built.c_str(), old.st_mode & 07777);
                    if (os::ReplaceFile(built, target)) whole = false;
                }
                break;
            }
            case JournalChange::Kind::Remove: {
                std::error_code ec;
                if (os::RemoveEntry(target, ec)) folders.insert(folderOf(target));
                if (ec) whole = false;
                break;
            }
        }
        if (made) made();
    }
    for (const std::string& folder : folders)
        if (os::MakeLasting(folder)) whole = false;
    return whole;
}

JournalAction::JournalAction(std::string_view name) : name_(name) {}

void JournalAction::Write(std::string_view path, std::int64_t offset, std::string_view bytes) {
    JournalChange c;
    c.kind = JournalChange::Kind::Write;
    // The name relative to the data folder is set at the commit.
    c.target = std::string(path);
    c.offset = offset;
    c.bytes = std::string(bytes);
    paths_.emplace_back(path);
    changes_.push_back(std::move(c));
}

void JournalAction::Put(std::string_view built, std::string_view path) {
    JournalChange c;
    c.kind = JournalChange::Kind::Put;
    c.source = std::string(built);
    c.target = std::string(path);
    paths_.emplace_back(path);
    changes_.push_back(std::move(c));
}

void JournalAction::Remove(std::string_view path) {
    JournalChange c;
    c.kind = JournalChange::Kind::Remove;
    c.target = std::string(path);
    paths_.emplace_back(path);
    changes_.push_back(std::move(c));
}

Status JournalAction::Commit(const std::function<void(int step)>& told) {
    if (changes_.empty()) return {};
    const std::string data = DataFolderHere();
    const auto failed = [](const std::string& path, int code) {
        return Status::Failed("Soubor "_cp + path + " nelze zapsat (chyba "_cp + std::to_string(code) +
                                  "), nic se nezměnilo"_cp,
                              code);
    };
    if (data.empty()) return failed(DataPath(""), os::kErrPathNotFound);
    // The data files by their names relative to the data folder, which every
    // station that shares it understands alike.
    std::vector<JournalChange> changes = changes_;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        std::error_code ec;
        const fs::path host = fs::absolute(HostPath(changes[i].target), ec).lexically_normal();
        std::string relative = host.lexically_relative(data).string();
        if (ec || !Inside(relative, false) || relative.find_first_of("\t\n") != std::string::npos)
            return failed(paths_[i], os::kErrInvalidName);
        changes[i].target = std::move(relative);
        if (changes[i].kind == JournalChange::Kind::Put) {
            const fs::path built = fs::absolute(HostPath(changes[i].source), ec).lexically_normal();
            std::string source = built.lexically_relative(data).string();
            if (ec || !Inside(source, false) || source.find_first_of("\t\n") != std::string::npos)
                return failed(paths_[i], os::kErrInvalidName);
            changes[i].source = std::move(source);
        }
    }
    const std::string folder = data + "/" + std::string(kJournalFolder);
    std::error_code ec;
    os::MakeFolders(folder, ec);
    const std::string stem = folder + "/" + ActionFileName(name_);
    const std::string guardPath = stem + std::string(kGuardSuffix);
    const std::string journal = stem + std::string(kJournalSuffix);
    os::File guard;
    if (int rc = os::OpenExclusive(guard, guardPath, os::OpenMode::Create)) return failed(paths_.front(), rc);
    const auto release = [&guard, &guardPath] {
        guard.Close();
        os::RemoveFile(guardPath);
    };
    int steps = 0;
    const auto Step = [&told](int& count) {
        zido::Step(count);
        if (told) told(count);
    };
    Step(steps);
    // The journal is made lasting before any change, and from then on the
    // changes are made from it, after a power failure too: every file it
    // puts in place must then be lasting already, or the journal would put
    // an empty or half-written file in a data file's place. The bytes of
    // its writes are in the journal itself. The built files are therefore
    // synced here, once, and their writers need not sync them: nothing
    // else reads them before they are in place.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (changes[i].kind != JournalChange::Kind::Put) continue;
        const int rc = os::MakeLasting(data + "/" + changes[i].source);
        // A built file that is not there is found out as the change is made.
        if (rc == os::kErrFileNotFound) continue;
        if (rc) {
            release();
            return failed(paths_[i], rc);
        }
    }
    if (int rc = PutJournalInPlace(journal, changes)) {
        release();
        return failed(paths_.front(), rc);
    }
    Step(steps);
    if (!CarryOutJournal(data, changes, [&steps, &Step] { Step(steps); })) {
        // The journal stays: the next use of the files carries it out.
        release();
        return Status::Failed(Unfinished(DataPath("")));
    }
    os::RemoveFile(journal);
    Step(steps);
    release();
    return {};
}

bool FinishJournals() {
    const std::string data = DataFolderHere();
    if (data.empty()) return true;
    const std::string folder = data + "/" + std::string(kJournalFolder);
    std::vector<os::FolderEntry> entries;
    if (!os::IsFolder(folder) || os::ListFolder(folder, entries)) return true;
    std::set<std::string> stems;
    for (const os::FolderEntry& e : entries) {
        if (e.folder) continue;
        for (std::string_view suffix : {kJournalSuffix, kGuardSuffix}) {
            if (EndsWith(e.name, suffix)) stems.insert(e.name.substr(0, e.name.size() - suffix.size()));
        }
        const std::string draftEnd = std::string(kJournalSuffix) + std::string(kDraftSuffix);
        if (EndsWith(e.name, draftEnd)) stems.insert(e.name.substr(0, e.name.size() - draftEnd.size()));
    }
    bool whole = true;
    for (const std::string& name : stems) {
        const std::string stem = folder + "/" + name;
        const std::string guardPath = stem + std::string(kGuardSuffix);
        const std::string journal = stem + std::string(kJournalSuffix);
        os::File guard;
        // An action still running holds its guard: its journal is its own.
        if (os::OpenExclusive(guard, guardPath, os::OpenMode::Create)) continue;
        // A draft was never in place: that action changed nothing.
        os::RemoveFile(journal + std::string(kDraftSuffix));
        if (os::Exists(journal)) {
            std::string text;
            std::vector<JournalChange> changes;
            // A journal is put in place whole: one that does not read whole
            // was damaged afterwards and is kept for a look.
            if (ReadWholeFile(journal, text) != 0 || !ParseJournal(text, changes) || !CarryOutJournal(data, changes))
                whole = false;
            else
                os::RemoveFile(journal);
        }
        guard.Close();
        if (!os::Exists(journal)) os::RemoveFile(guardPath);
    }
    if (!whole) ShowMessage(Unfinished(DataPath("")));
    return whole;
}

}  // namespace zido
