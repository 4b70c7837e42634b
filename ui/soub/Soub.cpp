// The record-file window: its set-up, the data file it holds open for one
// use, reading, writing and appending records, the default record
// operations behind the list keys, and the buttons.
#include "ui/soub/Soub.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/string_grid.h"
#include "platform/forms/timer.h"
#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "ui/rol/rol_internal.h"

namespace zido {

namespace {

constexpr std::size_t kFileNameCut = 100;

}  // namespace

TfSoub::TfSoub(std::string name) : TfRol(std::move(name)) {
    auto button = [this](const char* name, std::string caption) {
        forms::Button& b = Add<forms::Button>(name);
        b.SetCaption(std::move(caption));
        b.SetVisible(false);
        b.SetTabStop(false);
        return &b;
    };
    KlF4 = button("KlF4", "Nový"_cp);
    KlMez = button("KlMez", "Oprav");
    KlF8 = button("KlF8", "Zruš"_cp);
    KlNajdi = button("KlNajdi", "Hledej");
    KlF4->OnClick([this] { KlF4Click(); });
    KlMez->OnClick([this] { KlMezClick(); });
    KlF8->OnClick([this] { KlF8Click(); });
    KlNajdi->OnClick([this] { KlNajdiClick(); });
    TimerError->SetInterval(10);
    TimerError->OnTimer([this] { TimerErrorTimer(); });
}

TfSoub::~TfSoub() = default;

void TfSoub::AllocateFields(int count) {
    count = std::max(0, count);
    FieldCount = count;
    Fields.assign(static_cast<std::size_t>(count) + 1, tSoubField{});
    FieldState.assign(static_cast<std::size_t>(count) + 1, 1);
    FieldInvalid.assign(static_cast<std::size_t>(count) + 1, 0);
}

void TfSoub::DeclareFields(std::span<const RecordField> fields) {
    AllocateFields(static_cast<int>(fields.size()));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Fields[i + 1] = MakeSoubField(fields[i]);
        FieldState[i + 1] = static_cast<int>(fields[i].access);
    }
}

void TfSoub::SetFieldInitial(int field, std::string_view value) {
    if (field < 1 || field > FieldCount || field >= static_cast<int>(Fields.size())) return;
    tSoubField& f = Fields[static_cast<std::size_t>(field)];
    f.Value = std::string(value.substr(0, kFieldValueCapacity));
    f.KeptValue = f.Value;
}

std::span<tSoubField> TfSoub::AllFields() {
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(FieldCount, 0)),
                                   Fields.empty() ? 0 : Fields.size() - 1);
    return n == 0 ? std::span<tSoubField>() : std::span<tSoubField>(Fields).subspan(1, n);
}

std::span<const tSoubField> TfSoub::AllFields() const { return const_cast<TfSoub*>(this)->AllFields(); }

std::vector<std::string> TfSoub::RecordFieldTexts() const { return FormatRecordColumns(AllFields(), record_); }

std::string TfSoub::RecordFieldText(std::string_view caption) const {
    const std::span<const tSoubField> fields = AllFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (CutBlanks(fields[i].Label) == CutBlanks(caption)) return RecordFieldTexts()[i];
    return {};
}

void TfSoub::SetRecordBuffers(std::span<char> record, std::span<char> display) {
    given_record_ = record;
    given_display_ = display;
}

