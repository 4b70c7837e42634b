#include "closing/StandingItemsCleanup.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "closing/ClosingFiles.h"
#include "employees/EmployeeItems.h"
#include "net/SheetLine.h"
#include "services/common/filesort.h"
#include "services/common/journal.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

std::string ItemKey(std::string_view personalNo, int key, int sequence) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d%02d", key % 1000, sequence % 100);
    std::string pn(personalNo.substr(0, 5));
    pn.resize(5, ' ');
    return pn + digits;
}

tCleanUpSortRecord SortRecordOf(const std::string& itemKey, long double amount, std::string_view costCentre) {
    tCleanUpSortRecord r{};
    r.itemKey = itemKey;
    r.amount = amount;
    r.costCentre = costCentre;
    return r;
}

bool Kept(const tStandingItem& i, const std::array<std::int32_t, 401>& permanent) {
    if (i.key == 57 || i.key == 66) return true;
    const bool perm = i.key < permanent.size() && permanent[i.key] != 0;
    return static_cast<long double>(i.amount) != 0 && (perm || i.key == 67) && i.key != 342 && i.key != 64;
}

// The sorted records merged into the new items; a record of key "000" is
// the limit of the key-67 deductions of its employee.
class NewItems {
public:
    void Take(const tCleanUpSortRecord& r) {
        const std::string key = r.itemKey.str();
        const std::string keyPart = key.substr(5, 3), pn = key.substr(0, 5);
        const long double amount = r.amount;
        if (keyPart == "000") {
            remainder_ = amount;
            owner_ = pn;
            hasOwner_ = true;
            return;
        }
        if (current_.empty()) {
            current_ = key;
        } else if (key != current_) {
            Write();
            current_ = key;
            if (!hasOwner_ || pn != owner_) {
                remainder_ = 0;
                hasOwner_ = false;
                owner_.clear();
            }
        }
        sum_ += amount;
        if (keyPart == "067" && amount < 0 && hasOwner_ && pn == owner_) {
            remainder_ += amount;
            if (remainder_ <= 0) sum_ -= std::fabs(remainder_) < std::fabs(sum_) ? remainder_ : amount;
        }
        item_.personalNo = pn;
        item_.sequence = static_cast<std::uint8_t>(StrToIntLoose(key.substr(8, 2)));
        item_.costCentre = r.costCentre;
        any_ = true;
    }
    std::vector<tStandingItem> Finish() {
        if (any_) Write();
        return std::move(items_);
    }

private:
    void Write() {
        item_.key = static_cast<std::uint16_t>(StrToIntLoose(current_.substr(5, 3)));
        item_.amount = sum_;
        items_.push_back(item_);
        sum_ = 0;
    }

    std::string current_;
    tStandingItem item_{};
    long double sum_ = 0, remainder_ = 0;
    std::string owner_;
    bool hasOwner_ = false, any_ = false;
    std::vector<tStandingItem> items_;
};

}  // namespace

Status CleanStandingItems(std::string_view month, std::string_view year,
                          const std::array<std::int32_t, 401>& permanent, const ClosingKeySet& known) {
    const std::string itemsPath = DataPath("ps.dta"), markPath = DataPath(std::string(kCleanUpMark));
    const std::string period = std::string(month) + std::string(year);
    std::string mark;
    if (Status s = ReadBytes(markPath, mark); !s) return s;
    if (mark == period) return Status{};

    ScopedDataLock itemsLock(itemsPath, "W");
    ScopedDataLock accountsLock(DataPath("psk.dta"), "W");
    std::vector<tStandingItem> items, balances;
    std::vector<tSheetLine> lines;
    std::vector<tDeductionAccount> accounts;
    if (Status s = ReadRecords(itemsPath, items); !s) return s;
    if (Status s = CheckKeysKnown(itemsPath, items, known); !s) return s;
    if (Status s = ReadRecords(DataPath("ml.dta"), lines); !s) return s;
    if (Status s = ReadRecords(DataPath("mz64.dta"), balances); !s) return s;
    if (Status s = ReadRecords(DataPath("psk.dta"), accounts); !s) return s;

    SortParams params;
    params.recordSize = sizeof(tCleanUpSortRecord);
    // Of equal item keys the standing item, released after the month's
    // lines, comes last: a reduced item keeps its cost centre.
    params.equalKeys = EqualKeys::FirstAddedFirst;
    NewItems merged;
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            for (const tSheetLine& l : lines) {
                const int reduces = l.key == 357 ? 57 : l.key == 356 ? 66 : l.key == 367 ? 67 : 0;
                if (reduces == 0) continue;
                const tCleanUpSortRecord r =
                    SortRecordOf(ItemKey(l.personalNo.view(), reduces, 0), -static_cast<long double>(l.amount), "");
                sort.Add(&r);
            }
            for (const tStandingItem& i : items) {
                if (!Kept(i, permanent)) continue;
                const tCleanUpSortRecord r =
                    SortRecordOf(ItemKey(UpperCz(i.personalNo.view()), i.key, i.sequence), i.amount, i.costCentre.view());
                sort.Add(&r);
            }
            for (const tStandingItem& b : balances) {
                const tCleanUpSortRecord r =
                    SortRecordOf(ItemKey(UpperCz(b.personalNo.view()), b.key, b.sequence), b.amount, b.costCentre.view());
                sort.Add(&r);
            }
        },
        LessByText(0, 10),
        [&](tSrtRecord& sort) {
            tCleanUpSortRecord r;
            while (sort.Next(&r)) merged.Take(r);
        });
    // A failed sort changes nothing and stops the closing here; the step
    // is done again at the next start.
    if (!sorted.ok()) return Status::Failed("");
    const std::vector<tStandingItem> newItems = merged.Finish();

    JournalAction action("mznr81");
    // An execution paid off loses the bank account of its deduction account.
    for (const tStandingItem& b : balances) {
        if (static_cast<long double>(b.amount) >= 1) continue;
        for (std::size_t n = 0; n < accounts.size(); ++n) {
            tDeductionAccount& a = accounts[n];
            if (a.personalNo.view() != b.personalNo.view() || a.key != b.key || a.sequence != b.sequence) continue;
            a.bankAccount = std::string(20, '.');
            action.WriteRecord(DataPath("psk.dta"), static_cast<std::int32_t>(n + 1), a);
            break;
        }
    }
    // The files the journal puts in place are built whole first.
    std::string history, payments;
    if (Status s = ReadBytes(DataPath("mzsoudyn.dta"), history); !s) return s;
    if (Status s = ReadBytes(DataPath("mzsoud.wrk"), payments); !s) return s;
    const std::vector<std::pair<std::string, std::string>> built = {
        {DataPath("psold.wrk"), std::string(BytesOf(items))},
        {DataPath("noveps.wrk"), std::string(BytesOf(newItems))},
        {DataPath("mzsoudyn.wrk"), history + payments},
    };
    for (const auto& [path, bytes] : built)
        if (int rc = WriteWholeFile(path, bytes))
            return Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu "_cp + FileNameOf(path), rc);
    action.Put(DataPath("psold.wrk"), DataPath("PS.WRK"));
    action.Put(DataPath("noveps.wrk"), itemsPath);
    action.Put(DataPath("mzsoudyn.wrk"), DataPath("mzsoudyn.dta"));
    action.Write(markPath, 0, period);
    return action.Commit();
}

}  // namespace zido
