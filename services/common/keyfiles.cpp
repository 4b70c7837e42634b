#include "services/common/keyfiles.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/scope_exit.h"

namespace zido {

namespace {

struct KeyValue {
    std::string key;    // as read or as first given to ParSet
    std::string upper;  // UpperCz of the key, compared at every look-up
    std::string value;  // empty: the key is deleted at the next write-back
    std::string loaded; // the value the file held when it was read (empty: none)
    bool set = false;   // changed by ParSet since the file was read
};

// One cached key file.
struct tSetReg {
    std::string name;    // UpperCz of the path with '\' between names: the cache key
    std::string path;    // the path as first given, used to read and write
    bool dirty = false;
    std::vector<KeyValue> keys;
    // A last line cut off without a line end and without its separators: kept
    // as it was and written back unchanged, again without a line end, so that
    // every later read finds it the same way.
    std::string brokenTail;
    // The Windows code of a read that failed for another reason than a
    // missing file; 0 when the file was read or is missing. Such a file is
    // never written over: what ParSet stores waits in `keys` until the file
    // can be read again and is then put on top of what the file holds.
    int readError = 0;
    // Why the changes could not be written was told, and nothing changed
    // since: a later write-back that fails the same way tells it no more.
    bool failureTold = false;
};

std::vector<std::unique_ptr<tSetReg>> g_cache;

int Find(const tSetReg& reg, const std::string& upperKey) {
    for (std::size_t i = 0; i < reg.keys.size(); ++i)
        if (reg.keys[i].upper == upperKey) return static_cast<int>(i);
    return -1;
}

// Adds a key at the last place, or over key 4000 when the file is full.
void Append(tSetReg& reg, std::string key, std::string upper, std::string value) {
    KeyValue kv{std::move(key), std::move(upper), std::move(value), {}, false};
    if (static_cast<int>(reg.keys.size()) < kMaxKeysPerFile) reg.keys.push_back(std::move(kv));
    else reg.keys.back() = std::move(kv);
}

// Whether a read tells the user about a cut-off last line: the first read
// of a file does, the read again at the write-back does not repeat it.
enum class Report { Tell, Quiet };

// Calls `key` for every line "key : value" of the text (the separators
// are the characters just before and just after the first ':', the value
// whole) and `broken` for a last line without a line end that
// lacks them: it was cut off.
template <class OnKey, class OnBroken>
void ForEachKeyLine(std::string_view text, const OnKey& key, const OnBroken& broken) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        bool ended = end != std::string_view::npos;
        if (!ended) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t colon = line.find(':');
        bool whole = colon != std::string_view::npos && colon >= 1 && colon + 1 < line.size();
        if (!ended && !whole && !line.empty()) {
            broken(line);
            continue;
        }
        if (colon == std::string_view::npos) continue;
        // The value is kept whole: a write-back never shortens a line that
        // this process did not change. Readers that take the first 64
        // characters cut it themselves (ParGet).
        key(std::string(line.substr(0, colon >= 1 ? colon - 1 : 0)),
            colon + 2 <= line.size() ? std::string(line.substr(colon + 2)) : std::string());
    }
}

void Parse(tSetReg& reg, std::string_view text, Report report) {
    ForEachKeyLine(
        text,
        [&reg](std::string key, std::string value) {
            std::string upper = UpperCz(key);
            std::string loaded = value;
            Append(reg, std::move(key), std::move(upper), std::move(value));
            // Key 4001 and later take the place of the last key.
            reg.keys.back().loaded = std::move(loaded);
        },
        [&reg, report](std::string_view line) {
            // Kept as it stands rather than read as a key.
            reg.brokenTail = std::string(line);
            if (report == Report::Tell)
                ShowMessage("Soubor "_cp + reg.path + " má neúplný poslední řádek '"_cp + reg.brokenTail +
                            "'; řádek zůstává v souboru beze změny."_cp);
        });
}

// Reads the file into the entry. Only a missing file (or folder) reads as
// empty; any other failure is kept in readError.
void ReadInto(tSetReg& reg, Report report) {
    std::string text;
    int rc = ReadWholeFile(reg.path, text);
    if (rc == os::kErrFileNotFound || rc == os::kErrPathNotFound) rc = 0;
    else if (rc == 0) Parse(reg, text, report);
    reg.readError = rc;
}

std::string ReadErrorText(const tSetReg& reg) {
    return "Soubor "_cp + reg.path + " nelze přečíst (chyba "_cp + std::to_string(reg.readError) + ")";
}

tSetReg& Load(std::string_view file, std::string name) {
    auto reg = std::make_unique<tSetReg>();
    reg->name = std::move(name);
    reg->path = std::string(file);
    ReadInto(*reg, Report::Tell);
    if (reg->readError)
        ShowMessage(ReadErrorText(*reg) + "; jeho nastavení se nepoužijí a soubor se nepřepíše."_cp);
    g_cache.push_back(std::move(reg));
    return *g_cache.back();
}

