// The accessor of the cumulative payroll record.
#include "closing/MzNar.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <unordered_set>

#include "closing/CumulativeTransfer.h"
#include "employees/Holidays.h"
#include "sickness/DecisivePeriod.h"
#include "platform/os/files.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/scope_exit.h"

namespace zido {

long double tYearTable::YearSum(int key) const {
    long double sum = 0;
    for (int month = 1; month <= 12; ++month) sum += static_cast<long double>(At(month, key));
    return sum;
}

std::vector<Status> TfMzNar::OpenList(std::string_view fileName) {
    return records_.Open(fileName, {.recordSize = sizeof(tCumulativeItem), .counter = true});
}

void TfMzNar::Finish() { records_.Close(); }

// A cell of keys 1 to 400 is marked by where it lies in the table.
static_assert(sizeof(tYearTable) == 12 * kYearTableKeys * sizeof(Real48), "the year table has no gaps");
static_assert(sizeof(tYearTable) <= 0xFFFF, "a cell's place fits its 16-bit mark");

void TfMzNar::ClearLoadedKeys() {
    // A Real48 of zero bytes is 0.
    static_assert(std::is_trivially_copyable_v<Real48>);
    if (setKnown_ && !tableLent_) {
        auto* const cells = reinterpret_cast<unsigned char*>(&table_);
        const std::uint16_t* const last = setCells_.data() + setCount_;
        for (const std::uint16_t* mark = setCells_.data(); mark != last; ++mark)
            std::memset(cells + *mark, 0, sizeof(Real48));
    } else {
        for (auto& month : table_.amount)
            std::memset(static_cast<void*>(&month[kFirstLoadedKey]), 0,
                        sizeof(Real48) * (kLastLoadedKey - kFirstLoadedKey + 1));
    }
    setCount_ = 0;
    setKnown_ = true;
}

namespace {
// The most rows one read of a load takes (some 64 KB).
constexpr std::int32_t kMostRowsAtOnce = 64 * 1024 / static_cast<std::int32_t>(sizeof(tCumulativeItem));

// Whether an item is the employee's: its personal number (the length and
// the characters it counts) compared as the first bytes of the item, in
// one step; a damaged length beyond five counts five characters.
class tEmployeeMatch {
public:
    explicit tEmployeeMatch(std::string_view personalNo) : number_(personalNo) {
        const std::size_t n = std::min<std::size_t>(personalNo.size(), 5);
        unsigned char bytes[8] = {static_cast<unsigned char>(n)};
        std::memcpy(bytes + 1, personalNo.data(), n);
        std::memcpy(&want_, bytes, sizeof want_);
        mask_ = (std::uint64_t{1} << (8 * (n + 1))) - 1;
    }
    bool Is(const tCumulativeItem& item) const {
        static_assert(sizeof(tCumulativeItem) >= sizeof(std::uint64_t) && offsetof(tCumulativeItem, personalNo) == 0);
        std::uint64_t head;
        std::memcpy(&head, &item, sizeof head);
        if ((head & mask_) == want_) return true;
        return item.personalNo.len > 5 && item.personalNo.view() == number_;
    }

private:
    std::string_view number_;
    std::uint64_t want_ = 0, mask_ = 0;
};

// The year table of a load as bytes and the marks of the cells it set.
struct tLoadCells {
    unsigned char* table;
    std::uint16_t* next;
    std::uint16_t* last;
    bool known = true;
};

// Takes the employee's items from `item` on into the table, up to `end` or,
// with `kUntilOther`, up to the first item that is not the employee's;
// returns where it stopped.
template <bool kUntilOther>
const tCumulativeItem* TakeEmployeeItems(const tCumulativeItem* item, const tCumulativeItem* end,
                                         const tEmployeeMatch employee, tLoadCells& cells) {
    unsigned char* const table = cells.table;
    std::uint16_t* next = cells.next;
    std::uint16_t* const last = cells.last;
    bool known = cells.known;
    for (; item != end; ++item) {
        if (!employee.Is(*item)) {
            if constexpr (kUntilOther) break;
            continue;
        }
        // An item outside the months and keys of a load has no place in
        // the table (and keys 0 and 401 to 500 are the callers').
        const unsigned month = item->month, key = item->key;
        if (month - 1 >= 12 || key - kFirstLoadedKey > kLastLoadedKey - kFirstLoadedKey) continue;
        // The amount is read whole before the table is written.
        static_assert(sizeof(Real48) == 6);
        std::uint32_t low;
        std::uint16_t high;
        std::memcpy(&low, item->amount.b, 4);
        std::memcpy(&high, item->amount.b + 4, 2);
        const std::size_t at = ((month - 1) * kYearTableKeys + key) * sizeof(Real48);
        std::memcpy(table + at, &low, 4);
        std::memcpy(table + at + 4, &high, 2);
        // More marks than cells: items appended again and again; the next
        // clear is a whole one.
        if (next != last)
            *next++ = static_cast<std::uint16_t>(at);
        else
            known = false;
    }
    cells.next = next;
    cells.known = known;
    return item;
}
}  // namespace

const tCumulativeItem* TfMzNar::ItemAt(std::int32_t row, std::int32_t rows, Status& status) {
    if (row >= chunkFirst_ && row < chunkFirst_ + chunkRows_) return &chunk_[static_cast<std::size_t>(row - chunkFirst_)];
    rows = std::clamp<std::int32_t>(rows, 1, kMostRowsAtOnce);
    if (chunk_.size() < static_cast<std::size_t>(rows)) chunk_.resize(static_cast<std::size_t>(rows));
    chunkFirst_ = row;
    chunkRows_ = 0;
    const auto bytes = std::span<char>(reinterpret_cast<char*>(chunk_.data()), static_cast<std::size_t>(rows) * sizeof(tCumulativeItem));
    if (status = records_.ReadCountedRecords(row, bytes, chunkRows_); !status) return nullptr;
    return chunk_.data();
}

Status TfMzNar::LoadEmployee(std::string_view personalNo) {
    current_ = std::string(personalNo.substr(0, 5));
    ClearLoadedKeys();
    // The cells the load sets are marked for the next clear, and counted
    // in the accessor however the load ends.
    tLoadCells cells{.table = reinterpret_cast<unsigned char*>(&table_),
                     .next = setCells_.data(),
                     .last = setCells_.data() + setCells_.size()};
    const ScopeExit keepMarks([&] {
        setCount_ = static_cast<std::size_t>(cells.next - setCells_.data());
        setKnown_ = cells.known;
    });
    // Where the last load ended is known only while it ends well.
    const std::int32_t lastNext = next_;
    next_ = 0;
    // In a run's view the file was looked at and what was read stands,
    // while the loads before ended well.
    const bool inView = viewHeld_ && records_.RefreshedInScan();
    viewHeld_ = false;
    if (!inView) {
        chunkRows_ = 0;
        appended_.clear();
        for (const Status& s : records_.Refresh())
            if (!s) return s;
    }
    const bool inScan = records_.RefreshedInScan();

    // The items of the employee are those whose order text begins with the
    // employee's upper-cased number; they lie together in the sorted part.
    const std::string prefix = UpperCz(current_);
    const std::int32_t sorted = records_.SortedRows();
    const tCumulativeItem* item = nullptr;
    Status status;
    // The order text of the item read; the upper-cased number is kept from
    // item to item of one employee.
    std::string lastNo, lastUpper;
    PStr<10> order;
    auto orderText = [&]() -> std::string_view {
        if (item->personalNo.view() != lastNo) {
            lastNo = item->personalNo.view();
            lastUpper = UpperCz(lastNo);
        }
        PutCumulativeOrderText(*item, lastUpper, order);
        return order.view();
    };
    // The first row at or after the employee's order text. Every row before
    // the end of the last load's scan lies before an order text that comes
    // after the last one and does not begin with it: an employee asked for
    // after the one before in the order of the file is looked for from there
    // on, in the rows of one read; else, and beyond them, by halving.
    std::int32_t lo = 1, hi = sorted + 1;
    const std::int32_t firstRead = inScan ? kMostRowsAtOnce : std::max(lastRows_, 8) + 2;
    if (lastNext > 0 && records_.Opens() == nextOpens_ && sorted == nextSorted_ && prefix > lastPrefix_ &&
        !prefix.starts_with(lastPrefix_)) {
        lo = std::min(lastNext, hi);
        while (lo < hi) {
            if (item = ItemAt(lo, firstRead, status); !item) return status;
            if (orderText() >= prefix) {
                hi = lo;
                break;
            }
            ++lo;
            if (lo == chunkFirst_ + chunkRows_) break;
        }
    }
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (item = ItemAt(mid, 1, status); !item) return status;
        if (orderText() < prefix)
            lo = mid + 1;
        else
            hi = mid;
    }
    const tEmployeeMatch employee(current_);
    std::int32_t row = lo, rows = firstRead;
    // The rows of a read are gone through where they lie.
    for (bool ended = false; row <= sorted && !ended;) {
        if (row >= chunkFirst_ + chunkRows_ || row < chunkFirst_) rows = row == lo ? firstRead : rows * 2;
        if (item = ItemAt(row, std::min(rows, sorted - row + 1), status); !item) return status;
        const std::int32_t end = std::min(chunkFirst_ + chunkRows_, sorted + 1);
        while (row < end) {
            const tCumulativeItem* const from = item;
            item = TakeEmployeeItems<true>(item, from + (end - row), employee, cells);
            row += static_cast<std::int32_t>(item - from);
            if (row == end) break;
            // An item of another number whose order text begins as the
            // employee's (a longer number, or one the same upper-cased) is
            // passed by; any other ends the employee's items.
            if (!orderText().starts_with(prefix)) {
                ended = true;
                break;
            }
            ++row;
            ++item;
        }
    }
    lastRows_ = row - lo;
    // The items appended since the last sort, in the order of the file.
    if (!inView)
        if (Status s = ReadAppended(sorted); !s) return s;
    TakeEmployeeItems<false>(appended_.data(), appended_.data() + appended_.size(), employee, cells);
    viewHeld_ = inScan;
    next_ = row;
    lastPrefix_ = prefix;
    nextOpens_ = records_.Opens();
    nextSorted_ = sorted;
    return {};
}

