#include "services/common/filesort.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>
#include <utility>

#include "platform/os/clock.h"
#include "platform/os/memory.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "services/real48.h"
#include "services/scope_exit.h"

namespace zido {

namespace {

// Ends the consumer when the work file cannot be read back; SortRecords
// catches it and returns the error, so no caller sees a short output as a
// whole one.
struct SortAborted {};

// Spilled runs are written in pieces of this size.
constexpr std::size_t kSpillBytes = 1 << 20;
// The records of a run are held in blocks of about this size.
constexpr std::size_t kBlockBytes = 1 << 20;
// Runs of at least this many records whose keys the two numbers decide are
// ordered by the numbers' bytes; shorter ones by comparisons.
constexpr std::uint32_t kRadixFrom = 1024;
// ... and so are the groups of a run (SortParams::groupedBy) of at least
// this many records.
constexpr std::size_t kRadixGroupFrom = 64;
// Bytes of records ahead of the one at hand that a pass reading a run's
// records in the order added fetches.
constexpr std::size_t kReadAhead = 1024;
// A grouped run keeps its stretches while they number at most a quarter
// of its records and this many more (the first records may come in short
// ones); the sort decides by the quarter alone.
constexpr std::size_t kStretchesBeyond = 1024;
// An index of this many entries grows to the run's capacity at once.
constexpr std::size_t kIndexWholeFrom = std::size_t{1} << 16;
// The output of SortIntoFile is written in pieces of this size.
constexpr std::size_t kOutputBytes = os::File::kOnItsWayPiece;
// A merge reads each run in blocks of at least this many bytes, so that the
// budget decides how many runs one merge pass takes at once.
constexpr std::int64_t kMergeBlockBytes = 4096;
constexpr std::int64_t kMaxRunsPerMerge = 1024;
// ... and of at most this many bytes: the blocks of a merge of a few runs
// then stay in the processor's cache from their read to their records'
// taking.
constexpr std::int64_t kMergeBlockMostBytes = 128 * 1024;
// A run of more groups than this (SortParams::orderedWithin) is sorted as
// any; twice as many slots find a group by its bytes.
constexpr std::size_t kMaxOrderedGroups = 4096;
constexpr std::size_t kOrderedGroupSlots = 2 * kMaxOrderedGroups;
// A run of a merge that gave this many records in turn, each compared,
// is searched ahead for more.
constexpr std::size_t kGallopAfter = 4;
// Names drawn before a work file that cannot be made is reported.
constexpr int kNameAttempts = 50;

std::string WorkFileName(std::string_view folder, int number) {
    std::string name = "SORT" + FormatNum("@@@@", Real48(static_cast<long double>(number))) + ".WRK";
    if (folder.empty()) return name;
    std::string path(folder);
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    return path + name;
}

// A number 0..9998 for the work file's name. Two stations that share a
// working folder may draw the same number; the file is therefore created
// only when it does not exist yet, and another number is drawn otherwise.
int DrawWorkFileNumber() {
    static std::mt19937 generator{[] {
        std::random_device device;
        std::seed_seq seq{device(), device(), static_cast<unsigned>(os::CurrentClock().MonotonicMs())};
        return std::mt19937(seq);
    }()};
    return static_cast<int>(generator() % 9999);
}

// Copies one record: a short one (8 to 32 bytes, most of the program's
// sort records) by two overlapping moves without a call, as a sort copies
// millions of them.
[[gnu::always_inline]] inline void CopyRecord(void* to, const void* from, std::size_t size) {
    auto* t = static_cast<char*>(to);
    const auto* f = static_cast<const char*>(from);
    if (size >= 8 && size <= 16) {
        std::uint64_t head = 0, tail = 0;
        std::memcpy(&head, f, 8);
        std::memcpy(&tail, f + size - 8, 8);
        std::memcpy(t, &head, 8);
        std::memcpy(t + size - 8, &tail, 8);
    } else if (size > 16 && size <= 32) {
        char head[16], tail[16];
        std::memcpy(head, f, 16);
        std::memcpy(tail, f + size - 16, 16);
        std::memcpy(t, head, 16);
        std::memcpy(t + size - 16, tail, 16);
    } else {
        std::memcpy(t, f, size);
    }
}

std::string Failure(int status) { return "Třízení skončilo chybou "_cp + IntToStrWidth(status, 2); }

}  // namespace

// One merge of neighbouring runs of the work file: each run is read in
// blocks, and the run whose next record comes first is kept at the top of a
// heap.
class tSrtRecord::Merge {
    // x comes after y: the heap keeps the record that comes first on top.
    // Unequal key prefixes (the first 16 bytes) decide alone.
    struct After {
        const Merge* m;
        bool operator()(std::size_t x, std::size_t y) const {
            const Cursor& cx = m->cursors_[x];
            const Cursor& cy = m->cursors_[y];
            if (cx.prefix != cy.prefix) return cx.prefix > cy.prefix;
            if (cx.rest != cy.rest) return cx.rest > cy.rest;
            return m->sort_.Before(cy.record, y, cx.record, x);
        }
    };

public:
    Merge(tSrtRecord& sort, const Run* runs, std::size_t n, std::size_t blockRecords)
        : sort_(sort), block_(blockRecords) {
        cursors_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            cursors_[i].next = runs[i].first;
            cursors_[i].left = runs[i].count;
            cursors_[i].held = runs[i].held;
        }
    }

