// The code-list windows: opening from the declaration, the key search, the
// maintenance and the closing with its sort.
#include "registers/CodeList.h"

#include <algorithm>
#include <cstring>

#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/fieldlists.h"
#include "services/common/fileops.h"
#include "services/common/reports.h"
#include "services/common/filesort.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/sort.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/common/wholerecords.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

std::string ChangeDateToday() { return SwapDate6(DateWithoutDots(TodayText())); }

std::string ReportHeadingText() { return UpperCz(JobGet("MONPAR")).substr(0, 24); }

namespace {

// The key of a file's counter of appended records in "master.job": the
// name before its '.', upper-cased, 8 characters at most.
std::string CounterKeyOf(std::string_view file) {
    return UpperCz(file.substr(0, file.find('.'))).substr(0, 8);
}

}  // namespace

TfCodeList::TfCodeList(const CodeListDeclaration& declaration)
    : TfSoub(std::string(declaration.windowName)),
      decl_(declaration),
      key_width_(declaration.fields.empty() || declaration.key == CodeListKey::Position
                     ? 0
                     : static_cast<std::size_t>(declaration.fields[0].Width())) {
    SetCaption(std::string(decl_.windowCaption));
}

void TfCodeList::OpenList() {
    if (Resident()) {
        if (LookupState(decl_.number) == 1) return;
        SetLookupState(decl_.number, 1);
        RegisterLookup(decl_.number, [this] { Finish(); });
    }
    found_row_ = -1;
    changed_since_open_ = false;
    if (!decl_.olderFieldList.empty() && decl_.folder == CodeListFolder::Data &&
        FileSizeRetry(DataPath(decl_.file)) > 0 && FileSizeRetry(ProgPath(decl_.olderFieldList)) >= 2 &&
        FileSizeRetry(ProgPath(decl_.fieldList)) >= 2)
        ConvertByPol(decl_.file, "", ProgPath(decl_.olderFieldList), ProgPath(decl_.fieldList));
    DeclareFields(decl_.fields);
    if (decl_.captionWidth > 0)
        for (int i = 1; i <= FieldCount; ++i) Fields[i].Label = PadText(Fields[i].Label, 'L', ' ', decl_.captionWidth);
    if (!decl_.columnTitles.empty()) {
        ColumnCount = static_cast<int>(decl_.columnTitles.size());
        ColumnTitles.assign(decl_.columnTitles.size() + 1, std::string());
        for (std::size_t i = 0; i < decl_.columnTitles.size(); ++i) ColumnTitles[i + 1] = std::string(decl_.columnTitles[i]);
        TitlesGiven = true;
    }
    if (decl_.changeDateField > 0) SetFieldInitial(decl_.changeDateField, ChangeDateToday());
    const std::string progFile = decl_.folder == CodeListFolder::Program ? ProgPath(decl_.file) : std::string();
    program_file_missing_ = !progFile.empty() && FileSizeRetry(progFile) < 0;
    SoubSetup setup{
        .file = progFile.empty() ? std::string(decl_.file) : program_file_missing_ ? std::string() : "=" + progFile,
        .listCaption = std::string(decl_.listCaption),
        .listKeyLine = std::string(decl_.listKeyLine),
        .editCaption = std::string(decl_.editCaption),
        .editKeyLine = std::string(decl_.editKeyLine),
        .list = decl_.list,
        .edit = decl_.edit,
        .listColour = decl_.listColour,
        .listFontColour = decl_.listFontColour,
        .editColour = decl_.editColour,
        .editFontColour = decl_.editFontColour,
        .startRow = decl_.startRow,
        .orderFiles = decl_.orderFiles,
        .counter = decl_.counter
    };
    BeforeSetup(setup);
    Setup(std::move(setup));
    if (!decl_.listing.item.empty()) {
        if (forms::MenuItem* item = PopupMenu1.Find(decl_.listing.item)) {
            item->SetCaption("Opis");
            item->SetVisible(true);
            item->OnClick([this] { PrintList(); });
        }
    }
    if (Maintained() || decl_.edits == CodeListEdits::InPlace || decl_.key == CodeListKey::Position) {
        // The template of new and deleted records: the initial values packed.
        PackFields();
        const std::span<char> record = RecordBuffer();
        template_.assign(record.begin(), record.end());
    } else if (decl_.edits == CodeListEdits::LookUpOnly) {
        EditAllowed = false;
        NewAllowed = false;
        DeleteAllowed = false;
    }
    if (program_file_missing_) {
        TellProgramFileMissing();
        EditAllowed = false;
        NewAllowed = false;
        DeleteAllowed = false;
    }
}

