// The list window over one record file (TfSoub): a TfRol list whose rows
// are the records of one fixed-length data file, with the generic record
// edit window built from the field declarations.
//
// One use of a window derived from it (the record and its field table
// declared once, services/records/RecordFields.h):
//
//     DeclareFields(kInsurerFields);                  // descriptors 1..3 and their access
//     UseRecordBuffers(record_, shown_);              // or the window's own
//     Setup({.file = "zdravpoj.dta",
//            .listCaption = " Zdravotní pojišťovny "_cp, .listKeyLine = keyLine, ...
//            .list = {17, 8, 62, 24}, .edit = {20, 16, 59, 22}});
//     PackFields();                                   // an empty record
//     ShowModal();
//     Finish();
//
// The window is the view of a record table (services/records/RecordTable.h),
// which holds the data side of the use: Setup begins the table's use of the
// file (a read lock for the whole use, other stations reading and writing
// the same file meanwhile), the rows are the table's rows, and the record
// operations below go to the table. What protects the stations from each
// other is the table's:
// - an edit is written only when the record, read again after the edit
//   window closed, is byte for byte the record the edit began with ("Vaše
//   opravy neplatí, větu změnil jiný uživatel" otherwise), and that second
//   read and the write happen under the file's update lock: a short write
//   lock on a name beside the file's ("ZDRAVPOJ.DT+"), which every station
//   takes for its edits and appends;
// - a new record is appended under the same update lock, at the end of the
//   file as it is at that moment, so two stations never append to the same
//   record number.
//
// While the station's scrambling switch is on, ScrambleRecord and
// UnscrambleRecord (empty here) let a window scramble its personal fields:
// a record is unscrambled after every read, and a scrambled copy is what is
// written, so the record buffer keeps the plain record.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "services/records/RecordFields.h"
#include "services/records/RecordTable.h"
#include "services/records/SoubFields.h"
#include "services/records/SoubOrder.h"
#include "ui/rol/rol.h"

namespace zido {

namespace forms {
class Button;
}  // namespace forms

// A rectangle of character cells, 1-based, edges included.
struct CellBounds {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Whether the data file has the order files 1 to 4 beside it.
enum class OrderFileMode : std::uint8_t {
    None,
    Kept,
};

// Whether the window keeps a counter of appended records in the data
// folder's "master.job" (under the first 8 characters of the file's name),
// from which the rows at the end that are not in key order are told.
enum class AppendCounter : std::uint8_t {
    None,
    Kept,
};

// The set-up of one use of a record-file window. The record size is the
// size of the record buffers the window gives (UseRecordBuffers), else the
// size of its declared fields.
struct SoubSetup {
    // A name of '=' and a full path opens exactly that path; a plain name is
    // a file of the data folder; an empty name gives a window without a file.
    std::string file = {};
    std::string listCaption = {}, listKeyLine = {}, editCaption = {}, editKeyLine = {};
    CellBounds list = {}, edit = {};
    forms::Colour listColour = 0xFFFFFF, listFontColour = 0x000000;
    forms::Colour editColour = 0xFFFFFF, editFontColour = 0x000000;
    // The row the list opens on when it was not left elsewhere (99999: the
    // last record).
    int startRow = 1;
    OrderFileMode orderFiles = OrderFileMode::None;
    AppendCounter counter = AppendCounter::None;
    KeyOrderMode keyOrder = KeyOrderMode::Physical;
    // The records the list shows (in the file's order); none: every record.
    // A record left out stays in the file without a row: the rows are
    // mapped to the records they show at every reopen, the current row
    // staying on its record (or the next one shown when its own left).
    RecordFilter shows = {};
};

// The edit-window look ("A" keys) of a window: reads "par\oknag.par" when
// it holds the global look, else "par\okna2.par" (each key without prefix
// first, then windowName + blank + key), into EntryWindowLook(); the
// colours given are the defaults and come back possibly replaced.
void LoadEditFonts(std::string_view windowName, forms::Colour& textColour, forms::Colour& background);

class TfSoub : public TfRol {
public:
    explicit TfSoub(std::string name);
    ~TfSoub() override;