    // Reads the first block of every run; false after a read error.
    bool Start() {
        for (std::size_t i = 0; i < cursors_.size(); ++i) {
            if (!Refill(cursors_[i])) return false;
            if (cursors_[i].have == 0) continue;
            Point(cursors_[i]);
            heap_.push_back(i);
        }
        std::make_heap(heap_.begin(), heap_.end(), After{this});
        FindSecond();
        return true;
    }

    // Copies the next record out; false when none is left or after a read
    // error (the sort has then failed).
    bool Take(char* out) {
        const char* next = Peek();
        if (!next) return false;
        CopyRecord(out, next, sort_.size_);
        return Advance();
    }

    // The next record where it is read, nothing when none is left; it stays
    // there until Advance.
    const char* Peek() const { return heap_.empty() ? nullptr : cursors_[heap_.front()].record; }

    // Passes the record Peek gives; false after a read error (the sort has
    // then failed).
    // The run on top moves on to its next record, which then sinks to its
    // place in one pass; a run that is done leaves the heap. The order is a
    // total one (equal keys go by the run), so the records leave in the
    // same order whatever the heap's moves. A run whose next record still
    // comes before the first of the others' stays on top without a move:
    // runs mostly give long stretches of records in turn.
    // A run that stays on top several records in turn is searched ahead,
    // in steps that double, for the last of its records read that still
    // come before the others' first; those then leave without a comparison
    // (a run merged with runs it does not overlap leaves almost so).
    bool Advance() {
        const std::size_t top = heap_.front();
        Cursor& c = cursors_[top];
        if (++c.pos < c.ahead) {
            c.record = RecordOf(c, c.pos);
            return true;
        }
        if (c.pos == c.have && !Refill(c)) return false;
        if (c.pos < c.have) {
            Point(c);
            if (heap_.size() == 1) {
                c.ahead = c.have;
                return true;
            }
            if (!After{this}(top, second_)) {
                if (++c.wins >= kGallopAfter) Gallop(c, top);
                return true;
            }
            c.wins = 0;
            SiftDownTop();
        } else {
            std::pop_heap(heap_.begin(), heap_.end(), After{this});
            heap_.pop_back();
        }
        FindSecond();
        return true;
    }

private:
    // The run whose record comes first after the top's: the first of the
    // top's two children.
    void FindSecond() {
        if (heap_.size() > 2)
            second_ = After{this}(heap_[1], heap_[2]) ? heap_[2] : heap_[1];
        else if (heap_.size() == 2)
            second_ = heap_[1];
    }

    void SiftDownTop() {
        const After after{this};
        const std::size_t n = heap_.size();
        std::size_t at = 0;
        const std::size_t top = heap_[0];
        for (;;) {
            std::size_t child = 2 * at + 1;
            if (child >= n) break;
            if (child + 1 < n && after(heap_[child], heap_[child + 1])) ++child;
            if (!after(top, heap_[child])) break;
            heap_[at] = heap_[child];
            at = child;
        }
        heap_[at] = top;
    }

    struct Cursor {
        std::int64_t next = 0;  // record number of the next block in the work file
        std::int64_t left = 0;  // records of the run not read yet
        bool held = false;      // the run is the one held in memory (Run::held)
        std::vector<char> block;
        std::size_t pos = 0, have = 0;
        // The records before this one (from pos on) come before the other
        // runs' next records, as a search found (Gallop).
        std::size_t ahead = 0;
        std::size_t wins = 0;                // records it gave in turn, each compared
        const char* record = nullptr;        // the record at pos
        std::uint64_t prefix = 0, rest = 0;  // its key prefix (16 bytes); stale below `ahead`
    };

    // The record at `pos` of the cursor's block (of the run held in memory).
    const char* RecordOf(const Cursor& c, std::size_t pos) const {
        if (!c.held) return c.block.data() + pos * sort_.size_;
        const std::vector<std::uint32_t>& sorted = sort_.sorted_;
        if (pos + kPrefetchAhead < c.have) sort_.Prefetch(sort_.RecordAt(sorted[pos + kPrefetchAhead]));
        return sort_.RecordAt(sorted[pos]);
    }

    // The cursor's record at pos, and its key prefix.
    void Point(Cursor& c) const {
        c.record = RecordOf(c, c.pos);
        c.prefix = sort_.less_.Prefix(c.record);
        c.rest = sort_.less_.Prefix(c.record, 8);
    }

    // Record `pos` of run x comes before the next record of run y, as the
    // heap orders them (After).
    bool Precedes(std::size_t x, std::size_t pos, std::size_t y) const {
        const Cursor& cx = cursors_[x];
        const Cursor& cy = cursors_[y];
        const char* r = cx.held ? sort_.RecordAt(sort_.sorted_[pos]) : cx.block.data() + pos * sort_.size_;
        const std::uint64_t prefix = sort_.less_.Prefix(r);
        if (prefix != cy.prefix) return prefix < cy.prefix;
        const std::uint64_t rest = sort_.less_.Prefix(r, 8);
        if (rest != cy.rest) return rest < cy.rest;
        return !sort_.Before(cy.record, y, r, x);
    }

