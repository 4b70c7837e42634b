// The record edit window of the record-file window: built at run time from
// the field descriptors (a label and an edit per field, "OK-F2" and a key
// line), the keys that move between the fields and call the window's hooks,
// the three edits of the list (Space, F4, Shift+F4) with the check that an
// edited record was not changed meanwhile by another station, the refusal
// of new records listed in "par\zakakt.par" and the saved field values of
// the ".F12" files.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <utility>

#include "platform/forms/form_layout.h"
#include "platform/forms/keys.h"
#include "platform/forms/timer.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "ui/base/Look.h"
#include "ui/base/Manual.h"
#include "ui/base/StandardDialogs.h"
#include "ui/dialogs/DiscardChanges.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/base/EntryForm.h"
#include "ui/base/FormHelpers.h"
#include "ui/soub/Soub.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/rol/rol_internal.h"

namespace zido {

using namespace forms;

namespace {

// Data-file names whose windows take no new records.
constexpr std::string_view kRefusalFile = "par\\zakakt.par";
// Shift+F4 in a list whose rows are not corrected in the edit window.
constexpr std::string_view kShiftF4Refused = "Shift+F4: v tomto seznamu se řádky neopravují."_cpv;
// The edit window's place is kept under "<name> AktLeft", ...
constexpr std::string_view kPlaceKey = " Akt";
constexpr std::size_t kDigitBufferCut = 20;
constexpr std::size_t kSavedFileNameCut = 8;
constexpr int kMinLetterHeight = 10;
constexpr int kMaxLetterHeight = 30;

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

void ApplyEditLookValue(ListLook& look, std::string_view key, const std::string& value) {
    if (value.empty()) return;
    const int number = StrToIntLoose(value);
    if (key == "VyskaFontuA") {
        if (number > 0) look.CellHeight = number;
    } else if (key == "SirkaFontuA") {
        if (number > 0) look.CellWidth = number;
    } else if (key == "FontNameA") {
        look.FontName = CutBlanks(value);
    } else if (key == "FontStyleA") {
        look.FontStyle = CutBlanks(value);
    } else if (key == "FontSizeA") {
        look.FontSize = CutBlanks(value);
    } else if (key == "FontColorA") {
        look.TextColour = static_cast<Colour>(number);
    } else if (key == "FontPaperA") {
        look.Background = static_cast<Colour>(number);
    }
}

// The texts each open edit window's fields were opened with (edit windows
// nest: a look-up list may edit a record of its own): Esc asks before it
// throws away anything typed since.
std::map<const TfSoub*, std::vector<std::string>>& OpenedTexts() {
    static std::map<const TfSoub*, std::vector<std::string>> texts;
    return texts;
}

std::vector<std::string> EditTexts(const std::vector<forms::Edit*>& edits, const std::vector<tSoubField>& fields) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const std::string text = edits[i] ? edits[i]->Text() : std::string();
        texts.push_back(i < fields.size() ? ComparableFieldText(fields[i], text) : CutBlanks(text));
    }
    return texts;
}

bool IsNavigationKey(int vk) {
    return vk == kVkEscape || vk == kVkDown || vk == FunctionKey(2) || vk == kVkTab || vk == kVkUp ||
           vk == kVkReturn;
}

}  // namespace

void LoadEditFonts(std::string_view windowName, Colour& textColour, Colour& background) {
    static constexpr std::string_view kKeys[] = {"VyskaFontuA", "SirkaFontuA", "FontNameA", "FontStyleA",
                                                 "FontSizeA",   "FontColorA",  "FontPaperA"};
    ListLook& look = EntryWindowLook();
    look.TextColour = textColour;
    look.Background = background;
    const bool global = FileSizeRetry(kGlobalLookFile) >= 7;
    for (std::string_view key : kKeys) {
        std::string value;
        if (global) {
            value = ParGet(kGlobalLookFile, key);
        } else {
            value = ParGet(kWindowKeyFile, key);
            if (value.empty() && !windowName.empty())
                value = ParGet(kWindowKeyFile, std::string(windowName) + " " + std::string(key));
        }
        ApplyEditLookValue(look, key, value);
    }
    SetGlobalLook(global);
    if (!global) EraseFiles(kGlobalLookFile);
    textColour = look.TextColour;
    background = look.Background;
}

// ---------------------------------------------------------------------------
// Building the edit window.