    // Set-up of one use: opens the file and the list (the fields are
    // declared before).
    void Setup(SoubSetup setup);

    // The fields of the window's record from its declaration: descriptors
    // 1..N (index 0 unused) made from the table, FieldState from each
    // field's access, FieldInvalid cleared. A window calls it before Setup.
    void DeclareFields(std::span<const RecordField> fields);
    // A field's initial value known only at run time (today's date ...): it
    // becomes the field's value and kept value; the width stays declared.
    void SetFieldInitial(int field, std::string_view value);

    // The record buffer and the display buffer: areas of the window's own,
    // whose size (the smaller of the two) is the record size, or, when a
    // window sets none, buffers of the window object as large as its fields.
    void SetRecordBuffers(std::span<char> record, std::span<char> display);
    template <class T>
    void UseRecordBuffers(T& record, T& display) {
        static_assert(std::is_trivially_copyable_v<T>, "a record buffer is a plain record");
        SetRecordBuffers({reinterpret_cast<char*>(&record), sizeof(T)}, {reinterpret_cast<char*>(&display), sizeof(T)});
    }
    std::span<char> RecordBuffer() const { return record_; }
    // The texts of the record buffer's fields as the columns show them, in
    // the order of the descriptors; the text of the field with that caption,
    // blanks around it not counted (empty when there is none). Callers that
    // read a module's record by its captions use these.
    std::vector<std::string> RecordFieldTexts() const;
    std::string RecordFieldText(std::string_view caption) const;
    std::span<char> DisplayBuffer() const { return display_; }
    int RecordSize() const { return record_size_; }

    // Field values <-> record buffer, and the kept and start values.
    void PackFields();
    void UnpackRecord();
    void KeepFieldValues();
    void KeepStartValues();
    // A typed text normalised by the field's type (a "K" field's digit entry
    // included); shown in the field's edit while the edit window is open.
    // A text the field's type refuses (a number with a letter, a date that
    // is no day: zido::FormatFieldText) is refused as RefuseFieldText says,
    // "Chybné datum" for a date, "Údaj <caption> je chybný" otherwise; the
    // flag of that refusal goes when the field is next left with a text its
    // type takes. True when the text was taken.
    bool FormatFieldText(int field, std::string& text);
    // The one refusal of a typed value, for the type's check above and for
    // every window's own: the text and the box get back what the box held
    // before the edit (when the field was entered; the value the edit window
    // opened with before that), the message is shown, and the field is
    // flagged, so that the focus stays there and F2 names it. So a value
    // refused once is never what F2 stores: the box no longer holds it.
    void RefuseFieldText(int field, std::string& text, std::string_view message);
    // Whether the field's last exit refused its text (and the flag stays
    // until a text is taken): a window's own checks after the type's leave
    // such a field as the refusal left it.
    bool FieldRefused(int field) const { return refused_.contains(field); }

    // Record operations on rows 1 .. RowCount; each does nothing outside.
    virtual void ReadRecordRaw(int n);
    // ReadRecord(n), and whether its read succeeded (a failed read has
    // shown its message).
    bool ReadRecordTold(int n);
    virtual void WriteRecordRaw(int n);
    // Writes the records of rows 1 .. RowCount, each filled into the record
    // buffer by fill(row) and written as WriteRecordRaw writes it; records
    // that follow one another in the file go in one write. False when a
    // write failed (its message shown).
    bool WriteRows(const std::vector<int>& rows, const std::function<void(int row)>& fill);
    // An edit of a row outside the edit window (a dialog on a day, a letter
    // key), guarded as the edit window's: the row's record is read into the
    // record buffer and change() edits it there (false: nothing to write);
    // the edit is written only when the record, read again under the
    // table's update lock, is byte for byte the one the change began with,
    // else "Vaše opravy neplatí, větu změnil jiný uživatel" is shown and
    // nothing is written.
    void EditRowOutsideWindow(int row, const std::function<bool()>& change);
    // Appends the record buffer as the new last record and makes its row
    // the current row; a record that cannot be written leaves the rows as
    // they were, its failure told (append_failed_).
    virtual void AppendRecord(int n);
    // AppendRecord(n), and whether its record was written (a failed append
    // has told its failure).
    bool AppendRecordTold(int n);
    // Closes and reopens the data file and recounts the rows (records
    // appended by other stations are counted).
    void ReopenFile();
    // The record of the file that a row of the list shows (through the
    // order shown, the key order and the rows shown).
    int FileRecordOf(int row);
    // Every record read as stored (the switch off) and written with the
    // switch on: a file kept plain gets its one layer of scrambling.
    void ScrambleStoredRecords();
    // Order files 1 to 4 beside the data file.
    void OpenOrderFiles();
    void CloseOrderFiles();

