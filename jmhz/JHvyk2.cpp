#include "jmhz/JHvyk2.h"

#include <algorithm>
#include <functional>

#include "jmhz/ItemList.h"
#include "services/codepage.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/text.h"
#include "services/records/RecordTable.h"
#include "ui/dialogs/InOut.h"
#include "ui/base/PopupItems.h"

namespace zido {

namespace {

bool ExTextBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The order of the sort: OIČ, agreement, employee, child code, item ID.
std::string ExOrderKey(const char* r) {
    return ItemFieldFitted(r + offsetof(tJmhzItemEx, oic), 10) + ItemFieldFitted(r + offsetof(tJmhzItemEx, agreement), 1) +
           ItemFieldFitted(r + offsetof(tJmhzItemEx, employee), 5) + ItemFieldFitted(r + offsetof(tJmhzItemEx, child), 1) +
           ItemFieldFitted(r + offsetof(tJmhzItemEx, itemId), 5);
}

}  // namespace

TfJHvyk2::TfJHvyk2() {
    SetUpPopupItems(PopupMenu1, {
        {"A1", "Třid"_cpv, [this] { SortItems(); }, true},
        {"b1", "Text ven", [this] { ExportValues(); }, true},
        {"d1", "Překóduj"_cpv, [] {}, false},
    });
}

void TfJHvyk2::OpenItems(std::string_view fileName) {
    file_ = std::string(fileName);
    OpenList();
}

void TfJHvyk2::BeforeSetup(SoubSetup& setup) { setup.file = file_; }

void TfJHvyk2::RecordKey(int row, std::string& key) {
    key.clear();
    if (row < 1 || row > RowCount) return;
    ReadRecord(row);
    key = rec_.oic.str() + rec_.employee.str();
}

void TfJHvyk2::SearchText(int row, std::string& text) {
    RowText(row, text);
    text = UpperCz(StripDiacritics(text));
}

void TfJHvyk2::PrepareDelete() { LoadTemplate(); }

void TfJHvyk2::NewRecord(int code) {
    LoadTemplate();
    TfSoub::NewRecord(code);
}

SortLess TfJHvyk2::SortOrder() const {
    return [](const char* a, const char* b) { return ExOrderKey(a) < ExOrderKey(b); };
}

bool TfJHvyk2::LeftOutBySort(std::span<const char> record) const {
    if (record.size() < sizeof(tJmhzItemEx)) return true;
    const char* r = record.data();
    return ExTextBlank(ItemFieldFitted(r + offsetof(tJmhzItemEx, oic), 10)) &&
           ExTextBlank(ItemFieldFitted(r + offsetof(tJmhzItemEx, employee), 5)) &&
           ExTextBlank(ItemFieldFitted(r + offsetof(tJmhzItemEx, itemId), 5));
}

void TfJHvyk2::SortItems() {
    SortFile();
    ReopenFile();
    Redraw();
}

void TfJHvyk2::ExportValues() {
    if (RowCount < 1) return;
    std::string out;
    std::string previous;
    auto scan = Table().ReadInSequence();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        const std::string employee = rec_.employee.str();
        if (row > 1 && employee != previous) out += "\r\n";
        previous = employee;
        if (ExTextBlank(rec_.value.view())) continue;
        // The keys stay in the program's code page; the value, which the
        // report carries in UTF-8, is written so.
        out += rec_.oic.str() + ";" + rec_.child.str() + ";" + rec_.itemId.str() + ";" +
               Cp1250ToUtf8(rec_.value.view()) + "\r\n";
    }
    const std::string path = ProgramCurrentFolder() + "JHvyk.txt";
    if (int rc = WriteWholeFile(path, out)) ShowMessage(RecordFileError(" zapisuje soubor: ", path, rc));
}

TfJHvyk2& fJHvyk2() {
    static TfJHvyk2 window;
    return window;
}

}  // namespace zido
