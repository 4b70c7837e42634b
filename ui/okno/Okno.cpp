// The base entry dialog: descriptors, the record, the set-up of one use
// (look, geometry and the controls of every field), the show and close
// events and the end of a use.
#include "ui/okno/Okno.h"
#include "ui/okno/OpenedTexts.h"

#include <algorithm>

#include "platform/forms/form_layout.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/StandardDialogs.h"
#include "ui/base/Look.h"
#include "ui/soub/Soub.h"
#include "ui/rol/rol.h"
#include "ui/rol/rol_internal.h"

namespace zido {

using forms::Colour;

namespace {

// The dialog's place is kept under "<name> OknoLeft", ...
constexpr std::string_view kDialogPlaceKey = " Okno";
// The key line's colours.
constexpr Colour kKeyLinePaper = forms::kNavy;
constexpr Colour kKeyLineText = 0xF0F0F0;
// The "OK-F2" button: its top, and the room kept right of it. It is as wide
// as its caption between its brackets and stands inside the client area,
// so that neither its own width nor the window's frame cuts it.
constexpr int kOkTop = 4;
constexpr int kOkRightMargin = 12;

}  // namespace

TfOkno::TfOkno(std::string name) : Form(std::move(name)) {
    TimerError = std::make_unique<forms::Timer>(*this);
    TimerError->SetInterval(kReselectMs);
    TimerError->Stop();
    TimerError->OnTimer([this] { TimerErrorTimer(); });
    OnShow([this] { FormShow(); });
    OnClose([this](forms::CloseAction&) { FormClose(); });
}

TfOkno::~TfOkno() = default;

void TfOkno::AllocateFields(int count) {
    count = std::max(0, count);
    FieldCount = count;
    const auto n = static_cast<std::size_t>(count) + 1;
    Fields.assign(n, tEntryField{});
    FieldState.assign(n, 1);
    FieldInvalid.assign(n, 0);
}

std::span<tEntryField> TfOkno::AllFields() {
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max(FieldCount, 0)), Fields.empty() ? 0 : Fields.size() - 1);
    return n == 0 ? std::span<tEntryField>() : std::span<tEntryField>(Fields).subspan(1, n);
}

bool TfOkno::Invalid(int i) const {
    return ValidField(i) && i < static_cast<int>(FieldInvalid.size()) && FieldInvalid[static_cast<std::size_t>(i)] != 0;
}

void TfOkno::UnpackRecord() { UnpackEntryFields(AllFields(), record_); }

void TfOkno::PackRecord() { PackEntryFields(AllFields(), record_); }

forms::Edit* TfOkno::FieldEdit(int i) const {
    return i >= 1 && i < static_cast<int>(form_.edits.size()) ? form_.edits[static_cast<std::size_t>(i)] : nullptr;
}

forms::Label* TfOkno::FieldLabel(int i) const {
    return i >= 1 && i < static_cast<int>(form_.labels.size()) ? form_.labels[static_cast<std::size_t>(i)] : nullptr;
}

forms::Label* TfOkno::NoteLabel(int i) const {
    return i >= 1 && i < static_cast<int>(form_.notes.size()) ? form_.notes[static_cast<std::size_t>(i)] : nullptr;
}

std::string TfOkno::EditText(int i) const {
    forms::Edit* edit = FieldEdit(i);
    return edit ? edit->Text() : std::string();
}

void TfOkno::SetEditText(int i, const std::string& text) {
    forms::Edit* edit = FieldEdit(i);
    if (edit && edit->Text() != text) edit->SetText(text);
}

void TfOkno::FreeControls() {
    if (TimerError) TimerError->Stop();
    auto free = [this](auto& controls) {
        for (auto*& c : controls)
            if (c) Remove(*c);
        controls.clear();
    };
    free(form_.labels);
    free(form_.edits);
    free(form_.notes);
    if (bOK) Remove(*bOK);
    if (eKeys) Remove(*eKeys);
    bOK = nullptr;
    eKeys = nullptr;
}

