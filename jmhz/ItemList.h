// The item files of the unified monthly report as list windows: the month's
// items "JHVyk<yy><mm>.DTA", the registrations "JHPrihl.DTA" and the yearly
// items of the tax settlement "JHRZD<yyyy>.DTA", one tJmhzItem a record.
//
// The window is a view on the file's record table: it reads and edits the
// records where they stand, under the table's read lock for the whole use
// and its update lock for every edit, as every list does; a writer of a run
// (the month closing, the overviews) holds the file's write lock while it
// puts its items in place, so the two never overwrite each other's work.
// Items are stored by the runs through the item store (tJmhzItemStore),
// never by this window.
//
// Two objects of the one class exist: fJHvyk, the editor of the main
// window's "Úprava dat pro JMHZ" (Enter in "Obsah" of item 10240 picks from
// the pension record sheet's code table), and fJHvykX, which the month
// closing may hold open on the yearly file beside the month's, without the
// look-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/records/JmhzItem.h"

namespace zido {

inline constexpr RecordField kJmhzItemFields[] = {
    {.offset = offsetof(tJmhzItem, employee), .caption = "Os.č. "_cpv, .mask = " ", .width = 5, .row = 1},
    {.offset = offsetof(tJmhzItem, child), .caption = "Dítě  "_cpv, .mask = "X", .width = 1, .row = 2},
    {.offset = offsetof(tJmhzItem, itemId), .caption = "Klíč  "_cpv, .mask = " ", .width = 5, .row = 3},
    {.offset = offsetof(tJmhzItem, value), .caption = "Obsah ", .mask = "X", .width = 64, .row = 4},
};
ZIDO_RECORD_FIELDS(tJmhzItem, kJmhzItemFields);

// A text field of an item record (its length byte first) cut or padded with
// blanks to its places, as the item lists' sorts and look-ups compare it.
std::string ItemFieldFitted(const char* field, std::size_t places);

// The list over any item file: the file is named by OpenItems.
inline constexpr CodeListDeclaration kJmhzItemList{
    .windowName = "fJHvyk",
    .windowCaption = "Jednotné Hlášení"_cpv,
    .fields = kJmhzItemFields,
    .listCaption = " Výkaz "_cpv,
    .listKeyLine = " F1-Help  F10=Opis  F4-Nová "_cpv,
    .editCaption = " JMHZ ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .list = {1, 1, 80, 24},
    .edit = {3, 8, 78, 14},
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .listing = {.item = "d1", .title = "Jednotné Hlášení"_cpv},
};

// The same over the yearly file, beside the month's.
inline constexpr CodeListDeclaration kJmhzYearItemList = [] {
    CodeListDeclaration d = kJmhzItemList;
    d.windowName = "fJHvykX";
    return d;
}();

// Whether Enter in "Obsah" of item 10240 offers the code table.
enum class ItemCodeLookUp : std::uint8_t { kOffered, kNone };

class TfJmhzItemList : public TfCodeList {
    static_assert(CodeListDeclares(kJmhzItemList));
    static_assert(StoredSizeOfFields(kJmhzItemFields) == sizeof(tJmhzItem));

public:
    TfJmhzItemList(const CodeListDeclaration& declaration, ItemCodeLookUp lookUp);

    // Opens the item file in the window: a leading '=' and a full path is
    // that file, a plain name a file of the data folder; a missing file is
    // made empty. The caller shows the window or reads it, then Finish.
    void OpenItems(std::string_view fileName);

    // A record of the employee (personal number as stored or as typed) by a
    // binary search over a file sorted by employee: its value, the current
    // row on it; none: 64 blanks and a current row below 1.
    std::string FindByEmployee(std::string_view employee);
    // The number of the employee's records and the first of them (row from
    // 1) in a file sorted by employee; -1 when he has none, `first` then
    // left as it was.
    std::int32_t FindEmployeeItems(std::string_view employee, std::int32_t& first);
    // "Třid": the records ordered by employee and item ID, the deleted ones
    // (item ID of blanks) dropped. The sorted file replaces the file only
    // once it is whole; until then the file stays as it was.
    void SortItems();
    // "Text ven": the values to "JHprihl.txt" of the working folder, an
    // empty line before each new employee.
    void ExportValues();
    // "Kontrola duplicit": the report "JHdupl" of records whose keys repeat
    // those of the record before them.
    void ReportDuplicates();
    // "k": the first record and the count of employee 90000 in a message.
    void ShowEmployee90000();

    int Rows() const { return RowCount; }
    int Current() const { return CurrentRow; }
    const tJmhzItem& Item() const { return rec_; }
    using TfSoub::FieldEditText;

    void SearchText(int row, std::string& text) override;
    void RecordKey(int row, std::string& key) override;
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void PrepareDelete() override;
    void NewRecord(int code) override;

protected:
    void BeforeSetup(SoubSetup& setup) override;
    SortLess SortOrder() const override;
    bool LeftOutBySort(std::span<const char> record) const override;

private:
    tJmhzItem rec_{}, shown_{};
    ItemCodeLookUp look_up_;
    std::string file_;
};

TfJmhzItemList& fJHvyk();
TfJmhzItemList& fJHvykX();

}  // namespace zido
