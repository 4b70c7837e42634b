// Item records of the unified report as the tests write and compare them.
#pragma once

#include <string>
#include <string_view>

#include "services/common/text.h"
#include "services/records/JmhzItem.h"

namespace zido::testing {

inline tJmhzItem ItemRecord(std::string_view employee, std::string_view child, std::string_view itemId,
                            std::string_view value) {
    tJmhzItem r{};
    r.employee = JmhzEmployeeKey(employee);
    r.child = child.empty() ? std::string(" ") : std::string(child);
    r.itemId = std::string(itemId);
    r.value = FitText(value, 64);
    return r;
}

// A record as the tests compare it: 'employee|child|id|value without its
// trailing blanks'.
inline std::string ItemText(const tJmhzItem& r) {
    return r.employee.str() + "|" + r.child.str() + "|" + r.itemId.str() + "|" + CutBlanksRight(r.value.view());
}

}  // namespace zido::testing
