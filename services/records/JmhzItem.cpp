#include "services/records/JmhzItem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/filesort.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

std::string Digits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value < 0 ? -value : value);
    const std::string t = text;
    return t.substr(t.size() - static_cast<std::size_t>(width));
}

std::string ChildKey(std::string_view child) {
    if (child.size() == 1) return std::string(child);
    return child.empty() ? std::string(" ") : PadText(child, 'L', ' ', 1);
}

bool Digits5(std::string_view t) {
    return t.size() == 5 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A value fills the whole field, cut or padded with blanks.
void SetValue(PStr<64>& field, std::string_view value) {
    const std::size_t n = std::min(value.size(), field.capacity());
    field.len = static_cast<std::uint8_t>(field.capacity());
    if (n) std::memcpy(field.data, value.data(), n);
    std::memset(field.data + n, ' ', field.capacity() - n);
}

// What the sort orders: the employee and the item ID, then the record.
#pragma pack(push, 1)
struct tJmhzSortRecord {
    PStr<10> order;
    tJmhzItem item;
};
#pragma pack(pop)

}  // namespace

std::string JmhzMonthFileName(int year, int month) { return "JHVyk" + Digits(year % 100, 2) + Digits(month, 2) + ".DTA"; }
std::string JmhzYearFileName(int year) { return "JHRZD" + Digits(year, 4) + ".DTA"; }

// The keys are made for every item stored: the usual ones (five digits)
// are taken as they are.
std::string JmhzEmployeeKey(std::string_view employee) {
    if (Digits5(employee)) return std::string(employee);
    return PadText(employee, 'P', ' ', 5);
}
std::string JmhzItemIdKey(std::string_view itemId) {
    if (Digits5(itemId)) return std::string(itemId);
    return PadText(CutBlanks(itemId), 'P', '0', 5);
}

bool tJmhzItemStore::tKey::operator==(const tKey& o) const {
    // The unused bytes are zero: the whole texts compare.
    std::uint64_t a[2] = {}, b[2] = {};
    std::memcpy(a, text, sizeof text);
    std::memcpy(b, o.text, sizeof text);
    return size == o.size && a[0] == b[0] && a[1] == b[1];
}

tJmhzItemStore::tKey tJmhzItemStore::KeyOf(std::string_view employee, std::string_view child,
                                           std::string_view itemId) {
    tKey k{};
    for (std::string_view part : {employee, child, itemId}) {
        const std::size_t n = std::min(part.size(), sizeof k.text - k.size);
        if (n) std::memcpy(k.text + k.size, part.data(), n);
        k.size = static_cast<std::uint8_t>(k.size + n);
    }
    return k;
}

tJmhzItemStore::tKey tJmhzItemStore::KeyOfArgs(std::string_view employee, std::string_view child,
                                               std::string_view itemId) {
    // The usual keys (five digits each, a child code of one character or
    // none) are put together as they are, without making a text of each.
    if (Digits5(employee) && Digits5(itemId) && child.size() <= 1)
        return KeyOf(employee, child.empty() ? std::string_view(" ") : child, itemId);
    return KeyOf(JmhzEmployeeKey(employee), ChildKey(child), JmhzItemIdKey(itemId));
}

// The slot where a search for a key begins, and a mark of the key kept in
// the slot so that most other keys are passed over without reading their
// record. The items of one employee are stored one after another and set
// one after another, so their slots lie together in a window of 64 chosen
// by the employee, placed in it by the rest of the key: a search then mostly
// finds its slots and records in the cache, which matters more than
// anything else once the store outgrows it.
tJmhzItemStore::tProbe tJmhzItemStore::Probe(const tKey& key) const {
    // The unused bytes of a key are zero, so the whole text can be mixed.
    std::uint64_t employee = 0, rest = 0;
    std::memcpy(&employee, key.text, 5);
    std::memcpy(&rest, key.text + 5, 6);
    // A product's high bits depend on all the bits of the factor.
    std::uint64_t window = (employee ^ static_cast<std::uint64_t>(key.size) << 56) * 0x9E3779B97F4A7C15ULL;
    window = (window ^ window >> 29) * 0xBF58476D1CE4E5B9ULL;
    const std::uint64_t place = (rest ^ window) * 0x94D049BB133111EBULL;
    return {static_cast<std::size_t>(((window >> 24) << 6) + (place >> 58)) & (slots_.size() - 1),
            static_cast<std::uint32_t>(place >> 26)};
}

Status tJmhzItemStore::OpenItems(std::string_view path) {
    Clear();
    // Read straight into the records: the file of a large company is some
    // 20 MB, not to be held twice.
    bool whole = true;
    if (os::Exists(HostPath(path))) {
        if (int rc = ReadAllRecords(path, items_, whole))
            return Status::Failed("Chyba "_cp + std::to_string(rc) + " při čtení souboru "_cp + std::string(path), rc);
    }
    if (!whole) return Status::Failed("Soubor "_cp + std::string(path) + " je poškozen (neúplná věta)."_cp);
    Reindex();
    return Status{};
}

void tJmhzItemStore::Clear() {
    items_.clear();
    slots_.clear();
    stale_ = duplicates_ = false;
    next_ = left_ = 0;
}

void tJmhzItemStore::Reserve(std::size_t records) {
    items_.reserve(records);
    if (2 * records + 2 > slots_.size()) Reindex(records);
}

void tJmhzItemStore::Enter(std::size_t record, const tKey& key) {
    const std::size_t mask = slots_.size() - 1;
    const tProbe p = Probe(key);
    const std::uint64_t mark = static_cast<std::uint64_t>(p.mark) << 32;
    for (std::size_t i = p.slot;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) {
            slots_[i] = mark | (record + 1);
            return;
        }
        if ((slot & ~kRecordBits) == mark && KeyOf(items_[(slot & kRecordBits) - 1]) == key) {
            duplicates_ = true;
            return;
        }
    }
}