void TfSoub::Setup(SoubSetup setup) {
    // A window set up again without Finish lets go of its file first.
    if (table_.InUse()) CloseDataFile();
    // 1. What the use keeps.
    EditCaption = std::move(setup.editCaption);
    EditKeyLine = std::move(setup.editKeyLine);
    OrderFilesOn = setup.orderFiles == OrderFileMode::Kept;
    CounterRequest = setup.counter;
    // The record: the window's own buffers when it gives them, else its fields.
    const bool buffers_given = !given_record_.empty() || !given_display_.empty();
    record_size_ = buffers_given ? static_cast<int>(std::min(given_record_.size(), given_display_.size()))
                                 : RecordSizeOfFields(AllFields());
    CurrentRow = setup.startRow;
    if (Fields.size() < static_cast<std::size_t>(FieldCount) + 1) Fields.resize(FieldCount + 1);
    if (FieldState.size() < Fields.size()) FieldState.resize(Fields.size(), 1);
    FieldInvalid.assign(Fields.size(), 0);
    KeyOrderModeValue = setup.keyOrder;
    RowFilter = std::move(setup.shows);
    EditExisting = true;
    CancelledFlag = false;
    DisplayBufferFlag = false;
    WrapFields = false;
    MoveOrder = FieldOrder::kDeclared;
    KeyLineOn = true;
    CurrentField = -1;
    FileName = setup.file.substr(0, kFileNameCut);
    EditColour = setup.editColour;
    EditFontColour = setup.editFontColour;
    EditAllowed = true;
    DeleteAllowed = true;
    NewAllowed = true;
    ChangedFlag = false;

    // The buffers: the window's own areas when they hold a record.
    const auto size = static_cast<std::size_t>(record_size_);
    if (buffers_given) {
        record_ = given_record_.first(size);
        display_ = given_display_.first(size);
    } else {
        own_record_.assign(size, '\0');
        own_display_.assign(size, '\0');
        record_ = own_record_;
        display_ = own_display_;
    }

    // 2. The data file.
    OpenDataFile();

    // 3. The list. It opens where it was left (" Index"), else on the start
    // row (99999: the last record).
    const int start = CurrentRow;
    const CellBounds& list = setup.list;
    TfRol::Setup(list.left, list.top, list.right, list.bottom, RowCount, CurrentRow, std::move(setup.listCaption),
                 std::move(setup.listKeyLine), setup.listColour, setup.listFontColour);
    const int kept = StrToIntLoose(ParGet(kWindowKeyFile, WindowName + " Index"));
    if ((kept < 1 || kept > RowCount) && start >= 1 && start <= RowCount)
        GoToRow(start, static_cast<int>(RowPlacement::kBottom));

    // 4. The edit window's place, the pictures, the list's own colours.
    EditLeft = setup.edit.left;
    EditTop = setup.edit.top;
    EditRight = setup.edit.right;
    EditBottom = setup.edit.bottom;
    PictureFolder.clear();
    ListColour = setup.listColour;
    ListFontColour = setup.listFontColour;
    std::fill(FieldInvalid.begin(), FieldInvalid.end(), 0);
}

std::string TfSoub::FileError(std::string_view doing, std::string_view file, int code) const {
    return RecordFileError(doing, file, code);
}

void TfSoub::ShowFailures(const std::vector<Status>& failures, std::string_view path) {
    for (const Status& s : failures) {
        if (s.code() != 0 && !path.empty()) TellFileFailure(s.code(), path, s.error());
        else ShowMessage(s.error());
    }
}

void TfSoub::TellFailure(const Status& failure) const {
    // A failure of the window's file (its folder gone) is told once per
    // action: a close, a reopen and a recount meet the same one.
    ShowFailures({failure}, FilePath());
}

void TfSoub::OpenDataFile() {
    for (int i = 1; i <= 4; ++i) OrderCount[i] = 0;
    ActiveOrder = 0;
    sorted_column_ = 0;
    const bool counter = CounterRequest == AppendCounter::Kept;
    if (counter) CounterRequest = AppendCounter::None;
    // The read lock is held until Finish.
    std::vector<Status> opened = table_.Open(
        FileName, {.recordSize = record_size_, .keyOrder = KeyOrderModeValue, .counter = counter, .shows = RowFilter});
    ShowFailures(opened, FilePath());
    if (!FileName.empty() && OrderFilesOn) OpenOrderFiles();
    RowCount = table_.Count();
    if (RowCount < CurrentRow) CurrentRow = RowCount;
}