void TfSoub::EditWindow() {
    CancelledFlag = true;
    Form form("fAkt");
    form.SetCaption(EntryCaption(EditCaption));

    // The look.
    Colour font_colour = EditFontColour;
    Colour paper = EditColour;
    LoadEditFonts(WindowName, font_colour, paper);
    const Font font = FontOfLook(EntryWindowLook(), font_colour);
    form.SetFont(font);

    // The place: the edit cells, or where the window was left.
    const double s = DisplayScale();
    const int cw = CellWidth();
    const int ch = CellHeight();
    FormPlace place{.left = (EditLeft - 1) * cw,
                    .top = (EditTop - 1) * ch,
                    .width = (EditRight - EditLeft + 2) * (cw + 1),
                    .height = Trunc(s * (EditBottom - EditTop + 1) * (ch + 4))};
    ApplyKeptPlace(WindowName, kPlaceKey, place);
    int width = place.width;
    int height = place.height;
    if (int v = StrToIntLoose(ParGet(kWindowKeyFile, WindowName + " AktPaper")); v > 0) paper = static_cast<Colour>(v);
    const WorkArea area = WorkAreaSize();
    const int left = std::min(place.left, area.width - 100);
    const int top = std::min(place.top, area.height - 100);
    form.SetBounds(left, top, width, height);
    form.SetColor(paper);

    // A label and an edit per field, and the help texts: a field of state
    // -1 is hidden, only one of state 1 takes the cursor.
    std::vector<EntryFormField> form_fields;
    CurrentField = -1;
    for (int i = 1; i <= FieldCount && i < static_cast<int>(Fields.size()); ++i) {
        const tSoubField& f = Fields[i];
        const int state = FieldState[i];
        form_fields.push_back({.label = f.Label,
                               .label_column = f.LabelColumn,
                               .row = f.EditRow,
                               .value = f.Value,
                               .width = f.Width,
                               .extra_cells = IsShortDateOrTime(f.Type) ? 2 : 0,
                               .note = f.HelpText,
                               .note_column = f.HelpColumn,
                               .note_row = f.HelpRow,
                               .shown = state != -1,
                               .enabled = state == 1});
        if (CurrentField < 0 && state != -1) CurrentField = i;
    }
    EntryFormControls controls =
        BuildEntryForm(form, form_fields, {cw, ch, s}, kEditWindowLayout, {.font = font, .paper = paper});
    // "OK-F2" stands at the top right, four cells in from the right edge;
    // the key line at the bottom.
    const int ok_top = 4;
    const int ok_width = 7 * cw;
    const int ok_from_right = ok_width + 4 * cw;
    const int key_height = ch;
    const int key_rise = 3 * key_height - 6;
    // The window holds every field, whatever its declared cells or its kept
    // place say: its client area reaches past the fields' right edges, its
    // key line stands below the lowest field, its "OK-F2" right of the
    // fields on its line. A field outside the window would take the cursor
    // where nothing shows it, and no key would bring it into view.
    const EntryFormReach reach = FieldsReach(controls);
    const EntryFormReach beside_ok = FieldsReach(controls, {ok_top, ok_top + ch});
    width = std::max({width, reach.right + kFrameWidth, beside_ok.right + ok_from_right});
    height = std::max(height, reach.bottom + key_rise);
    form.SetBounds(left, top, width, height);
    edit_labels_ = std::move(controls.labels);
    edit_fields_ = std::move(controls.edits);
    help_labels_ = std::move(controls.notes);
    for (int i = 1; i <= static_cast<int>(form_fields.size()); ++i) {
        Edit& edit = *edit_fields_[i];
        edit.OnKeyDown([this, i](int& key, ShiftState shift) { FieldKeyDown(i, key, shift); });
        edit.OnKeyPress([this, i](char& c) { FieldKeyPress(i, c); });
        edit.OnEnter([this, i] { FieldEnter(i); });
        edit.OnExit([this, i] { FieldLeave(i); });
        edit.OnMouseDown([this, i](MouseButton b, ShiftState, int, int) { FieldMouseDown(i, b); });
    }

    // "OK-F2": a press of a mouse button on it, or any key while it has the
    // focus, confirms.
    Button& ok = form.Add<Button>("bOK");
    ok.SetCaption("OK-F2");
    ok.SetBounds(width - ok_from_right, ok_top, ok_width, ch);
    ok.SetTabOrder(FieldCount);
    ok.OnMouseDown([this](MouseButton, ShiftState, int, int) { ConfirmRecord(); });
    ok.OnKeyDown([this](int& key, ShiftState) {
        key = 0;
        ConfirmRecord();
    });
    ok.OnEnter([this] { KeepFocusOnRefusedField(); });

    // The key line at the bottom.
    Edit& keys = form.Add<Edit>("eKeys");
    keys.SetBounds(0, std::max(0, height - key_rise), std::max(0, width - cw), key_height);
    keys.SetText(EditKeyLine.substr(0, static_cast<std::size_t>(width / 6 + 1)));
    keys.SetColor(kNavy);
    Font key_font = font;
    key_font.colour = 0xF0F0F0;
    key_font.bold = false;
    key_font.italic = false;
    keys.SetFont(key_font);
    keys.SetReadOnly(true);
    keys.SetTabStop(false);
    keys.SetKeyHelp(true);
    keys.SetVisible(KeyLineOn);
    keys.OnEnter([this] { KeepFocusOnRefusedField(); });
    key_line_ = &keys;
    form.OnMouseDown([this](MouseButton b, ShiftState, int, int) {
        if (b == MouseButton::kRight && key_line_) key_line_->SetVisible(false);
    });

    form.OnActivate([this] {
        EditWindowActivated();
        ApplyPendingSavedValues();
    });
    form.OnShow([this] { FocusField(CurrentField); });
    edit_form_ = &form;

    // The window's state goes with the form, also when showing it fails.
    struct Teardown {
        TfSoub& w;
        ~Teardown() {
            w.TimerError->Stop();
            w.edit_form_ = nullptr;
            w.key_line_ = nullptr;
            w.edit_labels_.clear();
            w.edit_fields_.clear();
            w.help_labels_.clear();
            OpenedTexts().erase(&w);
            // A refusal's flag belongs to this edit: its box got its value back.
            for (int field : w.refused_) w.FieldInvalid[field] = 0;
            w.refused_.clear();
            w.entered_texts_.clear();
            w.unchecked_.clear();
            w.CurrentField = -1;
        }
    } teardown{*this};

    // The values the edit began with: an edit left with Esc leaves them as
    // they were, whatever was typed or computed meanwhile, so that the next
    // edit window never shows what was thrown away.
    std::vector<std::string> values;
    for (const tSoubField& f : Fields) values.push_back(f.Value);
    PrepareEditWindow();
    OpenedTexts()[this] = EditTexts(edit_fields_, Fields);
    form.ShowModal();

    if (CancelledFlag) {
        for (std::size_t i = 0; i < values.size() && i < Fields.size(); ++i) Fields[i].Value = values[i];
    } else {
        EditorsToValues();
    }
    KeepPlace(WindowName, kPlaceKey, form);
    ParSet(kWindowKeyFile, WindowName + " AktPaper", FormatNum("-@@@@@@@@@@@", form.Color()));
    ParSet(kWindowKeyFile, WindowName + " AktColor", FormatNum("-@@@@@@@@@@@", form.GetFont().colour));
}

