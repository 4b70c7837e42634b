// The hashed-index data file: the hash of keys, the filling of a table of
// seven slots with the rebuild it leads to, the reuse of a deleted slot,
// the rebuild of an erased index, ten thousand records found key by key,
// and two station processes adding to one file at once.
#include "services/records/HashFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "services/common/Error.h"
#include "services/common/tests/other_station.h"
#include "services/common/tests/paths_fixture.h"
#include "services/tests/cat.h"

namespace zido {
namespace {

using zido::testing::Cat;

constexpr int kRecord = 20;

// A record: the key (length-prefixed, 10 characters) and a tag.
std::string Rec(const std::string& key, const std::string& tag) {
    std::string r(kRecord, ' ');
    r[0] = static_cast<char>(key.size());
    std::memcpy(r.data() + 1, key.data(), key.size());
    std::memcpy(r.data() + 11, tag.data(), std::min<std::size_t>(tag.size(), 9));
    return r;
}
std::string TagOf(const std::string& r) { return r.substr(11, 9).substr(0, r.substr(11, 9).find(' ')); }

class HashFile : public testing::DataFolderTest {
protected:
    // Every tag of the key in probe order.
    static std::vector<std::string> Found(tHashFile& f, const std::string& key) {
        std::vector<std::string> tags;
        std::string buf(kRecord, '\0');
        for (int n = f.Find(key, buf); n > 0; n = f.FindNext(buf)) tags.push_back(TagOf(buf));
        return tags;
    }
};

TEST(HashOfKeys, WeightsPositionsAndReducesPastAMillion) {
    const struct {
        std::string key;
        int slots;
        int slot;
    } cases[] = {
        {"", 7, 0},
        {"A", 7, 65 % 7},
        {"A", 1000, 65},
        {"AB", 100000, 65 * 30 + 66 * 100},
        // The running sum of two blanks and eight digits is 2,371,733 after
        // the ninth character, reduced there to 371,733; the tenth adds 56.
        {"  12345678", 1000000, 371789},
        {"  12345678", 7, 371789 % 7},
    };
    for (const auto& c : cases) EXPECT_EQ(tHashFile::HashOf(c.key, c.slots), c.slot) << '"' << c.key << '"';
}

// Seven slots: six additions fit under the load of 0.75, the seventh is
// made above it and the eighth finds the table full. Both records are
// stored all the same and the next open rebuilds the index at twice as many
// slots as records.
TEST_F(HashFile, SevenSlotsFillUpAndTheNextOpenRebuildsAtDoubleSize) {
    tHashFile f;
    ASSERT_TRUE(f.Open("DFU0001", 7, kRecord, 11));
    EXPECT_EQ(f.SlotCount(), 7);
    EXPECT_EQ(Read("data/DFU0001.dti").size(), 8u * 16u);
    const int answers[] = {1, 1, 1, 1, 1, 1, 0, -1};
    for (int i = 0; i < 8; ++i) {
        const std::string key = Cat("  0001000", i + 1);
        EXPECT_EQ(f.Add(key, Rec(key, Cat("p", i + 1))), answers[i]) << i + 1;
    }
    EXPECT_EQ(f.DataCount(), 8);
    // The full table gives each record of a key once.
    EXPECT_EQ(Found(f, "  00010003"), std::vector<std::string>{"p3"});
    EXPECT_EQ(Found(f, "  00010008"), std::vector<std::string>{});
    f.Close();
    ASSERT_TRUE(f.Open("DFU0001", 7, kRecord, 11));
    EXPECT_EQ(f.SlotCount(), 16);
    EXPECT_EQ(f.UsedCount(), 8);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(Found(f, "  0001000" + std::to_string(i)), std::vector<std::string>{"p" + std::to_string(i)}) << i;
}

// Records of one key follow each other from its home slot; a deleted one is
// passed by the search and its slot and record taken by the next addition;
// a search stops at the first never-used slot.
TEST_F(HashFile, ADeletedSlotIsPassedAndThenReused) {
    tHashFile f;
    ASSERT_TRUE(f.Open("DFU0002", 101, kRecord, 11));
    ASSERT_EQ(f.Add("X", Rec("X", "x1")), 1);
    ASSERT_EQ(f.Add("X", Rec("X", "x2")), 1);
    ASSERT_EQ(f.Add("Y", Rec("Y", "y1")), 1);
    std::string buf(kRecord, '\0');
    ASSERT_EQ(f.Find("X", buf), 1);
    ASSERT_TRUE(f.Delete(buf));
    EXPECT_EQ(f.UsedCount(), 2);
    EXPECT_EQ(Found(f, "X"), std::vector<std::string>{"x2"});
    EXPECT_EQ(Found(f, "Z"), std::vector<std::string>{});
    ASSERT_EQ(f.ReadData(buf, 1), 0);
    EXPECT_EQ(buf[0], 0);
    // The deleted slot comes first from the home slot: record 1 again.
    ASSERT_EQ(f.Add("X", Rec("X", "x3")), 1);
    EXPECT_EQ(f.DataCount(), 3);
    EXPECT_EQ(Found(f, "X"), (std::vector<std::string>{"x3", "x2"}));
    ASSERT_EQ(f.Find("X", buf), 1);
}

// An erased index is rebuilt from the records with a key; deleted records
// stay out of it.
TEST_F(HashFile, AnErasedIndexIsRebuiltWithoutTheDeletedRecords) {
    {
        tHashFile f;
        ASSERT_TRUE(f.Open("DFU0003", 101, kRecord, 11));
        for (const char* k : {"A1", "A2", "A1", "B7"}) ASSERT_EQ(f.Add(k, Rec(k, k)), 1);
        std::string buf(kRecord, '\0');
        ASSERT_GT(f.Find("A2", buf), 0);
        ASSERT_TRUE(f.Delete(buf));
    }
    std::filesystem::remove(dir_ / "data" / "DFU0003.dti");
    tHashFile f;
    ASSERT_TRUE(f.Open("DFU0003", 101, kRecord, 11));
    EXPECT_EQ(f.SlotCount(), 101);
    EXPECT_EQ(f.UsedCount(), 3);
    EXPECT_EQ(Found(f, "A1"), (std::vector<std::string>{"A1", "A1"}));
    EXPECT_EQ(Found(f, "A2"), std::vector<std::string>{});
    EXPECT_EQ(Found(f, "B7"), std::vector<std::string>{"B7"});
}

// Ten thousand payments, added through an object that opens the file anew
// whenever an addition says the index is to be rebuilt, found key by key;
// then the index erased and rebuilt from them.
TEST_F(HashFile, TenThousandRecordsAreFoundKeyByKeyAndTheirIndexRebuilt) {
    const auto key = [](int i) { return "  0001" + std::to_string(10001 + i / 4).substr(1); };
    {
        tHashFile f;
        ASSERT_TRUE(f.Open("DFU0004", 7, kRecord, 11));
        for (int i = 0; i < 10000; ++i) {
            const int answer = f.Add(key(i), Rec(key(i), std::to_string(i)));
            ASSERT_GE(answer, -1) << i;
            if (answer != 1) {
                ASSERT_TRUE(f.Open("DFU0004", 7, kRecord, 11));
            }
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        tHashFile f;
        ASSERT_TRUE(f.Open("DFU0004", 7, kRecord, 11));
        EXPECT_EQ(f.DataCount(), 10000);
        EXPECT_EQ(f.UsedCount(), 10000);
        EXPECT_LE(f.UsedCount() * 4, f.SlotCount() * 3);
        for (int inv = 0; inv < 2500; ++inv) {
            const std::vector<std::string> tags = Found(f, key(inv * 4));
            const std::set<std::string> got(tags.begin(), tags.end());
            ASSERT_EQ(got, (std::set<std::string>{std::to_string(inv * 4), std::to_string(inv * 4 + 1),
                                                  std::to_string(inv * 4 + 2), std::to_string(inv * 4 + 3)}))
                << key(inv * 4);
            ASSERT_EQ(tags.size(), 4u);
        }
        f.Close();
        std::filesystem::remove(dir_ / "data" / "DFU0004.dti");
    }
}

// Two stations add to one file at once, each reopening when told the index
// is to be rebuilt: every record is stored once, under its own number, and
// found.
TEST_F(HashFile, TwoStationsAddingAtOnceLoseNothingAndShareNoNumber) {
    const auto add = [](const std::string& station) {
        ScopedWaitRecorder waits;
        tHashFile f;
        if (!f.Open("DFU0005", 7, kRecord, 11)) return 1;
        for (int i = 0; i < 150; ++i) {
            const std::string key = "  0005" + station + std::to_string(i % 10);
            const int answer = f.Add(key, Rec(key, station + std::to_string(i)));
            if (answer < -1) return 2;
            if (answer != 1 && !f.Open("DFU0005", 7, kRecord, 11)) return 3;
        }
        return 0;
    };
    const int other = testing::StartAsStation02([&] { return add("B"); });
    ASSERT_GT(other, 0);
    const int mine = add("A");
    EXPECT_EQ(testing::WaitForStation(other), 0);
    EXPECT_EQ(mine, 0);
    tHashFile f;
    ASSERT_TRUE(f.Open("DFU0005", 7, kRecord, 11));
    EXPECT_EQ(f.DataCount(), 300);
    std::set<std::string> tags;
    std::string buf(kRecord, '\0');
    for (int n = 1; n <= f.DataCount(); ++n) {
        ASSERT_EQ(f.ReadData(buf, n), 0);
        EXPECT_TRUE(tags.insert(TagOf(buf)).second) << TagOf(buf);
    }
    EXPECT_EQ(tags.size(), 300u);
    std::size_t found = 0;
    for (const char* s : {"A", "B"})
        for (int d = 0; d < 10; ++d) found += Found(f, std::string("  0005") + s + std::to_string(d)).size();
    EXPECT_EQ(found, 300u);
}

}  // namespace
}  // namespace zido
