// The postal codes with their municipality, post office and district
// ("\2\PSC.dta" of the program folder, delivered with the program): a pick
// list of the address fields.
#pragma once

#include <cstddef>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tPostalCode {
    PStr<5> code;       // "PSČ"
    PStr<50> town;      // "Obec"
    PStr<50> office;    // "Pošta"
    PStr<50> district;  // "Okres"
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tPostalCode, 159);

inline constexpr RecordField kPostalCodeFields[] = {
    {.offset = offsetof(tPostalCode, code), .caption = "PSČ   "_cpv, .mask = "P", .initial = "00000", .row = 1},
    {.offset = offsetof(tPostalCode, town), .caption = "Obec  ", .mask = "X", .width = 50, .row = 2},
    {.offset = offsetof(tPostalCode, office), .caption = "Pošta "_cpv, .mask = "X", .width = 50, .row = 3},
    {.offset = offsetof(tPostalCode, district), .caption = "Okres ", .mask = "X", .width = 50, .row = 4},
};
ZIDO_RECORD_FIELDS(tPostalCode, kPostalCodeFields);

inline constexpr CodeListDeclaration kPostalCodeList{
    .windowName = "fpsc",
    .windowCaption = " PSČ - obec-pošta-okres "_cpv,
    .file = "\\2\\PSC.dta",
    .folder = CodeListFolder::Program,
    .fields = kPostalCodeFields,
    .listCaption = " PSČ - obec-pošta-okres "_cpv,
    .listKeyLine = " F1-Help F4-Nová "_cpv,
    .editCaption = " PSČ - obec-pošta-okres "_cpv,
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .edit = {6, 8, 76, 14},
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .key = CodeListKey::Position,
};

class Tfpsc : public TfCodeListOf<tPostalCode, kPostalCodeList> {
};

Tfpsc& fpsc();

}  // namespace zido
