#include "platform/os/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zido::os {

namespace {

// A program path taken apart: its anchor ("" relative, "\" the root, "F:" a
// drive), its names, and whether it ends in a separator.
struct WinPath {
    std::string anchor;
    std::vector<std::string> names;
    bool trailing = false;
};

bool IsSep(char c) { return c == '\\' || c == '/'; }

WinPath Split(std::string_view path) {
    WinPath out;
    std::size_t i = 0;
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        out.anchor = {static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))), ':'};
        i = 2;
    } else if (!path.empty() && IsSep(path[0])) {
        // One character put in place: g++ 12 takes an assignment of a
        // literal here for an overlapping copy (-Wrestrict).
        out.anchor.push_back('\\');
    }
    std::string name;
    for (; i < path.size(); ++i) {
        if (IsSep(path[i])) {
            if (!name.empty()) out.names.push_back(std::move(name));
            name.clear();
        } else {
            name += path[i];
        }
    }
    if (!name.empty()) out.names.push_back(std::move(name));
    out.trailing = !path.empty() && IsSep(path.back());
    return out;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool Exists(const std::string& hostPath) {
    struct stat st{};
    return ::lstat(hostPath.empty() ? "." : hostPath.c_str(), &st) == 0;
}

// Names looked up by a view of the system's listing, without a copy.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// The names of one folder, as read at one moment, with what the folder's
// status said then. A folder is asked at almost every call for a name that
// is not there (a redirection file, a new file, a name given in another
// case), so its listing is read once and kept while the folder stays as it
// was: a question then costs one status of the folder, whatever the number
// of its files.
//
// A name created, removed or renamed in a folder, by this or any other
// process, sets the folder's modification and change times, so a folder
// whose status is unchanged still holds the names read. One case escapes
// that: times are kept in ticks of the file system's clock, and a change
// within the same tick as the last one before the listing leaves the times
// as they were. A listing is therefore kept only when the folder's
// modification time lay further back than a tick when it was read; an
// unsettled listing is read again at the next question, as the folder may
// have changed since without a trace in its status. The ticks of a local
// file system's clock are a few milliseconds; a shared folder carries the
// time of another machine, whose clock may go its own way, so it is given
// seconds.
struct FolderNames {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{}, ctime{};
    off_t size = 0;
    bool settled = false;
    std::int64_t settleTime = 0;  // ns, see SettleTime
    std::string (*from_disk)(std::string_view) = nullptr;  // the rules the keys were made with
    std::string (*fold)(std::string_view) = nullptr;
    // Each name as on disk with its comparison key and the listing that saw
    // it last. A folder that keeps changing (a file written after another
    // into it) is read again at each question, and its names are mostly
    // those of the last reading: their keys are kept, not made anew, so that
    // a reading costs little more than the system's listing.
    struct Name {
        std::string key;
        std::uint64_t seen = 0;
    };
    std::unordered_map<std::string, Name, NameHash, std::equal_to<>> names;
    std::unordered_map<std::string, std::string> byKey;  // comparison key -> first name in byte order
    std::uint64_t reading = 0;                           // the number of the last listing
};

// How many folders are kept at most; beyond it all are forgotten at once,
// which only costs one listing each when they are asked again.
constexpr std::size_t kKeptFolders = 256;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Unchanged(const FolderNames& f, const struct stat& st) {
    return f.dev == st.st_dev && f.ino == st.st_ino && SameTime(f.mtime, st.st_mtim) &&
           SameTime(f.ctime, st.st_ctim) && f.size == st.st_size;
}

constexpr std::int64_t kLocalTick = 50'000'000;      // ns, above the coarse clock's tick of a local file system
constexpr std::int64_t kSharedTick = 3'000'000'000;  // ns, other machines' clocks and 2-second file times

// How long after its last change a folder's listing may still miss a change
// made within the same tick of the file system's clock.
std::int64_t SettleTime(int dirFd) {
    struct statfs fs{};
    if (::fstatfs(dirFd, &fs) != 0) return kSharedTick;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53:      // ext2, ext3, ext4
        case 0x58465342:  // xfs
        case 0x9123683E:  // btrfs
        case 0x01021994:  // tmpfs
        case 0x858458F6:  // ramfs
        case 0xF2F52010:  // f2fs
        case 0x794C7630:  // overlay
        case 0x2FC12FC1:  // zfs
            return kLocalTick;
        default:
            return kSharedTick;
    }
}

