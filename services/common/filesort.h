// The file-backed sort of fixed-length records: the one sort every module
// uses when it orders the records of a file by a key of its own.
//
//     SortParams p;
//     p.recordSize = sizeof(tWorkRecord);
//     SortResult r = SortRecords(
//         p,
//         [&](tSrtRecord& s) { for (...) s.Add(&rec); },                  // producer
//         LessByText(0, 50),                                             // comparison
//         [&](tSrtRecord& s) { while (s.Next(&rec)) write(rec); });      // consumer
//     if (!r.ok()) FatalExit(r.message);   // when the module ends the program
//
// The producer hands the records over one at a time; the consumer takes them
// back in ascending order of the comparison. Up to the memory budget the
// records are sorted in memory through an index; beyond it each full run is
// sorted and spilled to a work file "SORT" + four digits + ".WRK" in the
// working folder, and the runs are merged from there; the last run joins
// that merge from memory when the budget, less what it holds, still gives
// each spilled run its read buffer, and is spilled otherwise. The work file
// is erased at the end of every sort, after a failure and after an
// exception of the caller's steps as well.
//
// The modules differ only in the parameters: the record size, the memory
// budget and the records of one run (32,000,000 bytes and 250,000 records
// almost everywhere), the record limit, the comparison, the order of equal
// keys and the folder of the work file.
//
// A sort that fails never hands out a single record: the consumer is not
// called at all, so a consumer that rewrites the caller's file never leaves it
// half-written. What the failure means (a message, the end of the program
// with FatalExit) is the caller's choice; the result says what failed in the
// program's words. A consumer that replaces a data file should write through
// SortIntoFile, which puts the new file in place only when everything
// succeeded.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/os/files.h"

namespace zido {

// Results besides 0 (success) and the Windows error code of a file.
inline constexpr int kSortOk = 0;
inline constexpr int kSortBadRecordSize = 8;   // a record size of 1 byte or less
inline constexpr int kSortTooManyRecords = 9;  // more records than the record limit
inline constexpr int kSortNotInOrder = 10;     // the records of a merge said to be in order are not

// The usual limits.
inline constexpr std::int64_t kSortMemoryBudget = 32'000'000;
inline constexpr std::int32_t kSortRunLimit = 250'000;
inline constexpr std::int32_t kSortRecordLimit = 10'000'000;

// The order in which records with equal keys leave the sort.
enum class EqualKeys {
    // The program's order: the reverse of the order in which they were added
    // (A1, B, A2, A3 leave as A3, A2, A1, B), in memory and across runs alike.
    LastAddedFirst,
    // The order in which they were added (a stable sort).
    FirstAddedFirst,
};

struct SortParams {
    std::int32_t recordSize = 0;
    // Bytes of records held in memory; one run holds this many bytes of
    // records, and never more than runLimit records. The same budget holds
    // the read buffers of the merge.
    std::int64_t memoryBudget = kSortMemoryBudget;
    std::int32_t runLimit = kSortRunLimit;
    // One record more than this fails the sort with kSortTooManyRecords.
    std::int32_t recordLimit = kSortRecordLimit;
    EqualKeys equalKeys = EqualKeys::LastAddedFirst;
    // The records of the same first `groupedBy` bytes of their keys (at
    // most 8; a LessByText key) come in stretches: one after another, or
    // in a few stretches each (the lines of an employee under his cost
    // centre). A run is ordered group by group, the stretches of a group
    // put together in their order, the groups by those bytes; a group
    // whose records come in their order already is left so. Records in
    // stretches of fewer than four on average are sorted as any.
    std::int32_t groupedBy = 0;
    // The records of the same first `orderedWithin` bytes of their keys
    // (at most 16; a LessByText key) mostly come in the order of their
    // keys (the lines of a month's file come by person, so those of one
    // cost centre, month and day come in the order of their personal
    // numbers). A run is then ordered by putting each such group's records
    // together in the order they came, the groups by those bytes; a group
    // whose records did not come in order is sorted. A run of more than a
    // few thousand groups is sorted as any.
    std::int32_t orderedWithin = 0;
    // The folder of the work file (a program path); empty: the working folder.
    std::string workFolder;
};

struct SortResult {
    int status = kSortOk;      // kSortOk, kSortBadRecordSize, kSortTooManyRecords or a Windows error code
    std::string file;          // the file an error code belongs to (program path)
    std::string message;       // the failure in the program's words; empty on success
    std::int64_t records = 0;  // records handed to the consumer
    bool ok() const { return status == kSortOk; }
};

// The comparison of a sort: less(a, b) is true when record a must come
// strictly before record b (equal keys give false); each points at
// recordSize bytes. Any such function makes one. LessByText makes one that
// also gives the sort the leading bytes of every record's key as numbers
// whose order agrees with the comparison, so that the sort orders most
// records by those numbers alone and compares whole keys only where they
// tie; the order is the same either way.
class SortLess {
public:
    SortLess() = default;
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, SortLess> &&
                 std::is_invocable_r_v<bool, const F&, const char*, const char*>)
    SortLess(F less)
        : context_(std::make_shared<const std::decay_t<F>>(std::move(less))), less_(&Call<std::decay_t<F>>) {}

