/*
 * Shows and edits a file of report items, and finds, sorts, exports and checks them by employee
 * and item ID. OpenItems names the file, and the reading methods then work through one shared
 * record buffer, so each read replaces the record before it. The look-ups by employee and the
 * duplicate report depend on equal keys standing together, which SortItems brings about. Keys are
 * compared as blank-padded places, whatever length the stored text has.
 */
#include "jmhz/ItemList.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jmhz/Relat.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/sort.h"
#include "services/common/text.h"
#include "ui/dialogs/InOut.h"
#include "ui/base/PopupItems.h"

namespace zido {

// The length byte is limited to the places, so a larger one cannot lead past the field. With 5
// places, a stored "123" gives "123" and two blanks.
std::string ItemFieldFitted(const char* field, std::size_t places) {
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(field[0]), places);
    std::string text(field + 1, n);
    text.resize(places, ' ');
    return text;
}

namespace {

// The same comparison without making the texts: below 0, 0 or above 0.
int CompareItemFields(const char* a, const char* b, std::size_t places) {
    const std::size_t na = std::min<std::size_t>(static_cast<unsigned char>(a[0]), places);
    const std::size_t nb = std::min<std::size_t>(static_cast<unsigned char>(b[0]), places);
    for (std::size_t i = 0; i < places; ++i) {
        // Places past the stored length count as blanks, so "12" equals "12" with three blanks.
        // Bytes are compared unsigned, which gives the same order as comparing the texts of
        // ItemFieldFitted.
        const auto ca = static_cast<unsigned char>(i < na ? a[1 + i] : ' ');
        const auto cb = static_cast<unsigned char>(i < nb ? b[1 + i] : ' ');
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

bool ItemTextBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

constexpr std::size_t kEmployeeAt = offsetof(tJmhzItem, employee);
constexpr std::size_t kItemIdAt = offsetof(tJmhzItem, itemId);

}  // namespace

TfJmhzItemList::TfJmhzItemList(const CodeListDeclaration& declaration, ItemCodeLookUp lookUp)
    : TfCodeList(declaration), look_up_(lookUp) {
    UseRecordBuffers(rec_, shown_);
}

// The declaration names no file, so the one remembered by OpenItems is put in here; OpenItems must
// set it before OpenList.
void TfJmhzItemList::BeforeSetup(SoubSetup& setup) { setup.file = file_; }

void TfJmhzItemList::OpenItems(std::string_view fileName) {
    file_ = std::string(fileName);
    OpenList();
    // The menu of the list: the listing "Opis" is the declared one.
    SetUpPopupItems(PopupMenu1, {
        {"A1", "Třid"_cpv, [this] { SortItems(); }, true},
        {"b1", "Text ven", [this] { ExportValues(); }, true},
        {"c1", "Kontrola duplicit", [this] { ReportDuplicates(); }, true},
        {"e1", "Překóduj"_cpv, [] {}, false},
        {"f1", "k", [this] { ShowEmployee90000(); }, true},
    });
}

// The key is the employee alone, so all items of one employee share it and a search may land on
// any of them.
void TfJmhzItemList::RecordKey(int row, std::string& key) {
    key.clear();
    if (row < 1 || row > RowCount) return;
    ReadRecord(row);
    key = ItemFieldFitted(reinterpret_cast<const char*>(&rec_.employee), 5);
}

void TfJmhzItemList::SearchText(int row, std::string& text) {
    RowText(row, text);
    text = UpperCz(StripDiacritics(text));
}

std::string TfJmhzItemList::FindByEmployee(std::string_view employee) {
    const std::string key = JmhzEmployeeKey(employee);
    const int found = SearchKey(key);
    // Set even on a miss: a caller tells "none" from a blank value by a current row below 1.
    CurrentRow = found;
    if (found < 1) return std::string(64, ' ');
    ReadRecord(found);
    return rec_.value.str();
}

// The search gives some row of the employee; the run is then widened from it up and down until
// another employee or the end of the file.
std::int32_t TfJmhzItemList::FindEmployeeItems(std::string_view employee, std::int32_t& first) {
    const std::string key = JmhzEmployeeKey(employee);
    const int found = SearchKey(key);
    if (found < 1) return -1;
    // The records around the one found, read in blocks of 64 (one read
    // each), as far as they are the employee's.
    constexpr int kBlock = 64;
    std::vector<char> block(kBlock * sizeof(tJmhzItem));
    const auto employeeOf = [&](int i) { return ItemFieldFitted(block.data() + i * sizeof(tJmhzItem) + kEmployeeAt, 5); };
    int from = found, to = found;
    for (bool more = true; more && from > 1;) {
        // Found at row 100, the first block starts at 36 and rows 99 down to 36 are checked; if
        // all match, the next block starts at 1.
        const int start = std::max(1, from - kBlock);
        std::int32_t got = 0;
        // A block that does not reach up to the row before `from` cannot be judged, so the
        // widening stops with the rows confirmed so far.
        if (!Table().ReadRecords(start, block, got) || got < from - start) break;
        for (int r = from - 1; r >= start; --r) {
            if (employeeOf(r - start) != key) {
                more = false;
                break;
            }
            from = r;
        }
    }
    for (bool more = true; more && to < RowCount;) {
        std::int32_t got = 0;
        // Each block starts right behind the last confirmed row; a block may be short near the end
        // of the file.
        if (!Table().ReadRecords(to + 1, block, got) || got < 1) break;
        for (int i = 0; i < got && to < RowCount; ++i) {
            if (employeeOf(i) != key) {
                more = false;
                break;
            }
            ++to;
        }
    }
    first = from;
    // Both ends belong to the run: rows 98 to 103 are 6 records.
    return to - from + 1;
}

SortLess TfJmhzItemList::SortOrder() const {
    // The employee and the item ID, each as five places: the items of the
    // report as a whole (employee of blanks) come first.
    return [](const char* a, const char* b) {
        const int employee = CompareItemFields(a + kEmployeeAt, b + kEmployeeAt, 5);
        // The item ID decides only within one employee. Equal keys give false both ways, as a
        // sort's comparison requires.
        return employee != 0 ? employee < 0 : CompareItemFields(a + kItemIdAt, b + kItemIdAt, 5) < 0;
    };
}

bool TfJmhzItemList::LeftOutBySort(std::span<const char> record) const {
    if (record.size() < sizeof(tJmhzItem)) return true;
    // A deleted record has the item ID of blanks; a record of blanks in
    // both keys is no item either.
    return ItemTextBlank(ItemFieldFitted(record.data() + kItemIdAt, 5));
}

void TfJmhzItemList::SortItems() {
    SortFile();
    ReopenFile();
    Redraw();
}

void TfJmhzItemList::PrepareDelete() {
    LoadTemplate();
    // The blank item ID is the mark by which LeftOutBySort drops the record at the next sort.
    rec_.itemId = std::string(5, ' ');
}

void TfJmhzItemList::NewRecord(int code) {
    LoadTemplate();
    TfSoub::NewRecord(code);
}

void TfJmhzItemList::FieldExit(int field, std::string& text) {
    // A typed key is kept as the store keeps it, so that the store finds the
    // item again: the employee right-aligned, the item ID with zeros.
    if (field == 1 && !ItemTextBlank(text)) text = JmhzEmployeeKey(CutBlanks(text));
    if (field == 3 && !ItemTextBlank(text)) text = JmhzItemIdKey(text);
    if (field == 4) text = CutBlanksLeft(text);
    TfCodeList::FieldExit(field, text);
}

void TfJmhzItemList::FieldAccepted(int field, std::string& text) {
    TfCodeList::FieldAccepted(field, text);
    // The item ID is taken from the edit field, not from the record buffer. The comparison needs
    // the five-place form that FieldExit gives the ID.
    if (look_up_ != ItemCodeLookUp::kOffered || field != 4 || FieldEditText(3) != "10240") return;
    if (const std::optional<std::string> code = PickTableCode(kEldpCodesTable)) text = *code;
}

void TfJmhzItemList::ExportValues() {
    // An empty list writes nothing, so an earlier export stays in place.
    if (RowCount < 1) return;
    std::string out;
    std::string previous;
    auto scan = Table().ReadInSequence();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        const std::string employee = rec_.employee.str();
        // The change of employee is noticed before blank values are skipped, so an employee with
        // blank values only still adds an empty line.
        if (row > 1 && employee != previous) out += "\r\n";
        previous = employee;
        if (ItemTextBlank(rec_.value.view())) continue;
        out += rec_.itemId.str() + ";" + rec_.value.str() + "\r\n";
    }
    const std::string path = ProgramCurrentFolder() + "JHprihl.txt";
    if (int rc = WriteWholeFile(path, out)) ShowMessage(RecordFileError(" zapisuje soubor: ", path, rc));
}

void TfJmhzItemList::ReportDuplicates() {
    OpenReport("JHdupl", 100);
    ReportLine("Seznam duplicit klíčů"_cp);
    ReportLine("");
    ReportLine("osč.  D Klíč"_cp);
    ReportLine("=====================");
    std::string previous;
    auto scan = Table().ReadInSequence();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        const std::string keys = rec_.employee.str() + " " + rec_.child.str() + " " + rec_.itemId.str();
        // Only neighbours are compared, so repeats are found reliably in a sorted file. Three
        // equal records give two lines.
        if (row > 1 && keys == previous) ReportLine(keys);
        previous = keys;
    }
    CloseReport();
    ShowReport("JHdupl");
}

void TfJmhzItemList::ShowEmployee90000() {
    std::int32_t first = 0;
    // Without such items the message shows 0 and -1, as `first` keeps its starting value.
    const std::int32_t count = FindEmployeeItems("90000", first);
    ShowMessage(FormatNum("#####", Real48(static_cast<long double>(first))) +
                FormatNum("#####", Real48(static_cast<long double>(count))));
}

TfJmhzItemList& fJHvyk() {
    static TfJmhzItemList window(kJmhzItemList, ItemCodeLookUp::kOffered);
    return window;
}

TfJmhzItemList& fJHvykX() {
    // A second object with its own buffers and file name, so the yearly file can be open beside
    // the month's.
    static TfJmhzItemList window(kJmhzYearItemList, ItemCodeLookUp::kNone);
    return window;
}

}  // namespace zido