    // The key order (modes InMemory and Kept).
    int FindKey(std::string_view key);
    int FindKeyPrefix(std::string_view key);
    void AddToKeyOrder();
    int MoveIntoKeyOrder(int row);
    // Runs the edit window over the current field values; Cancelled()
    // tells how it ended.
    void EditWindow();

    // What the owner and the tests read.
    const std::string& FilePath() const { return table_.FullPath(); }
    bool Cancelled() const { return CancelledFlag; }
    bool ChangedData() const { return ChangedFlag; }
    int GetCurrentField() const { return CurrentField; }
    forms::Form* EditForm() const { return edit_form_; }
    int GetSortedRows() const { return table_.SortedRows(); }
    std::int32_t GetCounterValue() const { return table_.CounterValue(); }

    // ---- TfRol's operations that the record-file window fills ----
    void Finish() override;
    void AfterRefresh() override;
    int RowToRecord(int row) override;
    // The record's place in the file: a mark stays with it when a line left
    // out of the list renumbers the rows after it.
    ListRecord RecordOfShownRow(ShownRow row) override;
    int OrderToRecord(int row) override;
    void SetupGrid() override;
    int FindNext(const std::string& text) override;
    void ReadRecord(int n) override;
    void ReadRow(int n) override;
    void WriteRecord(int n) override;
    void FormatRow() override;
    void EditRecord() override;
    void NewRecord(int code) override;
    void DeleteRecord(int arg) override;
    // Shift+F4: the current row corrected as Space corrects it (EditRecord,
    // the row read afresh); refused by name where ShiftF4EditsRow says no.
    void KeyShiftF4(int arg) override;
    void KeyShiftF10(int arg) override;
    void ApplySavedValues(int arg) override;
    void SaveRowValues(int arg) override;
    void ReaderToField(int field) override;
    void SortByColumn(int column) override;
    void RowMarkToggled() override;
    std::string FieldLabel(int i) const override;
    int FieldColumnChars(int i) const override;
    // Exports of the rows (ui/soub/Soub_export.cpp) and record pictures under
    // "doklady\" (ui/soub/Soub_pictures.cpp).
    void ExportToExcel() override;
    void ExportToDbf() override;
    void PicturePath(int k, std::string& path) override;
    void KeyLetter(int code) override;
    void KeyDelete() override;
    void NextPicture() override;
    // The number of the picture in the picture pane.
    int ShownPictureNumber() const { return ShownPicture; }