bool TfCodeList::TellProgramFileMissing() const {
    if (!program_file_missing_) return false;
    ShowMessage("Soubor "_cp + ProgPath(decl_.file) + " ve složce programu není, seznam je prázdný."_cp);
    return true;
}

std::string TfCodeList::KeyOf(std::span<const char> record) const {
    if (record.empty() || key_width_ == 0) return {};
    const std::size_t n = std::min<std::size_t>({static_cast<unsigned char>(record[0]), key_width_, record.size() - 1});
    std::string key(record.data() + 1, n);
    return decl_.keyCase == CodeListKeyCase::Upper ? UpperCz(key) : key;
}

void TfCodeList::FormatRow() {
    TfSoub::FormatRow();
    if (decl_.columnFields.empty()) return;
    const std::vector<std::string> texts = ColumnTexts;
    ColumnTexts.assign(decl_.columnFields.size() + 1, std::string());
    for (std::size_t i = 0; i < decl_.columnFields.size(); ++i) {
        const auto field = static_cast<std::size_t>(decl_.columnFields[i]);
        if (field < texts.size()) ColumnTexts[i + 1] = texts[field];
    }
}

bool TfCodeList::LeftOutBySort(std::span<const char> record) const {
    switch (decl_.deletion) {
        case CodeListDeletion::BlankKey:
            return IsBlankKey(KeyOf(record));
        case CodeListDeletion::MarkedField: {
            const std::size_t at = FieldOffset(decl_.fields, static_cast<std::size_t>(decl_.deleteField - 1));
            if (at >= record.size()) return false;
            const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(record[at]), record.size() - at - 1);
            return std::string_view(record.data() + at + 1, n).starts_with(decl_.deleteMark);
        }
    }
    return false;
}

std::string TfCodeList::AppendCounterKey() const { return CounterKeyOf(decl_.file); }

std::string TfCodeList::BufferKey() const { return KeyOf(RecordBuffer()); }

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

bool TfCodeList::SortDue() {
    if (!Maintained()) return false;
    if (AppendedTail()) {
        ReopenFile();
        if (changed_since_open_ || GetCounterValue() > 0 || GetSortedRows() < RowCount) return true;
        // A deletion whose sort was put off while another station held the
        // file: a mark in the key stands at the front of the sorted part.
        if (decl_.deletion != CodeListDeletion::MarkedField || decl_.deleteField != 1 || RowCount < 1) return false;
        std::vector<char> first(static_cast<std::size_t>(RecordSize()));
        if (!Table().Read(1, first)) return false;
        return LeftOutBySort(first);
    }
    if (RowCount < 1) return false;
    ReadRecord(1);
    const bool appended = decl_.counter == AppendCounter::Kept && GetCounterValue() > 0;
    // A deleted record at the front, by the declared mark of deletion.
    return LeftOutBySort(RecordBuffer()) || appended;
}

void TfCodeList::Finish() {
    if (Resident() && LookupState(decl_.number) != -1) return;
    // Another station that holds the file keeps it as it is: a later
    // closing sorts it.
    if (SortDue() && WhoHoldsFile(FilePath()).empty()) SortFile();
    changed_since_open_ = false;
    TfSoub::Finish();
}

