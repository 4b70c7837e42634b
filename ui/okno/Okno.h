// The base entry dialog of the program (TfOkno): a column of labelled
// one-line fields over one record of the descendant, a key line at the
// bottom and an "OK-F2" button. Every dialog that edits one record (the wage
// type dialogs, the processing period, the system parameters, the further
// employee data) derives from it and overrides the virtual operations below.
//
// One use of a dialog, by the descendant's own preparing operation:
//
//     AllocateFields(3);                                  // descriptors 1..3
//     DefineEntryField(Fields[1], "Kód"_cp, 2, 2, "P", "    ", 0, 0, "");
//     ...
//     FieldState[i] = 1 for each field (other values where needed);
//     UseRecordBuffer(record_);                           // filled by the descendant
//     UnpackRecord();
//     Setup(" Titul ", " F2=zápis  Esc=konec ", 10, 5, 60, 15, colour, textColour);
//     ShowModal();
//     Finish();                                           // packs unless cancelled
//
// The record is the fields in definition order without gaps; each field's
// stored form follows from its mask (the same packing rule as the records
// of the list windows, services/records/SoubFields.h):
//
//   "X" text, "Y" right-aligned text, "L"/"P" digits filled with zeros on
//   the right / left, " " plain text        length byte + width characters
//   "#..B" unsigned byte                     1
//   "#..I", "#..L" signed 32-bit integer     4
//   "#..R" 6-byte real                       6
//   "D" date stored 'YYMMDD', "d" 'DDMMYY'   length byte + 6 characters
//   "#..W" unsigned 16-bit integer           2
//
// ("@" may stand for "#" at the start of a numeric mask.) The dialog shows
// numbers through the mask without its type letter and dates as 'DD.MM.YY'.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/timer.h"
#include "services/records/SoubFields.h"
#include "ui/base/EntryForm.h"

namespace zido {

// ---------------------------------------------------------------------------
// The field of an entry dialog and the plain rules over it.

// One field of an entry dialog. Texts are code page 1250 within the
// capacities below.
struct tEntryField {
    std::string Label;            // caption beside the field and in "Údaj ... je chybný"
    std::uint8_t LabelColumn = 0;  // the label's left edge in character cells
    std::uint8_t LabelRow = 0;     // the line of the field, from 1
    FieldType Type = FieldType::Undefined;
    std::string Mask;             // numeric masks without their type letter
    std::string NoteText;         // shown in the note label when NoteColumn is not 0
    std::uint8_t Width = 0;        // characters of the field: length of the initial value
    std::string Value;            // the field's current text
    std::string StartValue;       // the initial value; F12 brings it back
    std::uint8_t NoteColumn = 0;   // 0: the field has no note label
    std::uint8_t NoteRow = 0;
};

// The dialog's own capacities, smaller than those of the list windows'
// record fields (the packing is theirs); the dialog also differs from the
// record edit window in taking an edit's text unpadded and in reading
// digits typed on the number row from the edit's text on Enter.
inline constexpr std::size_t kEntryLabelCapacity = 30;
inline constexpr std::size_t kEntryMaskCapacity = 30;
inline constexpr std::size_t kEntryNoteCapacity = 30;
inline constexpr std::size_t kEntryValueCapacity = 73;
// The most fields the program's dialogs define.
inline constexpr int kMaxEntryFields = 69;
// The re-selection of the text of the field that got the focus.
inline constexpr int kReselectMs = 100;

// Fills a descriptor: the texts cut to their capacities, value and start
// value := the initial value, the width := its length, the type from the
// mask (a numeric mask loses its type letter).
void DefineEntryField(tEntryField& field, std::string_view label, int labelColumn, int labelRow,
                      std::string_view mask, std::string_view initialValue, int noteColumn, int noteRow,
                      std::string_view noteText);

// Bytes the field takes in the record.
int EntryFieldSize(const tEntryField& field);

// Field values -> record, from the record's start. The values of the text
// kinds are normalised first and keep their normalised form (padded with
// blanks, right-aligned, filled with zeros). A field that does not fit
// wholly into the record is not written, nor any after it.
void PackEntryFields(std::span<tEntryField> fields, std::span<char> record);
// Record -> field values (numbers through the mask, dates with dots).
void UnpackEntryFields(std::span<tEntryField> fields, std::span<const char> record);

// Whether typed text is first read as digits typed on the Czech number row
// without Shift (Ctrl+B in a field).
enum class DigitEntry { kOff, kOn };
// A typed text as the dialog shows it after formatting: by the field's type
// (numbers through the mask with a comma taken as the point, dates with
// dots, texts trimmed, aligned or filled with zeros), then padded with
// blanks and cut to the width. False, with the text only padded and cut,
// when the number is too large for any stored form.
bool FormatEntryText(const tEntryField& field, std::string& text, DigitEntry digits);

// The message of a field flagged invalid is the entry form's
// InvalidFieldMessage, kept to one line. The moves between the fields are the entry form's (NextEntryField without
// wrapping: past the last field the dialog confirms); its lines are laid
// out by kEntryDialogLayout.

// The field as the entry form shows it (dates take two more cells for their dots).
EntryFormField AsFormField(const tEntryField& field, bool shown = true, bool enabled = true);
// Where the controls of a field stand, in pixels of the dialog.
EntryFieldPlace PlaceEntryField(const tEntryField& field, int cellWidth, int cellHeight, double scale);
// The dialog's place from its cell rectangle (before the kept values).
FormPlace EntryDialogPlace(int left, int top, int right, int bottom, int cellWidth, int cellHeight);

// ---------------------------------------------------------------------------
// The base entry dialog.

class TfOkno : public forms::Form {
public:
    explicit TfOkno(std::string name);
    ~TfOkno() override;

