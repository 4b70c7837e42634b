// The jobs of the employee unit on the one file-backed sort.
#include "employees/EmployeeSort.h"

#include <cstring>
#include <vector>

#include "employees/EmployeeScramble.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/recfile.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/scope_exit.h"

namespace zido {

namespace {

constexpr std::string_view kProtocolIndent = "          ";

// A record of the data file that cannot be read ends the sort before
// anything is written: the file would otherwise lose it.
struct ReadFailed {
    int code;
    std::string file;
};

SortResult ReadFailure(const ReadFailed& failed) {
    SortResult r;
    r.status = failed.code;
    r.file = failed.file;
    r.message = RecordFileError(" cte soubor: ", failed.file, failed.code);
    return r;
}

struct ItemJob {
    std::string_view file;
    std::int32_t recordSize;
    std::string_view startText, endText;
};

const ItemJob& ItemJobOf(EmployeeSortJob job) {
    static const ItemJob standing{"PS.dta", sizeof(tStandingItem), "START - Třízení přípl.,odpočty,srážky, n="_cpv,
                                  "KONEC - Třízení přípl.,odpočty,srážky, n="_cpv};
    static const ItemJob deduction{"PSK.dta", sizeof(tDeductionAccount), "START - Třízení Konta pro srážky, n="_cpv,
                                   "KONEC - Třízení Konta pro srážky, n="_cpv};
    static const ItemJob payout{"MZKONTA.dta", sizeof(tPayoutAccount), "START - Třízení kont pro výplaty, n="_cpv,
                                "KONEC - Třízení kont pro výplaty, n="_cpv};
    static const ItemJob court{"mzsoudyn.dta", sizeof(tDeductionAccount), {}, {}};
    switch (job) {
        case EmployeeSortJob::DeductionAccounts: return deduction;
        case EmployeeSortJob::PayoutAccounts: return payout;
        case EmployeeSortJob::CourtPayments: return court;
        default: return standing;
    }
}

template <class R>
const R& As(const char* bytes) {
    return *reinterpret_cast<const R*>(bytes);
}

// Whether a record of an item file is kept by its job.
bool Kept(EmployeeSortJob job, const char* record) {
    switch (job) {
        case EmployeeSortJob::StandingItems: return As<tStandingItem>(record).costCentre.view() != kDeletedItemCentre;
        case EmployeeSortJob::DeductionAccounts: {
            const auto& account = As<tDeductionAccount>(record);
            return account.bankAccount.view() != kDeletedAccount &&
                   DeductionAccountKept(account.key, CutBlanks(account.bankAccount.view()).empty());
        }
        case EmployeeSortJob::PayoutAccounts: return As<tPayoutAccount>(record).account.view() != kDeletedAccount;
        case EmployeeSortJob::CourtPayments: return As<tDeductionAccount>(record).bankAccount.view() != kDeletedAccount;
        default: return true;
    }
}

std::string_view PersonalNoOf(EmployeeSortJob job, const char* record) {
    switch (job) {
        case EmployeeSortJob::DeductionAccounts:
        case EmployeeSortJob::CourtPayments: return As<tDeductionAccount>(record).personalNo.view();
        case EmployeeSortJob::PayoutAccounts: return As<tPayoutAccount>(record).personalNo.view();
        default: return As<tStandingItem>(record).personalNo.view();
    }
}

// Marks an item file's record deleted.
void MarkDeleted(EmployeeSortJob job, char* record) {
    switch (job) {
        case EmployeeSortJob::StandingItems: {
            auto& item = *reinterpret_cast<tStandingItem*>(record);
            item.amount = Real48();
            item.costCentre = kDeletedItemCentre;
            break;
        }
        case EmployeeSortJob::DeductionAccounts:
        case EmployeeSortJob::CourtPayments:
            reinterpret_cast<tDeductionAccount*>(record)->bankAccount = kDeletedAccount;
            break;
        case EmployeeSortJob::PayoutAccounts:
            reinterpret_cast<tPayoutAccount*>(record)->account = kDeletedAccount;
            break;
        default: break;
    }
}

// The key of jobs 3 and 4 of an item's bytes (both records begin alike).
std::string ItemKeyOf(const char* record) {
    const auto& item = As<tStandingItem>(record);
    return ItemSortKey(item.personalNo.view(), item.key, item.sequence);
}

// The data file read whole records at a time for a producer; throws
// ReadFailed.
template <class F>
void ReadEveryRecord(const std::string& path, std::int32_t recordSize, F each) {
    tRecFile f;
    if (int rc = RecFileOpenShared(f, path, recordSize,
                                   {.lock = RecFileShare::Lock::None, .write = false, .protocol = false}))
        throw ReadFailed{rc, path};
    std::vector<char> run(static_cast<std::size_t>(recordSize) * 256);
    for (std::int32_t n = 1;;) {
        std::int32_t got = 0;
        if (int rc = RecFileReadRun(f, n, run, got)) throw ReadFailed{rc, path};
        if (got == 0) break;
        for (std::int32_t i = 0; i < got; ++i) each(run.data() + static_cast<std::size_t>(i) * recordSize);
        n += got;
    }
    RecFileClose(f);
}

}  // namespace

SortParams EmployeeSortParams(EmployeeSortJob job, const EmployeeSortOptions& options) {
    SortParams p;
    switch (job) {
        case EmployeeSortJob::Employees: p.recordSize = static_cast<std::int32_t>(sizeof(tEmployee)); break;
        case EmployeeSortJob::ListingSelection: p.recordSize = static_cast<std::int32_t>(sizeof(tListingItem)); break;
        case EmployeeSortJob::PrePrint: p.recordSize = static_cast<std::int32_t>(sizeof(tPrePrintItem)); break;
        case EmployeeSortJob::AttendanceExport:
            p.recordSize = static_cast<std::int32_t>(sizeof(tAttendanceExportItem));
            break;
        case EmployeeSortJob::AttendanceMonth: p.recordSize = static_cast<std::int32_t>(sizeof(tAttendanceDay)); break;
        case EmployeeSortJob::Birthdays: p.recordSize = static_cast<std::int32_t>(sizeof(tBirthdayItem)); break;
        default: p.recordSize = ItemJobOf(job).recordSize;
    }
    p.memoryBudget = options.memoryBudget;
    p.recordLimit = options.recordLimit;
    p.equalKeys = EqualKeys::FirstAddedFirst;
    return p;
}

std::string ItemSortKey(std::string_view personalNo, std::uint16_t key, std::uint8_t sequence) {
    return UpperCz(personalNo) + FormatNum("@@@", key % 1000) + FormatNum("@@", sequence);
}

std::string CourtPaymentSortKey(const tDeductionAccount& payment) {
    const std::string period = payment.note2.str();
    return payment.personalNo.str() + FormatNum("@@@", payment.key % 1000) + FormatNum("@@", payment.sequence) +
           period.substr(3, 4) + period.substr(0, 2);
}

SortLess EmployeeSortLess(EmployeeSortJob job) {
    switch (job) {
        case EmployeeSortJob::Employees: return LessByText(offsetof(tEmployee, personalNo), 5);
        case EmployeeSortJob::ListingSelection:
            return SortLess([](const char* a, const char* b) {
                return CzechSortKey(As<tListingItem>(a).key.view()) < CzechSortKey(As<tListingItem>(b).key.view());
            });
        case EmployeeSortJob::AttendanceExport:
            return SortLess([](const char* a, const char* b) {
                auto key = [](const tAttendanceExportItem& i) {
                    return StripDiacritics(UpperCz(i.name.view())) + UpperCz(i.personalNo.view());
                };
                return key(As<tAttendanceExportItem>(a)) < key(As<tAttendanceExportItem>(b));
            });
        case EmployeeSortJob::AttendanceMonth:
            return SortLess([](const char* a, const char* b) {
                auto key = [](const tAttendanceDay& i) {
                    return CzechSortKey(UpperCz(i.name.view())) + UpperCz(i.personalNo.view()) + FormatNum("##", i.day);
                };
                return key(As<tAttendanceDay>(a)) < key(As<tAttendanceDay>(b));
            });
        case EmployeeSortJob::Birthdays:
            return SortLess([](const char* a, const char* b) {
                auto key = [](const tBirthdayItem& i) {
                    const std::string d = i.birthDate.str() + std::string(8, ' ');
                    return d.substr(2, 2) + d.substr(0, 2) + d.substr(4, 4);
                };
                return key(As<tBirthdayItem>(a)) < key(As<tBirthdayItem>(b));
            });
        case EmployeeSortJob::PrePrint:
            return SortLess([](const char* a, const char* b) {
                const auto& x = As<tPrePrintItem>(a);
                const auto& y = As<tPrePrintItem>(b);
                return x.costCentre.str() + x.personalNo.str() < y.costCentre.str() + y.personalNo.str();
            });
        case EmployeeSortJob::PayoutAccounts:
            return SortLess([](const char* a, const char* b) {
                return UpperCz(As<tPayoutAccount>(a).personalNo.view()) <
                       UpperCz(As<tPayoutAccount>(b).personalNo.view());
            });
        case EmployeeSortJob::CourtPayments:
            return SortLess([](const char* a, const char* b) {
                return CourtPaymentSortKey(As<tDeductionAccount>(a)) < CourtPaymentSortKey(As<tDeductionAccount>(b));
            });
        default: return SortLess([](const char* a, const char* b) { return ItemKeyOf(a) < ItemKeyOf(b); });
    }
}

std::string SortedItemBytes(EmployeeSortJob job, const SortProducer& produce) {
    const SortParams params = EmployeeSortParams(job);
    std::string bytes;
    std::vector<char> item(static_cast<std::size_t>(params.recordSize));
    const SortResult sorted = SortRecords(params, produce, EmployeeSortLess(job), [&](tSrtRecord& sort) {
        while (sort.Next(item.data())) bytes.append(item.data(), item.size());
    });
    if (!sorted.ok()) bytes.clear();
    return bytes;
}

std::string RunListingJobBytes(EmployeeSortJob job, std::string_view file, const SortProducer& produce) {
    const std::string path = DataPath(file);
    ScopedDataLock lock(path, "W");
    const SortResult sorted = SortIntoFile(EmployeeSortParams(job), produce, EmployeeSortLess(job), path);
    std::string bytes;
    if (!sorted.ok() || ReadWholeFile(path, bytes) != 0) bytes.clear();
    EraseFiles(path);
    return bytes;
}

std::string_view EmployeeItemFile(EmployeeSortJob job) { return ItemJobOf(job).file; }

bool EmployeeRewrite::Drops(std::string_view personalNo) const {
    return personalNos && personalNos->count(UpperCz(personalNo)) > 0;
}

SortResult RewriteEmployeeFile(tRecordTable& table, const EmployeeSortOptions& options,
                               const EmployeeRewrite& rewrite) {
    const std::string path = table.FullPath();
    tEmployee e;
    std::int64_t dropped = 0;
    SortResult r;
    try {
        r = SortIntoFile(
            EmployeeSortParams(EmployeeSortJob::Employees, options),
            [&](tSrtRecord& sort) {
                auto scan = table.ReadInSequence();
                for (std::int32_t row = 1; row <= table.Count() && !sort.Failed(); ++row) {
                    if (Status s = table.Read(row, RecordBytes(e)); !s) throw ReadFailed{s.code(), path};
                    if (StoredEmployeeIsDeleted(e)) continue;
                    if (rewrite.Drops(e.personalNo.view())) {
                        ++dropped;
                        continue;
                    }
                    sort.Add(&e);
                }
            },
            EmployeeSortLess(EmployeeSortJob::Employees), rewrite.target.empty() ? path : rewrite.target);
    } catch (const ReadFailed& failed) {
        return ReadFailure(failed);
    }
    if (rewrite.dropped) *rewrite.dropped = dropped;
    return r;
}

EmployeeSortOutcome SortEmployeeFile(tRecordTable& table, const EmployeeSortOptions& options) {
    EmployeeSortOutcome outcome;
    const std::string path = table.FullPath();
    if (path.empty() || !WhoHoldsFile(path).empty()) return outcome;
    outcome.ran = true;
    table.Reopen();
    WriteProtocol(std::string(kProtocolIndent) + "START - Třízení pracovníků, n="_cp +
                  FormatMask("#####", table.Count()));
    {
        // The write lock goes however the sort ends; the use's own read
        // lock stays.
        const bool locked = LockDataFile(path, "W") == LockResult::Granted;
        ScopeExit unlock([&] {
            if (locked) UnlockDataFile(path);
        });
        // Records other stations appended meanwhile are sorted too.
        table.Reopen();
        outcome.result = RewriteEmployeeFile(table, options);
        if (outcome.result.ok() && !table.CounterKey().empty()) JobSetIn(DataPath(""), table.CounterKey(), "");
    }
    if (!outcome.result.ok()) WriteProtocol("  !!! Chyba při třízení !!!"_cp);
    table.Reopen();
    WriteProtocol(std::string(kProtocolIndent) + "KONEC - Třízení pracovníků, n="_cp +
                  FormatMask("#####", table.Count()));
    return outcome;
}

SortResult CompactItemFile(EmployeeSortJob job, const EmployeeSortOptions& options, const EmployeeRewrite& rewrite) {
    const ItemJob& j = ItemJobOf(job);
    const std::string path = DataPath(j.file);
    const std::int64_t bytes = FileSizeRetry(path);
    const std::int64_t count = bytes > 0 ? bytes / j.recordSize : 0;
    if (!j.startText.empty())
        WriteProtocol(std::string(kProtocolIndent) + std::string(j.startText) + FormatMask("######", count));
    SortResult r;
    std::int64_t dropped = 0;
    try {
        r = SortIntoFile(
            EmployeeSortParams(job, options),
            [&](tSrtRecord& sort) {
                ReadEveryRecord(path, j.recordSize, [&](const char* record) {
                    if (!Kept(job, record)) return;
                    if (rewrite.Drops(PersonalNoOf(job, record))) {
                        ++dropped;
                        return;
                    }
                    sort.Add(record);
                });
            },
            EmployeeSortLess(job), rewrite.target.empty() ? path : rewrite.target);
    } catch (const ReadFailed& failed) {
        return ReadFailure(failed);
    }
    if (rewrite.dropped) *rewrite.dropped = dropped;
    if (r.ok() && !j.endText.empty())
        WriteProtocol(std::string(kProtocolIndent) + std::string(j.endText) + FormatMask("######", r.records));
    return r;
}

int DropEmployeeItems(EmployeeSortJob job, std::string_view personalNo, const EmployeeSortOptions& options) {
    const ItemJob& j = ItemJobOf(job);
    const std::string path = DataPath(j.file);
    ScopedDataLock lock(path, "W");
    int marked = 0;
    {
        tRecFile f;
        if (RecFileOpenShared(f, path, j.recordSize, {.lock = RecFileShare::Lock::None, .protocol = false}) != 0)
            return 0;
        std::vector<char> record(static_cast<std::size_t>(j.recordSize));
        for (std::int32_t n = 1; n <= f.count(); ++n) {
            if (RecFileReadAt(f, n, record.data()) != 0) break;
            if (PersonalNoOf(job, record.data()) != personalNo || !Kept(job, record.data())) continue;
            MarkDeleted(job, record.data());
            if (RecFileWriteAt(f, n, record.data()) != 0) break;
            ++marked;
        }
        RecFileClose(f);
    }
    if (marked > 0) CompactItemFile(job, options);
    return marked;
}

}  // namespace zido
