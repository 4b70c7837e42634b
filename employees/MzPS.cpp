#include "employees/MzPS.h"

#include <algorithm>

#include "employees/EmployeeScramble.h"
#include "employees/EmployeeSort.h"
#include "employees/PR.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

template <class R>
bool ReadRow(tRecordTable& table, std::int32_t row, R& r) {
    return table.Read(row, RecordBytes(r)).ok();
}

}  // namespace

tRecordTable::Setup StandingItemsSetup() { return {.recordSize = sizeof(tStandingItem), .counter = true}; }
tRecordTable::Setup DeductionAccountsSetup() { return {.recordSize = sizeof(tDeductionAccount), .counter = true}; }

std::int32_t FindStandingItem(tRecordTable& items, std::string_view personalNo, std::uint16_t key,
                              std::uint8_t sequence) {
    const std::string wanted = ItemSortKey(personalNo, key, sequence);
    tStandingItem item;
    for (std::int32_t row = 1; row <= items.Count(); ++row) {
        if (!ReadRow(items, row, item) || item.costCentre.view() == kDeletedItemCentre) continue;
        if (ItemSortKey(item.personalNo.view(), item.key, item.sequence) == wanted) return row;
    }
    return 0;
}

std::int32_t FindDeductionAccount(tRecordTable& accounts, std::string_view personalNo, std::uint16_t key,
                                  std::uint8_t sequence) {
    tDeductionAccount account;
    for (std::int32_t row = 1; row <= accounts.Count(); ++row) {
        if (!ReadRow(accounts, row, account) || account.bankAccount.view() == kDeletedAccount) continue;
        if (account.personalNo.view() == personalNo && account.key == key && account.sequence == sequence)
            return row;
    }
    return 0;
}

Result<std::int32_t> AppendStandingItem(tRecordTable& items, const tStandingItem& item) {
    ScopedDataLock lock(DataPath(kStandingItemsLock), "W");
    for (const Status& s : items.Reopen())
        if (!s.ok()) return s;
    if (FindStandingItem(items, item.personalNo.view(), item.key, item.sequence) > 0)
        return Status::Failed(std::string(kItemExists));
    tStandingItem copy = item;
    return items.Append(RecordBytes(copy));
}

bool DeleteStandingItem(tRecordTable& items, std::int32_t row, tRecordTable& accounts) {
    tStandingItem item;
    if (!ReadRow(items, row, item)) return false;
    bool marked = false;
    if (KeyHasDeductionAccount(item.key)) {
        accounts.Reopen();
        if (const std::int32_t n = FindDeductionAccount(accounts, item.personalNo.view(), item.key, item.sequence)) {
            tDeductionAccount blank{};
            blank.bankAccount = kDeletedAccount;
            marked = accounts.Write(n, RecordBytes(blank)).ok();
        }
    }
    tStandingItem blank{};
    blank.personalNo = "     ";
    blank.costCentre = kDeletedItemCentre;
    items.Write(row, RecordBytes(blank));
    return marked;
}

Status UpsertStandingItem(tRecordTable& items, const tEmployee& employee, std::uint16_t key, long double amount) {
    items.Reopen();
    const Real48 value(amount);
    if (const std::int32_t row = FindStandingItem(items, employee.personalNo.view(), key, 0)) {
        tStandingItem item;
        if (Status s = items.Read(row, RecordBytes(item)); !s.ok()) return s;
        if (static_cast<long double>(item.amount) == static_cast<long double>(value)) return {};
        item.amount = value;
        return items.Write(row, RecordBytes(item));
    }
    tStandingItem item{};
    item.personalNo = employee.personalNo.view();
    item.key = key;
    item.sequence = 0;
    item.amount = value;
    item.costCentre = employee.costCentre.view();
    Result<std::int32_t> added = AppendStandingItem(items, item);
    return added ? Status{} : added.status();
}

bool SortItemFileAtClose(EmployeeSortJob job, std::string_view failureMessage) {
    const std::string path = DataPath(EmployeeItemFile(job));
    if (!WhoHoldsFile(path).empty()) return false;
    ScopedDataLock lock(path, "W");
    if (!CompactItemFile(job).ok()) {
        ShowMessage(failureMessage);
        return false;
    }
    std::string counter = UpperCz(EmployeeItemFile(job));
    counter = counter.substr(0, std::min<std::size_t>(counter.find('.'), 8));
    JobSetIn(DataPath(""), counter, "");
    return true;
}

std::string EmployeeNames::UpperCz(std::string_view text) { return zido::UpperCz(text); }

void EmployeeNames::Load() {
    names_.clear();
    tRecordTable employees;
    employees.Open(kCurrentEmployeeFile, {.recordSize = sizeof(tEmployee)});
    for (std::int32_t row = 1; row <= employees.Count(); ++row) {
        tEmployee e;
        if (!employees.Read(row, RecordBytes(e)).ok()) continue;
        if (ScrambleSwitch()) UnscrambleEmployee(e);
        names_[UpperCz(e.personalNo.view())] = e.name.str();
    }
    employees.Close();
}

std::string EmployeeNames::Of(std::string_view personalNo) const {
    const auto found = names_.find(UpperCz(personalNo));
    return found == names_.end() ? std::string() : found->second;
}

std::string PickEmployee() {
    TfPr& employees = fPr();
    employees.SetPicking(true);
    employees.OpenList(kCurrentEmployeeFile);
    employees.ShowModal();
    std::string chosen;
    if (const int n = employees.PickedRecord(); n > 0) {
        employees.ReadEmployee(n);
        chosen = UpperCz(employees.Record().personalNo.view());
    }
    if (employees.FileChanged()) employees.SortEmployees();
    employees.Finish();
    employees.SetPicking(false);
    return chosen;
}

}  // namespace zido
