// The working-time account's wages in the books at the month closing: the
// posting base of the month's lines, one raw entry per amount, the entries
// condensed into documents as the payroll's are, and the employer's
// insurance on them booked to the centres; then all of them appended to the
// payroll's entries "mzuc.dta" once.
//
// Each step writes its file whole beside the old one and puts it in place;
// the block begins with an empty "mzuckpd.dta" every time it runs, so that
// a block run again after a kill writes what one run writes. Only the
// append changes "mzuc.dta": through the journal, together with the month
// it recorded, so that a closing pressed again never posts the month twice.
#pragma once

#include <string_view>

#include "closing/MonthClosing.h"
#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

inline constexpr std::string_view kKpdPostingPrefix = "MzdyKPD-klic ";
inline constexpr std::string_view kKpdPostingBase = "vsekpd.wrk";
inline constexpr std::string_view kKpdRawPostings = "mzucxkpd.dta";
inline constexpr std::string_view kKpdPostings = "mzuckpd.dta";
inline constexpr std::string_view kKpdPostingsWork = "mzuckpd.wrk";
// The period ('YYYYMM') whose working-time account "mzuc.dta" received
// last, put in place together with it.
inline constexpr std::string_view kKpdPostedPeriodFile = "mzucobk.dta";
// The account's documents of a month follow the payroll's hundred by 50
// hundreds: August MZ5801 on.
inline constexpr int kKpdDocumentOffset = 5000;

#pragma pack(push, 1)
// One amount of a line in the sort of the posting base: the personal number
// (upper-cased), the key as three digits and the sequence as two, then the
// amount and the line's cost centre.
struct tKpdSortRecord {
    PStr<10> key;
    Real48 amount;
    PStr<5> centre;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tKpdSortRecord, 23);

// The month's lines "MZmmyyyy.dta" (held under their write lock) sorted into
// the posting base "vsekpd.wrk": one item of "PS.dta"'s layout per key and
// amount of a line (days, hours, and the amounts but holiday pay and social
// benefits).
Status PrepareKpdPostingBase(int month, int year);

// The raw entries "mzucxkpd.dta" of the posting base: the accounts of the
// employee's category from code list 60 (none when `books` is false, the
// books being kept elsewhere), every "331" account replaced by "ukpd_pr" of
// the account's settings, the keys' split marks.
Status BuildKpdPostings(bool books);

// "mzuckpd.dta" made anew of the raw entries: summed, split groups closed by
// their totals, numbered into the month's documents of the account.
Status TransferKpdPostings(int month, int year);

// The employer's social and health insurance of the entries of
// "mzuckpd.dta" booked to their cost centres and added to it.
Status ApportionKpdInsurance(const tClosingContext& c);

// The closing's block: the four steps when the month's lines are not
// empty, then "mzuckpd.dta" appended to "mzuc.dta" and erased. A month
// whose account was appended already changes nothing.
Status PostWorkingTimeAccount(const tClosingContext& c);

void InstallKpdPostings();

}  // namespace zido
