// The suite's older combined code list "CI01.DTA" of the data folder, from
// which some code lists import their records: several lists in one file,
// told apart by the list type, read only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tOldCodeListEntry {
    PStr<2> listType;  // "10", "51" ...
    PStr<6> key;
    PStr<1> level;
    PStr<2> part;
    PStr<6> u1;
    PStr<6> u2;
    PStr<6> u3;
    PStr<6> u4;
    PStr<6> u5;
    PStr<6> changeDate;  // 'YYMMDD'
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tOldCodeListEntry, 57);

inline constexpr std::string_view kOldCodeListFile = "CI01.DTA";

// The records of the old list, read whole before anything is imported from
// them. A missing or empty file gives no records. Refused, with the
// program's words, when the file cannot be read, its length is not a whole
// number of records or a record holds a text longer than its field (a
// damaged file): the caller then imports nothing.
Result<std::vector<tOldCodeListEntry>> ReadOldCodeList();

// Characters from..to (1-based) of a text of the old list, padded with
// blanks to six characters first.
std::string OldPart(std::string_view text, std::size_t from, std::size_t to);

}  // namespace zido
