// The order of the levy accounts and the posting of the month's amounts.
//
// "mzodv.dta" is held in ascending order of `code` (byte order, a shorter
// code before a longer one of the same beginning); the records appended
// since the last sort follow, counted by the appended-record counter
// "MZODV" of the data folder's "master.job" (kept by the record table). A
// reader finds a code by a binary search over the sorted part and then a
// look at every record of the counted tail; deleted records (an account
// beginning with '.') are passed over.
#pragma once

#include <string_view>

#include "services/common/Result.h"

namespace zido {

// Sorts the file by code, deleted records left out, through a file beside
// it that takes its place only when complete; the counter is cleared.
// A sort that fails leaves the file as it was.
Status SortLevies();

// Posts the amount with the month (1 to 12) to the account of the code;
// a missing account is appended with blank bank data. True when it
// appended: the producer then calls SortLevies at the end of its run.
Result<bool> PostLevyAmount(std::string_view code, long double amount, int month);

}  // namespace zido