std::string TfSoub::FieldEditText(int field) const {
    if (field < 1 || field >= static_cast<int>(edit_fields_.size()) || !edit_fields_[field]) return {};
    return edit_fields_[field]->Text();
}

forms::Label* TfSoub::FieldNote(int field) const {
    if (field < 1 || field >= static_cast<int>(help_labels_.size())) return nullptr;
    return help_labels_[field];
}

int TfSoub::ColumnRightOfFields(int firstRow, int lastRow) const {
    // The pixels of a character column as DrawTextAt counts them.
    const double column = DisplayScale() * CellWidth();
    int right = 0;
    const auto reach = [&](const forms::Control* c) {
        if (c && c->Visible()) right = std::max(right, static_cast<int>(std::ceil((c->Left() + c->Width()) / column)));
    };
    for (int i = 1; i < static_cast<int>(Fields.size()); ++i) {
        const int row = Fields[static_cast<std::size_t>(i)].EditRow;
        if (row < firstRow || row > lastRow) continue;
        if (i < static_cast<int>(edit_labels_.size())) reach(edit_labels_[static_cast<std::size_t>(i)]);
        if (i < static_cast<int>(edit_fields_.size())) reach(edit_fields_[static_cast<std::size_t>(i)]);
    }
    return right;
}

void TfSoub::AllowLongerEntry(int field, int chars) {
    if (field < 1 || field >= static_cast<int>(edit_fields_.size()) || !edit_fields_[field]) return;
    forms::Edit& edit = *edit_fields_[field];
    edit.SetMaxLength(chars);
    edit.SetWidth(std::max(edit.Width(), Trunc(DisplayScale() * (chars + 2) * CellWidth())));
}

void TfSoub::SetFieldEditText(int field, const std::string& text) {
    if (field < 1 || field >= static_cast<int>(edit_fields_.size()) || !edit_fields_[field]) return;
    if (edit_fields_[field]->Text() != text) edit_fields_[field]->SetText(text);
}

void TfSoub::FocusField(int field) {
    if (field < 1 || field >= static_cast<int>(edit_fields_.size()) || !edit_fields_[field]) return;
    edit_fields_[field]->SetFocus();
}

void TfSoub::ValuesToEditors() {
    for (int i = 1; i < static_cast<int>(edit_fields_.size()) && i < static_cast<int>(Fields.size()); ++i)
        SetFieldEditText(i, Fields[i].Value);
}

void TfSoub::EditorsToValues() {
    for (int i = 1; i < static_cast<int>(edit_fields_.size()) && i < static_cast<int>(Fields.size()); ++i)
        if (edit_fields_[i]) Fields[i].Value = EditorValue(Fields[i], edit_fields_[i]->Text());
}

void TfSoub::RefuseFieldText(int field, std::string& text, std::string_view message) {
    if (field < 1 || field >= static_cast<int>(Fields.size())) return;
    const auto entered = entered_texts_.find(field);
    text = entered != entered_texts_.end() ? entered->second : CutBlanksRight(Fields[field].Value);
    // The box holds the value back before the message shows: a field left
    // meanwhile finds no refused text in it.
    SetFieldEditText(field, text);
    ShowMessage(message);
    refused_.insert(field);
    FieldInvalid[field] = 1;
}

std::string TfSoub::TypeRefusal(int field, std::string& text) const {
    const FieldTextOutcome outcome = zido::FormatFieldText(Fields[field], text);
    if (outcome) return {};
    return outcome.refusal == FieldRefusal::Date ? "Chybné datum"_cp
                                                 : InvalidFieldMessage(Fields[field].Label, MessageFit::kWhole);
}

bool TfSoub::FormatFieldText(int field, std::string& text) {
    if (field < 1 || field >= static_cast<int>(Fields.size())) return false;
    if (DigitMode) {
        text = CzechDigits(DigitBuffer).substr(0, kDigitBufferCut);
        SetFieldEditText(field, text);
    }
    if (const std::string refusal = TypeRefusal(field, text); !refusal.empty()) {
        RefuseFieldText(field, text, refusal);
        return false;
    }
    if (refused_.erase(field) > 0) FieldInvalid[field] = 0;
    SetFieldEditText(field, text);
    return true;
}

