#include "services/common/filesort.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/tests/file_size_limit.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"
#include "services/pstr.h"

using namespace zido;
using zido::testing::ScopedFileSizeLimit;

namespace {

#pragma pack(push, 1)
// A 21-byte record: a key and the number of the record in the order it was added.
struct Rec {
    PStr<10> key;
    std::int32_t seq = 0;
    char rest[6] = {};
};
#pragma pack(pop)
static_assert(sizeof(Rec) == 21);

constexpr std::int32_t kRecSize = sizeof(Rec);

Rec MakeRec(std::string_view key, std::int32_t seq) {
    Rec r;
    r.key = key;
    r.seq = seq;
    std::memset(r.rest, 'a' + seq % 26, sizeof r.rest);
    return r;
}

// Keys from a small alphabet, so that many of them are equal.
std::vector<Rec> RandomRecs(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Rec> v;
    for (int i = 0; i < n; ++i) {
        std::string key(1 + rng() % 3, ' ');
        for (char& c : key) c = "AB\x8A"[rng() % 3];
        v.push_back(MakeRec(key, i));
    }
    return v;
}

bool KeyLess(const char* a, const char* b) {
    return reinterpret_cast<const Rec*>(a)->key.view() < reinterpret_cast<const Rec*>(b)->key.view();
}

// What every sort must give: ascending keys, equal keys in the chosen order.
std::vector<std::int32_t> Expected(const std::vector<Rec>& in, EqualKeys equal) {
    std::vector<Rec> v = in;
    if (equal == EqualKeys::LastAddedFirst) std::reverse(v.begin(), v.end());
    std::stable_sort(v.begin(), v.end(), [](const Rec& a, const Rec& b) { return a.key.view() < b.key.view(); });
    std::vector<std::int32_t> seqs;
    for (const Rec& r : v) seqs.push_back(std::int32_t{r.seq});
    return seqs;
}

struct Outcome {
    SortResult result;
    std::vector<std::int32_t> seqs;
    bool produced = false, consumed = false;
    std::string workFileSeen;  // the work file while the consumer ran
    bool workFileExisted = false;
};

class FileSort : public zido::testing::WorkFolderTest {
protected:
    // Each case sorted with both orders of equal keys, in memory and in spilled
    // runs of 97, its records added one by one and all at once, with its own
    // setting of the sort (`set`), in the order of the reference sort.
    template <class Cases, class Set>
    void ExpectEachCaseInTheReferenceOrder(const Cases& cases, Set set);
    // `batched`: the producer hands all records over in one call.
    Outcome Sort(const std::vector<Rec>& in, SortParams p, const SortLess& less = KeyLess, bool batched = false) {
        Outcome o;
        p.recordSize = kRecSize;
        o.result = SortRecords(
            p,
            [&](tSrtRecord& s) {
                o.produced = true;
                if (batched)
                    s.Add(in.data(), in.size());
                else
                    for (const Rec& r : in) s.Add(&r);
            },
            less,
            [&](tSrtRecord& s) {
                o.consumed = true;
                o.workFileSeen = s.WorkFile();
                o.workFileExisted = !s.WorkFile().empty() && std::filesystem::exists(HostPath(s.WorkFile()));
                Rec r;
                while (!s.Done()) {
                    EXPECT_TRUE(s.Next(&r));
                    o.seqs.push_back(std::int32_t{r.seq});
                }
                EXPECT_FALSE(s.Next(&r));
            });
        return o;
    }

    // Work files and temporary files left in a folder below the working folder.
    std::vector<std::string> Leftovers(const std::filesystem::path& rel = {}) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / rel)) {
            std::string n = e.path().filename().string();
            if (n.rfind("SORT", 0) == 0 || n.find(".tmp") != std::string::npos) names.push_back(n);
        }
        return names;
    }

    void WriteRecs(const std::string& name, const std::vector<Rec>& recs) {
        Write(name, std::string_view(reinterpret_cast<const char*>(recs.data()), recs.size() * sizeof(Rec)));
    }

    // A producer that reads every record of a file of the working folder.
    SortProducer ReadFile(const std::string& name) {
        return [this, name](tSrtRecord& s) {
            std::string bytes = Read(name);
            for (std::size_t at = 0; at + kRecSize <= bytes.size(); at += kRecSize) s.Add(bytes.data() + at);
        };
    }
};

SortParams Params(std::int64_t budget, std::int32_t runLimit, EqualKeys equal = EqualKeys::LastAddedFirst) {
    SortParams p;
    p.memoryBudget = budget;
    p.runLimit = runLimit;
    p.equalKeys = equal;
    return p;
}