void TfSoub::CloseDataFile() {
    // The path is the file's until the close forgets it.
    const std::string path = FilePath();
    ShowFailures(table_.Close(), path);
    CloseOrderFiles();
}

void TfSoub::ReopenFile() {
    if (!table_.InUse()) return;
    // Rows that leave records out move when a record leaves (deleted here
    // or by another station): the current row stays on the record it
    // showed, or goes to the next one shown. An order shown keeps its rows.
    const bool follow = table_.LeavesRecordsOut() && ActiveOrder == 0 && CurrentRow >= 1 && CurrentRow <= RowCount;
    const int record = follow ? table_.RecordOf(CurrentRow) : 0;
    // An order shown maps rows of the table, which move too: the records
    // they showed are kept to tell whether they moved.
    std::vector<std::int32_t> ordered;
    std::int32_t orderedCurrent = 0;
    if (table_.LeavesRecordsOut() && ActiveOrder > 0) {
        ordered.reserve(static_cast<std::size_t>(std::max(RowCount, 0)));
        for (int row = 1; row <= RowCount; ++row) ordered.push_back(table_.RecordOf(row));
        if (CurrentRow >= 1 && CurrentRow <= RowCount) orderedCurrent = FileRecordOf(CurrentRow);
    }
    std::vector<Status> reopened = table_.Reopen();
    ShowFailures(reopened, FilePath());
    RowCount = table_.Count();
    if (follow) CurrentRow = std::max(1, table_.RowAtRecord(record));
    if (!ordered.empty()) RefitShownOrder(ordered, orderedCurrent);
    if (table_.LeavesRecordsOut()) CurrentRow = std::clamp(CurrentRow, std::min(1, RowCount), RowCount);
    if (TopOffset > RowCount - ShownRows) TopOffset = std::max(0, RowCount - ShownRows);
}

int TfSoub::FileRecordOf(int row) { return table_.RecordOf(RowToRecord(row)); }

int TfSoub::ReadBlock(int r, std::span<char> buffer) { return table_.Read(r, buffer).code(); }

int TfSoub::FindNext(const std::string& text) {
    // The search reads the rows one after another: the table reads them
    // ahead in blocks for as long as the search runs.
    const tRecordTable::ReadAhead scan = table_.ReadInSequence();
    return TfRol::FindNext(text);
}

void TfSoub::ReadRecord(int n) { ReadRecordRaw(n); }

void TfSoub::ReadRecordRaw(int n) {
    if (n < 1 || n > RowCount) return;
    const int r = RowToRecord(n);
    LastRecordRead = r;
    if (const Status s = table_.Read(r, record_); !s) {
        read_failed_ = true;
        TellFailure(s);
    }
    if (ScrambleSwitch()) UnscrambleRecord();
}

bool TfSoub::ReadRecordTold(int n) {
    read_failed_ = false;
    ReadRecord(n);
    return !read_failed_;
}

void TfSoub::ReadRow(int n) {
    if (n < 1 || n > RowCount) return;
    const int r = RowToRecord(n);
    LastRecordRead = r;
    if (const Status s = table_.Read(r, display_); !s)
        throw ActionFailed(s.error(), s.code(), s.code() != 0 ? FileFailureCause(s.code(), FilePath()) : std::string());
    if (!ScrambleSwitch()) return;
    DisplayBufferFlag = true;
    try {
        UnscrambleRecord();
    } catch (...) {
        DisplayBufferFlag = false;
        throw;
    }
    DisplayBufferFlag = false;
}

void TfSoub::WriteRecord(int n) { WriteRecordRaw(n); }

void TfSoub::WriteRecordRaw(int n) {
    if (n < 1 || n > RowCount) return;
    // A scrambled copy is written: the buffer keeps the plain record, so a
    // second write never scrambles it twice.
    const bool scramble = ScrambleSwitch();
    std::vector<char> plain;
    if (scramble) {
        plain.assign(record_.begin(), record_.end());
        ScrambleRecord();
    }
    const int r = RowToRecord(n);
    LastRecordRead = r;
    const Status s = table_.Write(r, record_);
    if (scramble) std::copy(plain.begin(), plain.end(), record_.begin());
    if (!s) {
        write_failed_ = true;
        TellFailure(s);
    }
}