std::int64_t Nanoseconds(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

// Reads the folder's names into f; false when it cannot be listed. The
// status is taken from the open folder before its names, so that a change
// made while they are read shows at the next question.
bool ListNames(const std::string& folder, const NameRules& rules, FolderNames& f) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    struct stat st{};
    if (!dir || ::fstat(::dirfd(dir.get()), &st) != 0) return false;
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    f.mtime = st.st_mtim;
    f.ctime = st.st_ctim;
    f.size = st.st_size;
    f.settleTime = SettleTime(::dirfd(dir.get()));
    f.settled = Nanoseconds(now) - Nanoseconds(st.st_mtim) > f.settleTime;
    // A key is made by the rules from the name alone: the keys of names
    // read before stay good while the rules are the same.
    if (f.from_disk != rules.from_disk || f.fold != rules.fold) {
        f.names.clear();
        f.byKey.clear();
    }
    f.from_disk = rules.from_disk;
    f.fold = rules.fold;
    const std::uint64_t reading = ++f.reading;
    std::size_t listed = 0;
    while (dirent* e = ::readdir(dir.get())) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        ++listed;
        auto known = f.names.find(name);
        if (known != f.names.end()) {
            known->second.seen = reading;
            continue;
        }
        FolderNames::Name& added = f.names.emplace(std::string(name), FolderNames::Name{}).first->second;
        added.key = rules.fold(rules.from_disk(name));
        added.seen = reading;
        auto [it, first] = f.byKey.try_emplace(added.key, name);
        if (!first && name < it->second) it->second = name;
    }
    if (listed == f.names.size()) return true;
    // Names gone since the last reading: a key whose chosen name went is
    // given the first in byte order of those left, or none.
    std::unordered_set<std::string> keysOfGone;
    for (auto it = f.names.begin(); it != f.names.end();) {
        if (it->second.seen == reading) {
            ++it;
            continue;
        }
        auto chosen = f.byKey.find(it->second.key);
        if (chosen != f.byKey.end() && chosen->second == it->first) {
            keysOfGone.insert(it->second.key);
            f.byKey.erase(chosen);
        }
        it = f.names.erase(it);
    }
    if (!keysOfGone.empty())
        for (const auto& [name, entry] : f.names)
            if (keysOfGone.count(entry.key)) {
                auto [it, first] = f.byKey.try_emplace(entry.key, name);
                if (!first && name < it->second) it->second = name;
            }
    return true;
}

// The exact name when the folder holds it, else the name whose comparison
// key equals the wanted one's (the first in byte order, so that the choice
// never changes), else empty.
std::string Pick(const FolderNames& f, std::string_view wanted, const std::string& disk, const NameRules& rules) {
    if (f.names.find(disk) != f.names.end()) return disk;
    auto found = f.byKey.find(rules.fold(wanted));
    return found == f.byKey.end() ? std::string() : found->second;
}

std::mutex g_foldersMutex;
std::unordered_map<std::string, FolderNames> g_folders;

// The name on disk in the folder of the wanted name (program spelling; disk
// is its disk spelling): see Pick. Empty when there is none or the folder
// cannot be read.
// The folders' statuses taken within the running FolderLookScope of this
// thread (see paths.h).
struct ScopeStatuses {
    int depth = 0;
    std::vector<std::pair<std::string, struct stat>> taken;
};
thread_local ScopeStatuses t_scope;

bool FolderStatus(const std::string& folder, struct stat& st) {
    if (t_scope.depth > 0)
        for (const auto& [name, taken] : t_scope.taken)
            if (name == folder) {
                st = taken;
                return true;
            }
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return false;
    if (t_scope.depth > 0) t_scope.taken.emplace_back(folder, st);
    return true;
}

