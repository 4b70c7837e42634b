#include "platform/os/tree.h"
#include "ui/backup/GlobKop_sets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

std::string_view AfterFirstBackslash(std::string_view text) {
    std::size_t at = text.find('\\');
    return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}

}  // namespace

std::string RelativeDataFolder(std::string_view dataFolder) {
    return std::string(AfterFirstBackslash(AfterFirstBackslash(dataFolder)));
}

std::string SetRoot(char drive, std::string_view relativeFolder, std::string_view set) {
    std::string r(1, drive);
    r += ":\\or3\\";
    r += relativeFolder;
    r += set;
    r += '\\';
    return r;
}

std::string CopyNumberText(int number) { return FormatMask("@@@", Real48(number)); }

std::string CopyFolder(std::string_view setRoot, int number) {
    return std::string(setRoot) + "kopie." + CopyNumberText(number) + "\\";
}

int NextCopyNumber(std::string_view setRoot) {
    int n = StrToIntLoose(ReadFirstLine(std::string(setRoot) + std::string(kCopyNumberFile))) + 1;
    return n > kCopyFolders || n < 1 ? 1 : n;
}

namespace {

// A folder of the set root as a path of this machine, without its last '/'.
std::string HostFolder(std::string_view programFolder) {
    std::string host = HostPath(programFolder);
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return host;
}

constexpr std::string_view kNewPrefix = ".nova.";
constexpr std::string_view kReplacedPrefix = ".stara.";

std::string CopyFolderName(int number) { return "kopie." + CopyNumberText(number); }

std::string ReplacedCopyFolder(std::string_view setRoot, int number) {
    return std::string(setRoot) + std::string(kReplacedPrefix) + CopyFolderName(number) + "\\";
}

}  // namespace

std::string NewCopyFolder(std::string_view setRoot, int number) {
    return std::string(setRoot) + std::string(kNewPrefix) + CopyFolderName(number) + "\\";
}

bool IsBackupPlace(std::string_view folderName) { return !folderName.empty() && folderName[0] == '.'; }

int SwapInCopy(std::string_view setRoot, int number) {
    const std::string made = HostFolder(NewCopyFolder(setRoot, number));
    const std::string place = HostFolder(CopyFolder(setRoot, number));
    const std::string replaced = HostFolder(ReplacedCopyFolder(setRoot, number));
    std::error_code ec;
    os::RemoveTree(replaced, ec);
    const bool earlier = os::Exists(place);
    if (earlier)
        if (int rc = os::RenameFile(place, replaced)) return rc;
    // On a failure the earlier copy goes back to its place.
    if (int rc = os::RenameFile(made, place)) {
        if (earlier) os::RenameFile(replaced, place);
        return rc;
    }
    // The earlier copy is removed only once the new one's place lasts.
    if (int rc = os::MakeLasting(HostFolder(setRoot))) {
        os::RenameFile(place, made);
        if (earlier) os::RenameFile(replaced, place);
        return rc;
    }
    os::RemoveTree(replaced, ec);
    return 0;
}

void SettleCopyFolders(std::string_view setRoot) {
    const std::string root = HostFolder(setRoot);
    std::vector<os::FolderEntry> entries;
    if (os::ListFolder(root, entries)) return;
    std::error_code ec;
    for (const os::FolderEntry& e : entries) {
        if (!e.folder) continue;
        const std::string path = root + "/" + e.name;
        if (e.name.starts_with(kNewPrefix)) {
            os::RemoveTree(path, ec);
        } else if (e.name.starts_with(kReplacedPrefix)) {
            const std::string place = root + "/" + e.name.substr(kReplacedPrefix.size());
            if (os::Exists(place) || os::RenameFile(path, place)) os::RemoveTree(path, ec);
        }
    }
}

namespace {

// The table of the CRC-32 of the files of a copy (the polynomial of zip).
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

constexpr std::size_t kSumBlock = 1 << 16;
constexpr std::string_view kListEnd = "= ";

}  // namespace

int NoteFile(std::string_view path, NotedFile& noted) {
    os::File in;
    if (int rc = in.Open(HostPath(path), os::OpenMode::Read)) return rc;
    const auto& table = CrcTable();
    std::string block(kSumBlock, '\0');
    std::uint32_t crc = 0xFFFFFFFFu;
    std::int64_t offset = 0;
    for (;;) {
        std::size_t got = 0;
        if (int rc = in.ReadAt(offset, block.data(), block.size(), got)) return rc;
        if (got == 0) break;
        for (std::size_t i = 0; i < got; ++i) crc = table[(crc ^ static_cast<unsigned char>(block[i])) & 0xFF] ^ (crc >> 8);
        offset += static_cast<std::int64_t>(got);
    }
    noted.size = offset;
    noted.sum = crc ^ 0xFFFFFFFFu;
    return 0;
}

