// Items of the cumulative payroll record for the tests' files.
#pragma once

#include <cstdint>
#include <string>

#include "services/records/CumulativeItem.h"

namespace zido::testing {

// An item of the employee's month and key, of the cost centre 00010.
inline tCumulativeItem CumulativeItem(const std::string& pno, std::uint16_t key, std::uint8_t month,
                                      long double amount) {
    tCumulativeItem i{};
    i.personalNo = pno;
    i.key = key;
    i.month = month;
    i.amount = Real48(amount);
    i.costCentre = "00010";
    return i;
}

}  // namespace zido::testing
