#include "services/common/paths.h"

#include <optional>

#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "services/codepage.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

namespace {

constexpr std::size_t kAddressLine = 80;

// The folders read once per run; empty optional = not read yet.
std::optional<std::string> g_dataFolder;
std::optional<std::string> g_progFolder;
std::optional<os::PathMap> g_pathMap;

// The first line of an address file as a folder: cut to 80 characters and
// ending in '\' unless empty.
std::string FolderFrom(std::string_view addressFile) {
    std::string line = ReadFirstLine(addressFile).substr(0, kAddressLine);
    if (!line.empty() && line.back() != '\\') line += '\\';
    return line;
}

// Steps shared by DataPath and DataPathN: the leading '\', the literal '='
// path and the redirection file. Gives the result when one of them decides.
std::optional<std::string> Redirected(std::string_view& name) {
    if (name.empty()) return std::nullopt;
    if (name.front() == '\\') name.remove_prefix(1);
    if (!name.empty() && name.front() == '=') return std::string(name.substr(1));
    if (name.empty()) return std::nullopt;
    std::string target = ReadFirstLine("^" + std::string(name)).substr(0, kAddressLine);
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
    if (!g_dataFolder) g_dataFolder = FolderFrom("data.adr");
    return *g_dataFolder + std::string(name);
}

std::string DataPathN(std::string_view book, std::string_view name) {
    if (auto r = Redirected(name)) return *r;
    return FolderFrom("data" + std::string(book) + ".adr") + std::string(name);
}

std::string ProgPath(std::string_view name) {
    if (!name.empty() && name.front() == '\\') name.remove_prefix(1);
    if (!g_progFolder) g_progFolder = FolderFrom("prog.adr");
    return *g_progFolder + std::string(name);
}

std::string ReadFirstLine(std::string_view file) {
    os::File f;
    if (int rc = f.Open(HostPath(file), os::OpenMode::Read)) {
        ReportSharing(rc, file);
        return {};
    }
    std::string line;
    char chunk[512];
    std::int64_t offset = 0;
    for (;;) {
        std::size_t got = 0;
        if (int rc = f.ReadAt(offset, chunk, sizeof chunk, got)) {
            ReportSharing(rc, file);
            return {};
        }
        std::string_view part(chunk, got);
        std::size_t end = part.find_first_of("\r\n");
        line.append(part.substr(0, end));
        if (end != std::string_view::npos || got < sizeof chunk) break;
        offset += static_cast<std::int64_t>(got);
    }
    if (int rc = f.Close()) {
        ReportSharing(rc, file);
        return {};
    }
    return line;
}

const os::NameRules& ProgramNameRules() {
    static const os::NameRules rules{&Cp1250ToUtf8, &Utf8ToCp1250, &UpperCz};
    return rules;
}

const os::PathMap& StationPathMap() {
    if (!g_pathMap) g_pathMap = os::LoadPathMap("drives.map", ProgramNameRules());
    return *g_pathMap;
}

std::string HostPath(std::string_view path) { return os::MapPath(path, ProgramNameRules(), StationPathMap()); }

void ResetFolderCaches() {
    g_dataFolder.reset();
    g_progFolder.reset();
    g_pathMap.reset();
}

}  // namespace zido
