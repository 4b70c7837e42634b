#include "payments/Levies.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "payments/LevyAccount.h"
#include "services/common/fileops.h"
#include "services/common/filesort.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/records/RecordTable.h"

namespace zido {

namespace {

bool Deleted(const tLevyAccount& r) { return r.account.view().starts_with("."); }

Status FirstFailure(const std::vector<Status>& all) {
    for (const Status& s : all)
        if (!s) return s;
    return Status{};
}

tRecordTable::Setup LevySetup() {
    tRecordTable::Setup setup;
    setup.recordSize = sizeof(tLevyAccount);
    setup.counter = true;
    return setup;
}

}  // namespace

Status SortLevies() {
    const std::string path = DataPath(std::string(kLevyFile));
    ScopedDataLock lock(path, "W");
    if (FileSizeRetry(path) < 2) return Status{};
    std::string bytes;
    if (int rc = ReadWholeFile(path, bytes)) return Status::Failed(RecordFileError(" cte soubor: ", kLevyFile, rc), rc);
    SortParams params;
    params.recordSize = sizeof(tLevyAccount);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    const std::size_t whole = bytes.size() / sizeof(tLevyAccount);
    const SortResult sorted = SortIntoFile(
        params,
        [&](tSrtRecord& sort) {
            for (std::size_t i = 0; i < whole; ++i) {
                tLevyAccount r;
                std::memcpy(&r, bytes.data() + i * sizeof r, sizeof r);
                if (!Deleted(r)) sort.Add(&r);
            }
        },
        LessByText(offsetof(tLevyAccount, code), 4), path);
    if (!sorted.ok()) return Status::Failed(sorted.message, sorted.status);
    tRecordTable table;
    if (Status s = FirstFailure(table.Open(kLevyFile, LevySetup())); !s) return s;
    JobSetIn(DataPath(""), table.CounterKey(), "");
    table.Close();
    return Status{};
}

Result<bool> PostLevyAmount(std::string_view code, long double amount, int month) {
    tRecordTable table;
    if (Status s = FirstFailure(table.Open(kLevyFile, LevySetup())); !s) {
        table.Close();
        return s;
    }
    if (!table.LockForUpdate()) {
        table.Close();
        return Status::Failed("");
    }
    table.Reopen();
    const std::int32_t count = table.Count();
    const std::int32_t tail = std::clamp(table.CounterValue(), 0, count);
    const std::int32_t sorted = count - tail;
    tLevyAccount r{};
    auto read = [&](std::int32_t row) { return table.Read(row, RecordBytes(r)); };
    std::int32_t found = 0;
    Status failure;
    // The sorted part: the first record not below the code, then its
    // equals (a deleted record of the code may stand before the live one).
    std::int32_t lo = 1, hi = sorted + 1;
    while (lo < hi && failure) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        failure = read(mid);
        if (r.code.view() < code)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (std::int32_t row = lo; failure && row <= sorted && !found; ++row) {
        failure = read(row);
        if (r.code.view() != code) break;
        if (!Deleted(r)) found = row;
    }
    for (std::int32_t row = sorted + 1; failure && row <= count && !found; ++row) {
        failure = read(row);
        if (r.code.view() == code && !Deleted(r)) found = row;
    }
    bool appended = false;
    if (failure && !found) {
        r = tLevyAccount{};
        r.code = code;
        r.account = std::string(19, ' ');
        r.bankCode = "    ";
        r.variableSymbol = std::string(10, ' ');
        r.constantSymbol = "    ";
        r.amount = 0;
        Result<std::int32_t> row = table.Append(RecordBytes(r));
        if (!row) failure = row.status();
        else found = row.value();
        appended = true;
    } else if (failure) {
        failure = read(found);
    }
    if (failure) {
        r.amount = amount;
        r.month = month;
        failure = table.Write(found, RecordBytes(r));
    }
    table.UnlockForUpdate();
    table.Close();
    if (!failure) return failure;
    return appended;
}

}  // namespace zido