bool TfSoub::FieldTextChanged(int field, std::string_view text) const {
    const auto opened = OpenedTexts().find(this);
    if (opened == OpenedTexts().end() || field < 1 || field >= static_cast<int>(Fields.size())) return false;
    const std::string before =
        field < static_cast<int>(opened->second.size()) ? opened->second[static_cast<std::size_t>(field)] : std::string();
    return ComparableFieldText(Fields[field], text) != before;
}

bool TfSoub::FieldTextChanged(int field) const { return FieldTextChanged(field, FieldEditText(field)); }

// ---------------------------------------------------------------------------
// Keys and the mouse in the fields.

void TfSoub::FieldKeyDown(int field, int& key, ShiftState shift) {
    BackTabAsUp(key, shift);
    const int vk = key;
    if (Fields[field].Type == FieldType::TextDigitEntry &&
        ((vk == 'B' && (LastRawKey == kVkShift || LastRawKey == kVkEnd)) || vk == kVkCapital)) {
        DigitMode = true;
        DigitBuffer.clear();
    }
    LastRawKey = static_cast<std::int16_t>(vk);
    KeyCode = static_cast<std::int16_t>(CombinedKeyCode(vk, shift));
    FieldText = FieldEditText(field);
    CurrentField = field;

    const int code = KeyCode;
    int nav = vk;
    bool consumed = true;
    // The window's operation per field key (the keys are the entry form's);
    // Ctrl+F10 calls nothing here.
    static constexpr FieldKeyHooks<TfSoub> kHooks{{
        {FieldKey::kF3, &TfSoub::FieldF3},
        {FieldKey::kF4, &TfSoub::FieldF4},
        {FieldKey::kF5, &TfSoub::FieldF5},
        {FieldKey::kF6, &TfSoub::FieldF6},
        {FieldKey::kF7, &TfSoub::FieldF7},
        {FieldKey::kF8, &TfSoub::FieldF8},
        {FieldKey::kF9, &TfSoub::FieldF9},
        {FieldKey::kManual, &TfSoub::FieldManual},
        {FieldKey::kCtrlF3, &TfSoub::FieldCtrlF3},
        {FieldKey::kCtrlF4, &TfSoub::FieldCtrlF4},
        {FieldKey::kCtrlF5, &TfSoub::FieldCtrlF5},
        {FieldKey::kCtrlF6, &TfSoub::FieldCtrlF6},
        {FieldKey::kCtrlF7, &TfSoub::FieldCtrlF7},
        {FieldKey::kCtrlF8, &TfSoub::FieldCtrlF8},
        {FieldKey::kAltF1, &TfSoub::FieldAltF1},
        {FieldKey::kAltF2, &TfSoub::FieldAltF2},
        {FieldKey::kAltF3, &TfSoub::FieldAltF3},
        {FieldKey::kAltF4, &TfSoub::FieldAltF4},
        {FieldKey::kAltF5, &TfSoub::FieldAltF5},
        {FieldKey::kAltF6, &TfSoub::FieldAltF6},
        {FieldKey::kAltF7, &TfSoub::FieldAltF7},
        {FieldKey::kAltF8, &TfSoub::FieldAltF8},
        {FieldKey::kAltF9, &TfSoub::FieldAltF9},
        {FieldKey::kAltF10, &TfSoub::FieldAltF10},
    }};

    const FieldKey op = FieldKeyOf(code);
    if (const auto hook = kHooks[op]) {
        (this->*hook)(field);
    } else if (op == FieldKey::kHelp) {
        EditHelp();
    } else if (op == FieldKey::kF10) {
        PrintEditWindow();
    } else if (op == FieldKey::kCtrlF9) {
        // The calculator starts from the field's number; its result comes
        // back with two decimals.
        if (std::optional<std::string> text = CalculateFromText(FieldEditText(field))) SetFieldEditText(field, *text);
    } else if (op == FieldKey::kAppearance) {
        EditAppearance();
    } else if (op == FieldKey::kRestoreValue) {
        SetFieldEditText(field, Fields[field].KeptValue);
        nav = kVkDown;
    } else if (op == FieldKey::kSpool) {
        EditShowSpool();
    } else if (op == FieldKey::kSaveValues) {
        SaveEditValues();
    } else if (op == FieldKey::kLoadValues) {
        LoadEditValues();
    } else if (op == FieldKey::kDigitEntry) {
        DigitMode = true;
        DigitBuffer.clear();
    } else if (vk == kVkReturn && DigitMode) {
        DigitMode = false;
        SetFieldEditText(field, CzechDigits(DigitBuffer).substr(0, kDigitBufferCut));
    } else {
        consumed = IsNavigationKey(vk) && !shift.alt && !shift.ctrl;
    }
    if (consumed) key = 0;
    if (!edit_form_ || edit_form_->GetModalResult() != ModalResult::kNone) return;
    if (shift.alt || shift.ctrl) nav = 0;
    Navigate(nav, shift, field, FieldEditText(field));
}

void TfSoub::FieldKeyPress(int, char& ch) {
    if (!DigitMode || static_cast<unsigned char>(ch) < ' ') return;
    if (DigitBuffer.size() < kDigitBufferCut) DigitBuffer += ch;
}

void TfSoub::LeaveEditAsEscape() {
    TimerError->Stop();
    CancelledFlag = true;
    EditCancelled();
    if (edit_form_) edit_form_->SetModalResult(ModalResult::kCancel);
}

