// The record-file window: its set-up, the data file it holds open for one
// use, reading, writing and appending records, the default record
// operations behind the list keys, and the buttons.
#include "ui/soub/Soub.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/rol/rol_internal.h"

namespace zido {

namespace {

constexpr std::size_t kFileNameCut = 100;
constexpr std::size_t kCounterKeyCut = 8;
// Characters of a lock table entry's name.
constexpr std::size_t kLockNameWidth = 12;

// Opens a data file for reading and writing; a file that is missing or
// smaller than 2 bytes is made empty. A file whose size cannot be told is
// opened as it is (never emptied), so a passing failure loses nothing.
int OpenOrCreate(os::File& file, const std::string& path) {
    const std::int64_t size = FileSizeRetry(path);
    const bool missing = size == -os::kErrFileNotFound || (size >= 0 && size < 2);
    return file.Open(HostPath(path), missing ? os::OpenMode::Create : os::OpenMode::ReadWrite);
}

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
        if (fields[i].Label == caption) return RecordFieldTexts()[i];
    return {};
}

void TfSoub::SetRecordBuffers(std::span<char> record, std::span<char> display) {
    given_record_ = record;
    given_display_ = display;
}

void TfSoub::Setup(SoubSetup setup) {
    // A window set up again without Finish lets go of its file first.
    if (DataFile.IsOpen() || locked_) CloseDataFile();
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
    EditExisting = true;
    CounterKey.clear();
    CounterValue = 0;
    SortedRows = 0;
    CancelledFlag = false;
    DisplayBufferFlag = false;
    WrapFields = false;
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
    return "Uz: " + Settings().UserCode + std::string(doing) + std::string(file) + " err " +
           FormatNum("######", code);
}

std::int32_t TfSoub::RecordsInFile() const {
    if (!DataFile.IsOpen() || record_size_ <= 0) return 0;
    std::int64_t records = 0;
    if (DataFile.RecordCount(static_cast<std::size_t>(record_size_), records) != os::kErrNone) return 0;
    return static_cast<std::int32_t>(std::min<std::int64_t>(records, std::numeric_limits<std::int32_t>::max() - 1));
}

void TfSoub::OpenDataFile() {
    for (int i = 1; i <= 4; ++i) OrderCount[i] = 0;
    ActiveOrder = 0;
    RowCount = 0;
    FullPath.clear();
    IdxPath.clear();
    std::string counter_key;
    if (CounterRequest == AppendCounter::Kept) {
        std::size_t dot = FileName.find('.');
        if (dot != std::string::npos) counter_key = UpperCz(FileName.substr(0, dot)).substr(0, kCounterKeyCut);
    }
    const std::string data_folder = DataPath("");

    if (!FileName.empty()) {
        FullPath = FileName.front() == '=' ? FileName.substr(1) : DataPath(FileName);
        // The read lock is held until Finish.
        locked_ = LockDataFile(FullPath, "R") == LockResult::Granted;
        if (OrderFilesOn) OpenOrderFiles();
        const std::int64_t size = FileSizeRetry(FullPath);
        if (int rc = OpenOrCreate(DataFile, FullPath)) {
            ShowMessage(FileError(" otvira soubor: ", FileName, rc));
        } else if ((size == -os::kErrFileNotFound || (size >= 0 && size < 2)) && !counter_key.empty()) {
            JobSetIn(data_folder, counter_key, "");
        }
        RowCount = RecordsInFile();
        if (KeyOrderModeValue != KeyOrderMode::Physical) {
            KeyOrder.Reset(RowCount);
            if (KeyOrderModeValue == KeyOrderMode::Kept) {
                IdxPath = DataPath(KeyOrderIndexName(FileName));
                if (FileSizeRetry(IdxPath) > 2) {
                    std::string bytes;
                    if (ReadWholeFile(IdxPath, bytes) != 0 || !KeyOrder.Decode(bytes, RowCount))
                        ShowMessage("Soubor "_cp + IdxPath + " neobsahuje pořadí vět, věty jsou v pořadí souboru."_cp);
                }
            }
        }
    }
    SortedRows = RowCount;
    CounterKey.clear();
    if (CounterRequest == AppendCounter::Kept) {
        CounterKey = counter_key;
        if (!CounterKey.empty()) {
            CounterValue = StrToIntLoose(JobGetIn(data_folder, CounterKey));
            if (CounterValue > 0) SortedRows = std::max(0, RowCount - CounterValue);
        }
        CounterRequest = AppendCounter::None;
    }
    if (RowCount < CurrentRow) CurrentRow = RowCount;
}

void TfSoub::CloseDataFile() {
    if (KeyOrderModeValue == KeyOrderMode::Kept && !IdxPath.empty()) {
        if (int rc = WriteWholeFile(IdxPath, KeyOrder.Encode())) ShowMessage(FileError(" Soub: ", FullPath, rc));
    }
    if (DataFile.IsOpen()) {
        if (int rc = DataFile.Close()) ShowMessage(FileError(" Soub: ", FullPath, rc));
    }
    CloseOrderFiles();
    if (locked_) UnlockDataFile(FullPath);
    locked_ = false;
    KeyOrder.Reset(0);
    IdxPath.clear();
}

void TfSoub::ReopenFile() {
    if (FileName.empty()) return;
    if (DataFile.IsOpen()) {
        if (int rc = DataFile.Close()) ShowMessage(FileError(" Soub: ", FullPath, rc));
    }
    if (int rc = OpenOrCreate(DataFile, FullPath)) ShowMessage(FileError(" Soub: ", FullPath, rc));
    RowCount = RecordsInFile();
    if (KeyOrderModeValue != KeyOrderMode::Physical) KeyOrder.Grow(RowCount);
    if (TopOffset > RowCount - ShownRows) TopOffset = std::max(0, RowCount - ShownRows);
    if (!CounterKey.empty()) CounterValue = StrToIntLoose(JobGetIn(DataPath(""), CounterKey));
}

std::int64_t TfSoub::SeekRecord(int r) const {
    if (KeyOrderModeValue == KeyOrderMode::Physical) return static_cast<std::int64_t>(r) - 1;
    return static_cast<std::int64_t>(KeyOrder.RecordOf(r)) - 1;
}

int TfSoub::ReadBlock(int r, std::span<char> buffer) {
    if (!DataFile.IsOpen()) return os::kErrInvalidHandle;
    const std::int64_t index = SeekRecord(r);
    if (index < 0) return os::kErrHandleEof;
    // A record that is not whole in the file leaves the buffer as it was.
    scratch_.resize(buffer.size());
    if (int rc = DataFile.ReadRecord(index, scratch_.data(), scratch_.size())) return rc;
    std::copy(scratch_.begin(), scratch_.end(), buffer.begin());
    return os::kErrNone;
}

void TfSoub::ReadRecord(int n) { ReadRecordRaw(n); }

void TfSoub::ReadRecordRaw(int n) {
    if (n < 1 || n > RowCount) return;
    const int r = RowToRecord(n);
    LastRecordRead = r;
    if (int rc = ReadBlock(r, record_)) {
        read_failed_ = true;
        ShowMessage(FileError(" cte soubor: ", FileName, rc));
    }
    if (ScrambleSwitch()) UnscrambleRecord();
}

void TfSoub::ReadRow(int n) {
    if (n < 1 || n > RowCount) return;
    const int r = RowToRecord(n);
    LastRecordRead = r;
    if (int rc = ReadBlock(r, display_)) throw ActionFailed(FileError(" cte soubor: ", FileName, rc), rc);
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
    const std::int64_t index = SeekRecord(r);
    int rc = os::kErrInvalidHandle;
    if (DataFile.IsOpen()) {
        rc = index < 0 ? os::kErrHandleEof
                       : DataFile.WriteRecord(index, record_.data(), static_cast<std::size_t>(record_size_));
    }
    if (scramble) std::copy(plain.begin(), plain.end(), record_.begin());
    if (rc) ShowMessage(FileError(" pise soubor: ", FileName, rc));
}

bool TfSoub::LockForUpdate() {
    if (FullPath.empty()) return false;
    // A logical name beside the data file's: the file's own name is held for
    // reading by every station that shows it, so a write lock on it would
    // wait for all of them.
    const std::size_t cut = FullPath.rfind('\\');
    const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
    update_lock_name_ = FullPath.substr(0, start) + FullPath.substr(start, kLockNameWidth - 1) + "+";
    update_locked_ = LockDataFile(update_lock_name_, "W") == LockResult::Granted;
    return update_locked_;
}

void TfSoub::UnlockForUpdate() {
    if (update_locked_) UnlockDataFile(update_lock_name_);
    update_locked_ = false;
}

void TfSoub::AppendRecord(int) {
    LockForUpdate();
    // The new record goes to the end of the file as it is now: another
    // station may have appended since the rows were counted.
    const int before = DataFile.IsOpen() ? RecordsInFile() : RowCount;
    RowCount = before + 1;
    if (KeyOrderModeValue != KeyOrderMode::Physical) KeyOrder.Grow(before);
    // The new row lies beyond every order, so it is written as itself.
    const int shown_order = ActiveOrder;
    ActiveOrder = 0;
    WriteRecord(RowCount);
    ActiveOrder = shown_order;
    if (ShownRows < VisibleRows) ++ShownRows;
    ShownRows = std::min(ShownRows, RowCount);
    if (!CounterKey.empty()) {
        const std::string folder = DataPath("");
        CounterValue = StrToIntLoose(JobGetIn(folder, CounterKey)) + 1;
        JobSetIn(folder, CounterKey, FormatMask("#####", CounterValue));
    }
    UnlockForUpdate();
    if (KeyOrderModeValue != KeyOrderMode::Physical) {
        AddToKeyOrder();
        CurrentRow = MoveIntoKeyOrder(RowCount);
    } else {
        CurrentRow = RowCount;
    }
    // The grid is set up anew for the new row count; the new record's row
    // stays the current row for the caller to show.
    const int row = CurrentRow;
    if (sgRol->Showing()) SetupGrid();
    CurrentRow = row;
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