Status TfMzNar::ReadAppended(std::int32_t sorted) {
    appended_.clear();
    const std::int32_t count = records_.Count();
    if (count <= sorted) return {};
    appended_.resize(static_cast<std::size_t>(count - sorted));
    for (std::int32_t at = sorted + 1; at <= count;) {
        const std::size_t from = static_cast<std::size_t>(at - sorted - 1);
        std::int32_t got = 0;
        const auto bytes = std::span<char>(reinterpret_cast<char*>(appended_.data() + from),
                                           (appended_.size() - from) * sizeof(tCumulativeItem));
        if (Status status = records_.ReadCountedRecords(at, bytes, got); !status) {
            appended_.clear();
            return status;
        }
        at += got;
    }
    return {};
}

Status TfMzNar::ListEmployees(std::vector<std::string>& numbers) {
    numbers.clear();
    chunkRows_ = 0;
    next_ = 0;
    viewHeld_ = false;
    for (const Status& s : records_.Refresh())
        if (!s) return s;
    std::unordered_set<std::string> seen;
    Status status;
    const std::int32_t count = records_.Count();
    for (std::int32_t row = 1; row <= count; ++row) {
        const tCumulativeItem* item = ItemAt(row, count - row + 1, status);
        if (!item) return status;
        if (!numbers.empty() && item->personalNo.view() == numbers.back()) continue;
        std::string no(item->personalNo.view());
        if (seen.insert(no).second) numbers.push_back(std::move(no));
    }
    chunkRows_ = 0;
    return {};
}

