// The payout accounts "Mzkonta.dta" (tPayoutAccount, EmployeeItems.h): the
// bank account, bank code and payment symbols to which an employee's pay
// goes, one account per personal number, kept in order of the personal
// number (the employee unit's sort job 5; new accounts appended at the end
// and counted under "MZKONTA" until the next sort).
//
// The list "Konta pro výplaty" opens from the main menu over every account,
// or for one employee (F7 of the employee list): then straight into the
// edit window of his account, or of a new account with his personal number.
// A new account is added under the logical lock "MZKONTA"; a personal
// number that already has an account is refused; the account is checked
// and normalised by CheckBankAccount ("Chybný účet" when it fails, the
// account is still saved as typed). F8 asks, then marks the account with
// 20 full stops. The listing "Opis" is the report "MZ06".
#pragma once

#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "employees/MzPS.h"
#include "ui/soub/Soub.h"

namespace zido {

inline constexpr std::string_view kPayoutAccountsFile = "Mzkonta.dta";
inline constexpr std::string_view kPayoutAccountsLock = "MZKONTA";

// Set by the employee list before it opens the payout accounts for one
// employee (StandingItemsEmployee holds him).
bool& OpenedFromEmployee();

class TfMzKonta : public TfEmployeeItemList {
public:
    TfMzKonta();
    void OpenList();
    const tPayoutAccount& Record() const { return rec_; }
    // The listing "MZ06".
    void PrintAccounts();

    void RecordKey(int row, std::string& key) override;
    void SearchText(int row, std::string& text) override;
    void EditRecord() override;
    void NewRecord(int code) override;
    void DeleteRecord(int arg) override;
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void ShowDerived(int field, std::string& text) override;
    void Help(int arg) override;

private:
    tPayoutAccount rec_{}, shown_{}, template_{};
    EmployeeNames names_;
};

TfMzKonta& fMzKonta();

// F7 of the employee list: the payout account of the employee.
void ShowPayoutAccountOf(const tEmployee& employee);

}  // namespace zido
