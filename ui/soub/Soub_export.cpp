// Ctrl+E and Ctrl+D of a record-file window: its rows (the marked ones, or
// all) as a semicolon-separated text for spreadsheets and as a dBASE III
// table. The files themselves are made by the plain writers of
// services/records/SoubExport.h; the window gathers the rows and tells the user.
#include <string>
#include <vector>

#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/cp.h"
#include "ui/dialogs/Blik.h"
#include "ui/soub/Soub.h"
#include "services/records/SoubExport.h"

namespace zido {

namespace {

// Writes the export in one step; a failure ends the action with the file's
// name and the error code, and no half-written file stays behind.
void WriteExport(const std::string& name, const std::string& content) {
    ForceFolders(name);
    if (int rc = WriteWholeFile(name, content)) {
        FlashClose();
        throw ActionFailed(FileNotWrittenText(rc, name), rc);
    }
}

}  // namespace

std::vector<std::vector<std::string>> TfSoub::ExportRows() {
    std::vector<std::vector<std::string>> rows;
    const tRecordTable::ReadAhead scan = table_.ReadInSequence();
    for (const ShownRow row : RowsToActOn(MarkedCount > 0 ? RowScope::kMarked : RowScope::kAll)) {
        // ReadRecord unscrambles, so personal fields are exported plain.
        ReadRecord(row.n);
        UnpackRecord();
        std::vector<std::string> values;
        values.reserve(static_cast<std::size_t>(FieldCount));
        for (int i = 1; i <= FieldCount; ++i) values.push_back(Fields[static_cast<std::size_t>(i)].Value);
        rows.push_back(std::move(values));
    }
    return rows;
}

void TfSoub::ExportToExcel() {
    const std::string name = CsvExportName(FilePath());
    ReopenFile();
    if (RowCount <= 0) return;
    FlashMessage("Vytvoření souboru "_cp + name + " pro EXCEL,WORD");
    const std::string text = CsvExportText(AllFields(), ExportRows());
    ClearMarks();
    Redraw();
    WriteExport(name, text);
    FlashClose();
    BeepMessage("Soubor "_cp + name + " pro EXCEL,WORD je vytvořen"_cp);
}

void TfSoub::ExportToDbf() {
    if (RowCount <= 0) return;
    const std::string name = DbfExportName(FileName);
    FlashMessage("Vytvoření souboru "_cp + FilePath() + " do DBF");
    const std::string bytes = DbfExportBytes(AllFields(), ExportRows());
    // The labels keep the names the table gave the fields until the next
    // set-up of the window.
    for (tSoubField& f : AllFields()) f.Label = DbfFieldOf(f).name;
    WriteExport(name, bytes);
    FlashClose();
    ShowMessage("Soubor "_cp + name + " je vytvořen"_cp);
    ClearMarks();
    Redraw();
}

}  // namespace zido
