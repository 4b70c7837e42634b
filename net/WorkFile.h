// The first two steps of the net-wage run over the month's inputs:
//
// - SyncCostCentres (MZ09) gives every standing item of "PS.dta" the cost
//   centre of its employee (items of key 64 and of keys 380 and above keep
//   their own) and clears the amounts of key 282 from 2005 on;
// - MergeWagesToWork (MZ01) gathers the standing items and the sheet lines
//   of the month's gross-wage lines ("MzHM.dta", "mzhm_a.dta") into the work
//   file "vse.wrk", ordered by personal number, key and sequence, for the
//   computation of the net wages.
#pragma once

#include <cstdint>
#include <string>

#include "employees/EmployeeItems.h"
#include "net/SheetLine.h"
#include "services/common/Result.h"
#include "services/common/filesort.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

// Rewrites the cost centres of "PS.dta" in place (only changed items are
// written). The run's year decides whether key 282 is cleared. Items marked
// deleted are left as they are.
Status SyncCostCentres(int runYear);

// A standing item that gives a work line: not deleted, and an amount other
// than 0 or the key 57 or 66 (which mark the employee even at 0).
bool EntersWorkFile(const tStandingItem& item);

// One record of the merge's sort: personal number (five characters, upper
// case), key in three digits and sequence in three digits, then the line.
#pragma pack(push, 1)
struct tMergeRecord {
    PStr<11> sortKey;
    Real48 amount;
    PStr<5> costCentre;
    PStr<20> text;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tMergeRecord, 45);

// The parameters of the merge's sort: the program's usual budget, equal
// keys in the order they were added, so that a repeated run writes the same
// file.
SortParams MergeSortParams();

// Rebuilds "vse.wrk" from "PS.dta", "MzHM.dta" and "mzhm_a.dta" (each read
// under its read lock; a missing file gives no lines). The new file takes
// the old one's place only when it is complete. A failed sort is returned
// in the program's words.
Status MergeWagesToWork(const SortParams& params = MergeSortParams());

}  // namespace zido
