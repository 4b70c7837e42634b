// Length-prefixed text of fixed capacity, as stored in every record file:
// one length byte followed by N bytes of code page 1250.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zido {

#pragma pack(push, 1)
template <std::size_t N>
struct PStr {
    static_assert(N >= 1 && N <= 255, "a length-prefixed text holds 1 to 255 characters");

    std::uint8_t len = 0;
    char data[N] = {};

    PStr() = default;
    PStr(std::string_view s) { assign(s); }  // NOLINT: records are filled from text everywhere

    static constexpr std::size_t capacity() { return N; }

    // Length as stored, limited to the capacity (a damaged record may claim more).
    std::size_t size() const { return len <= N ? len : N; }
    bool empty() const { return size() == 0; }

    std::string str() const { return std::string(data, size()); }
    std::string_view view() const { return std::string_view(data, size()); }
    operator std::string() const { return str(); }  // NOLINT

    // Stores the text cut at the capacity; the unused bytes are zeroed so that
    // equal texts give equal records (record byte sums compare whole records).
    PStr& assign(std::string_view s) {
        std::size_t n = s.size() < N ? s.size() : N;
        len = static_cast<std::uint8_t>(n);
        if (n) std::memcpy(data, s.data(), n);
        std::memset(data + n, 0, N - n);
        return *this;
    }
    PStr& operator=(std::string_view s) { return assign(s); }
    PStr& operator=(const std::string& s) { return assign(s); }
    PStr& operator=(const char* s) { return assign(s); }

    friend bool operator==(const PStr& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const PStr& a, const PStr& b) { return a.view() == b.view(); }
};
#pragma pack(pop)

}  // namespace zido