    // Sets `ahead` of the top run x: its records from pos on that come
    // before the next record of the second run, found in steps of 1, 2,
    // 4, ... and then halved.
    void Gallop(Cursor& c, std::size_t x) {
        c.wins = 0;
        std::size_t before = c.pos, step = 1;  // `before` precedes
        std::size_t after = c.have;            // the first known not to, or the end
        while (before + step < c.have) {
            if (!Precedes(x, before + step, second_)) {
                after = before + step;
                break;
            }
            before += step;
            step *= 2;
        }
        while (after - before > 1) {
            const std::size_t mid = before + (after - before) / 2;
            if (Precedes(x, mid, second_))
                before = mid;
            else
                after = mid;
        }
        c.ahead = after;
    }

    bool Refill(Cursor& c) {
        c.pos = c.have = c.ahead = 0;
        if (c.left == 0) return true;
        if (c.held) {
            // All its records are at hand at once.
            c.have = static_cast<std::size_t>(c.left);
            c.left = 0;
            return true;
        }
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::int64_t>(c.left, static_cast<std::int64_t>(block_)));
        const std::size_t bytes = n * sort_.size_;
        c.block.resize(bytes);
        std::size_t got = 0;
        int rc = sort_.work_.ReadAt(c.next * static_cast<std::int64_t>(sort_.size_), c.block.data(), bytes, got);
        if (rc == 0 && got != bytes) rc = os::kErrHandleEof;
        if (rc != 0) {
            sort_.FailIo(rc, " při čtení "_cp, sort_.work_name_);
            return false;
        }
        c.next += static_cast<std::int64_t>(n);
        c.left -= static_cast<std::int64_t>(n);
        c.have = n;
        return true;
    }

    tSrtRecord& sort_;
    std::size_t block_;
    std::vector<Cursor> cursors_;
    std::vector<std::size_t> heap_;
    std::size_t second_ = 0;  // FindSecond, while the heap holds two runs or more
};

tSrtRecord::tSrtRecord(const SortParams& params, const SortLess& less)
    : params_(params), less_(less), size_(static_cast<std::size_t>(params.recordSize)) {
    const std::int64_t byBudget = params.memoryBudget / params.recordSize;
    capacity_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::min<std::int64_t>(byBudget, params.runLimit), 1,
                                                                   std::numeric_limits<std::int32_t>::max()));
    // Blocks of a power of two records, as many as fit in kBlockBytes (at
    // least one), and no more than a whole run needs.
    while (block_shift_ < 31 && (std::size_t{2} << block_shift_) * size_ <= kBlockBytes &&
           (std::int64_t{1} << block_shift_) < capacity_)
        ++block_shift_;
    block_mask_ = static_cast<std::uint32_t>((std::uint64_t{1} << block_shift_) - 1);
}

tSrtRecord::~tSrtRecord() { EraseWorkFile(); }

bool tSrtRecord::Before(const char* a, std::size_t runA, const char* b, std::size_t runB) const {
    if (const int c = less_.Compare(a, b)) return c < 0;
    return params_.equalKeys == EqualKeys::LastAddedFirst ? runA > runB : runA < runB;
}

void tSrtRecord::Fail(int status, std::string_view what) {
    if (Failed()) return;  // the first failure is the one reported
    result_.status = status;
    result_.message = Failure(status) + std::string(what);
}

void tSrtRecord::FailIo(int code, std::string_view doing, const std::string& file) {
    if (Failed()) return;
    Fail(code, std::string(doing) + file);
    result_.file = file;
}

void tSrtRecord::Add(const void* record) { AddRecord(static_cast<const char*>(record)); }

void tSrtRecord::Add(const void* records, std::size_t n) {
    const auto* r = static_cast<const char*>(records);
    while (n > 0) {
        if (phase_ != Phase::Input || Failed()) return;
        // The records that join the stretch before them in the block at
        // hand, within the run's room and the limit, go in without the
        // checks of each; any other takes the way of one record.
        const std::size_t room = std::min<std::size_t>(
            {n, static_cast<std::size_t>(static_cast<std::uint32_t>(capacity_) - in_run_),
             static_cast<std::size_t>(std::max<std::int64_t>(0, params_.recordLimit - count_)),
             static_cast<std::size_t>(block_mask_ + 1 - (in_run_ & block_mask_))});
        std::size_t k = 0;
        if (room > 0 && Grouping() && !stretches_.empty() && (in_run_ >> block_shift_) < blocks_.size()) {
            const int shift = 8 * (8 - params_.groupedBy);
            Stretch& back = stretches_.back();
            char* to = RecordAt(in_run_);
            for (; k < room && (less_.Prefix(r) >> shift) == back.bytes; ++k, r += size_, to += size_)
                CopyRecord(to, r, size_);
            back.count += static_cast<std::uint32_t>(k);
            in_run_ += static_cast<std::uint32_t>(k);
            count_ += static_cast<std::int64_t>(k);
            n -= k;
        }
        if (k < room || room == 0) {
            AddRecord(r);
            r += size_;
            --n;
        }
    }
}

