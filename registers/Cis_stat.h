// The states pick list ("cis_stat.dta" of the program folder, delivered
// with the program): per state its two-letter code, the three-digit code of
// the statutory forms and the three-letter code. Shown for picking only: it
// cannot be edited.
#pragma once

#include <cstddef>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tStateCode {
    PStr<2> alpha2Code;
    PStr<3> formCode;
    PStr<3> alpha3Code;
    PStr<30> stateName;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tStateCode, 42);

inline constexpr RecordField kStateCodeFields[] = {
    {.offset = offsetof(tStateCode, alpha2Code), .caption = "Kód     "_cpv, .mask = "X", .width = 2, .row = 1},
    {.offset = offsetof(tStateCode, formCode), .caption = "Směr.kód"_cpv, .mask = "P", .width = 3, .row = 2},
    {.offset = offsetof(tStateCode, alpha3Code), .caption = "Kód     "_cpv, .mask = "X", .width = 3, .row = 3},
    {.offset = offsetof(tStateCode, stateName), .caption = "Název   "_cpv, .mask = "X", .width = 30, .row = 4},
};
ZIDO_RECORD_FIELDS(tStateCode, kStateCodeFields);

inline constexpr CodeListDeclaration kStateCodeList{
    .windowName = "fCis_stat",
    .windowCaption = "Číselník států"_cpv,
    .file = "cis_stat.dta",
    .folder = CodeListFolder::Program,
    .fields = kStateCodeFields,
    .listCaption = " Číselník států "_cpv,
    .listKeyLine = " Enter=Výběr Esc=konec"_cpv,
    .editCaption = " Stát "_cpv,
    .editKeyLine = " Esc=ven ",
    .list = {20, 4, 70, 24},
    .edit = {22, 10, 68, 15},
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::LookUpOnly,
};

class TfCis_stat : public TfCodeListOf<tStateCode, kStateCodeList> {
public:
    void CloseList() { Finish(); }
};

// The one states pick list of the program.
TfCis_stat& fCis_stat();

}  // namespace zido
