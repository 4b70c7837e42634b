// The records of the list demo's file "seznam.dta" (code, name, town), shared
// by the demo and its end-to-end test.
#pragma once

#include <cstddef>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

#pragma pack(push, 1)
struct tDemoPerson {
    PStr<4> code;
    PStr<30> name;
    PStr<12> town;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tDemoPerson, 49);

inline constexpr RecordField kDemoPersonFields[] = {
    {.offset = offsetof(tDemoPerson, code), .caption = "Kód"_cpv, .mask = "P", .initial = "0000", .row = 1},
    {.offset = offsetof(tDemoPerson, name), .caption = "Jméno"_cpv, .mask = "X", .width = 30, .row = 2},
    {.offset = offsetof(tDemoPerson, town), .caption = "Město"_cpv, .mask = "X", .width = 12, .row = 3},
};
ZIDO_RECORD_FIELDS(tDemoPerson, kDemoPersonFields);

inline constexpr std::string_view kDemoFile = "seznam.dta";

}  // namespace zido