SortLess TfCodeList::SortOrder() const {
    if (decl_.keyCase != CodeListKeyCase::Upper) return LessByText(0, key_width_);
    return [this, size = static_cast<std::size_t>(RecordSize())](const char* a, const char* b) {
        return KeyOf({a, size}) < KeyOf({b, size});
    };
}

void TfCodeList::LoadTemplate() {
    const std::span<char> record = RecordBuffer();
    if (template_.size() == record.size()) std::copy(template_.begin(), template_.end(), record.begin());
}

int TfCodeList::ReplaceRecords(const std::vector<std::string>& records) {
    // A file refused as damaged keeps its records and the part of one: the
    // rows shown are none of them.
    if (Table().Damaged()) {
        ShowMessage(DamagedRecords(FilePath()).error());
        return os::kErrInvalidData;
    }
    std::string content;
    content.reserve(records.size() * static_cast<std::size_t>(RecordSize()));
    for (std::string r : records) {
        r.resize(static_cast<std::size_t>(RecordSize()), '\0');
        content += r;
    }
    if (program_file_missing_) {
        // An import fills a list the program folder lacked: the file is
        // made whole with its records, and the list opened on it.
        const int rc = WriteWholeFile(ProgPath(decl_.file), content);
        if (rc == 0) TfCodeList::OpenList();
        return rc;
    }
    const int rc = WriteWholeFile(FilePath(), content);
    ReopenFile();
    return rc;
}

void TfCodeList::SortFile() {
    if (TellProgramFileMissing()) return;
    // The file is rewritten: no other station may open it meanwhile. The
    // station's own read lock does not stand in the way.
    const LockResult lock = LockDataFile(FilePath(), "W");
    if (lock == LockResult::GaveUp) return;
    // Records that other stations appended since the list was opened are
    // counted, so that the sorted file keeps them. A file that ends in part
    // of a record is not sorted: the sort would write its whole records only.
    ReopenFile();
    if (!Table().IsOpen()) {
        if (lock == LockResult::Granted) UnlockDataFile(FilePath());
        return;
    }
    const std::string protocol(decl_.sortProtocol);
    auto count_line = [this](std::string_view what) {
        return std::string(10, ' ') + std::string(what) + std::string(decl_.sortProtocol) + ", n=" +
               FormatMask("#####", RowCount);
    };
    if (!protocol.empty()) WriteProtocol(count_line("START - Třízení "_cp));
    const std::string message(decl_.sortMessage);
    if (!message.empty()) FlashMessage(message);
    // The flash window and the lock go however the sort ends.
    const std::string path = FilePath();
    ScopeExit done([&path, locked = lock == LockResult::Granted, flashed = !message.empty()] {
        if (flashed) FlashClose();
        if (locked) UnlockDataFile(path);
    });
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
                // The rows are read one after another: in blocks, not one
                // read each.
                const tRecordTable::ReadAhead scan = Table().ReadInSequence();
                for (int row = 1; row <= RowCount && !sort.Failed(); ++row) {
                    if (int rc = ReadBlock(RowToRecord(row), buffer)) throw ReadFailed{rc};
                    if (!LeftOutBySort(buffer)) sort.Add(buffer.data());
                }
            },
            SortOrder(), FilePath(),
            [&](const char* record, std::string& out) {
                std::string r(record, buffer.size());
                if (decl_.stamp == ChangeDateStamp::EveryWrite) StampChangeDate(r);
                SortedRecord(r);
                out += r;
            });
        // The window goes on with the new file, whose appended records are
        // in their places now. A failed sort leaves the file as it was, and
        // the counter stays, so that the next closing sorts again.
        if (sorted.ok()) {
            if (decl_.counter == AppendCounter::Kept) JobSetIn(DataPath(""), AppendCounterKey(), "");
            ReopenFile();
        } else if (!decl_.sortFailure.empty()) {
            ShowMessage(decl_.sortFailureCode ? std::string(decl_.sortFailure) + FormatNum("###", sorted.status)
                                              : std::string(decl_.sortFailure));
            if (!protocol.empty()) WriteProtocol(decl_.sortFailureProtocol);
        }
        if (!protocol.empty() && decl_.sortProtocolEnd) WriteProtocol(count_line("KONEC - Třízení "_cp));
    } catch (const ReadFailed& failed) {
        ShowMessage(FileError(" cte soubor: ", FileName, failed.code));
    }
}

