// Enter in a personal-number field ("Os.číslo"): the employee list as the
// look-up of the field (ui/base/LookUp.h). A number that exists is taken as
// typed and the list is not shown; otherwise the list opens on the typed
// number, or the nearest one after it (the last when there is none), and
// Esc there leaves the typed text as it was.
#pragma once

#include <string>
#include <string_view>

namespace zido {

class TfPr;

// The record of the employee with the personal number (blanks and case
// left aside) in the list's open file; 0 when there is none (a deleted
// employee is none).
int RecordOfPersonalNo(TfPr& list, std::string_view personalNo);
// The rule above over a list already open: the record taken or chosen, -1
// after Esc or without rows.
int PickAt(TfPr& list, std::string_view typed);
// The employee list shown for a choice inside another list's flow (its F7
// off meanwhile), by the rule above: the personal number taken or chosen,
// upper-cased; "" after Esc. The employee file is sorted when the list
// changed it.
std::string PickEmployee(std::string_view file, std::string_view typed);

}  // namespace zido
