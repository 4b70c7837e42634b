// A record of a month's year-to-date sheet file for the tests.
#pragma once

#include <cstring>
#include <string>

#include "gross/PreviousSheet.h"
#include "services/real48.h"

namespace zido::testing {

// A record with one amount.
inline std::string MonthSheetRecord(const std::string& pn, const std::string& name, const std::string& birth, int key,
                                    double amount) {
    std::string r(kMonthSheetSize, '\0');
    auto put = [&](std::size_t at, const std::string& s) {
        r[at] = static_cast<char>(s.size());
        std::memcpy(&r[at + 1], s.data(), s.size());
    };
    put(0, pn);
    put(12, name);
    put(43, birth);
    const Real48 v(amount);
    std::memcpy(&r[kMonthSheetKeyZero + 6 * static_cast<std::size_t>(key)], &v, sizeof v);
    return r;
}

}  // namespace zido::testing
