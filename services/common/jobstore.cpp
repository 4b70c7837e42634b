#include "services/common/jobstore.h"

#include <array>
#include <cstring>
#include <set>

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

using Image = std::array<tJobEntry, kJobEntries>;
static_assert(sizeof(Image) == kJobFileSize);

JobReadMode g_mode = JobReadMode::ReadOnceThenKeep;
Image g_image{};
// Damaged files already reported, so that a file read at every call is
// reported once per run.
std::set<std::string> g_reported;

constexpr std::string_view kFileName = "master.job";

std::string Key8(std::string_view key) { return std::string(key.substr(0, 8)); }

// The station copy: the working folder's file, or the data folder's when the
// working folder has none of at least 2 bytes.
std::string StationCopy() {
    std::string local(kFileName);
    return FileSizeRetry(local) >= 2 ? local : DataPath(kFileName);
}

// The message of a failed open or write, in the form the program prints,
// told once per action (a folder gone fails every file of it).
void ReportError(int code, const std::string& path) {
    TellFileFailure(code, path,
                    "Uz: " + Settings().UserCode + " Soub: Master.job err " + FormatNum("######", Real48(code)) +
                        FileFailureNote(code, path));
}

void ReportDamaged(const std::string& path, std::int64_t size) {
    if (!g_reported.insert(path).second) return;
    ShowMessage("Soubor "_cp + path + " je poškozen: má "_cp + std::to_string(size) +
                " bajtů místo 3600; nastavení v něm zůstávají beze změny."_cp);
}

// The shared copy of the data folder is rewritten under a write lock, so that
// two stations changing different keys at the same moment both keep their
// change. Files of the working folder are not locked (the lock call decides).
enum class Loaded { Missing, Whole, Old, Damaged, Failed };

std::string_view Bytes(const Image& image) {
    return std::string_view(reinterpret_cast<const char*>(image.data()), sizeof(Image));
}

// Reads the file into the image. An old file of 1,818 bytes is extended with
// free entries in memory (Old: the caller writes it back as 3,600 bytes). A
// file of another size is read as far as its whole entries go and reported;
// it is never written.
Loaded Load(const std::string& path, Image& image, int& error) {
    image = Image{};
    error = 0;
    std::int64_t size = FileSizeRetry(path);
    if (size == -os::kErrFileNotFound || (size >= 0 && size < 2)) return Loaded::Missing;
    if (size < 0) {
        error = static_cast<int>(-size);
        return Loaded::Failed;
    }
    os::File f;
    if ((error = f.Open(HostPath(path), os::OpenMode::Read))) return Loaded::Failed;
    std::size_t whole = static_cast<std::size_t>(std::min<std::int64_t>(size, kJobFileSize)) / sizeof(tJobEntry);
    std::size_t got = 0;
    if ((error = f.ReadAt(0, image.data(), whole * sizeof(tJobEntry), got))) return Loaded::Failed;
    std::memset(reinterpret_cast<char*>(image.data()) + got, 0, sizeof(Image) - got);
    f.Close();
    if (size == kJobFileSize) return Loaded::Whole;
    if (size == kJobOldFileSize) return Loaded::Old;
    ReportDamaged(path, size);
    return Loaded::Damaged;
}

// Reading: an old file is converted on disk at once.
void LoadForReading(const std::string& path, Image& image) {
    int error = 0;
    if (Load(path, image, error) != Loaded::Old) return;
    ScopedDataLock lock(path, "W");
    // Read again under the lock: another station may have converted or
    // changed the file meanwhile.
    if (Load(path, image, error) == Loaded::Old)
        if (int rc = WriteWholeFile(path, Bytes(image))) ReportError(rc, path);
}

std::string Find(const Image& image, std::string_view key) {
    std::string k = Key8(key);
    for (const tJobEntry& e : image)
        if (e.key.size() > 0 && e.key.view() == k) return CutBlanksRight(e.value.view());
    return {};
}