bool TfSoub::WriteRows(const std::vector<int>& rows, const std::function<void(int row)>& fill) {
    // At most about a megabyte in one write.
    const std::size_t runBytes = std::max<std::size_t>(1, (1u << 20) / static_cast<std::size_t>(record_size_)) *
                                 static_cast<std::size_t>(record_size_);
    std::string run;
    int first = 0, next = 0;
    bool written = true;
    const auto flush = [&] {
        if (run.empty()) return;
        if (const Status s = table_.WriteRecords(first, {run.data(), run.size()}); !s) {
            TellFailure(s);
            written = false;
        }
        run.clear();
    };
    const bool scramble = ScrambleSwitch();
    std::vector<char> plain;
    for (const int row : rows) {
        if (row < 1 || row > RowCount) continue;
        fill(row);
        const int r = FileRecordOf(row);
        if (r != next || run.size() >= runBytes) {
            flush();
            first = r;
        }
        // A scrambled copy is written, the buffer keeps the plain record.
        if (scramble) {
            plain.assign(record_.begin(), record_.end());
            ScrambleRecord();
        }
        run.append(record_.data(), static_cast<std::size_t>(record_size_));
        if (scramble) std::copy(plain.begin(), plain.end(), record_.begin());
        next = r + 1;
        LastRecordRead = RowToRecord(row);
    }
    flush();
    return written;
}

Status TfSoub::WriteRowIfUnchanged(int row, std::span<const char> before, const std::function<void()>& fill) {
    // The record is read again and written under the table's update lock,
    // so that no other station's edit slips in between; the edit counts by
    // its own write, which has told why it failed.
    write_failed_ = false;
    return table_.WriteIfUnchanged(
        before,
        [this, row]() -> Result<std::span<const char>> {
            // A failed read has shown its message.
            if (!ReadRecordTold(row)) return Status::Failed({});
            return std::span<const char>(record_);
        },
        [this, row, &fill] {
            fill();
            WriteRecord(row);
            if (write_failed_) return Status::Failed({});
            return Status();
        });
}

void TfSoub::TellUnwritten(const Status& written) const {
    if (!written && !read_failed_ && !write_failed_) TellFailure(written);
}

void TfSoub::EditRowOutsideWindow(int row, const std::function<bool()>& change) {
    if (row < 1 || row > RowCount || !ReadRecordTold(row)) return;
    const std::vector<char> before(record_.begin(), record_.end());
    if (!change()) return;
    const std::vector<char> edited(record_.begin(), record_.end());
    TellUnwritten(WriteRowIfUnchanged(row, before, [this, &edited] {
        std::copy(edited.begin(), edited.end(), record_.begin());
    }));
}

void TfSoub::AppendRecord(int) {
    // The table appends under its update lock, at the end of the file as it
    // is now (another station may have appended since the rows were
    // counted); the window writes the record there.
    append_failed_ = false;
    const std::int32_t appended = table_.Append([this](std::int32_t row) {
        RowCount = row;
        // The new row lies beyond every order, so it is written as itself.
        const int shown_order = ActiveOrder;
        ActiveOrder = 0;
        ScopeExit restore([&] { ActiveOrder = shown_order; });
        WriteRecord(RowCount);
    });
    if (appended == 0 && table_.InUse()) {
        append_failed_ = true;
        RowCount = table_.Count();
        return;
    }
    if (ShownRows < VisibleRows) ++ShownRows;
    ShownRows = std::min(ShownRows, RowCount);
    CurrentRow = table_.Mode() != KeyOrderMode::Physical ? MoveIntoKeyOrder(RowCount) : RowCount;
    // The grid is set up anew for the new row count; the new record's row
    // stays the current row for the caller to show.
    const int row = CurrentRow;
    if (sgRol->Showing()) SetupGrid();
    CurrentRow = row;
}