TEST_F(FileSort, GivesTheOrderOfAnInMemorySortWhateverTheBudget) {
    const std::regex workName("SORT[0-9]{4}\\.WRK");
    const struct {
        const char* what;
        int n;
        std::int64_t budget;
        std::int32_t runLimit;
        EqualKeys equal;
        bool spills;
    } cases[] = {
        {"nothing added", 0, kSortMemoryBudget, 100, EqualKeys::LastAddedFirst, false},
        {"one record", 1, kSortMemoryBudget, 100, EqualKeys::LastAddedFirst, false},
        {"fewer than a run", 50, kSortMemoryBudget, 100, EqualKeys::LastAddedFirst, false},
        {"exactly one run", 100, kSortMemoryBudget, 100, EqualKeys::LastAddedFirst, false},
        {"one run and one record", 101, kSortMemoryBudget, 100, EqualKeys::LastAddedFirst, true},
        {"one run and one record, stable", 101, kSortMemoryBudget, 100, EqualKeys::FirstAddedFirst, true},
        {"two whole runs, the last merged where it was sorted", 200, kSortMemoryBudget, 100,
         EqualKeys::LastAddedFirst, true},
        {"many runs merged at once", 5000, kSortMemoryBudget, 100, EqualKeys::LastAddedFirst, true},
        {"runs bounded by the budget", 5000, 10 * kRecSize, kSortRunLimit, EqualKeys::LastAddedFirst, true},
        {"runs bounded by the budget, stable", 5000, 10 * kRecSize, kSortRunLimit, EqualKeys::FirstAddedFirst, true},
        {"several merge passes of 16 runs", 5000, 64 * 1024, 50, EqualKeys::LastAddedFirst, true},
        {"budget below one record", 300, 5, kSortRunLimit, EqualKeys::FirstAddedFirst, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rec> in = RandomRecs(c.n, 11);
        Outcome o = Sort(in, Params(c.budget, c.runLimit, c.equal));
        EXPECT_TRUE(o.result.ok()) << o.result.message;
        EXPECT_TRUE(o.result.message.empty());
        EXPECT_TRUE(o.consumed);
        EXPECT_EQ(o.result.records, c.n);
        EXPECT_EQ(o.seqs, Expected(in, c.equal));
        EXPECT_EQ(o.workFileExisted, c.spills);
        if (c.spills) {
            EXPECT_TRUE(std::regex_match(o.workFileSeen, workName)) << o.workFileSeen;
        }
        EXPECT_TRUE(Leftovers().empty());
    }
}

TEST_F(FileSort, EqualKeysLeaveInTheChosenOrder) {
    // Keys with the number they are added under: "A1" is key "A", added first.
    const struct {
        std::vector<std::string> keys;
        EqualKeys equal;
        std::vector<int> want;  // positions in the input, from 0
    } cases[] = {
        {{"A", "B", "A", "A"}, EqualKeys::LastAddedFirst, {3, 2, 0, 1}},  // A1 B A2 A3 -> A3 A2 A1 B
        {{"A", "B", "A", "A"}, EqualKeys::FirstAddedFirst, {0, 2, 3, 1}},
        {{"A", "A", "A"}, EqualKeys::LastAddedFirst, {2, 1, 0}},  // A B C equal -> C B A
        {{"A", "A", "A"}, EqualKeys::FirstAddedFirst, {0, 1, 2}},
        {{"B", "A", "B", "A", "B"}, EqualKeys::LastAddedFirst, {3, 1, 4, 2, 0}},
    };
    // Wholly in memory, one record per run (merged at once), and one record
    // per run in a budget that merges two runs at a time.
    const SortParams layouts[] = {Params(kSortMemoryBudget, 100), Params(kSortMemoryBudget, 1), Params(1, 1)};
    for (const auto& c : cases) {
        std::vector<Rec> in;
        for (std::size_t i = 0; i < c.keys.size(); ++i) in.push_back(MakeRec(c.keys[i], static_cast<int>(i)));
        for (SortParams p : layouts) {
            p.equalKeys = c.equal;
            Outcome o = Sort(in, p);
            ASSERT_TRUE(o.result.ok()) << o.result.message;
            EXPECT_EQ(o.seqs, std::vector<std::int32_t>(c.want.begin(), c.want.end())) << "run limit " << p.runLimit;
        }
    }
}

TEST_F(FileSort, RunCapacityFollowsTheBudgetAndTheRunLimit) {
    const struct {
        std::int32_t size;
        std::int64_t budget;
        std::int32_t runLimit, want;
    } cases[] = {
        {2, kSortMemoryBudget, kSortRunLimit, 250'000},  // not 16,000,000
        {21, kSortMemoryBudget, kSortRunLimit, 250'000},
        {51, kSortMemoryBudget, kSortRunLimit, 250'000},  // 627,450 lowered
        {222, kSortMemoryBudget, kSortRunLimit, 144'144},
        {748, kSortMemoryBudget, kSortRunLimit, 42'780},
        {1812, 65'536, kSortRunLimit, 36},
        {21, 20, kSortRunLimit, 1},
    };
    for (const auto& c : cases) {
        SortParams p = Params(c.budget, c.runLimit);
        p.recordSize = c.size;
        std::int32_t seen = -1;
        SortResult r = SortRecords(p, [&](tSrtRecord& s) { seen = s.RunCapacity(); }, KeyLess, {});
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(seen, c.want) << c.size;
    }
}

TEST_F(FileSort, RefusesBadRecordSizesAndTooManyRecordsWithoutHandingOutAny) {
    const struct {
        std::int32_t size, limit, n, runLimit;
        int status;
        std::string message;
        bool produced;
    } cases[] = {
        {1, 100, 5, 100, kSortBadRecordSize, "Třízení skončilo chybou  8 - délka věty 1"_cp, false},
        {0, 100, 5, 100, kSortBadRecordSize, "Třízení skončilo chybou  8 - délka věty 0"_cp, false},
        {kRecSize, 10, 11, 100, kSortTooManyRecords, "Třízení skončilo chybou  9 - vět je víc než 10"_cp, true},
        {kRecSize, 10, 11, 3, kSortTooManyRecords, "Třízení skončilo chybou  9 - vět je víc než 10"_cp, true},
        {kRecSize, 10, 10, 3, kSortOk, "", true},
    };
    // Added one by one, and all at once into a grouped sort, which takes
    // records of one group without the checks of each.
    for (bool batched : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(batched ? "added at once" : "added one by one");
            SortParams p = Params(kSortMemoryBudget, c.runLimit);
            p.recordSize = c.size;
            p.recordLimit = c.limit;
            if (batched) p.groupedBy = 1;
            std::vector<Rec> in = RandomRecs(c.n, 3);
            bool produced = false, consumed = false;
            SortResult r = SortRecords(
                p,
                [&](tSrtRecord& s) {
                    produced = true;
                    if (batched)
                        s.Add(in.data(), in.size());
                    else
                        for (const Rec& rec : in) s.Add(&rec);
                },
                KeyLess, [&](tSrtRecord&) { consumed = true; });
            EXPECT_EQ(r.status, c.status) << c.message;
            EXPECT_EQ(r.message, c.message);
            EXPECT_EQ(produced, c.produced);
            EXPECT_EQ(consumed, c.status == kSortOk);
            EXPECT_TRUE(Leftovers().empty());
        }
    }
}

TEST_F(FileSort, AFailedSortLeavesTheTargetAsItWasAndErasesItsWorkFile) {
    std::vector<Rec> in = RandomRecs(2000, 5);
    const std::size_t spillBytes = in.size() * sizeof(Rec);
    const std::string old = "the old content";
    std::filesystem::create_directory(dir_ / "work");
    enum class Trouble {
        MissingFolder,
        FullWhileSpilling,
        FullWhileMerging,
        WorkFileCutWhileReadBack,
        TargetFolderMissing,
    };
    const struct {
        Trouble trouble;
        std::string folder, target;
        std::int64_t budget;
        std::string words;  // what the message says after the code
        std::string file;   // how the file in trouble begins
    } cases[] = {
        {Trouble::MissingFolder, "nowhere", "TARGET.SRT", kSortMemoryBudget, " při otevírání nowhere\\SORT"_cp,
         "nowhere\\SORT"},
        {Trouble::FullWhileSpilling, "work", "TARGET.SRT", 10 * kRecSize, " při zápisu work\\SORT"_cp, "work\\SORT"},
        {Trouble::FullWhileMerging, "work", "TARGET.SRT", 10 * kRecSize, " při zápisu work\\SORT"_cp, "work\\SORT"},
        {Trouble::WorkFileCutWhileReadBack, "", "TARGET.SRT", 10 * kRecSize, " při čtení SORT"_cp, "SORT"},
        {Trouble::TargetFolderMissing, "", "nowhere\\TARGET.SRT", 10 * kRecSize, " při zápisu nowhere\\TARGET.SRT"_cp,
         "nowhere\\TARGET.SRT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.trouble));
        Write("TARGET.SRT", old);
        SortParams p = Params(c.budget, c.trouble == Trouble::MissingFolder ? 100 : kSortRunLimit);
        p.recordSize = kRecSize;
        p.workFolder = c.folder;
        // Reading back fails when the output cuts the work file at its first record.
        SortOutputRecord output = [&, cut = false](const char* rec, std::string& out) mutable {
            if (c.trouble == Trouble::WorkFileCutWhileReadBack && !cut) {
                for (const auto& e : std::filesystem::directory_iterator(dir_))
                    if (e.path().filename().string().rfind("SORT", 0) == 0) std::filesystem::resize_file(e.path(), 0);
                cut = true;
            }
            out.append(rec, kRecSize);
        };
        SortResult r;
        {
            const rlim_t limit = c.trouble == Trouble::FullWhileSpilling  ? spillBytes / 2
                                 : c.trouble == Trouble::FullWhileMerging ? spillBytes + 100
                                                                          : RLIM_INFINITY;
            ScopedFileSizeLimit full(limit);
            r = SortIntoFile(
                p, [&](tSrtRecord& s) { for (const Rec& rec : in) s.Add(&rec); }, KeyLess, c.target, output);
        }
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.message.rfind("Třízení skončilo chybou "_cp + IntToStrWidth(r.status, 2) + c.words, 0), 0u)
            << r.message;
        EXPECT_EQ(r.file.rfind(c.file, 0), 0u) << r.file;
        EXPECT_EQ(Read("TARGET.SRT"), old);
        EXPECT_TRUE(Leftovers().empty());
        EXPECT_TRUE(Leftovers("work").empty());
    }
}

TEST_F(FileSort, ExceptionsOfTheCallersStepsPassAfterTheCleanUp) {
    std::vector<Rec> in = RandomRecs(500, 9);
    Write("TARGET.SRT", "old");
    enum class Where { Producer, Consumer };
    for (Where where : {Where::Producer, Where::Consumer}) {
        SortParams p = Params(kSortMemoryBudget, 10);
        p.recordSize = kRecSize;
        auto produce = [&](tSrtRecord& s) {
            for (const Rec& rec : in) s.Add(&rec);
            if (where == Where::Producer) throw std::runtime_error("producer");
        };
        auto output = [](const char*, std::string&) { throw std::runtime_error("consumer"); };
        EXPECT_THROW(SortIntoFile(p, produce, KeyLess, "TARGET.SRT", output), std::runtime_error);
        EXPECT_EQ(Read("TARGET.SRT"), "old");
        EXPECT_TRUE(Leftovers().empty());
    }
}

TEST_F(FileSort, SortsADataFileLargerThanItsBudgetInPlace) {
    std::vector<Rec> in = RandomRecs(3000, 21);
    WriteRecs("MZDATA.DTA", in);
    WriteRecs("COPY.DTA", in);
    // The same file sorted in a budget of 20 records and wholly in memory.
    SortParams small = Params(20 * kRecSize, kSortRunLimit);
    small.recordSize = kRecSize;
    SortResult r = SortIntoFile(small, ReadFile("MZDATA.DTA"), KeyLess, "mzdata.dta");
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.records, 3000);
    SortParams whole = Params(kSortMemoryBudget, kSortRunLimit);
    whole.recordSize = kRecSize;
    ASSERT_TRUE(SortIntoFile(whole, ReadFile("COPY.DTA"), KeyLess, "COPY.DTA").ok());

    const std::string sorted = Read("MZDATA.DTA");
    EXPECT_EQ(sorted, Read("COPY.DTA"));
    ASSERT_EQ(sorted.size(), in.size() * sizeof(Rec));
    std::vector<std::int32_t> seqs;
    for (std::size_t at = 0; at < sorted.size(); at += sizeof(Rec)) {
        Rec rec;
        std::memcpy(&rec, sorted.data() + at, sizeof rec);
        seqs.push_back(std::int32_t{rec.seq});
    }
    EXPECT_EQ(seqs, Expected(in, EqualKeys::LastAddedFirst));
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(FileSort, WritesWhatTheOutputMakesOfEachRecord) {
    // Keys "C", "A", "B", a deleted record and "A" again; the output keeps the
    // number of each record (4 bytes) and leaves the deleted one out.
    std::vector<Rec> in = {MakeRec("C", 1), MakeRec("A", 2), MakeRec("B", 3), MakeRec("-----", 4), MakeRec("A", 5)};
    Write("ORDER.WRK", "old order");
    SortParams p;
    p.recordSize = kRecSize;
    SortResult r = SortIntoFile(
        p, [&](tSrtRecord& s) { for (const Rec& rec : in) s.Add(&rec); }, LessByText(0, 10), "order.wrk",
        [](const char* rec, std::string& out) {
            const Rec* x = reinterpret_cast<const Rec*>(rec);
            if (x->key == "-----") return;
            out.append(reinterpret_cast<const char*>(&x->seq), sizeof x->seq);
        });
    ASSERT_TRUE(r.ok()) << r.message;
    const std::int32_t want[] = {5, 2, 3, 1};
    EXPECT_EQ(Read("ORDER.WRK"), std::string(reinterpret_cast<const char*>(want), sizeof want));
}

// Merges `sorted` (sorted first) into `ordered`, handed over in blocks of
// `block` records, and gives the sequence numbers of the target file.
struct MergeOutcome {
    SortResult result;
    std::vector<std::int32_t> seqs;
};

TEST_F(FileSort, MergesSortedRecordsIntoOrderedOnesAsASortOfBothWouldOrderThem) {
    // The ordered records first, numbered before the others: a stable sort
    // of all of them is the order the merge must give.
    auto run = [&](const std::vector<Rec>& ordered, const std::vector<Rec>& sorted, SortParams p, std::size_t block) {
        MergeOutcome o;
        p.recordSize = kRecSize;
        std::size_t at = 0;
        o.result = MergeIntoFile(
            p, [&](tSrtRecord& s) { for (const Rec& r : sorted) s.Add(&r); }, LessByText(0, 10),
            [&] {
                const std::size_t n = std::min(block, ordered.size() - at);
                const std::string_view next(reinterpret_cast<const char*>(ordered.data() + at), n * sizeof(Rec));
                at += n;
                return next;
            },
            "MERGED.DTA");
        const std::string bytes = Read("MERGED.DTA");
        for (std::size_t k = 0; k + kRecSize <= bytes.size(); k += kRecSize) {
            Rec r;
            std::memcpy(&r, bytes.data() + k, sizeof r);
            o.seqs.push_back(std::int32_t{r.seq});
        }
        return o;
    };
    auto numbered = [](std::vector<Rec> v, std::int32_t from) {
        for (Rec& r : v) r.seq = from++;
        return v;
    };
    const std::vector<Rec> many = RandomRecs(3000, 11);
    std::vector<Rec> manyOrdered = RandomRecs(5000, 12);
    std::stable_sort(manyOrdered.begin(), manyOrdered.end(),
                     [](const Rec& a, const Rec& b) { return a.key.view() < b.key.view(); });
    const struct Case {
        const char* what;
        std::vector<Rec> ordered, sorted;
        std::int64_t budget;
        std::size_t block;
    } cases[] = {
        {"keys of both, equal ones too", {MakeRec("A", 0), MakeRec("B", 0), MakeRec("B", 0), MakeRec("D", 0)},
         {MakeRec("C", 0), MakeRec("B", 0), MakeRec("A", 0), MakeRec("E", 0)}, kSortMemoryBudget, 2},
        {"no ordered records", {}, {MakeRec("B", 0), MakeRec("A", 0)}, kSortMemoryBudget, 3},
        {"no records to sort", {MakeRec("A", 0), MakeRec("A", 0)}, {}, kSortMemoryBudget, 1},
        {"none at all", {}, {}, kSortMemoryBudget, 1},
        {"many, sorted in memory", manyOrdered, many, kSortMemoryBudget, 1000},
        {"many, sorted through the work file, one ordered record at a time", manyOrdered, many, 50 * kRecSize, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("MERGED.DTA", "the old content");
        const std::vector<Rec> ordered = numbered(c.ordered, 0);
        const std::vector<Rec> sorted = numbered(c.sorted, static_cast<std::int32_t>(ordered.size()));
        std::vector<Rec> all = ordered;
        all.insert(all.end(), sorted.begin(), sorted.end());
        const MergeOutcome o = run(ordered, sorted, Params(c.budget, kSortRunLimit, EqualKeys::FirstAddedFirst),
                                   c.block);
        ASSERT_TRUE(o.result.ok()) << o.result.message;
        EXPECT_EQ(o.result.records, static_cast<std::int64_t>(all.size()));
        EXPECT_EQ(o.seqs, Expected(all, EqualKeys::FirstAddedFirst));
        EXPECT_TRUE(Leftovers().empty());
    }
    // Ordered records that are not in order: the target stays as it was.
    for (std::size_t block : {1, 4}) {
        SCOPED_TRACE(block);
        Write("MERGED.DTA", "the old content");
        const std::vector<Rec> ordered = {MakeRec("A", 1), MakeRec("C", 2), MakeRec("B", 3), MakeRec("D", 4)};
        const MergeOutcome o = run(ordered, {MakeRec("B", 5)}, Params(kSortMemoryBudget, kSortRunLimit), block);
        EXPECT_EQ(o.result.status, kSortNotInOrder);
        EXPECT_EQ(o.result.message, "Třízení skončilo chybou 10 - věty nejsou v pořadí"_cp);
        EXPECT_EQ(Read("MERGED.DTA"), "the old content");
        EXPECT_TRUE(Leftovers().empty());
    }
}

// The order every sort had before key prefixes: one run of all the records,
// the index filled backwards for the program's order of equal keys, then
// stably sorted by the comparison alone.
std::vector<std::int32_t> ReferenceOrder(const std::vector<Rec>& in, const SortLess& less, EqualKeys equal) {
    std::vector<std::uint32_t> index(in.size());
    for (std::uint32_t i = 0; i < index.size(); ++i)
        index[i] = equal == EqualKeys::LastAddedFirst ? static_cast<std::uint32_t>(index.size()) - 1 - i : i;
    auto at = [&](std::uint32_t i) { return reinterpret_cast<const char*>(&in[i]); };
    std::stable_sort(index.begin(), index.end(), [&](std::uint32_t a, std::uint32_t b) { return less(at(a), at(b)); });
    std::vector<std::int32_t> seqs;
    for (std::uint32_t i : index) seqs.push_back(std::int32_t{in[i].seq});
    return seqs;
}

// Keys that share their first 8 bytes and more, hold zero and high bytes, and
// carry length bytes beyond the capacity: most comparisons fall past the prefix.
std::vector<Rec> TiedPrefixRecs(int n, unsigned seed) {
    std::mt19937 rng(seed);
    const std::string stems[] = {"", "ABCDEFG", "ABCDEFGH", std::string("ABC\0\0\0\0\0", 8)};
    std::vector<Rec> v;
    for (int i = 0; i < n; ++i) {
        std::string key = stems[rng() % 4];
        for (int k = static_cast<int>(rng() % 4); k > 0; --k) key += "A\0\xFF\x8A"[rng() % 4];
        key.resize(std::min<std::size_t>(key.size(), 10));
        Rec r = MakeRec(key, i);
        if (rng() % 8 == 0) reinterpret_cast<unsigned char*>(&r)[0] = static_cast<unsigned char>(11 + rng() % 200);
        v.push_back(r);
    }
    return v;
}

// Keys of a few digits (a code, a rank, a number), many of them equal, as
// the listings sort them: bytes that differ over a few values each.
std::vector<Rec> DigitKeyRecs(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Rec> v;
    for (int i = 0; i < n; ++i) {
        char key[16];
        const auto centre = static_cast<unsigned>(10 * (rng() % 20));
        const auto rank = static_cast<char>(rng() % 12);
        const auto day = static_cast<unsigned>(rng() % 31), number = static_cast<unsigned>(rng() % 150);
        std::snprintf(key, sizeof key, "%03u%c%02u%03u", centre, rank, day, number);
        v.push_back(MakeRec(std::string(key, 9), i));
    }
    return v;
}

TEST_F(FileSort, KeepsTheOrderOfTheIndexSortForTiedKeyPrefixes) {
    for (const std::vector<Rec>& in : {TiedPrefixRecs(3000, 7), DigitKeyRecs(3000, 5)}) {
        const SortLess text = LessByText(0, 10);
        const struct {
            const char* what;
            SortLess less;
        } comparisons[] = {
            {"text key", text},
            {"text key cut at 5", LessByText(0, 5)},
            {"text key cut at 8", LessByText(0, 8)},
            {"text key cut at 9", LessByText(0, 9)},
            // Over the number and the rest of the record as well: keys longer
            // than the 16 bytes that the prefixes of a run and a merge hold.
            {"text key of 20", LessByText(0, 20)},
            {"a function", SortLess([text](const char* a, const char* b) { return text(a, b); })},
            {"descending", SortLess([text](const char* a, const char* b) { return text(b, a); })},
        };
        // Wholly in memory, runs long enough to be ordered by their keys'
        // bytes and merged, many runs merged at once, several merge passes.
        const SortParams layouts[] = {Params(kSortMemoryBudget, kSortRunLimit), Params(kSortMemoryBudget, 1100),
                                      Params(kSortMemoryBudget, 97), Params(64 * 1024, 50)};
        for (const auto& c : comparisons) {
            for (EqualKeys equal : {EqualKeys::LastAddedFirst, EqualKeys::FirstAddedFirst}) {
                const std::vector<std::int32_t> want = ReferenceOrder(in, c.less, equal);
                for (SortParams p : layouts) {
                    SCOPED_TRACE(std::string(c.what) + ", run limit " + std::to_string(p.runLimit));
                    p.equalKeys = equal;
                    Outcome o = Sort(in, p, c.less);
                    ASSERT_TRUE(o.result.ok()) << o.result.message;
                    EXPECT_EQ(o.seqs, want);
                }
            }
        }
    }
}

template <class Cases, class Set>
void FileSort::ExpectEachCaseInTheReferenceOrder(const Cases& cases, Set set) {
    for (const auto& c : cases)
        for (EqualKeys equal : {EqualKeys::LastAddedFirst, EqualKeys::FirstAddedFirst})
            for (SortParams p : {Params(kSortMemoryBudget, kSortRunLimit), Params(kSortMemoryBudget, 97)}) {
                for (bool batched : {false, true}) {
                    SCOPED_TRACE(std::string(c.what) + ", run limit " + std::to_string(p.runLimit) +
                                 (batched ? ", added at once" : ""));
                    p.equalKeys = equal;
                    set(p, c);
                    Outcome o = Sort(c.in, p, c.less, batched);
                    ASSERT_TRUE(o.result.ok()) << o.result.message;
                    EXPECT_EQ(o.seqs, ReferenceOrder(c.in, c.less, equal));
                }
            }
}

// Records whose keys begin with the number of their group (three
// characters), the rest of the key from a small alphabet so that many keys
// are equal; the groups in the order of the list given, each of up to
// `most` records.
std::vector<Rec> GroupedRecs(const std::vector<int>& groups, unsigned seed, unsigned most = 40) {
    std::mt19937 rng(seed);
    std::vector<Rec> v;
    for (int g : groups) {
        char stem[4];
        std::snprintf(stem, sizeof stem, "%03d", g);
        for (int k = static_cast<int>(rng() % most); k >= 0; --k) {
            std::string key = stem;
            for (int c = static_cast<int>(rng() % 3); c > 0; --c) key += "AB\x8A"[rng() % 3];
            v.push_back(MakeRec(key, static_cast<std::int32_t>(v.size())));
        }
    }
    return v;
}

// One record a group, the groups in the order of the list given.
std::vector<Rec> SingleRecordGroups(const std::vector<int>& groups) {
    std::vector<Rec> v;
    for (int g : groups) {
        char key[8];
        std::snprintf(key, sizeof key, "%03dA", g);
        v.push_back(MakeRec(key, static_cast<std::int32_t>(v.size())));
    }
    return v;
}

TEST_F(FileSort, RecordsGroupedByTheirFirstBytesInTheOrderOfAnySort) {
    std::vector<int> ascending(60), descending(60);
    for (int g = 0; g < 60; ++g) ascending[static_cast<std::size_t>(g)] = g, descending[static_cast<std::size_t>(g)] = 59 - g;
    std::vector<int> twice = ascending;
    twice.push_back(7);  // a group in two places
    // Each group in several stretches among the others, as the lines of the
    // employees of one cost centre among those of the others.
    std::vector<int> stretches;
    for (int s = 0; s < 90; ++s) stretches.push_back((s * 7) % 20);
    // Groups of one record in turn: stretches too short to put together.
    std::vector<int> alternating, alternatingLong;
    for (int s = 0; s < 200; ++s) alternating.push_back(s % 2);
    // ... so many that the run gives up its stretches while records come.
    for (int s = 0; s < 5000; ++s) alternatingLong.push_back(s < 100 ? s / 50 : s % 2);
    std::vector<Rec> sorted = GroupedRecs(ascending, 5);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Rec& a, const Rec& b) { return a.key.view() < b.key.view(); });
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i].seq = static_cast<std::int32_t>(i);
    const SortLess text = LessByText(0, 10);
    const struct {
        const char* what;
        std::vector<Rec> in;
        std::int32_t groupedBy;
        SortLess less;
    } cases[] = {
        {"groups in order", GroupedRecs(ascending, 1), 3, text},
        {"groups backwards", GroupedRecs(descending, 2), 3, text},
        {"a group in two places", GroupedRecs(twice, 3), 3, text},
        {"groups in stretches", GroupedRecs(stretches, 7), 3, text},
        {"groups in stretches by fewer bytes", GroupedRecs(stretches, 8), 2, text},
        {"stretches of single records", SingleRecordGroups(alternating), 3, text},
        {"stretches of single records given up", SingleRecordGroups(alternatingLong), 3, text},
        // Groups of hundreds of records, ordered by the bytes of their keys.
        {"large groups in order", GroupedRecs(ascending, 9, 400), 3, text},
        {"large groups in stretches", GroupedRecs(stretches, 10, 400), 3, text},
        {"fewer bytes than the groups'", GroupedRecs(descending, 4), 1, text},
        {"the whole prefix", GroupedRecs(descending, 4), 8, text},
        {"all in order", sorted, 3, text},
        {"a function", GroupedRecs(descending, 6), 3, SortLess([text](const char* a, const char* b) { return text(a, b); })},
    };
    ExpectEachCaseInTheReferenceOrder(cases, [](SortParams& p, const auto& c) { p.groupedBy = c.groupedBy; });
}

// The lines of people one after another, four a person, each under a group
// (the first four characters of its key) taken in turn, then the person's
// number: within a group the keys come ascending, each twice (two people a
// number). One record in `disorder` (none for 0) takes the number of
// someone else.
std::vector<Rec> InterleavedGroupRecs(int people, int groups, unsigned seed, int disorder) {
    std::mt19937 rng(seed);
    std::vector<Rec> v;
    for (int p = 0; p < people; ++p)
        for (int k = 0; k < 4; ++k) {
            int number = p / 2;
            if (disorder > 0 && rng() % static_cast<unsigned>(disorder) == 0)
                number = static_cast<int>(rng() % static_cast<unsigned>(people));
            char key[16];
            std::snprintf(key, sizeof key, "%04d%04d", (p + k) % groups, number % 10000);
            v.push_back(MakeRec(key, static_cast<std::int32_t>(v.size())));
        }
    return v;
}

TEST_F(FileSort, RecordsInOrderWithinTheirGroupsInTheOrderOfAnySort) {
    const SortLess text = LessByText(0, 10);
    std::vector<Rec> sorted = InterleavedGroupRecs(300, 20, 1, 0);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Rec& a, const Rec& b) { return a.key.view() < b.key.view(); });
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i].seq = static_cast<std::int32_t>(i);
    const struct {
        const char* what;
        std::vector<Rec> in;
        std::int32_t orderedWithin;
        SortLess less;
    } cases[] = {
        {"groups in turn, each in order", InterleavedGroupRecs(600, 20, 1, 0), 4, text},
        {"some records out of turn", InterleavedGroupRecs(600, 20, 2, 7), 4, text},
        {"fewer bytes than the groups'", InterleavedGroupRecs(600, 20, 3, 0), 3, text},
        {"one byte", InterleavedGroupRecs(600, 20, 3, 5), 1, text},
        {"the whole key", InterleavedGroupRecs(600, 20, 4, 0), 8, text},
        {"bytes past the first eight", InterleavedGroupRecs(600, 20, 5, 9), 10, text},
        {"the two numbers whole", InterleavedGroupRecs(600, 20, 6, 0), 16, text},
        {"more groups than a run takes", InterleavedGroupRecs(2500, 5000, 7, 0), 8, text},
        {"all in order", sorted, 4, text},
        {"a function", InterleavedGroupRecs(600, 20, 8, 0), 4,
         SortLess([text](const char* a, const char* b) { return text(a, b); })},
    };
    ExpectEachCaseInTheReferenceOrder(cases, [](SortParams& p, const auto& c) { p.orderedWithin = c.orderedWithin; });
}

TEST(FileSortRules, TextsCompareByteByByteShorterFirst) {
    const struct {
        std::string a, b;
        std::size_t capacity;
        bool less;
    } cases[] = {
        {"A", "B", 10, true},        {"B", "A", 10, false},          {"A", "AB", 10, true},
        {"AB", "A", 10, false},      {"", "A", 10, true},            {"AB", "AB", 10, false},
        {"Z", "\x8A", 10, true},     {"a", "B", 10, false},          {"ABCX", "ABCD", 3, false},
        {"ABC", "ABCD", 3, false},   {"Žluť"_cp, "Zlut", 10, false},
        {"ABCDEFGHI", "ABCDEFGHJ", 10, true}, {"ABCDEFGH", std::string("ABCDEFGH\0", 9), 10, true},
        {std::string("AB\0", 3), "AB", 10, false}, {"ABCDEFGHI", "ABCDEFGHJ", 8, false},
    };
    for (const auto& c : cases) {
        // Two bytes before the text, then the length byte and the characters;
        // the length as stored may claim more than the capacity.
        auto record = [](const std::string& text) {
            std::string r = "xx";
            r += static_cast<char>(text.size());
            r += text;
            r.resize(2 + 1 + 10, '\0');
            return r;
        };
        const SortLess cut = LessByText(2, c.capacity);
        const std::string a = record(c.a), b = record(c.b);
        EXPECT_EQ(cut(a.data(), b.data()), c.less) << c.a << " < " << c.b;
        EXPECT_EQ(cut.Compare(a.data(), b.data()) < 0, c.less) << c.a << " < " << c.b;
        // The key prefixes never order two records against the comparison.
        if (cut.Prefix(a.data()) < cut.Prefix(b.data())) {
            EXPECT_TRUE(c.less) << c.a << " < " << c.b;
        }
        if (cut.Prefix(a.data()) > cut.Prefix(b.data())) {
            EXPECT_FALSE(c.less) << c.a << " < " << c.b;
        }
    }
}

}  // namespace