// Applies the change to the image; true when something changed.
bool Apply(Image& image, std::string_view key, std::string_view value, const std::string& path) {
    std::string k = Key8(key);
    for (tJobEntry& e : image) {
        if (e.key.size() == 0 || e.key.view() != k) continue;
        if (value.empty()) {
            e.key.len = 0;
        } else {
            if (e.value.view() == value.substr(0, 8)) return false;
            e.value = value.substr(0, 8);
        }
        return true;
    }
    if (value.empty()) return false;
    for (tJobEntry& e : image) {
        if (e.key.size() != 0) continue;
        e.key = k;
        e.value = CutBlanksRight(value);
        return true;
    }
    // All 200 entries are in use: the key cannot be added. Said, not dropped silently.
    ShowMessage("Soubor "_cp + path + " je plný, údaj "_cp + k + " nelze uložit."_cp);
    return false;
}

// The read-modify-write of JobSet and JobSetIn, under the rewrite lock: 0
// when the file holds the value afterwards, else the code of the failure,
// which is reported here.
int Store(const std::string& path, Image& image, std::string_view key, std::string_view value) {
    std::string v = CutBlanks(value).empty() ? std::string() : std::string(value);
    ScopedDataLock lock(path, "W");
    int error = 0;
    Loaded loaded = Load(path, image, error);
    if (loaded == Loaded::Failed) ReportError(error, path);
    if (loaded == Loaded::Failed) return error;
    if (loaded == Loaded::Damaged) return os::kErrInvalidData;
    bool changed = Apply(image, key, v, path);
    // A full file could not take the key (said by Apply).
    if (!v.empty() && Find(image, key).empty()) return os::kErrInvalidData;
    if (!changed && loaded != Loaded::Old) return 0;
    if (int rc = WriteWholeFile(path, Bytes(image))) {
        ReportError(rc, path);
        return rc;
    }
    return 0;
}

}  // namespace

JobReadMode GetJobReadMode() { return g_mode; }
void SetJobReadMode(JobReadMode mode) { g_mode = mode; }

std::string JobGet(std::string_view key) {
    if (g_mode != JobReadMode::KeepImage) {
        if (g_mode == JobReadMode::ReadOnceThenKeep) g_mode = JobReadMode::KeepImage;
        LoadForReading(StationCopy(), g_image);
    }
    return Find(g_image, key);
}

void JobSet(std::string_view key, std::string_view value) { Store(StationCopy(), g_image, key, value); }

std::string JobGetIn(std::string_view folder, std::string_view key) {
    Image image;
    LoadForReading(std::string(folder) + std::string(kFileName), image);
    return Find(image, key);
}

int JobSetIn(std::string_view folder, std::string_view key, std::string_view value) {
    Image image;
    return Store(std::string(folder) + std::string(kFileName), image, key, value);
}

int JobImageChangedIn(std::string_view folder, std::string_view key,
                      const std::function<std::string(const std::string&)>& value, std::string& bytes) {
    const std::string path = std::string(folder) + std::string(kFileName);
    Image image;
    int error = 0;
    const Loaded loaded = Load(path, image, error);
    if (loaded == Loaded::Failed) {
        ReportError(error, path);
        return error;
    }
    if (loaded == Loaded::Damaged) return os::kErrInvalidData;  // reported by Load
    const std::string now = Find(image, key);
    const std::string next = value(now);
    const std::string v = CutBlanks(next).empty() ? std::string() : next;
    Apply(image, key, v, path);
    // A full file could not take the key (said by Apply).
    if (!v.empty() && Find(image, key).empty()) return os::kErrInvalidData;
    bytes.assign(Bytes(image));
    return 0;
}

void ResetJobStore() {
    g_mode = JobReadMode::ReadOnceThenKeep;
    g_image = Image{};
    g_reported.clear();
}

}  // namespace zido
