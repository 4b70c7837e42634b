#include "services/common/scramble.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

bool g_scramble_switch = false;

std::string& KeyStore() {
    static std::string key;
    return key;
}

// Files are transformed in blocks of this size, each scrambled on its own, so
// that files written by earlier versions read back the same.
constexpr std::size_t kFileBlock = 250;

unsigned char RotateRight(unsigned char x, int r) {
    return static_cast<unsigned char>((x >> r) | ((x << (8 - r)) & 0xFF));
}

unsigned char RotateLeft(unsigned char x, int r) {
    return static_cast<unsigned char>(((x << r) & 0xFF) | (x >> (8 - r)));
}

enum class Direction { kScramble, kUnscramble };

// The key position runs through the key and the rotation through 1..7, both
// from the start of every call.
void TransformInPlace(char* data, std::size_t n, std::string_view key, Direction direction) {
    if (key.empty()) return;
    std::size_t j = 0;
    int r = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto k = static_cast<unsigned char>(key[j]);
        const auto b = static_cast<unsigned char>(data[i]);
        data[i] = static_cast<char>(direction == Direction::kScramble ? RotateRight(b ^ k, r)
                                                                      : k ^ RotateLeft(b, r));
        if (++j == key.size()) j = 0;
        if (++r == 8) r = 1;
    }
}

std::string Transform(std::string_view text, std::string_view key, Direction direction) {
    std::string out(text);
    TransformInPlace(out.data(), out.size(), key, direction);
    return out;
}

// Reads the file in blocks, each transformed on its own, and puts the new
// content in the file's place in one step: the file is either wholly old or
// wholly new, never partly transformed.
int TransformFile(std::string_view name, Direction direction) {
    namespace fs = std::filesystem;
    const std::string& key = ScrambleKey();
    if (key.empty()) return os::kErrNone;  // the transformation would change nothing
    const std::int64_t size = FileSizeRetry(name);
    if (size == -os::kErrFileNotFound || size == -os::kErrPathNotFound) return os::kErrNone;
    if (size < 0) return static_cast<int>(-size);
    if (size <= 1) return os::kErrNone;

    std::error_code ec;
    // A link is followed so that the file it names is rewritten, not the link.
    const fs::path target = fs::canonical(HostPath(name), ec);
    if (ec) return os::ErrorFromErrno(ec.value());
    const fs::perms mode = fs::status(target, ec).permissions();
    // Opened for writing as well, so that a read-only or held file is refused
    // before anything is done.
    os::File file;
    if (int rc = file.Open(target.string(), os::OpenMode::ReadWrite)) return rc;
    std::string content;
    for (std::int64_t at = 0;; at += static_cast<std::int64_t>(kFileBlock)) {
        const std::size_t start = content.size();
        content.resize(start + kFileBlock);
        std::size_t got = 0;
        if (int rc = file.ReadAt(at, content.data() + start, kFileBlock, got)) return rc;
        content.resize(start + got);
        TransformInPlace(content.data() + start, got, key, direction);
        if (got < kFileBlock) break;
    }
    if (int rc = file.Close()) return rc;
    if (int rc = os::WriteFileReplacing(target.string(), content)) return rc;
    fs::permissions(target, mode, ec);
    return os::kErrNone;
}

}  // namespace

bool ScrambleSwitch() { return g_scramble_switch; }

void SetScrambleSwitch(bool on) { g_scramble_switch = on; }

const std::string& ScrambleKey() { return KeyStore(); }

void SetScrambleKey(std::string key) { KeyStore() = std::move(key); }

std::string BuildScrambleKey() {
    // Stations sharing a data folder must use the same key, so it is a fixed
    // piece of a fixed text; it is never written to a file nor shown.
    constexpr std::string_view base = "Osobní údaje chrání zákon 2018"_cpv;
    static_assert(base.size() == 30);
    return std::string(base.substr(6, 17));
}

std::string ScrambleText(std::string_view text, std::string_view key) {
    return Transform(text, key, Direction::kScramble);
}

std::string UnscrambleText(std::string_view text, std::string_view key) {
    return Transform(text, key, Direction::kUnscramble);
}

int ScrambleFile(std::string_view name) {
    return TransformFile(name, Direction::kScramble);
}

int UnscrambleFile(std::string_view name) {
    return TransformFile(name, Direction::kUnscramble);
}

bool AlreadyScrambled(std::string_view file) {
    return !ParGet(DataPath(kScrambledFilesKeyFile), UpperCz(file)).empty();
}

void MarkScrambled(std::string_view file) {
    ParSet(DataPath(kScrambledFilesKeyFile), UpperCz(file), "A");
    ParFlush();
}

}  // namespace zido
