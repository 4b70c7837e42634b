// The entry form: the places of the controls under both windows' layouts,
// the controls it builds, the moves between the fields and the function
// keys of a field.
#include "ui/base/EntryForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/keys.h"

namespace zido {
namespace {

using forms::FunctionKey;
using forms::kAltCode;
using forms::kCtrlCode;
using forms::kShiftCode;

EntryFormField Field(std::string_view label, int row, std::string_view value, int width, std::string_view note,
                     int noteColumn, bool shown = true, bool enabled = true) {
    EntryFormField f;
    f.label = label;
    f.label_column = 2;
    f.row = row;
    f.value = value;
    f.width = width;
    f.note = note;
    f.note_column = noteColumn;
    f.note_row = row;
    f.shown = shown;
    f.enabled = enabled;
    return f;
}

std::vector<int> Place(const EntryFieldPlace& p) {
    return {p.label_left, p.label_top, p.label_width, p.label_height, p.edit_left, p.edit_top,
            p.edit_width, p.edit_height, p.note_left, p.note_top, p.note_width, p.note_height};
}

// The dialog's layout with its own fields is checked in Okno_fields_test.
TEST(EntryForm, PlacesFollowTheWindowsLayout) {
    struct Case {
        std::string name;
        std::string label;
        int extra_cells;
        double scale;
        const EntryFormLayout* layout;
        std::vector<int> want;
    };
    const Case cases[] = {
        // A caption without a blank at its end keeps a cell free before its edit.
        {"edit window", "Kod", 0, 1.0, &kEditWindowLayout, {16, 50, 24, 18, 48, 48, 48, 20, 240, 72, 32, 18}},
        {"edit window, caption ending in a blank", "Ko ", 0, 1.0, &kEditWindowLayout,
         {16, 50, 24, 18, 40, 48, 48, 20, 240, 72, 32, 18}},
        {"edit window, date", "Kod", 2, 1.0, &kEditWindowLayout, {16, 50, 24, 18, 48, 48, 64, 20, 240, 72, 32, 18}},
        // Up to one scaled cell takes two cells; heights of labels stay one cell.
        {"edit window, scaled", "A", 0, 1.25, &kEditWindowLayout, {20, 61, 16, 18, 40, 59, 60, 25, 300, 88, 40, 18}},
        {"edit window, no label", "", 0, 1.0, &kEditWindowLayout, {16, 50, 16, 18, 32, 48, 48, 20, 240, 72, 32, 18}},
        {"dialog, scaled", "A", 0, 1.25, &kEntryDialogLayout, {20, 60, 10, 22, 40, 58, 60, 22, 300, 87, 40, 22}},
        {"dialog, no label", "", 0, 1.0, &kEntryDialogLayout, {16, 48, 0, 18, 26, 46, 48, 18, 240, 70, 32, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryFormField f = Field(c.label, 3, "", 4, "pozn", 30);
        f.extra_cells = c.extra_cells;
        f.note_row = 4;
        EXPECT_EQ(Place(PlaceEntryField(f, {8, 18, c.scale}, *c.layout)), c.want);
    }
}

// A note on its field's row that would start under the field's edit starts
// right after it; a note past the edit or on another row stays where it was
// put.
TEST(EntryForm, ANoteNeverStartsUnderItsFieldsEdit) {
    const struct {
        int note_column, note_row, want_left;
    } cases[] = {
        {6, 3, 96},    // under the edit (48 .. 96): moved after it
        {13, 3, 104},  // past the edit
        {6, 4, 48},    // another row
    };
    for (const auto& c : cases) {
        EntryFormField f = Field("Kod", 3, "", 4, "pozn", c.note_column);
        f.note_row = c.note_row;
        EXPECT_EQ(PlaceEntryField(f, {8, 18, 1.0}, kEditWindowLayout).note_left, c.want_left) << c.note_column;
    }
}

// "Kod" at column 2 puts its edit (6 + 2 cells) over cells 6 to 13, a cell
// after its caption; a caption at column 10 cuts it there, unless it stands on another row or
// is hidden.
TEST(EntryForm, AnEditEndsWhereTheNextCaptionOnItsRowBegins) {
    struct Case {
        const char* what;
        int next_row;
        bool next_shown;
        int want_cells;
    };
    const Case cases[] = {
        {"caption on its row", 1, true, 4},
        {"caption on the next row", 2, true, 8},
        {"hidden field", 1, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forms::Form form("fForm");
        EntryFormField next = Field("Dalsi", c.next_row, "", 3, "", 0, c.next_shown);
        next.label_column = 10;
        const EntryFormField fields[] = {Field("Kod", 1, "", 6, "", 0), next};
        const EntryFormControls built = BuildEntryForm(form, fields, {8, 18, 1.0}, kEditWindowLayout);
        EXPECT_EQ(built.edits[1]->Left(), 48);
        EXPECT_EQ(built.edits[1]->Width(), c.want_cells * 8);
    }
}

TEST(EntryForm, BuildsTheControlsOfEveryField) {
    forms::Form form("fForm");
    const EntryFormField fields[] = {
        Field("Kod", 1, "12", 4, "pozn", 20),
        Field("Nazev", 2, "abc", 10, "", 0, true, false),
        Field("Skryte", 3, "", 3, "x", 20, false, false),
    };
    forms::Font font;
    font.name = "Courier";
    const EntryFormControls c =
        BuildEntryForm(form, fields, {8, 18, 1.0}, kEditWindowLayout, {.font = font, .paper = 0x123456});
    ASSERT_EQ(c.edits.size(), 4u);
    EXPECT_EQ(c.edits[0], nullptr);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const EntryFormField& f = fields[i - 1];
        forms::Edit* edit = c.edits[static_cast<std::size_t>(i)];
        ASSERT_EQ(edit, form.Find<forms::Edit>("Edit" + std::to_string(i)));
        ASSERT_EQ(c.labels[static_cast<std::size_t>(i)], form.Find<forms::Label>("Label" + std::to_string(i)));
        EXPECT_EQ(c.labels[static_cast<std::size_t>(i)]->Caption(), f.label);
        EXPECT_EQ(c.labels[static_cast<std::size_t>(i)]->Visible(), f.shown);
        EXPECT_EQ(edit->Text(), f.value);
        EXPECT_EQ(edit->MaxLength(), f.width);
        EXPECT_EQ(edit->Tag(), i);
        EXPECT_EQ(edit->TabOrder(), i - 1);
        EXPECT_EQ(edit->Visible(), f.shown);
        EXPECT_EQ(edit->Enabled(), f.enabled);
        EXPECT_EQ(edit->Color(), 0x123456u);
        EXPECT_EQ(edit->GetFont().name, "Courier");
    }
    // Only a shown field with a note column has a note.
    ASSERT_NE(c.notes[1], nullptr);
    EXPECT_EQ(c.notes[1], form.Find<forms::Label>("Help1"));
    EXPECT_EQ(c.notes[1]->Caption(), "pozn");
    EXPECT_EQ(c.notes[2], nullptr);
    EXPECT_EQ(c.notes[3], nullptr);
    EXPECT_EQ(form.Find<forms::Label>("Help3"), nullptr);
}

// A move from a field: the next one, the next one wrapping round, the
// previous one.
struct MoveCase {
    int from;
    int next;
    int next_wrapping;
    int previous;
};

TEST(EntryForm, MovesGoToEditableFields) {
    // Field 2 read-only, field 4 hidden.
    const std::vector<int> states = {0, 1, 0, 1, -1, 1};
    const MoveCase cases[] = {
        {1, 3, 3, 5},  // before the first comes the last
        {3, 5, 5, 1},
        {5, 0, 1, 3},  // past the last: no field, or the first when wrapping
        {2, 3, 3, 1},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(NextEntryField(states, c.from), c.next);
        EXPECT_EQ(NextEntryField(states, c.from, EntryWrap::kYes), c.next_wrapping);
        EXPECT_EQ(PreviousEntryField(states, c.from), c.previous);
    }
    // The only editable field: moving back or wrapping stays on it.
    EXPECT_EQ(PreviousEntryField({0, 0, 1, 0}, 2), 2);
    EXPECT_EQ(NextEntryField({0, 0, 1, 0}, 2), 0);
    EXPECT_EQ(NextEntryField({0, 0, 1, 0}, 2, EntryWrap::kYes), 2);
    // No editable field at all.
    EXPECT_EQ(NextEntryField({0, 0, -1}, 1, EntryWrap::kYes), 0);
}

// A window whose later fields stand among its first ones: the moves go the
// way the window reads, by row and then by column.
TEST(EntryForm, MovesInTheOrderTheFieldsStand) {
    // Field 4 stands on row 1 between fields 1 and 2, field 5 first on row 2.
    const std::vector<EntryPlace> places = {{}, {1, 1}, {1, 40}, {2, 20}, {1, 20}, {2, 1}};
    const std::vector<int> order = PlacedEntryOrder(places);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 5, 3}));
    // Field 2 read-only.
    const std::vector<int> states = {0, 1, 0, 1, 1, 1};
    const MoveCase cases[] = {
        {1, 4, 4, 3},
        {4, 5, 5, 1},  // the read-only field passed over both ways
        {5, 3, 3, 4},
        {3, 0, 1, 5},
        {0, 1, 1, 3},  // no field yet: the first
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(NextEntryField(states, order, c.from, EntryWrap::kNo), c.next);
        EXPECT_EQ(NextEntryField(states, order, c.from, EntryWrap::kYes), c.next_wrapping);
        EXPECT_EQ(PreviousEntryField(states, order, c.from), c.previous);
    }
}

TEST(EntryForm, FunctionKeysOfAField) {
    struct Case {
        int code;
        FieldKey key;
    };
    const Case cases[] = {
        {FunctionKey(1), FieldKey::kHelp},
        {FunctionKey(2), FieldKey::kNone},  // F2 confirms: a move, not an operation
        {FunctionKey(3), FieldKey::kF3},
        {FunctionKey(10), FieldKey::kF10},
        {FunctionKey(11), FieldKey::kAppearance},
        {FunctionKey(12), FieldKey::kRestoreValue},
        {kCtrlCode + FunctionKey(1), FieldKey::kManual},
        {kCtrlCode + FunctionKey(2), FieldKey::kSpool},
        {kCtrlCode + FunctionKey(3), FieldKey::kCtrlF3},
        {kCtrlCode + FunctionKey(9), FieldKey::kCtrlF9},
        {kCtrlCode + FunctionKey(10), FieldKey::kCtrlF10},
        {kCtrlCode + FunctionKey(11), FieldKey::kNone},
        {kCtrlCode + FunctionKey(12), FieldKey::kSaveValues},
        {kShiftCode + FunctionKey(12), FieldKey::kLoadValues},
        {kShiftCode + FunctionKey(3), FieldKey::kNone},
        {kAltCode + FunctionKey(1), FieldKey::kAltF1},
        {kAltCode + FunctionKey(10), FieldKey::kAltF10},
        {kAltCode + FunctionKey(11), FieldKey::kNone},
        {kCtrlCode + 'B', FieldKey::kDigitEntry},
        {'B', FieldKey::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldKeyOf(c.code), c.key) << c.code;
}

}  // namespace
}  // namespace zido
