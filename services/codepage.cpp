#include "services/codepage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "services/bytemap.h"
#include "services/cp.h"

namespace zido {

namespace {

using namespace bytemap;

// ---- code page 852 -----------------------------------------------------------

// Unicode code points of the bytes 0x80..0xFF of code page 852 as published.
constexpr char16_t kCp852High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,  // 80
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,  // 88
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,  // 90
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,  // A0
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,  // B0
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,  // D0
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,  // E0
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,  // E8
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,  // F8
};

// Each character goes to its code page 852 byte, or to a blank when that code
// page lacks it. Five rows differ from the published tables and are kept
// because printers and files made by earlier versions expect them.
constexpr ByteMap kCp1250ToCp852 = [] {
    ByteMap m = IdentityMap();
    for (int b = 0x80; b < 0x100; ++b) {
        m[b] = ' ';
        for (int k = 0; k < 128; ++k)
            if (kCp852High[k] == kCp1250High[b - 0x80]) m[b] = static_cast<unsigned char>(0x80 + k);
    }
    m[0xA0] = 0xAA;
    m[0xA4] = ' ';
    m[0xAC] = ' ';
    m[0xB7] = 0xFA;
    m[0xFF] = ' ';
    return m;
}();

// Every character both code pages hold goes back to its code page 1250 byte;
// the rest (box drawing and the like) stays as it is.
constexpr ByteMap kCp852ToCp1250 = [] {
    ByteMap m = IdentityMap();
    for (int k = 0; k < 128; ++k) {
        int b = Cp1250ByteOf(kCp852High[k]);
        if (b >= 0) m[0x80 + k] = static_cast<unsigned char>(b);
    }
    return m;
}();

// ---- Kamenický ---------------------------------------------------------------

constexpr ByteMap kKamenickyToCp1250 = [] {
    ByteMap m = MapOf<33>({
        {'\x80', u'Č'_cpc}, {'\x82', u'é'_cpc}, {'\x83', u'ď'_cpc}, {'\x85', u'Ď'_cpc},
        {'\x86', u'Ť'_cpc}, {'\x87', u'č'_cpc}, {'\x88', u'ě'_cpc}, {'\x89', u'Ě'_cpc},
        {'\x8B', u'Í'_cpc}, {'\x8F', u'Á'_cpc}, {'\x90', u'É'_cpc}, {'\x91', u'ž'_cpc},
        {'\x92', u'Ž'_cpc}, {'\x94', u'ö'_cpc}, {'\x95', u'Ó'_cpc}, {'\x96', u'ů'_cpc},
        {'\x97', u'Ú'_cpc}, {'\x98', u'ý'_cpc}, {'\x99', u'Ö'_cpc}, {'\x9A', u'Ü'_cpc},
        {'\x9B', u'Š'_cpc}, {'\x9D', u'Ý'_cpc}, {'\x9E', u'Ř'_cpc}, {'\x9F', u'ť'_cpc},
        {'\xA0', u'á'_cpc}, {'\xA1', u'í'_cpc}, {'\xA2', u'ó'_cpc}, {'\xA3', u'ú'_cpc},
        {'\xA4', u'ň'_cpc}, {'\xA5', u'Ň'_cpc}, {'\xA6', u'Ů'_cpc}, {'\xA8', u'š'_cpc},
        {'\xA9', u'ř'_cpc},
    });
    // Box drawing of old screens and files becomes plain ASCII lines.
    for (int b : {0xB3, 0xB6, 0xB9, 0xBA, 0xC3, 0xC5, 0xC7, 0xCE}) m[b] = '|';
    for (int b : {0xBB, 0xBC, 0xC0, 0xC1, 0xC2, 0xC4, 0xC8, 0xC9, 0xCA, 0xCD, 0xCF, 0xD1, 0xD8})
        m[b] = '-';
    for (int b : {0xBF, 0xDA}) m[b] = ' ';
    return m;
}();

// Towards DOS printers í is printed as a plain i. ó is A2 in Kamenický
// (93 would print ô).
constexpr ByteMap kCp1250ToKamenicky = MapOf<30>({
    {u'Š'_cpc, '\x9B'}, {u'Ť'_cpc, '\x86'}, {u'Ž'_cpc, '\x92'}, {u'š'_cpc, '\xA8'},
    {u'ť'_cpc, '\x9F'}, {u'ž'_cpc, '\x91'}, {u'Á'_cpc, '\x8F'}, {u'Č'_cpc, '\x80'},
    {u'É'_cpc, '\x90'}, {u'Ě'_cpc, '\x89'}, {u'Í'_cpc, '\x8B'}, {u'Ď'_cpc, '\x85'},
    {u'Ň'_cpc, '\xA5'}, {u'Ó'_cpc, '\x95'}, {u'Ř'_cpc, '\x9E'}, {u'Ů'_cpc, '\xA6'},
    {u'Ú'_cpc, '\x97'}, {u'Ý'_cpc, '\x9D'}, {u'á'_cpc, '\xA0'}, {u'č'_cpc, '\x87'},
    {u'é'_cpc, '\x82'}, {u'ě'_cpc, '\x88'}, {u'í'_cpc, 'i'},    {u'ď'_cpc, '\x83'},
    {u'ň'_cpc, '\xA4'}, {u'ó'_cpc, '\xA2'}, {u'ř'_cpc, '\xA9'}, {u'ů'_cpc, '\x96'},
    {u'ú'_cpc, '\xA3'}, {u'ý'_cpc, '\x98'},
});

// ---- UTF-8 -------------------------------------------------------------------

struct Utf8Step {
    std::size_t length;  // bytes taken
    bool valid;
};

// The well-formed sequence at s[i], or the longest start of one when the
// sequence is malformed or cut off, so that it becomes a single blank.
// Overlong forms, surrogates and code points above 10FFFF are malformed.
Utf8Step NextUtf8(std::string_view s, std::size_t i) {
    unsigned c = U8(s[i]);
    if (c < 0x80) return {1, true};
    std::size_t more;
    unsigned lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        more = 1;
    } else if (c == 0xE0) {
        more = 2, lo = 0xA0;
    } else if (c == 0xED) {
        more = 2, hi = 0x9F;
    } else if (c >= 0xE1 && c <= 0xEF) {
        more = 2;
    } else if (c == 0xF0) {
        more = 3, lo = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
        more = 3;
    } else if (c == 0xF4) {
        more = 3, hi = 0x8F;
    } else {
        return {1, false};
    }
    for (std::size_t k = 1; k <= more; ++k) {
        if (i + k >= s.size()) return {k, false};
        unsigned t = U8(s[i + k]);
        if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return {k, false};
    }
    return {more + 1, true};
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string Utf8ToCp1250(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        Utf8Step step = NextUtf8(utf8, i);
        int byte = -1;
        if (step.valid) {
            std::size_t j = i;
            long cp = DecodeUtf8(utf8.data(), utf8.size(), j);
            if (cp >= 0) byte = Cp1250ByteOf(static_cast<char32_t>(cp));
        }
        out += byte >= 0 ? static_cast<char>(byte) : ' ';
        i += step.length;
    }
    return out;
}