void TfSoub::Navigate(int vk, ShiftState, int field, std::string text) {
    if (vk == kVkEscape) {
        // What was typed is thrown away only when the user says so; without
        // a change Esc leaves at once.
        if (FieldTextsChanged(OpenedTexts()[this], EditTexts(edit_fields_, Fields)) && !AskDiscardChanges()) {
            if (!edit_form_ || edit_form_->GetModalResult() != ModalResult::kNone) return;
            CurrentField = field;
            FocusField(field);
            TimerError->Start();
            KeyCode = 0;
            return;
        }
        LeaveEditAsEscape();
        return;
    }
    if (vk == kVkDown || vk == FunctionKey(2) || vk == kVkTab || vk == kVkUp) {
        FieldExit(field, text);
        SetFieldEditText(field, text);
    } else if (vk == kVkReturn) {
        // A text its type refuses is back in the box as it was, and the
        // field keeps the cursor: the window's acceptance (a list to choose
        // from, a value proposed) waits for a text the type takes. The
        // acceptance may pass over the field's exit: until the exit has
        // run, the changed text waits for it.
        if (FormatFieldText(field, text)) {
            if (FieldTextChanged(field)) unchecked_.insert(field);
            FieldAccepted(field, text);
        }
        SetFieldEditText(field, text);
    } else {
        KeyCode = 0;
        return;
    }
    if (!edit_form_ || edit_form_->GetModalResult() != ModalResult::kNone) return;
    if (FieldInvalid[field] == 1) {
        CurrentField = field;
        TimerError->Start();
        FocusField(field);
        KeyCode = 0;
        return;
    }
    if (vk == FunctionKey(2)) {
        FieldF2(field);
        return;
    }
    if (CurrentField != field) {
        // A hook chose the next field itself.
        FocusField(CurrentField);
        KeyCode = 0;
        return;
    }
    // The moves see the declared fields only.
    std::vector<int> states(FieldState.begin(),
                            FieldState.begin() + std::min<std::ptrdiff_t>(FieldCount + 1, std::ssize(FieldState)));
    std::vector<EntryPlace> places(states.size());
    for (std::size_t i = 1; i < places.size() && i < Fields.size(); ++i)
        places[i] = {Fields[i].EditRow, Fields[i].LabelColumn};
    std::vector<int> order(states.empty() ? 0 : states.size() - 1);
    std::iota(order.begin(), order.end(), 1);
    if (MoveOrder == FieldOrder::kPlaced) order = PlacedEntryOrder(places);
    const bool advance = vk == kVkDown || vk == kVkReturn || (vk == kVkTab && FieldInvalid[CurrentField] == 0);
    if (advance) {
        const int next = NextEntryField(states, order, CurrentField, WrapFields ? EntryWrap::kYes : EntryWrap::kNo);
        if (next == 0) {
            TimerError->Stop();
            ConfirmRecord();
            return;
        }
        CurrentField = next;
    } else if (vk == kVkUp && FieldInvalid[CurrentField] == 0) {
        CurrentField = PreviousEntryField(states, order, CurrentField);
    }
    FocusField(CurrentField);
    TimerError->Start();
    KeyCode = 0;
}

void TfSoub::TimerErrorTimer() {
    TimerError->Stop();
    if (!edit_form_ || !edit_form_->Active()) return;
    if (CurrentField >= 1 && CurrentField < static_cast<int>(edit_fields_.size()) && edit_fields_[CurrentField])
        edit_fields_[CurrentField]->SelectAll();
}

void TfSoub::FieldEnter(int field) {
    if (CurrentField < 1 || CurrentField >= static_cast<int>(FieldInvalid.size()) || FieldInvalid[CurrentField] == 0)
        CurrentField = field;
    std::string text = FieldEditText(CurrentField);
    // What the box holds when the field is entered is not typed: a stored
    // value the type would refuse is shown as it is, and judged when the
    // field is left. It is what a refusal puts back.
    if (std::string typed = text; zido::FormatFieldText(Fields[CurrentField], typed)) FormatFieldText(CurrentField, text);
    entered_texts_[CurrentField] = CutBlanksRight(text);
    ShowDerived(CurrentField, text);
    SetFieldEditText(CurrentField, CutBlanksRight(text));
    TimerError->Start();
}

void TfSoub::FieldLeave(int) {
    if (CurrentField < 1 || CurrentField >= static_cast<int>(Fields.size())) return;
    std::string text = FieldEditText(CurrentField);
    FormatFieldText(CurrentField, text);
    ShowDerived(CurrentField, text);
    SetFieldEditText(CurrentField, text);
    // The focus left without a key (a click on the button): as Tab.
    if (KeyCode == 0) Navigate(kVkTab, ShiftState::None(), CurrentField, text);
    KeyCode = 0;
}

// A field whose value was refused keeps the focus also when the user
// clicks beside the fields: the model does not let the leaving field take
// the focus back from its exit handler, so it is taken back here.
void TfSoub::KeepFocusOnRefusedField() {
    if (CurrentField >= 1 && CurrentField < static_cast<int>(FieldInvalid.size()) && FieldInvalid[CurrentField] == 1)
        FocusField(CurrentField);
}