    // Descriptors 1..count (index 0 unused), every FieldState 1 and every
    // FieldInvalid 0.
    void AllocateFields(int count);
    // The descendant's record, set before UnpackRecord and the set-up.
    void SetRecordBuffer(std::span<char> record) { record_ = record; }
    template <class T>
    void UseRecordBuffer(T& record) {
        static_assert(std::is_trivially_copyable_v<T>, "a record buffer is a plain record");
        SetRecordBuffer({reinterpret_cast<char*>(&record), sizeof(T)});
    }
    std::span<char> RecordBuffer() const { return record_; }

    void UnpackRecord();
    void PackRecord();
    // Set-up of one use: positions in character cells (1-based); the two
    // last integers are not used by the base.
    void Setup(std::string title, std::string keyLine, int left, int top, int right, int bottom,
               forms::Colour background, forms::Colour textColour, int spare1 = 0, int spare2 = 0);

    // What the owner and the tests read.
    bool Cancelled() const { return CancelledFlag; }
    int GetCurrentField() const { return CurrentField; }
    int GetKeyCode() const { return KeyCode; }
    int GetFieldCount() const { return FieldCount; }
    const tEntryField& Field(int i) const { return Fields.at(static_cast<std::size_t>(i)); }
    bool DigitModeOn() const { return DigitMode; }
    // The controls of field i while the dialog is set up; nothing otherwise.
    forms::Edit* FieldEdit(int i) const;
    forms::Label* FieldLabel(int i) const;
    forms::Label* NoteLabel(int i) const;
    forms::Button* OkButton() const { return bOK; }
    forms::Edit* KeyLineEdit() const { return eKeys; }
    int GetCellWidth() const { return WinCellWidth; }
    int GetCellHeight() const { return WinCellHeight; }
    forms::Colour GetBackground() const { return Background; }
    forms::Colour GetTextColour() const { return TextColour; }