[[gnu::always_inline]] inline void tSrtRecord::AddRecord(const char* added) {
    if (phase_ != Phase::Input || Failed()) return;
    if (count_ >= params_.recordLimit) {
        Fail(kSortTooManyRecords, " - vět je víc než "_cp + std::to_string(params_.recordLimit));
        return;
    }
    if (in_run_ == static_cast<std::uint32_t>(capacity_)) {
        SortRun();
        SpillRun();
        if (Failed()) return;
    }
    if ((in_run_ >> block_shift_) == blocks_.size())
        blocks_.push_back(std::unique_ptr<char[]>(new char[(static_cast<std::size_t>(block_mask_) + 1) * size_]));
    CopyRecord(RecordAt(in_run_), added, size_);
    if (Grouping()) {
        // The record joins the stretch of its group before it or begins
        // one; the index is made only when the stretches are too many.
        const std::uint64_t bytes = less_.Prefix(added) >> (8 * (8 - params_.groupedBy));
        if (stretches_.empty() || stretches_.back().bytes != bytes) {
            if (stretches_.size() > in_run_ / 4 + kStretchesBeyond) {
                stretches_lost_ = true;
                std::vector<Stretch>().swap(stretches_);
                MakeOrder();
            } else {
                stretches_.push_back({bytes, in_run_, 0});
            }
        }
        if (!stretches_lost_) {
            ++stretches_.back().count;
            ++in_run_;
            ++count_;
            return;
        }
    }
    // A large run takes its whole index at once, in huge pages, instead of
    // copying it at each doubling.
    if (order_.size() == order_.capacity() && order_.size() >= kIndexWholeFrom)
        os::ReserveLarge(order_, static_cast<std::size_t>(capacity_));
    // The record's entry of the index, made while the record is at hand.
    order_.push_back({less_.Prefix(added), less_.Rest(added), in_run_});
    ++in_run_;
    ++count_;
}

void tSrtRecord::MakeOrder() {
    if (in_run_ >= kIndexWholeFrom) os::ReserveLarge(order_, static_cast<std::size_t>(capacity_));
    for (auto i = static_cast<std::uint32_t>(order_.size()); i < in_run_; ++i) {
        const char* r = RecordAt(i);
        order_.push_back({less_.Prefix(r), less_.Rest(r), i});
    }
}

template <class Less>
void tSrtRecord::SortGroups(const Less& before) {
    // The stretches of one group put together in the order they came, the
    // groups by their bytes.
    auto byBytes = [](const Stretch& a, const Stretch& b) { return a.bytes < b.bytes; };
    if (!std::is_sorted(stretches_.begin(), stretches_.end(), byBytes))
        std::stable_sort(stretches_.begin(), stretches_.end(), byBytes);
    if (sorted_.capacity() < in_run_) os::ReserveLarge(sorted_, in_run_);
    sorted_.resize(in_run_);
    // Each group's entries made from its records; a group in order is left
    // as it came, a large one whose keys the two numbers decide is ordered
    // by their bytes, equal ones in the order of their addition (they come
    // so in a group).
    const bool byNumbers = less_.PrefixesDecide();
    const bool lastFirst = params_.equalKeys == EqualKeys::LastAddedFirst;
    std::vector<OrderEntry> group;
    // The records are read stretch by stretch in the order added, long
    // after they were added: those a kilobyte on are fetched meanwhile.
    const std::uint32_t ahead = static_cast<std::uint32_t>(std::max<std::size_t>(1, kReadAhead / size_));
    std::uint32_t at = 0;
    for (std::size_t g = 0; g < stretches_.size();) {
        group.clear();
        std::size_t h = g;
        for (; h < stretches_.size() && stretches_[h].bytes == stretches_[g].bytes; ++h)
            for (std::uint32_t i = stretches_[h].first, end = i + stretches_[h].count; i < end; ++i) {
                if (i + ahead < in_run_) Prefetch(RecordAt(i + ahead));
                const char* r = RecordAt(i);
                group.push_back({less_.Prefix(r), less_.Rest(r), i});
            }
        g = h;
        const OrderEntry* ordered = group.data();
        if (!std::is_sorted(group.begin(), group.end(), before)) {
            if (!byNumbers || group.size() < kRadixGroupFrom) {
                std::sort(group.begin(), group.end(), before);
            } else {
                if (lastFirst) std::reverse(group.begin(), group.end());
                if (spare_.size() < group.size()) spare_.resize(group.size());
                if (SortByNumbers(group.data(), group.data() + group.size(), spare_.data())) ordered = spare_.data();
            }
        }
        for (std::size_t k = 0; k < group.size(); ++k) sorted_[at++] = ordered[k].index;
    }
}