    bool operator()(const char* a, const char* b) const {
        return text_ ? TextLess(a, b) : less_(context_.get(), a, b);
    }

    // Below 0 when a comes before b, above 0 when b comes before a, 0 for
    // equal keys.
    int Compare(const char* a, const char* b) const {
        if (text_) return Text(a).compare(Text(b));
        return less_(context_.get(), a, b) ? -1 : less_(context_.get(), b, a) ? 1 : 0;
    }

    // The 8 bytes of the record's key from byte `from` on, big-endian, zeros
    // after a short key; 0 for every record when the comparison has no key
    // of its own. Where the bytes before `from` are equal, prefix(a) <
    // prefix(b) means less(a, b); equal prefixes decide nothing. Inlined
    // always: the sort takes two a record as it is added and merged.
    [[gnu::always_inline]] std::uint64_t Prefix(const char* record, std::size_t from = 0) const {
        if (!text_) return 0;
        const std::string_view t = Text(record);
        // Nothing of the key from there on (the second number of a key of
        // at most 8 bytes).
        if (from >= t.size()) return 0;
        std::uint64_t v = 0;
        if (t.size() - from >= 8) {
            // Eight bytes of the key at hand (the usual case): one load.
            std::memcpy(&v, t.data() + from, 8);
            return __builtin_bswap64(v);
        }
        if (t.size() >= 8) {
            // The last eight bytes of the key, those before `from` shifted out.
            std::memcpy(&v, t.data() + t.size() - 8, 8);
            return __builtin_bswap64(v) << (8 * (8 - (t.size() - from)));
        }
        unsigned char bytes[8] = {};
        std::memcpy(bytes, t.data() + from, t.size() - from);
        for (unsigned char b : bytes) v = v << 8 | b;
        return v;
    }

    // Prefix(record, 8), and for a text key of at most 15 bytes its length
    // in the last byte (which such a key never reaches): then the two
    // numbers order the records as the comparison does, equal ones being
    // equal keys (PrefixesDecide).
    std::uint64_t Rest(const char* record) const {
        const std::uint64_t v = Prefix(record, 8);
        return PrefixesDecide() ? v | Text(record).size() : v;
    }
    bool PrefixesDecide() const { return text_ && capacity_ <= 15; }

private:
    friend SortLess LessByText(std::size_t offset, std::size_t capacity);

    std::string_view Text(const char* r) const {
        return {r + offset_ + 1, std::min<std::size_t>(static_cast<unsigned char>(r[offset_]), capacity_)};
    }
    bool TextLess(const char* a, const char* b) const { return Text(a) < Text(b); }

    // The caller's comparison, called straight through a plain function
    // that knows its type: a sort compares records millions of times.
    template <class F>
    static bool Call(const void* less, const char* a, const char* b) {
        return (*static_cast<const F*>(less))(a, b);
    }
    std::shared_ptr<const void> context_;
    bool (*less_)(const void*, const char*, const char*) = nullptr;
    bool text_ = false;  // the length-prefixed text at offset_ is the key
    std::size_t offset_ = 0, capacity_ = 0;
};

class tSrtRecord;
using SortProducer = std::function<void(tSrtRecord&)>;
using SortConsumer = std::function<void(tSrtRecord&)>;

// The state of one sort, handed to the producer and the consumer.
class tSrtRecord {
public:
    ~tSrtRecord();
    tSrtRecord(const tSrtRecord&) = delete;
    tSrtRecord& operator=(const tSrtRecord&) = delete;

    // Producer: copies one record (recordSize bytes) into the sort. After a
    // failure further records are ignored.
    void Add(const void* record);
    // Producer: `n` records one after another, as n calls of Add.
    void Add(const void* records, std::size_t n);
    // Consumer: copies the next record in order; false when none is left. A
    // read error of the work file ends the consumer at once (the sort then
    // returns the error).
    bool Next(void* record);
    // Consumer: the next record in order where the sort holds it, without a
    // copy; it stays there until the next call. Nothing when none is left.
    // Inlined where the run is in memory: a consumer takes millions.
    const char* NextInPlace() {
        if (phase_ == Phase::MemoryOutput && returned_ < in_run_ && !Failed()) {
            const auto k = static_cast<std::size_t>(returned_++);
            if (k + kPrefetchAhead < in_run_) Prefetch(RecordAt(sorted_[k + kPrefetchAhead]));
            return RecordAt(sorted_[k]);
        }
        return NextOfMerge();
    }
    // Consumer: every record has been taken (or the sort failed).
    bool Done() const;