void TfSoub::FieldMouseDown(int field, MouseButton button) {
    if (button == MouseButton::kRight) {
        if (key_line_) key_line_->SetVisible(false);
        return;
    }
    // The field left is checked; the field clicked is not (the focus may
    // already stand in it when the press arrives): its rule runs when it is
    // left in turn.
    if (CurrentField >= 1 && CurrentField < static_cast<int>(Fields.size()) && CurrentField != field) {
        std::string text = FieldEditText(CurrentField);
        FieldExit(CurrentField, text);
        SetFieldEditText(CurrentField, text);
        if (FieldInvalid[CurrentField] == 1) {
            FocusField(CurrentField);
            TimerError->Start();
            return;
        }
    }
    CurrentField = field;
    KeyCode = 1;
    FocusField(field);
}

// ---------------------------------------------------------------------------
// The hooks' defaults.

void TfSoub::FieldExit(int field, std::string& text) {
    ShowFieldStates();
    FormatFieldText(field, text);
    ShowDerived(field, text);
    // A window may let Up leave a field without its check, so that the user
    // can go back: the text changed then is checked when the record is
    // confirmed. Any other way out runs the check now.
    if (StrokeOfCode(KeyCode).vk == kVkUp && FieldTextChanged(field, text)) unchecked_.insert(field);
    else unchecked_.erase(field);
}

void TfSoub::ShowFieldStates() {
    for (int i = 1; i < static_cast<int>(edit_fields_.size()); ++i) {
        const int state = FieldState[i];
        if (edit_labels_[i]) edit_labels_[i]->SetVisible(state != -1);
        if (edit_fields_[i]) {
            edit_fields_[i]->SetVisible(state != -1);
            edit_fields_[i]->SetEnabled(state == 1);
        }
    }
}

void TfSoub::SetFieldLabel(int field, const std::string& text) {
    if (field < 1 || field >= static_cast<int>(Fields.size())) return;
    Fields[field].Label = text.substr(0, kFieldLabelCapacity);
    if (field < static_cast<int>(edit_labels_.size()) && edit_labels_[field])
        edit_labels_[field]->SetCaption(Fields[field].Label);
}

void TfSoub::SetFieldNote(int field, const std::string& text) {
    if (field < 1 || field >= static_cast<int>(Fields.size())) return;
    // The note keeps the room the window gave it: a shorter text is kept
    // padded with blanks, so that the next edit window makes the note as
    // wide again and a longer text later still has its room.
    std::string& kept = Fields[field].HelpText;
    const std::size_t room = std::max(kept.size(), text.size());
    kept = text;
    kept.resize(std::min(room, kFieldHelpCapacity), ' ');
    if (field < static_cast<int>(help_labels_.size()) && help_labels_[field]) help_labels_[field]->SetCaption(text);
}

void TfSoub::FieldAccepted(int, std::string&) {}
void TfSoub::ShowDerived(int, std::string&) {}
void TfSoub::EditCancelled() {}
void TfSoub::PrepareEditWindow() {}
void TfSoub::ShowDerivedOfEveryField() {
    for (int f = 1; f <= FieldCount; ++f) {
        std::string text = FieldEditText(f);
        ShowDerived(f, text);
    }
}
void TfSoub::EditWindowActivated() {}
void TfSoub::EditHelp() { Help(0); }
void TfSoub::FieldF2(int) { ConfirmRecord(); }
void TfSoub::FieldF3(int) {}
void TfSoub::FieldF4(int) {}
void TfSoub::FieldF5(int) {}
void TfSoub::FieldF6(int) {}
void TfSoub::FieldF7(int) {}
void TfSoub::FieldF8(int) {}
void TfSoub::FieldF9(int) {}
void TfSoub::FieldCtrlF3(int) {}
void TfSoub::FieldCtrlF4(int) {}
void TfSoub::FieldCtrlF5(int) {}
void TfSoub::FieldCtrlF6(int) {}
void TfSoub::FieldCtrlF7(int) {}
void TfSoub::FieldCtrlF8(int) {}
void TfSoub::FieldCtrlF9(int) {}
void TfSoub::FieldCtrlF10(int) {}
void TfSoub::FieldAltF1(int) {}
void TfSoub::FieldAltF2(int) {}
void TfSoub::FieldAltF3(int) {}
void TfSoub::FieldAltF4(int) {}
void TfSoub::FieldAltF5(int) {}
void TfSoub::FieldAltF6(int) {}
void TfSoub::FieldAltF7(int) {}
void TfSoub::FieldAltF8(int) {}
void TfSoub::FieldAltF9(int) {}
void TfSoub::FieldAltF10(int) {}

// The print dialog, then the edit window printed as it is shown.
void TfSoub::PrintEditWindow() {
    if (edit_form_) PrintWindowAsShown(*edit_form_);
}

void TfSoub::FieldManual(int) {
    fHint().ShowManual(ProgPath("\\NAVODY\\"), WindowName + FormatNum("@@", CurrentField));
}

void TfSoub::EditShowSpool() { ShowSpool(0); }

