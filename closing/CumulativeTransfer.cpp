// The transfer of the month into the cumulative payroll record.
#include "closing/CumulativeTransfer.h"

#include "closing/ClosingFiles.h"
#include "closing/JmhzTransferItems.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "net/SheetLine.h"
#include "platform/os/files.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/journal.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr std::string_view kProtocolIndent = "            ";
constexpr std::string_view kGrossFile = "mzdy.dta";
constexpr std::string_view kGrossFileA = "mzdy_a.dta";
constexpr int kFirstGrossKey = 101, kLastGrossKey = 189;

void Protocol(std::string_view text) { WriteProtocol(std::string(kProtocolIndent) + std::string(text)); }

void Announce(TransferStep step) {
    const auto* hook = Modules().Find(handover::kTransferStep);
    if (hook && *hook) (*hook)(step);
}

std::string Host(std::string_view dataFile) { return HostPath(DataPath(dataFile)); }

std::string Digits(int value, int width) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text.substr(text.size() - static_cast<std::size_t>(width));
}

// "mzdy.dta" -> "mzdy.003" for March.
std::string MonthFileName(std::string_view file, int month) {
    const std::string_view base = file.substr(0, file.find('.'));
    return std::string(base) + "." + Digits(month, 3);
}

// ---- the journal ----
//
// One record, written whole through a file put in place in one step, so
// that it is either the old record or the new one. A data file of its own
// (".dta"), so that a copy of the data takes it with the record it speaks of.
#pragma pack(push, 1)
struct tTransferJournal {
    PStr<4> year;       // 'YYYY'
    PStr<2> month;      // 'MM'
    char archive = 'N'; // 'A': the old year's record goes to its archive
    char state = 'P';   // 'H': done ('P': committed and being done, by earlier builds)
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tTransferJournal, 10);

struct Journal {
    int year = 0, month = 0;
    bool archive = false;  // the old year's record goes to its archive
    bool done = false;
    int Period() const { return year * 12 + month - 1; }
};

// The journal, nothing when there is none; a journal that cannot be read is
// a failure (the transfer must not guess).
Result<std::optional<Journal>> ReadJournal() {
    const std::string path = DataPath(kTransferJournal);
    if (!os::Exists(HostPath(path))) return std::optional<Journal>{};
    std::string bytes;
    if (int rc = ReadWholeFile(path, bytes, 1000)) return Status::Failed(RecordFileError(" cte soubor: ", path, rc), rc);
    tTransferJournal r;
    Journal j;
    if (bytes.size() == sizeof r) {
        std::memcpy(&r, bytes.data(), sizeof r);
        j.year = StrToIntLoose(r.year.view());
        j.month = StrToIntLoose(r.month.view());
        j.archive = r.archive == 'A';
        j.done = r.state == 'H';
    }
    if (bytes.size() != sizeof r || j.month < 1 || j.month > 12 || (r.archive != 'A' && r.archive != 'N') ||
        (r.state != 'P' && r.state != 'H'))
        return Status::Failed("Poškozený záznam přenosu do nárustu "_cp + path, os::kErrInvalidData);
    return std::optional<Journal>{j};
}

