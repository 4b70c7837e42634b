#include "services/common/paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "services/codepage.h"
#include "services/common/fatal.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// The folders read once per run; empty optional = not read yet.
std::optional<std::string> g_dataFolder;
std::optional<std::string> g_progFolder;
std::optional<os::PathMap> g_pathMap;
// Bumped whenever a folder above is read or forgotten: the places of the
// write gate are made anew then.
unsigned g_foldersRead = 0;

// A folder is used whole, however long: a folder cut short would name
// another folder, and names put after it would become other names.
std::string AsFolder(std::string line) {
    if (!line.empty() && line.back() != '\\') line += '\\';
    return line;
}

// Reads the first line; the Windows error code of the open or the read,
// 0 when read.
int FirstLine(std::string_view file, std::string& line);

bool HasControlCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The folder named by an address file ("data.adr", "data" + n + ".adr",
// "prog.adr"), ending in '\'. Only a missing file means none (the working
// folder): a file that cannot be read, or whose line is no folder (control
// characters of a damaged file), ends the program, since every file it
// created or locked would then be in another folder than the other
// stations' ones. The message names the folder as `unknown` ('datová složka')
// and `usable` ('datovou složku') say.
std::string FolderFromAddress(const std::string& addressFile, std::string_view unknown, std::string_view usable) {
    std::string line;
    int rc = FirstLine(addressFile, line);
    if (rc == os::kErrFileNotFound) return {};
    if (rc)
        FatalExit("Soubor "_cp + addressFile + " nelze přečíst (chyba "_cp + std::to_string(rc) + "), "_cp +
                  std::string(unknown) + " není známa. Program končí."_cp);
    if (HasControlCharacters(line))
        FatalExit("Soubor "_cp + addressFile + " neobsahuje použitelnou "_cp + std::string(usable) + " ('"_cp + line +
                  "'). Program končí."_cp);
    return AsFolder(std::move(line));
}

// Steps shared by DataPath and DataPathN: the leading '\', the literal '='
// path and the redirection file. Gives the result when one of them decides.
std::optional<std::string> Redirected(std::string_view& name) {
    if (name.empty()) return std::nullopt;
    if (name.front() == '\\') name.remove_prefix(1);
    if (!name.empty() && name.front() == '=') return std::string(name.substr(1));
    if (name.empty()) return std::nullopt;
    // Asked at every call: the file's absence costs no opening.
    const std::string redirection = "^" + std::string(name);
    if (!os::ExistingPath(redirection, ProgramNameRules(), StationPathMap())) return std::nullopt;
    std::string target = ReadFirstLine(redirection);
    if (!target.empty()) return target + std::string(name);
    return std::nullopt;
}

void ReportSharing(int code, std::string_view file) {
    if (code == os::kErrSharingViolation)
        ShowMessage("Err" + FormatNum("##### ", Real48(code)) + std::string(file));
}

}  // namespace

std::string DataPath(std::string_view name) {
    if (auto r = Redirected(name)) return *r;
    if (!g_dataFolder) {
        g_dataFolder = FolderFromAddress("data.adr", "datová složka"_cp, "datovou složku"_cp);
        ++g_foldersRead;
    }
    return *g_dataFolder + std::string(name);
}

std::string DataPathN(std::string_view book, std::string_view name) {
    if (auto r = Redirected(name)) return *r;
    return FolderFromAddress("data" + std::string(book) + ".adr", "datová složka"_cp, "datovou složku"_cp) + std::string(name);
}

std::string ProgPath(std::string_view name) {
    if (!name.empty() && name.front() == '\\') name.remove_prefix(1);
    if (!g_progFolder) {
        g_progFolder = FolderFromAddress("prog.adr", "programová složka"_cp, "programovou složku"_cp);
        ++g_foldersRead;
    }
    return *g_progFolder + std::string(name);
}

namespace {

int FirstLine(std::string_view file, std::string& line) {
    line.clear();
    os::File f;
    if (int rc = f.Open(HostPath(file), os::OpenMode::Read)) return rc;
    char chunk[512];
    std::int64_t offset = 0;
    for (;;) {
        std::size_t got = 0;
        if (int rc = f.ReadAt(offset, chunk, sizeof chunk, got)) {
            line.clear();
            return rc;
        }
        std::string_view part(chunk, got);
        std::size_t end = part.find_first_of("\r\n");
        line.append(part.substr(0, end));
        if (end != std::string_view::npos || got < sizeof chunk) break;
        offset += static_cast<std::int64_t>(got);
    }
    if (int rc = f.Close()) {
        line.clear();
        return rc;
    }
    return 0;
}

}  // namespace

std::string ReadFirstLine(std::string_view file) {
    std::string line;
    if (int rc = FirstLine(file, line)) {
        ReportSharing(rc, file);
        return {};
    }
    return line;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.front() == '=') return false;
    return name.find_first_of("\\/:") == std::string_view::npos && !HasControlCharacters(name);
}

