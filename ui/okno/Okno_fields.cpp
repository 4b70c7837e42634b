// The fields of an entry dialog: definition, packing into the descendant's
// record and back, the formatting of typed texts, the message of an
// invalid field and the places of the controls.
//
// The stored forms and the formatting are those of the list windows' record
// fields (services/records/SoubFields.h): each field is converted through a record-field
// descriptor of its own, so that both kinds of window keep one packing rule.

#include "services/common/text.h"
#include "services/cp.h"
#include "ui/okno/Okno.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

std::string Cut(std::string_view text, std::size_t capacity) { return std::string(text.substr(0, capacity)); }

// The record-field descriptor that carries one entry field through the
// shared packing rule.
tSoubField AsRecordField(const tEntryField& f) {
    tSoubField r;
    r.Type = f.Type;
    r.Mask = f.Mask;
    r.Width = f.Width;
    r.Value = f.Value;
    return r;
}

std::vector<tSoubField> AsRecordFields(std::span<const tEntryField> fields) {
    std::vector<tSoubField> r;
    r.reserve(fields.size());
    for (const tEntryField& f : fields) r.push_back(AsRecordField(f));
    return r;
}

void TakeValues(std::span<const tSoubField> from, std::span<tEntryField> to) {
    for (std::size_t i = 0; i < to.size() && i < from.size(); ++i) to[i].Value = Cut(from[i].Value, kEntryValueCapacity);
}

}  // namespace

void DefineEntryField(tEntryField& f, std::string_view label, int labelColumn, int labelRow, std::string_view mask,
                      std::string_view initialValue, int noteColumn, int noteRow, std::string_view noteText) {
    // The record fields' definition reads the mask; the entry field keeps
    // its own, smaller capacities.
    tSoubField r;
    DefineField(r, label, labelColumn, labelRow, mask, initialValue, noteColumn, noteRow, noteText);
    f.Label = Cut(r.Label, kEntryLabelCapacity);
    f.LabelColumn = r.LabelColumn;
    f.LabelRow = r.EditRow;
    f.Type = r.Type;
    f.Mask = Cut(r.Mask, kEntryMaskCapacity);
    f.Value = Cut(r.Value, kEntryValueCapacity);
    f.StartValue = f.Value;
    f.Width = static_cast<std::uint8_t>(f.Value.size());
    f.NoteColumn = r.HelpColumn;
    f.NoteRow = r.HelpRow;
    f.NoteText = Cut(r.HelpText, kEntryNoteCapacity);
}

int EntryFieldSize(const tEntryField& f) { return FieldStoredSize(AsRecordField(f)); }

// The packing is the record fields' own; the entry fields only keep their
// smaller value capacity.
void PackEntryFields(std::span<tEntryField> fields, std::span<char> record) {
    std::vector<tSoubField> r = AsRecordFields(fields);
    PackFields(r, record);
    TakeValues(r, fields);
}

void UnpackEntryFields(std::span<tEntryField> fields, std::span<const char> record) {
    std::vector<tSoubField> r = AsRecordFields(fields);
    UnpackRecord(r, record);
    TakeValues(r, fields);
}

bool FormatEntryText(const tEntryField& f, std::string& text, DigitEntry digits) {
    std::string t = digits == DigitEntry::kOn ? CzechDigits(text) : text;
    const bool ok = static_cast<bool>(FormatFieldText(AsRecordField(f), t));
    t.resize(f.Width, ' ');
    text = std::move(t);
    return ok;
}

EntryFormField AsFormField(const tEntryField& f, bool shown, bool enabled) {
    EntryFormField e;
    e.label = f.Label;
    e.label_column = f.LabelColumn;
    e.row = f.LabelRow;
    e.value = f.Value;
    e.width = f.Width;
    e.extra_cells = f.Type == FieldType::DateYymmdd || f.Type == FieldType::DateDdmmyy ? 2 : 0;
    e.note = f.NoteText;
    e.note_column = f.NoteColumn;
    e.note_row = f.NoteRow;
    e.shown = shown;
    e.enabled = enabled;
    return e;
}

EntryFieldPlace PlaceEntryField(const tEntryField& f, int cellWidth, int cellHeight, double scale) {
    return PlaceEntryField(AsFormField(f), {cellWidth, cellHeight, scale}, kEntryDialogLayout);
}

FormPlace EntryDialogPlace(int left, int top, int right, int bottom, int cellWidth, int cellHeight) {
    FormPlace b;
    b.top = (top - 1) * cellHeight;
    b.left = (left - 1) * cellWidth;
    b.height = (bottom - top + 1) * (cellHeight + 4) + 4;
    b.width = (right - left + 2) * cellWidth;
    return b;
}

}  // namespace zido