// The journal's record of a transfer.
std::string JournalRecord(const Journal& j) {
    tTransferJournal r;
    r.year = Digits(j.year, 4);
    r.month = Digits(j.month, 2);
    r.archive = j.archive ? 'A' : 'N';
    r.state = j.done ? 'H' : 'P';
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// The files the commit puts in place, built beside the record first: the
// old record's second name (a hard link: the archive in January, else
// "MLNAR.WRK"), or the empty record before a January transfer.
constexpr std::string_view kOldRecordLink = "mlnar.old";
constexpr std::string_view kEmptyBefore = "mlnar.new";
// The month's report items before the commit puts them in place.
constexpr std::string_view kNewItemFile = "jhvyk.new";

// Writes a file the commit puts in place (a data file): each piece on its way
// to the disk, without waiting for it there. The commit's journal makes
// such a file lasting before it changes anything, and nothing else reads it
// before; one cut short is left over from a transfer that was not committed.
int WriteBuiltFile(std::string_view dataFile, std::string_view content) {
    os::File f;
    int rc = f.Open(Host(dataFile), os::OpenMode::Create);
    if (rc == 0) rc = f.WriteOnItsWay(0, content.data(), content.size());
    if (const int closed = f.IsOpen() ? f.Close() : 0; rc == 0) rc = closed;
    return rc;
}

// The commit: one action of the data folder's journal puts the old record
// under its second name, the new record in its place, the month's gross
// files under their month names, and the journal's record "done" for the
// month. Each change can be made twice, so an action cut off is carried
// out whole by the next start, and the journal's record tells a transfer
// of the month made.
Status CommitTransfer(Journal j, const std::string& itemFile) {
    ScopedDataLock lock(DataPath(kCumulativeFile), "W");
    // The month's items replace the file that another station's item
    // editor may hold: the commit waits for it to close.
    ScopedDataLock items(DataPath(itemFile), "W");
    const std::string record = Host(kCumulativeFile);
    auto failed = [](std::string_view file, int rc) {
        return Status::Failed(RecordFileError(" Soub: ", DataPath(file), rc), rc);
    };
    const bool oldRecord = os::Exists(record);
    JournalAction action("narust");
    std::vector<TransferStep> announced;  // the step each change of the action ends
    if (oldRecord) {
        os::RemoveFile(Host(kOldRecordLink));
        if (int rc = os::LinkFile(record, Host(kOldRecordLink))) return failed(kOldRecordLink, rc);
    }
    if (j.archive && oldRecord) {
        action.Put(DataPath(kOldRecordLink), DataPath(CumulativeArchiveName(j.year - 1)));
        announced.push_back(TransferStep::Archive);
    }
    if (!j.archive && oldRecord) {
        action.Put(DataPath(kOldRecordLink), DataPath(kCumulativeBeforeFile));
    } else {
        if (int rc = os::WriteFileReplacing(Host(kEmptyBefore), "")) return failed(kEmptyBefore, rc);
        action.Put(DataPath(kEmptyBefore), DataPath(kCumulativeBeforeFile));
    }
    announced.push_back(TransferStep::Before);
    action.Put(DataPath(kNewCumulativeFile), DataPath(kCumulativeFile));
    announced.push_back(TransferStep::Replace);
    // The month's report items, built beside their file.
    action.Put(DataPath(kNewItemFile), DataPath(itemFile));
    announced.push_back(TransferStep::Items);
    for (std::string_view file : {kGrossFile, kGrossFileA}) {
        if (!os::Exists(Host(file))) continue;
        action.Put(DataPath(file), DataPath(MonthFileName(file, j.month)));
        announced.push_back(file == kGrossFile ? TransferStep::GrossFile : TransferStep::GrossFileA);
    }
    j.done = true;
    action.Write(DataPath(kTransferJournal), 0, JournalRecord(j));
    announced.push_back(TransferStep::Done);
    // The record of what the social-insurance list added to the item file
    // replaced above goes with it (no step of its own is announced).
    action.Remove(DataPath(kSocialListRecordFile));
    // Each step announced before its change is made: the journal tells the
    // step after it is in place (2) and after each change (3 on).
    Status done = action.Commit([&announced](int step) {
        const std::size_t next = static_cast<std::size_t>(step - 2);
        if (step >= 2 && next < announced.size()) Announce(announced[next]);
    });
    if (!done) return done;
    if (j.archive && oldRecord) Protocol("Přejmenování mlnar.dta na Mlnr"_cp + Digits(j.year - 1, 4) + ".dta");
    if (!announced.empty() && std::find(announced.begin(), announced.end(), TransferStep::GrossFile) != announced.end())
        Protocol("Přejmenování Zido.dta na Zido."_cp + Digits(j.month, 3));
    return Status{};
}

// The transfer stops: the producer throws it out of the sort, which cleans
// up and lets it pass.
struct TransferStopped {
    TransferOutcome::Kind kind;
    std::string message;
};
// The old record is not in order: its items are sorted with the month's.
struct RecordOutOfOrder {};

// The input and output procedures of the transfer, with what they share.
// The old record is kept in order: the month's lines are sorted and merged
// into it. A record that is not in order (damaged, or written elsewhere)
// has all its items sorted with the lines again, which gives the same new
// record as the merge gives an ordered one.
class tCumulativeTransfer {
public:
    tCumulativeTransfer(int month, int year, TransferQuestions& ask, tJmhzTransferItems& items)
        : month_(month), year_(year), ask_(ask), items_(items) {}

    // The input of the merge: the old record opened for it (none in
    // January), then the month's lines, rounded, each with the closing's
    // month.
    void CollectMonthItems(tSrtRecord& sort) {
        std::int32_t oldCount = 0;
        if (month_ != 1 && os::Exists(Host(kCumulativeFile))) {
            OpenTable(record_, kCumulativeFile, sizeof(tCumulativeItem));
            oldCount = record_.Count();
            scan_.emplace(record_);
        }
        Protocol("Open mlnar.dta " + FormatNum("##########", oldCount));
        Announce(TransferStep::SortInput);
        CollectLines(sort);
    }

    // The new record: the old record's items (in their order already) and
    // the month's sorted items merged as their order texts would order them,
    // the old record's first of equal ones, read off the items themselves;
    // when the old record was not in order, the sorted items alone (the old
    // record's among them). An old item before the one before it stops the
    // merge (RecordOutOfOrder) with nothing written. The items go into room
    // made in the piece at once; what is not filled is cut off again.
    bool FillMerged(tSrtRecord& sort, std::string& out) {
        if (ended_) return false;
        if (!started_) {
            started_ = true;
            TakeSorted(sort);
        }
        const std::size_t from = out.size();
        out.resize(from + (kPieceItems + 1) * sizeof(tCumulativeItem));
        char* at = out.data() + from;
        char* const end = out.data() + out.size();
        if (held_) at = PutHeld(at);
        while (at != end) {
            if (at_ == got_ && !ReadOldItems()) {
                // The old record is all out: the month's rest.
                while (sorted_ && at != end) {
                    at = WriteItem(*sorted_, at);
                    TakeSorted(sort);
                }
                if (sorted_) break;
                ended_ = true;
                CloseGroup();
                out.resize(static_cast<std::size_t>(at - out.data()));
                if (!sort.Failed()) EndOfItems();
                return !out.empty();
            }
            at = MergeOldItems(sort, at, end);
        }
        at = HoldBack(at);
        out.resize(static_cast<std::size_t>(at - out.data()));
        return true;
    }

    // The old record is read no more.
    void CloseRecord() {
        scan_.reset();
        if (record_.InUse()) record_.Close();
    }

    // The input of the sort of every item, when the old record was not in
    // order: its items, then the month's lines again, which have given the
    // report items, the protocol and the question already. The output
    // begins anew.
    void CollectAllItems(tSrtRecord& sort) {
        CloseRecord();
        again_ = true;
        written_ = 0;
        started_ = ended_ = open_ = held_ = false;
        at_ = got_ = 0;
        before_ = nullptr;
        sorted_ = nullptr;
        if (month_ != 1 && os::Exists(Host(kCumulativeFile))) {
            ReadAll<tCumulativeItem>(kCumulativeFile, [&](const tCumulativeItem& item) {
                if (!item.amount.IsZero()) Release(sort, item);
            });
        }
        CollectLines(sort);
    }

    std::int64_t Sorted() const { return written_; }

private:
    // The piece takes this many items at most at a time.
    static constexpr std::size_t kPieceItems = os::File::kOnItsWayPiece / sizeof(tCumulativeItem) + 1;

    // The item's first eight bytes: the personal number's length and
    // characters and the key.
    static std::uint64_t RawOf(const tCumulativeItem& item) {
        static_assert(offsetof(tCumulativeItem, personalNo) == 0 && offsetof(tCumulativeItem, key) == 6);
        std::uint64_t raw;
        std::memcpy(&raw, &item, sizeof raw);
        return raw;
    }
    // Items of these first eight bytes have the same personal number and
    // key: equal bytes, or the same key and number where bytes after the
    // number differ.
    static bool SameNumberAndKey(std::uint64_t a, std::uint64_t b) {
        if (a == b) return true;
        if ((a ^ b) >> 48 != 0) return false;
        const std::uint64_t n = std::min<std::uint64_t>(a & 0xFF, 5);
        if (n != std::min<std::uint64_t>(b & 0xFF, 5)) return false;
        return ((a ^ b) & ((std::uint64_t{1} << (8 * n)) - 1) << 8) == 0;
    }

    // The same personal number: the same bytes, or the same characters
    // where bytes after them differ.
    static bool SameNumber(const PStr<5>& a, const PStr<5>& b) {
        return std::memcmp(&a, &b, sizeof a) == 0 || a.view() == b.view();
    }

    // The old items read and not yet written, merged with the month's items
    // before them into the piece up to `end`; the new end of the piece.
    char* MergeOldItems(tSrtRecord& sort, char* at, char* const end) {
        const tCumulativeItem* item = read_.data() + at_;
        const tCumulativeItem* const last = read_.data() + got_;
        while (item != last && at != end) {
            at = CopyInOrder(item, last, at, end);
            if (item == last || at == end) break;
            // An item the copy stopped at, the long way.
            if (!item->amount.IsZero()) {
                const std::uint64_t key = oldOrder_.Key(*item);
                if (before_ && tCumulativeOrder::Compare(*item, key, *before_, beforeKey_) < 0)
                    throw RecordOutOfOrder{};
                // The old item once the month's items before it are out.
                while (sorted_ && tCumulativeOrder::Compare(*sorted_, sortedKey_, *item, key) < 0 && at != end) {
                    at = WriteItem(*sorted_, at);
                    TakeSorted(sort);
                }
                if (at == end) break;
                at = WriteItem(*item, at);
                before_ = item;
                beforeKey_ = key;
            }
            ++item;
        }
        at_ = static_cast<std::size_t>(item - read_.data());
        return at;
    }

    // The old items from `item` on that go out as they are, copied at once
    // as many as the piece takes: each with an amount, after the one before
    // it and not after the month's next item by the places of five-character
    // numbers (so that none of them sums with another); `item` moved past
    // them. The new end of the piece.
    char* CopyInOrder(const tCumulativeItem*& item, const tCumulativeItem* const last, char* at, char* const end) {
        const tCumulativeItem* const from = item;
        const tCumulativeItem* const stop =
            item + std::min<std::size_t>(static_cast<std::size_t>(last - item),
                                         static_cast<std::size_t>(end - at) / sizeof(tCumulativeItem));
        // Places above `after` and up to `upTo`; 0 (the order text decides)
        // is never above `after`.
        std::uint64_t after = !before_ ? 0 : beforeKey_ != 0 ? beforeKey_ : ~std::uint64_t{0};
        const std::uint64_t upTo = sorted_ ? sortedKey_ : ~std::uint64_t{0};
        for (; item != stop; ++item) {
            if (item->amount.IsZero()) break;
            const std::uint64_t key = oldOrder_.Key(*item);
            if (key <= after || key > upTo) break;
            after = key;
        }
        const auto n = static_cast<std::size_t>(item - from);
        if (n == 0) return at;
        CloseGroup();
        std::memcpy(at, from, n * sizeof(tCumulativeItem));
        written_ += static_cast<std::int64_t>(n);
        at += n * sizeof(tCumulativeItem);
        // The last one copied is the open group and the old item before
        // the next.
        const tCumulativeItem& copied = item[-1];
        group_ = at - sizeof(tCumulativeItem);
        groupRaw_ = RawOf(copied);
        groupMonth_ = copied.month;
        groupItems_ = 1;
        open_ = true;
        before_ = &copied;
        beforeKey_ = after;
        return at;
    }

    // The output: the items in order, those of one employee, month and key
    // summed into one with the cost centre of the first. The item goes to
    // `at` (room for one there) or into the sum of the open group, whose
    // item is the last one of the piece; the new end of the piece.
    char* WriteItem(const tCumulativeItem& item, char* at) {
        ++written_;
        const std::uint64_t raw = RawOf(item);
        if (open_ && item.month == groupMonth_ && SameNumberAndKey(raw, groupRaw_)) {
            if (groupItems_++ == 1) {
                Real48 first;
                std::memcpy(&first, group_ + offsetof(tCumulativeItem, amount), sizeof first);
                groupSum_ = static_cast<long double>(first);
            }
            groupSum_ += static_cast<long double>(item.amount);
            return at;
        }
        CloseGroup();
        std::memcpy(at, &item, sizeof item);
        group_ = at;
        groupRaw_ = raw;
        groupMonth_ = item.month;
        groupItems_ = 1;
        open_ = true;
        return at + sizeof item;
    }
    // The open group's sum into its item (a group of one item keeps the
    // item's amount as it is).
    void CloseGroup() {
        if (open_ && groupItems_ > 1) {
            const Real48 sum = groupSum_;
            std::memcpy(group_ + offsetof(tCumulativeItem, amount), &sum, sizeof sum);
        }
        open_ = false;
    }
    // The open group's item, the last of a full piece, waits for the next
    // piece: the items that come next may belong to it.
    char* HoldBack(char* at) {
        if (!open_) return at;
        at -= sizeof(tCumulativeItem);
        std::memcpy(&held_item_, at, sizeof held_item_);
        held_ = true;
        return at;
    }
    char* PutHeld(char* at) {
        std::memcpy(at, &held_item_, sizeof held_item_);
        group_ = at;
        held_ = false;
        return at + sizeof held_item_;
    }
    void EndOfItems() {
        Protocol("Close mlnar.dta " + FormatNum("##########", static_cast<long double>(written_)));
    }

    // The records of a file are read this many at once.
    static constexpr std::int32_t kBlockItems = 8192;

    // The next items of the old record into read_; false when none are left.
    bool ReadOldItems() {
        // The last old item written stays for the check of the order.
        if (before_ && before_ != &beforeItem_) {
            beforeItem_ = *before_;
            before_ = &beforeItem_;
        }
        at_ = got_ = 0;
        if (!scan_ || row_ >= record_.Count()) return false;
        const std::int32_t got = ReadBlock(record_, row_, read_);
        row_ += got;
        got_ = static_cast<std::size_t>(got);
        return got_ > 0;
    }
    // The table's next records after `row` into the block (made as large as
    // a block at most); their number.
    template <class Record>
    static std::int32_t ReadBlock(tRecordTable& table, std::int32_t row, std::vector<Record>& block) {
        const std::int32_t want = std::min(kBlockItems, table.Count() - row);
        if (block.size() < static_cast<std::size_t>(want)) block.resize(static_cast<std::size_t>(want));
        std::int32_t got = 0;
        const Status s = table.ReadCountedRecords(
            row + 1, std::span<char>(reinterpret_cast<char*>(block.data()), static_cast<std::size_t>(want) * sizeof(Record)),
            got);
        if (!s) throw TransferStopped{TransferOutcome::Kind::Failed, s.error()};
        return got;
    }
    // The month's next sorted item where the sort holds it, nothing when
    // none is left.
    void TakeSorted(tSrtRecord& sort) {
        const char* record = sort.NextInPlace();
        sorted_ = record ? reinterpret_cast<const tCumulativeItem*>(record + offsetof(tCumulativeSortRecord, item)) : nullptr;
        if (sorted_) sortedKey_ = monthOrder_.Key(*sorted_);
    }

    // The month's lines, rounded, each with the closing's month; the first
    // time also into the report items and the gross sum.
    void CollectLines(tSrtRecord& sort) {
        std::int32_t lineCount = 0;
        // The employee whose lines are read.
        PStr<5> currentNo;
        std::string current;
        bool first = true;
        if (os::Exists(Host(kSheetFile))) {
            lineCount = ReadAll<tSheetLine>(kSheetFile, [&](const tSheetLine& line) {
                long double amount = CumulativeAmount(line.amount);
                const int key = line.key;
                if (!again_) {
                    if (first || !SameNumber(line.personalNo, currentNo)) {
                        if (!first) items_.WriteEmployeeJmhzItems(current);
                        currentNo = line.personalNo;
                        current = line.personalNo.str();
                        first = false;
                    }
                    items_.AddLine(key, amount);
                    if (key >= kFirstGrossKey && key <= kLastGrossKey) grossSum_ += amount;
                }
                if (KeyDroppedInYear(key, year_)) amount = 0;
                if (amount == 0) return;
                tCumulativeItem item{};
                item.personalNo = line.personalNo;
                item.key = line.key;
                item.month = static_cast<std::uint8_t>(month_);
                item.amount = amount;
                item.costCentre = line.costCentre;
                Release(sort, item);
            });
        }
        if (again_) return;
        Protocol("Open ml.dta " + FormatNum("##########", lineCount));
        if (!first) items_.WriteEmployeeJmhzItems(current);

        if (grossSum_ == 0) {
            ShowMessage("POZOR ! Zido přenášené do nárustu neobsahují hrubé mzdy."_cp);
            if (!ask_.YesNo("POKRAČOVAT VE ZPRACOVÁNÍ ?"_cp)) {
                ShowMessage("Přenos do nárustu se neprovede."_cp);
                throw TransferStopped{TransferOutcome::Kind::Refused, {}};
            }
        }
    }

    // The item with its order text before it.
    tCumulativeSortRecord SortRecordOf(const tCumulativeItem& item) {
        // Items come employee by employee: the upper-cased number is kept.
        if (!SameNumber(item.personalNo, lastNo_)) {
            lastNo_ = item.personalNo;
            lastUpper_ = UpperCz(lastNo_.view());
        }
        tCumulativeSortRecord r{};
        PutCumulativeOrderText(item, lastUpper_, r.order);
        r.item = item;
        return r;
    }
    void Release(tSrtRecord& sort, const tCumulativeItem& item) {
        const tCumulativeSortRecord r = SortRecordOf(item);
        sort.Add(&r);
    }
    // Opens the data file as a table of records of `size` bytes. A file that
    // cannot be read, or ends in part of a record (which the table would
    // leave out), stops the transfer.
    static void OpenTable(tRecordTable& table, std::string_view file, std::size_t size) {
        if (Status s = CheckWholeRecords(DataPath(file), size); !s)
            throw TransferStopped{TransferOutcome::Kind::Failed, s.error()};
        for (const Status& s : table.Open(file, {.recordSize = static_cast<std::int32_t>(size)}))
            throw TransferStopped{TransferOutcome::Kind::Failed, s.error()};
    }
    // Calls `each` with every record of the data file, read a block at a
    // time; the count of records.
    template <class Record, class Each>
    std::int32_t ReadAll(std::string_view file, const Each& each) {
        tRecordTable table;
        OpenTable(table, file, sizeof(Record));
        const std::int32_t count = table.Count();
        std::vector<Record> block;
        for (std::int32_t row = 0; row < count;) {
            const std::int32_t got = ReadBlock(table, row, block);
            for (std::int32_t i = 0; i < got; ++i) each(block[static_cast<std::size_t>(i)]);
            row += got;
        }
        table.Close();
        return count;
    }

    int month_, year_;
    TransferQuestions& ask_;
    tJmhzTransferItems& items_;
    PStr<5> lastNo_;
    std::string lastUpper_;
    long double grossSum_ = 0;
    // The old record as the merge reads it, the rows read so far.
    tRecordTable record_;
    std::optional<tRecordTable::ReadAhead> scan_;
    std::int32_t row_ = 0;
    std::vector<tCumulativeItem> read_;
    std::size_t at_ = 0, got_ = 0;  // the next of read_, the items in it
    // The merge: the last old item written (in read_, or kept in
    // beforeItem_ once read_ is read again) and the month's next item, with
    // their places in the order.
    tCumulativeOrder oldOrder_, monthOrder_;
    bool started_ = false, ended_ = false;
    const tCumulativeItem* before_ = nullptr;
    tCumulativeItem beforeItem_{};
    const tCumulativeItem* sorted_ = nullptr;
    std::uint64_t beforeKey_ = 0, sortedKey_ = 0;
    bool again_ = false;  // the month's lines are read the second time
    std::int64_t written_ = 0;
    // The open group: its item in the piece (or held back between pieces),
    // its first eight bytes and month, its items and their sum.
    bool open_ = false, held_ = false;
    char* group_ = nullptr;
    tCumulativeItem held_item_{};
    std::uint64_t groupRaw_ = 0;
    std::uint8_t groupMonth_ = 0;
    int groupItems_ = 0;
    long double groupSum_ = 0;
};

class DialogTransferQuestions : public TransferQuestions {
public:
    std::optional<std::string> Month(std::string_view month) override {
        if (!AskValues(20, 8, NoHelp, {"Číslo měsíce"_cp, std::string(month)}, "Zpracovat měsíc "_cp)) return std::nullopt;
        return DialogResults(1);
    }
    bool YesNo(std::string_view question) override { return AskYesNo(0, 0, question); }
};

TransferOutcome Stopped(TransferOutcome::Kind kind, std::string message) {
    TransferOutcome o;
    o.kind = kind;
    o.message = std::move(message);
    if (kind == TransferOutcome::Kind::Failed && !o.message.empty()) ShowMessage(o.message);
    return o;
}

}  // namespace

