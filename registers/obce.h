// The municipalities with their identification numbers ("obce.dta" of the
// data folder), kept in the order of their names without diacritics: a pick
// list of the partners' towns. A file of the older layout is converted when
// the list opens.
#pragma once

#include <cstddef>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tMunicipalityDetail {
    PStr<8> ico;          // "IČO"
    PStr<12> zuj;         // "IČO ZUJ": the basic territorial unit
    PStr<4> orp;          // "ORP"
    PStr<30> name;        // "Název"
    PStr<20> district;    // "Okres"
    PStr<30> plainName;   // "Název bez diakr."
    PStr<5> postalCode;   // "PSČ"
    PStr<30> reserve;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tMunicipalityDetail, 147);

inline constexpr RecordField kMunicipalityPickFields[] = {
    {.offset = offsetof(tMunicipalityDetail, ico), .caption = "IČO              "_cpv, .mask = " ", .width = 8, .row = 1},
    {.offset = offsetof(tMunicipalityDetail, zuj), .caption = "IČO ZUJ          "_cpv, .mask = " ", .width = 12, .row = 2},
    {.offset = offsetof(tMunicipalityDetail, orp), .caption = "ORP              ", .mask = " ", .width = 4, .row = 3},
    {.offset = offsetof(tMunicipalityDetail, name), .caption = "Název            "_cpv, .mask = " ", .width = 30, .row = 4},
    {.offset = offsetof(tMunicipalityDetail, district), .caption = "Okres            ", .mask = " ", .width = 20, .row = 5},
    {.offset = offsetof(tMunicipalityDetail, plainName), .caption = "Název bez diakr. "_cpv, .mask = " ", .width = 30,
     .row = 6},
    {.offset = offsetof(tMunicipalityDetail, postalCode), .caption = "PSČ              "_cpv, .mask = " ", .width = 5, .row = 7},
    {.offset = offsetof(tMunicipalityDetail, reserve), .caption = "rez              ", .mask = " ", .width = 30, .row = 8,
     .access = FieldAccess::Hidden},
};
ZIDO_RECORD_FIELDS(tMunicipalityDetail, kMunicipalityPickFields);

inline constexpr CodeListDeclaration kMunicipalityPickList{
    .windowName = "fObce",
    .windowCaption = " OBCE ",
    .file = "obce.DTA",
    .fields = kMunicipalityPickFields,
    .listCaption = " OBCE ",
    .listKeyLine = " F1-Help F4-Nová F5-doplň PSČ  F10-Opis "_cpv,
    .editCaption = " Obce ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .edit = {6, 6, 76, 16},
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .listing = {.item = "A1", .title = "Obce"},
    .key = CodeListKey::Position,
};

class TfObce : public TfCodeListOf<tMunicipalityDetail, kMunicipalityPickList> {
public:
    // Converts a file of the older layout, then opens the list.
    void OpenList();
};

TfObce& fObce();

}  // namespace zido
