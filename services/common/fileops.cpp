#include "services/common/fileops.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::size_t kCopyBlock = 10000;

bool IsSep(char c) { return c == '\\' || c == '/'; }

// The folder part of a path, up to and including its last separator.
std::string_view FolderOf(std::string_view path) {
    std::size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

std::string_view NameOf(std::string_view path) { return path.substr(FolderOf(path).size()); }

// The folder of a path of this machine ("." for a bare name).
std::string HostFolderOf(const std::string& host) {
    const std::string folder = std::filesystem::path(host).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

std::string Code(int code, std::string_view mask) { return FormatNum(mask, Real48(code)); }

// The platform's search pattern: '*' any run of characters, '?' exactly one;
// both texts already upper-cased.
bool WildMatch(std::string_view name, std::string_view mask) {
    std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

// Names compare without regard to case; a mask ending in ".*" also matches a
// name without an extension ("*.*" matches every name), as the platform's
// search does.
bool MatchesMask(std::string_view name, std::string_view mask) {
    std::string n = UpperCz(name), m = UpperCz(mask);
    if (WildMatch(n, m)) return true;
    if (m.size() >= 2 && m.compare(m.size() - 2, 2, ".*") == 0 && n.find('.') == std::string::npos)
        return WildMatch(n, std::string_view(m).substr(0, m.size() - 2));
    return false;
}

enum class Want { Files, Folders };

std::vector<std::string> Search(std::string_view mask, int width, int maxCount, Want want) {
    std::vector<std::string> names;
    std::string pattern(NameOf(mask));
    std::replace(pattern.begin(), pattern.end(), '#', '?');
    if (pattern.empty()) return names;
    std::vector<os::FolderEntry> entries;
    if (os::ListFolder(HostPath(FolderOf(mask)), entries)) return names;
    std::size_t keep = width > 1 ? static_cast<std::size_t>(width - 1) : 0;
    for (const os::FolderEntry& e : entries) {
        if (static_cast<int>(names.size()) >= maxCount) break;
        if (want == Want::Files ? (e.folder || e.size < 1) : !e.folder) continue;
        std::string name = Utf8ToCp1250(e.name);
        if (!MatchesMask(name, pattern) || !PassesDigitMask(name, NameOf(mask))) continue;
        names.push_back(name.substr(0, keep));
    }
    SortFoundNames(names);
    return names;
}

// A sharing violation waited out in the wait window, at most `tries` times.
// Returns the last code of the operation.
template <class Op>
int RetryWhileShared(Op op, int tries, int ms, const std::string& text, int code = 0) {
    for (int k = 0;; ++k) {
        code = op();
        if (code != os::kErrSharingViolation || k >= tries) return code;
        WaitMessage(text, ms);
    }
}

void ClearSourceAttributes(std::string_view source) { os::ClearAttributes(HostPath(source)); }

enum class CopyWhen { Always, IfNewer };
enum class Folders { Create, AsTheyAre };

int CopyFile(std::string_view source, std::string_view target, CopyWhen when, Folders folders) {
    if (FileSizeRetry(source) < 0) return 0;
    os::File in;
    if (int rc = in.Open(HostPath(source), os::OpenMode::Read)) return rc;
    std::int64_t stamp = 0;
    in.ModTime(stamp);

    std::string host = HostPath(target);
    if (os::Exists(host)) {
        // The target must be writable as the platform would open it: a
        // read-only or held target refuses the copy.
        os::File probe;
        if (int rc = probe.Open(host, os::OpenMode::ReadWrite)) return rc;
        std::int64_t targetStamp = 0;
        probe.ModTime(targetStamp);
        if (when == CopyWhen::IfNewer && targetStamp >= stamp) return -1;
    }

    // The copy goes into a temporary file beside the target and takes its
    // place at the end, so that a failed copy never leaves half a file.
    std::string temp = os::TempPathBeside(host);
    os::File out;
    int rc = out.Open(temp, os::OpenMode::Create);
    if (rc == os::kErrPathNotFound && folders == Folders::Create) {
        ForceFolders(target);
        host = HostPath(target);
        temp = os::TempPathBeside(host);
        rc = out.Open(temp, os::OpenMode::Create);
    }
    if (rc) return rc;
    std::string block(kCopyBlock, '\0');
    std::int64_t offset = 0;
    for (;;) {
        std::size_t got = 0;
        if ((rc = in.ReadAt(offset, block.data(), block.size(), got))) break;
        if (got == 0) break;
        if ((rc = out.WriteAt(offset, block.data(), got))) break;
        offset += static_cast<std::int64_t>(got);
    }
    if (!rc) rc = out.SetModTime(stamp);
    int closed = out.Close();
    if (!rc) rc = closed;
    if (!rc) rc = os::ReplaceFile(temp, host);
    if (rc) os::RemoveFile(temp);
    return rc;
}

}  // namespace

std::int64_t FileSizeRetry(std::string_view path) {
    std::string host = HostPath(path);
    std::int64_t size = 0;
    std::string text = "Err" + Code(os::kErrSharingViolation, "##### ") + std::string(path);
    int rc = RetryWhileShared([&] { return os::FileSize(host, size); }, kSharingRetries, 100, text);
    if (rc == os::kErrSharingViolation) ShowMessage(text);
    return rc ? -rc : size;
}

std::vector<std::string> ListFiles(std::string_view mask, int width, int maxCount) {
    return Search(mask, width, maxCount, Want::Files);
}

std::vector<std::string> ListFolders(std::string_view mask, int width, int maxCount) {
    return Search(mask, width, maxCount, Want::Folders);
}

void SortFoundNames(std::vector<std::string>& names) {
    // Smaller at the first differing position; a name that is the beginning
    // of the other is not smaller, so such pairs keep their order.
    auto smaller = [](const std::string& a, const std::string& b) {
        std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        return false;
    };
    for (std::size_t i = 1; i < names.size(); ++i)
        for (std::size_t j = i; j > 0 && smaller(names[j], names[j - 1]); --j) std::swap(names[j], names[j - 1]);
}

bool PassesDigitMask(std::string_view name, std::string_view mask) {
    std::string_view places = NameOf(mask).substr(0, 11);
    std::size_t first = places.find('#');
    if (first == std::string_view::npos) return true;
    int count = static_cast<int>(std::count(places.begin() + static_cast<std::ptrdiff_t>(first), places.end(), '#'));
    std::string_view digits = first < name.size() ? name.substr(first, static_cast<std::size_t>(count)) : "";
    std::string printed = FormatMask(std::string(static_cast<std::size_t>(count), '@'), Real48(StrToIntLoose(digits)));
    return printed == digits;
}

void ForceFolders(std::string_view path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!IsSep(path[i])) continue;
        std::string_view folder = path.substr(0, i);
        // The root and a drive alone ('C:') are there already.
        bool onlySeps = std::all_of(folder.begin(), folder.end(), IsSep);
        bool drive = folder.size() == 2 && folder[1] == ':';
        if (onlySeps || drive) continue;
        int rc = os::MakeFolder(HostPath(folder));
        // A place the station does not write to is told by the write that
        // follows, once, with the line of "drives.map" that would open it.
        if (rc == os::kErrOutsidePlaces) return;
        if (rc && rc != os::kErrAlreadyExists)
            ShowMessage("Založ "_cp + std::string(folder) + " err: " + std::to_string(rc));
    }
}

