// The second employee pick list (Tfpr_rol): a list over the employee file
// apart from the employee list, so that a module can let the user pick an
// employee while the employee list itself is open elsewhere. It shows the
// 110 fields of the employee record under their older captions, all read
// only; the search finds personal numbers. F8 clears the attendance chip of
// the current employee.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "ui/soub/Soub.h"

namespace zido {

class Tfpr_rol : public TfSoub {
public:
    Tfpr_rol();

    // Opens the window over the file (callers pass "pr2000.dta").
    void OpenList(std::string_view file);
    // The first row whose personal number is exactly the one given (its
    // record stays in the buffer), else -1; id gets the employee's
    // identifier of the monthly report, 10 characters: the OIČ when one is
    // stored, else the birth number, else 10 blanks.
    int PersonId(std::string_view personalNo, std::string& id);
    const tEmployee& Record() const { return rec_; }

    void RowText(int row, std::string& text) override;
    void SearchText(int row, std::string& text) override;
    void RecordKey(int row, std::string& key) override;
    void NewRecord(int code) override;
    void DeleteRecord(int arg) override;
    void ScrambleRecord() override;
    void UnscrambleRecord() override;

private:
    tEmployee rec_{};
    tEmployee shown_{};
    tEmployee template_{};
};

// The one second pick list of the program.
Tfpr_rol& fpr_rol();

// The fields of the pick list: the employee's fields under its own captions.
std::span<const RecordField> PickListFields();

}  // namespace zido