// ---------------------------------------------------------------------------
// Maintenance.

void TfCodeList::StampChangeDate(std::span<char> record) const {
    if (decl_.changeDateField < 1) return;
    const std::size_t at = FieldOffset(decl_.fields, static_cast<std::size_t>(decl_.changeDateField - 1));
    const std::string today = ChangeDateToday();
    if (at + 1 + today.size() > record.size()) return;
    record[at] = static_cast<char>(today.size());
    std::memcpy(record.data() + at + 1, today.data(), today.size());
}

void TfCodeList::WriteRecord(int n) {
    if (!Maintained()) {
        TfSoub::WriteRecord(n);
        return;
    }
    // A record written from the edit window carries the date of the change;
    // the flag goes with the write, so records only moved keep theirs.
    if (ChangedFlag || decl_.stamp == ChangeDateStamp::EveryWrite) StampChangeDate(RecordBuffer());
    TfSoub::WriteRecord(n);
    ChangedFlag = false;
}

void TfCodeList::PrepareDelete() {
    if ((!Maintained() && decl_.key != CodeListKey::Position) || template_.size() != RecordBuffer().size()) return;
    const std::span<char> record = RecordBuffer();
    // A mark outside the key keeps the record's key, so that the sorted
    // part stays in order for the look-ups until the closing drops it.
    const std::size_t kept_key = decl_.deletion == CodeListDeletion::MarkedField && decl_.deleteField != 1
                                     ? std::min(key_width_ + 1, record.size())
                                     : 0;
    std::copy(template_.begin() + static_cast<std::ptrdiff_t>(kept_key), template_.end(),
              record.begin() + static_cast<std::ptrdiff_t>(kept_key));
    if (decl_.deletion == CodeListDeletion::MarkedField) {
        // The mark's character over the whole width of its field.
        const RecordField& f = decl_.fields[static_cast<std::size_t>(decl_.deleteField - 1)];
        const std::size_t at = FieldOffset(decl_.fields, static_cast<std::size_t>(decl_.deleteField - 1));
        const auto width = static_cast<std::size_t>(f.Width());
        if (at + 1 + width > record.size()) return;
        record[at] = static_cast<char>(width);
        std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(at + 1), width, decl_.deleteMark.front());
        return;
    }
    // The key of blanks: length byte and blanks.
    if (key_width_ == 0 || key_width_ + 1 > record.size()) return;
    record[0] = static_cast<char>(key_width_);
    std::fill_n(record.begin() + 1, key_width_, ' ');
}

void TfCodeList::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    if (field != 1 || !Maintained()) return;
    if (decl_.keyCase == CodeListKeyCase::Upper) text = UpperCz(text);
    if (decl_.duplicateKey.empty() || EditExisting) return;
    // A new record's key against every record of the file, in upper case.
    FieldInvalid[1] = 0;
    const std::vector<char> kept(RecordBuffer().begin(), RecordBuffer().end());
    // Keys compare without the blanks that pad them to their width.
    const std::string typed = CutBlanksRight(UpperCz(text));
    bool found = false;
    {
        auto scan = Table().ReadInSequence();
        for (int row = 1; row <= RowCount && !found; ++row) {
            ReadRecordRaw(row);
            found = CutBlanksRight(UpperCz(KeyOf(RecordBuffer()))) == typed;
        }
    }
    std::copy(kept.begin(), kept.end(), RecordBuffer().begin());
    if (!found) return;
    ShowMessage(decl_.duplicateKey);
    text.clear();
    FieldInvalid[1] = 1;
}

bool TfCodeList::MayChange(std::string_view refusal) const {
    if (refusal.empty() || WhoHoldsFile(FilePath()).empty()) return true;
    ShowMessage(std::string(refusal));
    return false;
}

