// The union dues by wage (code list 51, "CI51.DTA"): each row pairs a wage
// amount with the dues deducted up to it. The amount is the key, kept as
// text, so the file is in the text order of the amounts ("10000" before
// "5000"). The list keeps itself as the payroll-sheet keys do, dates every
// write, lists its records one line each and imports the rows of the
// suite's older code list (CI01.DTA, list type "51").
#pragma once

#include <cstddef>
#include <cstdint>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tUnionDues {
    PStr<6> amount;      // the wage amount as text, left-aligned; six blanks: deleted
    std::int32_t dues;   // whole crowns
    PStr<6> changed;     // 'YYMMDD' of the last write
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tUnionDues, 18);

inline constexpr RecordField kUnionDuesFields[] = {
    {.offset = offsetof(tUnionDues, amount), .caption = "Částka      "_cpv, .mask = " ", .width = 6, .row = 1},
    {.offset = offsetof(tUnionDues, dues), .caption = "Odvod       ", .mask = "#####I", .row = 2},
    {.offset = offsetof(tUnionDues, changed), .caption = "Datum změny "_cpv, .mask = " ", .width = 6, .row = 3, .access = FieldAccess::ReadOnly},
};
ZIDO_RECORD_FIELDS(tUnionDues, kUnionDuesFields);

inline constexpr CodeListDeclaration kUnionDuesList{
    .number = 51,
    .windowName = "fCis51",
    .windowCaption = " Odborové známky "_cpv,
    .file = "CI51.DTA",
    .fields = kUnionDuesFields,
    .listCaption = " Odborové známky "_cpv,
    .listKeyLine = " F1-Help  F10=Opis  F4-Nová "_cpv,
    .editCaption = " CI51 ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .edit = {12, 8, 66, 13},
    .changeDateField = 3,
    .sortMessage = "Třídím"_cpv,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::Maintained,
    .stamp = ChangeDateStamp::EveryWrite,
    .listing = {.item = "h1", .title = "Výkony (51)"_cpv},
};

class TfCis51 : public TfCodeListOf<tUnionDues, kUnionDuesList> {
public:
    // Opens the list and offers the import ("Načti z číselníků").
    void OpenList();
    // The rows of list type "51" of the old code list (a level other than
    // "0"), appended after the existing rows in the old list's order, one
    // row per key (a later record of the same key gives the values). Nothing
    // is appended when the old list is damaged; the message says so.
    void ImportOldList();
};

// The one window of the union dues.
TfCis51& fCis51();

}  // namespace zido
