// The item store of the unified monthly employer report: one value of the
// report per record, in the month's item file "JHVyk" + yy + mm + ".DTA" and
// in the yearly file "JHRZD" + yyyy + ".DTA" of the annual tax settlement.
//
// The store holds a file's records in memory while it is open; items are
// set, added to and sorted there, and the caller writes the bytes back
// (beside the file, put in place in one step). An item is found through an
// index over the open records, so that storing the sixty-odd items of each
// of 10,000 employees stays linear. The index holds the employees, not the
// items: per employee the runs of his consecutive records, in the order of
// the file, where a search reads his few dozen records. A month of a large
// company holds some 300,000 items of 10,000 employees: the index is made
// at every open in one pass over the records and stays small enough for the
// cache.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/readbuffer.h"
#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tJmhzItem {
    PStr<5> employee;    // right-aligned, blank-padded; empty for a company item
    PStr<1> child;       // "1" to "5" for a child of the tax declaration, else blank
    PStr<5> itemId;      // five digits
    PStr<64> value;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tJmhzItem, 79);

// "JHVyk" + yy + mm + ".DTA" (yy: the last two digits of the year).
std::string JmhzMonthFileName(int year, int month);
// "JHRZD" + yyyy + ".DTA".
std::string JmhzYearFileName(int year);

// The keys as the file keeps them: the employee right-aligned in 5 blanks,
// the child code in 1, the item ID right-aligned with zeros in 5.
std::string JmhzEmployeeKey(std::string_view employee);
std::string JmhzItemIdKey(std::string_view itemId);
// An item ID fits the five places of an item: at most five characters
// besides the blanks around it. A longer one, cut to its last five, would
// name another element (100311 would become 00311) and its value would
// never reach the report: the store refuses it.
bool JmhzItemIdFits(std::string_view itemId);

// Where an item goes: the employee (empty: the report as a whole), the
// child code (empty: the employment itself) and the item ID.
struct tJmhzItemAt {
    std::string_view employee = {};
    std::string_view child = {};
    std::string_view itemId = {};
};
// One item as its writers give it: the three keys and the value, named, so
// that no caller can give the value where the ID belongs.
struct tJmhzItemText {
    std::string_view employee = {};
    std::string_view child = {};
    std::string_view itemId = {};
    std::string_view value = {};
};

class tJmhzItemStore {
public:
    tJmhzItemStore() = default;
    tJmhzItemStore(const tJmhzItemStore&) = delete;
    tJmhzItemStore& operator=(const tJmhzItemStore&) = delete;
    // Lets go of the file's lock.
    ~tJmhzItemStore();

    // Reads the file (program path); a missing file is an empty store. A
    // file that does not hold whole records is refused, naming it.
    //
    // The file is locked for writing from here until the store opens
    // another file or ends (Release): a writer reads the items, sets its
    // own and puts the whole file back, so no other station may change the
    // file meanwhile (the item editor of another station holds its read
    // lock, and the writer waits for it to close). A writer that only reads
    // lets go of the lock at once.
    Status OpenItems(std::string_view path);
    // Lets go of the lock of the file opened.
    void Release();
    // An empty store (the month file begun anew).
    void Clear();
    // Room for `records` records in all, so that a store filled anew grows
    // at once rather than by copying its records again and again.
    void Reserve(std::size_t records);

    // Stores one item: the record with the same employee, child code and
    // item ID gets the value, otherwise a record is appended. An item ID
    // that does not fit (JmhzItemIdFits) stores nothing: the protocol names
    // it and the file (once per ID while the file is open), and the result
    // is false.
    bool SetItem(const tJmhzItemText& item);
    // As SetItem, with the number added to the stored value and the sum
    // formatted with the mask.
    bool AddToItem(const tJmhzItemText& item, std::string_view mask);
    // The same with the number itself; `before`, where given, gets the value
    // the item had (empty: none), so that the caller looks it up just once.
    bool AddToItem(const tJmhzItemAt& at, long double value, std::string_view mask, std::string* before = nullptr);
    // One employee's items set one after another, his key made once: Set
    // and AddTo store as SetItem and AddToItem do with his personal number
    // (AddTo: the employment's item, no child code). The store may be used
    // otherwise in between; the text of the number must outlive the object.
    class tEmployeeItems;
    tEmployeeItems ItemsOf(std::string_view employee);

    // Removes the stored items of the keys (employee, child code, item ID);
    // a key not stored is passed over, and the other records keep their
    // order. Done for many keys at once, in one pass over the records.
    struct tItemKey {
        std::string employee, child, itemId;
    };
    void RemoveItems(const std::vector<tItemKey>& keys);
    // Orders the records by employee and item ID (records of equal keys in
    // the order they were stored) and drops those with a blank item ID.
    Status SortItems();
    // Orders the records of the employee the store ends with (his items,
    // stored together) as SortItems will, while they are at hand: a store
    // filled employee by employee in their order is then sorted at once.
    // The records of other employees stay as they are.
    void OrderLastEmployee();