// A line of the list: the size, the sum in eight hexadecimal digits and the
// name, separated by one blank; the last line is "= " and the number of
// files, so that a list cut short is known.
std::string CopyListText(const std::vector<NotedFile>& files) {
    std::string text;
    char sum[9];
    for (const NotedFile& f : files) {
        std::snprintf(sum, sizeof sum, "%08X", static_cast<unsigned>(f.sum));
        text += std::to_string(f.size) + " " + sum + " " + f.name + "\r\n";
    }
    return text + std::string(kListEnd) + std::to_string(files.size()) + "\r\n";
}

bool ParseCopyList(std::string_view text, std::vector<NotedFile>& files) {
    files.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // Every line the backup writes ends.
        if (end == std::string_view::npos) return false;
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        if (line.starts_with(kListEnd))
            return pos == text.size() && line.substr(kListEnd.size()) == std::to_string(files.size());
        const std::size_t blank1 = line.find(' ');
        const std::size_t blank2 = blank1 == std::string_view::npos ? blank1 : line.find(' ', blank1 + 1);
        if (blank2 == std::string_view::npos || blank1 == 0 || blank2 != blank1 + 9 || blank2 + 1 >= line.size())
            return false;
        const std::string_view size = line.substr(0, blank1), sum = line.substr(blank1 + 1, 8);
        NotedFile f;
        for (char c : size) {
            if (c < '0' || c > '9' || f.size > (INT64_MAX - 9) / 10) return false;
            f.size = f.size * 10 + (c - '0');
        }
        for (char c : sum) {
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return false;
            f.sum = (f.sum << 4) | static_cast<std::uint32_t>(digit);
        }
        f.name = std::string(line.substr(blank2 + 1));
        files.push_back(std::move(f));
    }
    return false;
}

bool IsDisketteDrive(char drive) { return drive == 'A' || drive == 'B'; }

std::string DisketteLabelName(int number) { return "__ORBENA." + CopyNumberText(number); }

std::string DisketteErrorText(int code) {
    std::string digits;
    for (char c : FormatNum("####", Real48(code)))
        if (c != ' ') digits += c;
    return "V disketové mechanice došlo k chybě #"_cp + digits;
}

bool DisketteAskAgain(std::string_view message, std::string_view question) {
    BeepMessage(message);
    return AskYesNo(10, 10, question);
}

FreeSpaceFunction& DisketteFreeSpace() {
    static FreeSpaceFunction free = [](std::string_view root) { return DriveFreeSpace(root); };
    return free;
}

std::string CopyLabelLine(std::string_view series, char mark, std::string_view set, std::string_view note) {
    std::string line(series);
    line += ' ';
    line += mark;
    line += ' ';
    std::string padded(set.substr(0, std::min<std::size_t>(set.size(), 6)));
    padded.resize(6, ' ');
    line += padded;
    if (!note.empty()) {
        line += " | ";
        line += note;
    }
    return line;
}

std::string NoteOfLabel(std::string_view labelLine) {
    return labelLine.size() > 16 ? std::string(labelLine.substr(16)) : std::string();
}

bool IsLabelFile(std::string_view name) {
    return UpperCz(name.substr(0, std::min<std::size_t>(name.size(), 8))) == "__ORBENA";
}

bool IsOwnNote(std::string_view note) { return note.size() >= 8 && note.substr(4, 4) == kNoteProgram; }

std::vector<std::string> ReadMaskList(std::string_view listFile, bool& found) {
    std::vector<std::string> masks;
    os::File file;
    found = file.Open(HostPath(listFile), os::OpenMode::Read) == 0;
    if (!found) return masks;
    std::int64_t size = 0;
    file.Size(size);
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    if (file.ReadAt(0, text.data(), text.size(), got)) {
        found = false;
        return masks;
    }
    text.resize(got);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string mask = CutBlanks(std::string_view(text).substr(pos, end - pos));
        if (!mask.empty()) masks.push_back(std::move(mask));
        pos = end + 1;
    }
    return masks;
}

std::vector<std::string> ListSetFiles(const std::vector<std::string>& masks) {
    std::vector<std::string> names;
    for (const std::string& mask : masks) {
        for (std::string& name : ListFiles(DataPath(mask), kSetNameWidth + 1, kSetListMax)) {
            // The label a restore left in the data folder would take the
            // place of the new copy's or diskette's own label.
            if (IsLabelFile(name)) continue;
            if (names.size() >= static_cast<std::size_t>(kSetListMax)) return names;
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
        }
    }
    return names;
}

bool IsPackedCopy(const std::vector<std::string>& names) {
    std::string archive = UpperCz(kArchiveName);
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return UpperCz(n) == archive; });
}

}  // namespace zido
