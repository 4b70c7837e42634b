// The run-wide tables of the net computation as read from the code lists:
// the union-dues bands (code list 51) and the flags, names, split settings
// and accounts of the payroll-sheet keys (code list 60). The net-wage run
// fills them at its start and the provisional payslip of the gross-wage
// window reads them the same way; neither reading writes a code list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "net/NetRun.h"
#include "registers/Cis60.h"
#include "services/common/Result.h"

namespace zido {

// The account that stands for none in keyAccounts.
inline constexpr std::string_view kAccountMain = "999999";
// keyAccounts: pairs 0..8 the categories "01".."09", 9 the main pair.
inline constexpr std::size_t kMainPair = 9;

// A zero or blank account stands for none.
bool IsAccount(std::string_view account);

// The union-dues bands of code list 51 (each filled anew), as many as the
// bands hold; false when the list has more records than that (100 or more),
// the bands then holding the first 99.
bool FillUnionDues(tNetRunContext& run);

// The accounts of a code-list record (main pair and the nine categories)
// taken for its key where they are given.
void TakeKeyAccounts(tNetRunContext& run, std::size_t key, const tSheetKey& record);

// The flags, names and split settings of the payroll-sheet keys of code
// list 60, and their accounts when the books are kept here (`books`), each
// filled anew, and the fixed names of keys 88 to 93 and 401 to 403. The
// accounts of keys 100 to 400 come back, each once, in the order first met
// (also those beyond the 101 of accountList). A list that cannot be read is
// returned in the program's words; the tables are then left empty but for
// the fixed names.
Result<std::vector<std::string>> ReadSheetKeys(tNetRunContext& run, bool books);

}  // namespace zido
