#include "services/records/JmhzItem.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/os/files.h"
#include "platform/os/memory.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/filesort.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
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
    if (t.size() != 5) return false;
    // The five characters in one word: each byte a digit exactly when its
    // high half is 3 and adding 6 leaves it so (no byte carries into the next).
    std::uint32_t head = 0;
    std::memcpy(&head, t.data(), sizeof head);
    const std::uint64_t w = head | std::uint64_t{static_cast<unsigned char>(t[4])} << 32;
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0ULL, kThrees = 0x3030303030ULL, kSixes = 0x0606060606ULL;
    return (w & kHigh) == kThrees && ((w + kSixes) & kHigh) == kThrees;
}

// A value fills the whole field, cut or padded with blanks.
void SetValue(PStr<64>& field, std::string_view value) {
    const std::size_t n = std::min(value.size(), field.capacity());
    field.len = static_cast<std::uint8_t>(field.capacity());
    // The whole field blank first (a few wide stores of a known size), the
    // value over it.
    std::memset(field.data, ' ', sizeof field.data);
    if (n) std::memcpy(field.data, value.data(), n);
}

// What the sort orders: the employee and the item ID, then the record's
// place in the store (the records themselves stay where they are).
#pragma pack(push, 1)
struct tJmhzSortRecord {
    PStr<10> order;
    std::uint32_t at;
};
#pragma pack(pop)

// A field's text cut or padded with blanks to `width` characters, as
// FitText makes it, into `to`.
char* PutFitted(char* to, std::string_view text, std::size_t width) {
    const std::size_t n = std::min(text.size(), width);
    std::memcpy(to, text.data(), n);
    std::memset(to + n, ' ', width - n);
    return to + width;
}

bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// A key field as the sort compares it (cut or padded with blanks to five
// characters), as a number of the same order.
std::uint64_t JmhzShortOrderOf(std::string_view text) {
    char fitted[5];
    PutFitted(fitted, text, sizeof fitted);
    std::uint64_t v = 0;
    for (const char c : fitted) v = v << 8 | static_cast<unsigned char>(c);
    return v;
}

template <std::size_t N>
inline std::uint64_t JmhzOrderOf(const PStr<N>& field) {
    if (field.size() >= 5) {
        // The usual full field: its first five characters.
        const auto* d = reinterpret_cast<const unsigned char*>(field.data);
        return std::uint64_t{d[0]} << 32 | std::uint64_t{d[1]} << 24 | std::uint64_t{d[2]} << 16 |
               std::uint64_t{d[3]} << 8 | d[4];
    }
    return JmhzShortOrderOf(field.view());
}

// The employee and the item ID of a record as the sort orders them.
struct tJmhzOrder {
    std::uint64_t employee, itemId;
    bool operator<(const tJmhzOrder& o) const { return employee != o.employee ? employee < o.employee : itemId < o.itemId; }
};
tJmhzOrder JmhzOrderOf(const tJmhzItem& r) { return {JmhzOrderOf(r.employee), JmhzOrderOf(r.itemId)}; }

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
bool JmhzItemIdFits(std::string_view itemId) { return itemId.size() <= 5 || CutBlanks(itemId).size() <= 5; }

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