int RenameReplace(std::string_view oldPath, std::string_view newPath) {
    if (oldPath.find('?') != std::string_view::npos) return 0;
    std::string target = HostPath(newPath);
    std::string name(newPath);
    // The new file lasts before the old one is erased, as ReplaceFile
    // does it: a failure of the machine then never leaves an empty file
    // in the old one's place, and a failed sync leaves the old one there.
    // A missing file is told by the rename, as ever.
    int rc = os::MakeLasting(HostPath(oldPath));
    if (rc && rc != os::kErrFileNotFound) {
        ShowMessage("Err. " + std::to_string(rc) + " při zápisu na disk souboru "_cp + std::string(oldPath));
        return rc;
    }
    os::File probe;
    rc = probe.Open(target, os::OpenMode::ReadWrite);
    if (rc == 0) {
        probe.Close();
        for (int k = 0;; ++k) {
            rc = os::RemoveFile(target);
            if (rc == 0) break;
            if (k >= kRenameRetries) {
                ShowMessage("Soubor " + name + " nelze zrušit "_cp + std::to_string(rc));
                return rc;
            }
            WaitMessage("Soubor " + name + " není volný - err "_cp + Code(rc, "####"), 1000);
        }
    } else if (rc != os::kErrFileNotFound && rc != 4390) {
        ShowMessage("Err. " + Code(rc, "#####") + " při rušení na souboru "_cp + name);
    }
    // The erased target's name is mapped anew: the new file takes the
    // spelling of the call.
    target = HostPath(newPath);
    rc = os::RenameFile(HostPath(oldPath), target);
    if (rc) ShowMessage("Err. " + std::to_string(rc) + " při přejmenování na souboru "_cp + name);
    // The new name lasts once the folder's names are on the disk.
    else if ((rc = os::MakeLasting(HostFolderOf(target))))
        ShowMessage("Err. " + std::to_string(rc) + " při zápisu na disk složky souboru "_cp + name);
    return rc;
}