std::string CumulativeArchiveName(int year) { return "Mlnr" + Digits(year, 4) + ".dta"; }

SortParams CumulativeSortParams() {
    SortParams p;
    p.recordSize = sizeof(tCumulativeSortRecord);
    p.memoryBudget = kSortMemoryBudget;
    p.runLimit = static_cast<std::int32_t>(p.memoryBudget / p.recordSize);
    p.recordLimit = kSortRecordLimit;
    p.equalKeys = EqualKeys::FirstAddedFirst;
    return p;
}

void PutCumulativeOrderText(const tCumulativeItem& item, std::string_view upperPersonalNo, PStr<10>& order) {
    // The text as stored (its length, the characters, zeros after them)
    // made whole in place and copied at once: the transfer and the loads
    // make one for every item of the record.
    const int month = item.month, key = item.key;
    auto digit = [](int value) { return static_cast<std::uint64_t>('0' + value % 10); };
    if (upperPersonalNo.size() >= 5) {
        // The usual number of five characters: the bytes put together in
        // registers (not stored one by one and read back whole).
        const auto* no = reinterpret_cast<const unsigned char*>(upperPersonalNo.data());
        std::uint64_t head = 10;
        for (int i = 0; i < 5; ++i) head |= static_cast<std::uint64_t>(no[i]) << (8 * (i + 1));
        head |= digit(month / 10) << 48 | digit(month) << 56;
        const std::uint64_t tail = digit(key / 100) | digit(key / 10) << 8 | digit(key) << 16;
        static_assert(sizeof order == 11);
        std::memcpy(static_cast<void*>(&order), &head, 8);
        std::memcpy(reinterpret_cast<char*>(&order) + 8, &tail, 3);
        return;
    }
    char bytes[sizeof(PStr<10>)] = {};
    const std::size_t n = upperPersonalNo.size();
    bytes[0] = static_cast<char>(n + 5);
    for (std::size_t i = 0; i < n; ++i) bytes[1 + i] = upperPersonalNo[i];
    char* at = bytes + 1 + n;
    *at++ = static_cast<char>('0' + month / 10 % 10);
    *at++ = static_cast<char>('0' + month % 10);
    *at++ = static_cast<char>('0' + key / 100 % 10);
    *at++ = static_cast<char>('0' + key / 10 % 10);
    *at = static_cast<char>('0' + key % 10);
    static_assert(sizeof order == sizeof bytes);
    std::memcpy(static_cast<void*>(&order), bytes, sizeof bytes);
}