    // ---- virtual operations, in the order of their slots ----
    // After the dialog closed: unless cancelled, the edits' texts are taken
    // and the record is packed; then the controls go. The field values stay
    // readable until the next AllocateFields.
    virtual void Finish();
    virtual void OkButtonKeyDown();
    // Enter in a field, after formatting.
    virtual void FieldAccepted(int field, std::string& text);
    // Leaving a field by Down, Up, Tab or F2.
    virtual void FieldExit(int field, std::string& text);
    // After formatting a field; at set-up for the fields with a note.
    virtual void ShowDerived(int field, std::string& text);
    virtual void OkButtonClick();
    // F2, the OK button, moving past the last field.
    virtual void Confirm();
    virtual void Help(int field);
    virtual void SpareA();
    virtual void FieldF2(int field);
    virtual void FieldF3(int field);
    virtual void FieldF4(int field);
    virtual void FieldF5(int field);
    virtual void FieldF6(int field);
    virtual void FieldF7(int field);
    virtual void FieldF8(int field);
    virtual void FieldF9(int field);
    virtual void FieldF10(int field);
    virtual void Appearance(int field);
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
    virtual void SpareB();
    virtual void ShowManual(int field);
    virtual void ShowSpool(int field);
    virtual void FieldCtrlF3(int field);
    virtual void FieldCtrlF4(int field);
    virtual void FieldCtrlF5(int field);
    virtual void FieldCtrlF6(int field);
    virtual void FieldCtrlF7(int field);
    virtual void FieldCtrlF8(int field);
    virtual void SpareC();
    virtual void KeyCtrlF12(int field);
    virtual void KeyShiftF12(int field);

protected:
    // Events of the form and of the field edits.
    void FormShow();
    void FormClose();
    void TimerErrorTimer();
    void FieldKeyDown(int field, int& key, forms::ShiftState shift);
    void FieldEnter(int field);
    void FieldLeave(int field);
    // Internal steps: the moves after a key in a field, the formatting of
    // a field's text (shown in its edit), and every edit's text into its value.
    void NavigateFields();
    void FormatField(int field, std::string& text);
    void TakeEditTexts();

    // The text of field i's edit, and the edit taking a text.
    std::string EditText(int i) const;
    void SetEditText(int i, const std::string& text);
    void FocusField(int i);

    // ---- descriptors and states, indexed 1 .. FieldCount ----
    std::vector<tEntryField> Fields;
    std::vector<int> FieldState;    // -1 hidden, 0 shown read-only, 1 editable
    std::vector<int> FieldInvalid;  // 1: the descendant flagged the value invalid
    int FieldCount = 0;

    // ---- state of a use ----
    std::string Title;
    std::string KeyLine;
    int CellLeft = 0, CellTop = 0, CellRight = 0, CellBottom = 0;
    forms::Colour Background = 0xFFFFFF;
    forms::Colour TextColour = 0;
    int WinCellWidth = 8;
    int WinCellHeight = 18;
    std::string WindowName;
    int CurrentField = 0;
    int KeyCode = 0;           // combined key code of the last key in a field
    std::string FieldText;     // the current field's text as taken at that key
    bool CancelledFlag = true;
    bool DigitMode = false;

    // ---- components ----
    std::unique_ptr<forms::Timer> TimerError;
    forms::Button* bOK = nullptr;
    forms::Edit* eKeys = nullptr;

private:
    std::span<tEntryField> AllFields();
    bool ValidField(int i) const { return i >= 1 && i <= FieldCount && i < static_cast<int>(Fields.size()); }
    bool Invalid(int i) const;
    void FreeControls();
    // Focus moves that the dialog makes itself (not a click).
    void OwnFocus(int i);

    std::span<char> record_;
    // The controls of the fields while the dialog is set up.
    EntryFormControls form_;
    // Fields the dialog flagged itself for a number no stored form holds.
    std::set<int> range_invalid_;
    // Above 0 while a key in a field or the dialog itself moves the focus:
    // a field left otherwise was left with the mouse.
    int own_moves_ = 0;
};

}  // namespace zido
