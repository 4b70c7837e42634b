// The advance-tax ledger of the employer ("mzzaldan.dta"): one record per
// period with the month's totals of the five payroll-sheet keys of the
// advance tax, what was due, what was paid, what the tax office refunded
// and the overpayment carried into the next period. The month closing
// enters each closed month, the user loads whole years from the cumulative
// sheets; either way a period stands once in the ledger, kept in period
// order. These are the ledger's rules without a window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

inline constexpr std::string_view kAdvanceTaxFile = "mzzaldan.dta";
// The name locked while a record is added or the ledger rewritten.
inline constexpr std::string_view kAdvanceTaxLock = "MZZALD";
// The period of a deleted record.
inline constexpr std::string_view kDeletedPeriod = "......";

#pragma pack(push, 1)
struct tAdvanceTaxRecord {
    PStr<6> period;  // 'YYYYMM'; "......" deleted
    Real48 key334;   // advance tax of the month
    Real48 key330;   // result of the annual settlement
    Real48 key331;   // tax bonus of the annual settlement
    Real48 key336;   // tax bonus
    Real48 key337;   // top-up of the tax bonus
    Real48 reserved1, reserved2;
    Real48 due;       // 334 + 330 + 331 - 336 + 337
    Real48 paid;      // what the employer remits for the period
    Real48 refunded;  // refunded by the tax office
    Real48 balance;   // overpayment carried into the next period
    PStr<50> note;
    PStr<50> reserved3;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tAdvanceTaxRecord, 175);

// The fields by number (from 1), as the edit window names them.
namespace advance_tax_field {
inline constexpr int kPeriod = 1, k334 = 2, k330 = 3, k331 = 4, k336 = 5, k337 = 6, kDue = 9, kPaid = 10,
                     kRefunded = 11, kBalance = 12, kNote = 13;
}

namespace advance_tax_detail {
constexpr RecordField Amount(std::size_t offset, std::string_view caption, int row,
                             FieldAccess access = FieldAccess::Editable) {
    return {.offset = offset, .caption = caption, .mask = "########-R", .width = 10, .row = row, .access = access};
}
}  // namespace advance_tax_detail

inline constexpr RecordField kAdvanceTaxFields[] = {
    {.offset = offsetof(tAdvanceTaxRecord, period), .caption = "Období RRRRMM "_cpv, .mask = "P", .width = 6, .row = 1},
    advance_tax_detail::Amount(offsetof(tAdvanceTaxRecord, key334), "Kl 334-zálohová daň        "_cpv, 2),
    advance_tax_detail::Amount(offsetof(tAdvanceTaxRecord, key330), "Kl 330-roční vyúčt.daně    "_cpv, 3),
    advance_tax_detail::Amount(offsetof(tAdvanceTaxRecord, key331), "Kl 331-roční vyúčt.daň.bon."_cpv, 4),
    advance_tax_detail::Amount(offsetof(tAdvanceTaxRecord, key336), "Kl 336-daňový bonus        "_cpv, 5),
    advance_tax_detail::Amount(offsetof(tAdvanceTaxRecord, key337), "Kl 337-dorovnání daň.bon.  "_cpv, 6),
    advance_tax_detail::Amount(offsetof(tAdvanceTaxRecord, reserved1), "rez    ", 7, FieldAccess::Hidden),
    advance_tax_detail::Amount(offsetof(tAdvanceTaxRecord, reserved2), "rez    ", 7, FieldAccess::Hidden),
    advance_tax_detail::Amount(offsetof(tAdvanceTaxRecord, due), "K odvodu (kl334+330+331-336+337)", 8,
                               FieldAccess::ReadOnly),
    advance_tax_detail::Amount(offsetof(tAdvanceTaxRecord, paid), "Skutečně odvedeno "_cpv, 9),
    advance_tax_detail::Amount(offsetof(tAdvanceTaxRecord, refunded), "Vráceno od FÚ     "_cpv, 10),
    advance_tax_detail::Amount(offsetof(tAdvanceTaxRecord, balance), "ZŮSTATEK          "_cpv, 11),
    {.offset = offsetof(tAdvanceTaxRecord, note), .caption = "Poznámka "_cpv, .mask = "X", .width = 50, .row = 12,
     .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAdvanceTaxRecord, reserved3), .caption = "rez      ", .mask = "X", .width = 50, .row = 13,
     .access = FieldAccess::Hidden},
};
ZIDO_RECORD_FIELDS(tAdvanceTaxRecord, kAdvanceTaxFields);

