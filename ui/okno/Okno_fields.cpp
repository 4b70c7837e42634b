// The fields of an entry dialog: definition, packing into the descendant's
// record and back, the formatting of typed texts, the message of an
// invalid field, the moves between fields and the places of the controls.
//
// The stored forms and the formatting are those of the list windows' record
// fields (services/records/SoubFields.h): each field is converted through a record-field
// descriptor of its own, so that both kinds of window keep one packing rule.
#include <algorithm>
#include <cmath>

#include "services/common/text.h"
#include "services/cp.h"
#include "ui/okno/Okno.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

std::string Cut(std::string_view text, std::size_t capacity) { return std::string(text.substr(0, capacity)); }

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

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

// A label's width: the text's cells, two cells for a text that comes out
// as wide as one cell.
int TextWidth(std::size_t length, int cellWidth, double scale) {
    const int w = Trunc(scale * static_cast<double>(length) * cellWidth);
    return w == cellWidth ? 2 * cellWidth : w;
}

int LineTop(int row, int cellHeight, double scale) { return Trunc(scale * ((row - 1) * (cellHeight + 4) + 4)); }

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

void PackEntryFields(std::span<tEntryField> fields, std::span<char> record) {
    std::size_t offset = 0;
    for (tEntryField& f : fields) {
        tSoubField r = AsRecordField(f);
        const auto size = static_cast<std::size_t>(FieldStoredSize(r));
        if (offset + size > record.size()) return;
        PackFields({&r, 1}, record.subspan(offset, size));
        f.Value = Cut(r.Value, kEntryValueCapacity);
        offset += size;
    }
}

void UnpackEntryFields(std::span<tEntryField> fields, std::span<const char> record) {
    std::size_t offset = 0;
    for (tEntryField& f : fields) {
        tSoubField r = AsRecordField(f);
        const auto size = static_cast<std::size_t>(FieldStoredSize(r));
        if (offset + size > record.size()) return;
        UnpackRecord({&r, 1}, record.subspan(offset, size));
        f.Value = Cut(r.Value, kEntryValueCapacity);
        offset += size;
    }
}

bool FormatEntryText(const tEntryField& f, std::string& text, DigitEntry digits) {
    std::string t = digits == DigitEntry::kOn ? CzechDigits(text) : text;
    const bool ok = FormatFieldText(AsRecordField(f), t);
    t.resize(f.Width, ' ');
    text = std::move(t);
    return ok;
}

std::string InvalidFieldMessage(std::string_view label) {
    // A label within its capacity always fits; a longer one is cut so that
    // the message stays one line.
    std::string message = Cut("Údaj "_cp + std::string(label), 35) + " je chybný"_cp;
    return Cut(message, 45);
}

int NextEntryField(const std::vector<int>& states, int from) {
    const int count = static_cast<int>(states.size()) - 1;
    for (int i = std::max(from, 0) + 1; i <= count; ++i)
        if (states[static_cast<std::size_t>(i)] >= 1) return i;
    return 0;
}

int PreviousEntryField(const std::vector<int>& states, int from) {
    const int count = static_cast<int>(states.size()) - 1;
    int i = from;
    for (int step = 0; step < count; ++step) {
        i = i <= 1 ? count : i - 1;
        if (states[static_cast<std::size_t>(i)] >= 1) return i;
    }
    return from;
}

EntryFieldPlace PlaceEntryField(const tEntryField& f, int cellWidth, int cellHeight, double scale) {
    EntryFieldPlace p;
    p.label_top = LineTop(f.LabelRow, cellHeight, scale);
    p.label_left = Trunc(scale * f.LabelColumn * cellWidth);
    p.label_height = Trunc(scale * cellHeight);
    p.label_width = TextWidth(f.Label.size(), cellWidth, scale);
    p.edit_top = p.label_top - 2;
    p.edit_left = p.label_left + p.label_width + 10;
    // Dates take two more cells for their dots.
    const bool date = f.Type == FieldType::DateYymmdd || f.Type == FieldType::DateDdmmyy;
    p.edit_width = Trunc(scale * (f.Width + 2 + (date ? 2 : 0)) * cellWidth);
    p.edit_height = Trunc(scale * cellHeight);
    p.note_top = LineTop(f.NoteRow, cellHeight, scale);
    p.note_left = Trunc(scale * f.NoteColumn * cellWidth);
    p.note_width = TextWidth(f.NoteText.size(), cellWidth, scale);
    p.note_height = Trunc(scale * cellHeight);
    return p;
}

EntryDialogBounds EntryDialogPlace(int left, int top, int right, int bottom, int cellWidth, int cellHeight) {
    EntryDialogBounds b;
    b.top = (top - 1) * cellHeight;
    b.left = (left - 1) * cellWidth;
    b.height = (bottom - top + 1) * (cellHeight + 4) + 4;
    b.width = (right - left + 2) * cellWidth;
    return b;
}

}  // namespace zido