namespace {

// The first 14 bytes of a record: the employee, the child code and the item
// ID with their lengths.
constexpr std::size_t kImageSize = 14;
static_assert(offsetof(tJmhzItem, itemId) + sizeof(tJmhzItem::itemId) == kImageSize);

std::uint64_t Word(const void* at) {
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// The usual record fills its fields (lengths 5, 1 and 5).
bool Usual(const tJmhzItem& r) { return r.employee.len == 5 && r.child.len == 1 && r.itemId.len == 5; }

}  // namespace

tJmhzItemStore::tKey tJmhzItemStore::KeyOf(const tJmhzItem& r) {
    // The usual record's key is its bytes, taken as they are.
    if (Usual(r)) {
        tKey k{};
        std::memcpy(k.text, r.employee.data, 5);
        k.text[5] = r.child.data[0];
        std::memcpy(k.text + 6, r.itemId.data, 5);
        k.size = 11;
        return k;
    }
    return KeyOf(r.employee.view(), r.child.view(), r.itemId.view());
}

tJmhzItemStore::tImage tJmhzItemStore::ImageOf(const tKey& key) {
    if (key.size != 11) return {0, 0, false};
    // The lengths and the texts as the record keeps them (bytes 0 to 7 and
    // 6 to 13), put together in words rather than bytes.
    constexpr std::uint64_t kFive = 0xFFFFFFFFFFULL;
    static_assert(sizeof(tKey) == 12);
    const char* bytes = reinterpret_cast<const char*>(&key);
    // Read as the key was written (its first eight bytes, then four): a
    // word across the two would wait for both.
    std::uint32_t end = 0;
    std::memcpy(&end, bytes + 8, sizeof end);
    const std::uint64_t first = Word(bytes), last = first >> 32 | std::uint64_t{end} << 32;
    const std::uint64_t child = first >> 40 & 0xFF, item = last >> 16 & kFive;
    return {5 | (first & kFive) << 8 | 1ULL << 48 | child << 56, 1 | child << 8 | 5ULL << 16 | item << 24, true};
}

inline bool tJmhzItemStore::Holds(const tJmhzItem& r, const tKey& key, const tImage& image) {
    // A key of 11 characters fills every field: a record of other lengths
    // holds a shorter key.
    if (image.usual) {
        const char* bytes = reinterpret_cast<const char*>(&r);
        return Word(bytes) == image.head && Word(bytes + kImageSize - 8) == image.tail;
    }
    return KeyOf(r) == key;
}

std::uint64_t tJmhzItemStore::EmployeeOf(const tJmhzItem& r) {
    if (Usual(r)) {
        std::uint64_t employee = 0;
        std::memcpy(&employee, r.employee.data, 5);
        return employee;
    }
    return EmployeeOf(KeyOf(r));
}

tJmhzItemStore::tKey tJmhzItemStore::KeyOfArgs(std::string_view employee, std::string_view child,
                                               std::string_view itemId) {
    // The usual keys (five digits each, a child code of one character or
    // none) are put together as they are, without making a text of each.
    if (Digits5(employee) && Digits5(itemId) && child.size() <= 1) {
        std::uint32_t head = 0;
        std::memcpy(&head, employee.data(), sizeof head);
        return KeyOfUsual(head | std::uint64_t{static_cast<unsigned char>(employee[4])} << 32, child, itemId);
    }
    return KeyOf(JmhzEmployeeKey(employee), ChildKey(child), JmhzItemIdKey(itemId));
}

inline tJmhzItemStore::tKey tJmhzItemStore::KeyOfUsual(std::uint64_t employee, std::string_view child,
                                                       std::string_view itemId) {
    // Put together in two words and stored as such: a key stored byte by
    // byte would be read back as words only once all of them landed.
    const auto byte = [](char c, int at) { return std::uint64_t{static_cast<unsigned char>(c)} << (8 * at); };
    const std::uint64_t first =
        employee | byte(child.empty() ? ' ' : child[0], 5) | byte(itemId[0], 6) | byte(itemId[1], 7);
    const auto last = static_cast<std::uint32_t>(byte(itemId[2], 0) | byte(itemId[3], 1) | byte(itemId[4], 2) |
                                                 byte(static_cast<char>(11), 3));
    tKey k;
    static_assert(offsetof(tKey, size) == 11 && sizeof(tKey) == 12);
    std::memcpy(reinterpret_cast<char*>(&k), &first, sizeof first);
    std::memcpy(reinterpret_cast<char*>(&k) + sizeof first, &last, sizeof last);
    return k;
}

std::uint64_t tJmhzItemStore::EmployeeOf(const tKey& key) {
    // The unused bytes of a key are zero: a shorter key has its own value.
    // The word is read whole, as the key was written.
    return Word(key.text) & 0xFFFFFFFFFFULL;
}

void tJmhzItemStore::Hold(std::uint64_t (&held)[4], const tJmhzItem& r) {
    if (!Usual(r)) {
        held[0] = held[1] = held[2] = held[3] = ~0ULL;
        return;
    }
    const std::uint32_t bit = HeldBit(Word(reinterpret_cast<const char*>(&r) + kImageSize - 8));
    held[bit >> 6] |= 1ULL << (bit & 63);
}

std::size_t tJmhzItemStore::SlotOf(std::uint64_t employee) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>((employee * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    while (slots_[i] != 0 && employees_[slots_[i] - 1].employee != employee) i = (i + 1) & mask;
    return i;
}

tJmhzItemStore::~tJmhzItemStore() { Release(); }

void tJmhzItemStore::Release() {
    if (locked_.empty()) return;
    UnlockDataFile(locked_);
    locked_.clear();
}

Status tJmhzItemStore::OpenItems(std::string_view path) {
    Release();
    Clear();
    path_ = std::string(path);
    if (LockDataFile(path_, "W") == LockResult::Granted) locked_ = path_;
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
    employees_.clear();
    runs_.clear();
    slots_.clear();
    stale_ = duplicates_ = latest_.on = false;
    next_ = left_ = ordered_ = 0;
    path_.clear();
    refused_.clear();
}

bool tJmhzItemStore::Fits(std::string_view itemId) {
    if (JmhzItemIdFits(itemId)) return true;
    const std::string id = CutBlanks(itemId);
    if (std::find(refused_.begin(), refused_.end(), id) == refused_.end()) {
        refused_.push_back(id);
        const std::size_t slash = path_.find_last_of("/\\");
        const std::string file = slash == std::string::npos ? path_ : path_.substr(slash + 1);
        // The line holds 53 characters after its prefix: the file first,
        // so that the ID and the reason follow it whole.
        WriteProtocol(" " + (file.empty() ? std::string("JMHZ") : file) + ": položka "_cp + id +
                      " nezapsána, ID > 5 míst"_cp);
    }
    return false;
}

void tJmhzItemStore::Reserve(std::size_t records) {
    // The room is filled at once, record after record: in huge pages it
    // costs a fault per 2 MB rather than per 4 KB.
    os::ReserveLarge(items_, records);
}

void tJmhzItemStore::Enter(std::uint32_t record, std::uint64_t employee, std::size_t slot) {
    if (slots_[slot] == 0) {
        // A new employee; the table grows before it is half full.
        if (2 * (employees_.size() + 1) > slots_.size()) {
            slots_.assign(2 * slots_.size(), 0);
            for (std::uint32_t e = 0; e < employees_.size(); ++e) slots_[SlotOf(employees_[e].employee)] = e + 1;
            slot = SlotOf(employee);
        }
        const auto run = static_cast<std::uint32_t>(runs_.size());
        runs_.push_back({record, 1, 0});
        employees_.push_back({employee, run, run, 1, {0, 0, 0, 0}});
        Hold(employees_.back().held, items_[record]);
        slots_[slot] = static_cast<std::uint32_t>(employees_.size());
        return;
    }
    tEmployeeRuns& e = employees_[slots_[slot] - 1];
    ++e.count;
    Hold(e.held, items_[record]);
    tRun& last = runs_[e.lastRun];
    if (last.first + last.count == record) {
        ++last.count;
        return;
    }
    const auto run = static_cast<std::uint32_t>(runs_.size());
    last.next = run + 1;
    e.lastRun = run;
    runs_.push_back({record, 1, 0});
}

std::size_t tJmhzItemStore::tLatest::At(std::uint64_t tail) const {
    // The top bits of the product: they depend on every byte of the keys
    // (the item IDs differ in their last digits, the high bytes of `tail`).
    return static_cast<std::size_t>((tail * 0x9E3779B97F4A7C15ULL) >> shift);
}

void tJmhzItemStore::Track(std::uint32_t record) {
    const tJmhzItem& r = items_[record];
    if (!Usual(r)) {
        // A key the table does not hold: the employee is searched as any.
        latest_.on = false;
        return;
    }
    const std::uint64_t tail = Word(reinterpret_cast<const char*>(&r) + kImageSize - 8);
    const std::size_t bit = tLatest::Bit(tail);
    latest_.seen[bit >> 6] |= 1ULL << (bit & 63);
    if (!latest_.table.empty()) Keep(record);
}

void tJmhzItemStore::FillTable() {
    // His records are in the index once they are settled.
    Settle();
    latest_.table.assign(256, 0);
    latest_.shift = 64 - 8;
    latest_.count = 0;
    const tEmployeeRuns& e = employees_[slots_[latest_.slot] - 1];
    for (std::uint32_t r = e.firstRun + 1; r != 0; r = runs_[r - 1].next) {
        const tRun& run = runs_[r - 1];
        for (std::uint32_t i = run.first; i < run.first + run.count; ++i) Keep(i);
    }
}

void tJmhzItemStore::Keep(std::uint32_t record) {
    const tJmhzItem& r = items_[record];
    if (2 * (latest_.count + 1) > latest_.table.size()) {
        std::vector<std::uint32_t> old(2 * latest_.table.size(), 0);
        old.swap(latest_.table);
        --latest_.shift;
        for (const std::uint32_t at : old)
            if (at) {
                std::size_t i = latest_.At(Word(reinterpret_cast<const char*>(&items_[at - 1]) + kImageSize - 8));
                while (latest_.table[i]) i = (i + 1) & (latest_.table.size() - 1);
                latest_.table[i] = at;
            }
    }
    std::size_t i = latest_.At(Word(reinterpret_cast<const char*>(&r) + kImageSize - 8));
    while (latest_.table[i]) i = (i + 1) & (latest_.table.size() - 1);
    latest_.table[i] = record + 1;
    ++latest_.count;
}

void tJmhzItemStore::Settle() {
    if (!latest_.on || latest_.pending >= latest_.end) return;
    // His records from `pending` to `end` follow his last run.
    tEmployeeRuns& e = employees_[slots_[latest_.slot] - 1];
    const auto added = static_cast<std::uint32_t>(latest_.end - latest_.pending);
    e.count += added;
    runs_[e.lastRun].count += added;
    // The bits gathered apart and added at once: each record's bit does not
    // wait for the one before.
    std::uint64_t held[4] = {};
    for (std::size_t i = latest_.pending; i < latest_.end; ++i) Hold(held, items_[i]);
    for (int k = 0; k < 4; ++k) e.held[k] |= held[k];
    latest_.pending = latest_.end;
}

void tJmhzItemStore::Reindex() {
    stale_ = false;
    latest_.on = false;
    employees_.clear();
    runs_.clear();
    slots_.assign(1024, 0);
    // The records are read once, for the index and for what the search for
    // duplicates needs of them (a tenth of their bytes).
    std::vector<std::uint64_t> tails(items_.size());
    // The records of one employee mostly lie together: the run grows
    // without a look in the table while the employee stays the same.
    std::uint64_t current = 0;
    std::size_t slot = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const tJmhzItem& item = items_[i];
        // Never 0 for the usual record: the child code's length is 1.
        if (Usual(item)) tails[i] = Word(reinterpret_cast<const char*>(&item) + kImageSize - 8);
        const std::uint64_t employee = EmployeeOf(item);
        if (i == 0 || employee != current) {
            current = employee;
            slot = SlotOf(employee);
            Enter(static_cast<std::uint32_t>(i), employee, slot);
            // The slot the employee was given (the table may have grown).
            slot = SlotOf(employee);
            continue;
        }
        tEmployeeRuns& e = employees_[slots_[slot] - 1];
        ++e.count;
        ++runs_[e.lastRun].count;
        Hold(e.held, item);
    }
    duplicates_ = HasDuplicates(tails);
    latest_.on = false;
}

bool tJmhzItemStore::HasDuplicates(const std::vector<std::uint64_t>& tails) const {
    // Within each employee the usual records (the same employee) differ in
    // their last eight bytes of keys: those are entered in a small table of
    // his own, which stays in the cache. The others are compared by their keys.
    std::vector<std::uint64_t> seen;
    std::vector<tKey> others;
    for (const tEmployeeRuns& e : employees_) {
        std::size_t size = 64;
        unsigned shift = 64 - 6;
        while (size < 2 * static_cast<std::size_t>(e.count)) {
            size *= 2;
            --shift;
        }
        seen.assign(size, 0);
        others.clear();
        for (std::uint32_t r = e.firstRun + 1; r != 0; r = runs_[r - 1].next) {
            const tRun& run = runs_[r - 1];
            for (std::uint32_t i = run.first; i < run.first + run.count; ++i) {
                const std::uint64_t tail = tails[i];
                if (tail == 0) {
                    const tKey key = KeyOf(items_[i]);
                    if (std::find(others.begin(), others.end(), key) != others.end()) return true;
                    others.push_back(key);
                    continue;
                }
                // The top bits of the product: the item IDs differ in their
                // last digits, the high bytes of `tail`.
                std::size_t at = static_cast<std::size_t>((tail * 0x9E3779B97F4A7C15ULL) >> shift);
                for (; seen[at] != 0; at = (at + 1) & (size - 1))
                    if (seen[at] == tail) return true;
                seen[at] = tail;
            }
        }
    }
    return false;
}

tJmhzItem* tJmhzItemStore::Find(const tKey& key, std::size_t& slot) {
    if (stale_ || slots_.empty()) Reindex();
    const tImage image = ImageOf(key);
    // A record found through a search: the order is left there.
    const auto take = [this](std::size_t at) {
        left_ = next_;
        next_ = at + 1;
        return &items_[at];
    };
    // The employee last entered anew: his keys are at hand (and every key
    // is held once).
    if (latest_.on && image.usual && EmployeeOf(key) == latest_.employee) {
        // A key of none of his records, as each of a month stored anew, is
        // known by its bit alone.
        const std::size_t bit = tLatest::Bit(image.tail);
        if ((latest_.seen[bit >> 6] >> (bit & 63) & 1) == 0) {
            slot = latest_.slot;
            return nullptr;
        }
        if (latest_.table.empty() && latest_.searches < tLatest::kSearches) {
            // The few keys that may be his: the records from his first on
            // read through.
            ++latest_.searches;
            for (std::size_t at = latest_.first; at < items_.size(); ++at)
                if (Holds(items_[at], key, image)) return take(at);
            slot = latest_.slot;
            return nullptr;
        }
        // Many keys set again: his table, made once.
        if (latest_.table.empty()) FillTable();
        for (std::size_t i = latest_.At(image.tail); latest_.table[i]; i = (i + 1) & (latest_.table.size() - 1)) {
            const std::size_t at = latest_.table[i] - 1;
            if (Holds(items_[at], key, image)) return take(at);
        }
        slot = latest_.slot;
        return nullptr;
    }
    // The record after the last one found, that one again (an item read and
    // then added to), or the record where the order was left for an item
    // set again out of it (the next employee's first).
    if (!duplicates_) {
        if (next_ < items_.size() && Holds(items_[next_], key, image)) return &items_[next_++];
        if (next_ > 0 && next_ <= items_.size() && Holds(items_[next_ - 1], key, image)) return &items_[next_ - 1];
        if (left_ < items_.size() && Holds(items_[left_], key, image)) {
            next_ = left_ + 1;
            return &items_[left_];
        }
    }
    // The employee's records in the order of the file: the first of the key
    // is the one found.
    Settle();
    slot = SlotOf(EmployeeOf(key));
    if (slots_[slot] == 0) return nullptr;
    const tEmployeeRuns& e = employees_[slots_[slot] - 1];
    if (image.usual) {
        const std::uint32_t bit = HeldBit(image.tail);
        if ((e.held[bit >> 6] >> (bit & 63) & 1) == 0) return nullptr;
    }
    for (std::uint32_t r = e.firstRun + 1; r != 0; r = runs_[r - 1].next) {
        const tRun& run = runs_[r - 1];
        for (std::uint32_t i = run.first; i < run.first + run.count; ++i)
            if (Holds(items_[i], key, image)) return take(i);
    }
    return nullptr;
}

inline tJmhzItem* tJmhzItemStore::AppendToLatest(const tKey& key) {
    // Find would take the index as it is and find the key by its bit alone
    // among the latest employee's; Insert would append his record right
    // after his others and leave it to Settle.
    if (key.size != 11 || stale_ || !latest_.on || latest_.end != items_.size() ||
        items_.size() == items_.capacity() || EmployeeOf(key) != latest_.employee)
        return nullptr;
    const tImage image = ImageOf(key);
    const std::size_t bit = tLatest::Bit(image.tail);
    std::uint64_t& seen = latest_.seen[bit >> 6];
    if (seen >> (bit & 63) & 1) return nullptr;
    seen |= 1ULL << (bit & 63);
    tJmhzItem& r = items_.emplace_back(tJmhzItem{});
    char* bytes = reinterpret_cast<char*>(&r);
    std::memcpy(bytes, &image.head, sizeof image.head);
    std::memcpy(bytes + kImageSize - sizeof image.tail, &image.tail, sizeof image.tail);
    next_ = latest_.end = items_.size();
    if (!latest_.table.empty()) Keep(static_cast<std::uint32_t>(items_.size() - 1));
    return &r;
}

bool tJmhzItemStore::SetItem(const tJmhzItemText& item) {
    if (!Fits(item.itemId)) return false;
    return SetKey(KeyOfArgs(item.employee, item.child, item.itemId), item.value);
}

bool tJmhzItemStore::SetKey(const tKey& key, std::string_view value) {
    if (tJmhzItem* added = AppendToLatest(key)) {
        SetValue(added->value, value);
        return true;
    }
    std::size_t slot = 0;
    if (tJmhzItem* found = Find(key, slot)) {
        SetValue(found->value, value);
        return true;
    }
    Insert(key, slot, value);
    return true;
}

tJmhzItemStore::tEmployeeItems tJmhzItemStore::ItemsOf(std::string_view employee) {
    return tEmployeeItems(*this, employee);
}

tJmhzItemStore::tEmployeeItems::tEmployeeItems(tJmhzItemStore& store, std::string_view employee)
    : store_(store), employee_(employee), digits_(Digits5(employee)) {
    if (digits_) {
        std::uint32_t head = 0;
        std::memcpy(&head, employee.data(), sizeof head);
        head_ = head | std::uint64_t{static_cast<unsigned char>(employee[4])} << 32;
    }
}

inline bool tJmhzItemStore::tEmployeeItems::UsualKey(std::string_view child, std::string_view itemId, tKey& key) const {
    if (!digits_ || child.size() > 1 || !Digits5(itemId)) return false;
    key = KeyOfUsual(head_, child, itemId);
    return true;
}

bool tJmhzItemStore::tEmployeeItems::Set(std::string_view child, std::string_view itemId, std::string_view value) {
    tKey key;
    if (UsualKey(child, itemId, key)) return store_.SetKey(key, value);
    return store_.SetItem({.employee = employee_, .child = child, .itemId = itemId, .value = value});
}

bool tJmhzItemStore::tEmployeeItems::AddTo(std::string_view itemId, long double value, std::string_view mask) {
    tKey key;
    if (UsualKey("", itemId, key)) return store_.AddToKey(key, value, mask, nullptr);
    return store_.AddToItem({.employee = employee_, .child = "", .itemId = itemId}, value, mask);
}

void tJmhzItemStore::Insert(const tKey& key, std::size_t slot, std::string_view value) {
    const tImage image = ImageOf(key);
    const std::uint64_t employee = EmployeeOf(key);
    // The next of the latest employee's records right after his others:
    // entered in the index with them (Settle).
    const bool latest = latest_.on && image.usual && employee == latest_.employee && latest_.end == items_.size();
    if (!latest) Settle();
    // A store filled without room reserved grows into huge pages
    // (os::ReserveLarge), four times as large each time: the records are
    // copied into fresh memory a third as often as doubling copies them,
    // and the room not taken costs no memory.
    if (items_.size() == items_.capacity()) os::ReserveLarge(items_, std::max<std::size_t>(1024, 4 * items_.size()));
    // The record's fields are the key's parts: the employee (5), the child
    // code (1), the item ID (5). It is filled where it stays.
    tJmhzItem& r = items_.emplace_back(tJmhzItem{});
    if (image.usual) {
        // Every field full: the record's first bytes are the key's image.
        char* bytes = reinterpret_cast<char*>(&r);
        std::memcpy(bytes, &image.head, sizeof image.head);
        std::memcpy(bytes + kImageSize - sizeof image.tail, &image.tail, sizeof image.tail);
    } else {
        const std::string_view text(key.text, key.size);
        r.employee = text.substr(0, 5);
        r.child = text.substr(5, 1);
        r.itemId = text.substr(6, 5);
    }
    SetValue(r.value, value);
    next_ = items_.size();
    // A key not found is held by no record: the records stay without
    // duplicates.
    const auto record = static_cast<std::uint32_t>(items_.size() - 1);
    if (latest) {
        latest_.end = items_.size();
        Track(record);
        return;
    }
    const bool anew = slots_[slot] == 0;
    Enter(record, employee, slot);
    if (anew) {
        // His table begins; the slots may have moved.
        latest_.on = !duplicates_;
        latest_.employee = employee;
        latest_.slot = SlotOf(employee);
        latest_.pending = latest_.end = items_.size();
        latest_.first = record;
        latest_.searches = 0;
        latest_.seen.fill(0);
        latest_.table.clear();
        Track(record);
    } else if (latest_.on && employee == latest_.employee) {
        latest_.pending = latest_.end = items_.size();
        Track(record);
    }
}

bool tJmhzItemStore::AddToItem(const tJmhzItemText& item, std::string_view mask) {
    return AddToItem({.employee = item.employee, .child = item.child, .itemId = item.itemId},
                     StrToFloatLoose(item.value), mask);
}

bool tJmhzItemStore::AddToItem(const tJmhzItemAt& at, long double value, std::string_view mask, std::string* before) {
    if (before) before->clear();
    if (!Fits(at.itemId)) return false;
    return AddToKey(KeyOfArgs(at.employee, at.child, at.itemId), value, mask, before);
}

bool tJmhzItemStore::AddToKey(const tKey& key, long double value, std::string_view mask, std::string* before) {
    if (tJmhzItem* added = AppendToLatest(key)) {
        SetValue(added->value, FormatNumOf(mask, value));
        return true;
    }
    long double sum = value;
    // A stored item takes the sum at once, a new one its place where the
    // search ended: the search is not made twice.
    std::size_t slot = 0;
    if (tJmhzItem* found = Find(key, slot)) {
        if (before) *before = found->value.str();
        sum += StrToFloatLoose(found->value.view());
        SetValue(found->value, FormatNumOf(mask, sum));
        return true;
    }
    Insert(key, slot, FormatNumOf(mask, sum));
    return true;
}

void tJmhzItemStore::RemoveItems(const std::vector<tItemKey>& keys) {
    std::vector<bool> gone(items_.size(), false);
    bool any = false;
    for (const tItemKey& k : keys) {
        if (!JmhzItemIdFits(k.itemId)) continue;
        if (const tJmhzItem* found = Find(KeyOfArgs(k.employee, k.child, k.itemId))) {
            gone[static_cast<std::size_t>(found - items_.data())] = true;
            any = true;
        }
    }
    if (!any) return;
    Settle();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!gone[i]) items_[kept++] = items_[i];
    items_.resize(kept);
    // The index is made again when an item is next looked up.
    stale_ = true;
    next_ = left_ = ordered_ = 0;
}