template <class Less>
bool tSrtRecord::SortOrderedGroups(const Less& before) {
    // The group of an entry: the first bytes of its key, those of its
    // prefix and of its second number.
    const int bytes = params_.orderedWithin;
    struct Group {
        std::uint64_t high, low;
        std::uint32_t count;
        std::uint32_t last;  // the group's entry met last
        bool inOrder;        // its entries so far came in their order
    };
    const auto bytesOf = [bytes](const OrderEntry& e) {
        return bytes <= 8 ? Group{e.prefix >> (64 - 8 * bytes), 0, 0, 0, true}
                          : Group{e.prefix, e.rest >> (128 - 8 * bytes), 0, 0, true};
    };
    // Each entry's group, found through slots that hold a group's number
    // plus one (0: free); each entry is checked against the one of its
    // group before it on the way.
    static_assert(kOrderedGroupSlots == std::size_t{1} << 13, "the slot is the hash's top 13 bits");
    std::vector<Group> groups;
    std::vector<std::uint32_t> slots(kOrderedGroupSlots), groupOf(in_run_);
    for (std::uint32_t i = 0; i < in_run_; ++i) {
        const Group g = bytesOf(order_[i]);
        std::size_t slot = ((g.high * 0x9E3779B97F4A7C15u) ^ (g.low * 0xC2B2AE3D27D4EB4Fu)) >> 51;
        for (;; slot = (slot + 1) & (kOrderedGroupSlots - 1)) {
            std::uint32_t& s = slots[slot];
            if (s == 0) {
                if (groups.size() == kMaxOrderedGroups) return false;
                groups.push_back(g);
                s = static_cast<std::uint32_t>(groups.size());
            }
            Group& found = groups[s - 1];
            if (found.high == g.high && found.low == g.low) {
                if (found.count > 0 && found.inOrder && before(order_[i], order_[found.last])) found.inOrder = false;
                found.last = i;
                ++found.count;
                groupOf[i] = s - 1;
                break;
            }
        }
    }
    // The groups by their bytes, each given the place of its first entry.
    std::vector<std::uint32_t> byBytes(groups.size()), place(groups.size());
    for (std::uint32_t g = 0; g < byBytes.size(); ++g) byBytes[g] = g;
    std::sort(byBytes.begin(), byBytes.end(), [&groups](std::uint32_t a, std::uint32_t b) {
        return groups[a].high != groups[b].high ? groups[a].high < groups[b].high : groups[a].low < groups[b].low;
    });
    std::uint32_t at = 0;
    for (std::uint32_t g : byBytes) {
        place[g] = at;
        at += groups[g].count;
    }
    // Only the places go where they belong: entry i, still in the order
    // added, is that of record i.
    if (sorted_.capacity() < in_run_) os::ReserveLarge(sorted_, in_run_);
    sorted_.resize(in_run_);
    for (std::uint32_t i = 0; i < in_run_; ++i) sorted_[place[groupOf[i]]++] = i;
    // A group whose records did not come in order is sorted.
    at = 0;
    std::vector<OrderEntry> entries;
    for (std::uint32_t g : byBytes) {
        const auto from = sorted_.begin() + at, to = from + groups[g].count;
        at += groups[g].count;
        if (groups[g].inOrder) continue;
        entries.clear();
        for (auto k = from; k != to; ++k) entries.push_back(order_[*k]);
        std::sort(entries.begin(), entries.end(), before);
        std::transform(entries.begin(), entries.end(), from, [](const OrderEntry& e) { return e.index; });
    }
    return true;
}

// Orders the current run through the index; the records stay where they are.
// Unequal key prefixes (the first 16 bytes) decide alone, since their order
// agrees with the comparison; equal keys leave in the chosen order of their
// addition, as a stable sort of the index filled in that order would give
// them.
void tSrtRecord::SortRun() {
    const bool lastFirst = params_.equalKeys == EqualKeys::LastAddedFirst;
    // Short text keys are decided by their two numbers: equal numbers are
    // equal keys, which leave in the order of their addition.
    const bool decided = less_.PrefixesDecide();
    auto before = [this, lastFirst, decided](const OrderEntry& a, const OrderEntry& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        if (a.rest != b.rest) return a.rest < b.rest;
        if (!decided)
            if (const int c = less_.Compare(RecordAt(a.index), RecordAt(b.index))) return c < 0;
        return lastFirst ? a.index > b.index : a.index < b.index;
    };
    if (Grouping()) {
        // Stretches of fewer than four records on average: no groups.
        if (stretches_.size() <= in_run_ / 4 + 1) return SortGroups(before);
        MakeOrder();
    }
    // Records that come in order stay as they are.
    const auto unsorted = std::is_sorted_until(order_.begin(), order_.end(), before);
    if (unsorted == order_.end()) return TakeOrder();
    if (params_.orderedWithin > 0 && params_.orderedWithin <= 16 && SortOrderedGroups(before)) return;
    if (decided && in_run_ >= kRadixFrom) {
        // Equal numbers keep the order they are in: the last added first
        // when the index runs backwards.
        if (lastFirst) std::reverse(order_.begin(), order_.end());
        spare_.resize(order_.size());
        if (SortByNumbers(order_.data(), order_.data() + order_.size(), spare_.data())) order_.swap(spare_);
        return TakeOrder();
    }
    std::sort(order_.begin(), order_.end(), before);
    TakeOrder();
}

void tSrtRecord::TakeOrder() {
    if (sorted_.capacity() < order_.size()) os::ReserveLarge(sorted_, order_.size());
    sorted_.resize(order_.size());
    std::transform(order_.begin(), order_.end(), sorted_.begin(), [](const OrderEntry& e) { return e.index; });
}

// The entries [first, last) ordered by their two numbers alone, a byte at a
// time from the last one (a stable radix sort): entries of equal numbers
// stay in the order they are in. A byte that is the same in every entry
// takes no pass. `spare` holds as many entries, for the passes; true when
// the order ends there (an odd number of passes), false when in place.
bool tSrtRecord::SortByNumbers(OrderEntry* first, OrderEntry* last, OrderEntry* spare) {
    constexpr int kBytes = 16;
    const auto byteOf = [](const OrderEntry& e, int b) {
        return static_cast<unsigned>((b < 8 ? e.rest >> (8 * b) : e.prefix >> (8 * (b - 8))) & 0xFFu);
    };
    if (last - first < 2) return false;
    std::uint64_t prefixes = 0, rests = 0;
    for (const OrderEntry* e = first; e != last; ++e) {
        prefixes |= e->prefix ^ first->prefix;
        rests |= e->rest ^ first->rest;
    }
    int passes[kBytes];
    int n = 0;
    for (int b = 0; b < kBytes; ++b)
        if (((b < 8 ? rests >> (8 * b) : prefixes >> (8 * (b - 8))) & 0xFFu) != 0) passes[n++] = b;
    if (n == 0) return false;
    std::array<std::array<std::uint32_t, 256>, kBytes> counts;
    for (int p = 0; p < n; ++p) counts[static_cast<std::size_t>(p)].fill(0);
    for (const OrderEntry* e = first; e != last; ++e)
        for (int p = 0; p < n; ++p) ++counts[static_cast<std::size_t>(p)][byteOf(*e, passes[p])];
    OrderEntry* from = first;
    OrderEntry* to = spare;
    for (int p = 0; p < n; ++p) {
        std::array<std::uint32_t, 256>& at = counts[static_cast<std::size_t>(p)];
        std::uint32_t sum = 0;
        for (std::uint32_t& c : at) sum += std::exchange(c, sum);
        for (const OrderEntry* e = from; e != from + (last - first); ++e) to[at[byteOf(*e, passes[p])]++] = *e;
        std::swap(from, to);
    }
    return from != first;
}