    // ---- the record-file window's own operations, with their defaults ----
    virtual void FieldExit(int field, std::string& text);
    virtual void FieldAccepted(int field, std::string& text);
    virtual void ShowDerived(int field, std::string& text);
    virtual void EditCancelled();
    virtual void PrepareEditWindow();
    // ShowDerived of every field with its text in the edit window (a
    // window's PrepareEditWindow that shows names and sums from the start).
    void ShowDerivedOfEveryField();
    virtual void KlapkaF2();
    // The one confirmation of the edit window, whichever way it is asked
    // for (F2, Enter past the last field, "OK-F2", saved values applied to
    // a row of the list): the record is held to every field's check and
    // then to the window's whole-record check (KlapkaF2), which closes the
    // window as confirmed. A field whose text has not been through its
    // exit since it changed (left with Up, which a window may let pass
    // unchecked so that the user can go back; filled by the saved values)
    // is left once more as Tab leaves it, and every field whose text
    // changed in this edit is held to its type. A field these checks
    // refuse is named by InvalidFieldTold, and nothing is confirmed: the
    // window's own check does not run (a field flagged before is left to
    // it, as it always was).
    void ConfirmRecord();
    // Tells the editable fields flagged invalid, every one in one message
    // ("Údaj <label> je chybný" a line), and puts the focus on the first:
    // true when there is one, and the edit cannot be confirmed.
    bool InvalidFieldTold();
    // Closes the edit window as Esc does (nothing is confirmed).
    void LeaveEditAsEscape();
    // The saved values of Shift+F12 in the list are being applied to a row
    // and confirmed: a window's question left by Esc then ends the apply
    // with LeaveEditAsEscape, and nothing is written.
    bool ApplyingSavedValues() const { return applying_saved_values_; }
    virtual void PrepareDelete();
    // Whether Shift+F4 corrects the current row in this window: by default
    // where Space may; a window whose Space is no correction of its record
    // (it opens what the row names) says no.
    virtual bool ShiftF4EditsRow() const;
    virtual void RecordKey(int row, std::string& key);
    // The sort key of a row by a column of the list (a click on its title):
    // by default the value of the field whose label is the column's title;
    // none when the column sorts nothing.
    virtual ItemText ColumnOrderKey(int column);
    // The field a column shows (0: none): the field of the column's place
    // when its caption begins with the title, else the field whose label is
    // the column's title.
    virtual int ColumnField(int column);
    virtual int RecordToRow(int number);
    virtual void EditWindowActivated();
    virtual void EditHelp();
    virtual void FieldF2(int field);
    virtual void FieldF3(int field);
    virtual void FieldF4(int field);
    virtual void FieldF5(int field);
    virtual void FieldF6(int field);
    virtual void FieldF7(int field);
    virtual void FieldF8(int field);
    virtual void FieldF9(int field);
    virtual void PrintEditWindow();
    virtual void EditAppearance();
    virtual void FieldManual(int field);
    virtual void EditShowSpool();
    virtual void FieldCtrlF3(int field);
    virtual void FieldCtrlF4(int field);
    virtual void FieldCtrlF5(int field);
    virtual void FieldCtrlF6(int field);
    virtual void FieldCtrlF7(int field);
    virtual void FieldCtrlF8(int field);
    virtual void FieldCtrlF9(int field);
    virtual void FieldCtrlF10(int field);
    virtual void FieldAltF1(int field);
    virtual void FieldAltF2(int field);
    virtual void FieldAltF3(int field);
    virtual void FieldAltF4(int field);
    virtual void FieldAltF5(int field);
    virtual void FieldAltF6(int field);
    virtual void FieldAltF7(int field);
    virtual void FieldAltF8(int field);
    virtual void FieldAltF9(int field);
    virtual void FieldAltF10(int field);
    virtual void SaveEditValues();
    virtual void LoadEditValues();
    virtual void ScrambleRecord();
    virtual void UnscrambleRecord();

