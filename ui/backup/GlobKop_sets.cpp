#include "ui/backup/GlobKop_sets.h"

#include <algorithm>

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