// What the write-back of a changed entry puts on disk: the file as it is
// now (another station or program may have written it since it was read),
// with this process's changes on top by one rule. A key this process did not
// set keeps the disk's value. A key it set gets its value only where the
// disk still holds what was read at load; where the disk's value changed
// meanwhile, the other writer's value stays. Of a file that could not be
// read at load nothing was seen, so every key set goes on top. Returns the
// read error of the file (0 when it was read or is missing); `changed` tells
// whether the merged content differs from the disk's.
int Merge(const tSetReg& reg, tSetReg& merged, bool& changed) {
    merged.name = reg.name;
    merged.path = reg.path;
    ReadInto(merged, Report::Quiet);
    changed = false;
    if (merged.readError) return merged.readError;
    for (const KeyValue& kv : reg.keys) {
        if (!kv.set) continue;
        const int i = Find(merged, kv.upper);
        const std::string disk = i < 0 ? std::string() : merged.keys[static_cast<std::size_t>(i)].value;
        if ((reg.readError == 0 && disk != kv.loaded) || disk == kv.value) continue;
        if (i >= 0) merged.keys[static_cast<std::size_t>(i)].value = kv.value;
        else Append(merged, kv.key, kv.upper, kv.value);
        changed = true;
    }
    return 0;
}

// The cache key of a path: 'par/okna2.par' and 'PAR\OKNA2.PAR' are one file.
std::string CacheName(std::string_view file) {
    std::string name = UpperCz(file);
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// The data folder, when the file lies in it and the folder is not there
// (moved away, its drive not connected); empty otherwise. The data folder
// is the company's, named by "data.adr": a write-back never makes it anew,
// which would leave the settings in an empty folder where the company was
// (and the program's next start working on that folder). The file's own
// folders below it are made as ever.
std::string GoneDataFolder(const tSetReg& reg) {
    const std::string data = DataPath("");
    if (data.empty()) return {};
    const std::string prefix = CacheName(data);
    if (reg.name.compare(0, prefix.size(), prefix) != 0) return {};
    return os::IsFolder(HostPath(data)) ? std::string() : data;
}

tSetReg& Entry(std::string_view file) {
    std::string name = CacheName(file);
    for (auto& reg : g_cache)
        if (reg->name == name) return *reg;
    if (static_cast<int>(g_cache.size()) >= kMaxCachedFiles) ParFlush();
    return Load(file, std::move(name));
}

std::string Content(const tSetReg& reg) {
    std::string out;
    for (const KeyValue& kv : reg.keys)
        if (!kv.value.empty()) out += kv.key + " : " + kv.value + "\r\n";
    if (!reg.brokenTail.empty()) out += reg.brokenTail;
    return out;
}

int Write(const tSetReg& reg) {
    std::string content = Content(reg);
    int rc = WriteWholeFile(reg.path, content);
    // A missing folder is created once and the write tried again; a folder
    // that cannot be created ends the attempts.
    if (rc == os::kErrPathNotFound) {
        ForceFolders(reg.path);
        rc = WriteWholeFile(reg.path, content);
    }
    return rc;
}

}  // namespace

std::string ParGet(std::string_view file, std::string_view key) {
    tSetReg& reg = Entry(file);
    int i = Find(reg, UpperCz(key));
    if (i < 0) return std::string();
    const KeyValue& kv = reg.keys[static_cast<std::size_t>(i)];
    return kv.set ? kv.value : kv.value.substr(0, kKeyValueWidth);
}

std::string ParGetWhole(std::string_view file, std::string_view key) {
    tSetReg& reg = Entry(file);
    int i = Find(reg, UpperCz(key));
    return i < 0 ? std::string() : reg.keys[static_cast<std::size_t>(i)].value;
}

void ParSet(std::string_view file, std::string_view key, std::string_view value) {
    tSetReg& reg = Entry(file);
    std::string upper = UpperCz(key);
    int i = Find(reg, upper);
    if (i < 0 || reg.keys[static_cast<std::size_t>(i)].value != value) reg.failureTold = false;
    if (i >= 0) reg.keys[static_cast<std::size_t>(i)].value = std::string(value);
    else Append(reg, std::string(key), std::move(upper), std::string(value));
    reg.keys[static_cast<std::size_t>(i >= 0 ? i : static_cast<int>(reg.keys.size()) - 1)].set = true;
    reg.dirty = true;
}

void ParLoad(std::string_view file) { Entry(file); }

int ParStartEmpty(std::string_view file) {
    const int rc = os::RemoveFile(HostPath(file));
    if (rc != os::kErrNone && rc != os::kErrFileNotFound && rc != os::kErrPathNotFound) return rc;
    tSetReg& reg = Entry(file);
    // Nothing was read and nothing is set: the write-back after the new
    // keys finds the file missing and writes them alone.
    reg.keys.clear();
    reg.brokenTail.clear();
    reg.readError = 0;
    reg.dirty = false;
    return 0;
}