    // The buttons run the list's operations and give the focus back to the grid.
    void KlF4Click();
    void KlMezClick();
    void KlF8Click();
    void KlNajdiClick();
    // Nothing: the buttons stay hidden in every window.
    void ShowButtons();

protected:
    // ---- edit window ----
    void FieldKeyDown(int field, int& key, forms::ShiftState shift);
    void FieldKeyPress(int field, char& ch);
    void FieldEnter(int field);
    void FieldLeave(int field);
    void FieldMouseDown(int field, forms::MouseButton button);
    void KeepFocusOnRefusedField();
    void TimerErrorTimer();
    // Moves between the fields after a key in a field.
    void Navigate(int key, forms::ShiftState shift, int field, std::string text);
    void FocusField(int field);
    void SetFieldEditText(int field, const std::string& text);
    // Lets the open edit window's field take up to `chars` characters as
    // they are typed, in an edit as wide as they are: for a window that
    // turns a longer entry into the field's value when the field is left.
    void AllowLongerEntry(int field, int chars);
    // The remark beside a field (declared with its place): kept for the
    // next edit window, in at least the room the field's remark had, and
    // shown in the open one.
    void SetFieldNote(int field, const std::string& text);
    // The caption of a field, kept for the next edit window and shown in
    // the open one.
    void SetFieldLabel(int field, const std::string& text);
    // The states of FieldState shown in the open edit window (hidden,
    // read-only, editable).
    void ShowFieldStates();
    std::string FieldEditText(int field) const;
    // The note label beside a field (a field declared with a help column),
    // while the edit window is open; nothing otherwise.
    forms::Label* FieldNote(int field) const;
    // The first character column right of every caption and box shown on
    // the rows first..last of the open edit window (notes are not counted):
    // where a text written beside them begins whole; 0 without a window.
    int ColumnRightOfFields(int firstRow, int lastRow) const;
    void ValuesToEditors();
    void EditorsToValues();
    // "par\" + the first 8 characters of WindowName + ".F12".
    std::string SavedValuesFile() const;
    void StoreSavedValues();

    // ---- data file (the record table) ----
    // Begins the table's use of FileName as Setup asked (KeyOrderModeValue,
    // CounterRequest) and takes its rows; ends it.
    void OpenDataFile();
    void CloseDataFile();
    // Reads row r of the table (after the order-file translation) into a
    // buffer of a record; a Windows error code.
    int ReadBlock(int r, std::span<char> buffer);
    std::string FileError(std::string_view doing, std::string_view file, int code) const;
    // The record table of the window, for the windows built on it.
    tRecordTable& Table() { return table_; }
    const tRecordTable& Table() const { return table_; }
    // Shows each failure of a table operation; those of a file (a code
    // behind them) at `path`, when given, are told once per action
    // (TellFileFailure).
    static void ShowFailures(const std::vector<Status>& failures, std::string_view path = {});
    // The keys of the rows as RecordKey gives them.
    ItemText RowKeys();

    // ---- components ----
    forms::Button* KlF4 = nullptr;
    forms::Button* KlMez = nullptr;
    forms::Button* KlF8 = nullptr;
    forms::Button* KlNajdi = nullptr;

    // ---- state of a use ----
    // What Setup asks of the table: the file as given (at most 100
    // characters), its key order, and (kCounterRequest) the appended-record
    // counter. The table holds what the use has.
    std::string FileName;
    KeyOrderMode KeyOrderModeValue = KeyOrderMode::Physical;
    RecordFilter RowFilter;  // the records shown (SoubSetup.shows)
    AppendCounter CounterRequest = AppendCounter::None;  // asked by Setup, taken by OpenDataFile
    bool OrderFilesOn = false;
    bool EditExisting = true;     // an existing record is edited or deleted (not a new one)
    std::string EditCaption;
    std::string EditKeyLine;
    forms::Colour EditColour = 0xFFFFFF;
    forms::Colour EditFontColour = 0;
    int EditLeft = 0, EditTop = 0, EditRight = 0, EditBottom = 0;
    bool EditAllowed = true;
    bool NewAllowed = true;
    bool DeleteAllowed = true;
    bool ChangedFlag = false;
    bool CancelledFlag = false;
    bool DisplayBufferFlag = false;  // UnscrambleRecord works on the display buffer
    std::string PictureFolder;
    int ShownPicture = 0;         // the number of the picture in the picture pane
    forms::Colour ListColour = 0xFFFFFF;
    forms::Colour ListFontColour = 0;

    // Field descriptors and their states, indexed 1 .. FieldCount.
    std::vector<tSoubField> Fields;
    std::vector<int> FieldState;    // -1 hidden, 0 shown read-only, 1 editable
    std::vector<int> FieldInvalid;  // 1: the field's value is wrong

