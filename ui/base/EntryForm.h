// The entry form shared by the windows that edit one record field by field
// (the record edit window of the list windows and the base entry dialog):
// a label, a one-line edit and maybe a note label per field, placed by
// character cells; the moves between the fields; and the table of the
// function keys that call a per-field operation.
//
// Each window keeps what is its own: its caption, buttons, key line, the
// kept place and the events of the edits (wired on the controls returned).
// The two windows place their lines a few pixels apart; that difference is
// kept as the window's EntryFormLayout, since the places are what the user
// sees and the kept window sizes were taken with them.
#pragma once

#include <array>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/container.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"

namespace zido {

// ---------------------------------------------------------------------------
// The fields and their places.

// One field as the form shows it. Index i of the list is field i + 1.
struct EntryFormField {
    std::string_view label;
    int label_column = 0;   // the label's left edge in character cells
    int row = 0;            // the line of the field, from 1
    std::string_view value; // the edit's text
    int width = 0;          // characters of the field
    int extra_cells = 0;    // cells beyond width + 2 (dates shown with dots take 2)
    std::string_view note;  // shown when note_column is not 0
    int note_column = 0;
    int note_row = 0;
    bool shown = true;      // label, edit and note visible
    bool enabled = true;    // the edit takes the cursor
};

// How a window lays out its lines and names its notes.
struct EntryFormLayout {
    // The top of line r: Trunc(scale * ((r - 1) * (cell height + 4) + line_inset)) + line_offset.
    int line_inset = 0;
    int line_offset = 0;
    // Pixels between a label and its edit.
    int edit_gap = 0;
    // Pixels the edit is higher than a cell, before scaling.
    int edit_extra_height = 0;
    // Whether the labels' height is scaled (else one cell).
    bool scaled_label_height = true;
    // A text whose width comes out as at most this takes two cells instead:
    // kExactlyOneCell: a width of exactly one (unscaled) cell;
    // kUpToOneScaledCell: any width up to one scaled cell, an empty text too.
    enum class Narrow { kExactlyOneCell, kUpToOneScaledCell } narrow = Narrow::kExactlyOneCell;
    // The name of field i's note label is note_name + i.
    std::string_view note_name = "Note";
};

// The record edit window of the list windows: a fixed offset below the
// scaled line, the edit right after its label and two pixels higher than a
// cell, labels one cell high; a text up to one scaled cell wide takes two
// cells. Its notes are the help texts.
inline constexpr EntryFormLayout kEditWindowLayout{
    .line_inset = 0,
    .line_offset = 6,
    .edit_gap = 0,
    .edit_extra_height = 2,
    .scaled_label_height = false,
    .narrow = EntryFormLayout::Narrow::kUpToOneScaledCell,
    .note_name = "Help",
};
// The entry dialog: the whole line scaled, the edit ten pixels after its
// label and one cell high, all heights scaled; only a text exactly one cell
// wide takes two.
inline constexpr EntryFormLayout kEntryDialogLayout{
    .line_inset = 4,
    .line_offset = 0,
    .edit_gap = 10,
    .edit_extra_height = 0,
    .scaled_label_height = true,
    .narrow = EntryFormLayout::Narrow::kExactlyOneCell,
    .note_name = "Note",
};

// The cell size in pixels and the display scale.
struct EntryFormMetrics {
    int cell_width = 8;
    int cell_height = 18;
    double scale = 1.0;
};

// Where the controls of a field stand, in pixels of the window.
struct EntryFieldPlace {
    int label_left = 0, label_top = 0, label_width = 0, label_height = 0;
    int edit_left = 0, edit_top = 0, edit_width = 0, edit_height = 0;
    int note_left = 0, note_top = 0, note_width = 0, note_height = 0;
};
// A note on the field's own row that would start under the field's edit
// starts right after it.
EntryFieldPlace PlaceEntryField(const EntryFormField& field, const EntryFormMetrics& metrics,
                                const EntryFormLayout& layout);

// The controls of a built form, indexed 1 .. fields (index 0 unused); a
// field without a note has none.
struct EntryFormControls {
    std::vector<forms::Label*> labels;
    std::vector<forms::Edit*> edits;
    std::vector<forms::Label*> notes;
};

// The look of the edits when it is not the form's own.
struct EntryEditLook {
    std::optional<forms::Font> font;
    std::optional<forms::Colour> paper;
};

// Adds to the form, per field in order, "Label<i>", "Edit<i>" (its Tag and
// tab order from the field's number) and, for a shown field with a note
// column, the note label. An edit ends where the caption of another shown
// field on its row begins. The edits' events are the caller's.
EntryFormControls BuildEntryForm(forms::Container& form, std::span<const EntryFormField> fields,
                                 const EntryFormMetrics& metrics, const EntryFormLayout& layout,
                                 const EntryEditLook& look = {});

// How far the fields of a built form reach into its client area, in
// pixels: the right and the bottom edge of their captions, edits and notes,
// hidden ones too (a window may show a field while it is open). With
// `rows`, only of the controls that reach into those rows of pixels.
struct EntryFormReach {
    int right = 0, bottom = 0;
};
struct PixelRows {
    int top = std::numeric_limits<int>::min(), bottom = std::numeric_limits<int>::max();  // bottom excluded
};
EntryFormReach FieldsReach(const EntryFormControls& controls, PixelRows rows = {});

// ---------------------------------------------------------------------------
// The window around the form.

// The window's caption: the title and, when the station has a user, " Uživatel:" and the user's code.
std::string EntryCaption(std::string title);

// A window's place in pixels.
struct FormPlace {
    int left = 0, top = 0, width = 0, height = 0;
};
// The place kept in the window key file under "<window><part>Left", "...Top",
// "...Width" and "...Height": each kept value above 0 replaces the given one.
void ApplyKeptPlace(std::string_view window, std::string_view part, FormPlace& place);
// Keeps the control's place under those keys.
void KeepPlace(std::string_view window, std::string_view part, const forms::Control& control);

// The message of a field flagged invalid: "Údaj " + label + " je chybný".
// kOneLine keeps it to one line of at most 45 characters (a longer label is
// cut); kWhole takes the whole label.
enum class MessageFit { kOneLine, kWhole };
std::string InvalidFieldMessage(std::string_view label, MessageFit fit);

// ---------------------------------------------------------------------------
// Moves between the fields. states[i] is the state of field i (index 0
// unused); a field with a state of 1 or more takes the cursor.

enum class EntryWrap { kNo, kYes };
// The next editable field after `from`. Past the last: 0 without wrapping;
// with it the search goes on from the first and reaches `from` itself last,
// 0 when no field is editable.
int NextEntryField(const std::vector<int>& states, int from, EntryWrap wrap = EntryWrap::kNo);
// The previous editable field before `from`, wrapping round from the first
// to the last; `from` itself when no other is editable.
int PreviousEntryField(const std::vector<int>& states, int from);

// The same moves through the fields in the order given (field numbers, each
// once) instead of their declared order.
int NextEntryField(const std::vector<int>& states, const std::vector<int>& order, int from, EntryWrap wrap);
int PreviousEntryField(const std::vector<int>& states, const std::vector<int>& order, int from);

// The fields 1 .. n in the order in which they stand in the window: by row,
// then by column; fields of one place keep their declared order. places[i]
// is the row and column of field i (index 0 unused).
struct EntryPlace {
    int row = 0, column = 0;
};
std::vector<int> PlacedEntryOrder(const std::vector<EntryPlace>& places);

// ---------------------------------------------------------------------------
// The function keys of a field: which key calls which per-field operation.
// Each window maps the operations onto its own virtuals; a window that has
// nothing for an operation treats its key as any other.

enum class FieldKey : unsigned char {
    kNone,
    kHelp,                                                    // F1
    kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,                  // F3..F10
    kAppearance,                                              // F11
    kRestoreValue,                                            // F12
    kManual,                                                  // Ctrl+F1
    kSpool,                                                   // Ctrl+F2
    kCtrlF3, kCtrlF4, kCtrlF5, kCtrlF6, kCtrlF7, kCtrlF8,     // Ctrl+F3..F8
    kCtrlF9, kCtrlF10,                                        // Ctrl+F9, F10
    kSaveValues,                                              // Ctrl+F12
    kLoadValues,                                              // Shift+F12
    kAltF1, kAltF2, kAltF3, kAltF4, kAltF5,                   // Alt+F1..F10
    kAltF6, kAltF7, kAltF8, kAltF9, kAltF10,
    kDigitEntry,                                              // Ctrl+B
    kCount
};
// The operation of a combined key code (forms::CombinedKeyCode).
FieldKey FieldKeyOf(int code);

// Shift+Tab in a field is the move back. The field's dispatch takes it as
// Up: it leaves the field with the same exit and checks, a hook that tells
// the way from the key sees Up, and nothing that Tab does runs. True when
// the key was Shift+Tab (now Up without Shift); other keys stay as they are.
bool BackTabAsUp(int& vk, forms::ShiftState& shift);

// A window's member per field-key operation; none for the operations the
// window handles otherwise or not at all.
template <class Window>
class FieldKeyHooks {
public:
    using Hook = void (Window::*)(int);
    constexpr FieldKeyHooks(std::initializer_list<std::pair<FieldKey, Hook>> hooks) {
        for (const auto& [key, hook] : hooks) hooks_[static_cast<std::size_t>(key)] = hook;
    }
    constexpr Hook operator[](FieldKey key) const { return hooks_[static_cast<std::size_t>(key)]; }

private:
    std::array<Hook, static_cast<std::size_t>(FieldKey::kCount)> hooks_{};
};

}  // namespace zido
