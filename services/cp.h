// Text literals in code page 1250.
//
// All text inside the program is code page 1250, one byte per character, as
// in the data files and reports. Source files are UTF-8, so every literal
// holding Czech letters is written as "Zrušit záznam?"_cp: the transcoding
// happens at compile time and the program only ever sees CP1250 bytes.
// A character that code page 1250 cannot hold is a compile error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zido {

// Unicode code points of the bytes 0x80..0xFF of code page 1250. The five
// positions the code page leaves empty (81, 83, 88, 90, 98) carry the C1
// control of the same number, so every byte has a character and converts
// both ways without loss.
inline constexpr char16_t kCp1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// The CP1250 byte of a code point, or -1 when the code page lacks it.
constexpr int Cp1250ByteOf(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    for (int i = 0; i < 128; ++i)
        if (kCp1250High[i] == cp) return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence starting at s[i]; advances i. Returns -1 for a
// malformed sequence.
constexpr long DecodeUtf8(const char* s, std::size_t n, std::size_t& i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned c = b(i);
    if (c < 0x80) { ++i; return c; }
    int more = c < 0xC2 ? -1 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : c < 0xF5 ? 3 : -1;
    if (more < 0) { ++i; return -1; }
    long cp = c & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
        if (i + k >= n) { ++i; return -1; }
        unsigned t = b(i + k);
        if ((t & 0xC0) != 0x80) { ++i; return -1; }
        cp = (cp << 6) | (t & 0x3F);
    }
    i += more + 1;
    return cp;
}

namespace detail {

// A string literal as a template argument.
template <std::size_t N>
struct Utf8Lit {
    char text[N]{};
    consteval Utf8Lit(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

template <Utf8Lit S>
struct CpHolder {
    static constexpr std::size_t Count() {
        std::size_t n = 0;
        for (std::size_t i = 0; i + 1 < sizeof(S.text);) {
            DecodeUtf8(S.text, sizeof(S.text) - 1, i);
            ++n;
        }
        return n;
    }
    struct Buf { char data[Count() + 1]{}; };
    static constexpr Buf Make() {
        Buf out{};
        std::size_t o = 0;
        for (std::size_t i = 0; i + 1 < sizeof(S.text);) {
            long cp = DecodeUtf8(S.text, sizeof(S.text) - 1, i);
            if (cp < 0) throw "malformed UTF-8 in a _cp literal";
            int byte = Cp1250ByteOf(static_cast<char32_t>(cp));
            if (byte < 0) throw "character not in code page 1250 in a _cp literal";
            out.data[o++] = static_cast<char>(byte);
        }
        return out;
    }
    static constexpr Buf value = Make();
    static constexpr std::size_t size = Count();
};

}  // namespace detail

#if defined(__clang__)
// Clang (up to 14 at least) crashes while printing a note about a literal
// whose operator template takes a class-type argument, which happens whenever
// a _cp literal sits in a braced list of strings. Under clang the literal
// therefore arrives as a character pack (the GNU form that both compilers
// understand) and is turned into the same class-type argument here.
namespace detail {
template <typename C, C... Cs>
inline constexpr char kPackText[sizeof...(Cs) + 1] = {static_cast<char>(Cs)..., '\0'};
template <typename C, C... Cs>
inline constexpr Utf8Lit<sizeof...(Cs) + 1> kPackLit{kPackText<C, Cs...>};
}  // namespace detail

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
template <typename C, C... Cs>
inline std::string operator""_cp() {
    using H = detail::CpHolder<detail::kPackLit<C, Cs...>>;
    return std::string(H::value.data, H::size);
}

template <typename C, C... Cs>
constexpr std::string_view operator""_cpv() {
    using H = detail::CpHolder<detail::kPackLit<C, Cs...>>;
    return std::string_view(H::value.data, H::size);
}
#pragma clang diagnostic pop
#else
// "text"_cp: the literal as CP1250 bytes.
template <detail::Utf8Lit S>
inline std::string operator""_cp() {
    using H = detail::CpHolder<S>;
    return std::string(H::value.data, H::size);
}

// "text"_cpv: the same bytes as a view, usable in constant expressions and tables.
template <detail::Utf8Lit S>
constexpr std::string_view operator""_cpv() {
    using H = detail::CpHolder<S>;
    return std::string_view(H::value.data, H::size);
}
#endif

// u'č'_cpc: one character as its CP1250 byte.
consteval char operator""_cpc(char16_t c) {
    int byte = Cp1250ByteOf(c);
    if (byte < 0) throw "character not in code page 1250";
    return static_cast<char>(byte);
}

}  // namespace zido