bool tSrtRecord::OpenWorkFile() {
    std::string name;
    int rc = 0;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = WorkFileName(params_.workFolder, DrawWorkFileNumber());
        std::string host = HostPath(name);
        rc = work_.Open(host, os::OpenMode::CreateNew);
        if (rc == 0) {
            work_name_ = name;
            work_host_ = host;
            return true;
        }
        if (rc != os::kErrFileExists && rc != os::kErrAlreadyExists) break;
    }
    FailIo(rc, " při otevírání "_cp, name);
    return false;
}

void tSrtRecord::SpillRun() {
    if (!work_.IsOpen() && !OpenWorkFile()) return;
    // Pieces of whole records, each copied in once.
    const std::size_t pieceRecords = std::max<std::size_t>(1, kSpillBytes / size_);
    std::vector<char> piece(std::min<std::size_t>(pieceRecords, in_run_) * size_);
    std::int64_t at = spilled_ * static_cast<std::int64_t>(size_);
    for (std::uint32_t k = 0; k < in_run_;) {
        const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(pieceRecords, in_run_ - k));
        char* to = piece.data();
        for (const std::uint32_t end = k + n; k < end; ++k, to += size_) {
            if (k + kPrefetchAhead < in_run_) Prefetch(RecordAt(sorted_[k + kPrefetchAhead]));
            CopyRecord(to, RecordAt(sorted_[k]), size_);
        }
        const std::size_t bytes = static_cast<std::size_t>(n) * size_;
        if (int rc = work_.WriteAt(at, piece.data(), bytes)) {
            FailIo(rc, " při zápisu "_cp, work_name_);
            return;
        }
        at += static_cast<std::int64_t>(bytes);
    }
    runs_.push_back(Run{spilled_, in_run_});
    spilled_ += in_run_;
    in_run_ = 0;
    order_.clear();
    stretches_.clear();
    stretches_lost_ = false;
}

// How many runs one merge takes at once: as many as the budget gives each a
// block of a few kilobytes (or of 8 records when they are larger), at least 2.
std::size_t tSrtRecord::RunsPerMerge() const {
    const std::int64_t block = std::max<std::int64_t>(params_.recordSize * 8LL, kMergeBlockBytes);
    return static_cast<std::size_t>(std::clamp<std::int64_t>(params_.memoryBudget / block, 2, kMaxRunsPerMerge));
}

// Records each run reads at a time when `runs` runs are merged together
// (one more share of the budget goes to the output of a merge pass), at
// most kMergeBlockMostBytes of them.
std::size_t tSrtRecord::MergeBlockRecords(std::size_t runs, std::int64_t held) const {
    const std::int64_t share =
        std::min((params_.memoryBudget - held) / static_cast<std::int64_t>(runs + 1), kMergeBlockMostBytes);
    return static_cast<std::size_t>(std::max<std::int64_t>(1, share / params_.recordSize));
}

// The last run needs no work file when the spilled runs are merged at once
// and the budget, less the blocks that hold it, still gives each of them a
// block (RunsPerMerge).
bool tSrtRecord::HoldsLastRun() const {
    const std::int64_t held = HeldBytes();
    const std::int64_t block = std::max<std::int64_t>(params_.recordSize * 8LL, kMergeBlockBytes);
    return runs_.size() < RunsPerMerge() &&
           params_.memoryBudget - held >= block * static_cast<std::int64_t>(runs_.size() + 1);
}

// Merges groups of neighbouring runs, the runs of the records [from, from + N)
// of the work file, into the records [to, to + N); the groups become the runs.
void tSrtRecord::MergePass(std::int64_t from, std::int64_t to) {
    const std::size_t fan = RunsPerMerge();
    const std::size_t block = MergeBlockRecords(fan);
    std::vector<Run> merged;
    std::vector<char> piece;
    std::vector<char> record(size_);
    for (std::size_t g = 0; g < runs_.size(); g += fan) {
        const std::size_t n = std::min(fan, runs_.size() - g);
        Run out{runs_[g].first - from + to, 0};
        Merge merge(*this, &runs_[g], n, block);
        if (!merge.Start()) return;
        std::int64_t at = out.first * static_cast<std::int64_t>(size_);
        auto flush = [&] {
            if (piece.empty()) return true;
            if (int rc = work_.WriteAt(at, piece.data(), piece.size())) {
                FailIo(rc, " při zápisu "_cp, work_name_);
                return false;
            }
            at += static_cast<std::int64_t>(piece.size());
            piece.clear();
            return true;
        };
        while (merge.Take(record.data())) {
            piece.insert(piece.end(), record.begin(), record.end());
            ++out.count;
            if (piece.size() >= block * size_ && !flush()) return;
        }
        if (Failed() || !flush()) return;
        merged.push_back(out);
    }
    runs_ = std::move(merged);
}