    // The number of the employee's records and the index (from 0) of the
    // first one in a store ordered by employee; -1 when there are none.
    std::int32_t FindEmployeeItems(std::string_view employee, std::int32_t& first) const;

    const os::RecordVector<tJmhzItem>& Items() const { return items_; }
    std::string Bytes() const;
    // The records as they are, without a copy.
    std::string_view BytesView() const {
        return {reinterpret_cast<const char*>(items_.data()), items_.size() * sizeof(tJmhzItem)};
    }
    // The value of an item, nothing found: empty.
    std::string Value(const tJmhzItemAt& at);

private:
    // SortItems for a store whose employees' records lie together, runs of
    // them mostly in the employees' order: each run ordered in place, the
    // runs out of that order merged in. False, with the records as they
    // were, for a store of another shape (the general sort orders it).
    bool SortByEmployees();
    // Orders the records [first, first + count) of one employee by item ID,
    // those of the same ID in the order they were stored; false when one of
    // them has a blank item ID.
    bool OrderRun(std::size_t first, std::size_t count);
    // The order's number of a blank item ID.
    static constexpr std::uint64_t kBlankId = 0x2020202020;
    // The place of a record in its run, in the low bits of its order's number.
    static constexpr unsigned kPlaceBits = 24;
    static constexpr std::size_t kRunPlaces = std::size_t{1} << kPlaceBits;

    // False, with the protocol's line once per ID, for an ID that does not fit.
    bool Fits(std::string_view itemId);

    // The keys of a record as one text: the employee, the child code and the
    // item ID one after another (at most 11 characters).
    struct tKey {
        char text[11];
        std::uint8_t size;
        bool operator==(const tKey& o) const;
    };
    static tKey KeyOf(std::string_view employee, std::string_view child, std::string_view itemId);
    static tKey KeyOf(const tJmhzItem& r);
    // The first 14 bytes of the usual record of a key of 11 characters (every
    // field full), as two overlapping words: a record holds such a key
    // exactly when its bytes are these. A shorter key has no such record.
    struct tImage {
        std::uint64_t head, tail;
        bool usual;
    };
    static tImage ImageOf(const tKey& key);
    static bool Holds(const tJmhzItem& r, const tKey& key, const tImage& image);
    // The key of a caller's employee, child code and item ID, padded as the
    // file keeps them.
    static tKey KeyOfArgs(std::string_view employee, std::string_view child, std::string_view itemId);
    // The key of usual parts: the employee's five digits (the low five
    // bytes of `employee`), a child code of one character or none and an
    // item ID of five digits.
    static tKey KeyOfUsual(std::uint64_t employee, std::string_view child, std::string_view itemId);
    // The records of equal keys share the first five characters of the key
    // (the employee, as the file keeps him): the index is made over those.
    static std::uint64_t EmployeeOf(const tKey& key);
    static std::uint64_t EmployeeOf(const tJmhzItem& r);
    // A run of consecutive records of one employee; the next run of his is
    // `next` - 1 (0: none).
    struct tRun {
        std::uint32_t first, count, next;
    };
    // `held`: a bit for each of his keys (all of them for a record that does
    // not fill its fields), so that a key he does not hold, as every item of
    // a month stored anew, is mostly known without reading his records.
    struct tEmployeeRuns {
        std::uint64_t employee;
        std::uint32_t firstRun, lastRun, count;
        std::uint64_t held[4];
    };
    // The bit of a key in `held`, from the last eight bytes of its record
    // (the child code and the item ID with their lengths): the item ID's
    // number with the child code, modulo 256. IDs less than 256 apart take
    // different bits; the few of a month's employee that lie 256 apart (as
    // 10053 and 10309) share one, which costs a search of his records.
    static std::uint32_t HeldBit(std::uint64_t tail) {
        // The five digits (the top bytes) read as the eight of "000" and
        // them, in three multiplications: pairs, fours, all eight.
        std::uint64_t v = (tail & ~std::uint64_t{0xFFFFFF}) | 0x303030;
        v = (v & 0x0F0F0F0F0F0F0F0FULL) * 2561 >> 8;
        v = (v & 0x00FF00FF00FF00FFULL) * 6553601 >> 16;
        const auto number = static_cast<std::uint32_t>((v & 0x0000FFFF0000FFFFULL) * 42949672960001ULL >> 32);
        return (number + 7 * static_cast<std::uint32_t>(tail >> 8 & 0xFF)) & 255;
    }
    // Sets the bit of the record's key in `held` (of an employee, or gathered for him).
    static void Hold(std::uint64_t (&held)[4], const tJmhzItem& r);
    // The slot of the employee in the table: his, or the empty one where he
    // would go.
    std::size_t SlotOf(std::uint64_t employee) const;
    // The record of the key; none found, `slot` is the employee's slot.
    tJmhzItem* Find(const tKey& key, std::size_t& slot);
    tJmhzItem* Find(const tKey& key) {
        std::size_t slot = 0;
        return Find(key, slot);
    }
    // SetItem and AddToItem for a key already made (its item ID fits).
    bool SetKey(const tKey& key, std::string_view value);
    bool AddToKey(const tKey& key, long double value, std::string_view mask, std::string* before);
    // The record appended for a usual key of the latest employee that none
    // of his records holds, while his records end the store and room is
    // left: what Find and Insert do for each item of an employee stored
    // anew, without the search. Its value is the caller's to set; none
    // appended (another key, or the store in another state): nullptr.
    tJmhzItem* AppendToLatest(const tKey& key);
    // Appends the record of a key no record holds (`slot`: where Find left
    // the employee) with the value, and enters it in the index.
    void Insert(const tKey& key, std::size_t slot, std::string_view value);
    // Enters the record at the end of its employee's runs.
    void Enter(std::uint32_t record, std::uint64_t employee, std::size_t slot);
    // The index made anew over the records, and whether some keys are held
    // by more than one record.
    void Reindex();
    // `tails`: per record its last eight bytes of keys, 0 for a record that
    // does not fill its fields.
    bool HasDuplicates(const std::vector<std::uint64_t>& tails) const;