// The month's totals of the five keys.
struct tAdvanceTaxKeys {
    long double k334 = 0, k330 = 0, k331 = 0, k336 = 0, k337 = 0;
};

// What is due for the keys: 334 + 330 + 331 - 336 + 337.
long double AdvanceTaxDue(const tAdvanceTaxKeys& keys);
tAdvanceTaxKeys KeysOf(const tAdvanceTaxRecord& record);
void SetKeys(tAdvanceTaxRecord& record, const tAdvanceTaxKeys& keys);

// The carry of one period: with the overpayment `carried` from the period
// before, a due larger than it is paid less the overpayment and uses it
// up; a smaller due is not paid and lessens it. The refund received in the
// period lessens what is carried on.
struct tAdvanceTaxCarry {
    long double paid = 0;
    long double balance = 0;  // carried into the next period
};
tAdvanceTaxCarry CarryAdvanceTax(long double due, long double carried, long double refunded);

// The record's due from its keys, and its paid and balance by the carry
// with its own refund; the balance is returned.
long double ApplyAdvanceTaxCarry(tAdvanceTaxRecord& record, long double carried);

bool IsDeletedAdvanceTax(const tAdvanceTaxRecord& record);
// The period after 'YYYYMM' (January after December); empty for a text
// that is no period.
std::string NextAdvanceTaxPeriod(std::string_view period);
// 'YYYY' + 'MM'.
std::string AdvanceTaxPeriod(int year, int month);

// Where a period enters a ledger: the balance it starts from and whether it
// follows the period before it. The period before it is the latest one of
// the ledger that is earlier. When it is not the month before, nothing is
// carried (0) and `follows` is false; a ledger without an earlier period
// starts with this one: nothing carried, and it follows.
struct tPeriodStart {
    long double carried = 0;
    bool follows = false;
};
tPeriodStart PeriodStartIn(const std::vector<tAdvanceTaxRecord>& ledger, std::string_view period);

// Enters the period with its keys into the ledger (records in period
// order, no deleted ones): a period the ledger holds already is updated in
// place, keeping its refund and its note unless that is blank; a new one
// is inserted at its place with no refund and the note given. Due, paid
// and balance by the carry from `carried`. Returns the record as entered.
tAdvanceTaxRecord EnterAdvanceTaxPeriod(std::vector<tAdvanceTaxRecord>& ledger, std::string_view period,
                                        const tAdvanceTaxKeys& keys, long double carried, std::string_view note);

// Whether the month's keys hold anything: a month of a loaded year whose
// keys are all 0 is not entered.
bool AdvanceTaxKeysHoldAnything(const tAdvanceTaxKeys& keys);

// The note of a record recalculated: the old note without blanks + " PŘEP",
// padded and cut to 50 characters.
std::string RecalculatedNote(std::string_view note);

// The ledger read (a missing file is empty; a file of broken records is
// refused naming it), without its deleted records, in the file's order.
Status ReadAdvanceTaxLedger(const std::string& path, std::vector<tAdvanceTaxRecord>& ledger);

// How the records are rewritten by the sort.
enum class LedgerRecalculation {
    None,   // as they are
    Carry,  // each recomputed in period order, the carry starting from 0
};
// Sorts the records into the file by period through the file-backed sort:
// deleted records are left out, the file replaced whole or, on a failure
// (said in the result, naming the file), left as it was.
Status SortAdvanceTaxRecords(const std::string& path, const std::vector<tAdvanceTaxRecord>& records,
                             LedgerRecalculation recalculation = LedgerRecalculation::None);

}  // namespace zido
