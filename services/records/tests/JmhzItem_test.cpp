#include "services/records/JmhzItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

std::string Text(const tJmhzItem& r) {
    return r.employee.str() + "|" + r.child.str() + "|" + r.itemId.str() + "|" + r.value.str().substr(0, 8);
}

std::vector<std::string> Texts(const tJmhzItemStore& store) {
    std::vector<std::string> out;
    for (const tJmhzItem& r : store.Items()) out.push_back(Text(r));
    return out;
}

TEST(JmhzItemStore, KeysArePaddedAndAnItemOfTheSameKeysGetsTheNewValue) {
    tJmhzItemStore store;
    store.SetItem({.employee = "12", .child = "", .itemId = "1001", .value = "first"});
    store.SetItem(
        {.employee = "   12", .child = " ", .itemId = "01001", .value = "second"});  // the same keys, padded otherwise
    store.SetItem({.employee = "12", .child = "1", .itemId = "1001", .value = "child"});
    store.AddToItem({.employee = "12", .child = "", .itemId = "10297", .value = "150.5"}, "########");
    store.AddToItem({.employee = "12", .child = "", .itemId = "10297", .value = "100"}, "########");
    EXPECT_EQ(Texts(store), (std::vector<std::string>{"   12| |01001|second  ", "   12|1|01001|child   ",
                                                      "   12| |10297|     251"}));
    EXPECT_EQ(store.Items()[0].value.size(), 64);
    EXPECT_EQ(store.Value({.employee = "12", .child = "", .itemId = "1001"}).substr(0, 6), "second");
}

