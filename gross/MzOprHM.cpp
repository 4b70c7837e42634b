// The correction of the job order in a month archive of gross-wage lines.
#include "gross/MzOprHM.h"

#include <array>

#include "gross/WageLineEntry.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

// Field numbers count from 1, so this field stands at index 29 of the arrays.
constexpr int kJobOrderField = 30;
constexpr std::size_t kJobLimitRecord = 87;

// The line's fields with this window's captions and masks, all read-only
// but the job order.
std::array<RecordField, kWageLineFieldCount> ArchiveFields() {
    // Captions are matched to kWageLineFields by position alone, so a field added or moved there
    // needs the same change here.
    static constexpr std::string_view captions[kWageLineFieldCount] = {
        "Os.číslo "_cpv, "TM ", "Střed."_cpv, "Den ", "KL dny   ", "Dny          ", "KL hod.  ", "Hodiny       ",
        "Sazba        ", "Množství     "_cpv, "%            ", "KL z.mz. ", "Základ.mzda  "_cpv, "KL prém. "_cpv,
        "Prémie       "_cpv, "KL os.oh.", "Osobní ohod. "_cpv, "KL přípl."_cpv, "Příplatek    "_cpv, "KL dovol.",
        "Dovolená     "_cpv, "KL soc.d.", "Soc.dávky    "_cpv, "KL náhr. "_cpv, "Náhrady      "_cpv, "KL ost.  ",
        "Ostatní      "_cpv, "Nemoc.lístek "_cpv, "xxx      ", "Zakázka  "_cpv, "rez      "};
    std::array<RecordField, kWageLineFieldCount> fields{};
    for (int i = 0; i < kWageLineFieldCount; ++i) {
        // Works on a copy, so the shared field definitions keep their own captions, masks and
        // access.
        RecordField f = kWageLineFields[i];
        f.caption = captions[i];
        if (i == 7) {
            f.mask = "####.#R";
            f.width = 6;
        }
        if (i == 27) {
            f.mask = "@@@@@R";
            f.width = 5;
        }
        f.access = i + 1 == kJobOrderField ? FieldAccess::Editable : FieldAccess::ReadOnly;
        fields[static_cast<std::size_t>(i)] = f;
    }
    return fields;
}

}  // namespace

TfMzOprHM::TfMzOprHM() : TfSoub("fMzOprHM") {}

TfMzOprHM& fMzOprHM() {
    static TfMzOprHM window;
    return window;
}

// Takes the year from characters 5 to 8 of the file name and the month from characters 11 and 12:
// abcd1998ef07 gives 1998 and 07. The positions count from the start, so a leading folder would
// shift them. A name too short for either leaves it empty. Both are used later to complete a job
// order.
void TfMzOprHM::OpenList(std::string_view fileName) {
    const std::string name(fileName);
    year_ = name.size() >= 8 ? name.substr(4, 4) : std::string();
    month_ = name.size() >= 12 ? name.substr(10, 2) : std::string();
    static const std::array<RecordField, kWageLineFieldCount> fields = ArchiveFields();
    DeclareFields(fields);
    UseRecordBuffers(rec_, shown_);
    ColumnCount = kWageLineFieldCount;
    // One slot more than there are fields, because columns count from 1 and slot 0 stays unused.
    ColumnTitles.assign(kWageLineFieldCount + 1, std::string());
    // The job order stands second, right after the personal number.
    int column = 1;
    ColumnTitles[column++] = CutBlanks(fields[0].caption);
    ColumnTitles[column++] = CutBlanks(fields[kJobOrderField - 1].caption);
    // The remaining fields keep their order: field 2 goes to column 3, field 29 to column 30, and
    // field 31 stays in column 31.
    for (int f = 2; f <= kWageLineFieldCount; ++f)
        if (f != kJobOrderField) ColumnTitles[static_cast<std::size_t>(column++)] = CutBlanks(fields[static_cast<std::size_t>(f - 1)].caption);
    TitlesGiven = true;
    Setup({.file = name,
           .listCaption = "Oprava čísla zakázky v archivech HM"_cp,
           .listKeyLine = " F3=hledej zakázku   Mezera=oprav   Esc=konec"_cp,
           .editCaption = "Oprava čísla zakázky v archivech HM"_cp,
           .editKeyLine = " F12=opakuj  F2=zápis na disk  Esc=ven "_cp,
           .list = {1, 1, 140, 36},
           .edit = {1, 1, 120, 30}});
    SetCaption("Oprava čísla zakázky v archivech HM"_cp);
}

// The base class fills the texts in field order; this moves them into the column order of the
// titles set in OpenList. The two orders must be changed together, or values appear under the
// wrong titles.
void TfMzOprHM::FormatRow() {
    TfSoub::FormatRow();
    std::vector<std::string> texts(static_cast<std::size_t>(kWageLineFieldCount) + 1);
    std::size_t column = 1;
    texts[column++] = ColumnTexts[1];
    texts[column++] = ColumnTexts[kJobOrderField];
    for (int f = 2; f <= kWageLineFieldCount; ++f)
        if (f != kJobOrderField) texts[column++] = ColumnTexts[static_cast<std::size_t>(f)];
    ColumnTexts = std::move(texts);
}

// Searching goes by job order, not by the personal number in the first column.
void TfMzOprHM::SearchText(int row, std::string& text) {
    ReadRow(row);
    text = shown_.jobOrder.str();
}

void TfMzOprHM::FieldExit(int field, std::string& text) {
    if (field == kJobOrderField) {
        const std::string order = CompleteJobOrder(RemoveBlanks(text).substr(0, 20), month_, year_);
        // A missing or empty list warns of every job order.
        const bool listed = FileSizeRetry(DataPath("zakran.dta")) >= static_cast<std::int64_t>(kJobLimitRecord) &&
                            JobOrderListed(order);
        if (!listed) ShowMessage("POZOR! Zakázka "_cp + order + " není v seznamu zakázek."_cp);
        // The warning does not block the entry: the user's answer decides. A refusal puts back the
        // job order held in the record.
        text = AskYesNo(0, 0, "Zapsat ?") ? order : rec_.jobOrder.str();
        SetFieldEditText(field, text);
    }
    // Called last, so the base class gets the text already completed or restored.
    TfSoub::FieldExit(field, text);
}

// Accepting the field runs the same completion and question as leaving it.
void TfMzOprHM::FieldAccepted(int field, std::string& text) { FieldExit(field, text); }

// Has to run before another module asks for this window by its handover name. The pointer handed
// out belongs to the static window, so the receiver must not delete it.
void InstallJobOrderCorrection() {
    Modules().Register(handover::kJobOrderArchive, [](std::string_view file) -> TfRol* {
        TfMzOprHM& window = fMzOprHM();
        window.OpenList(file);
        return &window;
    });
}

}  // namespace zido
