// The standing payroll items "PS.dta" (tStandingItem, EmployeeItems.h): the
// amounts an employee receives or pays every month under a payroll-sheet
// key. The file is kept sorted by personal number, key and sequence (the
// employee unit's sort job 3); new items stand appended at the end, counted
// in the data folder's "master.job" under "PS", until the next sort.
//
// The operations here work on the file as a record table in use
// (services/records/RecordTable.h, opened with StandingItemsSetup), so that
// the list window and the other modules share them:
// - an item is added under the logical write lock "PS" of the data folder,
//   with the file counted anew under it: two stations never take the same
//   personal number, key and sequence;
// - a deleted item keeps its record (the blank item with the cost centre
//   "-----") until the sort; deleting an item of a key that has a deduction
//   account (KeyHasDeductionAccount) marks that account deleted too, so that
//   no account outlives its item.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"

namespace zido {

inline constexpr std::string_view kStandingItemsFile = "PS.dta";
inline constexpr std::string_view kDeductionAccountsFile = "PSK.dta";
// The logical lock of new standing items.
inline constexpr std::string_view kStandingItemsLock = "PS";

inline constexpr std::string_view kItemExists = "Tato položka už existuje."_cpv;

// How the item files are opened as tables (with their append counters).
tRecordTable::Setup StandingItemsSetup();
tRecordTable::Setup DeductionAccountsSetup();

// The row of the item of the personal number (compared upper-cased), key
// and sequence, or 0.
std::int32_t FindStandingItem(tRecordTable& items, std::string_view personalNo, std::uint16_t key,
                              std::uint8_t sequence);
// The row of the deduction account of the same personal number (as stored),
// key and sequence, or 0.
std::int32_t FindDeductionAccount(tRecordTable& accounts, std::string_view personalNo, std::uint16_t key,
                                  std::uint8_t sequence);

// Appends a new item under the lock "PS": refused ("Tato položka už
// existuje.") when the employee has an item of that key and sequence. The
// new row.
Result<std::int32_t> AppendStandingItem(tRecordTable& items, const tStandingItem& item);

// Marks the item of a row deleted, and its deduction account (in the
// accounts' table) when its key has one. Whether an account was marked.
bool DeleteStandingItem(tRecordTable& items, std::int32_t row, tRecordTable& accounts);

// Sets the employee's item of the key with sequence 00 to the amount: the
// item found is rewritten when its amount differs; otherwise a new item with
// the employee's cost centre is appended (under "PS"). Items of the key
// with other sequences are left alone.
Status UpsertStandingItem(tRecordTable& items, const tEmployee& employee, std::uint16_t key, long double amount);

}  // namespace zido