void TfSoub::EditAppearance() {
    const int item = ChooseFromList(10, 10, NoHelp, {"Změna barvy pozadí"_cp, "Změna písma a jeho barvy"_cp},
                                    "Úprava vizáže"_cp);
    if (!edit_form_) return;
    if (item == 1) {
        const std::optional<Colour> colour = AskColour(edit_form_->Color());
        if (!colour) return;
        ParSet(kWindowKeyFile, WindowName + " FontPaperA", FormatNum("-@@@@@@@@@@@", *colour));
        EditColour = *colour;
        edit_form_->SetColor(*colour);
        for (Edit* edit : edit_fields_)
            if (edit) edit->SetColor(*colour);
        SetGlobalLook(false);
        EraseFiles(kGlobalLookFile);
        return;
    }
    if (item != 2) return;
    if (const std::optional<Font> font = AskFont(edit_form_->GetFont())) {
        Font now = edit_form_->GetFont();
        now.colour = font->colour;
        now.size = font->size;
        now.name = font->name;
        now.bold = font->bold;
        now.italic = font->italic;
        edit_form_->SetFont(now);
        for (Label* label : edit_labels_)
            if (label) label->SetFont(now);
        for (Edit* edit : edit_fields_)
            if (edit) edit->SetFont(now);
        ParSet(kWindowKeyFile, WindowName + " FontColorA", FormatNum("-@@@@@@@@@@@", now.colour));
        ParSet(kWindowKeyFile, WindowName + " FontSizeA", FormatNum("@@@@-", now.size));
        ParSet(kWindowKeyFile, WindowName + " FontStyleA", FontStyleName(now));
        ParSet(kWindowKeyFile, WindowName + " FontNameA", now.name);
    }
    // The letter height is asked also after a cancelled font dialog.
    if (!AskValues(10, 10, NoHelp, {"Výška písmen"_cp, FormatNum("####", WinCellHeight)}, "Výška písmen"_cp))
        return;
    const int height = std::clamp(StrToIntLoose(DialogResults(1)), kMinLetterHeight, kMaxLetterHeight);
    EntryWindowLook().CellHeight = height;
    ParSet(kWindowKeyFile, WindowName + " VyskaFontuA", FormatNum("###", height));
    SetGlobalLook(false);
    EraseFiles(kGlobalLookFile);
}

bool TfSoub::InvalidFieldTold() {
    std::string message;
    int first = 0;
    for (int i = 1; i <= FieldCount && i < static_cast<int>(Fields.size()); ++i) {
        if (FieldState[i] <= 0 || FieldInvalid[i] <= 0) continue;
        if (first == 0) first = i;
        else message += "\r\n";
        message += InvalidFieldMessage(Fields[i].Label, MessageFit::kWhole);
    }
    if (first == 0) return false;
    ShowMessage(message);
    if (edit_form_ && edit_form_->GetModalResult() == ModalResult::kNone) {
        CurrentField = first;
        FocusField(first);
        TimerError->Start();
    }
    return true;
}

void TfSoub::ConfirmRecord() { ConfirmRecordSince(FieldInvalid); }

void TfSoub::ConfirmRecordSince(std::vector<int> flagged) {
    const int current = CurrentField;
    // The fields whose changed text has not been through the field's exit
    // are left again as Tab leaves them, in their order.
    const std::set<int> unchecked = std::exchange(unchecked_, {});
    for (int field : unchecked) {
        if (field > FieldCount || field >= static_cast<int>(Fields.size()) || FieldState[field] <= 0) continue;
        KeyCode = static_cast<std::int16_t>(kVkTab);
        CurrentField = field;
        std::string text = FieldEditText(field);
        FieldExit(field, text);
        SetFieldEditText(field, text);
        if (!edit_form_ || edit_form_->GetModalResult() != ModalResult::kNone) return;
    }
    CurrentField = current;
    KeyCode = static_cast<std::int16_t>(FunctionKey(2));
    // A text a window's hook put into a field is held to the field's type
    // as a typed one is; a stored value nobody changed is left as it is.
    for (int field = 1; field <= FieldCount && field < static_cast<int>(Fields.size()); ++field) {
        if (FieldState[field] <= 0 || FieldInvalid[field] > 0 || !FieldTextChanged(field)) continue;
        std::string text = FieldEditText(field);
        if (const std::string refusal = TypeRefusal(field, text); !refusal.empty()) RefuseFieldText(field, text, refusal);
    }
    // A field refused by these checks is named and nothing else runs; one
    // flagged before is the window's to tell, as its check always did.
    for (int field = 1; field <= FieldCount && field < static_cast<int>(Fields.size()); ++field)
        if (FieldState[field] > 0 && FieldInvalid[field] > 0 &&
            (static_cast<std::size_t>(field) >= flagged.size() || flagged[static_cast<std::size_t>(field)] == 0)) {
            InvalidFieldTold();
            return;
        }
    KlapkaF2();
}

void TfSoub::KlapkaF2() {
    if (InvalidFieldTold()) return;
    CancelledFlag = false;
    TimerError->Stop();
    if (edit_form_) edit_form_->SetModalResult(ModalResult::kOk);
}

void TfSoub::ReaderToField(int field) {
    SetFieldEditText(field, DigitBuffer);
    Navigate(StrokeOfCode(KeyCode).vk, StrokeOfCode(KeyCode).shift, field, FieldEditText(field));
}

// ---------------------------------------------------------------------------
// The edits of the list.