    // ---- edit window state ----
    int CurrentField = -1;
    bool WrapFields = false;
    // How the moves of the edit window go from field to field: in the
    // order of declaration, or in the order the fields stand in the window
    // (for a window whose fields are not declared where they stand).
    enum class FieldOrder : std::uint8_t { kDeclared, kPlaced };
    FieldOrder MoveOrder = FieldOrder::kDeclared;
    bool KeyLineOn = true;
    std::string FieldText;  // the text of the current field as taken at the last key

    // ---- exports and record pictures ----
    // The field values of the rows to export: the marked rows, or every row
    // when none is marked.
    std::vector<std::vector<std::string>> ExportRows();
    // The path of picture k of the current row (empty when pictures are
    // off): "doklady\" + the picture folder + the row's key + "-NN.jpg"; a
    // window whose pictures lie elsewhere names them.
    virtual std::string RecordPicturePath(int k);
    void AttachPicture();
    void PrintShownPicture();

private:
    // The field descriptors 1..count (index 0 unused), with FieldState and
    // FieldInvalid for each.
    void AllocateFields(int count);
    // Descriptors 1 .. FieldCount.
    std::span<tSoubField> AllFields();
    std::span<const tSoubField> AllFields() const;

    int record_size_ = 0;
    std::span<char> record_, display_;
    std::span<char> given_record_, given_display_;
    std::vector<char> own_record_, own_display_;
    bool read_failed_ = false;   // the last read of the record buffer failed
    // The record of a row, filled by fill() into the record buffer, written
    // only when the record read again under the table's update lock is
    // byte for byte `before` and only as far as the write itself succeeds;
    // TellUnwritten says why not, where no read or write said it already.
    Status WriteRowIfUnchanged(int row, std::span<const char> before, const std::function<void()>& fill);
    void TellUnwritten(const Status& written) const;
    // A failure of the window's file, told once per action.
    void TellFailure(const Status& failure) const;
    bool write_failed_ = false;  // a write of the record buffer failed (its failure told)
    bool append_failed_ = false; // the last AppendRecord wrote nothing (its failure told)
    // Fields flagged by a refusal (RefuseFieldText), and the text each
    // field's box held when the field was entered.
    std::set<int> refused_;
    std::map<int, std::string> entered_texts_;
    // Fields whose text changed and has not been through the field's exit
    // since (left with Up, filled by the saved values): ConfirmRecord
    // leaves them again.
    std::set<int> unchecked_;
    // Shift+F12 in the list: the edit window that opens takes the saved
    // values and confirms them at once (ApplyPendingSavedValues).
    bool saved_values_pending_ = false;
    bool applying_saved_values_ = false;
    void ApplyPendingSavedValues();
    // ConfirmRecord, the fields flagged given (FieldInvalid as it was
    // before the values came) left to the window's own check.
    void ConfirmRecordSince(std::vector<int> flagged);
    // Whether the field's box (or the text given) holds another text than
    // the edit window opened with.
    bool FieldTextChanged(int field) const;
    bool FieldTextChanged(int field, std::string_view text) const;
    // The type's refusal of a text ("Chybné datum" for a date, "Údaj
    // <caption> je chybný" otherwise); empty when the type takes it.
    std::string TypeRefusal(int field, std::string& text) const;
    tRecordTable table_;
    // The column order 1 was sorted by (0: none, or order 1 came from a file).
    int sorted_column_ = 0;
    // Sorts the rows by a column into order 1 and shows it, the record of
    // table row r0 staying current.
    void SortRowsByColumn(int column, int r0);
    // After a reopen of a list that leaves records out: an order shown that
    // maps rows no longer there is sorted again (a column's) or left for the
    // file's order, the current record staying current.
    void RefitShownOrder(const std::vector<std::int32_t>& recordsBefore, std::int32_t currentRecord);

    forms::Form* edit_form_ = nullptr;
    std::vector<forms::Label*> edit_labels_;
    std::vector<forms::Edit*> edit_fields_;
    std::vector<forms::Label*> help_labels_;
    forms::Edit* key_line_ = nullptr;
};

}  // namespace zido
