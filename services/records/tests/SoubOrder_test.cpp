#include "services/records/SoubOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/tests/cat.h"

namespace zido {
namespace {

using zido::testing::Cat;

// Six digits with leading zeros.
std::string IntToStrWidthForTest(int n) {
    std::string s = std::to_string(n);
    return std::string(6 - s.size(), '0') + s;
}

// "<base>.idx" in the 16-bit form: the entries given, then every entry k holding k.
std::string Narrow(const std::vector<std::uint16_t>& entries) {
    std::string bytes(10000, '\0');
    for (std::uint16_t k = 1; k <= 5000; ++k) {
        std::uint16_t v = k <= entries.size() ? entries[k - 1] : k;
        std::memcpy(bytes.data() + 2 * (k - 1), &v, 2);
    }
    return bytes;
}

std::string EncodeWide(const std::vector<std::int32_t>& entries) {
    std::string bytes(4 * entries.size(), '\0');
    std::memcpy(bytes.data(), entries.data(), bytes.size());
    return bytes;
}

// Keys of rows 1.. (index 0 unused).
ItemText KeysOf(const std::vector<std::string>& keys) {
    return [&keys](std::int32_t row) { return keys.at(static_cast<std::size_t>(row)); };
}

struct FindRow {
    int sorted;
    int rows;
    const char* key;
    int expected;
};

TEST(SoubOrder, FindKeySearchesTheSortedRowsThenTheTail) {
    // Rows 1-5 sorted, rows 6-8 appended since (the counter of 3 appended records).
    const std::vector<std::string> keys = {"", "B", "D", "F", "H", "J", "C", "A", "K"};
    const FindRow rows[] = {
        {5, 8, "B", 1}, {5, 8, "D", 2}, {5, 8, "F", 3}, {5, 8, "H", 4}, {5, 8, "J", 5},
        // In the tail: found by the scan, also below the first sorted key.
        {5, 8, "C", 6}, {5, 8, "A", 7}, {5, 8, "K", 8},
        // Nowhere: minus the row after the last one.
        {5, 8, "E", -9}, {5, 8, "Z", -9},
        // Without a tail: minus the position next to which the key would stand.
        {5, 5, "A", -1}, {5, 5, "E", -2}, {5, 5, "G", -4}, {5, 5, "Z", -5}, {5, 5, "C", -2},
        // Only a tail, and nothing at all.
        {0, 3, "F", 3}, {0, 3, "X", -4}, {0, 0, "B", -1},
    };
    for (const FindRow& r : rows)
        EXPECT_EQ(FindKey(r.key, r.sorted, r.rows, KeysOf(keys)), r.expected)
            << r.key << " over " << r.sorted << "/" << r.rows;

    // Ten rows of which the last three were appended: the key of row 9 is
    // found through the tail scan.
    std::vector<std::string> ten = {"", "01", "02", "03", "04", "05", "06", "07", "00", "99", "50"};
    EXPECT_EQ(FindKey(ten[9], 7, 10, KeysOf(ten)), 9);
}

TEST(SoubOrder, FindKeyPrefixGivesTheFirstSortedRowThatBeginsWithTheText) {
    const std::vector<std::string> keys = {"", "ADAM", "NOVAK", "NOVAKOVA", "NOVOTNY", "ZEMAN", "NOVY"};
    EXPECT_EQ(FindKeyPrefix("NOV", 5, KeysOf(keys)), 2);
    EXPECT_EQ(FindKeyPrefix("NOVO", 5, KeysOf(keys)), 4);
    EXPECT_EQ(FindKeyPrefix("ADAM", 5, KeysOf(keys)), 1);
    EXPECT_EQ(FindKeyPrefix("AA", 5, KeysOf(keys)), -1);
    EXPECT_LT(FindKeyPrefix("NOVY", 5, KeysOf(keys)), 0);  // the tail is not searched
    EXPECT_EQ(FindKeyPrefix("NOV", 0, KeysOf(keys)), 0);
}

// The key order over records whose keys are given; the last record was just
// appended.
struct Placed {
    std::vector<std::string> records;  // keys of records 1.., index 0 unused
    tKeyOrder order;