void tSrtRecord::EndInput() {
    if (Failed()) return;
    if (runs_.empty()) {
        SortRun();
        phase_ = Phase::MemoryOutput;
        return;
    }
    SortRun();
    std::int64_t held = 0;
    if (HoldsLastRun()) {
        // Merged from where it is, after the spilled runs.
        held = HeldBytes();
        runs_.push_back(Run{0, in_run_, true});
    } else {
        SpillRun();
        if (Failed()) return;
        // The records are all in the work file now; the budget goes to the merge.
        blocks_.clear();
        std::vector<std::uint32_t>().swap(sorted_);
    }
    std::vector<OrderEntry>().swap(order_);
    std::vector<OrderEntry>().swap(spare_);
    const std::size_t fan = RunsPerMerge();
    // The work file holds two areas of all the records, which take turns as
    // the source and the target of a merge pass.
    std::int64_t from = 0, to = spilled_;
    while (runs_.size() > fan) {
        MergePass(from, to);
        if (Failed()) return;
        std::swap(from, to);
    }
    final_ = std::make_unique<Merge>(*this, runs_.data(), runs_.size(), MergeBlockRecords(runs_.size(), held));
    if (!final_->Start()) return;
    phase_ = Phase::MergeOutput;
}

bool tSrtRecord::Next(void* record) {
    const char* next = NextInPlace();
    if (!next) return false;
    CopyRecord(record, next, size_);
    return true;
}

const char* tSrtRecord::NextOfMerge() {
    if (Failed()) return nullptr;
    if (phase_ == Phase::MergeOutput) {
        // The record handed out last is passed only now, so that it stayed
        // where the caller read it.
        if (advance_ && !final_->Advance()) throw SortAborted{};
        advance_ = false;
        const char* next = final_->Peek();
        if (!next) return nullptr;
        advance_ = true;
        ++returned_;
        return next;
    }
    return nullptr;
}

bool tSrtRecord::Done() const {
    if (Failed() || phase_ == Phase::Finished) return true;
    if (phase_ == Phase::Input) return false;
    return returned_ >= count_;
}

void tSrtRecord::EraseWorkFile() {
    final_.reset();
    if (work_.IsOpen()) work_.Close();
    if (!work_host_.empty()) os::RemoveFile(work_host_);
    work_host_.clear();
    work_name_.clear();
}

SortResult SortRecords(const SortParams& params, const SortProducer& produce, const SortLess& less,
                       const SortConsumer& consume) {
    if (params.recordSize < 2) {
        SortResult r;
        r.status = kSortBadRecordSize;
        r.message = Failure(kSortBadRecordSize) + " - délka věty "_cp + std::to_string(params.recordSize);
        return r;
    }
    tSrtRecord sort(params, less);
    if (produce) produce(sort);
    sort.EndInput();
    if (!sort.Failed() && consume) {
        try {
            consume(sort);
        } catch (const SortAborted&) {
            // The failure is in the result already.
        }
    }
    sort.phase_ = tSrtRecord::Phase::Finished;
    sort.EraseWorkFile();
    SortResult r = sort.result_;
    r.records = sort.returned_;
    return r;
}

namespace {

// Writes the records `next` appends to its piece (false when none are left)
// into the temporary file, each piece on its way to the disk at once, so
// that the sync before the new file takes the target's place (ReplaceFile)
// has little left; then closes it. `next` may append many records at a
// time: a piece goes out once it holds kOutputBytes. Gives the first error.
int WriteTemporary(os::File& out, const std::string& temp, bool& made, const std::function<bool(std::string&)>& next) {
    if (int rc = out.Open(temp, os::OpenMode::Create)) return rc;
    made = true;
    std::string piece;
    piece.reserve(kOutputBytes + kOutputBytes / 8);
    std::int64_t at = 0;
    int rc = 0;
    auto flush = [&] {
        rc = out.WriteOnItsWay(at, piece.data(), piece.size());
        at += static_cast<std::int64_t>(piece.size());
        piece.clear();
    };
    while (rc == 0 && next(piece))
        if (piece.size() >= kOutputBytes) flush();
    if (rc == 0 && !piece.empty()) flush();
    if (rc == 0) rc = out.Close();
    return rc;
}

// The sorted output of SortIntoFile and MergeIntoFile: fills a piece from
// the records in order, each taken where the sort holds it (or where the
// ordered records lie) and appended once, as `output` makes it.
class OutputPieces {
public:
    OutputPieces(const SortOutputRecord& output, const SortOutputEnd& outputEnd, std::size_t size)
        : output_(output), end_(outputEnd), size_(size) {}

