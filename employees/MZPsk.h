// The deduction accounts "PSK.dta": the payee's bank data and the legal data
// of a standing deduction (tDeductionAccount, EmployeeItems.h), one account
// per standing item of the same personal number, key and sequence.
//
// Concurrent executions of equal priority share the deductible amount by
// their coefficients: a group starts at an account of key 64 with a
// non-zero coefficient and takes in the accounts after it while they have
// the same personal number and a non-zero coefficient; each member's
// coefficient becomes its amount over the sum of the group's amounts. A
// group whose amounts sum to 0 has no shares: its coefficients become 0 and
// the user is told, so that the net-wage run deducts nothing by them rather
// than dividing by zero.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "employees/EmployeeItems.h"
#include "employees/MzPS.h"
#include "ui/soub/Soub.h"

namespace zido {

// The logical lock of new deduction accounts and of the recomputation.
inline constexpr std::string_view kDeductionAccountsLock = "PSK";

struct CoefficientOutcome {
    std::vector<int> written;                  // the accounts (from 1) whose coefficient was set
    std::vector<std::string> zeroSumEmployees;  // personal numbers of groups summing to 0
};

// Whether an account of key 64 has a non-zero coefficient: otherwise the
// recomputation asks nothing and changes nothing.
bool HasConcurrentExecutions(std::span<const tDeductionAccount> accounts);
// The recomputation over the accounts in file order.
CoefficientOutcome RecomputeCoefficients(std::span<tDeductionAccount> accounts);
// The message of a group whose amounts sum to 0.
std::string ZeroSumMessage(std::string_view personalNo);

// The recomputation of "PSK.dta" of the data folder under the logical lock
// "PSK": the accounts read, recomputed, the changed ones written back; a
// message for each group summing to 0. Asks "Přepočítat koeficienty u
// souběžných exekucí?" first when ask is set. False when nothing was done
// (no concurrent executions, the question answered no, a file error, shown).
bool RecomputeCoefficientsOfFile(bool ask);

// The window of the deduction accounts ("Konta pro srážky"): its list is
// never shown. The standing-items list opens it with its own list and
// opens the edit window of one account from the entry of a deduction; the
// other modules read and write accounts through it. Its finish sorts the
// file when it was changed or accounts were appended (not while another
// station holds the file).
class TfMZPsk : public TfEmployeeItemList {
public:
    TfMZPsk();
    void OpenList();

    const tDeductionAccount& Record() const { return rec_; }
    // The record new accounts start from; callers fill it before NewRecord.
    tDeductionAccount& Template() { return template_; }
    // The row of the account of the personal number, key and sequence (0:
    // none), over the file as it is now.
    int FindAccount(std::string_view personalNo, std::uint16_t key, std::uint8_t sequence);
    // The accounts' table, for the deletion of an item with its account.
    tRecordTable& Accounts() { return Table(); }
    // F5: the coefficients of concurrent executions, after the question.
    void RecomputeCoefficients();

    void EditRecord() override;
    void NewRecord(int code) override;
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override { FieldExit(field, text); }
    void EditWindowActivated() override;
    void RecordKey(int row, std::string& key) override;
    void KeyF5(int) override { RecomputeCoefficients(); }

private:
    // The legal fields as the key of the account in the edit window asks.
    void ShowLegalFields();

    tDeductionAccount rec_{}, shown_{}, template_{};
};

TfMZPsk& fMZPsk();

}  // namespace zido
