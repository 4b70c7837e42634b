// The extended items of the unified report: an item of the month's file
// with the person's OIČ (or birth number) and the agreement code in front,
// so that sorted by OIČ all employment relations of one person come
// together, as the report groups them. The report's builder writes and
// sorts them ("JHVYK1.dta" of the working folder); the window shows such a
// file for inspection.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tJmhzItemEx {
    PStr<10> oic;  // blanks: an item of the report as a whole, or an unknown employee
    PStr<1> agreement;
    PStr<5> employee;  // "zzzzz" for the items of summary concepts
    PStr<1> child;
    PStr<5> itemId;
    PStr<64> value;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tJmhzItemEx, 92);

inline constexpr RecordField kJmhzItemExFields[] = {
    {.offset = offsetof(tJmhzItemEx, oic), .caption = "Os.ičo "_cpv, .mask = "X", .width = 10, .row = 1},
    {.offset = offsetof(tJmhzItemEx, agreement), .caption = "dohoda ", .mask = "X", .width = 1, .row = 2},
    {.offset = offsetof(tJmhzItemEx, employee), .caption = "Os.č.  "_cpv, .mask = "X", .width = 5, .row = 3},
    {.offset = offsetof(tJmhzItemEx, child), .caption = "Dítě   "_cpv, .mask = "X", .width = 1, .row = 4},
    {.offset = offsetof(tJmhzItemEx, itemId), .caption = "Klíč   "_cpv, .mask = "X", .width = 5, .row = 5},
    {.offset = offsetof(tJmhzItemEx, value), .caption = "Obsah  ", .mask = "X", .width = 64, .row = 6},
};
ZIDO_RECORD_FIELDS(tJmhzItemEx, kJmhzItemExFields);

inline constexpr CodeListDeclaration kJmhzItemExList{
    .windowName = "fJHvyk2",
    .windowCaption = "Jednotné Hlášení"_cpv,
    .fields = kJmhzItemExFields,
    .listCaption = " Výkaz "_cpv,
    .listKeyLine = " F1-Help  F10=Opis  F4-Nová "_cpv,
    .editCaption = " JMHZ ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .list = {1, 1, 80, 24},
    .edit = {3, 8, 78, 16},
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .listing = {.item = "c1", .title = "Jednotné Hlášení"_cpv},
};

class TfJHvyk2 : public TfCodeListOf<tJmhzItemEx, kJmhzItemExList> {
public:
    TfJHvyk2();
    // Opens the file: '=' and a full path, or a file of the data folder.
    void OpenItems(std::string_view fileName);
    // "Třid": by OIČ, agreement, employee, child code and item ID, the
    // records without an OIČ, an employee and an item ID dropped; the file
    // is replaced only by the whole sorted file.
    void SortItems();
    // "Text ven": "JHvyk.txt" of the working folder, the values in UTF-8.
    void ExportValues();

    int Rows() const { return RowCount; }
    const tJmhzItemEx& Item() const { return rec_; }

    void RecordKey(int row, std::string& key) override;
    void SearchText(int row, std::string& text) override;
    void PrepareDelete() override;
    void NewRecord(int code) override;

protected:
    void BeforeSetup(SoubSetup& setup) override;
    SortLess SortOrder() const override;
    bool LeftOutBySort(std::span<const char> record) const override;

private:
    std::string file_;
};

TfJHvyk2& fJHvyk2();

}  // namespace zido
