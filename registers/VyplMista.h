// The pay points ("vm.dta"), where wages are paid out: a number that the
// employee record stores and a name. New pay points are appended and sorted
// by their number when the list is closed (no other station holding the
// file); a deleted one carries a name of twenty points until then.
#pragma once

#include <cstddef>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tPayPoint {
    PStr<2> payPointNo;
    PStr<20> payPointName;  // twenty points: deleted
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tPayPoint, 24);

inline constexpr RecordField kPayPointFields[] = {
    {.offset = offsetof(tPayPoint, payPointNo), .caption = "VM       ", .mask = "P", .width = 2, .row = 1},
    {.offset = offsetof(tPayPoint, payPointName), .caption = "Název    "_cpv, .mask = "X", .width = 20, .row = 2},
};
ZIDO_RECORD_FIELDS(tPayPoint, kPayPointFields);

inline constexpr CodeListDeclaration kPayPointList = AppendedTailList({
    .windowName = "fVyplMista",
    .windowCaption = "Výplatní místa"_cpv,
    .file = "vm.dta",
    .fields = kPayPointFields,
    .listCaption = " Výplatní místa "_cpv,
    .editCaption = " Výplatní místo "_cpv,
    .editKeyLine = " F2=zápis na disk  Esc=ven "_cpv,
    .list = {17, 8, 62, 24},
    .edit = {20, 12, 62, 16},
    .deletion = CodeListDeletion::MarkedField,
    .deleteField = 2,
    .deleteMark = "....................",
    .keyEdits = CodeListKeyEdits::Fixed,
    .duplicateKey = "Toto výplatní místo již existuje."_cpv,
});

class TfVyplMista : public TfCodeListOf<tPayPoint, kPayPointList> {
public:
    // Sorts the file when it is due and closes the list.
    void CloseList() { Finish(); }
};

// The one pay-point window of the program.
TfVyplMista& fVyplMista();

}  // namespace zido
