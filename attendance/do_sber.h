// The arrivals and departures collected at the gatehouse ("Příchody,
// odchody", Tfdo_sber): the list window over a collection file "*.dpo",
// one 179-byte record per employee and day, which the attendance window
// takes into its month (F6 and "Načtení docházky z vrátnice"):
//
//     Tfdo_sber& collection = fdo_sber();
//     collection.OpenCollection("DO010426.dpo");
//     ... collection.ReadRecord(r); collection.Record() ...
//     collection.CloseCollection();   // sorted by name and day, then closed
//
// The closing sort writes the file anew beside the old one and puts it in
// its place whole; records without a name are dropped there. A sort that
// fails is told, and the file stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"
#include "ui/soub/Soub.h"

namespace zido {

#pragma pack(push, 1)
struct tCollectionDay {
    PStr<5> personalNo;
    PStr<30> name;
    PStr<2> day;                                        // "01" .. "31" as stored
    Real48 arrival1, departure1, arrival2, departure2;  // H.MM
    PStr<3> absence;                                    // the month's codes, blank when none
    PStr<17> interruptions[3];  // reason (6), leaving "##.##", a blank, return "##.##"
    PStr<50> note;              // "AUTOMAT" + 13 blanks: times filled by F7
    PStr<5> password;           // reserved
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCollectionDay, 179);

inline constexpr RecordField kCollectionDayFields[] = {
    {.offset = offsetof(tCollectionDay, personalNo), .caption = "Os.č.: "_cpv, .mask = "P", .width = 5, .column = 1, .row = 1, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tCollectionDay, name), .caption = "Jméno : "_cpv, .mask = "X", .width = 30, .column = 15, .row = 1, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tCollectionDay, day), .caption = "Den : ", .mask = "P", .width = 2, .column = 60, .row = 1},
    {.offset = offsetof(tCollectionDay, arrival1), .caption = "Přích.: "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 3},
    {.offset = offsetof(tCollectionDay, departure1), .caption = "Odch.: ", .mask = "##.##R", .width = 5, .column = 20, .row = 3},
    {.offset = offsetof(tCollectionDay, arrival2), .caption = "Přích.: "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 4},
    {.offset = offsetof(tCollectionDay, departure2), .caption = "Odch.: ", .mask = "##.##R", .width = 5, .column = 20, .row = 4},
    {.offset = offsetof(tCollectionDay, absence), .caption = ">Volno ", .mask = "X", .width = 3, .column = 1, .row = 5,
     .helpColumn = 12, .helpRow = 6, .helpText = "Kód    Odch.    Přích."_cpv},
    {.offset = offsetof(tCollectionDay, interruptions) + 0, .caption = ">Přeruš.1 "_cpv, .mask = "X", .width = 17, .column = 1, .row = 7},
    {.offset = offsetof(tCollectionDay, interruptions) + 18, .caption = ">Přeruš.2 "_cpv, .mask = "X", .width = 17, .column = 1, .row = 8},
    {.offset = offsetof(tCollectionDay, interruptions) + 36, .caption = ">Přeruš.3 "_cpv, .mask = "X", .width = 17, .column = 1, .row = 9},
    {.offset = offsetof(tCollectionDay, note), .caption = "Pozn.     ", .mask = "X", .width = 50, .column = 1, .row = 10},
    {.offset = offsetof(tCollectionDay, password), .caption = "Heslo  ", .mask = "X", .width = 5, .column = 1, .row = 11, .access = FieldAccess::Hidden},
};
ZIDO_RECORD_FIELDS(tCollectionDay, kCollectionDayFields);

enum CollectionDayField : int {
    kCollPersonalNo = 1, kCollName, kCollDay, kCollArrival1, kCollDeparture1, kCollArrival2, kCollDeparture2,
    kCollAbsence, kCollInterruption1, kCollInterruption2, kCollInterruption3, kCollNote, kCollPassword,
};
static_assert(std::size(kCollectionDayFields) == kCollPassword);

// The order of the closing sort: the name in upper case followed by the
// two day characters as stored.
std::string CollectionDayKey(const tCollectionDay& d);

class Tfdo_sber : public TfSoub {
public:
    Tfdo_sber();

    // Opens the collection file (a leading "=" a literal path, otherwise a
    // file of the data folder).
    void OpenCollection(std::string_view name);
    // Sorts the file by name and day (records without a name dropped) and
    // closes it. False when the sort failed: told, the file as it was.
    bool CloseCollection();

    tCollectionDay& Record() { return rec_; }
    const tCollectionDay& Record() const { return rec_; }

    // ---- the list's hooks ----
    void RecordKey(int row, std::string& key) override;
    void Help(int) override {}
    // Ctrl+F1: the board of the keys.
    void ShowManual(int) override;
    void NewRecord(int code) override;
    void KeyLetter(int code) override;
    void KeyF5(int) override;
    // F7: times filled where a day has none and no code.
    void KeyF7(int) override;
    // Ctrl+F7: times deleted.
    void KeyCtrlF7(int) override;
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void FieldF5(int field) override;

private:
    bool SortCollection();

    tCollectionDay rec_{};
    tCollectionDay shown_{};
    tCollectionDay blank_{};
};

// The one collection window of the program.
Tfdo_sber& fdo_sber();

}  // namespace zido
