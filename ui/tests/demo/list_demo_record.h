// The records of the list demo's file "seznam.dta" (code, name, town), shared
// by the demo and its end-to-end test.
#pragma once

#include <string_view>

#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tDemoPerson {
    PStr<4> code;
    PStr<30> name;
    PStr<12> town;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tDemoPerson, 49);

inline constexpr std::string_view kDemoFile = "seznam.dta";

}  // namespace zido