std::string CumulativeOrderText(const tCumulativeItem& item) {
    PStr<10> order;
    PutCumulativeOrderText(item, UpperCz(item.personalNo.view()), order);
    return order.str();
}

void tCumulativeOrder::Remember(const tCumulativeItem& item, std::uint64_t raw) {
    // A number of five characters gives an order text of ten: the number's
    // upper-cased bytes, then the month's two digits and the key's three,
    // which order as the month below 100 and the key below 1000 do. Others
    // keep 0: their texts decide.
    raw_ = raw;
    upper_ = 0;
    if (item.personalNo.size() != 5) return;
    for (const char c : UpperCz(item.personalNo.view())) upper_ = upper_ << 8 | static_cast<unsigned char>(c);
    upper_ |= std::uint64_t{1} << 40;  // a mark above the number's bytes: never 0
}

int tCumulativeOrder::CompareTexts(const tCumulativeItem& a, const tCumulativeItem& b) {
    const int c = CumulativeOrderText(a).compare(CumulativeOrderText(b));
    return c < 0 ? -1 : c > 0;
}

long double CumulativeAmount(long double amount) {
    return RoundCurr2(Curr::From(amount)).ToLongDouble();
}

bool KeyDroppedInYear(int key, int year) {
    if (year <= 2020) return false;
    return key == 201 || key == 202 || key == 311 || key == 314 || key == 315;
}

