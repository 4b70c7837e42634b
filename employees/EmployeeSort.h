// The sorts of the employee unit, all run by the program's one file-backed
// sort (services/common/filesort.h) with the parameters of a job:
//
//   job 0  the employee file (pr2000.dta or an archive): every record that
//          is not deleted, by the personal number as stored;
//   job 1  the items of the listings with selection (tListingItem): by the
//          Czech order of their keys;
//   job 2  the items of the attendance pre-print and the pay-data form
//          (tPrePrintItem): by cost centre and personal number;
//   the employees for the attendance program (tAttendanceExportItem): by
//          the name without diacritics and the personal number;
//   the days of an attendance month (tAttendanceDay): by the Czech
//          order of the name, the personal number and the day;
//   the birthdays (tBirthdayItem): by month and day of birth, then year;
//   job 3  the standing items "PS.dta": every item not marked deleted
//          (cost centre "-----"), by personal number, key and sequence;
//   job 4  the deduction accounts "PSK.dta": every account whose bank
//          account is not 20 full stops and that DeductionAccountKept
//          keeps (EmployeeItems.h), by the same key;
//   job 5  the payout accounts "MZKONTA.dta": every account whose account
//          is not 20 full stops, by personal number;
//   job 6  the court-ordered payments "mzsoudyn.dta": every payment whose
//          bank account is not 20 full stops, by personal number, key,
//          sequence and the year and month paid.
//
// A job writes the kept records in order into a new file that takes the
// old one's place only when the whole sort succeeded; a failed job leaves
// the file as it was. A file whose every record is deleted becomes empty.
// Records with equal keys keep the order they had in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "services/common/filesort.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/records/AttendanceDay.h"
#include "services/records/RecordTable.h"

namespace zido {

enum class EmployeeSortJob : std::uint8_t {
    Employees = 0,
    ListingSelection = 1,
    PrePrint = 2,
    StandingItems = 3,
    DeductionAccounts = 4,
    PayoutAccounts = 5,
    CourtPayments = 6,
    AttendanceExport,
    AttendanceMonth,
    Birthdays,
};
#pragma pack(push, 1)
// An item of job 1: the key of the selected fields and the record number.
struct tListingItem {
    PStr<70> key;
    std::int32_t record;
};
// An item of job 2.
struct tPrePrintItem {
    PStr<5> costCentre;
    PStr<5> personalNo;
    PStr<20> name;  // the first 20 characters of the name
    std::uint8_t category;
};
// An employee for the attendance program.
struct tAttendanceExportItem {
    PStr<5> personalNo;
    PStr<30> name;
    PStr<8> birthDate;
    PStr<16> chip;  // the first 16 characters of the chip
};
// An employee's birthday.
struct tBirthdayItem {
    PStr<5> personalNo;
    PStr<30> name;
    PStr<8> birthDate;  // 'DDMMYYYY'
};
#pragma pack(pop)
static_assert(sizeof(tListingItem) == 75 && sizeof(tPrePrintItem) == 34);
static_assert(sizeof(tAttendanceExportItem) == 63 && sizeof(tBirthdayItem) == 46);

// The items the producer adds, in the order of the job, held in memory.
std::string SortedItemBytes(EmployeeSortJob job, const SortProducer& produce);
template <class Item>
std::vector<Item> SortedItems(EmployeeSortJob job, const SortProducer& produce) {
    const std::string bytes = SortedItemBytes(job, produce);
    std::vector<Item> items(bytes.size() / sizeof(Item));
    if (!items.empty()) std::memcpy(items.data(), bytes.data(), items.size() * sizeof(Item));
    return items;
}

// Jobs 1 and 2: the items the producer adds, sorted by the job into its
// file of the data folder ("pr.srt", "prdoch.srt") under the file's write
// lock, read back in order; the file is erased. None when the sort failed.
std::string RunListingJobBytes(EmployeeSortJob job, std::string_view file, const SortProducer& produce);
template <class Item>
std::vector<Item> RunListingJob(EmployeeSortJob job, std::string_view file, const SortProducer& produce) {
    const std::string bytes = RunListingJobBytes(job, file, produce);
    std::vector<Item> items(bytes.size() / sizeof(Item));
    if (!items.empty()) std::memcpy(items.data(), bytes.data(), items.size() * sizeof(Item));
    return items;
}

// The order of the court-ordered payments (job 6): personal number, key,
// sequence, then the year and the month of the payment ("MM/RRRR" in
// the first 7 characters of the last note).
std::string CourtPaymentSortKey(const tDeductionAccount& payment);

// The engine's limits for the jobs: the usual ones unless a caller (a test
// of a file larger than memory) asks for less.
struct EmployeeSortOptions {
    std::int64_t memoryBudget = kSortMemoryBudget;
    std::int32_t recordLimit = kSortRecordLimit;
};

// The parameters of a job for the sort engine: record size, comparison,
// the order of equal keys and the budget.
SortParams EmployeeSortParams(EmployeeSortJob job, const EmployeeSortOptions& options = {});
SortLess EmployeeSortLess(EmployeeSortJob job);
// The key of jobs 3 and 4: UpperCz(personal number) + the payroll-sheet
// key in three digits (its last three) + the sequence in two.
std::string ItemSortKey(std::string_view personalNo, std::uint16_t key, std::uint8_t sequence);
// The data file of jobs 3 to 5.
std::string_view EmployeeItemFile(EmployeeSortJob job);

// What a rewrite of a file drops besides its deleted records, and where it
// writes the result: the file itself, or a new file beside it that the
// caller puts in place (several files changed together).
struct EmployeeRewrite {
    const std::set<std::string>* personalNos = nullptr;  // upper case; dropped too
    std::string target;                                   // empty: the file itself
    std::int64_t* dropped = nullptr;                      // set to the records of personalNos left out
    bool Drops(std::string_view personalNo) const;
};

// How the employee sort went.
struct EmployeeSortOutcome {
    bool ran = false;  // false: another station held the file, nothing was done
    SortResult result;
};

// Job 0 written into the rewrite's target without locks or protocol lines:
// the caller holds the file's write lock.
SortResult RewriteEmployeeFile(tRecordTable& table, const EmployeeSortOptions& options = {},
                               const EmployeeRewrite& rewrite = {});

// Job 0 over the employee file that the table uses (with its appended-record
// counter): nothing at all while another station holds the file; otherwise,
// between the protocol lines "START - Třízení pracovníků, n=" and "KONEC -
// ...", under a write lock that goes however the sort ends, the file is
// rewritten without its deleted records and the file's own counter of
// appended records is cleared. The table is reopened on the new file.
EmployeeSortOutcome SortEmployeeFile(tRecordTable& table, const EmployeeSortOptions& options = {});

// Jobs 3 to 5: rewrites the file of the data folder without its deleted
// records, between its protocol lines. The caller holds the file's write
// lock.
SortResult CompactItemFile(EmployeeSortJob job, const EmployeeSortOptions& options = {},
                           const EmployeeRewrite& rewrite = {});

// What the deletion of an employee does to each of the three files: under
// the file's write lock, the records of the personal number are marked
// deleted (a standing item also gets the amount 0) and, when one was
// marked, the file's job drops them. The number of records marked.
int DropEmployeeItems(EmployeeSortJob job, std::string_view personalNo, const EmployeeSortOptions& options = {});

}  // namespace zido
