/*
 * Takes the terminal's frames apart by fixed character positions and checks what it finds. The
 * functions hold no state and may be called in any order; a length check comes before fields are
 * cut or read at fixed places. ParseTerminalRecord leans on the small digit, time and date checks
 * above it.
 */
#include "attendance/TerminalReplies.h"

#include "services/common/numbers.h"
#include "services/cp.h"

namespace zido {

namespace {

bool HexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Two decimal digits as a number, or -1.
int Pair(std::string_view text, std::size_t at) {
    // Reads two characters without a bounds check; the callers pass fields already cut to their
    // full length.
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

bool ValidTime(std::string_view hhmmss) {
    const int h = Pair(hhmmss, 0), m = Pair(hhmmss, 2), s = Pair(hhmmss, 4);
    return h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59;
}

// The terminal's two-digit year is of this century.
bool ValidDate(std::string_view ddmmyy) {
    const int d = Pair(ddmmyy, 0), m = Pair(ddmmyy, 2), y = Pair(ddmmyy, 4);
    if (d < 1 || m < 1 || m > 12 || y < 0) return false;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Dividing by four is enough for 2000 to 2099: 29 February is taken for year 24 and refused
    // for 23.
    const bool leap = y % 4 == 0;  // 2000 was a leap year as well
    return d <= (m == 2 && !leap ? 28 : kDays[m - 1]);
}

}  // namespace

bool IsChipCode(std::string_view text) {
    if (text.size() != kChipSize) return false;
    for (char c : text)
        if (!HexDigit(c)) return false;
    return true;
}

std::optional<std::string> ChipOfReply(std::string_view reply) {
    if (reply.size() < kChipReplySize) return std::nullopt;
    const std::string_view chip = reply.substr(3, kChipSize);
    if (!IsChipCode(chip)) return std::nullopt;
    return std::string(chip);
}

std::array<int, 6> CountersOfReply(std::string_view reply) {
    std::array<int, 6> counters{};
    for (std::size_t k = 0; k < counters.size(); ++k) {
        // Counter k counts from 0 here: the first starts at offset 3, the sixth at 38 and ends at
        // 41, the last of 42 characters.
        const std::size_t at = 7 * k + 3;
        counters[k] = at < reply.size() ? StrToIntLoose(reply.substr(at, 4)) : 0;
    }
    return counters;
}

bool IsCountersReply(std::string_view reply) {
    if (reply.size() != kCountersReplySize) return false;
    for (std::size_t k = 0; k < 6; ++k)
        for (std::size_t i = 7 * k + 3; i < 7 * k + 7; ++i)
            if (reply[i] < '0' || reply[i] > '9') return false;
    return true;
}

RecordOfFrame ParseTerminalRecord(std::string_view frame) {
    // The length comes first, since the cuts below rely on it. The checks then run in frame order
    // and the first failure gives the reason.
    if (frame.size() != kTerminalRecordSize) return {std::nullopt, "neúplný záznam"_cp};
    TerminalRecord r{std::string(frame.substr(0, 16)), std::string(frame.substr(16, 2)), std::string(frame.substr(18, 6)),
                     std::string(frame.substr(24, 6))};
    if (!IsChipCode(r.chip)) return {std::nullopt, "chybný čip"_cp};
    const int operation = Pair(r.operation, 0);
    if (operation < 1 || operation > 9) return {std::nullopt, "chybná operace"_cp};
    if (!ValidTime(r.time)) return {std::nullopt, "chybný čas"_cp};
    if (!ValidDate(r.date)) return {std::nullopt, "chybné datum"_cp};
    return {std::move(r), {}};
}

std::string FrameText(std::string_view frame) {
    // Keeps the first 30 characters. Bytes from 0x80 up stay as they are.
    std::string text(frame.substr(0, kTerminalRecordSize - 1));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

}  // namespace zido