    void Put(const char* record, std::string& piece) const {
        if (output_)
            output_(record, piece);
        else
            piece.append(record, size_);
    }
    // The output's last group once the records are all out.
    bool End(tSrtRecord& sort, std::string& piece) {
        if (ended_) return false;
        ended_ = true;
        if (!end_ || sort.Failed()) return false;
        end_(piece);
        return true;
    }
    bool Ended() const { return ended_; }

private:
    const SortOutputRecord& output_;
    const SortOutputEnd& end_;
    std::size_t size_;
    bool ended_ = false;
};

// The records written into the target file through a temporary file beside
// it: see SortIntoFile. `write` fills the temporary file (out, its name,
// made once created) and sets its error; a failed result it gives leaves
// the target as it was.
using TemporaryWriter = std::function<SortResult(os::File& out, const std::string& temp, bool& made, int& rc)>;
SortResult ReplaceTarget(std::string_view target, const TemporaryWriter& write) {
    const std::string host = HostPath(target);
    const std::string temp = os::TempPathBeside(host);
    // The temporary file goes whenever it did not take the target's place.
    os::File out;
    bool made = false;
    ScopeExit removeTemp([&] {
        if (out.IsOpen()) out.Close();
        if (made) os::RemoveFile(temp);
    });
    int rc = 0;
    SortResult r = write(out, temp, made, rc);
    if (!r.ok()) return r;
    if (rc == 0) rc = os::ReplaceFile(temp, host);
    if (rc == 0) {
        made = false;
        return r;
    }
    r.status = rc;
    r.file = std::string(target);
    r.message = Failure(rc) + " při zápisu "_cp + r.file;
    return r;
}

}  // namespace

SortResult SortIntoFileByPieces(const SortParams& params, const SortProducer& produce, const SortLess& less,
                                std::string_view target, const SortOutputFill& fill) {
    return ReplaceTarget(target, [&](os::File& out, const std::string& temp, bool& made, int& rc) {
        return SortRecords(params, produce, less, [&](tSrtRecord& sort) {
            rc = WriteTemporary(out, temp, made, [&](std::string& piece) { return fill(sort, piece); });
        });
    });
}

SortResult SortIntoFile(const SortParams& params, const SortProducer& produce, const SortLess& less,
                        std::string_view target, const SortOutputRecord& output, const SortOutputEnd& outputEnd) {
    OutputPieces pieces(output, outputEnd, static_cast<std::size_t>(params.recordSize));
    return SortIntoFileByPieces(params, produce, less, target, [&](tSrtRecord& sort, std::string& piece) {
        if (pieces.Ended()) return false;
        while (piece.size() < kOutputBytes) {
            const char* record = sort.NextInPlace();
            if (!record) return pieces.End(sort, piece) || !piece.empty();
            pieces.Put(record, piece);
        }
        return true;
    });
}

SortResult MergeIntoFile(const SortParams& params, const SortProducer& produce, const SortLess& less,
                         const SortOrderedRecords& ordered, std::string_view target, const SortOutputRecord& output,
                         const SortOutputEnd& outputEnd) {
    const std::size_t size = static_cast<std::size_t>(params.recordSize);
    std::int64_t taken = 0;  // ordered records written
    bool outOfOrder = false;
    SortResult result = ReplaceTarget(target, [&](os::File& out, const std::string& temp, bool& made, int& rc) {
        SortResult r = SortRecords(params, produce, less, [&](tSrtRecord& sort) {
            OutputPieces pieces(output, outputEnd, size);
            // The ordered records at hand, the next one at `at`; the one
            // taken before it, kept across the blocks, for the check of
            // their order.
            std::string_view block;
            std::size_t at = 0;
            std::vector<char> last(size);
            const char* before = nullptr;
            bool orderedLeft = true;
            auto nextOrdered = [&]() -> const char* {
                if (at == block.size() && orderedLeft) {
                    if (before && before != last.data()) {
                        std::memcpy(last.data(), before, size);
                        before = last.data();
                    }
                    block = ordered ? ordered() : std::string_view();
                    at = 0;
                    orderedLeft = !block.empty();
                }
                return orderedLeft ? block.data() + at : nullptr;
            };
            const char* sorted = sort.NextInPlace();
            rc = WriteTemporary(out, temp, made, [&](std::string& piece) {
                if (pieces.Ended()) return false;
                while (piece.size() < kOutputBytes) {
                    const char* next = nextOrdered();
                    // Records of equal keys: the ordered ones first.
                    if (next && (!sorted || less.Compare(next, sorted) <= 0)) {
                        if (before && less.Compare(next, before) < 0) {
                            outOfOrder = true;
                            return false;
                        }
                        pieces.Put(next, piece);
                        before = next;
                        at += size;
                        ++taken;
                        continue;
                    }
                    if (!sorted) return pieces.End(sort, piece) || !piece.empty();
                    pieces.Put(sorted, piece);
                    sorted = sort.NextInPlace();
                }
                return true;
            });
        });
        if (r.ok() && outOfOrder) {
            r.status = kSortNotInOrder;
            r.message = Failure(kSortNotInOrder) + " - věty nejsou v pořadí"_cp;
        }
        return r;
    });
    if (result.ok()) result.records += taken;
    return result;
}

SortResult WriteOrderedIntoFile(std::string_view target, const std::function<bool(std::string& piece)>& next) {
    return ReplaceTarget(target, [&](os::File& out, const std::string& temp, bool& made, int& rc) {
        rc = WriteTemporary(out, temp, made, next);
        return SortResult{};
    });
}

SortLess LessByText(std::size_t offset, std::size_t capacity) {
    SortLess less;
    less.text_ = true;
    less.offset_ = offset;
    less.capacity_ = capacity;
    return less;
}

}  // namespace zido
