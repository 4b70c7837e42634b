// The levy accounts "mzodv.dta": the payees of what the employer pays out
// of a payroll month besides the wages (the tax, the insurances, the funds),
// each with its bank connection and symbols, which the user keeps, and the
// amount and month of the last closed month, which the month closing writes.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tLevyAccount {
    PStr<4> code;             // levy code, upper case ("DANZ", "ZP11", ...)
    PStr<19> account;         // 'prefix-number'; 19 '.' mark a deleted record
    PStr<4> bankCode;
    PStr<10> variableSymbol;
    PStr<4> constantSymbol;
    Real48 amount;            // the amount of the month, may be negative
    std::int32_t month = 0;   // 1 to 12, 0 when cleared
    std::int32_t partnerNumber = 0;  // the business partner receiving it, 0: none
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tLevyAccount, 60);

inline constexpr std::string_view kLevyFile = "mzodv.dta";

}  // namespace zido