void TfOkno::Setup(std::string title, std::string keyLine, int left, int top, int right, int bottom,
                   Colour background, Colour textColour, int, int) {
    // Controls of a use that was never finished go first.
    FreeControls();
    range_invalid_.clear();
    own_moves_ = 0;
    KeyCode = 0;
    DigitMode = false;

    // 1. The caption. (The window model's forms do not scroll.)
    SetCaption(EntryCaption(title));

    // 2. Name, cells and colours.
    WindowName = Name();
    CellLeft = left;
    CellTop = top;
    CellRight = right;
    CellBottom = bottom;
    Background = background;
    TextColour = textColour;

    // 3. The look of the entry windows; the colours given are its defaults.
    LoadEditFonts(WindowName, TextColour, Background);
    const ListLook& look = EntryWindowLook();
    WinCellWidth = look.CellWidth;
    WinCellHeight = look.CellHeight;
    const int cw = WinCellWidth;
    const int ch = WinCellHeight;

    // 4. The place, replaced by each kept value above 0.
    FormPlace b = EntryDialogPlace(left, top, right, bottom, cw, ch);
    ApplyKeptPlace(WindowName, kDialogPlaceKey, b);
    SetBounds(b.left, b.top, b.width, b.height);

    // 5. Texts and colours of the form.
    Title = std::move(title);
    KeyLine = std::move(keyLine);
    SetColor(Background);
    SetFont(FontOfLook(look, TextColour));

    // 6. A label, an edit and maybe a note label per field: hidden fields
    // (state below 0) are not shown, read-only ones (0) take no cursor.
    std::vector<EntryFormField> form_fields;
    for (int i = 1; ValidField(i); ++i) {
        const int state = FieldState[static_cast<std::size_t>(i)];
        form_fields.push_back(AsFormField(Fields[static_cast<std::size_t>(i)], state >= 0, state >= 1));
    }
    form_ = BuildEntryForm(*this, form_fields, {cw, ch, DisplayScale()}, kEntryDialogLayout);
    for (int i = 1; ValidField(i); ++i) {
        forms::Edit& edit = *form_.edits[static_cast<std::size_t>(i)];
        edit.OnKeyDown([this, i](int& key, forms::ShiftState shift) { FieldKeyDown(i, key, shift); });
        edit.OnEnter([this, i] { FieldEnter(i); });
        edit.OnExit([this, i] { FieldLeave(i); });
    }

    // 7. The derived values of the fields with a note.
    CurrentField = 1;
    for (int i = 1; ValidField(i); ++i) {
        if (Fields[static_cast<std::size_t>(i)].NoteColumn == 0) continue;
        std::string text = EditText(i);
        ShowDerived(i, text);
        SetEditText(i, text);
    }

    // 8. "OK-F2": a click or any key on it confirms.
    forms::Button& ok = Add<forms::Button>("bOK");
    ok.SetCaption("OK-F2");
    const int ok_width = static_cast<int>(ok.Caption().size() + 2) * forms::kCellWidth;
    ok.SetBounds(std::max(0, ClientWidth() - ok_width - kOkRightMargin), kOkTop, ok_width, ch);
    ok.SetTabOrder(FieldCount);
    ok.OnClick([this] { OkButtonClick(); });
    ok.OnKeyDown([this](int& key, forms::ShiftState) {
        key = 0;
        OkButtonKeyDown();
    });
    ok.OnEnter([this] {
        // A field flagged invalid keeps the cursor.
        if (Invalid(CurrentField)) OwnFocus(CurrentField);
    });
    bOK = &ok;

    // 9. The key line at the bottom: to be read, not edited.
    forms::Edit& keys = Add<forms::Edit>("eKeys");
    keys.SetText(KeyLine.substr(0, static_cast<std::size_t>(std::max(0, right - left + 1))));
    keys.SetBounds(0, Height() - 2 * ch - 10, std::max(0, Width() - cw), ch);
    keys.SetColor(kKeyLinePaper);
    forms::Font key_font = GetFont();
    key_font.colour = kKeyLineText;
    key_font.bold = true;
    keys.SetFont(key_font);
    keys.SetReadOnly(true);
    keys.SetTabStop(false);
    keys.SetKeyHelp(true);
    keys.OnEnter([this] {
        if (Invalid(CurrentField)) OwnFocus(CurrentField);
    });
    eKeys = &keys;

    // 10.
    TakeEditTexts();
    KeepOpenedTexts(*this);
    CancelledFlag = true;
}

void TfOkno::TakeEditTexts() {
    for (int i = 1; ValidField(i); ++i)
        if (forms::Edit* edit = FieldEdit(i))
            Fields[static_cast<std::size_t>(i)].Value = edit->Text().substr(0, kEntryValueCapacity);
}

void TfOkno::Finish() {
    if (!CancelledFlag) {
        TakeEditTexts();
        PackRecord();
    }
    // The controls go; the descriptors are of no further use to the dialog,
    // but they stay readable until the next AllocateFields, for the
    // descendants that write their fields elsewhere after this finish.
    FreeControls();
    range_invalid_.clear();
}

void TfOkno::FormShow() {
    for (int i = 1; ValidField(i); ++i)
        if (FieldState[static_cast<std::size_t>(i)] > 0) {
            OwnFocus(i);
            return;
        }
}

void TfOkno::FormClose() {
    TimerError->Stop();
    auto put = [this](std::string_view key, std::string value) {
        ParSet(kWindowKeyFile, WindowName + std::string(key), value);
    };
    KeepPlace(WindowName, kDialogPlaceKey, *this);
    put(" FontPaperA", FormatNum("-@@@@@@@@@@", static_cast<std::int32_t>(Background)));
    put(" FontColorA", FormatNum("-@@@@@@@@@@", static_cast<std::int32_t>(TextColour)));
    const forms::Font font = GetFont();
    put(" FontNameA", font.name);
    put(" VyskaFontuA", FormatNum("###", WinCellHeight));
    put(" SirkaFontuA", FormatNum("###", WinCellWidth));
    put(" FontSizeA", FormatNum("@@@@-", font.size));
    put(" FontStyleA", FontStyleName(font));
}

}  // namespace zido