void TfCodeList::EditRecord() {
    if (!Maintained() || RowCount < 1) {
        TfSoub::EditRecord();
        return;
    }
    if (!MayChange(decl_.whileHeld.edit)) return;
    ChangedFlag = false;
    CancelledFlag = true;
    if (!MovedIntoPlace()) {
        // The key of a stored record stays as it is where the list says so.
        const bool fixed = decl_.keyEdits == CodeListKeyEdits::Fixed && FieldState.size() > 1;
        const int state = fixed ? FieldState[1] : 0;
        if (fixed) FieldState[1] = 0;
        TfSoub::EditRecord();
        if (fixed) FieldState[1] = state;
        if (!CancelledFlag) changed_since_open_ = true;
        Redraw();
        return;
    }
    TfSoub::EditRecord();
    if (CancelledFlag) return;
    int row = CurrentRow;
    if (row == 1) row = MoveDownSorted(row);
    else if (row == RowCount) row = InsertSorted(row);
    // The record against the next one.
    if (row >= 1 && row < RowCount) {
        ReadRecord(row);
        const std::string key = BufferKey();
        ReadRecord(row + 1);
        row = key < BufferKey() ? InsertSorted(row) : MoveDownSorted(row);
    }
    GoToRow(row, static_cast<int>(RowPlacement::kKeepGridRow));
    Redraw();
}

void TfCodeList::NewRecord(int code) {
    if (!Maintained()) {
        // A list edited in place starts a new record from its blank record,
        // not from the record read last.
        if (decl_.edits == CodeListEdits::InPlace) PrepareDelete();
        TfSoub::NewRecord(code);
        return;
    }
    if (!MayChange(decl_.whileHeld.add)) return;
    const std::span<char> record = RecordBuffer();
    if (template_.size() == record.size()) std::copy(template_.begin(), template_.end(), record.begin());
    if (!MovedIntoPlace()) {
        // Appended at the end; the closing sorts it into place.
        const std::string lock = decl_.newRecordLock.empty() ? std::string() : DataPath(decl_.newRecordLock);
        if (!lock.empty() && LockDataFile(lock, "W") == LockResult::GaveUp) return;
        ScopeExit unlock([&lock] {
            if (!lock.empty()) UnlockDataFile(lock);
        });
        ReopenFile();
        if (template_.size() == record.size()) std::copy(template_.begin(), template_.end(), record.begin());
        TfSoub::NewRecord(code);
        if (!CancelledFlag) changed_since_open_ = true;
        Redraw();
        return;
    }
    const int before = RowCount;
    TfSoub::NewRecord(code);
    if (RowCount <= before) return;
    // The new record carries today's date from the template; moving it into
    // place changes no other record's date.
    ChangedFlag = false;
    // A list that counts its appends keeps the new record at the end.
    const int row = decl_.counter == AppendCounter::Kept ? RowCount : InsertSorted(RowCount);
    ReopenFile();
    ChangedFlag = true;
    GoToRow(row, static_cast<int>(RowPlacement::kKeepGridRow));
    Redraw();
}

void TfCodeList::DeleteRecord(int arg) {
    if (!Maintained() || RowCount < 1) {
        TfSoub::DeleteRecord(arg);
        return;
    }
    const int row = CurrentRow;
    if (row < 1 || row > RowCount) return;
    if (!MayChange(decl_.whileHeld.remove)) return;
    if (!decl_.deleteQuestion.empty() && !AskYesNo(0, 0, decl_.deleteQuestion)) return;
    if (!MovedIntoPlace()) {
        // The record is marked where it stands; the closing drops it.
        TfSoub::DeleteRecord(arg);
        changed_since_open_ = true;
        // A mark in the key changes the key: a record of the sorted part is
        // moved to the mark's place in it, so that the look-ups still find
        // every other key until the closing.
        if (decl_.deletion == CodeListDeletion::MarkedField && decl_.deleteField == 1 && row <= GetSortedRows()) {
            MoveDownSorted(InsertSorted(row));
            CurrentRow = row;
            Redraw();
        }
        return;
    }
    // The record becomes the template with a blank key (PrepareDelete) and
    // moves to the front, where the closing drops it.
    TfSoub::DeleteRecord(arg);
    ChangedFlag = false;
    InsertSorted(row);
    ChangedFlag = true;
    // The list stays on the row number.
    CurrentRow = row;
    Redraw();
}

