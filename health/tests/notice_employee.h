// An employee of a health insurer as the bulk-notice tests start from: born
// 1 January 1990 (suffix 1234), living at Lipová 7, 530 02 Pardubice.
#pragma once

#include <cstdint>
#include <string>

#include "employees/tests/employee_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {

inline tEmployee NoticeEmployee(const std::string& pn, const std::string& name, int insurer, const std::string& hire,
                                const std::string& leave, const std::string& kind = "1    ",
                                const std::string& marks = "") {
    tEmployee e = EmployeeRecord(pn, name);
    e.healthInsurer = static_cast<std::uint8_t>(insurer);
    e.birthDate = "01011990";
    e.birthNoSuffix = "1234";
    e.street = FitText("Lipová 7"_cp, 25);
    e.town = FitText("Pardubice", 25);
    e.postCode = "53002";
    e.hireDate = hire;
    e.leaveDate = leave;
    e.activityKind = kind;
    e.reserve3 = FitText(marks, 15);
    return e;
}

}  // namespace zido::testing
