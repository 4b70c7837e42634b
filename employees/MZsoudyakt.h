// The payments of court-ordered deductions "mzsoudyn.dta" (keys 357 and 361
// to 364): one record per payment in the layout of the deduction accounts,
// its last note holding the month paid ("MM/RRRR"). The list "Údržba
// seznamu plateb" (main menu "Platby - soudy") keeps them by hand: new
// payments under the logical lock "mzsoudyn", a payment removed by giving
// it a bank account of 20 full stops (the sort drops it). The file is kept
// in order of personal number, key, sequence, year and month (the employee
// unit's sort job 6); F10 lists the payments by personal number
// ("MZSOUDY1") or, from a sorted copy, by key, by month and personal number
// or by month and key ("MZSOUDY2"), with a total per group.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "employees/EmployeeItems.h"
#include "employees/MzPS.h"
#include "ui/soub/Soub.h"

namespace zido {

inline constexpr std::string_view kCourtPaymentsFile = "mzsoudyn.dta";
inline constexpr std::string_view kCourtPaymentsLock = "mzsoudyn";

// The payments in the order of a listing mode (1: personal number, key,
// sequence, year, month; 2: key first; 3: year and month first, then
// personal number; 4: year and month, then key). Equal keys keep their order.
void SortCourtPayments(std::vector<tDeductionAccount>& payments, int mode);

class TfMZsoudyakt : public TfEmployeeItemList {
public:
    TfMZsoudyakt();
    void OpenList();
    const tDeductionAccount& Record() const { return rec_; }
    // The listing of a mode (1 to 4) without the choice.
    void PrintPayments(int mode);

    void RecordKey(int row, std::string& key) override;
    void EditRecord() override;
    void NewRecord(int code) override;
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override { FieldExit(field, text); }
    void KeyF10(int arg) override;
    void Help(int arg) override;

private:
    tDeductionAccount rec_{}, shown_{}, template_{};
    EmployeeNames names_;
};

TfMZsoudyakt& fMZsoudyakt();

}  // namespace zido
