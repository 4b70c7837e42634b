// The states of the suite ("Staty.dta" of the data folder): a pick list of
// the partners' states.
#pragma once

#include <cstddef>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
// Describes one state as a fixed-size file record and declares the pick list that shows and edits
// it. The parts build on one another: kStateFields takes its offsets from the struct, kStateList
// refers to those fields, and TfStaty is made from the record type and the list declaration. A
// changed member therefore has to be followed through the size check and the field table.
struct tState {
    PStr<5> code;       // "Označení země"
    PStr<30> name;      // "Název země"
    PStr<2> inEu;       // "Patří do EU"
    Real48 lowerVat;    // "Nižší % daně"
    Real48 higherVat;   // "Vyšší % daně"
    Real48 euLimit;     // "Limit v EU"
    PStr<20> euVatId;   // "DIČ v EU"
    PStr<50> note1, note2, note3;
};
#pragma pack(pop)
// Each text takes its width plus a length byte and each Real48 six bytes: 6 + 31 + 3 + 18 + 21 +
// 153 = 232.
ZIDO_RECORD_SIZE(tState, 232);

// Each width given equals the capacity of its PStr. The captions of rows 1 to 7 are padded to 14
// characters to keep them equally long.
inline constexpr RecordField kStateFields[] = {
    {.offset = offsetof(tState, code), .caption = "Označení země "_cpv, .mask = "X", .width = 5, .row = 1},
    {.offset = offsetof(tState, name), .caption = "Název země    "_cpv, .mask = " ", .width = 30, .row = 2},
    {.offset = offsetof(tState, inEu), .caption = "Patří do EU   "_cpv, .mask = "X", .width = 2, .row = 3},
    {.offset = offsetof(tState, lowerVat), .caption = "Nižší % daně  "_cpv, .mask = "##R", .row = 4},
    {.offset = offsetof(tState, higherVat), .caption = "Vyšší % daně  "_cpv, .mask = "##R", .row = 5},
    {.offset = offsetof(tState, euLimit), .caption = "Limit v EU    ", .mask = "### ### ###.##-R", .row = 6},
    {.offset = offsetof(tState, euVatId), .caption = "DIČ v EU      "_cpv, .mask = "X", .width = 20, .row = 7},
    {.offset = offsetof(tState, note1), .caption = "Pozn.1 ", .mask = " ", .width = 50, .row = 8},
    {.offset = offsetof(tState, note2), .caption = "Pozn.2 ", .mask = " ", .width = 50, .row = 9},
    {.offset = offsetof(tState, note3), .caption = "Pozn.3 ", .mask = " ", .width = 50, .row = 10},
};
ZIDO_RECORD_FIELDS(tState, kStateFields);

// Members not named here, such as the folder, keep the defaults of CodeListDeclaration.
inline constexpr CodeListDeclaration kStateList{
    .windowName = "fStaty",
    .windowCaption = " Seznam států "_cpv,
    .file = "Staty.dta",
    .fields = kStateFields,
    .listCaption = " Seznam států "_cpv,
    .listKeyLine = " F1-Help F4-Nová "_cpv,
    .editCaption = " Staty ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .edit = {6, 6, 76, 18},
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .listing = {.item = "A1", .title = "Seznam států"_cpv},
    .key = CodeListKey::Position,
};

class TfStaty : public TfCodeListOf<tState, kStateList> {
};

TfStaty& fStaty();

}  // namespace zido
