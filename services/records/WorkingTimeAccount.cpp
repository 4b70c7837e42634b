// The working-time account's year record and the write of one month of it.
#include "services/records/WorkingTimeAccount.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "services/scope_exit.h"
#include "services/common/text.h"
#include "services/records/RecordTable.h"
#include "services/cp.h"

namespace zido {

tKpdYear NewKpdYear(std::string_view personalNo, std::string_view name) {
    tKpdYear r{};
    r.personalNo = FitText(personalNo, 5);
    r.name = FitText(name, 30);
    for (auto& group : r.values)
        for (Real48& v : group) v = Real48(0.0L);
    return r;
}

void SetKpdMonth(tKpdYear& record, int month, const tKpdMonthValues& values) {
    // A month outside 1 to 12 is moved to the nearest end, not refused: 0 writes January, 13
    // December. The index m - 1 thus never reaches the sum at [12].
    const int m = std::clamp(month, 1, 12);
    for (int g = 0; g < kKpdGroups; ++g) {
        Real48* group = record.values[g];
        group[m - 1] = Real48(values[static_cast<std::size_t>(g)]);
        // Added up afresh from the twelve stored months instead of adjusted by the change, so
        // writing the same month twice does not count it twice.
        long double sum = 0;
        for (int e = 0; e < 12; ++e) sum += static_cast<long double>(group[e]);
        group[12] = Real48(sum);
    }
}

Status WriteKpdYearMonth(std::string_view file, std::string_view personalNo, std::string_view name, int month,
                         const tKpdMonthValues& values) {
    tRecordTable table;
    ScopeExit close([&table] { table.Close(); });
    for (const Status& s : table.Open(file, {.recordSize = static_cast<std::int32_t>(sizeof(tKpdYear))}))
        if (!s) return s;
    // The look-up and the write under the update lock: a record another
    // station appends meanwhile is found, never appended twice.
    if (!table.LockForUpdate()) return Status::Failed("Soubor "_cp + std::string(file) + " nelze zapsat."_cp);
    // Guards run in reverse order of declaration, so on every return from here the lock is
    // released before the table is closed.
    ScopeExit unlock([&table] { table.UnlockForUpdate(); });
    for (const Status& s : table.Reopen())
        if (!s) return s;
    const std::string wanted = UpperCz(CutBlanks(personalNo));
    tKpdYear record;
    {
        auto ahead = table.ReadInSequence();
        for (std::int32_t row = 1; row <= table.Count(); ++row) {
            if (Status s = table.Read(row, RecordBytes(record)); !s) return s;
            if (UpperCz(CutBlanks(record.personalNo.view())) != wanted) continue;
            // The row was read whole, so the other eleven months and the stored name go back
            // unchanged; `name` serves only a new record. The first matching row ends the search.
            SetKpdMonth(record, month, values);
            return table.Write(row, RecordBytes(std::as_const(record)));
        }
    }
    // No row matched, and `record` still holds the last row read, if any. Replacing it whole keeps
    // another employee's months out of the new record.
    record = NewKpdYear(personalNo, name);
    SetKpdMonth(record, month, values);
    const Result<std::int32_t> appended = table.Append(RecordBytes(std::as_const(record)));
    if (!appended) return appended.status();
    return {};
}

}  // namespace zido