void TfSoub::EditRecord() {
    if (RowCount < 1 || !EditAllowed) return;
    EditExisting = true;
    ReopenFile();
    if (CurrentRow >= 1 && CurrentRow <= RowCount) {
        ReadRecord(CurrentRow);
        const std::vector<char> before(record_.begin(), record_.end());
        UnpackRecord();
        KeepStartValues();
        EditWindow();
        if (!CancelledFlag) {
            // The flag goes with the write (a window's own write may look at
            // it, and clear it); a write that failed leaves it as it was.
            const bool changed = ChangedFlag;
            const Status written = WriteRowIfUnchanged(CurrentRow, before, [this] {
                PackFields();
                KeepFieldValues();
                ChangedFlag = true;
            });
            if (written) {
                Redraw();
            } else {
                // Nothing was stored: what a window does after a confirmed
                // edit (a journal, a posting, a second write) is not done.
                ChangedFlag = changed;
                CancelledFlag = true;
                TellUnwritten(written);
            }
        }
    }
    ReopenFile();
}

void TfSoub::NewRecord(int code) {
    if (!FileName.empty() && !ParGet(kRefusalFile, FileName).empty()) NewAllowed = false;
    if (!NewAllowed) return;
    EditExisting = false;
    UnpackRecord();
    EditWindow();
    if (!CancelledFlag) {
        PackFields();
        KeepStartValues();
        KeepFieldValues();
        ReopenFile();
        append_failed_ = false;
        AppendRecord(0);
        // A record not written has no row: nothing changed, and what a
        // window does after a stored record is not done.
        if (append_failed_) {
            CancelledFlag = true;
            EditExisting = true;
            return;
        }
        // The new record's row at the bottom of the list (in a key order it
        // stands at its key's place).
        GoToRow(CurrentRow, static_cast<int>(RowPlacement::kBottom));
        ChangedFlag = true;
        TfRol::NewRecord(code);
    }
    EditExisting = true;
}

bool TfSoub::ShiftF4EditsRow() const { return EditAllowed; }

void TfSoub::KeyShiftF4(int) {
    if (RowCount < 1 || CurrentRow < 1 || CurrentRow > RowCount) return;
    // The row under the cursor is corrected as Space corrects it: read
    // afresh from the file, through the window's own edit (what it refuses,
    // what it books beside the record) and written only when no other
    // station changed the record meanwhile. The record buffer may hold
    // whatever was read last (another row, a line of another employee), so
    // it is never what this key writes.
    if (!ShiftF4EditsRow()) {
        ShowMessage(kShiftF4Refused);
        return;
    }
    EditRecord();
}

// ---------------------------------------------------------------------------
// Saved field values.

std::string TfSoub::SavedValuesFile() const {
    return "par\\" + WindowName.substr(0, kSavedFileNameCut) + ".F12";
}

void TfSoub::StoreSavedValues() {
    const std::string file = SavedValuesFile();
    for (int i = 1; i <= FieldCount && i < static_cast<int>(Fields.size()); ++i)
        ParSet(file, FormatNum("###", i), Fields[i].Value);
}

void TfSoub::SaveEditValues() {
    EditorsToValues();
    StoreSavedValues();
}

void TfSoub::SaveRowValues(int) {
    ReadRecord(CurrentRow);
    UnpackRecord();
    StoreSavedValues();
}

void TfSoub::LoadEditValues() {
    // The saved values come into the editable fields as if typed there: a
    // value its type refuses leaves the field as it was, flagged; the
    // others wait for their fields' exits, which the confirmation runs.
    // A field the window does not let the user change (a stored record's
    // key) keeps its value.
    const std::string file = SavedValuesFile();
    for (int i = 1; i <= FieldCount && i < static_cast<int>(Fields.size()); ++i) {
        if (FieldState[i] <= 0) continue;
        std::string value = ParGet(file, FormatNum("###", i));
        const std::string before = FieldEditText(i);
        if (!FormatFieldText(i, value)) continue;
        SetFieldEditText(i, value);
        if (ComparableFieldText(Fields[i], value) != ComparableFieldText(Fields[i], before)) unchecked_.insert(i);
    }
}

void TfSoub::ApplySavedValues(int) {
    if (RowCount < 1 || CurrentRow < 1 || CurrentRow > RowCount || !EditAllowed) return;
    if (!AskYesNo(10, 10, "Skutečně přepsat tento řádek"_cp)) return;
    // The row is edited as Space edits it (the window's own preparation,
    // its fields that a stored record keeps, the check that no other
    // station changed the record meanwhile), the saved values typed into
    // it and confirmed at once: a value a check refuses is named and
    // nothing is written.
    saved_values_pending_ = true;
    ScopeExit done([this] { saved_values_pending_ = false; });
    EditRecord();
}

void TfSoub::ApplyPendingSavedValues() {
    if (!saved_values_pending_ || !edit_form_) return;
    saved_values_pending_ = false;
    applying_saved_values_ = true;
    ScopeExit applied([this] { applying_saved_values_ = false; });
    KeyCode = static_cast<std::int16_t>(FunctionKey(2));
    // A saved value its type refuses is refused by this confirmation as
    // much as one a field's exit refuses: all of them are named together,
    // and the window is not asked about a record it will not get.
    const std::vector<int> flagged = FieldInvalid;
    LoadEditValues();
    ConfirmRecordSince(flagged);
    // Refused: the edit ends as Esc ends it, and the row stays as it was.
    if (edit_form_ && edit_form_->GetModalResult() == ModalResult::kNone) LeaveEditAsEscape();
}

}  // namespace zido