void EraseFiles(std::string_view mask) {
    std::string folder(FolderOf(mask));
    std::string pattern(NameOf(mask));
    if (pattern.empty()) return;
    std::vector<os::FolderEntry> entries;
    if (os::ListFolder(HostPath(folder), entries)) return;
    for (const os::FolderEntry& e : entries) {
        std::string name = Utf8ToCp1250(e.name);
        if (e.folder || name.empty() || name[0] == '.' || !MatchesMask(name, pattern)) continue;
        std::string path = folder + name;
        std::string host = HostPath(path);
        int rc = os::kErrNone;
        for (int k = 0;; ++k) {
            rc = os::RemoveFile(host);
            if (rc == 0 || k >= kSharingRetries) break;
            WaitMessage("Soubor " + path + " není volný při errasse - err "_cp + Code(rc, "####"), 100);
        }
        if (rc) ShowMessage("Soubor " + path + " nelze zrušit "_cp + std::to_string(rc));
    }
}

int AppendFileTo(std::string_view source, std::string_view target) {
    if (FileSizeRetry(source) <= 0) return 0;
    int rc = os::kErrNone;
    {
        os::File in, out;
        rc = in.Open(HostPath(source), os::OpenMode::Read);
        std::int64_t end = 0;
        if (!rc) {
            std::string host = HostPath(target);
            end = std::max<std::int64_t>(FileSizeRetry(target), 0);
            rc = out.Open(host, end > 0 ? os::OpenMode::ReadWrite : os::OpenMode::Create);
        }
        std::string block(kCopyBlock, '\0');
        for (std::int64_t offset = 0; !rc;) {
            std::size_t got = 0;
            if ((rc = in.ReadAt(offset, block.data(), block.size(), got)) || got == 0) break;
            if ((rc = out.WriteAt(end + offset, block.data(), got))) break;
            offset += static_cast<std::int64_t>(got);
        }
        int closed = out.Close();
        if (!rc) rc = closed;
    }
    ClearSourceAttributes(source);
    return rc;
}

int CopyFileOver(std::string_view source, std::string_view target) {
    return CopyFile(source, target, CopyWhen::Always, Folders::Create);
}

int CopyFileIfNewer(std::string_view source, std::string_view target) {
    if (FileSizeRetry(source) < 0) return 0;
    int rc = CopyFile(source, target, CopyWhen::IfNewer, Folders::AsTheyAre);
    ClearSourceAttributes(source);
    return rc;
}

void CopyListedNewer(std::string_view sourceFolder, std::string_view targetFolder, std::string_view listFile) {
    if (FileSizeRetry(listFile) < 2) return;
    std::string from(sourceFolder), to(targetFolder);
    if (!from.empty() && !IsSep(from.back())) from += '\\';
    if (!to.empty() && !IsSep(to.back())) to += '\\';
    ForceFolders(to);

    os::File list;
    if (list.Open(HostPath(listFile), os::OpenMode::Read)) return;
    std::int64_t size = 0;
    list.Size(size);
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    list.ReadAt(0, text.data(), text.size(), got);
    text.resize(got);
    list.Close();

    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string mask = CutBlanks(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        if (mask.empty()) continue;
        // A mask may name a sub-folder of the source; the copy goes to the
        // same sub-folder of the target.
        std::string sub(FolderOf(mask));
        std::vector<std::string> names = ListFiles(from + mask, 25, 100);
        if (!sub.empty() && !names.empty()) ForceFolders(to + sub);
        for (const std::string& name : names) CopyFileIfNewer(from + sub + name, to + sub + name);
    }
}