bool tJmhzItemStore::OrderRun(std::size_t first, std::size_t count) {
    keys_.resize(count);
    bool ordered = true, blank = false;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint64_t id = JmhzOrderOf(items_[first + k].itemId);
        blank = blank || id == kBlankId;
        keys_[k] = id << kPlaceBits | k;
        ordered = ordered && (k == 0 || keys_[k - 1] < keys_[k]);
    }
    if (ordered) return !blank;
    // Employees' items are mostly stored alike, the same IDs in the same
    // order: the order found for the run before serves again.
    if (keys_ != lastKeys_) {
        lastKeys_ = keys_;
        std::sort(keys_.begin(), keys_.end());
        lastOrder_ = keys_;
    }
    run_.assign(items_.begin() + static_cast<std::ptrdiff_t>(first),
                items_.begin() + static_cast<std::ptrdiff_t>(first + count));
    for (std::size_t k = 0; k < count; ++k) items_[first + k] = run_[lastOrder_[k] & (kRunPlaces - 1)];
    return !blank;
}

void tJmhzItemStore::OrderLastEmployee() {
    if (ordered_ >= items_.size()) return;
    // The usual records alone (their fields full): the index keeps each
    // employee's consecutive ones in one run, in which they may move.
    const tJmhzItem& last = items_.back();
    if (!Usual(last)) return;
    std::size_t first = items_.size() - 1;
    while (first > ordered_ && std::memcmp(items_[first - 1].employee.data, last.employee.data, 5) == 0) {
        if (!Usual(items_[first - 1])) return;
        --first;
    }
    const std::uint64_t employee = JmhzOrderOf(last.employee);
    const std::size_t count = items_.size() - first;
    if (count >= kRunPlaces) return;
    // The records move: their places in the table are no longer theirs.
    Settle();
    latest_.on = false;
    if (OrderRun(first, count) && first == ordered_ && (first == 0 || JmhzOrderOf(items_[first - 1].employee) < employee))
        ordered_ = items_.size();
}