    ItemText KeyOfRow() {
        return [this](std::int32_t row) { return records.at(static_cast<std::size_t>(order.RecordOf(row))); };
    }
};

TEST(SoubOrder, NewRecordMovesToItsKeyPosition) {
    struct Row {
        const char* key;
        int row;
        std::vector<std::int32_t> entries;
    };
    const Row rows[] = {
        {"D", 3, {1, 2, 4, 3}},  // between rows 2 and 3: row 3, the others shift down
        {"0", 1, {4, 1, 2, 3}},
        {"Z", 4, {1, 2, 3, 4}},
        {"C", 2, {1, 4, 2, 3}},  // an equal key goes before its twin
        {"B", 2, {1, 4, 2, 3}},
    };
    for (const Row& r : rows) {
        Placed p{{"", "A", "C", "E", r.key}, {}};
        p.order.Reset(4);
        EXPECT_EQ(p.order.MoveIntoPlace(4, p.KeyOfRow()), r.row) << r.key;
        EXPECT_EQ(p.order.Entries(), r.entries) << r.key;
    }
    // A first record stays where it is.
    Placed one{{"", "A"}, {}};
    one.order.Reset(1);
    EXPECT_EQ(one.order.MoveIntoPlace(1, one.KeyOfRow()), 1);
}

TEST(SoubOrder, KeyOrderHasNoFixedLimit) {
    // 6,001 records: keys in reverse record order, the last one in the middle.
    Placed p;
    const int n = 6001;
    p.records.resize(n + 1);
    for (int r = 1; r < n; ++r) p.records[r] = IntToStrWidthForTest(n - r);
    p.records[n] = IntToStrWidthForTest(3000) + "x";
    p.order.Reset(n - 1);
    // Sorted so far: row k shows record n - k.
    std::vector<std::int32_t> sorted(n - 1);
    std::iota(sorted.rbegin(), sorted.rend(), 1);
    ASSERT_TRUE(p.order.Decode(EncodeWide(sorted), n - 1));
    p.order.Grow(n);
    EXPECT_EQ(p.order.MoveIntoPlace(n, p.KeyOfRow()), 3001);
    EXPECT_EQ(p.order.RecordOf(3000), 3001);
    EXPECT_EQ(p.order.RecordOf(3001), n);
    EXPECT_EQ(p.order.RecordOf(3002), 3000);

    // It is kept whole in "<base>.idx" and read back.
    std::string bytes = p.order.Encode();
    EXPECT_EQ(bytes.size(), 4u * n);
    tKeyOrder back;
    ASSERT_TRUE(back.Decode(bytes, n));
    EXPECT_EQ(back.Entries(), p.order.Entries());
}

TEST(SoubOrder, IndexFileKeepsTheOrderAndIsMendedWhenItDoesNotFitTheFile) {
    tKeyOrder order;
    ASSERT_TRUE(order.Decode(Narrow({3, 1, 2}), 3));
    std::string bytes = order.Encode();
    ASSERT_EQ(bytes.size(), 10000u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x03\x00\x01\x00\x02\x00\x04\x00", 8));
    EXPECT_EQ(bytes.substr(9998), std::string("\x88\x13", 2));  // entry 5000 holds 5000

    struct Row {
        std::string bytes;
        int rows;
        bool read;
        std::vector<std::int32_t> entries;
    };
    const Row rows[] = {
        {Narrow({3, 1, 2}), 3, true, {3, 1, 2}},
        // A record appended by another station after the index was written.
        {Narrow({3, 1, 2}), 4, true, {3, 1, 2, 4}},
        // Records numbers beyond the file, repeated or zero are dropped; the
        // missing ones follow in their own order.
        {Narrow({2, 9, 2, 0, 1}), 4, true, {2, 1, 3, 4}},
        // The file became shorter.
        {Narrow({3, 1, 2}), 2, true, {1, 2}},
        // Not an index of either form: the physical order.
        {std::string(10, '\x01'), 3, false, {1, 2, 3}},
        {std::string(), 2, false, {1, 2}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(order.Decode(r.bytes, r.rows), r.read) << r.bytes.size() << "/" << r.rows;
        EXPECT_EQ(order.Entries(), r.entries) << r.bytes.size() << "/" << r.rows;
    }
}

TEST(SoubOrder, OrderFileAndIndexNames) {
    EXPECT_EQ(OrderFilePath("F:\\DATA\\MZHM.DTA", 1), "F:\\DATA\\MZHM.DT1");
    EXPECT_EQ(OrderFilePath("F:\\DATA\\MZHM.DTA", 4), "F:\\DATA\\MZHM.DT4");
    EXPECT_EQ(KeyOrderIndexName("pr2000.dta"), "pr2000.idx");
    EXPECT_EQ(KeyOrderIndexName("a.b.dta"), "a.idx");
    EXPECT_EQ(KeyOrderIndexName("seznam"), "seznam.idx");
}

tSoubField OrderField(std::string_view mask, std::string_view initial) {
    tSoubField f;
    DefineField(f, "Pole", 1, 1, mask, initial, 0, 0, "");
    return f;
}

TEST(SoubOrder, ColumnSortKeysOrderDatesByYearAndKeepRowsOfEqualValues) {
    const std::string w8(8, ' '), w10(10, ' ');
    EXPECT_EQ(ColumnSortKey(OrderField("D", w8), "15.03.26", 7, 12), "260315    7");
    EXPECT_EQ(ColumnSortKey(OrderField("d", w8), "15.03.26", 12, 12), "260315   12");
    EXPECT_EQ(ColumnSortKey(OrderField("q", w10), "01.02.2024", 3, 12), "20240201    3");
    EXPECT_EQ(ColumnSortKey(OrderField("Q", w10), "01.02.2024", 3, 12), "20240201    3");
    EXPECT_EQ(ColumnSortKey(OrderField("X", w8), "Černý"_cp, 1, 12), CzechSortKey("Černý"_cp) + "    1");
    // More rows take more places; a long value leaves them room.
    EXPECT_EQ(ColumnSortKey(OrderField("X", w8), "ab", 5, 1000000), CzechSortKey("ab") + "      5");
    std::string long_key = ColumnSortKey(OrderField("X", std::string(60, ' ')), std::string(60, 'a'), 123456, 200000);
    EXPECT_EQ(long_key.size(), 50u);
    EXPECT_EQ(long_key.substr(44), "123456");
}

class ColumnOrder : public testing::WorkFolderTest {};

TEST_F(ColumnOrder, SortedRowsGoIntoOrderFileOneAlsoBeyondTheMemoryBudget) {
    // Dates of 300 rows with many equal ones, sorted in a budget of 20 records.
    tSoubField date = OrderField("d", std::string(8, ' '));
    std::vector<std::string> shown(301);
    for (int i = 1; i <= 300; ++i) {
        int day = 1 + (i * 7) % 28, year = 20 + (i % 3);
        shown[i] = Cat(day < 10 ? "0" : "", day, ".0", 1 + i % 9, ".", year);
    }
    SortParams small;
    small.memoryBudget = 20 * static_cast<std::int64_t>(sizeof(tColumnSortRecord));
    const std::string path = ProgramFolder() + "MZHM.DT1";
    SortResult result = WriteColumnOrder(
        300, [&](std::int32_t row) { return ColumnSortKey(date, shown[row], row, 300); }, path, small);
    ASSERT_TRUE(result.ok()) << result.message;

    std::string bytes = Read("MZHM.DT1");
    ASSERT_EQ(bytes.size(), 300u * 8);
    std::vector<int> got, position;
    for (int k = 0; k < 300; ++k) {
        std::int32_t a = 0, b = 0;
        std::memcpy(&a, bytes.data() + 8 * k, 4);
        std::memcpy(&b, bytes.data() + 8 * k + 4, 4);
        got.push_back(a);
        position.push_back(b);
    }
    // The second numbers say where each row stands in the order.
    for (int k = 0; k < 300; ++k) EXPECT_EQ(got[position[k] - 1], k + 1);
    // The same as a stable sort in memory by year, month and day.
    std::vector<int> expected(300);
    std::iota(expected.begin(), expected.end(), 1);
    auto ymd = [&](int row) { return shown[row].substr(6, 2) + shown[row].substr(3, 2) + shown[row].substr(0, 2); };
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return ymd(a) < ymd(b); });
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace zido
