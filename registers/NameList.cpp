// The name lists of the program folder: the listing, the sort by name and
// the import.
#include "registers/NameList.h"

#include <vector>

#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "ui/dialogs/InOut.h"

namespace zido {

TfNameList::TfNameList(const CodeListDeclaration& declaration, int nameField, int headerLines)
    : TfCodeList(declaration), name_field_(nameField), header_lines_(headerLines) {
    using Action = void (TfNameList::*)();
    struct Item {
        std::string_view name, caption;
        Action action;
    };
    for (const Item& i : {Item{"Opis1", "Opis", &TfNameList::PrintNames},
                          Item{"Setrid1", "Setřiď"_cpv, &TfNameList::SortByName},
                          Item{"Nacti1", "Nacti z CSV", &TfNameList::Import}}) {
        forms::MenuItem& item = PopupMenu1.Add(std::string(i.name), std::string(i.caption));
        item.OnClick([this, action = i.action] { (this->*action)(); });
    }
    SetPopupMenu(&PopupMenu1);
}

void TfNameList::OpenList() { TfCodeList::OpenList(); }

std::string TfNameList::NameOf(std::span<const char> record) const {
    const auto& fields = Declaration().fields;
    const std::size_t at = FieldOffset(fields, static_cast<std::size_t>(name_field_ - 1));
    if (at >= record.size()) return {};
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(record[at]), record.size() - at - 1);
    return std::string(record.data() + at + 1, n);
}

SortLess TfNameList::SortOrder() const {
    return [this, size = static_cast<std::size_t>(RecordSize())](const char* a, const char* b) {
        return CzechSortKey(NameOf({a, size})) < CzechSortKey(NameOf({b, size}));
    };
}

void TfNameList::PrepareDelete() { std::fill(RecordBuffer().begin(), RecordBuffer().end(), '\0'); }

bool TfNameList::LeftOutBySort(std::span<const char> record) const {
    // A deleted record is empty; a name of blanks counts as none too.
    return CutBlanks(NameOf(record)).empty();
}

void TfNameList::KeyF10(int) { PrintNames(); }

void TfNameList::SortByName() {
    if (RowCount > 1) SortFile();
    Redraw();
}

void TfNameList::PrintNames() {
    if (RowCount < 1) return;
    OpenReport("TEXTY", 132);
    const int page_lines = Settings().PageLines > 0 ? Settings().PageLines : 64;
    int page = 0;
    int lines = page_lines + 1;
    for (int row = 1; row <= RowCount; ++row) {
        if (lines > page_lines) {
            ++page;
            ReportLine(std::string(1, kReportFormFeed));
            ReportLine("");
            ReportLine("");
            ReportLine(ReportHeadingText() + Spaces(13) + "TEXTY" + " " + Spaces(33) + "L:" + IntToStrWidth(page, 3) +
                       " D:" + TodayText());
            ReportLine("");
            ReportLine("Název                       "_cp);
            ReportLine(std::string(94, '='));
            ReportLine("");
            lines = 7;
        }
        ReadRecordRaw(row);
        ReportLine(NameOf(RecordBuffer()));
        ++lines;
    }
    CloseReport();
    ShowReport("TEXTY");
}

Result<std::string> ImportColumn(const tFormSoub& reader, int column) {
    const std::string& text = reader.Field(column);
    if (text == kCsvNotReached) return Status::Failed("chybí sloupec "_cp + std::to_string(column));
    return text;
}

void TfNameList::Import() {
    TfInOut& chooser = fInOut();
    chooser.Prepare("Urči soubor CSV"_cp, "*.csv");
    chooser.ShowModal();
    if (!chooser.Confirmed() || chooser.FileName().empty() || IsFileMask(chooser.FileName())) return;
    ImportFile(chooser.FullName());
    Redraw();
}

bool TfNameList::ImportFile(const std::string& path) {
    tFormSoub reader;
    if (int rc = CsvOpen(reader, path)) {
        ShowMessage("Chyba "_cp + IntToStrWidth(rc, 3) + " při otevírání "_cp + path);
        return false;
    }
    std::vector<std::string> records;
    int line = 0;
    std::string refusal;
    while (!reader.endOfFile && refusal.empty()) {
        CsvReadLine(reader);
        ++line;
        if (line <= header_lines_) continue;
        // The line after the last line break holds nothing.
        if (reader.endOfFile && !reader.lineHasData) break;
        std::string record(static_cast<std::size_t>(RecordSize()), '\0');
        Result<LineUse> use = RecordOfLine(reader, record);
        if (!use) refusal = "Chybný řádek "_cp + std::to_string(line) + " souboru "_cp + path + ": " + use.error();
        else if (use.value() == LineUse::Stored) records.push_back(std::move(record));
    }
    CsvClose(reader);
    if (!refusal.empty()) {
        ShowMessage(refusal + " - seznam zůstává beze změny"_cp);
        return false;
    }
    if (records.empty()) {
        ShowMessage("Soubor "_cp + path + " neobsahuje žádné záznamy - seznam zůstává beze změny"_cp);
        return false;
    }
    if (int rc = ReplaceRecords(records)) {
        ShowMessage(RecordFileError(" zapisuje soubor: ", FileName, rc));
        return false;
    }
    return true;
}

}  // namespace zido
