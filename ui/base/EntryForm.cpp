// The entry form: the places and the controls of the fields, the moves
// between them and the function keys of a field.
#include "ui/base/EntryForm.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "platform/forms/keys.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/startup.h"
#include "services/cp.h"

namespace zido {

namespace {

// Cuts the fraction off towards zero, so 12.9 gives 12. Each scaled place goes through it once,
// after the whole product is formed.
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

// Rows count from 1. With a cell height of 18 and scale 1.25, row 3 of kEditWindowLayout gives
// Trunc(1.25 * 44) + 6 = 61, while kEntryDialogLayout gives Trunc(1.25 * 48) = 60: the inset is
// scaled with the line, the offset is added afterwards in plain pixels.
int LineTop(int row, const EntryFormMetrics& m, const EntryFormLayout& layout) {
    return Trunc(m.scale * ((row - 1) * (m.cell_height + 4) + layout.line_inset)) + layout.line_offset;
}

// A text's width: its cells, two cells for a text that comes out narrow.
int TextWidth(std::size_t length, const EntryFormMetrics& m, const EntryFormLayout& layout) {
    // The two narrow rules part when the scale is not 1. With 8-pixel cells at 1.25, one character
    // comes out as 10: that is not exactly 8, so kExactlyOneCell keeps 10, while
    // kUpToOneScaledCell widens it to 16. An empty text stays 0 wide under the first rule and gets
    // 16 under the second.
    const int cw = m.cell_width;
    const int w = Trunc(m.scale * static_cast<double>(length) * cw);
    const bool narrow = layout.narrow == EntryFormLayout::Narrow::kExactlyOneCell ? w == cw
                                                                                   : w <= Trunc(m.scale * cw);
    // The replacement width is two unscaled cells, whatever the scale.
    return narrow ? 2 * cw : w;
}

}  // namespace

// Works out one field by itself; the clash with other captions on the row is settled later in
// BuildEntryForm, which needs the places of all fields. Each step builds on the one before: the
// label's place gives the edit's left edge, and the edit's right edge may push the note.
EntryFieldPlace PlaceEntryField(const EntryFormField& f, const EntryFormMetrics& m, const EntryFormLayout& layout) {
    const double s = m.scale;
    const int cw = m.cell_width;
    const int ch = m.cell_height;
    const int label_height = layout.scaled_label_height ? Trunc(s * ch) : ch;
    EntryFieldPlace p;
    p.label_top = LineTop(f.row, m, layout);
    p.label_left = Trunc(s * f.label_column * cw);
    p.label_height = label_height;
    p.label_width = TextWidth(f.label.size(), m, layout);
    // The edit starts two pixels above its label, and these two pixels are not scaled.
    p.edit_top = p.label_top - 2;
    p.edit_left = p.label_left + p.label_width + layout.edit_gap;
    // A caption that does not end in a blank keeps one cell free before its
    // value: on the terminal an edit has no frame, and a value typed right
    // after its caption would read as one word with it.
    if (const std::size_t last = f.label.find_last_not_of(' '); last != std::string_view::npos)
        p.edit_left = std::max(p.edit_left, p.label_left + Trunc(s * static_cast<double>(last + 2) * cw));
    // Two cells are added to the field's characters: a width of 10 with no extra cells gives 12
    // cells, 96 pixels at 8 pixels a cell and scale 1.
    p.edit_width = Trunc(s * (f.width + 2 + f.extra_cells) * cw);
    p.edit_height = Trunc(s * (ch + layout.edit_extra_height));
    p.note_top = LineTop(f.note_row, m, layout);
    p.note_left = Trunc(s * f.note_column * cw);
    // A note on its field's row never starts under the field's edit (which
    // would hide its beginning): it starts right after the edit.
    if (f.note_row == f.row && p.note_left >= p.label_left && p.note_left < p.edit_left + p.edit_width)
        p.note_left = p.edit_left + p.edit_width;
    p.note_width = TextWidth(f.note.size(), m, layout);
    p.note_height = label_height;
    return p;
}

EntryFormControls BuildEntryForm(forms::Container& form, std::span<const EntryFormField> fields,
                                 const EntryFormMetrics& metrics, const EntryFormLayout& layout,
                                 const EntryEditLook& look) {
    EntryFormControls c;
    // One slot more than the fields, so that field i is found at index i; slot 0 stays null, and
    // so does the note slot of a field without a note label.
    const std::size_t n = fields.size() + 1;
    c.labels.assign(n, nullptr);
    c.edits.assign(n, nullptr);
    c.notes.assign(n, nullptr);
    // All places are worked out before any edit is cut, because an edit may have to yield to the
    // caption of a field that comes later in the list.
    std::vector<EntryFieldPlace> places;
    places.reserve(fields.size());
    for (const EntryFormField& f : fields) places.push_back(PlaceEntryField(f, metrics, layout));
    // An edit ends where the caption of another shown field on its row
    // begins: its frame cells would otherwise cover that caption's start.
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // Only edit_width changes here, never a caption's left edge, so the order of the
        // comparisons does not matter and the nearest caption wins: an edit at 100 that is 96
        // wide, with captions at 150 and 180, ends up 50 wide. The note keeps the place it got
        // from the uncut edit.
        EntryFieldPlace& p = places[k];
        for (std::size_t j = 0; j < fields.size(); ++j) {
            // Hidden fields and empty captions cut nothing, but a hidden field's own edit is still
            // cut by the shown captions on its row.
            if (j == k || !fields[j].shown || fields[j].label.empty() || fields[j].row != fields[k].row) continue;
            const int caption_left = places[j].label_left;
            // The caption must start strictly right of the edit's left edge, so the width left
            // over is at least one pixel.
            if (caption_left > p.edit_left && caption_left < p.edit_left + p.edit_width)
                p.edit_width = caption_left - p.edit_left;
        }
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const EntryFormField& f = fields[k];
        const int i = static_cast<int>(k) + 1;
        const EntryFieldPlace& p = places[k];

        forms::Label& label = form.Add<forms::Label>("Label" + std::to_string(i));
        label.SetAutoSize(false);
        label.SetCaption(std::string(f.label));
        label.SetBounds(p.label_left, p.label_top, p.label_width, p.label_height);
        label.SetVisible(f.shown);
        c.labels[k + 1] = &label;

        forms::Edit& edit = form.Add<forms::Edit>("Edit" + std::to_string(i));
        if (look.font) edit.SetFont(*look.font);
        if (look.paper) edit.SetColor(*look.paper);
        edit.SetText(std::string(f.value));
        edit.SetBounds(p.edit_left, p.edit_top, p.edit_width, p.edit_height);
        edit.SetMaxLength(f.width);
        // The Tag carries the field number from 1, so it can serve as an index into the returned
        // lists; the tab order counts from 0.
        edit.SetTag(i);
        edit.SetTabOrder(i - 1);
        edit.SetVisible(f.shown);
        edit.SetEnabled(f.enabled);
        c.edits[k + 1] = &edit;
        label.SetCompanion(&edit);

        // Whether a note label exists is decided here once: a field that is hidden now has none
        // even if the window shows it later, so users of notes must expect a null pointer.
        if (f.shown && f.note_column != 0) {
            forms::Label& note = form.Add<forms::Label>(std::string(layout.note_name) + std::to_string(i));
            note.SetAutoSize(false);
            note.SetCaption(std::string(f.note));
            note.SetBounds(p.note_left, p.note_top, p.note_width, p.note_height);
            note.SetNoteOf(&edit);
            c.notes[k + 1] = &note;
        }
    }
    return c;
}

