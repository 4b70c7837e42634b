// A data file of fixed records with a hash index on a text key (tHashFile):
// all records of one key (the payments of one invoice) are found without
// reading the whole file. The suite's invoicing keeps the same two files,
// so their layout is the suite's:
//
// - <name>.dta: the records, numbered from 1; the key is a record's first
//   field, a length-prefixed text. A deleted record keeps its place with
//   its first byte (the key's length) 0.
// - <name>.dti: the index, slots of keyLength + 5 bytes; record 0 is the
//   header (slot count and used count, signed 32-bit, then zeros), records
//   1 .. slotCount the slots: a state byte (0 never used, 1 occupied,
//   2 deleted), the data record's number (signed 32-bit, kept in a deleted
//   slot for reuse) and the key.
//
//     tHashFile f;   // or an owner's class with its own IndexRecord
//     if (Status s = f.Open("DFU0001", 7, 84, 11); !s) ...
//     for (int n = f.Find(key, buf); n > 0; n = f.FindNext(buf)) ...
//     f.Add(key, record);
//     f.Close();
//
// Keys need not be unique: each record gets its own slot, probed in order
// from the home slot (Hash) around the table once at most: a search ends
// at a never-used slot or back at the home slot, so that a full table
// never gives a record twice.
//
// Between stations: the index is made or rebuilt under the write lock of
// <name>.dti, in memory, and put in its place whole; while open the object
// holds a read lock on <name>.dti. Every change (Add, AddIndex, Delete)
// happens under the update lock of the data file (services/records/
// RecordTable.h), which every station takes for its writes, with the header
// read again under it: two stations never take one slot or one record
// number. A write lock on <name>.dti itself would wait for every station
// that has the file open.
//
// An index too full is never grown while open: an addition that finds the
// table above 0.75 full still adds (kAddedOverfull), and one that finds no
// free slot still stores its record in the data file (kStoredUnindexed,
// not found until the rebuild). The next Open rebuilds such an index from
// the records at twice their number of slots, as it rebuilds a missing
// one, once no other station has the file open; the index file is never
// erased while stations may hold it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/files.h"
#include "services/common/Result.h"

namespace zido {

class tHashFile {
public:
    // What Add and AddIndex answer.
    static constexpr int kAdded = 1;
    static constexpr int kAddedOverfull = 0;     // added; the index is rebuilt at the next open
    static constexpr int kStoredUnindexed = -1;  // stored, not in the index until the next open rebuilds it
    static constexpr int kNotStored = -2;       // nothing written (the message tells why)

    tHashFile() = default;
    virtual ~tHashFile();
    tHashFile(const tHashFile&) = delete;
    tHashFile& operator=(const tHashFile&) = delete;

    // Opens <name>.dta and <name>.dti of the data folder (a name beginning
    // with '=' is a literal path without the extension): the index made, or
    // rebuilt from the records when it is missing, the data file made empty
    // when missing. A key is at most keyLength - 1 (at most 30) characters.
    Status Open(std::string_view name, int initialSlots, int recordSize, int keyLength);
    // Closes both files and lets go of the read lock.
    void Close();
    bool IsOpen() const { return index_.IsOpen(); }

    // The home slot of a key (its characters, without the length byte) in a
    // table of slotCount slots.
    static int HashOf(std::string_view key, int slotCount);
    int Hash(std::string_view key) const { return HashOf(key, slot_count_); }

    // The first record of the key in probe order, read into buffer
    // (recordSize bytes): its number, or -1.
    int Find(std::string_view key, std::span<char> buffer);
    // The next record of the key searched last, or -1.
    int FindNext(std::span<char> buffer);
    // Adds the record under the key: kAdded, kAddedOverfull,
    // kStoredUnindexed or kNotStored.
    int Add(std::string_view key, std::span<const char> record);
    // Indexes data record n (already in the data file) under the key; the
    // same answers, the data file untouched.
    int AddIndex(std::string_view key, int n);
    // Deletes the record the last Find or FindNext gave: its slot marked
    // deleted, buffer (that record) written back with its first byte 0.
    Status Delete(std::span<char> buffer);
    // Record n (from 1); 0 or the error code.
    int ReadData(std::span<char> buffer, int n);
    int WriteData(std::span<const char> buffer, int n);
    // Records in the data file now.
    int DataCount() const;

    int SlotCount() const { return slot_count_; }
    int UsedCount() const { return used_count_; }
    int KeyLength() const { return key_length_; }
    int RecordSize() const { return record_size_; }
    const std::string& IndexPath() const { return index_path_; }
    const std::string& DataFilePath() const { return data_path_; }

protected:
    // Puts data record n into the index while it is rebuilt (through
    // AddIndex); negative when that is impossible. The base takes the
    // record's first field as its key and passes a record with an empty key
    // (a deleted one) with 0.
    virtual int IndexRecord(int n);
    // The rebuild of the index: position 0 of maximum at its start, then
    // each record before it is indexed, and Done at the end.
    virtual void RebuildProgress(int maximum, int position);
    virtual void RebuildDone();

private:
    // The slot states.
    static constexpr char kEmpty = 0, kOccupied = 1, kDeleted = 2;

    std::string KeyBytes(std::string_view key) const;
    int SlotSize() const { return key_length_ + 5; }
    bool ReadSlot(int slot, std::string& bytes);
    bool WriteSlot(int slot, const std::string& bytes);
    bool ReadHeader();
    bool WriteHeader();
    // Under the update lock: the index open is the one at its path (another
    // station's rebuild reopened), its header read again; false when the
    // index is gone (erased for a rebuild).
    bool CurrentIndex();
    // Probes for a free slot (state 0 or 2) from the key's home slot: its
    // number, or -1 after the second wrap.
    int FreeSlot(std::string_view keyBytes);
    // The load check of an addition: kAdded, kAddedOverfull, or
    // kStoredUnindexed when the table is full.
    int LoadResult() const;
    // An addition found the table too full (a rebuild in memory stops).
    void DropIndex();
    // The index at its path is above 0.75 full.
    bool OverfullIndex();
    int AddIndexSlot(std::string_view key, int n);
    int Append(std::span<const char> record);
    Status BuildIndex(int slots, bool& again);

    int key_length_ = 0, record_size_ = 0, requested_slots_ = 0;
    int slot_count_ = 0, used_count_ = 0;
    int current_slot_ = -1;
    int probed_ = 0;  // slots the search has looked at, from its Find on
    std::string searched_;  // the key bytes of the last Find
    bool grow_ = false;
    bool index_locked_ = false;
    // The index being built in memory (header and slots), while rebuilding.
    std::string* building_ = nullptr;
    std::string index_path_, data_path_, update_lock_;
    os::File index_, data_;
};

}  // namespace zido
