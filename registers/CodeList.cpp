// The resident code-list windows: opening once, the key search, and the
// closing with its maintenance sort.
#include "registers/CodeList.h"

#include "services/common/dates.h"
#include "services/common/filesort.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/sort.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "ui/dialogs/Blik.h"

namespace zido {

std::string ChangeDateToday() { return SwapDate6(DateWithoutDots(TodayText())); }

std::string TfCodeList::FieldCaption(std::string_view text) { return PadText(text, 'L', ' ', 12); }

TfCodeList::TfCodeList(std::string name, int codeList, std::size_t keyWidth)
    : TfSoub(std::move(name)), code_list_(codeList), key_width_(keyWidth) {}

bool TfCodeList::BeginOpen() {
    if (LookupState(code_list_) == 1) return false;
    SetLookupState(code_list_, 1);
    SetLookupWindowFinish(code_list_, [this] { Finish(); });
    found_row_ = -1;
    return true;
}

void TfCodeList::EndOpen() {
    EditAllowed = false;
    NewAllowed = false;
    DeleteAllowed = false;
}

void TfCodeList::RecordKey(int row, std::string& key) {
    if (row < 1 || row > RowCount) return;
    ReadForKey(row);
    key = BufferKey();
}

int TfCodeList::SearchKey(std::string_view key) {
    found_row_ = BinarySearchCb(key, 1, RowCount, [this](std::int32_t row) {
        std::string k;
        RecordKey(row, k);
        return k;
    }, 0);
    return found_row_;
}

void TfCodeList::Finish() {
    if (LookupState(code_list_) != -1) return;
    if (RowCount > 0) {
        ReadRecord(1);
        if (IsBlankKey(BufferKey()) && WhoHoldsFile(FilePath()).empty()) SortFile();
    }
    TfSoub::Finish();
}

void TfCodeList::SortFile() {
    // The file is rewritten: no other station may open it meanwhile. The
    // station's own read lock does not stand in the way.
    const LockResult lock = LockDataFile(FilePath(), "W");
    if (lock == LockResult::GaveUp) return;
    // Records that other stations appended since the list was opened are
    // counted, so that the sorted file keeps them.
    ReopenFile();
    const std::string message = SortMessage();
    if (!message.empty()) FlashMessage(message);
    // The flash window and the lock go however the sort ends.
    struct Done {
        const std::string& path;
        bool locked, flashed;
        ~Done() {
            if (flashed) FlashClose();
            if (locked) UnlockDataFile(path);
        }
    } done{FilePath(), lock == LockResult::Granted, !message.empty()};
    SortParams params;
    params.recordSize = RecordSize();
    const std::span<char> buffer = RecordBuffer();
    // A record that cannot be read ends the sort before anything is
    // written: the file would otherwise lose it.
    struct ReadFailed {
        int code;
    };
    try {
        const SortResult sorted = SortIntoFile(
            params,
            [&](tSrtRecord& sort) {
                for (int row = 1; row <= RowCount && !sort.Failed(); ++row) {
                    if (int rc = ReadBlock(RowToRecord(row), buffer)) throw ReadFailed{rc};
                    if (!IsBlankKey(BufferKey())) sort.Add(buffer.data());
                }
            },
            LessByText(0, key_width_), FilePath(),
            [&](const char* record, std::string& out) {
                std::string r(record, buffer.size());
                SortedRecord(r);
                out += r;
            });
        // The window goes on with the new file (a failed sort leaves the
        // file as it was and says nothing).
        if (sorted.ok()) ReopenFile();
    } catch (const ReadFailed& failed) {
        ShowMessage(FileError(" cte soubor: ", FileName, failed.code));
    }
}

}  // namespace zido
