// A notice of start that passes the notice check: Jan Novák, born on 1
// January 1980 with his birth number, living in the Czech Republic; and a
// notice of leaving made of it.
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

// The notice of leaving of another employee with the data of `n`.
inline tEmploymentNotice NoticeOfLeaving(tEmploymentNotice n, std::string_view personalNo, std::string_view end) {
    SetNoticeField(n.personalNo, personalNo);
    SetNoticeField(n.action, "2 ");
    SetNoticeField(n.endDate, end);
    return n;
}

}  // namespace zido::testing
