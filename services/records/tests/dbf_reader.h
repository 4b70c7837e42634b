// A small reader of dBASE III tables for the tests, written from the
// format's layout: a 32-byte header (version, date of last update, record
// count, header length, record length), 32-byte field descriptors up to the
// byte 0x0D, the records (a deletion flag and the fields' bytes), and the
// end mark 0x1A. Every length is checked against the bytes there are.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zido::testing {

struct DbfColumn {
    std::string name;
    char type = 0;
    int position = 0;
    int length = 0;
    int decimals = 0;
    bool operator==(const DbfColumn&) const = default;
};

struct DbfTable {
    int version = 0;
    std::array<int, 3> updated{};
    std::vector<DbfColumn> columns;
    std::vector<std::vector<std::string>> records;
    std::string error;  // empty when the bytes are a whole table
};

inline DbfTable ReadDbf(std::string_view b) {
    DbfTable t;
    auto u8 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(b[at])); };
    auto u16 = [&](std::size_t at) { return u8(at) | (u8(at + 1) << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (b.size() < 32) return t.error = "short header", t;
    t.version = static_cast<int>(u8(0));
    t.updated = {static_cast<int>(u8(1)), static_cast<int>(u8(2)), static_cast<int>(u8(3))};
    const std::size_t count = u32(4), headerLength = u16(8), recordLength = u16(10);
    if (headerLength > b.size() || headerLength < 33 || (headerLength - 33) % 32 != 0)
        return t.error = "bad header length", t;
    for (std::size_t i = 12; i < 32; ++i)
        if (b[i] != 0) return t.error = "reserved header byte set", t;
    std::size_t at = 32;
    std::size_t sum = 1;
    for (; at + 32 <= headerLength - 1; at += 32) {
        std::string_view d = b.substr(at, 32);
        const std::size_t zero = d.substr(0, 11).find('\0');
        if (zero == std::string_view::npos) return t.error = "name without its zero", t;
        DbfColumn c{std::string(d.substr(0, zero)), d[11], static_cast<int>(u16(at + 12)),
                    static_cast<int>(u8(at + 16)), static_cast<int>(u8(at + 17))};
        if (u16(at + 14) != 0) return t.error = "position beyond 16 bits", t;
        if (static_cast<std::size_t>(c.position) != sum) return t.error = "field out of place: " + c.name, t;
        sum += static_cast<std::size_t>(c.length);
        t.columns.push_back(c);
    }
    if (b[headerLength - 1] != 0x0D) return t.error = "no header terminator", t;
    if (sum != recordLength) return t.error = "record length is not the sum of the fields", t;
    if (b.size() != headerLength + count * recordLength + 1) return t.error = "size is not header + records + end", t;
    if (b.back() != 0x1A) return t.error = "no end mark", t;
    for (std::size_t r = 0; r < count; ++r) {
        std::string_view rec = b.substr(headerLength + r * recordLength, recordLength);
        if (rec[0] != ' ') return t.error = "record flagged deleted", t;
        std::vector<std::string> values;
        for (const DbfColumn& c : t.columns)
            values.emplace_back(rec.substr(static_cast<std::size_t>(c.position), static_cast<std::size_t>(c.length)));
        t.records.push_back(std::move(values));
    }
    return t;
}

}  // namespace zido::testing
