#include "tax/AdvanceTax.h"

#include <algorithm>
#include <cmath>

#include "closing/ClosingFiles.h"
#include "services/common/filesort.h"
#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

namespace {

long double Amount(const Real48& r) { return static_cast<long double>(r); }

// The period of a record as its text, for the comparisons.
std::string PeriodText(const tAdvanceTaxRecord& r) { return r.period.str(); }

bool IsPeriodText(std::string_view p) {
    return p.size() == 6 && std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

long double AdvanceTaxDue(const tAdvanceTaxKeys& k) { return k.k334 + k.k330 + k.k331 - k.k336 + k.k337; }

tAdvanceTaxKeys KeysOf(const tAdvanceTaxRecord& r) {
    return {Amount(r.key334), Amount(r.key330), Amount(r.key331), Amount(r.key336), Amount(r.key337)};
}

void SetKeys(tAdvanceTaxRecord& r, const tAdvanceTaxKeys& k) {
    r.key334 = Real48(k.k334);
    r.key330 = Real48(k.k330);
    r.key331 = Real48(k.k331);
    r.key336 = Real48(k.k336);
    r.key337 = Real48(k.k337);
}

tAdvanceTaxCarry CarryAdvanceTax(long double due, long double carried, long double refunded) {
    tAdvanceTaxCarry c;
    long double p = carried;
    if (due - p < 0) {
        c.paid = 0;
        p -= due;
    } else {
        c.paid = due - p;
        p = 0;
    }
    c.balance = p - refunded;
    return c;
}

long double ApplyAdvanceTaxCarry(tAdvanceTaxRecord& r, long double carried) {
    const long double due = AdvanceTaxDue(KeysOf(r));
    const tAdvanceTaxCarry c = CarryAdvanceTax(due, carried, Amount(r.refunded));
    r.due = Real48(due);
    r.paid = Real48(c.paid);
    r.balance = Real48(c.balance);
    return c.balance;
}

bool IsDeletedAdvanceTax(const tAdvanceTaxRecord& r) { return r.period.view().starts_with(kDeletedPeriod); }

std::string AdvanceTaxPeriod(int year, int month) {
    return FormatNumZero("@@@@", Real48(static_cast<long double>(year))) +
           FormatNumZero("@@", Real48(static_cast<long double>(month)));
}

std::string NextAdvanceTaxPeriod(std::string_view period) {
    if (!IsPeriodText(period)) return {};
    const int year = StrToIntLoose(period.substr(0, 4)), month = StrToIntLoose(period.substr(4, 2));
    return month >= 12 ? AdvanceTaxPeriod(year + 1, 1) : AdvanceTaxPeriod(year, month + 1);
}

tPeriodStart PeriodStartIn(const std::vector<tAdvanceTaxRecord>& ledger, std::string_view period) {
    const tAdvanceTaxRecord* before = nullptr;
    for (const tAdvanceTaxRecord& r : ledger)
        if (PeriodText(r) < period && (!before || PeriodText(*before) < PeriodText(r))) before = &r;
    // A ledger without an earlier period starts here: there is nothing the
    // period could fail to follow, and nothing is carried.
    if (!before) return {0, true};
    if (NextAdvanceTaxPeriod(PeriodText(*before)) != period) return {};
    return {Amount(before->balance), true};
}

tAdvanceTaxRecord EnterAdvanceTaxPeriod(std::vector<tAdvanceTaxRecord>& ledger, std::string_view period,
                                        const tAdvanceTaxKeys& keys, long double carried, std::string_view note) {
    auto at = std::find_if(ledger.begin(), ledger.end(),
                           [&](const tAdvanceTaxRecord& r) { return PeriodText(r) >= period; });
    if (at == ledger.end() || PeriodText(*at) != period) {
        tAdvanceTaxRecord fresh{};
        fresh.period = std::string(period);
        fresh.note = PadText(std::string(note), 'L', ' ', 50);
        fresh.reserved3 = std::string(50, ' ');
        at = ledger.insert(at, fresh);
    } else if (CutBlanks(at->note.view()).empty()) {
        at->note = PadText(std::string(note), 'L', ' ', 50);
    }
    SetKeys(*at, keys);
    ApplyAdvanceTaxCarry(*at, carried);
    return *at;
}

bool AdvanceTaxKeysHoldAnything(const tAdvanceTaxKeys& k) {
    return std::fabs(k.k334) + std::fabs(k.k330) + std::fabs(k.k331) + std::fabs(k.k336) + std::fabs(k.k337) > 0.1L;
}

std::string RecalculatedNote(std::string_view note) {
    return PadText(RemoveBlanks(note) + " PŘEP"_cp, 'L', ' ', 50).substr(0, 50);
}

Status ReadAdvanceTaxLedger(const std::string& path, std::vector<tAdvanceTaxRecord>& ledger) {
    std::vector<tAdvanceTaxRecord> all;
    if (Status s = ReadRecords(path, all); !s) return s;
    ledger.clear();
    for (const tAdvanceTaxRecord& r : all)
        if (!IsDeletedAdvanceTax(r)) ledger.push_back(r);
    return Status{};
}

Status SortAdvanceTaxRecords(const std::string& path, const std::vector<tAdvanceTaxRecord>& records,
                             LedgerRecalculation recalculation) {
    SortParams params;
    params.recordSize = sizeof(tAdvanceTaxRecord);
    long double carried = 0;
    const SortResult sorted = SortIntoFile(
        params,
        [&](tSrtRecord& sort) {
            for (const tAdvanceTaxRecord& r : records)
                if (!IsDeletedAdvanceTax(r) && !sort.Failed()) sort.Add(&r);
        },
        LessByText(offsetof(tAdvanceTaxRecord, period), 6), path,
        [&](const char* bytes, std::string& out) {
            tAdvanceTaxRecord r;
            std::memcpy(&r, bytes, sizeof r);
            if (recalculation == LedgerRecalculation::Carry) {
                carried = ApplyAdvanceTaxCarry(r, carried);
                r.note = RecalculatedNote(r.note.view());
            }
            out.append(reinterpret_cast<const char*>(&r), sizeof r);
        });
    if (sorted.ok()) return Status{};
    return Status::Failed("Správu zálohové daně se nepodařilo setřídit, soubor "_cp + FileNameOf(path) +
                              " zůstává, jak byl: "_cp + sorted.message,
                          sorted.status);
}

}  // namespace zido