TEST(JmhzItemStore, SortOrdersByEmployeeAndItemKeepingTheOrderOfEqualKeysAndDropsBlankItems) {
    tJmhzItemStore store;
    store.SetItem({.employee = "2", .child = "", .itemId = "10054", .value = "b"});
    store.SetItem({.employee = "1", .child = "3", .itemId = "10435", .value = "c3"});
    store.SetItem({.employee = "1", .child = "1", .itemId = "10435", .value = "c1"});
    store.SetItem({.employee = "", .child = "", .itemId = "10015", .value = "company"});
    store.SetItem({.employee = "2", .child = "", .itemId = "10053", .value = "a"});
    ASSERT_TRUE(store.SortItems());
    EXPECT_EQ(Texts(store), (std::vector<std::string>{"     | |10015|company ", "    1|3|10435|c3      ",
                                                      "    1|1|10435|c1      ", "    2| |10053|a       ",
                                                      "    2| |10054|b       "}));
    std::int32_t first = 0;
    EXPECT_EQ(store.FindEmployeeItems("1", first), 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(store.FindEmployeeItems("2", first), 2);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(store.FindEmployeeItems("3", first), -1);
    EXPECT_EQ(first, -1);
    // The index follows the new order.
    store.SetItem({.employee = "2", .child = "", .itemId = "10053", .value = "new"});
    EXPECT_EQ(Text(store.Items()[3]), "    2| |10053|new     ");
}

// Thousands of items, more than the first index holds, set twice (the
// second time also in the reverse order): each is found again and the
// store does not grow, whether or not room was made for them beforehand.
TEST(JmhzItemStore, ManyItemsSetAgainKeepTheirRecords) {
    for (const std::size_t reserved : {std::size_t{0}, std::size_t{3000}}) {
        SCOPED_TRACE(reserved);
        tJmhzItemStore store;
        store.Reserve(reserved);
        for (int pass = 0; pass < 3; ++pass)
            for (int e = 1; e <= 40; ++e)
                for (int id = 10001; id <= 10100; ++id) {
                    const int at = pass == 2 ? 20101 - id : id;
                    store.SetItem({.employee = std::to_string(e),
                                   .child = "",
                                   .itemId = std::to_string(at),
                                   .value = std::to_string(pass * 1000000 + e * 1000 + at % 1000)});
                }
        ASSERT_EQ(store.Items().size(), 4000u);
        EXPECT_EQ(Text(store.Items()[0]), "    1| |10001|2001001 ");
        EXPECT_EQ(Text(store.Items()[3999]), "   40| |10100|2040100 ");
        EXPECT_EQ(store.Value({.employee = "40", .child = "", .itemId = "10100"}).substr(0, 7), "2040100");
        EXPECT_EQ(store.Value({.employee = "41", .child = "", .itemId = "10100"}), "");
    }
}

// Employees stored anew one after another, as a month's transfer stores
// them, against a plain list searched from its start: each gets new items,
// items set and added to again (a few, then many), read, and items of an
// employee before him set and added to between his own; some are ordered
// as they end. Every value read and the records at the end of each
// employee are the list's, whether the items go through SetItem and
// AddToItem or through the employee's own entry (ItemsOf) made once for
// him, an employee of a number other than five digits among them.
TEST(JmhzItemStore, EmployeesStoredAnewFindTheirItemsAsAListSearchedFromItsStart) {
    for (const bool perEmployee : {false, true}) {
        SCOPED_TRACE(perEmployee ? "ItemsOf" : "SetItem");
        tJmhzItemStore store;
        std::vector<std::string> list;  // Text of each record as stored
        const auto key = [](const std::string& employee, const std::string& child, int id) {
            return (std::string(5 - employee.size(), ' ') + employee) + "|" + (child.empty() ? " " : child) + "|" +
                   std::to_string(id) + "|";
        };
        const auto listed = [&](const std::string& k) {
            return std::find_if(list.begin(), list.end(), [&](const std::string& t) { return t.starts_with(k); });
        };
        const auto put = [&](const std::string& k, const std::string& value) {
            const std::string text = k + (value + "        ").substr(0, 8);
            if (auto at = listed(k); at != list.end())
                *at = text;
            else
                list.push_back(text);
        };
        // The entry of the employee at hand is made once for all his items;
        // another's for each of them.
        std::optional<tJmhzItemStore::tEmployeeItems> own;
        std::string ownEmployee;
        const auto set = [&](const std::string& employee, const std::string& child, int id, const std::string& value) {
            if (perEmployee && own && employee == ownEmployee)
                own->Set(child, std::to_string(id), value);
            else if (perEmployee)
                store.ItemsOf(employee).Set(child, std::to_string(id), value);
            else
                store.SetItem({.employee = employee, .child = child, .itemId = std::to_string(id), .value = value});
            put(key(employee, child, id), value);
        };
        // A whole number added to the employment's item (its values are
        // whole numbers of at most eight places).
        const auto add = [&](const std::string& employee, int id, int amount) {
            if (perEmployee && own && employee == ownEmployee)
                own->AddTo(std::to_string(id), amount, "########");
            else if (perEmployee)
                store.ItemsOf(employee).AddTo(std::to_string(id), amount, "########");
            else
                store.AddToItem({.employee = employee, .child = "", .itemId = std::to_string(id)}, amount, "########");
            const std::string k = key(employee, "", id);
            const auto at = listed(k);
            char sum[24];
            std::snprintf(sum, sizeof sum, "%8lld", (at == list.end() ? 0 : std::stoll(at->substr(14))) + amount);
            put(k, sum);
        };
        std::uint32_t draw = 12345;
        const auto next = [&draw](std::uint32_t n) {
            draw = draw * 1103515245 + 12345;
            return (draw >> 8) % n;
        };
        struct tCase {
            const char* employee;
            int ops;
            bool ordered;
        } cases[] = {{"00001", 40, false}, {"00002", 300, true}, {"00003", 60, true},
                     {"00004", 300, false}, {"7", 80, false},    {"00005", 5, true}};
        std::vector<std::pair<std::string, int>> earlier;  // keys of employees before
        for (const tCase& c : cases) {
            SCOPED_TRACE(c.employee);
            own.emplace(store, c.employee);
            ownEmployee = c.employee;
            std::vector<std::pair<std::string, int>> his;
            for (int op = 0; op < c.ops; ++op) {
                const std::string value = std::to_string(op);
                const std::uint32_t kind = next(11);
                if (kind < 5 || his.empty()) {
                    // A new item (or one already his: the IDs repeat).
                    const std::string child = next(4) == 0 ? std::to_string(1 + next(5)) : "";
                    const int id = 10001 + static_cast<int>(next(900));
                    set(c.employee, child, id, value);
                    his.emplace_back(child, id);
                } else if (kind < 7) {
                    const auto& [child, id] = his[next(static_cast<std::uint32_t>(his.size()))];
                    set(c.employee, child, id, value);
                } else if (kind < 9) {
                    const auto& [child, id] = his[next(static_cast<std::uint32_t>(his.size()))];
                    const int other = 10001 + static_cast<int>(next(900));
                    const std::string k = key(c.employee, child, next(2) ? id : other);
                    auto at = listed(k);
                    const std::string read =
                        store.Value({.employee = c.employee, .child = child, .itemId = k.substr(8, 5)});
                    EXPECT_EQ(read.substr(0, 8), at == list.end() ? std::string() : at->substr(14)) << k;
                } else if (kind < 10) {
                    // Added to: an item of his (new or not), now and then an
                    // earlier employee's.
                    const bool before = !earlier.empty() && next(4) == 0;
                    const std::string who = before ? earlier[next(static_cast<std::uint32_t>(earlier.size()))].first
                                                   : std::string(c.employee);
                    const int id = next(2) ? his[next(static_cast<std::uint32_t>(his.size()))].second
                                           : 10001 + static_cast<int>(next(900));
                    add(who, id, 1 + static_cast<int>(next(1000)));
                    if (!before) his.emplace_back("", id);
                } else if (!earlier.empty()) {
                    const auto& [who, id] = earlier[next(static_cast<std::uint32_t>(earlier.size()))];
                    set(who, "", next(2) ? id : 10001 + static_cast<int>(next(900)), value);
                }
            }
            if (c.ordered) {
                // His records at the end of the store, ordered by item ID as stored.
                set(c.employee, "", 10999, "last");
                store.OrderLastEmployee();
                auto first = list.end();
                while (first != list.begin() && (first - 1)->starts_with(key(c.employee, "", 0).substr(0, 5))) --first;
                std::stable_sort(first, list.end(), [](const std::string& a, const std::string& b) {
                    return a.substr(8, 5) < b.substr(8, 5);
                });
            }
            ASSERT_EQ(Texts(store), list);
            for (const auto& [child, id] : his)
                if (child.empty()) earlier.emplace_back(c.employee, id);
        }
    }
}

class JmhzItemFile : public DataFolderTest {};

// The store against a plain list searched from its start: items set, read
// and removed over a file whose employees lie in several runs, with and
// without a key held twice, then sorted and set again, give the same
// records and values at every step.
TEST_F(JmhzItemFile, AnEmployeeInSeveralRunsIsFoundAsAListSearchedFromItsStartFindsHim) {
    struct tOp {
        const char* employee;
        const char* child;
        const char* itemId;
        const char* value;  // nullptr: the value is read; kRemove: the item is removed
    };
    static constexpr const char* kRemove = "<remove>";
    const auto record = [](const char* employee, const char* child, const char* itemId, const char* value) {
        tJmhzItem r{};
        r.employee = JmhzEmployeeKey(employee);
        r.child = child;
        r.itemId = JmhzItemIdKey(itemId);
        r.value = std::string(value) + std::string(64 - std::string(value).size(), ' ');
        return r;
    };
    const std::vector<tJmhzItem> file = {
        record("1", " ", "10057", "a1"), record("1", " ", "10240", "a2"), record("2", " ", "10057", "b1"),
        record("1", "1", "10057", "a3"), record("1", " ", "10286", "a4"), record("", " ", "10015", "f"),
        record("2", " ", "10286", "b2"),
    };
    const std::vector<tOp> ops = {
        {"1", "", "10057", nullptr}, {"1", "", "10057", "A1"},  {"1", "", "10286", "A4"},  {"1", "", "10240", nullptr},
        {"1", "", "10300", "new"},   {"3", "", "10057", "c1"},  {"1", "", "10301", "new2"}, {"2", "", "10286", nullptr},
        {"1", "1", "10057", "A3"},   {"1", "", "10300", "NEW"}, {"3", "", "10057", "C1"},  {"", "", "10015", "F"},
        {"2", "", "10057", "B1"},    {"4", "", "10057", nullptr},
        // Removed: an item amid its employee's run, one never stored; the
        // removed one set again comes at the end.
        {"1", "", "10240", kRemove}, {"9", "", "10057", kRemove}, {"1", "", "10057", nullptr},
        {"1", "", "10240", "back"},  {"1", "", "10240", nullptr},
    };
    // After the sort: a new item of a known employee and a new employee.
    const std::vector<tOp> afterSort = {
        {"1", "", "10999", "late"}, {"0", "", "10057", "z"}, {"1", "", "10999", nullptr}, {"1", "", "10057", "x"},
        {"2", "", "10286", kRemove}, {"1", "1", "10057", kRemove}, {"2", "", "10057", nullptr},
        {"1", "1", "10057", "y"},
    };
    const auto same = [](const tJmhzItem& r, const tOp& op) {
        return r.employee.view() == JmhzEmployeeKey(op.employee) &&
               r.child.view() == (*op.child ? std::string_view(op.child) : std::string_view(" ")) &&
               r.itemId.view() == JmhzItemIdKey(op.itemId);
    };
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice);
        std::vector<tJmhzItem> list = file;
        // The same keys again in a later run: the first record is the one found.
        if (twice) list.push_back(record("1", " ", "10057", "dup"));
        const auto bytes = [&list] {
            return std::string(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(tJmhzItem));
        };
        Write("data/JHVyk2604.DTA", bytes());
        tJmhzItemStore store;
        ASSERT_TRUE(store.OpenItems(DataPath("JHVyk2604.DTA")));
        for (const bool sorted : {false, true}) {
            if (sorted) {
                ASSERT_TRUE(store.SortItems());
                std::stable_sort(list.begin(), list.end(), [](const tJmhzItem& a, const tJmhzItem& b) {
                    return a.employee.view() != b.employee.view() ? a.employee.view() < b.employee.view()
                                                                  : a.itemId.view() < b.itemId.view();
                });
            }
            std::vector<tOp> now = ops;
            if (sorted) now.insert(now.end(), afterSort.begin(), afterSort.end());
            for (const tOp& op : now) {
                SCOPED_TRACE(std::string(op.employee) + "/" + op.child + "/" + op.itemId);
                auto found = std::find_if(list.begin(), list.end(), [&](const tJmhzItem& r) { return same(r, op); });
                if (!op.value) {
                    EXPECT_EQ(store.Value({.employee = op.employee, .child = op.child, .itemId = op.itemId}),
                              found == list.end() ? std::string() : found->value.str());
                    continue;
                }
                if (std::string_view(op.value) == kRemove) {
                    store.RemoveItems({{op.employee, op.child, op.itemId}});
                    if (found != list.end()) list.erase(found);
                } else if (store.SetItem(
                               {.employee = op.employee, .child = op.child, .itemId = op.itemId, .value = op.value});
                           found != list.end()) {
                    found->value = record("", " ", "1", op.value).value;
                } else {
                    list.push_back(record(op.employee, *op.child ? op.child : " ", op.itemId, op.value));
                }
                ASSERT_EQ(Texts(store), [&] {
                    std::vector<std::string> out;
                    for (const tJmhzItem& r : list) out.push_back(Text(r));
                    return out;
                }());
            }
        }
        EXPECT_EQ(store.Bytes(), bytes());
    }
}