void tJmhzItemStore::Reindex(std::size_t records) {
    stale_ = duplicates_ = false;
    std::size_t size = 1024;
    while (size < 2 * std::max(records, items_.size()) + 2) size *= 2;
    slots_.assign(size, 0);
    // The first record of equal keys is the one a search from the start finds.
    for (std::size_t i = 0; i < items_.size(); ++i) Enter(i, KeyOf(items_[i]));
}

tJmhzItem* tJmhzItemStore::Find(const tKey& key) {
    if (stale_ || slots_.empty()) Reindex();
    // The record after the last one found, that one again (an item read and
    // then added to), or the record where the order was left for an item
    // set again out of it (the next employee's first).
    if (!duplicates_) {
        if (next_ < items_.size() && KeyOf(items_[next_]) == key) return &items_[next_++];
        if (next_ > 0 && next_ <= items_.size() && KeyOf(items_[next_ - 1]) == key) return &items_[next_ - 1];
        if (left_ < items_.size() && KeyOf(items_[left_]) == key) {
            next_ = left_ + 1;
            return &items_[left_];
        }
    }
    const std::size_t mask = slots_.size() - 1;
    const tProbe p = Probe(key);
    const std::uint64_t mark = static_cast<std::uint64_t>(p.mark) << 32;
    for (std::size_t i = p.slot; slots_[i] != 0; i = (i + 1) & mask) {
        if ((slots_[i] & ~kRecordBits) != mark) continue;
        const std::size_t record = (slots_[i] & kRecordBits) - 1;
        if (KeyOf(items_[record]) == key) {
            left_ = next_;
            next_ = record + 1;
            return &items_[record];
        }
    }
    return nullptr;
}

void tJmhzItemStore::SetItem(std::string_view employee, std::string_view child, std::string_view value,
                             std::string_view itemId) {
    const tKey key = KeyOfArgs(employee, child, itemId);
    if (tJmhzItem* found = Find(key)) {
        SetValue(found->value, value);
        return;
    }
    // The record's fields are the key's parts: the employee (5), the child
    // code (1), the item ID (5).
    const std::string_view text(key.text, key.size);
    tJmhzItem r{};
    r.employee = text.substr(0, 5);
    r.child = text.substr(5, 1);
    r.itemId = text.substr(6, 5);
    SetValue(r.value, value);
    items_.push_back(r);
    next_ = items_.size();
    if (2 * items_.size() + 2 > slots_.size())
        Reindex();
    else
        Enter(items_.size() - 1, key);
}

void tJmhzItemStore::AddToItem(std::string_view employee, std::string_view child, std::string_view value,
                               std::string_view itemId, std::string_view mask) {
    AddToItem(employee, child, StrToFloatLoose(value), itemId, mask);
}

void tJmhzItemStore::AddToItem(std::string_view employee, std::string_view child, long double value,
                               std::string_view itemId, std::string_view mask) {
    const tKey key = KeyOfArgs(employee, child, itemId);
    long double sum = value;
    // A stored item takes the sum at once; the search is not made twice.
    if (tJmhzItem* found = Find(key)) {
        sum += StrToFloatLoose(found->value.view());
        SetValue(found->value, FormatNum(mask, sum));
        return;
    }
    SetItem(employee, child, FormatNum(mask, sum), itemId);
}

Status tJmhzItemStore::SortItems() {
    SortParams p;
    p.recordSize = sizeof(tJmhzSortRecord);
    p.equalKeys = EqualKeys::FirstAddedFirst;
    std::vector<tJmhzItem> sorted;
    sorted.reserve(items_.size());
    SortResult r = SortRecords(
        p,
        [&](tSrtRecord& s) {
            for (const tJmhzItem& item : items_) {
                if (CutBlanks(item.itemId.view()).empty()) continue;
                tJmhzSortRecord rec{};
                rec.order = FitText(item.employee.view(), 5) + FitText(item.itemId.view(), 5);
                rec.item = item;
                s.Add(&rec);
            }
        },
        LessByText(0, 10),
        [&](tSrtRecord& s) {
            tJmhzSortRecord rec;
            while (s.Next(&rec)) sorted.push_back(rec.item);
        });
    if (!r.ok()) return Status::Failed(r.message, r.status);
    items_ = std::move(sorted);
    // The index is made again when an item is next looked up.
    stale_ = true;
    return Status{};
}

std::int32_t tJmhzItemStore::FindEmployeeItems(std::string_view employee, std::int32_t& first) const {
    const std::string e = JmhzEmployeeKey(employee);
    auto lo = std::lower_bound(items_.begin(), items_.end(), e,
                               [](const tJmhzItem& r, const std::string& k) { return r.employee.view() < k; });
    auto hi = std::upper_bound(lo, items_.end(), e,
                               [](const std::string& k, const tJmhzItem& r) { return k < r.employee.view(); });
    if (lo == hi) {
        first = -1;
        return -1;
    }
    first = static_cast<std::int32_t>(lo - items_.begin());
    return static_cast<std::int32_t>(hi - lo);
}

std::string tJmhzItemStore::Bytes() const {
    return std::string(reinterpret_cast<const char*>(items_.data()), items_.size() * sizeof(tJmhzItem));
}

std::string tJmhzItemStore::Value(std::string_view employee, std::string_view child, std::string_view itemId) {
    const tJmhzItem* found = Find(KeyOfArgs(employee, child, itemId));
    return found ? found->value.str() : std::string();
}

}  // namespace zido
