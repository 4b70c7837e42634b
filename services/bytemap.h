// Byte-for-byte maps of code page 1250 text: the code-page conversions and
// the letter foldings (upper case, letters without diacritics) are tables of
// 256 bytes built at compile time from the bytes they change.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace zido::bytemap {

using ByteMap = std::array<unsigned char, 256>;

constexpr unsigned char U8(char c) { return static_cast<unsigned char>(c); }

constexpr ByteMap IdentityMap() {
    ByteMap m{};
    for (int b = 0; b < 256; ++b) m[b] = static_cast<unsigned char>(b);
    return m;
}

// An identity map with the listed bytes replaced.
template <std::size_t N>
constexpr ByteMap MapOf(const std::pair<char, char> (&rows)[N]) {
    ByteMap m = IdentityMap();
    for (const auto& [from, to] : rows) m[U8(from)] = U8(to);
    return m;
}

inline std::string Apply(std::string_view text, const ByteMap& map) {
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(map[U8(text[i])]);
    return out;
}

}  // namespace zido::bytemap