EntryFormReach FieldsReach(const EntryFormControls& controls, PixelRows rows) {
    EntryFormReach reach;
    // A control counts when it overlaps the rows at all, and then with its full extent: for rows 0
    // to 100, a control at 90 that is 20 high gives a bottom of 110. The null test covers slot 0
    // and the fields without notes.
    const auto take = [&](const forms::Control* c) {
        if (!c || c->Top() >= rows.bottom || c->Top() + c->Height() <= rows.top) return;
        reach.right = std::max(reach.right, c->Left() + c->Width());
        reach.bottom = std::max(reach.bottom, c->Top() + c->Height());
    };
    for (const forms::Label* label : controls.labels) take(label);
    for (const forms::Edit* edit : controls.edits) take(edit);
    for (const forms::Label* note : controls.notes) take(note);
    return reach;
}

std::string EntryCaption(std::string title) {
    if (!Settings().UserCode.empty()) title += " Uživatel:"_cp + Settings().UserCode;
    return title;
}

std::string InvalidFieldMessage(std::string_view label, MessageFit fit) {
    if (fit == MessageFit::kWhole) return "Údaj "_cp + std::string(label) + " je chybný"_cp;
    // A dialog's label within its capacity always fits; a longer one is cut
    // so that the message stays one line.
    std::string message = ("Údaj "_cp + std::string(label)).substr(0, 35) + " je chybný"_cp;
    // With one byte to a character, the first cut leaves 30 characters of the label after the 5 of
    // the opening word and its blank, and the ending adds 10, which makes exactly 45. This second
    // cut holds the limit even if the ending grows.
    return message.substr(0, 45);
}