std::string Cp1250ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    AppendCp1250AsUtf8(out, text);
    return out;
}

void AppendCp1250AsUtf8(std::string& out, std::string_view text) {
    std::size_t from = 0;
    while (from < text.size()) {
        // Characters below 0x80 are the same in both: a run of them at once.
        // Eight of them looked at a time.
        std::size_t at = from;
        for (std::uint64_t word; at + 8 <= text.size(); at += 8) {
            std::memcpy(&word, text.data() + at, 8);
            if (word & 0x8080808080808080ULL) break;
        }
        while (at < text.size() && U8(text[at]) < 0x80) ++at;
        out.append(text.data() + from, at - from);
        if (at == text.size()) break;
        AppendUtf8(out, kCp1250High[U8(text[at]) - 0x80]);
        from = at + 1;
    }
}

namespace {

// The line-drawing characters of the DOS code pages at the bytes 0xB3 to
// 0xDA (the same in code page 437, 852 and Kamenický).
constexpr char32_t kDosBoxDrawing[] = {
    0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D,  // B3..BC
    0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E,  // BD..C6
    0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,  // C7..D0
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C}; // D1..DA
constexpr unsigned char kFirstBox = 0xB3, kLastBox = 0xDA;
constexpr unsigned char kSingleRule = 0xC4, kDoubleRule = 0xCD, kSingleBar = 0xB3, kDoubleBar = 0xBA;

bool BoxByte(unsigned char b) { return b >= kFirstBox && b <= kLastBox; }
bool RuleByte(unsigned char b) { return b == kSingleRule || b == kDoubleRule; }

// A letter of code page 1250.
bool Cp1250Letter(unsigned char b) {
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return true;
    if (b < 0x80) return false;
    const char32_t c = kCp1250High[b - 0x80];
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// Which bytes of a line are line drawing.
std::vector<bool> DrawnBytes(std::string_view text) {
    const std::size_t n = text.size();
    std::vector<bool> drawn(n, false);
    auto at = [&](std::size_t i) { return U8(text[i]); };
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = at(i);
        if (!RuleByte(b)) continue;
        // Two rule bytes in a row, or round one junction ("═╦═").
        const bool pair = (i > 0 && at(i - 1) == b) || (i + 1 < n && at(i + 1) == b);
        const bool across = (i >= 2 && BoxByte(at(i - 1)) && at(i - 2) == b) ||
                            (i + 2 < n && BoxByte(at(i + 1)) && at(i + 2) == b);
        if (pair || across) drawn[i] = any = true;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (at(i) == kDoubleBar) drawn[i] = any = true;
    // Corners and junctions that touch a rule, out from each rule.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char b = at(i);
            if (drawn[i] || !BoxByte(b) || b == kSingleBar || b == kDoubleBar) continue;
            const bool left = i > 0 && drawn[i - 1] && at(i - 1) != kSingleBar && at(i - 1) != kDoubleBar;
            const bool right = i + 1 < n && drawn[i + 1] && at(i + 1) != kSingleBar && at(i + 1) != kDoubleBar;
            if (left || right) drawn[i] = grew = any = true;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (at(i) == kSingleBar && (any || i == 0 || !Cp1250Letter(at(i - 1)))) drawn[i] = true;
    return drawn;
}

}  // namespace

std::string Cp1250ToUtf8Drawn(std::string_view text) {
    bool candidates = false;
    for (char c : text) candidates = candidates || BoxByte(U8(c));
    if (!candidates) return Cp1250ToUtf8(text);
    const std::vector<bool> drawn = DrawnBytes(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = U8(text[i]);
        if (drawn[i]) AppendUtf8(out, kDosBoxDrawing[b - kFirstBox]);
        else AppendUtf8(out, b < 0x80 ? char32_t{b} : char32_t{kCp1250High[b - 0x80]});
    }
    return out;
}

std::string Cp1250ToCp852(std::string_view text) { return Apply(text, kCp1250ToCp852); }

std::string Cp852ToCp1250(std::string_view cp852) { return Apply(cp852, kCp852ToCp1250); }

std::string KamenickyToCp1250(std::string_view kamenicky) {
    return Apply(kamenicky, kKamenickyToCp1250);
}

std::string Cp1250ToKamenicky(std::string_view text) { return Apply(text, kCp1250ToKamenicky); }

}  // namespace zido