TEST_F(JmhzItemFile, AFileIsReadWholeAndADamagedOneIsRefusedNamingIt) {
    tJmhzItemStore store;
    ASSERT_TRUE(store.OpenItems(DataPath("JHVyk2604.DTA")));  // missing: empty
    EXPECT_TRUE(store.Items().empty());
    store.SetItem({.employee = "7", .child = "", .itemId = "10001", .value = "x"});
    Write("data/JHVyk2604.DTA", store.Bytes());
    tJmhzItemStore again;
    ASSERT_TRUE(again.OpenItems(DataPath("JHVyk2604.DTA")));
    EXPECT_EQ(Texts(again), Texts(store));
    // Two records of the same keys: the first is the one found and set.
    again.SetItem({.employee = "7", .child = "", .itemId = "10001", .value = "y"});
    Write("data/JHVyk2605.DTA", store.Bytes() + again.Bytes());
    ASSERT_TRUE(again.OpenItems(DataPath("JHVyk2605.DTA")));
    EXPECT_EQ(again.Value({.employee = "7", .child = "", .itemId = "10001"}).substr(0, 1), "x");
    again.SetItem({.employee = "7", .child = "", .itemId = "10001", .value = "z"});
    EXPECT_EQ(Texts(again), (std::vector<std::string>{"    7| |10001|z       ", "    7| |10001|y       "}));
    Write("data/JHRZD2025.DTA", store.Bytes() + "cut");
    const Status s = again.OpenItems(DataPath("JHRZD2025.DTA"));
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("JHRZD2025.DTA"), std::string::npos);
    EXPECT_EQ(JmhzMonthFileName(2026, 4), "JHVyk2604.DTA");
    EXPECT_EQ(JmhzYearFileName(2025), "JHRZD2025.DTA");
}

