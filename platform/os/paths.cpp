#include "platform/os/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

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
        out.anchor = "\\";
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

// ASCII upper case; the program's rules fold ASCII letters the same way.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// The name in the folder whose comparison key equals the wanted one; when
// several do, the first in byte order, so that the choice never changes.
// Names whose first character already differs are passed over without
// converting them: a folder is searched at every call for a name that is
// not there yet (a redirection file, a new file).
std::string FindFolded(const std::string& folder, std::string_view wanted, const NameRules& rules) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir || wanted.empty()) return {};
    std::string key = rules.fold(wanted);
    char first = wanted[0];
    std::string best;
    while (dirent* e = ::readdir(dir.get())) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        if (IsAscii(first) && IsAscii(name[0]) && AsciiUpper(first) != AsciiUpper(name[0])) continue;
        if (rules.fold(rules.from_disk(name)) != key) continue;
        if (best.empty() || name < best) best = name;
    }
    return best;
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

std::string MapPath(std::string_view path, const NameRules& rules, const PathMap& map) {
    WinPath wp = Split(path);

    // The folder on this machine that the anchor and the first names stand for.
    std::string host;
    std::size_t first = 0;
    if (!wp.anchor.empty()) {
        int best = -1;
        for (const PathMapEntry& e : map) {
            int n = Covers(Split(e.prefix), wp, rules);
            if (n > best) {
                best = n;
                host = e.host;
            }
        }
        if (best < 0) host = "/";
        else first = static_cast<std::size_t>(best);
    }

    bool matching = Exists(host);
    // Where each name below the anchor's folder begins in `host`: a ".."
    // takes the last one back. A path with an anchor never climbs above the
    // folder its drive or root prefix stands for, as 'F:\..' is 'F:\' on the
    // platform; a relative path may go up from the current folder.
    std::vector<std::size_t> starts;
    for (std::size_t k = first; k < wp.names.size(); ++k) {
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
            std::string exact = Join(host, disk);
            if (Exists(exact)) {
                host = std::move(exact);
                continue;
            }
            std::string found = FindFolded(host, name, rules);
            if (!found.empty()) {
                host = Join(host, found);
                continue;
            }
            // Nothing below a missing name can exist: keep the spelling given.
            matching = false;
        }
        host = Join(host, disk);
    }
    if (wp.trailing && !host.empty() && host.back() != '/') host += '/';
    if (host.empty() && wp.trailing) host = "./";
    return host;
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