namespace {

// The order must match the value lists in ApplyKeptPlace and KeepPlace, which pair with it by
// index. The words are part of the stored keys, so renaming one loses the places already kept.
constexpr std::string_view kPlaceKeys[] = {"Left", "Top", "Width", "Height"};

// The three parts are joined without a separator: "List", "Edit" and "Left" give "ListEditLeft".
std::string PlaceKey(std::string_view window, std::string_view part, std::string_view edge) {
    return std::string(window) + std::string(part) + std::string(edge);
}

}  // namespace

// Each edge is taken or passed over separately: a given place of 10, 20, 600, 400 with kept values
// 0, 50, 0, 500 becomes 10, 50, 600, 500. The caller must therefore fill the place with defaults
// first.
void ApplyKeptPlace(std::string_view window, std::string_view part, FormPlace& place) {
    int* values[] = {&place.left, &place.top, &place.width, &place.height};
    for (std::size_t k = 0; k < std::size(kPlaceKeys); ++k)
        if (const int v = StrToIntLoose(ParGet(kWindowKeyFile, PlaceKey(window, part, kPlaceKeys[k]))); v > 0)
            *values[k] = v;
}

// Writes all four values as they stand, also those of 0 or less, which ApplyKeptPlace passes over
// when it reads them.
void KeepPlace(std::string_view window, std::string_view part, const forms::Control& control) {
    const int values[] = {control.Left(), control.Top(), control.Width(), control.Height()};
    for (std::size_t k = 0; k < std::size(kPlaceKeys); ++k)
        ParSet(kWindowKeyFile, PlaceKey(window, part, kPlaceKeys[k]), FormatNum("@@@@", values[k]));
}

namespace {

// Four states give the order 1, 2, 3, since index 0 is no field. The test for an empty list keeps
// the unsigned size from wrapping below zero.
std::vector<int> DeclaredOrder(const std::vector<int>& states) {
    std::vector<int> order(states.empty() ? 0 : states.size() - 1);
    std::iota(order.begin(), order.end(), 1);
    return order;
}

}  // namespace

int NextEntryField(const std::vector<int>& states, int from, EntryWrap wrap) {
    return NextEntryField(states, DeclaredOrder(states), from, wrap);
}

int PreviousEntryField(const std::vector<int>& states, int from) {
    return PreviousEntryField(states, DeclaredOrder(states), from);
}

int NextEntryField(const std::vector<int>& states, const std::vector<int>& order, int from, EntryWrap wrap) {
    // A number in the order that has no state is skipped like a field that takes no cursor, so
    // order and states may differ in length.
    const auto editable = [&](int i) {
        return i >= 1 && i < static_cast<int>(states.size()) && states[static_cast<std::size_t>(i)] >= 1;
    };
    // A start that is not in the order, such as 0, searches from the first field; this is how to
    // find the field to begin with.
    const auto at = std::find(order.begin(), order.end(), from);
    for (auto i = at == order.end() ? order.begin() : at + 1; i != order.end(); ++i)
        if (editable(*i)) return *i;
    // Goes from the first field up to and including the start. With fields 1 and 3 editable, going
    // on from 3 gives 1; if only 3 is editable, it gives 3 again. A start outside the order needs
    // no second round, as the first loop has already seen every field.
    if (wrap == EntryWrap::kYes && at != order.end())
        for (auto i = order.begin(); i != at + 1; ++i)
            if (editable(*i)) return *i;
    return 0;
}

