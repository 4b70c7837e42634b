// The second employee pick list.
#include "employees/pr_rol.h"

#include <algorithm>
#include <array>

#include "employees/EmployeeScramble.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// Builds a read-only list of employees from the fields of the employee window, with other captions
// and places adjusted to fit them. Captions are matched to fields by position alone, so an entry
// added or moved here must follow the order of kEmployeeFields. The layout is worked out at
// compile time and handed to the window when the list is opened. From then on the window's methods
// share the buffers rec_ and shown_, so each read replaces what an earlier one left there. The
// only change the code here writes to the file is the clearing of a chip.
inline constexpr std::array<std::string_view, kEmployeeFieldCount> kPickListCaptions = {
    "Os.číslo "_cpv,
    "Příjm. Jméno tit"_cpv,
    "Muž(0), Žena(1)"_cpv,
    "Dat.nar. ",
    "Rod.č."_cpv,
    "Ulice    ",
    "Místo "_cpv,
    "PSČ "_cpv,
    ">Střed.  "_cpv,
    ">Výpl.m."_cpv,
    ">Kateg.  ",
    "Dat.přij."_cpv,
    "Dat.prop.",
    "Nár.st.d."_cpv,
    "Nár.n.d."_cpv,
    "Prům.dov.   "_cpv,
    "HM-konto p.d.",
    "Prům.přesč."_cpv,
    "Základ.plat "_cpv,
    "Osob.ohod.",
    "Prémie "_cpv,
    "Procento prémií "_cpv,
    ">Kl.přípl.1."_cpv,
    "Přípl.1."_cpv,
    ">Ovlivni kl.",
    ">Kl.přípl.2."_cpv,
    "Přípl.2."_cpv,
    ">Ovlivni kl.",
    ">Kl.přípl.3."_cpv,
    "Přípl.3."_cpv,
    ">Ovlivni kl.",
    ">Zp.výplaty "_cpv,
    ">Zp.výpoč."_cpv,
    ">Zdr.poj.",
    ">Druh čin.  "_cpv,
    ">Zp.zdan.",
    ">Odbor.p.",
    "Den.prac.doba",
    "Rodné jméno "_cpv,
    "Pův.příjm."_cpv,
    "Místo nar."_cpv,
    "Č.obč.průk. "_cpv,
    ">Vzdělání"_cpv,
    "Prac.třída"_cpv,
    ">Povolání   "_cpv,
    "Pův.pov."_cpv,
    ">Změn.prac.sch."_cpv,
    ">Druh důch., od DDMMRRRR"_cpv,
    ">Rodin.stav ",
    "Jméno manžela"_cpv,
    "R.č.manž."_cpv,
    "1.dítě "_cpv,
    "1.r.č."_cpv,
    "2.dítě "_cpv,
    "2.r.č."_cpv,
    "3.dítě "_cpv,
    "3.r.č."_cpv,
    "4.dítě "_cpv,
    "4.r.č."_cpv,
    ">Primární prac.práv.vztah ANO,NE"_cpv,
    "Počet vyživ.osob"_cpv,
    "HM/ČM bez slev"_cpv,
    "Prac.poměr do "_cpv,
    "%p.p.,min,max",
    ">Penzijní fond "_cpv,
    "Starý prům.dov. "_cpv,
    "Čís.pov.-CZISCO"_cpv,
    "Telefon ",
    "Kontakt ",
    " ",
    "Stát.přísl."_cpv,
    "Číslo pasu "_cpv,
    "       DIČ "_cpv,
    "Pozn.na ML MP:místo práce ; KOD:kó místa práce"_cpv,
    "Pozn.inter.",
    "Přiděl.Rod.č."_cpv,
    "Země odvodu SZP "_cpv,
    "rez3 ",
    ">Životní poj."_cpv,
    "rez5 ",
    "Dat.nást."_cpv,
    "Místo práce-kód"_cpv,
    "ČR adr-ulice"_cpv,
    "ČR-č.d."_cpv,
    "ČR-místo"_cpv,
    "ČR-PSČ"_cpv,
    "ČR-pošta"_cpv,
    "Cizoz.poj.-kód"_cpv,
    "Cizoz.poj.-název"_cpv,
    "Cizoz.poj.-ulice",
    "Č.d."_cpv,
    "Cizoz.poj.-místo"_cpv,
    "PSČ"_cpv,
    "Cizoz.poj.-číslo"_cpv,
    "Cizoz.poj.-stát"_cpv,
    "Změna prac.podmínek      "_cpv,
    "Sleva na děti v měsících "_cpv,
    "ID PPV ",
    "Chybějící údaj "_cpv,
    "Č.poj.v II.důch.pil."_cpv,
    "Prac.úvaz."_cpv,
    "OIČ "_cpv,
    "Kód obce bydliště "_cpv,
    "Chybějící údaj "_cpv,
    "Chybějící údaj "_cpv,
    "Chybějící údaj "_cpv,
    "Chybějící údaj "_cpv,
    "Čip "_cpv,
    "Chybějící údaj "_cpv,
    "Chybějící údaj "_cpv
};