TransferQuestions& DialogQuestions() {
    static DialogTransferQuestions questions;
    return questions;
}

std::string FinishInterruptedTransfer() {
    // A transfer committed and stopped is carried out by its journal.
    if (!FinishJournals()) return "Nedokončený přenos do nárustu nelze dokončit ("_cp + DataPath("") + ")";
    return {};
}

std::string AntivirusQuestion(std::string_view mm, std::string_view yyyy) {
    return "Využijete za "_cp + std::string(mm) + "/" + std::string(yyyy) + " ANTIVIRUS C ?";
}

TransferOutcome AddMonthToCumulative(std::string_view monthText, std::string_view yearText, TransferQuestions& ask,
                                     const SortParams& sort) {
    using Kind = TransferOutcome::Kind;
    const int month = StrToIntLoose(monthText);
    const int year = StrToIntLoose(yearText);
    const std::string mm = Digits(month, 2), yyyy = Digits(year, 4);
    if (month < 1 || month > 12 || year < 1900)
        return Stopped(Kind::Failed, "Chybné období přenosu do nárustu "_cp + std::string(monthText) + "/" +
                                         std::string(yearText));

    // A transfer that was committed and stopped is completed first: its
    // month is then in the record.
    if (std::string failure = FinishInterruptedTransfer(); !failure.empty()) return Stopped(Kind::Failed, failure);
    Result<std::optional<Journal>> last = ReadJournal();
    if (!last) return Stopped(Kind::Failed, last.error());
    if (last.value() && last.value()->Period() >= year * 12 + month - 1) {
        const Journal& j = *last.value();
        Protocol("Přenos do nárustu za "_cp + mm + "/" + yyyy + " již proveden"_cp);
        ShowMessage("Poslední přenos do nárustu byl proveden za měsíc "_cp + Digits(j.month, 2) + "/" +
                    Digits(j.year, 4) + ". Měsíc "_cp + mm + "/" + yyyy + " se znovu nepřenáší."_cp);
        TransferOutcome o;
        o.kind = Kind::AlreadyDone;
        return o;
    }

    // Only the closing's month can be transferred: another month would mix
    // its lines into that month, and January would move the year away.
    for (;;) {
        std::optional<std::string> typed = ask.Month(mm);
        if (!typed) return Stopped(Kind::Refused, {});
        if (StrToIntLoose(*typed) == month) {
            Protocol("Měsíc "_cp + *typed);
            break;
        }
        ShowMessage("Do nárustu lze přenést jen zpracovávaný měsíc "_cp + mm + "/" + yyyy + ".");
    }

    TransferOutcome outcome;
    if (AntivirusMonth(month, year)) outcome.relief = !ask.YesNo(AntivirusQuestion(mm, yyyy));

    const std::string missingHead = "SEZNAM CHYBÉJÍCÍCH PROHLÁŠENÍ K DANI\r\n"_cp;
    if (int rc = WriteWholeFile(kMissingDeclarations, missingHead))
        return Stopped(Kind::Failed, RecordFileError(" Soub: ", kMissingDeclarations, rc));
    tJmhzTransferItems items;
    if (Status s = items.Begin(month, year); !s) return Stopped(Kind::Failed, s.error());

    // What an earlier transfer left before its commit is not the record.
    const std::string fresh = Host(kNewCumulativeFile);
    for (std::string_view left : {kNewCumulativeFile, kOldRecordLink, kEmptyBefore, kNewItemFile})
        os::RemoveFile(Host(left));
    tCumulativeTransfer transfer(month, year, ask, items);
    // The report items are whole once the month's lines are read: the
    // company's go in and the file is built beside its place then, on its
    // way to the disk while the record is merged. The commit's journal
    // makes it lasting before it is put in place.
    auto collect = [&](tSrtRecord& s) {
        transfer.CollectMonthItems(s);
        Status built = items.WriteCompanyItems();
        if (built) {
            if (int rc = WriteBuiltFile(kNewItemFile, items.Items().BytesView()))
                built = Status::Failed(RecordFileError(" Soub: ", DataPath(kNewItemFile), rc), rc);
        }
        if (!built) throw TransferStopped{Kind::Failed, built.error()};
    };
    SortResult r;
    try {
        bool merged = true;
        try {
            r = SortIntoFileByPieces(
                sort, collect, LessByText(0, 10), DataPath(kNewCumulativeFile),
                [&](tSrtRecord& s, std::string& out) { return transfer.FillMerged(s, out); });
        } catch (const RecordOutOfOrder&) {
            merged = false;
        }
        transfer.CloseRecord();
        if (!merged)
            r = SortIntoFileByPieces(
                sort, [&](tSrtRecord& s) { transfer.CollectAllItems(s); }, LessByText(0, 10),
                DataPath(kNewCumulativeFile), [&](tSrtRecord& s, std::string& out) { return transfer.FillMerged(s, out); });
    } catch (const TransferStopped& stop) {
        transfer.CloseRecord();
        os::RemoveFile(fresh);
        os::RemoveFile(Host(kNewItemFile));
        return Stopped(stop.kind, stop.message);
    }
    if (!r.ok()) {
        os::RemoveFile(fresh);
        os::RemoveFile(Host(kNewItemFile));
        return Stopped(Kind::Failed, r.message + " - přenos do nárustu se neprovedl, mlnar.dta je beze změny."_cp);
    }
    outcome.itemsSorted = transfer.Sorted();
    // The employees' report identifiers on the disk before the item file
    // can be put in place.
    Status built = items.StoreIdentifiers();
    if (built && !items.MissingDeclarations().empty()) {
        if (int rc = WriteWholeFile(kMissingDeclarations, missingHead + items.MissingDeclarations()))
            built = Status::Failed(RecordFileError(" Soub: ", kMissingDeclarations, rc), rc);
    }
    if (!built) {
        os::RemoveFile(fresh);
        os::RemoveFile(Host(kNewItemFile));
        return Stopped(Kind::Failed, built.error());
    }
    Announce(TransferStep::Identifiers);

    // The commit: from here on the transfer is completed, now or at the next
    // start.
    Journal j;
    j.year = year;
    j.month = month;
    j.archive = month == 1 && FileSizeRetry(DataPath(kCumulativeFile)) > 0;
    Announce(TransferStep::Journal);
    if (Status s = CommitTransfer(j, JmhzMonthFileName(year, month)); !s) {
        // Not committed: the old files are as they were.
        if (!os::Exists(fresh)) return Stopped(Kind::Failed, s.error());
        os::RemoveFile(fresh);
        return Stopped(Kind::Failed, s.error());
    }
    // The lines of a personal number the employee file does not hold are in
    // the record now, and the month's report has no data of that employee:
    // each such number is named, with its lines, in the protocol and to the
    // user.
    // The protocol's lines go in at once.
    // Each text is put together in place.
    const std::vector<tJmhzTransferItems::UnknownEmployee>& unknownEmployees = items.UnknownEmployees();
    std::vector<std::string> unknown(unknownEmployees.size());
    for (std::size_t i = 0; i < unknown.size(); ++i)
        unknown[i]
            .append(kProtocolIndent)
            .append("Nenalezeno osč : "_cpv)
            .append(unknownEmployees[i].personalNo)
            .append(", řádků ML: "_cpv)
            .append(std::to_string(unknownEmployees[i].lines));
    WriteProtocolLines(std::vector<std::string_view>(unknown.begin(), unknown.end()));
    std::string message;
    for (const tJmhzTransferItems::UnknownEmployee& u : unknownEmployees) {
        message.assign("Nenalezeno osč : "_cpv)
            .append(u.personalNo)
            .append(" - řádků ML přenesených do nárustu: "_cpv)
            .append(std::to_string(u.lines))
            .append(", v JMHZ bez údajů pracovníka."_cpv);
        ShowMessage(message);
    }
    return outcome;
}

}  // namespace zido