bool tJmhzItemStore::SortByEmployees() {
    // After the records known to be in order, the runs of consecutive
    // records of one employee; "main" those that go on in the employees'
    // order, the others came out of it.
    struct tRunOf {
        std::uint64_t employee;
        std::size_t first, count;
        bool main;
    };
    std::vector<tRunOf> runs;
    for (std::size_t i = ordered_; i < items_.size(); ++i) {
        const std::uint64_t employee = JmhzOrderOf(items_[i].employee);
        if (runs.empty() || runs.back().employee != employee) runs.push_back({employee, i, 0, false});
        ++runs.back().count;
    }
    std::size_t strays = 0;
    bool any = ordered_ > 0;
    std::uint64_t last = any ? JmhzOrderOf(items_[ordered_ - 1].employee) : 0;  // the employee of the last main run
    for (tRunOf& run : runs) {
        // The place of a record in its run is kept in the low bits of its number.
        if (run.count >= kRunPlaces) return false;
        run.main = !any || run.employee > last;
        if (run.main) {
            last = run.employee;
            any = true;
        } else {
            strays += run.count;
        }
    }
    // A store mostly out of order is left to the general sort.
    if (strays > items_.size() / 8) return false;
    // Each run ordered by item ID, records of the same ID in the order they
    // were stored.
    for (const tRunOf& run : runs) OrderRun(run.first, run.count);
    ordered_ = items_.size();
    if (strays == 0) return true;

    // The stray runs taken out, the main ones closed up in their order.
    std::vector<tJmhzItem> out;
    out.reserve(strays);
    std::size_t kept = runs.front().first;
    for (const tRunOf& run : runs) {
        const auto from = items_.begin() + static_cast<std::ptrdiff_t>(run.first);
        if (!run.main) {
            out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(run.count));
            continue;
        }
        if (kept != run.first) std::memmove(&items_[kept], &items_[run.first], run.count * sizeof(tJmhzItem));
        kept += run.count;
    }
    // The stray records in order (those of equal keys in the order stored),
    // then put among the main ones from the end on: each after the main
    // records of its keys, which were stored before it.
    std::stable_sort(out.begin(), out.end(),
                     [](const tJmhzItem& a, const tJmhzItem& b) { return JmhzOrderOf(a) < JmhzOrderOf(b); });
    std::size_t end = items_.size();
    for (std::size_t j = out.size(); j-- > 0;) {
        const tJmhzOrder key = JmhzOrderOf(out[j]);
        const auto after = std::upper_bound(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(kept), key,
                                            [](const tJmhzOrder& k, const tJmhzItem& r) { return k < JmhzOrderOf(r); });
        const auto pos = static_cast<std::size_t>(after - items_.begin());
        const std::size_t moved = kept - pos;
        if (moved) std::memmove(&items_[end - moved], &items_[pos], moved * sizeof(tJmhzItem));
        end -= moved;
        kept = pos;
        items_[--end] = out[j];
    }
    return true;
}

