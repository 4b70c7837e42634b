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

std::string tJmhzItemStore::Key(const std::string& employee, const std::string& child, const std::string& itemId) {
    return employee + child + itemId;
}

Status tJmhzItemStore::OpenItems(std::string_view path) {
    Clear();
    std::string bytes;
    if (os::Exists(HostPath(path))) {
        if (int rc = ReadWholeFile(path, bytes))
            return Status::Failed("Chyba "_cp + std::to_string(rc) + " při čtení souboru "_cp + std::string(path), rc);
    }
    if (bytes.size() % sizeof(tJmhzItem) != 0)
        return Status::Failed("Soubor "_cp + std::string(path) + " je poškozen (neúplná věta)."_cp);
    items_ = RecordsOfBytes<tJmhzItem>(bytes);
    Reindex();
    return Status{};
}

void tJmhzItemStore::Clear() {
    items_.clear();
    index_.clear();
    stale_ = false;
}

void tJmhzItemStore::Reindex() {
    stale_ = false;
    index_.clear();
    index_.reserve(items_.size());
    // The first record of equal keys is the one a search from the start finds.
    for (std::size_t i = 0; i < items_.size(); ++i)
        index_.emplace(Key(items_[i].employee.str(), items_[i].child.str(), items_[i].itemId.str()), i);
}

tJmhzItem* tJmhzItemStore::Find(const std::string& key) {
    if (stale_) Reindex();
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second];
}

void tJmhzItemStore::SetItem(std::string_view employee, std::string_view child, std::string_view value,
                             std::string_view itemId) {
    const std::string e = JmhzEmployeeKey(employee), c = ChildKey(child), id = JmhzItemIdKey(itemId);
    const std::string key = Key(e, c, id);
    if (tJmhzItem* found = Find(key)) {
        found->value = FitText(value, 64);
        return;
    }
    tJmhzItem r{};
    r.employee = e;
    r.child = c;
    r.itemId = id;
    r.value = FitText(value, 64);
    index_.emplace(key, items_.size());
    items_.push_back(r);
}

void tJmhzItemStore::AddToItem(std::string_view employee, std::string_view child, std::string_view value,
                               std::string_view itemId, std::string_view mask) {
    const std::string key = Key(JmhzEmployeeKey(employee), ChildKey(child), JmhzItemIdKey(itemId));
    long double sum = StrToFloatLoose(value);
    if (const tJmhzItem* found = Find(key)) sum += StrToFloatLoose(found->value.view());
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
    const tJmhzItem* found = Find(Key(JmhzEmployeeKey(employee), ChildKey(child), JmhzItemIdKey(itemId)));
    return found ? found->value.str() : std::string();
}

}  // namespace zido