    // Records added and counted so far.
    std::int64_t Count() const { return count_; }
    // Records that one run holds in memory.
    std::int32_t RunCapacity() const { return capacity_; }
    // The sort has failed (the producer may stop early).
    bool Failed() const { return result_.status != kSortOk; }
    // The work file (program path) while it exists, else an empty text.
    const std::string& WorkFile() const { return work_name_; }

private:
    friend SortResult SortRecords(const SortParams&, const SortProducer&, const SortLess&, const SortConsumer&);

    struct Run {
        std::int64_t first = 0;  // record number in the work file
        std::int64_t count = 0;
        // The last run, merged from where it was sorted in memory (never
        // written to the work file).
        bool held = false;
    };
    class Merge;

    tSrtRecord(const SortParams& params, const SortLess& less);

    // Records taken out of a run in order are fetched into the cache this
    // many records ahead.
    static constexpr std::size_t kPrefetchAhead = 16;
    // NextInPlace of a merge, or the end.
    const char* NextOfMerge();
    void AddRecord(const char* record);

    bool Before(const char* a, std::size_t runA, const char* b, std::size_t runB) const;
    void SortRun();
    struct OrderEntry;
    static bool SortByNumbers(OrderEntry* first, OrderEntry* last, OrderEntry* spare);
    // Orders the run group by group (SortParams::orderedWithin); false,
    // with the run as it was, when it holds too many groups.
    template <class Less>
    bool SortOrderedGroups(const Less& before);
    // Orders the run group by group (SortParams::groupedBy) from its
    // stretches, straight into sorted_.
    template <class Less>
    void SortGroups(const Less& before);
    // A run of SortParams::groupedBy keeps the stretches of its groups
    // instead of an index: true while it does (not too many of them).
    bool Grouping() const {
        return params_.groupedBy > 0 && params_.groupedBy <= 8 && params_.orderedWithin == 0 && !stretches_lost_;
    }
    // The index of the run made from its records (a run whose stretches
    // were too many).
    void MakeOrder();
    void SpillRun();
    bool OpenWorkFile();
    void EndInput();
    void MergePass(std::int64_t from, std::int64_t to);
    void Fail(int status, std::string_view what);
    void FailIo(int code, std::string_view doing, const std::string& file);
    void EraseWorkFile();
    std::size_t RunsPerMerge() const;
    // `held`: bytes of the budget that the last run keeps in memory.
    std::size_t MergeBlockRecords(std::size_t runs, std::int64_t held = 0) const;
    // Whether the last run may stay in memory for the final merge.
    bool HoldsLastRun() const;
    // Bytes of the blocks that hold the current run.
    std::int64_t HeldBytes() const {
        return static_cast<std::int64_t>(blocks_.size() * (static_cast<std::size_t>(block_mask_) + 1) * size_);
    }
    // Fetches a record into the cache ahead of its use: the lines of its
    // first, middle and last bytes, which are all the lines of a record of
    // up to 129 bytes and most of a longer one's (the first and the last
    // are all of one of up to 65).
    void Prefetch(const char* record) const {
        __builtin_prefetch(record);
        if (size_ > 65) __builtin_prefetch(record + (size_ - 1) / 2);
        __builtin_prefetch(record + size_ - 1);
    }
    char* RecordAt(std::uint32_t i) const {
        return blocks_[i >> block_shift_].get() + static_cast<std::size_t>(i & block_mask_) * size_;
    }

    enum class Phase { Input, MemoryOutput, MergeOutput, Finished };

    SortParams params_;
    const SortLess& less_;
    std::size_t size_ = 0;
    std::int32_t capacity_ = 0;
    Phase phase_ = Phase::Input;
    SortResult result_;