// Unlike NextEntryField, it answers with the start itself, not 0, when it finds nothing, so a
// caller cannot tell from the result alone that no field is editable.
int PreviousEntryField(const std::vector<int>& states, const std::vector<int>& order, int from) {
    const auto editable = [&](int i) {
        return i >= 1 && i < static_cast<int>(states.size()) && states[static_cast<std::size_t>(i)] >= 1;
    };
    const std::ptrdiff_t n = std::ssize(order);
    if (n == 0) return from;
    const auto at = std::find(order.begin(), order.end(), from);
    std::ptrdiff_t p = at == order.end() ? 0 : at - order.begin();
    // A start found in the order leaves n - 1 others to try. A start not found counts as standing
    // before the first, so the walk begins at the last field and takes n steps to try them all.
    for (std::ptrdiff_t step = 1; step < n + (at == order.end() ? 1 : 0); ++step) {
        p = p == 0 ? n - 1 : p - 1;
        if (editable(order[static_cast<std::size_t>(p)])) return order[static_cast<std::size_t>(p)];
    }
    return from;
}

// The result can be passed as the order of the moves above. Fields at row 2 column 1, row 1 column
// 30 and row 1 column 5 come out as 3, 2, 1. The stable sort is what keeps fields of one place in
// declared order.
std::vector<int> PlacedEntryOrder(const std::vector<EntryPlace>& places) {
    std::vector<int> order(places.empty() ? 0 : places.size() - 1);
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const EntryPlace& x = places[static_cast<std::size_t>(a)];
        const EntryPlace& y = places[static_cast<std::size_t>(b)];
        return std::pair{x.row, x.column} < std::pair{y.row, y.column};
    });
    return order;
}

// Codes that match no line, such as F2 alone or Ctrl+F11, give kNone.
FieldKey FieldKeyOf(int code) {
    using forms::FunctionKey;
    using forms::kAltCode;
    using forms::kCtrlCode;
    using forms::kShiftCode;
    // Counts on from the first operation of a run, so the F3, Ctrl+F3 and Alt+F1 runs in FieldKey
    // must stay unbroken and in key order. F5 is two past F3 and gives kF5; an enumerator put
    // inside a run would shift the keys after it.
    auto after = [](FieldKey first, int n) { return static_cast<FieldKey>(static_cast<int>(first) + n); };
    auto in = [code](int first, int last) { return code >= first && code <= last; };
    if (code == FunctionKey(1)) return FieldKey::kHelp;
    if (in(FunctionKey(3), FunctionKey(10))) return after(FieldKey::kF3, code - FunctionKey(3));
    if (code == FunctionKey(11)) return FieldKey::kAppearance;
    if (code == FunctionKey(12)) return FieldKey::kRestoreValue;
    if (code == kCtrlCode + FunctionKey(1)) return FieldKey::kManual;
    if (code == kCtrlCode + FunctionKey(2)) return FieldKey::kSpool;
    if (in(kCtrlCode + FunctionKey(3), kCtrlCode + FunctionKey(10)))
        return after(FieldKey::kCtrlF3, code - kCtrlCode - FunctionKey(3));
    if (code == kCtrlCode + FunctionKey(12)) return FieldKey::kSaveValues;
    if (code == kShiftCode + FunctionKey(12)) return FieldKey::kLoadValues;
    if (in(kAltCode + FunctionKey(1), kAltCode + FunctionKey(10)))
        return after(FieldKey::kAltF1, code - kAltCode - FunctionKey(1));
    if (code == kCtrlCode + 'B') return FieldKey::kDigitEntry;
    return FieldKey::kNone;
}

// Shift must be the only modifier held. Both arguments are changed in place, so the call has to
// come before the dispatch looks at the key.
bool BackTabAsUp(int& vk, forms::ShiftState& shift) {
    if (vk != forms::kVkTab || shift != forms::ShiftState::Shift()) return false;
    vk = forms::kVkUp;
    shift = forms::ShiftState::None();
    return true;
}

}  // namespace zido
