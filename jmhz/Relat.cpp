/*
 * Shows a code table in one shared window and hands back the code of the chosen row. The file name
 * is stored before the list is opened, since the setup hook passes it on; reading a row fills the
 * record from which keys and the result are taken.
 */
#include "jmhz/Relat.h"

#include "jmhz/ProgramTables.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"

namespace zido {

TfRelat::TfRelat() {
    // The table's menu names the tables; none of its items does anything.
    for (const char* item : {"ELDP", "Relat", "Profese", "FinUrady"}) PopupMenu1.Add(item, item);
}

void TfRelat::OpenTable(std::string_view fileName) {
    file_ = std::string(fileName);
    // The '=' is cut off for the delivery but stays in file_ for the setup.
    if (file_.starts_with("=")) DeliverProgramTable(kReportCodeFields, file_.substr(1));
    OpenList();
}

void TfRelat::BeforeSetup(SoubSetup& setup) { setup.file = file_; }

void TfRelat::RowText(int row, std::string& text) {
    std::string standard;
    TfCodeListOf::RowText(row, standard);
    text = IntToStrWidth(row, 4) + " " + standard;
}

void TfRelat::RecordKey(int row, std::string& key) {
    // A row outside the table gets a blank key instead of a read.
    if (row < 1 || row > RowCount) {
        key = std::string(100, ' ');
        return;
    }
    ReadRecord(row);
    key = rec_.code.str() + rec_.codeText.str();
}

void TfRelat::SearchText(int row, std::string& text) { RecordKey(row, text); }

TfRelat& fRelat() {
    static TfRelat window;
    return window;
}

std::optional<std::string> PickTableCode(std::string_view programName) {
    TfRelat& table = fRelat();
    table.OpenTable("=" + ProgPath(programName));
    table.ShowModal();
    std::optional<std::string> code;
    if (table.GetCurrentRow() >= 1 && table.GetCurrentRow() <= table.Rows()) {
        // Read anew, because building a key for another row replaces the record.
        table.ReadRecord(table.GetCurrentRow());
        code = CutBlanks(table.Record().code.view());
    }
    table.Finish();
    return code;
}

}  // namespace zido