// The employee's fields under the pick list's captions, all read only, in
// the places of the employee window. The fields that window hides stay
// hidden (their places are those of other fields), and a field that the
// longer caption and edit of the field left of it on its row would reach
// moves right after that edit.
constexpr std::array<RecordField, kEmployeeFieldCount> MakePickListFields() {
    std::array<RecordField, kEmployeeFieldCount> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = kEmployeeFields[i];
        fields[i].caption = kPickListCaptions[i];
        // Hidden fields must keep their access, since the layout below leaves them out by it.
        if (fields[i].access != FieldAccess::Hidden) fields[i].access = FieldAccess::ReadOnly;
    }
    // The shown fields by row and column, left to right.
    std::array<std::size_t, kEmployeeFieldCount> order{};
    std::size_t shown = 0;
    // Insertion sort of field indexes by row, then column. Fields at the same place keep their
    // field order, because the search stops at an equal column.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].access == FieldAccess::Hidden) continue;
        std::size_t k = shown++;
        for (; k > 0; --k) {
            const RecordField& left = fields[order[k - 1]];
            if (left.row < fields[i].row || (left.row == fields[i].row && left.column <= fields[i].column)) break;
            order[k] = order[k - 1];
        }
        order[k] = i;
    }
    // Going left to right matters: the left neighbour may itself have been moved, and its new
    // column is what pushes this field. With the left field at column 10, a caption of 9 and a
    // width of 5, the next field starts at 26 or later: one at 20 moves to 26, one at 30 stays.
    for (std::size_t k = 1; k < shown; ++k) {
        const RecordField& left = fields[order[k - 1]];
        RecordField& field = fields[order[k]];
        // The first field of a row has no neighbour to clear and keeps its column.
        if (left.row != field.row) continue;
        const int caption_cells = std::max(static_cast<int>(left.caption.size()), 2);
        field.column = std::max(field.column, left.column + caption_cells + left.Width() + 2);
    }
    return fields;
}
inline constexpr std::array<RecordField, kEmployeeFieldCount> kPickListFields = MakePickListFields();
ZIDO_RECORD_FIELDS(tEmployee, kPickListFields);

}  // namespace

std::span<const RecordField> PickListFields() { return kPickListFields; }

Tfpr_rol::Tfpr_rol() : TfSoub("fpr_rol") {}

// One window for the whole program, built on the first call; all callers share its buffers and
// current row.
Tfpr_rol& fpr_rol() {
    static Tfpr_rol window;
    return window;
}

// The fields and buffers are set up before Setup opens the file by name, and the template is
// copied from rec_ last, once PackFields has run.
void Tfpr_rol::OpenList(std::string_view file) {
    DeclareFields(kPickListFields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = std::string(file),
           .listCaption = "Pracovníci"_cp,
           .listKeyLine = "Enter=zvol Esc=konec  Mezera=vlož_čip  F8=zruš_čip    F9=MEZERA"_cp,
           .editCaption = "Pracovníci"_cp,
           .list = {1, 1, 100, 32},
           .edit = {1, 1, 100, 30},
           .listColour = 0xD0FFD0,
           .listFontColour = 0,
           .editColour = 0xE0FFE0,
           .editFontColour = 0,
           .startRow = 99999});
    SetCaption("PRACOVNÍCI"_cp);
    PackFields();
    template_ = rec_;
}

// Searches the rows from 1 and stops at the first match, leaving that record in rec_. The
// comparison is exact, so personalNo must have the full width of the stored field. Without a match
// the result is -1 and id stays 10 blanks.
int Tfpr_rol::PersonId(std::string_view personalNo, std::string& id) {
    id = std::string(10, ' ');
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        if (rec_.personalNo.view() != personalNo) continue;
        std::string found;
        // An OIČ of blanks alone counts as missing, and the digits of the birth number take its
        // place.
        if (!CutBlanksRight(rec_.oic.view()).empty())
            found = rec_.oic.str();
        else
            found = BirthNumberDigits(rec_);
        // Left-aligned as stored: an OIČ that begins with blanks keeps them.
        found.resize(10, ' ');
        id = found;
        return row;
    }
    return -1;
}

void Tfpr_rol::RowText(int row, std::string& text) {
    std::string rest;
    TfSoub::RowText(row, rest);
    text = FormatNum("#### ", row) + rest;
}

// Searching goes by personal number only, taken from the display buffer after ReadRow.
void Tfpr_rol::SearchText(int row, std::string& text) {
    ReadRow(row);
    text = shown_.personalNo.str();
}

void Tfpr_rol::RecordKey(int row, std::string& key) {
    // A row outside the file gives a blank key without a read, so rec_ stays as it was.
    if (row < 1 || row > RowCount) {
        key = std::string(16, ' ');
        return;
    }
    ReadRecord(row);
    key = rec_.personalNo.str();
}

// Empty on purpose of the list's role: asking for a new record here adds nothing.
void Tfpr_rol::NewRecord(int) {}

// Removes no record: it blanks the chip of the current row and writes the record back. The row
// passed in is ignored in favour of CurrentRow.
void Tfpr_rol::DeleteRecord(int) {
    if (CurrentRow < 1 || CurrentRow > RowCount) return;
    // This read has to come first, because rec_ may still hold another row, for instance from
    // PersonId, and writing that back would overwrite the current employee.
    ReadRecord(CurrentRow);
    rec_.chip = std::string(30, ' ');
    WriteRecord(CurrentRow);
    Redraw();
}

// DisplayBufferFlag picks the buffer to work on; this and the reverse step must choose alike, or
// one buffer would be changed and the other restored.
void Tfpr_rol::ScrambleRecord() { ScrambleEmployee(DisplayBufferFlag ? shown_ : rec_); }
void Tfpr_rol::UnscrambleRecord() { UnscrambleEmployee(DisplayBufferFlag ? shown_ : rec_); }

}  // namespace zido