std::string FindName(const std::string& folder, std::string_view wanted, const std::string& disk,
                     const NameRules& rules) {
    struct stat st{};
    if (wanted.empty() || !FolderStatus(folder, st) || !S_ISDIR(st.st_mode)) return {};
    std::lock_guard<std::mutex> hold(g_foldersMutex);
    auto it = g_folders.find(folder);
    const bool known =
        it != g_folders.end() && it->second.from_disk == rules.from_disk && it->second.fold == rules.fold;
    if (known && it->second.settled && Unchanged(it->second, st)) return Pick(it->second, wanted, disk, rules);
    // A folder changed within its settling time would give a listing that
    // cannot be kept: the exact name is asked for alone, and the listing read
    // only when it is not there.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool quiet = !known || Nanoseconds(now) - Nanoseconds(st.st_mtim) > it->second.settleTime;
    if (!quiet && Exists(Join(folder, disk))) return disk;
    if (it == g_folders.end()) {
        if (g_folders.size() >= kKeptFolders) g_folders.clear();
        it = g_folders.try_emplace(folder).first;
    }
    if (!ListNames(folder, rules, it->second)) {
        g_folders.erase(it);
        return {};
    }
    return Pick(it->second, wanted, disk, rules);
}

// How many names of the path a map entry covers, or -1 when it does not match.
int Covers(const WinPath& entry, const WinPath& path, const NameRules& rules) {
    if (entry.anchor.empty() || entry.anchor != path.anchor) return -1;
    if (entry.names.size() > path.names.size()) return -1;
    for (std::size_t k = 0; k < entry.names.size(); ++k)
        if (rules.fold(entry.names[k]) != rules.fold(path.names[k])) return -1;
    return static_cast<int>(entry.names.size());
}

}  // namespace

PathMap ParsePathMap(std::string_view text, const NameRules& rules) {
    PathMap map;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        while (!line.empty() && blank(line.front())) line.remove_prefix(1);
        while (!line.empty() && blank(line.back())) line.remove_suffix(1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        std::size_t cut = 0;
        while (cut < line.size() && !blank(line[cut])) ++cut;
        std::string_view prefix = line.substr(0, cut);
        std::string_view host = line.substr(cut);
        while (!host.empty() && blank(host.front())) host.remove_prefix(1);
        if (host.empty()) continue;
        map.push_back({rules.from_disk(prefix), std::string(host)});
    }
    return map;
}