TfMzNar& fMzNar() {
    static TfMzNar accessor;
    return accessor;
}

long double CumulativeYearSum(std::string_view personalNo, int key) {
    if (!os::Exists(HostPath(DataPath(kCumulativeFile)))) return 0;
    TfMzNar nar;
    for (const Status& s : nar.OpenList(kCumulativeFile))
        if (!s) return 0;
    const bool loaded = static_cast<bool>(nar.LoadEmployee(personalNo));
    nar.Finish();
    return loaded ? nar.Table().YearSum(key) : 0;
}

Result<tArchivedYear> ArchivedYearOf(std::string_view archive, std::string_view personalNo) {
    // A cut archive would give a year of wrong amounts to a claim.
    const std::string path = DataPath(archive);
    if (const std::int64_t size = FileSizeRetry(path); size > 0 && size % sizeof(tCumulativeItem) != 0)
        return Status::Failed("Soubor "_cp + path + " je poškozen (neúplná věta)."_cp);
    TfMzNar nar;
    for (const Status& s : nar.OpenList(archive))
        if (!s) return s;
    tArchivedYear year;
    year.present = nar.Records().Count() > 0;
    Status loaded = year.present ? nar.LoadEmployee(personalNo) : Status{};
    nar.Finish();
    if (!loaded) return loaded;
    for (int month = 1; month <= 12; ++month)
        for (int key = kFirstLoadedKey; key < kArchiveKeys; ++key)
            year.At(month, key) = static_cast<long double>(nar.Table().At(month, key));
    return year;
}

void InstallCumulativeRecord() {
    Modules().Register(kYearSumOf, CumulativeYearSum);
    Modules().Register(kArchivedYearOf, ArchivedYearOf);
}

}  // namespace zido