Status tJmhzItemStore::SortItems() {
    Settle();
    // Records without an item ID are dropped; the others keep their order.
    // Those known to be in order hold none.
    const auto unordered = items_.begin() + static_cast<std::ptrdiff_t>(ordered_);
    const auto blank = [](const tJmhzItem& r) { return Blank(r.itemId.view()); };
    if (std::any_of(unordered, items_.end(), blank)) {
        items_.erase(std::remove_if(unordered, items_.end(), blank), items_.end());
        stale_ = true;
    }
    // The usual store: the records of each employee together, mostly in
    // the employees' order (the company's items, written last, come first).
    if (SortByEmployees()) {
        stale_ = true;
        return Status{};
    }
    SortParams p;
    p.recordSize = sizeof(tJmhzSortRecord);
    p.equalKeys = EqualKeys::FirstAddedFirst;
    // The items of an employee are added together.
    p.groupedBy = 5;
    // The store is in memory, and so are its keys: a run holds as many of
    // them as the budget does.
    p.runLimit = static_cast<std::int32_t>(
        std::min<std::int64_t>(p.memoryBudget / p.recordSize, std::numeric_limits<std::int32_t>::max()));
    // The place of each record in the order: the sorted ones first, the
    // dropped ones after them.
    std::vector<std::uint32_t> order;
    order.reserve(items_.size());
    SortResult r = SortRecords(
        p,
        [&](tSrtRecord& s) {
            for (std::size_t i = 0; i < items_.size(); ++i) {
                const tJmhzItem& item = items_[i];
                // What CutBlanks leaves: blanks alone are no item ID.
                if (Blank(item.itemId.view())) continue;
                tJmhzSortRecord rec{};
                char text[10];
                PutFitted(PutFitted(text, item.employee.view(), 5), item.itemId.view(), 5);
                rec.order.assign(std::string_view(text, sizeof text));
                rec.at = static_cast<std::uint32_t>(i);
                s.Add(&rec);
            }
        },
        LessByText(0, 10),
        [&](tSrtRecord& s) {
            while (const char* next = s.NextInPlace()) {
                tJmhzSortRecord rec;
                std::memcpy(&rec, next, sizeof rec);
                order.push_back(std::uint32_t{rec.at});
            }
        });
    if (!r.ok()) return Status::Failed(r.message, r.status);
    const std::size_t kept = order.size();
    if (kept < items_.size()) {
        std::vector<bool> sorted(items_.size(), false);
        for (std::uint32_t at : order) sorted[at] = true;
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (!sorted[i]) order.push_back(static_cast<std::uint32_t>(i));
    }
    // The records moved into their order where they are, cycle by cycle:
    // a large store is not held twice.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        const tJmhzItem first = items_[start];
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            items_[at] = items_[from];
            order[at] = static_cast<std::uint32_t>(at);
            at = from;
        }
        items_[at] = first;
        order[at] = static_cast<std::uint32_t>(at);
    }
    items_.resize(kept);
    ordered_ = kept;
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

std::string tJmhzItemStore::Value(const tJmhzItemAt& at) {
    if (!JmhzItemIdFits(at.itemId)) return {};
    const tJmhzItem* found = Find(KeyOfArgs(at.employee, at.child, at.itemId));
    return found ? found->value.str() : std::string();
}

}  // namespace zido
