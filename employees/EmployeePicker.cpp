#include "employees/EmployeePicker.h"

#include "employees/MzPS.h"
#include "employees/PR.h"
#include "platform/forms/modal_result.h"
#include "services/common/text.h"
#include "ui/base/LookUp.h"

namespace zido {

namespace {

std::string PersonalNoKey(std::string_view text) { return UpperCz(CutBlanks(text)); }

}  // namespace

int RecordOfPersonalNo(TfPr& list, std::string_view personalNo) {
    const std::string key = PersonalNoKey(personalNo);
    if (key.empty()) return 0;
    for (int r = 1; r <= list.GetRowCount(); ++r) {
        list.ReadEmployee(r);
        if (!IsDeletedEmployee(list.Record()) && PersonalNoKey(list.Record().personalNo.view()) == key) return r;
    }
    return 0;
}

int PickAt(TfPr& list, std::string_view typed) {
    const std::string key = PersonalNoKey(typed);
    return EnterLookUp([&] { return RecordOfPersonalNo(list, key); },
                       [&] {
                           // The typed number or the nearest one after it, by
                           // personal number (also while the list shows the
                           // name order).
                           int at = 0, last = 0;
                           std::string best, highest;
                           for (int r = 1; r <= list.GetRowCount(); ++r) {
                               list.ReadEmployee(r);
                               if (IsDeletedEmployee(list.Record())) continue;
                               const std::string no = PersonalNoKey(list.Record().personalNo.view());
                               if (no >= key && (at == 0 || no < best)) {
                                   at = r;
                                   best = no;
                               }
                               if (last == 0 || no > highest) {
                                   last = r;
                                   highest = no;
                               }
                           }
                           if (at == 0) at = last;
                           if (at > 0) list.GoToRow(list.RowOfRecord(at), static_cast<int>(RowPlacement::kKeepGridRow));
                           if (list.ShowModal() != forms::ModalResult::kOk) return -1;
                           return list.PickedRecord();
                       });
}

std::string PickEmployee(std::string_view file, std::string_view typed) {
    TfPr& employees = fPr();
    employees.SetPicking(true);
    employees.OpenList(file);
    std::string chosen;
    if (const int n = PickAt(employees, typed); n > 0) {
        employees.ReadEmployee(n);
        chosen = UpperCz(employees.Record().personalNo.view());
    }
    if (employees.FileChanged()) employees.SortEmployees();
    employees.Finish();
    employees.SetPicking(false);
    return chosen;
}

}  // namespace zido