bool TfSoub::AppendRecordTold(int n) {
    append_failed_ = false;
    AppendRecord(n);
    return !append_failed_;
}

void TfSoub::DeleteRecord(int) {
    if (!DeleteAllowed) return;
    // The buffer holds the current record before the window marks it, so a
    // window that lets F8 through never writes another record over this one.
    ReadRecord(CurrentRow);
    PrepareDelete();
    WriteRecord(CurrentRow);
    EditExisting = true;
    ChangedFlag = true;
    // A record the list no longer shows leaves its row.
    if (table_.LeavesRecordsOut()) ReopenFile();
    Redraw();
}

void TfSoub::Finish() {
    CloseDataFile();
    Fields.clear();
    FieldState.clear();
    FieldInvalid.clear();
    TfRol::Finish();
    FieldCount = 0;
}

void TfSoub::AfterRefresh() { TfRol::AfterRefresh(); }

void TfSoub::SetupGrid() {
    TfRol::SetupGrid();
    if (KlF4->Visible()) ShowButtons();
}

void TfSoub::ShowButtons() {}

void TfSoub::FormatRow() {
    std::vector<std::string> texts = FormatRecordColumns(AllFields(), display_);
    if (ColumnTexts.size() < texts.size() + 1) ColumnTexts.resize(texts.size() + 1);
    for (std::size_t i = 0; i < texts.size(); ++i) ColumnTexts[i + 1] = std::move(texts[i]);
}

std::string TfSoub::FieldLabel(int i) const {
    if (i < 1 || i >= static_cast<int>(Fields.size())) return {};
    return Fields[static_cast<std::size_t>(i)].Label;
}

int TfSoub::FieldColumnChars(int i) const {
    if (i < 1 || i >= static_cast<int>(Fields.size())) return 0;
    const tSoubField& f = Fields[static_cast<std::size_t>(i)];
    return static_cast<int>(f.Value.size()) + (IsShortDateOrTime(f.Type) ? 1 : 0);
}

void TfSoub::PackFields() { zido::PackFields(AllFields(), record_); }
void TfSoub::UnpackRecord() { zido::UnpackRecord(AllFields(), record_); }
void TfSoub::KeepFieldValues() { zido::KeepFieldValues(AllFields()); }
void TfSoub::KeepStartValues() { zido::KeepStartValues(AllFields()); }

void TfSoub::KeyShiftF10(int) {}
void TfSoub::RowMarkToggled() {}
void TfSoub::PrepareDelete() {}
void TfSoub::ScrambleStoredRecords() {
    const bool kept = ScrambleSwitch();
    ScopeExit restore([kept] { SetScrambleSwitch(kept); });
    for (int n = 1; n <= RowCount; ++n) {
        SetScrambleSwitch(false);
        ReadRecord(n);
        SetScrambleSwitch(true);
        WriteRecord(n);
    }
}

void TfSoub::ScrambleRecord() {}
void TfSoub::UnscrambleRecord() {}

void TfSoub::KlF4Click() {
    NewRecord(0);
    sgRol->SetFocus();
}

void TfSoub::KlMezClick() {
    EditRecord();
    sgRol->SetFocus();
}

void TfSoub::KlF8Click() {
    DeleteRecord(CurrentRow);
    sgRol->SetFocus();
}

void TfSoub::KlNajdiClick() {
    if (eHled->Enabled()) {
        if (!eHled->Text().empty()) Find();
        eHled->SetEnabled(false);
        eHled->SetColor(forms::kWindowColour);
        SetKeyPreview(true);
        sgRol->SetFocus();
    } else {
        SetKeyPreview(false);
        eHled->SetEnabled(true);
        eHled->SetColor(forms::kYellow);
        eHled->SetFocus();
    }
}

}  // namespace zido