std::string DriveLetters() { return os::DriveLetters(StationPathMap()); }

std::string MissingFolderOf(std::string_view path) {
    // A path given literally ("=F:\MZDY\X.DTA", DataPath) is its path.
    if (path.starts_with('=')) path.remove_prefix(1);
    std::string missing;
    for (std::string_view folder = FolderOf(path); !folder.empty();) {
        const std::string_view bare = folder.substr(0, folder.size() - 1);
        // A drive ("C:") and the root are never missing.
        if (bare.empty() || bare.back() == ':') break;
        if (os::IsFolder(HostPath(bare))) break;
        missing = bare;
        folder = FolderOf(bare);
    }
    return missing;
}

std::string FileFailureNote(int code, std::string_view path) {
    if (code == os::kErrDiskFull) return " - na disku došlo místo"_cp;
    if (code == os::kErrOutsidePlaces) {
        std::string note = " - "_cp + ShownPath(path) + " leží mimo složky stanice, nic se nezapíše"_cp;
        if (const std::string line = UnmappedPlaceLine(path); !line.empty())
            note += "; jinam ho pošle řádek drives.map '"_cp + line + "'";
        return note;
    }
    if (code != os::kErrPathNotFound && code != os::kErrFileNotFound) return {};
    const std::string folder = MissingFolderOf(path);
    return folder.empty() ? std::string() : " - neexistuje složka "_cp + ShownPath(folder);
}

std::string FileFailureText(int code, std::string_view doing, std::string_view path) {
    return "Chyba "_cp + IntToStrWidth(code, 3) + std::string(doing) + std::string(path) + FileFailureNote(code, path);
}

std::string OutputWriteFailure(int code, std::string_view file, std::string_view notMade) {
    return "Chyba "_cp + std::to_string(code) + " při zápisu souboru "_cp + std::string(file) +
           FileFailureNote(code, file) + std::string(notMade);
}

std::string FileNotWrittenText(int code, std::string_view path) {
    return "Soubor "_cp + std::string(path) + " nelze zapsat, chyba "_cp + std::to_string(code) +
           FileFailureNote(code, path);
}

std::string FileFailureCause(int code, std::string_view path) {
    if (code == os::kErrPathNotFound || code == os::kErrFileNotFound) {
        if (const std::string folder = MissingFolderOf(path); !folder.empty())
            return "folder missing " + HostPath(folder);
    }
    if (code == os::kErrDiskFull) return "disk full " + HostFolderOf(HostPath(path));
    return std::to_string(code) + " " + HostPath(path);
}

void TellFileFailure(int code, std::string_view path, std::string_view text) {
    TellOnce(FileFailureCause(code, path), text);
}

std::optional<std::int64_t> FileSizeTold(std::string_view path) {
    const std::int64_t size = FileSizeRetry(path);
    if (size >= 0) return size;
    if (size == -os::kErrFileNotFound) return 0;
    // A file held too long by another station was told by the wait.
    if (size != -os::kErrSharingViolation) {
        const int code = static_cast<int>(-size);
        TellFileFailure(code, path, FileFailureText(code, " při otevírání "_cp, path));
    }
    return std::nullopt;
}

bool DrivePresent(char letter) {
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    return upper >= 'A' && upper <= 'Z' && DriveLetters().find(upper) != std::string::npos;
}

std::int64_t DriveFreeSpace(std::string_view path) {
    std::int64_t bytes = 0;
    int rc = os::FreeSpace(HostPath(path), bytes);
    return rc ? -rc : bytes;
}

std::array<std::int16_t, 5> SplitTagDigits(std::int32_t n) {
    std::string s = FormatMask("@@@@@@@@@@-", Real48(n));
    auto num = [&](std::size_t at, std::size_t len) {
        return static_cast<std::int16_t>(StrToIntLoose(std::string_view(s).substr(at, len)));
    };
    return {num(9, 1), num(8, 1), num(7, 1), num(5, 2), num(3, 2)};
}

int WriteWholeFile(std::string_view path, std::string_view content) {
    return os::WriteFileReplacing(HostPath(path), content);
}

