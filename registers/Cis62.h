// The worker categories (code list 62 of the suite, "CI62.DTA"): one
// record per category, kept in ascending order of the category.
// A list of each use that keeps itself: new categories, edits and
// deletions by a blank key (CodeList.h), every write dated today (also a
// record only moved or rewritten by the sort), the listing "Opis". Callers
// show it to pick a category or look one up with TfSoub::FindKey.
#pragma once

#include <cstddef>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tCategory {
    PStr<2> category;  // two digits with a leading zero; two blanks: deleted
    PStr<30> name;
    PStr<6> changed;   // 'YYMMDD' of the last write
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCategory, 41);

inline constexpr RecordField kCategoryFields[] = {
    {.offset = offsetof(tCategory, category), .caption = "Kat.    ", .mask = "P", .initial = "00", .row = 1},
    {.offset = offsetof(tCategory, name), .caption = "Název   "_cpv, .mask = " ", .width = 30, .row = 2},
    {.offset = offsetof(tCategory, changed), .caption = "Datum změny "_cpv, .mask = " ", .width = 6, .row = 3, .access = FieldAccess::ReadOnly},
};
ZIDO_RECORD_FIELDS(tCategory, kCategoryFields);

inline constexpr CodeListDeclaration kCategoryList{
    .number = 62,
    .windowName = "fCis62",
    .windowCaption = " Kategorie prac. ",
    .file = "CI62.DTA",
    .fields = kCategoryFields,
    .listCaption = " Kategorie prac. ",
    .listKeyLine = " F1-Help  F10=Opis  F4-Nová "_cpv,
    .editCaption = " CI62 ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .edit = {12, 8, 66, 13},
    .changeDateField = 3,
    .sortMessage = "Třídím seznam účtů"_cpv,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::Maintained,
    .stamp = ChangeDateStamp::EveryWrite,
    .listing = {.item = "i1", .title = "Kategorie pracovníků (62)"_cpv},
    .delivery = {.source = "2\\CI62.TXT"},
};

class TfCis62 : public TfCodeListOf<tCategory, kCategoryList> {};

// The one worker-category window of the program.
TfCis62& fCis62();

}  // namespace zido