int TfCodeList::InsertSorted(int n) {
    if (n < 2 || n > RowCount) return n;
    FlashMessage("Zatřizuji větu"_cp);
    ScopeExit close([] { FlashClose(); });
    const std::span<char> record = RecordBuffer();
    ReadRecord(n);
    const std::vector<char> kept(record.begin(), record.end());
    const std::string key = OrderKey(kept);
    int m = n;
    for (; m >= 2; --m) {
        ReadRecord(m - 1);
        if (!(key < OrderKey(record))) break;
        WriteRecord(m);
    }
    std::copy(kept.begin(), kept.end(), record.begin());
    if (m < n) WriteRecord(m);
    CurrentRow = m;
    return m;
}

int TfCodeList::MoveDownSorted(int n) {
    // With appended records a record moves down only within the sorted
    // part: moving past the appended ones would bring one of them into it.
    const int last = decl_.counter == AppendCounter::Kept ? std::min(RowCount, GetSortedRows()) : RowCount;
    if (n < 1 || n >= last) return n;
    FlashMessage("Zatřizuji větu"_cp);
    ScopeExit close([] { FlashClose(); });
    const std::span<char> record = RecordBuffer();
    ReadRecord(n);
    const std::vector<char> kept(record.begin(), record.end());
    const std::string key = OrderKey(kept);
    int m = n;
    for (; m < last; ++m) {
        ReadRecord(m + 1);
        if (!(key > OrderKey(record))) break;
        WriteRecord(m);
    }
    std::copy(kept.begin(), kept.end(), record.begin());
    if (m > n) WriteRecord(m);
    CurrentRow = m;
    return m;
}

// ---------------------------------------------------------------------------
// The listing.

std::vector<std::string> TfCodeList::ListingHeading() {
    std::string heading;
    for (const RecordField& f : decl_.fields) {
        // A number is as wide as its mask without the type letter.
        const auto width = static_cast<std::size_t>(
            IsTextType(f.Type()) ? f.Width() : std::max<int>(f.Width(), static_cast<int>(f.mask.size()) - 1));
        std::string caption(f.caption.substr(0, width));
        caption.resize(width, ' ');
        heading += caption + ' ';
    }
    heading = heading.substr(0, 132);
    return {heading, std::string(heading.size(), '='), ""};
}

std::vector<std::string> TfCodeList::ListingRecord(int row) {
    std::string text;
    RowText(row, text);
    return {text.substr(0, 132)};
}

void TfCodeList::PrintList() {
    const CodeListListing& listing = decl_.listing;
    if (listing.item.empty() || RowCount < 1) return;
    const std::string report(listing.report);
    OpenReport(report, listing.width);
    const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
    const int limit = pageLines - listing.pageMargin;
    int page = 0;
    int lines = 0;
    const auto heading = [&] {
        ++page;
        if (page > 1 || Settings().NovyList || listing.formFeed == ListingFormFeed::EveryPage)
            ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ReportLine("");
        ReportLine(ReportHeadingText() + Spaces(13) + ListingTitle() + Spaces(listing.titleGap) +
                   std::string(listing.pageWord) + IntToStrWidth(page, 3) + std::string(listing.dateWord) + TodayText());
        ReportLine("");
        for (const std::string& line : ListingHeading()) ReportLine(line);
        lines = 7;
    };
    heading();
    for (int row = 1; row <= RowCount; ++row) {
        if (lines > limit) heading();
        ReadRecord(row);
        for (const std::string& line : ListingRecord(row)) {
            ReportLine(line);
            ++lines;
        }
    }
    CloseReport();
    ShowReport(report);
}