// What a message of changes that could not be written adds: they are not
// lost, a later write-back (another command, the program's end) stores them.
constexpr std::string_view kKeptForLater =
    "; změny nastavení zatím nejsou zapsány, program je drží a zapíše je, jakmile to půjde."_cpv;

bool ParFlush() {
    std::vector<std::unique_ptr<tSetReg>> kept;
    for (auto& reg : g_cache) {
        if (!reg->dirty) continue;
        // The changes of a file are kept for a later write-back; why they
        // are not written is told once until they change again.
        const auto keep = [&](const std::function<void()>& tell) {
            if (!reg->failureTold) tell();
            reg->failureTold = true;
            kept.push_back(std::move(reg));
        };
        // Read now, the file of a folder that is gone would read empty and
        // every key set over a value read at load would be taken for one
        // another writer removed: nothing would be written, and nothing said.
        if (const std::string gone = GoneDataFolder(*reg); !gone.empty()) {
            keep([&] {
                ShowMessage("Soubor "_cp + ShownPath(reg->path) + " nelze zapsat, neexistuje složka "_cp +
                            ShownPath(gone) + std::string(kKeptForLater));
            });
            continue;
        }
        tSetReg merged;
        bool changed = false;
        if (Merge(*reg, merged, changed)) {
            keep([&] { ShowMessage(ReadErrorText(merged) + std::string(kKeptForLater)); });
            continue;
        }
        if (!changed) continue;
        if (int rc = Write(merged)) {
            keep([&] {
                TellFileFailure(rc, reg->path,
                                "Uz: " + Settings().UserCode + " Soub: " + reg->path + " err " +
                                    FormatNum("######", Real48(rc)) + FileFailureNote(rc, reg->path) +
                                    std::string(kKeptForLater));
            });
        }
    }
    g_cache = std::move(kept);
    return g_cache.empty();
}

namespace {

constexpr std::string_view kLookupPrefix = "Lookup.";

}  // namespace

std::string LookupHandoverName(int codeList) {
    return std::string(kLookupPrefix) + (codeList >= 0 && codeList < 10 ? "0" : "") + std::to_string(codeList);
}

void RegisterLookup(int codeList, std::function<void()> close) {
    if (codeList < 1 || codeList > 99) return;
    const std::string name = LookupHandoverName(codeList);
    Modules().Register(Handover<void()>{name}, std::move(close));
}

void CloseLookupsAndFlush() {
    CloseLookups();
    ParFlush();
}

void CloseLookups() {
    for (const std::string& name : Modules().NamesWithPrefix(kLookupPrefix)) {
        const int codeList = StrToIntLoose(name.substr(kLookupPrefix.size()));
        if (LookupState(codeList) != 1) continue;
        SetLookupState(codeList, -1);
        // Left closed also when its close fails, so that it opens anew.
        ScopeExit closed([codeList] { SetLookupState(codeList, 0); });
        if (const auto* close = Modules().Find(Handover<void()>{name})) (*close)();
    }
}

int KeyFileContentWith(std::string_view file, std::string_view key, std::string_view value, std::string& content) {
    tSetReg reg;
    reg.path = std::string(file);
    ReadInto(reg, Report::Quiet);
    if (reg.readError) return reg.readError;
    std::string upper = UpperCz(key);
    if (const int i = Find(reg, upper); i >= 0) reg.keys[static_cast<std::size_t>(i)].value = std::string(value);
    else Append(reg, std::string(key), std::move(upper), std::string(value));
    content = Content(reg);
    return 0;
}

int CachedKeyFiles() { return static_cast<int>(g_cache.size()); }

void ResetKeyFiles() { g_cache.clear(); }

int ReadKeyFileWhole(std::string_view file, std::vector<KeyFileEntry>& entries) {
    entries.clear();
    if (!os::Exists(HostPath(file))) return 0;
    std::string text;
    if (int rc = ReadWholeFile(file, text)) return rc;
    ForEachKeyLine(
        text, [&entries](std::string key, std::string value) { entries.push_back({std::move(key), std::move(value)}); },
        [](std::string_view) {});
    return 0;
}

int WriteKeyFileWhole(std::string_view file, const std::vector<KeyFileEntry>& entries) {
    std::string content;
    for (const KeyFileEntry& e : entries)
        if (!e.value.empty()) content += e.key + " : " + e.value + "\r\n";
    const std::string beside = std::string(file) + ".new";
    if (int rc = WriteWholeFile(beside, content)) return rc;
    return os::ReplaceFile(HostPath(beside), HostPath(file));
}

}  // namespace zido
