// Every record's edit window on the screen's cells: no field's edit covers
// another field's caption or another field's edit, and each edit keeps room
// for all the characters of its field; every field stands inside the
// window, above its key line and beside its "OK-F2", from the cells its
// window declares and from the smallest place the window can be left at.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/form_layout.h"
#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "services/common/keyfiles.h"
#include "services/common/tests/paths_fixture.h"
#include "services/records/RecordFields.h"
#include "ui/base/EntryForm.h"
#include "ui/soub/Soub.h"
#include "record_tables.h"

namespace zido {
namespace {

// The record's edit window as the list window builds it, with room for all
// of its fields (so that nothing is compressed), on a screen larger than it.
struct BuiltWindow {
    forms::Form form{"fAkt"};
    std::vector<EntryFormField> fields;
    EntryFormControls controls;
};

void Build(BuiltWindow& w, std::span<const RecordField> table) {
    for (const RecordField& r : table) {
        const tSoubField f = MakeSoubField(r);
        w.fields.push_back({.label = r.caption,
                            .label_column = r.column,
                            .row = r.row,
                            .value = {},
                            .width = r.Width(),
                            .extra_cells = IsShortDateOrTime(f.Type) ? 2 : 0,
                            .note = {},
                            .note_column = 0,
                            .note_row = 0,
                            .shown = r.access != FieldAccess::Hidden});
    }
    w.form.SetBounds(0, 0, 4000, 4000);
    w.controls = BuildEntryForm(w.form, w.fields, {8, 18, 1.0}, kEditWindowLayout);
}

std::string Describe(std::span<const RecordField> fields, std::size_t i) {
    const RecordField& f = fields[i - 1];
    return "field " + std::to_string(i) + " \"" + std::string(f.caption) + "\" (row " + std::to_string(f.row) +
           ", column " + std::to_string(f.column) + ", width " + std::to_string(f.Width()) + ")";
}

TEST(EditWindowCells, NoEditCoversAnotherFieldsCaptionOrEdit) {
    for (const RecordTable& t : kRecordTables) {
        SCOPED_TRACE(t.name);
        BuiltWindow w;
        Build(w, t.fields);
        const forms::FormPlacement place(w.form, {500, 500});
        const std::size_t n = w.fields.size();
        for (std::size_t i = 1; i <= n; ++i) {
            if (!w.fields[i - 1].shown) continue;
            const forms::CellRect edit = place.CellsOf(*w.controls.edits[i]);
            EXPECT_GE(edit.cols, w.fields[i - 1].width) << Describe(t.fields, i) << " cannot show all its characters";
            for (std::size_t k = 1; k <= n; ++k) {
                if (k == i || !w.fields[k - 1].shown) continue;
                if (!w.fields[k - 1].label.empty() &&
                    !edit.Intersect(place.CellsOf(*w.controls.labels[k])).Empty())
                    ADD_FAILURE() << "the edit of " << Describe(t.fields, i) << " covers the caption of "
                                  << Describe(t.fields, k);
                if (k > i && !edit.Intersect(place.CellsOf(*w.controls.edits[k])).Empty())
                    ADD_FAILURE() << "the edit of " << Describe(t.fields, i) << " covers the edit of "
                                  << Describe(t.fields, k);
            }
        }
    }
}

// Whether cells lie whole inside an area.
bool Inside(const forms::CellRect& cells, const forms::CellRect& area) { return area.Intersect(cells) == cells; }

class EditWindowArea : public testing::DataFolderTest {
protected:
    forms::Rig rig;
};

// The edit window of each record as the list window opens it (a window of
// its own over no file, with the record's fields and the cells its window
// declares), left before at its declared cells or at a single pixel: on a
// screen that holds the whole window, the caption, the edit and the note
// of every shown field stand inside its client area, none of them on the
// key line or under "OK-F2".
TEST_F(EditWindowArea, EveryFieldStandsInsideItsEditWindow) {
    struct Kept {
        const char* name;
        const char* size;  // the width and height kept ("": none)
    };
    const Kept kept[] = {{"at its declared cells", ""}, {"left at a single pixel", "1"}};
    std::vector<RecordTable> tables(std::begin(kRecordTables), std::end(kRecordTables));
    tables.insert(tables.end(), std::begin(kRecordTablesWithCoveredEdits), std::end(kRecordTablesWithCoveredEdits));
    for (const Kept& k : kept)
        for (const RecordTable& t : tables) {
            SCOPED_TRACE(std::string(t.name) + ", " + k.name);
            for (std::string_view edge : {"Left", "Top"}) ParSet(kWindowKeyFile, "fCells Akt" + std::string(edge), "");
            for (std::string_view edge : {"Width", "Height"})
                ParSet(kWindowKeyFile, "fCells Akt" + std::string(edge), k.size);
            TfSoub w("fCells");
            w.DeclareFields(t.fields);
            w.Setup({.editCaption = " Záznam "_cp, .editKeyLine = " F2=zápis  Esc=nic "_cp, .edit = t.edit});
            rig.script
                .Then([&] {
                    const forms::Form& form = *w.EditForm();
                    const forms::FormPlacement place(form, {500, 500});
                    const forms::CellRect client = place.Client();
                    const forms::CellRect keys = place.CellsOf(*form.Find<forms::Edit>("eKeys"));
                    const forms::CellRect ok = place.CellsOf(*form.Find<forms::Button>("bOK"));
                    for (std::size_t i = 1; i <= t.fields.size(); ++i) {
                        const std::string field = Describe(t.fields, i);
                        const auto* edit = form.Find<forms::Edit>("Edit" + std::to_string(i));
                        ASSERT_NE(edit, nullptr) << field;
                        if (!edit->Visible()) continue;
                        const std::string n = std::to_string(i);
                        std::vector<const forms::Control*> parts{edit, form.Find<forms::Label>("Label" + n)};
                        if (const auto* note = form.Find<forms::Label>("Help" + n)) parts.push_back(note);
                        for (const forms::Control* part : parts) {
                            const forms::CellRect cells = place.CellsOf(*part);
                            const std::string what = field + ": " + part->Name();
                            EXPECT_TRUE(Inside(cells, client)) << what << " outside the window";
                            EXPECT_TRUE(cells.Intersect(keys).Empty()) << what << " on the key line";
                            EXPECT_TRUE(cells.Intersect(ok).Empty()) << what << " under OK-F2";
                        }
                    }
                })
                .Key(forms::kVkEscape);
            w.EditWindow();
            w.Finish();
        }
}

}  // namespace
}  // namespace zido
