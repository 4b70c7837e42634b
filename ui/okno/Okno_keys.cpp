// The keys of an entry dialog: the key table of the field edits, the moves
// between the fields, entering and leaving a field, the confirmation and
// the re-selection of the text of the field that got the focus.
#include <optional>

#include "platform/forms/keys.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "ui/dialogs/DiscardChanges.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/okno/Okno.h"
#include "ui/okno/OpenedTexts.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/rol/rol.h"

namespace zido {

using forms::FunctionKey;
using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::kVkTab;
using forms::kVkUp;

namespace {

// Counts the focus moves the dialog makes itself for as long as it lives.
class OwnMove {
public:
    explicit OwnMove(int& count) : count_(count) { ++count_; }
    ~OwnMove() { --count_; }
    OwnMove(const OwnMove&) = delete;
    OwnMove& operator=(const OwnMove&) = delete;

private:
    int& count_;
};

}  // namespace

void TfOkno::FocusField(int i) {
    if (forms::Edit* edit = FieldEdit(i)) edit->SetFocus();
}

void TfOkno::OwnFocus(int i) {
    OwnMove move(own_moves_);
    FocusField(i);
}

void TfOkno::FieldKeyDown(int field, int& key, forms::ShiftState shift) {
    OwnMove move(own_moves_);
    const bool back = BackTabAsUp(key, shift);
    KeyCode = forms::CombinedKeyCode(key, shift);
    FieldText = EditText(field);
    CurrentField = field;
    const int code = KeyCode;

    // The dialog's operation per field key (the keys are the entry form's).
    static constexpr FieldKeyHooks<TfOkno> kHooks{{
        {FieldKey::kHelp, &TfOkno::Help},
        {FieldKey::kF3, &TfOkno::FieldF3},
        {FieldKey::kF4, &TfOkno::FieldF4},
        {FieldKey::kF5, &TfOkno::FieldF5},
        {FieldKey::kF6, &TfOkno::FieldF6},
        {FieldKey::kF7, &TfOkno::FieldF7},
        {FieldKey::kF8, &TfOkno::FieldF8},
        {FieldKey::kF9, &TfOkno::FieldF9},
        {FieldKey::kF10, &TfOkno::FieldF10},
        {FieldKey::kAppearance, &TfOkno::Appearance},
        {FieldKey::kManual, &TfOkno::ShowManual},
        {FieldKey::kSpool, &TfOkno::ShowSpool},
        {FieldKey::kCtrlF3, &TfOkno::FieldCtrlF3},
        {FieldKey::kCtrlF4, &TfOkno::FieldCtrlF4},
        {FieldKey::kCtrlF5, &TfOkno::FieldCtrlF5},
        {FieldKey::kCtrlF6, &TfOkno::FieldCtrlF6},
        {FieldKey::kCtrlF7, &TfOkno::FieldCtrlF7},
        {FieldKey::kCtrlF8, &TfOkno::FieldCtrlF8},
        {FieldKey::kSaveValues, &TfOkno::KeyCtrlF12},
        {FieldKey::kLoadValues, &TfOkno::KeyShiftF12},
        {FieldKey::kAltF1, &TfOkno::FieldAltF1},
        {FieldKey::kAltF2, &TfOkno::FieldAltF2},
        {FieldKey::kAltF3, &TfOkno::FieldAltF3},
        {FieldKey::kAltF4, &TfOkno::FieldAltF4},
        {FieldKey::kAltF5, &TfOkno::FieldAltF5},
        {FieldKey::kAltF6, &TfOkno::FieldAltF6},
        {FieldKey::kAltF7, &TfOkno::FieldAltF7},
        {FieldKey::kAltF8, &TfOkno::FieldAltF8},
        {FieldKey::kAltF9, &TfOkno::FieldAltF9},
        {FieldKey::kAltF10, &TfOkno::FieldAltF10},
    }};

    const FieldKey op = FieldKeyOf(code);
    if (const auto hook = kHooks[op]) {
        (this->*hook)(field);
        // The Alt operations are the descendant's: Alt+F4 does not close the dialog as well.
        if (op >= FieldKey::kAltF1 && op <= FieldKey::kAltF10) key = 0;
    } else if (op == FieldKey::kCtrlF9) {
        // The calculator starts from the field's number; its result comes
        // back with two decimals.
        if (std::optional<std::string> text = CalculateFromText(EditText(field))) SetEditText(field, *text);
    } else if (op == FieldKey::kRestoreValue) {
        SetEditText(field, Fields[static_cast<std::size_t>(field)].StartValue);
        KeyCode = kVkDown;
    } else if (op == FieldKey::kDigitEntry) {
        DigitMode = true;
    } else if (code == kVkReturn && DigitMode) {
        DigitMode = false;
        SetEditText(field, CzechDigits(EditText(field)));
    }

    // The dialog moves between its fields itself.
    if (code == kVkTab || back) key = 0;
    if (GetModalResult() != forms::ModalResult::kNone) return;
    NavigateFields();
}

void TfOkno::NavigateFields() {
    const int field = CurrentField;
    if (!ValidField(field)) return;
    std::string text = EditText(field);
    const int code = KeyCode;
    enum class Way { kNext, kPrevious };
    Way way = Way::kNext;

    if (code == kVkEscape) {
        // What was typed is thrown away only when the user says so; without
        // a change Esc leaves at once.
        if (OpenedTextsChanged(*this) && !AskDiscardChanges()) {
            if (GetModalResult() != forms::ModalResult::kNone) return;
            CurrentField = field;
            TimerError->Start();
            OwnFocus(field);
            KeyCode = 0;
            return;
        }
        CancelledFlag = true;
        TimerError->Stop();
        Close();
        return;
    }
    if (code == kVkDown || code == FunctionKey(2) || code == kVkTab || code == kVkUp) {
        FieldExit(field, text);
        SetEditText(field, text);
        if (code == kVkUp) way = Way::kPrevious;
    } else if (code == kVkReturn) {
        FormatField(field, text);
        FieldAccepted(field, text);
        SetEditText(field, text);
    } else {
        return;
    }
    // A hook may have ended the dialog.
    if (GetModalResult() != forms::ModalResult::kNone) return;

    OwnMove move(own_moves_);
    if (Invalid(field)) {
        CurrentField = field;
        TimerError->Start();
        FocusField(field);
        KeyCode = 0;
        return;
    }
    if (code == FunctionKey(2)) {
        FieldF2(field);
        return;
    }
    if (CurrentField != field && ValidField(CurrentField)) {
        // A hook chose the next field itself.
        FocusField(CurrentField);
        TimerError->Start();
        KeyCode = 0;
        return;
    }
    const int to = way == Way::kNext ? NextEntryField(FieldState, field) : PreviousEntryField(FieldState, field);
    if (to == 0) {
        // Past the last field: there is no wrap to the first.
        Confirm();
        return;
    }
    CurrentField = to;
    FocusField(to);
    TimerError->Start();
    KeyCode = 0;
}

void TfOkno::FormatField(int field, std::string& text) {
    if (!ValidField(field)) return;
    const bool ok =
        FormatEntryText(Fields[static_cast<std::size_t>(field)], text, DigitMode ? DigitEntry::kOn : DigitEntry::kOff);
    // A number that no stored form holds, or a number with a letter in it
    // ("16O"), cannot be saved: the user is told once, and the field is
    // flagged, so that the cursor stays and the confirmation names it,
    // until it is typed again.
    if (!ok) {
        FieldInvalid[static_cast<std::size_t>(field)] = 1;
        if (range_invalid_.insert(field).second)
            ShowMessage(InvalidFieldMessage(Fields[static_cast<std::size_t>(field)].Label, MessageFit::kOneLine));
    } else if (range_invalid_.erase(field) > 0) {
        FieldInvalid[static_cast<std::size_t>(field)] = 0;
    }
    SetEditText(field, text);
}

void TfOkno::FieldEnter(int field) {
    // A field flagged invalid keeps the cursor, also against a click.
    if (field != CurrentField && Invalid(CurrentField)) {
        forms::Edit* edit = FieldEdit(CurrentField);
        if (edit && edit->CanFocus()) {
            OwnFocus(CurrentField);
            return;
        }
    }
    if (!Invalid(CurrentField) || !ValidField(CurrentField)) CurrentField = field;
    std::string text = EditText(CurrentField);
    FormatField(CurrentField, text);
    ShowDerived(CurrentField, text);
    SetEditText(CurrentField, CutBlanksRight(text));
    TimerError->Start();
}

void TfOkno::FieldLeave(int field) {
    if (ValidField(CurrentField)) {
        std::string text = EditText(CurrentField);
        FormatField(CurrentField, text);
        ShowDerived(CurrentField, text);
        SetEditText(CurrentField, text);
    }
    if (own_moves_ > 0) return;
    // No key of the dialog moved the focus (a click elsewhere): as Tab.
    KeyCode = kVkTab;
    CurrentField = field;
    NavigateFields();
    KeyCode = 0;
}

void TfOkno::TimerErrorTimer() {
    TimerError->Stop();
    if (!Active()) return;
    if (forms::Edit* edit = FieldEdit(CurrentField)) edit->SelectAll();
}

void TfOkno::Confirm() {
    for (int i = 1; ValidField(i); ++i) {
        if (FieldState[static_cast<std::size_t>(i)] > 0 && Invalid(i)) {
            ShowMessage(InvalidFieldMessage(Fields[static_cast<std::size_t>(i)].Label, MessageFit::kOneLine));
            return;
        }
    }
    CancelledFlag = false;
    TimerError->Stop();
    SetModalResult(forms::ModalResult::kOk);
}

void TfOkno::OkButtonKeyDown() { Confirm(); }
void TfOkno::OkButtonClick() { Confirm(); }
void TfOkno::FieldF2(int) { Confirm(); }

}  // namespace zido