// The sort against a stable sort of the records as stored, by the employee
// and the item ID (five characters each), blank IDs dropped: stores filled
// employee by employee, each employee ordered as his items end or not, with
// the company's items last, an item of another employee amid a run,
// employees in reverse, over files of short fields and blank IDs. An item
// set again after its employee was ordered keeps its record.
TEST_F(JmhzItemFile, SortGivesTheOrderOfAStableSortOfTheRecordsAsStored) {
    struct tSet {
        const char* employee;
        const char* child;
        const char* itemId;
    };
    const auto raw = [](std::string_view employee, std::string_view child, std::string_view itemId) {
        tJmhzItem r{};
        r.employee = employee;
        r.child = child;
        r.itemId = itemId;
        r.value = std::string(64, ' ');
        return r;
    };
    using tGroups = std::vector<std::vector<tSet>>;
    // Enough employees after the first that a few items out of their order
    // are merged in.
    tGroups staff = {
        {{"1", "", "10054"}, {"1", "2", "10435"}, {"1", "", "10053"}, {"1", "1", "10435"}, {"1", "", "10051"}},
        {{"2", "", "10300"}, {"2", "", "10100"}, {"2", "", "10200"}},
    };
    for (const char* e : {"3", "4", "5", "6", "10"}) staff.push_back({{e, "", "10300"}, {e, "", "10100"}, {e, "", "10200"}});
    tGroups another = staff;
    // His main employment's item of an employee before him.
    another[1].push_back({"1", "3", "10435"});
    staff.push_back({{"", "", "10015"}, {"", "", "10002"}});
    tGroups reversed;
    for (const char* e : {"9", "8", "7", "6", "5", "4", "3", "2", "1"}) reversed.push_back({{e, "", "10002"}, {e, "", "10001"}});
    struct tCase {
        const char* name;
        std::vector<tJmhzItem> file;
        tGroups groups;
    } cases[] = {
        {"employees in order, the company last", {}, staff},
        {"an item of an employee before", {}, another},
        {"an item of another employee amid a run",
         {},
         {staff[0], {{"2", "", "10300"}, {"1", "3", "10435"}, {"2", "", "10100"}}, {{"3", "", "10001"}}}},
        {"employees in reverse", {}, reversed},
        {"a file of short fields and blank IDs",
         {raw("12", "", "10001"), raw("    1", " ", "     "), raw("    1", " ", "10002"), raw("     ", " ", "10015"),
          raw("   12", " ", "10000"), raw("    3", " ", "")},
         {{{"1", "", "10001"}, {"1", "", "10002"}}, {{"12", "", "10001"}}}},
    };
    for (const tCase& c : cases)
        for (const bool ordered : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (ordered ? ", ordered as they end" : ""));
            const std::string file = std::string(reinterpret_cast<const char*>(c.file.data()),
                                                 c.file.size() * sizeof(tJmhzItem));
            Write("data/JHVyk2607.DTA", file);
            tJmhzItemStore store, stored;
            ASSERT_TRUE(store.OpenItems(DataPath("JHVyk2607.DTA")));
            store.Release();
            ASSERT_TRUE(stored.OpenItems(DataPath("JHVyk2607.DTA")));
            int n = 0;
            for (const std::vector<tSet>& group : c.groups) {
                for (const tSet& set : group) {
                    const std::string value = std::to_string(++n);
                    for (tJmhzItemStore* s : {&store, &stored})
                        s->SetItem({.employee = set.employee, .child = set.child, .itemId = set.itemId, .value = value});
                }
                if (ordered) store.OrderLastEmployee();
                const tSet& again = group.front();
                for (tJmhzItemStore* s : {&store, &stored})
                    s->SetItem({.employee = again.employee, .child = again.child, .itemId = again.itemId, .value = "again"});
            }
            std::vector<tJmhzItem> expected(stored.Items().begin(), stored.Items().end());
            const auto fitted = [](std::string_view t) { return (std::string(t) + "     ").substr(0, 5); };
            std::erase_if(expected, [&](const tJmhzItem& r) { return fitted(r.itemId.view()) == "     "; });
            std::stable_sort(expected.begin(), expected.end(), [&](const tJmhzItem& a, const tJmhzItem& b) {
                return fitted(a.employee.view()) + fitted(a.itemId.view()) <
                       fitted(b.employee.view()) + fitted(b.itemId.view());
            });
            ASSERT_TRUE(store.SortItems());
            EXPECT_EQ(Texts(store), [&] {
                std::vector<std::string> out;
                for (const tJmhzItem& r : expected) out.push_back(Text(r));
                return out;
            }());
            EXPECT_EQ(store.Bytes(), std::string(reinterpret_cast<const char*>(expected.data()),
                                                 expected.size() * sizeof(tJmhzItem)));
        }
}

