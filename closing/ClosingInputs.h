// What the month closing reads, checked before it writes. The closing
// commits the month step by step (the cumulative record at A, the levy
// amounts at B, the standing items at I, ...), so a file that one of the
// later steps would refuse, or read only in part, must stop the closing
// before the first of them: a month half committed cannot be taken back.
//
// Two things are checked: every file of records the steps read (those of
// the later modules' steps too: the accounting entries, the working-time
// account and its settings) holds whole records (a file ending in part of a record is refused naming it, as every
// reader of whole files refuses it), and every payroll-sheet key that a
// standing item, a deduction account or a line of the month's sheets uses
// is in code list 60. The clean-up of step I keeps a standing item only
// when its key is permanent in the list, so a list cut short would
// otherwise take the items of every key it lost.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <vector>

#include "employees/EmployeeItems.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/Result.h"

namespace zido {

// The keys 0 to 400 that code list 60 holds.
using ClosingKeySet = std::bitset<401>;

// The first key 1 to 400 of the standing items (deleted ones left out) that
// the list does not hold, or a key above 400, refused naming the key, the
// personal number and the file; nothing when every key is held. Key 0 is no
// payroll-sheet key (an item of key 0 holds the limit of key 67).
Status CheckKeysKnown(const std::string& path, const std::vector<tStandingItem>& items, const ClosingKeySet& known);

// A file a step reads: its name in the data folder and the size of its
// records; 0 for a settings file of key lines, which must end its every
// line (CheckWholeLines).
struct ClosingInput {
    std::string name;
    std::size_t recordSize = 0;
};
using ClosingInputList = std::vector<ClosingInput>;

namespace handover {
// The files the steps of a later module read at the closing of `month` of
// `year`, registered by the module whose steps read them: the accounting
// interface (steps M and N) and the working-time account (its postings and
// its archive at O).
inline constexpr Handover<ClosingInputList(int month, int year)> kPostingsClosingInputs{"mz11.ClosingInputs"};
inline constexpr Handover<ClosingInputList(int month, int year)> kTimeAccountClosingInputs{"TfMZNR.KpdInputs"};
}  // namespace handover

// The inputs of the closing of `month` of `year`: whole records in each
// file of records the steps read (the registered modules' files included),
// whole lines in their settings, then the keys of the standing items, the
// deduction accounts and the month's sheets. The first failure, naming its
// file (and key).
Status CheckClosingInputs(int month, int year, const ClosingKeySet& known);

}  // namespace zido
