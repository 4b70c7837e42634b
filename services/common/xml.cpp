/*
 * Builds the small pieces of XML texts, namely time stamps, identifiers, elements and escaped
 * values, and encodes files in Base64. The text helpers work on their arguments alone, except that
 * identifiers draw on one random generator kept for the life of the process and XmlNowStamp reads
 * the clock. Base64EncodeFile reads its input in chunks, passes each through EncodeGroups and puts
 * the finished temporary file in the output's place as its last step.
 */
#include "services/common/xml.h"

#include <cstdint>
#include <random>

#include "platform/os/files.h"
#include "services/common/paths.h"

namespace zido {

namespace {

// Identifiers must differ between calls however close together, so the
// generator is seeded once from the system's entropy source and never
// reseeded from the clock.
std::string RandomHex(std::size_t n) {
    static std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seq{device(), device(), device(), device()};
        return std::mt19937_64(seq);
    }()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string r;
    r.reserve(n);
    // One draw of 64 bits gives 16 hex digits, lowest four bits first, so the 32 digits of an
    // identifier take two draws.
    while (r.size() < n) {
        std::uint64_t bits = generator();
        for (int i = 0; i < 16 && r.size() < n; ++i, bits >>= 4) r += kHex[bits & 0xF];
    }
    return r;
}

// Without the cast, a signed char would make bytes from 0x80 up negative, and accented letters at
// the ends of a value would be trimmed as control characters.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// The number with leading zeros to `width` digits.
std::string Zeros(int n, int width) {
    std::string digits = std::to_string(n);
    // A number already wider than the width is kept whole, not cut: width 2 turns 7 into "07" and
    // leaves 123 as it is.
    if (digits.size() < static_cast<std::size_t>(width)) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Appends the encoding of n bytes (n a multiple of 3, or the last group).
void EncodeGroups(const unsigned char* p, std::size_t n, std::string& out) {
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        // Three bytes form 24 bits, cut into four indexes of six bits: "Man" (77, 97, 110) gives
        // 19, 22, 5 and 46, which is "TWFu".
        unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    if (n - i == 1) {
        unsigned v = p[i] << 16;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += "==";
    } else if (n - i == 2) {
        unsigned v = (p[i] << 16) | (p[i + 1] << 8);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += '=';
    }
}

}  // namespace

std::string XmlUtcOffset(int minutes) {
    // The sign is split off first so that the remainder cannot be negative: -330 gives 330, then 5
    // and 30, written "-05:30".
    const int whole = minutes < 0 ? -minutes : minutes;
    return (minutes < 0 ? "-" : "+") + Zeros(whole / 60, 2) + ":" + Zeros(whole % 60, 2);
}

std::string XmlStamp(const os::DateTime& t) {
    return Zeros(t.year, 4) + "-" + Zeros(t.month, 2) + "-" + Zeros(t.day, 2) + "T" +
           Zeros(t.hour, 2) + ":" + Zeros(t.minute, 2) + ":" + Zeros(t.second, 2) +
           XmlUtcOffset(t.utcOffsetMinutes);
}

// One reading of the clock: the date, the time and the offset of one instant.
std::string XmlNowStamp() { return XmlStamp(os::CurrentClock().Now()); }

std::string NewUuid() {
    std::string h = RandomHex(32);
    // Indexes 12 and 16 count without hyphens. The two and three hyphens put in before them move
    // these digits to positions 15 and 20.
    h[12] = '4';
    h[16] = '8';
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
           h.substr(20, 12);
}

std::string XmlElement(std::string_view name, std::string_view value) {
    while (!value.empty() && IsBlankOrControl(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsBlankOrControl(value.back())) value.remove_suffix(1);
    std::string n(name);
    return "<" + n + ">" + std::string(value) + "</" + n + ">";
}

std::string XmlEscape(std::string_view text) {
    std::string r;
    r.reserve(text.size());
    for (char c : text) {
        // The cast lets bytes 0x91 and 0x92 meet their labels where char is signed. The text must
        // not be UTF-8, where these values occur inside longer characters.
        switch (static_cast<unsigned char>(c)) {
            case '"': r += "&quot;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '&': r += "&amp;"; break;
            case 0x91:
            case 0x92: r += "&apos;"; break;
            default: r += c;
        }
    }
    return r;
}

int Base64EncodeFile(std::string_view input, std::string_view output) {
    const std::string inPath = HostPath(input), outPath = HostPath(output);
    os::File in;
    if (int rc = in.Open(inPath, os::OpenMode::Read)) return rc;
    const std::string temp = os::TempPathBeside(outPath);
    os::File out;
    if (int rc = out.Open(temp, os::OpenMode::Create)) return rc;
    // The file is closed before it is removed, since Windows does not normally delete an open
    // file. The first error code is the one returned.
    auto fail = [&](int rc) {
        out.Close();
        os::RemoveFile(temp);
        return rc;
    };

    // Whole groups of three per read, so that only the last read carries the
    // padding.
    constexpr std::size_t kChunk = 3 * 16384;
    std::string buffer(kChunk, '\0'), encoded;
    std::int64_t readAt = 0, writeAt = 0;
    for (;;) {
        std::size_t got = 0;
        if (int rc = in.ReadAt(readAt, buffer.data(), kChunk, got)) return fail(rc);
        encoded.clear();
        EncodeGroups(reinterpret_cast<const unsigned char*>(buffer.data()), got, encoded);
        if (int rc = out.WriteAt(writeAt, encoded.data(), encoded.size())) return fail(rc);
        readAt += static_cast<std::int64_t>(got);
        writeAt += static_cast<std::int64_t>(encoded.size());
        // A short read is taken as the end. An input of exactly 49152 bytes needs a second read,
        // which gets 0 bytes and adds nothing.
        if (got < kChunk) break;
    }
    // Closing can still report a failed write, so it must succeed before the temporary file
    // replaces the output.
    if (int rc = out.Close()) return fail(rc);
    if (int rc = os::ReplaceFile(temp, outPath)) return fail(rc);
    return os::kErrNone;
}

}  // namespace zido