Result<std::string> CheckedDataPath(std::string_view name) {
    std::string_view rest = name;
    if (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
    bool fits = !rest.empty() && rest.front() != '=' && rest.front() != '\\' && rest.front() != '/' &&
                rest.find(':') == std::string_view::npos && !HasControlCharacters(rest);
    // Every name of a path below the data folder must be a name of its own:
    // '.' and '..' lead elsewhere.
    for (std::size_t pos = 0; fits && pos <= rest.size();) {
        std::size_t end = rest.find_first_of("\\/", pos);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view part = rest.substr(pos, end - pos);
        fits = part != "." && part != "..";
        pos = end + 1;
    }
    if (!fits)
        return Status::Failed("Název souboru '"_cp + std::string(name) +
                              "' nelze použít, vede mimo datovou složku"_cp, os::kErrInvalidName);
    return DataPath(name);
}

const os::NameRules& ProgramNameRules() {
    static const os::NameRules rules{&Cp1250ToUtf8, &Utf8ToCp1250, &UpperCz};
    return rules;
}

const os::PathMap& StationPathMap() {
    if (!g_pathMap) {
        g_pathMap = os::LoadPathMap("drives.map", ProgramNameRules());
        ++g_foldersRead;
    }
    return *g_pathMap;
}

bool DrivePathMapped(std::string_view path) {
    return os::DrivePathMapped(path, ProgramNameRules(), StationPathMap());
}

int AddPathMapLine(std::string_view prefix, std::string_view hostFolder) {
    std::string text;
    const int rc = ReadWholeFile("drives.map", text);
    if (rc != 0 && FileSizeRetry("drives.map") >= 0) return rc;
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += Cp1250ToUtf8(prefix) + " " + std::string(hostFolder) + "\n";
    if (const int written = WriteWholeFile("drives.map", text)) return written;
    g_pathMap.reset();
    ++g_foldersRead;
    return 0;
}

int WriteOwnDrives(const std::string& at, const std::string& work, std::string_view letters) {
    namespace fs = std::filesystem;
    std::string text = "# The station's own drives: nothing is written outside its folder.\n";
    std::vector<std::pair<std::string, std::string>> lines;  // prefix, folder
    for (const char letter : letters)
        lines.emplace_back(std::string(1, letter) + ":",
                           std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))));
    // The root folders the program writes to by itself (the DBF exports).
    for (const std::string_view root : {std::string_view("ORBENA3W")})
        lines.emplace_back("\\" + std::string(root) + "\\", std::string(root));
    for (const auto& [prefix, folder] : lines) {
        const std::string made = (fs::path(at) / folder).string();
        if (const int rc = os::MakeFolder(made); rc != 0 && rc != os::kErrAlreadyExists) return rc;
        // A file of that name is no folder to stand for a drive.
        if (!os::IsFolder(made)) return os::kErrAlreadyExists;
        text += prefix + "  " + (fs::path(work) / folder).string() + "\n";
    }
    if (const int rc = os::WriteFileReplacing((fs::path(at) / "drives.map").string(), text)) return rc;
    g_pathMap.reset();
    ++g_foldersRead;
    return 0;
}

std::string HostPath(std::string_view path) { return os::MapPath(path, ProgramNameRules(), StationPathMap()); }

std::optional<std::string> SpelledHostPath(std::string_view path) {
    return os::SpelledPath(path, ProgramNameRules(), StationPathMap());
}

std::string ShownPath(std::string_view path) {
    const std::string host = HostPath(path);
    std::error_code ec;
    std::filesystem::path whole = std::filesystem::absolute(host, ec);
    if (ec) whole = host;
    std::string shown = whole.lexically_normal().string();
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    return Utf8ToCp1250(shown);
}

void ResetFolderCaches() {
    g_dataFolder.reset();
    g_progFolder.reset();
    g_pathMap.reset();
    ++g_foldersRead;
}

namespace {

// The folder an address file names, as far as it can be read, without a
// word: the gate asks before the program may have read the file itself,
// and tells nothing.
std::string QuietFolder(const std::optional<std::string>& read, std::string_view addressFile) {
    if (read) return *read;
    std::string line;
    if (FirstLine(addressFile, line) || HasControlCharacters(line)) return {};
    return AsFolder(std::move(line));
}

// The places the station writes to: its working folder (the current one),
// its data and program folders, every folder of its "drives.map" and the
// system's folder for temporary files; made anew when one of them moves.
// Each thread keeps its own, so that one never reads what another makes.
const std::vector<std::string>& StationWritePlaces() {
    thread_local std::vector<std::string> places;
    thread_local std::string madeIn;
    thread_local unsigned madeAt = ~0u;
    std::string here = os::CurrentFolder();
    const os::PathMap& map = StationPathMap();
    if (here == madeIn && madeAt == g_foldersRead) return places;
    places.clear();
    places.push_back(here);
    for (const std::string& folder : {QuietFolder(g_dataFolder, "data.adr"), QuietFolder(g_progFolder, "prog.adr")})
        if (!folder.empty()) places.push_back(HostPath(folder));
    for (const os::PathMapEntry& line : map) places.push_back(line.host);
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (!ec) places.push_back(temp.string());
    madeIn = std::move(here);
    madeAt = g_foldersRead;
    return places;
}

const bool g_gated = (os::GateWrites(&StationWritePlaces), true);

}  // namespace

std::string UnmappedPlaceLine(std::string_view path) {
    std::string prefix;
    std::string folder;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        prefix = {static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))), ':'};
        folder = std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(path[0]))));
    } else if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
        std::string_view rest = path.substr(1);
        folder = std::string(rest.substr(0, rest.find_first_of("\\/")));
        if (folder.empty() || folder == "." || folder == "..") return {};
        prefix = "\\" + folder + "\\";
    } else {
        return {};
    }
    if (DrivePathMapped(path) && prefix.size() == 2) return {};
    std::string work = os::CurrentFolder();
    if (work.size() > 1 && work.back() == '/') work.pop_back();
    return prefix + "  " + Utf8ToCp1250(work + "/") + folder;
}

}  // namespace zido
