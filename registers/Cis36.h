// The job orders (code list 36 of the suite, "CI36.DTA", the list titled
// "Činnosti"): one record per order or activity, kept in ascending order of
// the code. A resident look-up that keeps itself (CodeList.h) without
// asking other stations: two stations may change the file at once. Every
// record written gets today's date, also those only moved.
#pragma once

#include <cstddef>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tJobOrder {
    PStr<20> job;         // "Zakázka": the code
    PStr<50> name;        // "Název 1"
    PStr<50> name2;       // "Název 2"
    PStr<6> changeDate;   // "Datum změny", 'YYMMDD'
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tJobOrder, 130);

inline constexpr RecordField kJobOrderFields[] = {
    {.offset = offsetof(tJobOrder, job), .caption = "Zakázka"_cpv, .mask = " ", .width = 20, .row = 1},
    {.offset = offsetof(tJobOrder, name), .caption = "Název 1"_cpv, .mask = " ", .width = 50, .row = 2},
    {.offset = offsetof(tJobOrder, name2), .caption = "Název 2"_cpv, .mask = " ", .width = 50, .row = 3},
    {.offset = offsetof(tJobOrder, changeDate), .caption = "Datum změny"_cpv, .mask = " ", .width = 6, .row = 4, .access = FieldAccess::ReadOnly},
};
ZIDO_RECORD_FIELDS(tJobOrder, kJobOrderFields);

inline constexpr CodeListDeclaration kJobOrderList{
    .number = 36,
    .windowName = "fCis36",
    .windowCaption = " Činnosti "_cpv,
    .file = "CI36.DTA",
    .fields = kJobOrderFields,
    .captionWidth = 12,
    .listCaption = " Činnosti "_cpv,
    .listKeyLine = " F1-Help  F10=Opis  F4-Nová "_cpv,
    .editCaption = " CI36 ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .edit = {6, 8, 76, 14},
    .changeDateField = 4,
    .sortMessage = "Třídím zakázky"_cpv,
    .edits = CodeListEdits::Maintained,
    .stamp = ChangeDateStamp::EveryWrite,
    .listing = {.item = "h1", .title = "Činnosti (36)"_cpv},
};

class TfCis36 : public TfCodeListOf<tJobOrder, kJobOrderList> {
public:
    // The record number of the code, found by binary search; negative when
    // absent (minus the record next to which it would stand). Kept as
    // FoundRow.
    int FindJob(std::string_view code) { return SearchKey(code); }
    // The first name of the order (50 characters); 50 blanks when absent.
    // FoundRow stays as it was.
    std::string JobName(std::string_view code);
};

// The one job-order window of the program.
TfCis36& fCis36();

}  // namespace zido
