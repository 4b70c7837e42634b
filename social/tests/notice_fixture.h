// A notice of start that passes the notice check: Jan Novák, born on 1
// January 1980 with his birth number, living in the Czech Republic.
#pragma once

#include <string_view>

#include "services/cp.h"
#include "social/EmploymentNoticeRules.h"

namespace zido::testing {

inline tEmploymentNotice SoundNoticeOfStart(std::string_view personalNo, std::string_view start) {
    tEmploymentNotice n = BlankNotice();
    SetNoticeField(n.personalNo, personalNo);
    SetNoticeField(n.action, "1 ");
    SetNoticeField(n.surname, "Novák"_cp);
    SetNoticeField(n.firstName, "Jan");
    SetNoticeField(n.birthDate, "01011980");
    SetNoticeField(n.birthNo, "8001010006");
    SetNoticeField(n.state, "CZ");
    SetNoticeField(n.startDate, start);
    return n;
}

}  // namespace zido::testing
