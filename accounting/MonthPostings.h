// The month's entries handed to the books at the month closing: the raw
// entries of the net-wage run ("mzucxx.dta") summed by accounts, centres,
// orders, key, split marker and pairing data, each split group closed by
// its balancing total, numbered into documents "MZ" + four digits and
// appended to the unattached entries "mzuc.dta"; beside them the protocol
// "mzucto.txt" and the export "mzuc_mrp.dta".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/AccountingEntry.h"

namespace zido {

inline constexpr std::string_view kBookPostingsFile = "mzuc.dta";
inline constexpr std::string_view kBookPostingsWork = "mzuc.wrk";
inline constexpr std::string_view kPostingsProtocolFile = "mzucto.txt";
inline constexpr std::string_view kPostingsExportFile = "mzuc_mrp.dta";
// The period ('YYYYMM') whose entries "mzuc.dta" received last: put in
// place together with "mzuc.dta", so that a transfer repeated after a kill
// never posts a month twice.
inline constexpr std::string_view kPostedPeriodFile = "mzucobd.dta";

#pragma pack(push, 1)
// One raw entry in the sort (83 bytes): the key of the sums, then the amount.
struct tEntrySortRecord {
    PStr<76> key;
    Real48 amount;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tEntrySortRecord, 83);

// A month carries at most 99 documents of 98 entries and a total each.
inline constexpr int kDocumentsPerMonth = 99;
inline constexpr int kEntriesPerDocument = 98;

struct MonthPostings {
    std::vector<tAccountingEntry> entries;
    std::vector<tMrpEntry> exports;
    std::string protocol;
};

// How a transfer names and numbers its entries: the prefix of the raw
// entries' texts, which the entries keep, and what is added to the numbers
// of the month's documents (the working-time account's entries of August
// are MZ5801 on, the payroll's MZ0801 on).
struct tTransferNumbering {
    std::string_view prefix = kPayrollPostingPrefix;
    int documentOffset = 0;
};

// The month's entries of the raw ones: `date` 'DDMMYY' of every entry. A
// sort that cannot complete, or a month whose entries need more documents
// than it has numbers, is refused with its message.
Status MonthPostingsOf(std::span<const tAccountingEntry> raw, int month, int year, std::string_view date,
                       MonthPostings& out, const tTransferNumbering& numbering = {});

// The date 'DDMMYY' of the month's entries: today's, or the 28th of the
// month when the payroll parameter "MZZU" is "O".
std::string MonthPostingDate(int month, int year);

// Step M: "mzucxx.dta" condensed and appended to "mzuc.dta" under its write
// lock, the protocol and the export rewritten. A month already transferred
// changes nothing; an empty "mzucxx.dta" nothing either.
Status TransferPostingsToAccounting(int month, int year);

void InstallMonthPostings();

}  // namespace zido