// ---------------------------------------------------------------------------
// Appended records, delivered lists.

void TfCodeList::AppendRecords(const std::vector<std::string>& records) {
    const std::span<char> buffer = RecordBuffer();
    for (const std::string& r : records) {
        if (r.size() != buffer.size()) continue;
        std::copy(r.begin(), r.end(), buffer.begin());
        AppendRecord(RowCount + 1);
    }
    ReopenFile();
    Redraw();
}

Result<std::string> PackRecordTexts(std::span<const RecordField> fields, const std::vector<std::string>& texts) {
    if (texts.size() > fields.size())
        return Status::Failed("více polí, než má věta ("_cp + std::to_string(fields.size()) + ")");
    std::vector<tSoubField> soub;
    soub.reserve(fields.size());
    for (const RecordField& f : fields) soub.push_back(MakeSoubField(f));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string text = texts[i];
        const bool tooLong = IsTextType(fields[i].Type()) && static_cast<int>(text.size()) > fields[i].Width();
        if (tooLong || !FormatFieldText(soub[i], text))
            return Status::Failed("pole " + std::to_string(i + 1) + " \"" + texts[i] + "\"");
        soub[i].Value = text;
    }
    std::string record(StoredSizeOfFields(fields), '\0');
    PackFields(soub, record);
    return record;
}

Result<std::vector<std::string>> RecordsOfText(std::span<const RecordField> fields, std::string_view text,
                                               std::string_view fileName) {
    std::vector<std::string> records;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::vector<std::string> texts;
        const std::string cp = Utf8ToCp1250(line);
        std::size_t at = 0;
        for (;;) {
            const std::size_t tab = cp.find('\t', at);
            texts.push_back(cp.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        Result<std::string> record = PackRecordTexts(fields, texts);
        if (!record)
            return Status::Failed("Vadný řádek "_cp + std::to_string(number) + " souboru "_cp + std::string(fileName) +
                                  ": "_cp + record.error());
        records.push_back(std::move(record.value()));
    }
    return records;
}

bool DeliverCodeList(const CodeListDeclaration& declaration) {
    if (declaration.delivery.source.empty()) return false;
    const std::string target = HostPath(DataPath(declaration.file));
    // A list file without a byte holds nothing of the user's: the list
    // window makes it so when it is opened before the delivery (a program
    // folder that was not found), and it then gets the delivered records.
    const bool emptyThere = os::Exists(target) && FileSizeRetry(target) == 0;
    if (os::Exists(target) && !emptyThere) return false;
    const std::string sourcePath = ProgPath(declaration.delivery.source);
    // A program folder without the text delivers nothing: the list starts
    // empty, as a list the user never filled.
    if (FileSizeRetry(sourcePath) < 0) return false;
    std::string text;
    if (int rc = ReadWholeFile(sourcePath, text)) {
        ShowMessage(RecordFileError(" cte soubor: ", sourcePath, rc));
        return false;
    }
    Result<std::vector<std::string>> records = RecordsOfText(declaration.fields, text, sourcePath);
    if (!records) {
        ShowMessage(records.error());
        return false;
    }
    std::string bytes;
    for (const std::string& r : records.value()) bytes += r;
    // Written beside the list and renamed into its place only while no file
    // of the list is there (or the empty one is): a list another station
    // made meanwhile stays.
    const std::string temp = os::TempPathBeside(target);
    int rc = os::WriteFileReplacing(temp, bytes);
    if (rc == 0 && emptyThere && FileSizeRetry(target) != 0) rc = os::kErrAlreadyExists;
    if (rc == 0) rc = emptyThere ? os::ReplaceFile(temp, target) : os::RenameFile(temp, target);
    if (rc != 0) {
        os::RemoveFile(temp);
        if (rc != os::kErrAlreadyExists) ShowMessage(RecordFileError(" zapisuje soubor: ", declaration.file, rc));
        return false;
    }
    return true;
}

}  // namespace zido
