// A record of a month's year-to-date sheet file for the tests.
#pragma once

#include <string>

#include "services/records/MonthSheet.h"
#include "services/real48.h"

namespace zido::testing {

// A record with one amount.
inline std::string MonthSheetRecord(const std::string& pn, const std::string& name, const std::string& birth, int key,
                                    double amount) {
    tMonthSheet r{};
    r.personalNo = pn;
    r.name = name;
    r.birthDate = birth;
    r.SetAmount(key, amount);
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

}  // namespace zido::testing