    std::int64_t count_ = 0;     // records counted
    std::int64_t returned_ = 0;  // records handed out
    // The records of the current run, in the order added, in blocks of
    // block_mask_ + 1 records: the buffer grows with the records without
    // moving them, so that a small sort never takes the whole budget, and
    // the next run reuses the blocks.
    std::vector<std::unique_ptr<char[]>> blocks_;
    unsigned block_shift_ = 0;
    std::uint32_t block_mask_ = 0;
    std::uint32_t in_run_ = 0;
    // The order of the current run, one entry per record, made as the
    // record is added: the first 16 bytes of its key (two numbers) and its
    // place in the buffer. Keys that differ in their first 16 bytes are
    // ordered without reading a record.
    struct OrderEntry {
        std::uint64_t prefix;
        std::uint64_t rest;
        std::uint32_t index;
    };
    std::vector<OrderEntry> order_;
    // A grouped run (Grouping): its records' stretches of one group each, in
    // the order added; the first `groupedBy` bytes of their keys. No index
    // is made while they are few.
    struct Stretch {
        std::uint64_t bytes;
        std::uint32_t first, count;
    };
    std::vector<Stretch> stretches_;
    bool stretches_lost_ = false;  // too many of them: the run is indexed as any
    std::vector<OrderEntry> spare_;  // where a pass of SortByNumbers puts the index
    // The current run once sorted: the places of its records in the buffer
    // in their order.
    std::vector<std::uint32_t> sorted_;
    void TakeOrder();  // sorted_ as the entries of order_ stand

    std::string work_name_;  // program path of the work file
    std::string work_host_;
    os::File work_;
    std::int64_t spilled_ = 0;  // records written to the work file by the runs
    std::vector<Run> runs_;
    std::unique_ptr<Merge> final_;  // the last merge, which feeds the consumer
    bool advance_ = false;          // the merge's record handed out last is still to be passed
};

// Runs one sort: the producer, the sort, then (only on success) the consumer.
// A record size below 2 gives kSortBadRecordSize without calling anything.
// Exceptions of the caller's steps pass through after the clean-up.
SortResult SortRecords(const SortParams& params, const SortProducer& produce, const SortLess& less,
                       const SortConsumer& consume);

// What a sorted record becomes in an output file: its bytes appended to out
// (nothing appended: the record is left out).
using SortOutputRecord = std::function<void(const char* record, std::string& out)>;
// What an output that holds records back (one that sums the records of a
// key into one) appends after the last record.
using SortOutputEnd = std::function<void(std::string& out)>;

// Sorts and writes the records (each as `output` makes it, by default the
// whole record) into the target file (program path), through a temporary
// file beside it that takes the target's place only when the sort and the
// writing both succeeded; otherwise the target stays as it was. The producer
// may read the target itself. result.records counts the records handed out.
// outputEnd, when given, appends what the output held back once the last
// record has been handed out (also when there was none).
SortResult SortIntoFile(const SortParams& params, const SortProducer& produce, const SortLess& less,
                        std::string_view target, const SortOutputRecord& output = {},
                        const SortOutputEnd& outputEnd = {});

// As SortIntoFile, with the file's bytes made by the caller from the sort
// (a merge of its own): `fill` appends the next bytes to the piece, taking
// the records with sort.NextInPlace(), and gives false when nothing is
// left. The file takes the target's place only when the sort and the
// writing both succeeded; an exception of `fill` passes through with the
// target as it was.
using SortOutputFill = std::function<bool(tSrtRecord& sort, std::string& piece)>;
SortResult SortIntoFileByPieces(const SortParams& params, const SortProducer& produce, const SortLess& less,
                                std::string_view target, const SortOutputFill& fill);

// The records of a merge that are in their order already: each call gives
// the next ones, whole records one after another, which stay where they are
// until the next call; an empty view when none are left.
using SortOrderedRecords = std::function<std::string_view()>;

// As SortIntoFile, with the sorted records merged in one pass into records
// that are in the order of the comparison already (a file kept in order
// and the new records of a month): only the producer's records are sorted.
// Of equal keys the ordered records come first, in their order, then the
// producer's. An ordered record that comes before the one given before it
// fails the merge with kSortNotInOrder, the target left as it was: the
// caller decides whether to sort all of them instead. result.records
// counts the sorted records and the ordered ones written.
SortResult MergeIntoFile(const SortParams& params, const SortProducer& produce, const SortLess& less,
                         const SortOrderedRecords& ordered, std::string_view target,
                         const SortOutputRecord& output = {}, const SortOutputEnd& outputEnd = {});

// Writes records that are already in their order into the target file as
// SortIntoFile writes sorted ones, without sorting them: `next` appends the
// next records' bytes to its piece and gives false when none are left; the
// file takes the target's place only when all of them were written.
SortResult WriteOrderedIntoFile(std::string_view target, const std::function<bool(std::string& piece)>& next);

// The usual comparison: the length-prefixed texts (capacity characters) at
// the offset of both records, byte by byte; a text that is the beginning of
// the other sorts first.
SortLess LessByText(std::size_t offset, std::size_t capacity);

}  // namespace zido