    // Read straight from the file: the records of a large company's month
    // (some 20 MB) are not cleared first only to be read over.
    os::RecordVector<tJmhzItem> items_;
    std::vector<tEmployeeRuns> employees_;
    std::vector<tRun> runs_;
    // Per slot the employee's number in `employees_` + 1 (0: an empty slot);
    // the slots are a power of two and kept at most half full.
    std::vector<std::uint32_t> slots_;
    bool stale_ = false;  // the order changed since the index was made
    // Some keys are held by more than one record (a file written elsewhere):
    // only a search through the employee's runs finds the first of them.
    bool duplicates_ = false;
    // The record after the one last found or stored. Items are mostly set in
    // the order the file keeps them, so that the next one is usually there:
    // where every key is held once, a record of the key is the one sought,
    // found without the index.
    std::size_t next_ = 0;
    // Where the order was left when a record was last found through the index.
    std::size_t left_ = 0;
    // The file opened (for the protocol's line of a refused ID) and the IDs
    // refused since.
    std::string path_;
    std::vector<std::string> refused_;
    std::string locked_;  // the file locked for writing; empty: none
    // The employee last entered anew, while all his keys are usual and
    // every key is held once: a bit for each of his keys (`seen`, of 4096),
    // so that a key of none of his records, as each item of a month stored
    // anew, is known without a search. The few keys that may be his are
    // looked for through the records from his first on; where many are, his
    // table is made: per place the record + 1 (0: none), placed by
    // the last eight bytes of its keys, so that his items are found without
    // a search through his records.
    //
    // His records stored one after another at the end of the store (from
    // `pending` to `end`, right after his last run) are entered in the index
    // in one go (Settle) before the index is next used or the records move:
    // each of his items costs its bit alone.
    struct tLatest {
        bool on = false;
        std::uint64_t employee = 0;
        std::size_t slot = 0;  // his slot in `slots_`
        std::size_t pending = 0, end = 0;
        std::size_t first = 0;  // his first record: the others follow it
        int searches = 0;       // through his records
        static constexpr int kSearches = 8;
        std::array<std::uint64_t, 64> seen{};
        static std::size_t Bit(std::uint64_t tail) {
            return static_cast<std::size_t>((tail * 0x9E3779B97F4A7C15ULL) >> (64 - 12));
        }
        // Empty until made; then 2^(64 - shift) places, at most half full.
        std::size_t count = 0;  // of the records in the table
        std::vector<std::uint32_t> table;
        unsigned shift = 64 - 8;
        std::size_t At(std::uint64_t tail) const;
    };
    tLatest latest_;
    // Enters the record of the latest employee in his table.
    void Keep(std::uint32_t record);
    // Takes a record stored of the latest employee: its key's bit, and its
    // place in his table where that is made.
    void Track(std::uint32_t record);
    // Makes the latest employee's table of all his records.
    void FillTable();
    // Enters the latest employee's pending records in the index.
    void Settle();
    // The leading records known to be in the order of SortItems, none of
    // them with a blank item ID.
    std::size_t ordered_ = 0;
    // Room reused by OrderRun, and the last run it ordered: its keys in the
    // order stored and in their order.
    std::vector<std::uint64_t> keys_, lastKeys_, lastOrder_;
    std::vector<tJmhzItem> run_;
};

class tJmhzItemStore::tEmployeeItems {
public:
    tEmployeeItems(tJmhzItemStore& store, std::string_view employee);
    bool Set(std::string_view child, std::string_view itemId, std::string_view value);
    bool AddTo(std::string_view itemId, long double value, std::string_view mask);

private:
    // The key of an item of his whose keys are usual (five digits each,
    // a child code of one character or none); false for another.
    bool UsualKey(std::string_view child, std::string_view itemId, tKey& key) const;
    tJmhzItemStore& store_;
    std::string_view employee_;
    std::uint64_t head_ = 0;  // his five digits, as a key's first bytes
    bool digits_ = false;
};

}  // namespace zido