int WriteFilesOfFolder(std::string_view folder, const std::vector<std::string>& names,
                       const std::function<std::string_view(const std::string& name)>& content,
                       std::vector<std::string>& failed) {
    failed.clear();
    if (names.empty()) return os::kErrNone;
    std::string path(folder);
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    const std::string host = HostPath(path);
    const os::NameRules& rules = ProgramNameRules();
    // The names on disk by their comparison key, the first in byte order
    // for a key that several share (as a single file's mapping picks).
    std::vector<os::FolderEntry> entries;
    std::unordered_map<std::string, std::string> byKey;
    std::unordered_set<std::string> onDisk;
    if (os::ListFolder(host, entries) == os::kErrNone)
        for (const os::FolderEntry& e : entries) {
            onDisk.insert(e.name);
            auto [it, first] = byKey.try_emplace(rules.fold(rules.from_disk(e.name)), e.name);
            if (!first && e.name < it->second) it->second = e.name;
        }
    int first = os::kErrNone;
    for (const std::string& name : names) {
        std::string disk = rules.to_disk(name);
        if (!onDisk.contains(disk))
            if (auto it = byKey.find(rules.fold(name)); it != byKey.end()) disk = it->second;
        if (int rc = os::WriteFileReplacing(host + "/" + disk, content(name), os::FolderSync::Later)) {
            failed.push_back(name);
            if (first == os::kErrNone) first = rc;
        }
    }
    // The names of the files that were written are made lasting all the same.
    const int synced = failed.size() == names.size() ? os::kErrNone : os::MakeLasting(host);
    return first != os::kErrNone ? first : synced;
}

namespace {

// The whole records of `recordSize` bytes at the start of a file (every
// byte of it for records of 1) read into the memory `place` gives for
// them; no more is read than `place` was asked for.
int ReadRecordsInto(std::string_view path, std::size_t recordSize, const std::function<char*(std::size_t bytes)>& place,
                    std::size_t& got) {
    got = 0;
    os::File file;
    std::int64_t size = 0;
    int rc = file.Open(HostPath(path), os::OpenMode::Read);
    if (rc == os::kErrNone) rc = file.SizeAtOpen(size);
    if (rc != os::kErrNone) return rc;
    const auto whole = static_cast<std::size_t>(std::max<std::int64_t>(size, 0));
    const std::size_t bytes = recordSize == 0 ? 0 : whole / recordSize * recordSize;
    char* to = place(bytes);
    return to ? file.ReadAt(0, to, bytes, got) : os::kErrNone;
}

}  // namespace

int ReadWholeInto(std::string_view path, const std::function<char*(std::size_t bytes)>& place, std::size_t& got) {
    return ReadRecordsInto(path, 1, place, got);
}

int ReadWholeRecords(std::string_view path, std::size_t recordSize, const std::function<char*(std::size_t bytes)>& place,
                     std::size_t& got) {
    return ReadRecordsInto(path, recordSize, place, got);
}

namespace {

// The whole file into `content` (a std::string or an os::ReadBuffer), as
// large as the file was at the open; a file cut meanwhile reads as what it
// was cut to, one grown meanwhile as it was at the open.
template <class Buffer>
int ReadWholeFileInto(std::string_view path, Buffer& content, std::int64_t limit) {
    content.clear();
    os::File file;
    std::int64_t size = 0;
    int rc = file.Open(HostPath(path), os::OpenMode::Read);
    if (rc == os::kErrNone) rc = file.SizeAtOpen(size);
    if (rc != os::kErrNone) return rc;
    if (size > limit) return kFileTooLarge;
    const auto bytes = static_cast<std::size_t>(std::max<std::int64_t>(size, 0));
    if constexpr (std::is_same_v<Buffer, std::string>) os::ReserveLarge(content, bytes);
    content.resize(bytes);
    std::size_t got = 0;
    rc = file.ReadAt(0, content.data(), content.size(), got);
    content.resize(got);
    return rc;
}

}  // namespace

int ReadWholeFile(std::string_view path, std::string& content, std::int64_t limit) {
    return ReadWholeFileInto(path, content, limit);
}

int ReadWholeFile(std::string_view path, os::ReadBuffer& content, std::int64_t limit) {
    return ReadWholeFileInto(path, content, limit);
}

}  // namespace zido
