// The hashed-index data file.
#include "services/records/HashFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"

namespace zido {

namespace {

// Running sums above this are reduced as they grow. The value takes part in choosing home slots,
// so changing it would stop existing index files from matching their keys.
constexpr std::int64_t kHashLimit = 1000000;
constexpr int kMaxKeyChars = 30;

// memcpy is used because record numbers sit at offset 1 of a slot, which is not aligned for a
// 32-bit integer. The bytes are in the machine's own order, and the caller must leave four bytes
// from the offset.
void PutInt(std::string& bytes, std::size_t at, std::int32_t v) { std::memcpy(bytes.data() + at, &v, sizeof v); }
std::int32_t GetInt(const std::string& bytes, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

// The path of a name: '=' before a literal path, else the data folder's.
std::string HashFilePath(std::string_view name, std::string_view extension) {
    // The extension is joined first, so "=C:/x" with ".dta" gives "C:/x.dta", while "x" gives
    // DataPath("x.dta").
    const std::string file = std::string(name) + std::string(extension);
    return !file.empty() && file.front() == '=' ? file.substr(1) : DataPath(file);
}

Status FileFailure(std::string_view doing, std::string_view path, int code) {
    return Status::Failed("Chyba "_cp + std::to_string(code) + " při "_cp + std::string(doing) + " souboru "_cp +
                              std::string(path),
                          code);
}

}  // namespace

tHashFile::~tHashFile() { Close(); }

// Each character is weighted by its 1-based position: the power of ten cycles by five and odd
// positions count threefold. "AB" gives 65*10*3 + 66*100*1 = 8550, which is slot 50 of 100. A
// single character is its own code, and an empty key gives slot 0. Bytes are taken as unsigned so
// that characters above 127 can't make the slot negative.
int tHashFile::HashOf(std::string_view key, int slotCount) {
    static constexpr std::int64_t kWeight[5] = {1, 10, 100, 1000, 10000};
    static constexpr std::int64_t kParity[2] = {1, 3};
    std::int64_t h = 0;
    if (key.size() == 1) {
        h = static_cast<unsigned char>(key[0]);
    } else {
        for (std::size_t i = 1; i <= key.size(); ++i) {
            h += static_cast<unsigned char>(key[i - 1]) * kWeight[i % 5] * kParity[i % 2];
            if (h > kHashLimit) h %= kHashLimit;
        }
    }
    return slotCount > 0 ? static_cast<int>(h % slotCount) : 0;
}

// Builds the key as slots store it: a length byte, then the characters, padded with zeros to
// key_length_. Longer keys are cut to key_length_ - 1 characters, so keys that differ only after
// that point compare as equal.
std::string tHashFile::KeyBytes(std::string_view key) const {
    const std::size_t chars = std::min<std::size_t>(key.size(), static_cast<std::size_t>(key_length_ - 1));
    std::string bytes(static_cast<std::size_t>(key_length_), '\0');
    bytes[0] = static_cast<char>(chars);
    std::memcpy(bytes.data() + 1, key.data(), chars);
    return bytes;
}

// ---------------------------------------------------------------------------
// The index file (or the index built in memory).

bool tHashFile::ReadSlot(int slot, std::string& bytes) {
    // Slot -1 is the header, hence the + 1: slot s lies at record s + 1. During a build the slots
    // come from the table in memory, otherwise from the index file, so the callers work the same
    // way on both.
    const std::size_t size = static_cast<std::size_t>(SlotSize());
    bytes.assign(size, '\0');
    if (building_) {
        const std::size_t at = static_cast<std::size_t>(slot + 1) * size;
        if (at + size > building_->size()) return false;
        std::memcpy(bytes.data(), building_->data() + at, size);
        return true;
    }
    return index_.ReadRecord(slot + 1, bytes.data(), size) == 0;
}

bool tHashFile::WriteSlot(int slot, const std::string& bytes) {
    const std::size_t size = static_cast<std::size_t>(SlotSize());
    if (building_) {
        // There is no bounds check here, unlike in ReadSlot, so the slot must lie between -1 and
        // the last slot of the table being built.
        std::memcpy(building_->data() + static_cast<std::size_t>(slot + 1) * size, bytes.data(), size);
        return true;
    }
    return index_.WriteRecord(slot + 1, bytes.data(), size) == 0;
}

bool tHashFile::ReadHeader() {
    std::string bytes;
    if (!ReadSlot(-1, bytes)) return false;
    // The header holds the slot count in bytes 0 to 3 and the used count in bytes 4 to 7. A count
    // of zero or less is refused, since probing needs at least one slot.
    slot_count_ = GetInt(bytes, 0);
    used_count_ = GetInt(bytes, 4);
    return slot_count_ > 0;
}

bool tHashFile::WriteHeader() {
    std::string bytes(static_cast<std::size_t>(SlotSize()), '\0');
    PutInt(bytes, 0, slot_count_);
    PutInt(bytes, 4, used_count_);
    return WriteSlot(-1, bytes);
}

// Makes sure index_ is the file now at index_path_ and rereads the counts, which other stations
// change. Add, AddIndex and Delete call it under the update lock before they touch used_count_;
// otherwise WriteHeader would put back an outdated count. A table being built belongs to this
// object alone and needs no check.
bool tHashFile::CurrentIndex() {
    if (building_) return true;
    bool same = false;
    std::int64_t size = 0;
    if (index_.StillAtPath(same, size) != 0) return false;
    if (!same) {
        // Another station rebuilt it, or it was erased for a rebuild: the
        // old one then stays open for the searches until the next open.
        os::File now;
        if (now.Open(HostPath(index_path_), os::OpenMode::ReadWrite) != 0) return false;
        index_ = std::move(now);
    }
    return ReadHeader();
}

void tHashFile::DropIndex() {
    // The header tells the next open to rebuild (OverfullIndex); a rebuild
    // stops at once.
    if (building_) grow_ = true;
}

// ---------------------------------------------------------------------------
// Open and the rebuild.

Status tHashFile::BuildIndex(int slots, bool& again) {
    // Makes one attempt at indexing all records into a table in memory. When the table proves too
    // small, it sets again and raises requested_slots_, and the caller repeats the call. The file
    // at index_path_ is written only after a complete pass, so an abandoned attempt leaves it
    // untouched.
    again = false;
    std::string table(static_cast<std::size_t>(slots + 1) * static_cast<std::size_t>(SlotSize()), '\0');
    // building_ points at a local string, so it must be null again before every return; ReadSlot
    // and WriteSlot would otherwise use freed memory.
    building_ = &table;
    slot_count_ = slots;
    used_count_ = 0;
    WriteHeader();
    grow_ = false;
    Status result;
    std::int64_t dataSize = FileSizeRetry(data_path_);
    if (dataSize > 2) {
        if (int rc = data_.Open(HostPath(data_path_), os::OpenMode::Read)) {
            building_ = nullptr;
            return FileFailure("otevření"_cp, data_path_, rc);
        }
        const int count = DataCount();
        RebuildProgress(count, 0);
        for (int n = 1; n <= count; ++n) {
            RebuildProgress(count, n);
            // grow_ is set by DropIndex inside AddIndexSlot. With 100 slots and 90 records, the
            // 77th indexed record finds 76 slots used, which is above 0.75, so the pass stops and
            // asks for 180 slots. There the load ends at 0.5 at most.
            if (IndexRecord(n) < 0 || grow_) {
                again = true;
                requested_slots_ = std::max(2 * count, 1);
                break;
            }
        }
        RebuildDone();
        data_.Close();
    }
    building_ = nullptr;
    grow_ = false;
    if (again) return {};
    if (int rc = WriteWholeFile(index_path_, table)) result = FileFailure("zápisu"_cp, index_path_, rc);
    return result;
}

bool tHashFile::OverfullIndex() {
    os::File index;
    if (index.Open(HostPath(index_path_), os::OpenMode::Read) != 0) return false;
    std::string header(static_cast<std::size_t>(SlotSize()), '\0');
    if (index.ReadRecord(0, header.data(), header.size()) != 0) return false;
    const std::int64_t slots = GetInt(header, 0), used = GetInt(header, 4);
    // The integer form of used / slots > 0.75: of 100 slots, 75 used gives 300 > 300 and is still
    // fine, 76 gives 304 > 300 and is overfull. The 64-bit values keep the products from
    // overflowing.
    return slots > 0 && used * 4 > slots * 3;
}

Status tHashFile::Open(std::string_view name, int initialSlots, int recordSize, int keyLength) {
    Close();
    // The length includes the length byte, so a key has between 1 and kMaxKeyChars characters.
    // These sizes are set before any index access, because KeyBytes and the record reads of a
    // rebuild depend on them.
    key_length_ = std::clamp(keyLength, 2, kMaxKeyChars + 1);
    record_size_ = recordSize;
    requested_slots_ = std::max(initialSlots, 1);
    data_path_ = HashFilePath(name, ".dta");
    index_path_ = HashFilePath(name, ".dti");
    update_lock_ = UpdateLockName(data_path_);
    // A missing index is made (and the records indexed) under its write
    // lock; another station that made it meanwhile is taken as it is.
    while (FileSizeRetry(index_path_) < 0) {
        ScopedDataLock lock(index_path_, "W");
        // Checked again under the lock, as another station may have finished the index while this
        // one waited.
        if (FileSizeRetry(index_path_) >= 0) break;
        bool again = false;
        if (Status s = BuildIndex(requested_slots_, again); !s) return s;
        // When the table was too small, no file was written, so the loop condition still holds and
        // the next pass uses the raised requested_slots_.
        if (!again) break;
    }
    // An index filled above 0.75 by the additions is rebuilt at twice as
    // many slots as records, once no other station has it open; a station
    // that chose not to wait keeps it as it is.
    if (OverfullIndex()) {
        ScopedDataLock lock(index_path_, "W");
        // The second OverfullIndex call, now under the lock, avoids repeating a rebuild that
        // another station has just completed.
        if (lock.Granted() && OverfullIndex()) {
            os::File data;
            std::int64_t count = 0;
            if (data.Open(HostPath(data_path_), os::OpenMode::Read) == 0)
                data.RecordCount(static_cast<std::size_t>(record_size_), count);
            data.Close();
            // Never goes below the size asked for: with 1000 initial slots, 600 records give 1200
            // slots, but 400 records keep 1000.
            requested_slots_ = static_cast<int>(std::max<std::int64_t>(2 * count, requested_slots_));
            for (bool again = true; again;)
                if (Status s = BuildIndex(requested_slots_, again); !s) return s;
        }
    }
    if (FileSizeRetry(data_path_) < 0) {
        os::File made;
        const int rc = made.Open(HostPath(data_path_), os::OpenMode::CreateNew);
        // An existing file is no failure here: another station created it between the size check
        // and this call.
        if (rc != 0 && rc != os::kErrFileExists) return FileFailure("založení"_cp, data_path_, rc);
    }
    // This lock is held for as long as the file is open. The result is kept so that Close releases
    // the lock only if it was granted.
    index_locked_ = LockDataFile(index_path_, "") == LockResult::Granted;
    if (int rc = index_.Open(HostPath(index_path_), os::OpenMode::ReadWrite)) {
        Close();
        return FileFailure("otevření"_cp, index_path_, rc);
    }
    if (!ReadHeader()) {
        const std::string path = index_path_;
        Close();
        return Status::Failed("Soubor "_cp + path + " je poškozen (chybná hlavička indexu)."_cp);
    }
    if (int rc = data_.Open(HostPath(data_path_), os::OpenMode::ReadWrite)) {
        Close();
        return FileFailure("otevření"_cp, data_path_, rc);
    }
    current_slot_ = -1;
    return {};
}

// May be called repeatedly: Open calls it first and on its failure paths, and the destructor calls
// it again. Clearing index_locked_ prevents a second unlock. The paths are kept, so Open can still
// name the file in its error afterwards.
void tHashFile::Close() {
    index_.Close();
    data_.Close();
    if (index_locked_) UnlockDataFile(index_path_);
    index_locked_ = false;
    current_slot_ = -1;
}

// ---------------------------------------------------------------------------
// Finding.

int tHashFile::Find(std::string_view key, std::span<char> buffer) {
    if (!IsOpen()) return -1;
    // A search sees the index another station put in place since.
    bool same = true;
    std::int64_t size = 0;
    if (index_.StillAtPath(same, size) == 0 && !same) CurrentIndex();
    searched_ = KeyBytes(key);
    // One before the home slot, because FindNext starts at current_slot_ + 1. The index is
    // refreshed first, since a rebuilt one may have a different slot count.
    current_slot_ = Hash(key) - 1;
    probed_ = 0;
    return FindNext(buffer);
}

// Continues the search begun by Find and returns the 1-based number of the next record with that
// key, or -1. Calling it repeatedly walks through duplicates; probed_ counts across those calls
// and Find resets it. With 10 slots and home slot 8, the order is 8, 9, 0, 1 and so on.
int tHashFile::FindNext(std::span<char> buffer) {
    if (!IsOpen() || searched_.empty() || slot_count_ < 1) return -1;
    const std::size_t chars = static_cast<unsigned char>(searched_[0]);
    // One circle of the table from the home slot at most: a table without
    // an empty slot would otherwise give the records of the key again.
    std::string slot;
    for (int s = current_slot_ + 1;; ++s) {
        if (s >= slot_count_) s = 0;
        if (++probed_ > slot_count_) return -1;
        // An empty slot ends the search, because FreeSlot would have used it before any later one.
        // A deleted slot is only stepped over, since records of the key may lie behind it.
        if (!ReadSlot(s, slot) || slot[0] == kEmpty) return -1;
        // Slot layout: state in byte 0, record number in bytes 1 to 4, key length in byte 5,
        // characters from byte 6. Comparing the length first keeps "AB" from matching "ABC".
        if (slot[0] != kOccupied || static_cast<unsigned char>(slot[5]) != chars ||
            std::memcmp(slot.data() + 6, searched_.data() + 1, chars) != 0)
            continue;
        // Remembered for the next FindNext and for Delete, which takes the record number from this
        // slot.
        current_slot_ = s;
        const int n = GetInt(slot, 1);
        if (ReadData(buffer, n) != 0) return -1;
        return n;
    }
}

// ---------------------------------------------------------------------------
// Adding and deleting.

int tHashFile::FreeSlot(std::string_view keyBytes) {
    std::string slot;
    const std::string_view chars = keyBytes.substr(1, static_cast<unsigned char>(keyBytes[0]));
    int s = Hash(chars);
    for (int probed = 0; probed < slot_count_; ++probed, ++s) {
        if (s >= slot_count_) s = 0;
        if (!ReadSlot(s, slot)) return -1;
        if (slot[0] != kOccupied) return s;
    }
    return -1;
}

int tHashFile::LoadResult() const {
    // Judges the load before the new entry is counted. With 100 slots, 75 used still gives kAdded,
    // 76 gives kAddedOverfull, and 100 gives kStoredUnindexed.
    if (used_count_ >= slot_count_) return kStoredUnindexed;
    return static_cast<double>(used_count_) / slot_count_ > 0.75 ? kAddedOverfull : kAdded;
}

int tHashFile::Append(std::span<const char> record) {
    const int n = DataCount() + 1;
    return WriteData(record, n) == 0 ? n : -1;
}

// Stores the record and enters its key in the index, all under the update lock so that two
// stations can't pick the same slot or record number. If the index can't take the key, the record
// is still stored and kStoredUnindexed tells the caller that searches won't find it yet.
int tHashFile::Add(std::string_view key, std::span<const char> record) {
    if (!IsOpen() || static_cast<int>(record.size()) < record_size_) return kNotStored;
    ScopedDataLock lock(update_lock_, "W");
    if (!CurrentIndex()) {
        // The index was erased for a rebuild: the record waits for it.
        return Append(record) > 0 ? kStoredUnindexed : kNotStored;
    }
    int result = LoadResult();
    const std::string keyBytes = KeyBytes(key);
    const int s = result == kStoredUnindexed ? -1 : FreeSlot(keyBytes);
    if (s < 0) {
        if (Append(record) < 0) return kNotStored;
        DropIndex();
        return kStoredUnindexed;
    }
    std::string slot;
    ReadSlot(s, slot);
    int n = 0;
    if (slot[0] == kDeleted) {
        // The deleted record's place, when it is still deleted.
        std::string old(static_cast<std::size_t>(record_size_), '\0');
        const int reused = GetInt(slot, 1);
        // Delete leaves the record number in the slot and zeroes the record's first byte. Only if
        // that byte is still zero is the place reused; otherwise the new record goes to the end,
        // so a live record isn't overwritten.
        if (reused >= 1 && ReadData(old, reused) == 0 && old[0] == 0) n = reused;
    }
    if (n == 0) n = DataCount() + 1;
    // The data is written before the slot, so an interruption between the two leaves an unindexed
    // record rather than an index entry pointing at the wrong data.
    if (WriteData(record, n) != 0) return kNotStored;
    slot.assign(static_cast<std::size_t>(SlotSize()), '\0');
    slot[0] = kOccupied;
    PutInt(slot, 1, n);
    std::memcpy(slot.data() + 5, keyBytes.data(), keyBytes.size());
    ++used_count_;
    if (!WriteSlot(s, slot) || !WriteHeader()) {
        DropIndex();
        return kStoredUnindexed;
    }
    if (result == kAddedOverfull) DropIndex();
    return result;
}

// Enters a key for a record that already has number n, without touching the data file. It takes no
// lock itself; AddIndex holds the update lock, except during a build, where the table is private
// to this object.
int tHashFile::AddIndexSlot(std::string_view key, int n) {
    int result = LoadResult();
    if (result == kStoredUnindexed) {
        DropIndex();
        return result;
    }
    const std::string keyBytes = KeyBytes(key);
    const int s = FreeSlot(keyBytes);
    if (s < 0) {
        DropIndex();
        return kStoredUnindexed;
    }
    std::string slot(static_cast<std::size_t>(SlotSize()), '\0');
    slot[0] = kOccupied;
    PutInt(slot, 1, n);
    std::memcpy(slot.data() + 5, keyBytes.data(), keyBytes.size());
    ++used_count_;
    if (!WriteSlot(s, slot) || !WriteHeader()) return kNotStored;
    if (result == kAddedOverfull) DropIndex();
    return result;
}

int tHashFile::AddIndex(std::string_view key, int n) {
    if (building_) return AddIndexSlot(key, n);
    if (!IsOpen()) return kNotStored;
    ScopedDataLock lock(update_lock_, "W");
    if (!CurrentIndex()) return kStoredUnindexed;
    return AddIndexSlot(key, n);
}

Status tHashFile::Delete(std::span<char> buffer) {
    // Needs a current slot from an earlier search, and a buffer with the whole record, since the
    // buffer is written back below.
    if (!IsOpen() || current_slot_ < 0 || buffer.empty()) return Status::Failed("");
    ScopedDataLock lock(update_lock_, "W");
    std::string slot;
    if (!ReadSlot(current_slot_, slot)) return Status::Failed("");
    // The number must be read before CurrentIndex, which may replace index_ with a rebuilt file
    // where this slot holds another record.
    const int n = GetInt(slot, 1);
    if (CurrentIndex()) {
        // The slot of that record in the index there now (another
        // station's rebuild may have moved it).
        int s = current_slot_;
        std::string found;
        if (!ReadSlot(s, found) || found[0] != kOccupied || GetInt(found, 1) != n) {
            s = -1;
            // Slots are placed by key, not by record number, so finding the number again takes a
            // scan of the whole table.
            for (int i = 0; i < slot_count_ && s < 0; ++i)
                if (ReadSlot(i, found) && found[0] == kOccupied && GetInt(found, 1) == n) s = i;
        }
        if (s >= 0) {
            // Marked deleted rather than empty, because an empty slot would end the searches for
            // keys that were placed further along. The record number stays in the slot for Add to
            // reuse.
            found[0] = kDeleted;
            --used_count_;
            WriteSlot(s, found);
            WriteHeader();
        }
    }
    // A zero first byte marks the record itself as deleted: IndexRecord skips it in a rebuild, and
    // Add checks it before reusing the place. The caller's buffer is changed too.
    buffer[0] = 0;
    if (int rc = WriteData(buffer, n)) return FileFailure("zápisu"_cp, data_path_, rc);
    return {};
}

// ---------------------------------------------------------------------------
// The data file.

int tHashFile::ReadData(std::span<char> buffer, int n) {
    // Record numbers start at 1 while the file's positions start at 0, so record 1 is read from
    // position 0. The result is 0 on success, otherwise an error code.
    if (static_cast<int>(buffer.size()) < record_size_ || n < 1) return os::kErrInvalidData;
    return data_.ReadRecord(n - 1, buffer.data(), static_cast<std::size_t>(record_size_));
}

int tHashFile::WriteData(std::span<const char> buffer, int n) {
    if (static_cast<int>(buffer.size()) < record_size_ || n < 1) return os::kErrInvalidData;
    return data_.WriteRecord(n - 1, buffer.data(), static_cast<std::size_t>(record_size_));
}

int tHashFile::DataCount() const {
    std::int64_t count = 0;
    if (!data_.IsOpen() || data_.RecordCount(static_cast<std::size_t>(record_size_), count) != 0) return 0;
    return static_cast<int>(count);
}

// Takes the key from the record's own start, a length byte followed by the characters: 3 and then
// "ABC" gives the key "ABC". A length of zero means a deleted record or one without a key; it
// returns 0, so a rebuild passes over it without stopping.
int tHashFile::IndexRecord(int n) {
    std::string record(static_cast<std::size_t>(record_size_), '\0');
    if (ReadData(record, n) != 0) return -1;
    const std::size_t chars = std::min<std::size_t>(static_cast<unsigned char>(record[0]), kMaxKeyChars);
    if (chars == 0) return 0;
    return AddIndex(std::string_view(record).substr(1, chars), n);
}

// Does nothing here. BuildIndex calls it with the record count and 0 before the first record, then
// with each record number, and calls RebuildDone even when the pass is cut short.
void tHashFile::RebuildProgress(int, int) {}
void tHashFile::RebuildDone() {}

}  // namespace zido