// An ID longer than five places would be cut to another element's ID and
// its value lost to the report: every writer is refused, nothing is stored,
// and the protocol names the ID and the file once.
TEST_F(JmhzItemFile, AnIdOverFivePlacesIsRefusedWithOneProtocolLine) {
    tJmhzItemStore store;
    ASSERT_TRUE(store.OpenItems(DataPath("JHVyk2601.DTA")));
    struct tCase {
        const char* itemId;
        bool stored;
    } cases[] = {{"100311", false}, {" 100312 ", false}, {"00311", true}, {" 240 ", true}, {"100311", false}};
    for (const tCase& c : cases) {
        EXPECT_EQ(store.SetItem({.employee = "1", .itemId = c.itemId, .value = "5"}), c.stored) << c.itemId;
        EXPECT_EQ(store.AddToItem({.employee = "1", .itemId = c.itemId, .value = "5"}, "####"), c.stored) << c.itemId;
        EXPECT_EQ(store.AddToItem({.employee = "1", .itemId = c.itemId}, 5, "####"), c.stored) << c.itemId;
    }
    EXPECT_EQ(Texts(store), (std::vector<std::string>{"    1| |00311|  15    ", "    1| |00240|  15    "}));
    EXPECT_EQ(store.Value({.employee = "1", .itemId = "100311"}), "");
    std::vector<std::string> lines;
    const std::string protocol = Read("data/PROTOKOL.PRT");
    for (std::size_t at = 0; at + sizeof(tProtocolRecord) <= protocol.size(); at += sizeof(tProtocolRecord)) {
        tProtocolRecord r;
        std::memcpy(&r, protocol.data() + at, sizeof r);
        if (const auto p = r.line.view().find("JHVyk"); p != std::string_view::npos)
            lines.push_back(std::string(r.line.view().substr(p)));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "JHVyk2601.DTA: položka 100311 nezapsána, ID > 5 míst"_cp,
                         "JHVyk2601.DTA: položka 100312 nezapsána, ID > 5 míst"_cp}));
}

}  // namespace
}  // namespace zido::testing
