/*
 * Maintains the list of report concepts: opens it, finds concepts by ID, sorts it and rewrites
 * single columns over all or some rows. Changes go through one record buffer: a row is read, a
 * field is altered and the whole record is written back. OpenConcepts must succeed before the rows
 * are used, since it first makes sure the table is there.
 */
#include "jmhz/JHcis.h"

#include <functional>
#include <vector>

#include "jmhz/ItemList.h"
#include "jmhz/ProgramTables.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/records/JmhzItem.h"
#include "services/records/RecordTable.h"
#include "ui/base/PopupItems.h"

namespace zido {

TfJHcis::TfJHcis() {
    // The list's own menu: the listing has Ctrl+O.
    SetUpPopupItems(PopupMenu1, {
        {"b1", "Setřiď pojmy"_cpv, [this] { SortConcepts(); }, true},
        {"c1", "Zruš XML"_cpv, [this] { ClearXmlNames(); }, true},
        {"d1", "Oprav Prihl", [this] { MarkRegistrationConcepts(); }, false},
    });
    if (forms::MenuItem* item = PopupMenu1.Find("A1")) item->SetShortCut(forms::kCtrlCode + 'O');
}

Status TfJHcis::OpenConcepts() {
    const std::string path = ProgPath(kConceptListFile);
    // A file smaller than one record counts as missing, and the list is then not opened.
    if (!DeliverProgramTable(kConceptFields, path) || FileSizeRetry(path) < static_cast<std::int64_t>(sizeof(tConcept)))
        return Status::Failed("Chybí seznam pojmů JMHZ "_cp + path);
    OpenList();
    return Status{};
}

// Goes through the rows one by one, so the order of the list does not matter. On a hit the record
// stays in the buffer, which MarkRegistrationConcepts relies on.
int TfJHcis::FindConcept(std::string_view id) {
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        if (rec_.conceptId.view() == id) return row;
    }
    return -1;
}

// Uses the key search instead of the row by row pass of FindConcept. An unknown ID gives an empty
// name.
std::string TfJHcis::ConceptName(std::string_view id) {
    const int row = SearchKey(id);
    if (row < 1) return {};
    ReadRecord(row);
    return CutBlanksRight(rec_.conceptName.view());
}

bool TfJHcis::LeftOutBySort(std::span<const char> record) const {
    return record.size() < sizeof(tConcept) || KeyOf(record) == "00000";
}

void TfJHcis::SortConcepts() {
    SortFile();
    ReopenFile();
    Redraw();
}

void TfJHcis::ClearXmlNames() {
    for (int row = 1; row <= RowCount; ++row) {
        // The row is read first because WriteRecord stores the whole record, and the other fields
        // must keep their values.
        ReadRecord(row);
        rec_.xmlName = std::string(64, ' ');
        WriteRecord(row);
    }
    Redraw();
}

void TfJHcis::MarkRegistrationConcepts() {
    std::vector<tJmhzItem> sample;
    bool whole = true;
    const std::string path = ProgPath(kRegistrationSampleFile);
    // The sample is delivered as its text beside it.
    DeliverProgramTable(kJmhzItemFields, path);
    // A sample that cannot be read marks nothing, and says so: the flags
    // are left as they were, not half set.
    if (const int rc = ReadAllRecords(path, sample, whole); rc != 0) {
        ShowMessage(RecordFileError(" Soub: ", path, rc));
        return;
    }
    if (!whole) {
        ShowMessage("Soubor "_cp + path + " je poškozen, pojmy přihlášky nejsou označeny."_cp);
        return;
    }
    for (const tJmhzItem& item : sample) {
        const int row = FindConcept(item.itemId.view());
        // Sample items without a concept in the list are passed over.
        if (row < 1) continue;
        // FindConcept has just loaded this row, so only the flag changes. Flags set earlier on
        // other concepts are not cleared.
        rec_.inRegistration = "1";
        WriteRecord(row);
    }
    Redraw();
}

void TfJHcis::PutConcept(int row, const tConcept& record) {
    // Replaces the record in the buffer too, so whatever was read before is gone.
    rec_ = record;
    WriteRecord(row);
}

void TfJHcis::SearchText(int row, std::string& text) {
    RowText(row, text);
    text = UpperCz(StripDiacritics(text));
}

void TfJHcis::PrepareDelete() {
    // The template's ID is "00000", the mark of a deleted concept.
    LoadTemplate();
    rec_.conceptId = "00000";
}

void TfJHcis::NewRecord(int code) {
    LoadTemplate();
    TfSoub::NewRecord(code);
}

std::string TfJHcis::ListingTitle() const {
    const std::string version = TableTextNotes(ProgPath(kConceptListFile));
    // The table's note follows the title after " - "; without a note the title stands alone.
    return version.empty() ? std::string(Declaration().listing.title)
                           : std::string(Declaration().listing.title) + " - " + version;
}

TfJHcis& fJHcis() {
    static TfJHcis window;
    return window;
}

}  // namespace zido