PathMap LoadPathMap(const std::string& hostFile, const NameRules& rules) {
    std::ifstream in(hostFile, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return ParsePathMap(text.str(), rules);
}

namespace {

// The folder on this machine that the anchor and the first names of a path
// stand for, and the index of the first name below it.
std::string AnchorHost(const WinPath& wp, const NameRules& rules, const PathMap& map, std::size_t& first) {
    std::string host;
    first = 0;
    if (!wp.anchor.empty()) {
        int best = -1;
        for (const PathMapEntry& e : map) {
            int n = Covers(Split(e.prefix), wp, rules);
            if (n > best) {
                best = n;
                host = e.host;
            }
        }
        if (best < 0) host = UnmappedRoot();
        else first = static_cast<std::size_t>(best);
    }
    return host;
}

std::string Finished(const WinPath& wp, std::string h) {
    if (wp.trailing && !h.empty() && h.back() != '/') h += '/';
    if (h.empty() && wp.trailing) h = "./";
    return h;
}

// A path of several names below its anchor's folder, none of them '.' or
// '..', written as spelled: its folder (`exact`) and the whole path. False
// for any other path.
bool AsSpelled(const WinPath& wp, const std::string& host, std::size_t first, const NameRules& rules,
               std::string& exact, std::string& whole) {
    if (wp.names.size() <= first + 1 ||
        std::any_of(wp.names.begin() + static_cast<std::ptrdiff_t>(first), wp.names.end(),
                    [](const std::string& n) { return n == "." || n == ".."; }))
        return false;
    exact = host;
    for (std::size_t k = first; k + 1 < wp.names.size(); ++k) exact = Join(exact, rules.to_disk(wp.names[k]));
    whole = Join(exact, rules.to_disk(wp.names.back()));
    return true;
}

// MapPath; found tells whether every name of the path was found on disk.
std::string Map(std::string_view path, const NameRules& rules, const PathMap& map, bool& found) {
    WinPath wp = Split(path);
    std::size_t first = 0;
    std::string host = AnchorHost(wp, rules, map, first);
    auto finish = [&wp](std::string h) { return Finished(wp, std::move(h)); };

    // A path of several names that exists as spelled is itself: every folder
    // on the way holds its name exactly, and an exact name always wins. So
    // is the folder of its last name, which is then looked for alone (a new
    // file, a name in another case).
    std::size_t from = first;
    std::string exact, whole;
    if (AsSpelled(wp, host, first, rules, exact, whole)) {
        if (Exists(whole)) {
            found = true;
            return finish(std::move(whole));
        }
        if (Exists(exact)) {
            host = std::move(exact);
            from = wp.names.size() - 1;
        }
    }

    // A missing folder is found out at its first name: neither that name nor
    // any spelling of it can be found in it.
    bool matching = std::any_of(wp.names.begin() + static_cast<std::ptrdiff_t>(first), wp.names.end(),
                                [](const std::string& n) { return n != "." && n != ".."; }) ||
                    Exists(host);
    // Where each name below the anchor's folder begins in `host`: a ".."
    // takes the last one back. A path with an anchor never climbs above the
    // folder its drive or root prefix stands for, as 'F:\..' is 'F:\' on the
    // platform; a relative path may go up from the current folder.
    std::vector<std::size_t> starts;
    for (std::size_t k = from; k < wp.names.size(); ++k) {
        const std::string& name = wp.names[k];
        std::string disk = rules.to_disk(name);
        if (name == ".") continue;
        if (name == "..") {
            if (!starts.empty()) {
                host.resize(starts.back());
                starts.pop_back();
                matching = Exists(host);
            } else if (wp.anchor.empty()) {
                host = Join(host, name);
            }
            continue;
        }
        starts.push_back(host.size());
        if (matching) {
            std::string onDisk = FindName(host, name, disk, rules);
            if (!onDisk.empty()) {
                host = Join(host, onDisk);
                continue;
            }
            // Nothing below a missing name can exist: keep the spelling given.
            matching = false;
        }
        host = Join(host, disk);
    }
    found = matching;
    return finish(std::move(host));
}

std::string g_unmappedRoot = "/";

}  // namespace

const std::string& UnmappedRoot() { return g_unmappedRoot; }

void SetUnmappedRoot(std::string folder) { g_unmappedRoot = folder.empty() ? "/" : std::move(folder); }

FolderLookScope::FolderLookScope() { ++t_scope.depth; }

FolderLookScope::~FolderLookScope() {
    if (--t_scope.depth == 0) t_scope.taken.clear();
}

std::string MapPath(std::string_view path, const NameRules& rules, const PathMap& map) {
    bool found = false;
    return Map(path, rules, map, found);
}

std::optional<std::string> SpelledPath(std::string_view path, const NameRules& rules, const PathMap& map) {
    const WinPath wp = Split(path);
    std::size_t first = 0;
    const std::string host = AnchorHost(wp, rules, map, first);
    std::string exact, whole;
    if (!AsSpelled(wp, host, first, rules, exact, whole)) return std::nullopt;
    return Finished(wp, std::move(whole));
}

std::optional<std::string> ExistingPath(std::string_view path, const NameRules& rules, const PathMap& map) {
    bool found = false;
    std::string host = Map(path, rules, map, found);
    if (!found) return std::nullopt;
    return host;
}

bool DrivePathMapped(std::string_view path, const NameRules& rules, const PathMap& map) {
    const WinPath wp = Split(path);
    if (wp.anchor.size() != 2) return true;
    return std::any_of(map.begin(), map.end(),
                       [&](const PathMapEntry& e) { return Covers(Split(e.prefix), wp, rules) >= 0; });
}

std::string DriveLetters(const PathMap& map) {
    bool present[26] = {};
    present['C' - 'A'] = true;
    for (const PathMapEntry& e : map) {
        WinPath wp = Split(e.prefix);
        if (wp.anchor.size() != 2) continue;
        struct stat st{};
        if (::stat(e.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) present[wp.anchor[0] - 'A'] = true;
    }
    std::string letters;
    for (int i = 0; i < 26; ++i)
        if (present[i]) letters += static_cast<char>('A' + i);
    return letters;
}

}  // namespace zido::os
