/*
 * Keeps an editable list of codes and names whose order and search both rest on the Czech sort key
 * of the name. A binary search therefore lands well only on a sorted list, which is what the
 * menu's sort provides. A CSV load builds all its records in memory and hands them over in one
 * replacement, in the order the CSV has them. Other windows get the list by name, through the
 * callback registered at the end.
 */
#include "jmhz/ISCO.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "registers/CodeListLookup.h"
#include "services/common/csv.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/sort.h"
#include "services/common/text.h"
#include "ui/base/PopupItems.h"
#include "ui/dialogs/InOut.h"

namespace zido {

namespace {

// Needs at least the 87 bytes of a tOccupation; LeftOutBySort tests the length before it asks for
// the name.
std::string NameOf(std::span<const char> record) {
    tOccupation o;
    std::memcpy(&o, record.data(), sizeof o);
    return o.name.str();
}

bool BlankName(std::string_view name) { return name.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

TfISCO::TfISCO() {
    SetUpPopupItems(PopupMenu1, {
        {"b1", "Setřiď"_cpv, [this] { SortByName(); }, true},
        {"c1", "Nacti z CSV"_cpv, [this] { LoadCsvChosen(); }, true},
    });
    if (forms::MenuItem* item = PopupMenu1.Find("A1")) item->SetCaption("Opis");
}

void TfISCO::RowText(int row, std::string& text) {
    TfCodeListOf::RowText(row, text);
    text = FormatNum("#### ", Real48(static_cast<long double>(row))) + text;
}

void TfISCO::SearchText(int row, std::string& text) {
    ReadRecord(row);
    text = Record().name.str();
}

void TfISCO::RecordKey(int row, std::string& key) {
    // A row outside 1 to RowCount reads nothing, and the key is then made from the record already
    // in the buffer.
    if (row >= 1 && row <= RowCount) ReadRecord(row);
    key = CzechSortKey(Record().name.view());
}

void TfISCO::Find() {
    const int row = FindNext(CzechSortKey(eHled->Text()));
    if (row > 0) GoToRow(row, static_cast<int>(RowPlacement::kKeepGridRow));
}

// Expects a text already turned into a sort key, as Find does, because it is compared with the
// keys of RecordKey. An empty list gives -1.
int TfISCO::FindNext(const std::string& text) {
    if (RowCount < 1) return -1;
    // With nothing typed the row found last is returned again, -1 if there was none yet.
    if (text.empty()) {
        lHelp->SetText("");
        return last_found_;
    }
    const std::string before = lHelp->Text();
    lHelp->SetText("Hledám: "_cp + text);
    auto key = [this](std::int32_t row) {
        std::string k;
        RecordKey(row, k);
        return k;
    };
    std::int32_t found = BinarySearchPrefixCb(text, 1, RowCount, key);
    // A text before the first name or after the last one leads to row 1.
    if (found < 0 && (text < key(1) || text > key(RowCount))) found = -1;
    // A miss still leads to a row: -7 becomes 7, and the -1 set above becomes row 1.
    last_found_ = std::abs(found);
    lHelp->SetText(before);
    return last_found_;
}

void TfISCO::NewRecord(int code) {
    LoadTemplate();
    TfCodeListOf::NewRecord(code);
}

void TfISCO::PrepareDelete() { LoadTemplate(); }

SortLess TfISCO::SortOrder() const {
    // The comparison gets bare pointers, so the record size is captured to build the spans. Codes
    // are not compared: entries of equal names have no order among themselves.
    return [size = static_cast<std::size_t>(RecordSize())](const char* a, const char* b) {
        return CzechSortKey(NameOf({a, size})) < CzechSortKey(NameOf({b, size}));
    };
}

std::string TfISCO::OrderKey(std::span<const char> record) const { return CzechSortKey(NameOf(record)); }

// The length test must come first, since NameOf copies a whole record.
bool TfISCO::LeftOutBySort(std::span<const char> record) const {
    return record.size() < sizeof(tOccupation) || BlankName(NameOf(record));
}

void TfISCO::SortByName() {
    // With a single row nothing runs, so a lone blank entry is not dropped either.
    if (RowCount < 2) return;
    SortFile();
    ReopenFile();
    Redraw();
}

std::vector<std::string> TfISCO::ListingHeading() { return {"Název                       "_cp, std::string(94, '='), ""}; }

std::vector<std::string> TfISCO::ListingRecord(int) { return {Record().name.str()}; }

Status TfISCO::LoadCsv(const std::string& path) {
    tFormSoub reader;
    if (const int rc = CsvOpen(reader, path); rc != 0)
        return Status::Failed("Soubor "_cp + path + " nelze otevřít (chyba "_cp + std::to_string(rc) + ").", rc);
    // A CSV that ends within these three lines yields no entries.
    for (int skip = 0; skip < 3 && !reader.endOfFile; ++skip) CsvReadLine(reader);
    std::vector<std::string> records;
    while (!reader.endOfFile) {
        CsvReadLine(reader);
        if (!reader.lineHasData) continue;
        tOccupation o;
        // Leading blanks are cut first, or they would use up some of the five places.
        o.code = PadText(CutBlanksLeft(reader.Field(1)), 'L', '0', 5);
        // A line without a second column gives an empty name.
        const std::string name = reader.fieldCount >= 2 ? reader.Field(2) : std::string();
        o.name = PadText(CutBlanksLeft(name), 'L', ' ', 80);
        records.emplace_back(reinterpret_cast<const char*>(&o), sizeof o);
    }
    CsvClose(reader);
    // The whole list replaced in one step: a failure leaves the old one.
    if (const int rc = ReplaceRecords(records); rc != 0)
        return Status::Failed("Soubor "_cp + FilePath() + " nelze zapsat (chyba "_cp + std::to_string(rc) + ").", rc);
    Redraw();
    return Status{};
}

void TfISCO::LoadCsvChosen() {
    TfInOut& chooser = fInOut();
    chooser.Prepare("Urči soubor CSV"_cp, "*.csv");
    chooser.ShowModal();
    if (!chooser.Confirmed()) return;
    if (Status s = LoadCsv(chooser.FullName()); !s) ShowMessage(s.error());
}

TfISCO& fISCO() {
    static TfISCO window;
    return window;
}

void InstallOccupationList() {
    // The list is opened at each request for it, not at installation.
    RegisterCodeList(kOccupationList.windowName, []() -> TfSoub* {
        fISCO().OpenList();
        return &fISCO();
    });
}

}  // namespace zido
