// Rules shared by every fixed-record layout of the data files.
//
// Records are packed structs of PStr<N>, Real48, little-endian integers and
// bytes in declaration order. Each layout is written as
//
//     #pragma pack(push, 1)
//     struct tStandingItem { ... };
//     #pragma pack(pop)
//     ZIDO_RECORD_SIZE(tStandingItem, 21);
//
// so that a layout that drifts from the size the files have fails to compile.
#pragma once

#include <bit>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "record files are little-endian and are read by plain copies");

#define ZIDO_RECORD_SIZE(T, n)                                                   \
    static_assert(sizeof(T) == (n), #T " does not have the size of its records"); \
    static_assert(std::is_trivially_copyable_v<T>, #T " must be a plain record")

// The whole records of a record file's bytes, in file order; a short tail
// (a record cut off) is left out.
template <class Record>
std::vector<Record> RecordsOfBytes(std::string_view bytes) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::vector<Record> records(bytes.size() / sizeof(Record));
    if (!records.empty()) std::memcpy(static_cast<void*>(records.data()), bytes.data(), records.size() * sizeof(Record));
    return records;
}
