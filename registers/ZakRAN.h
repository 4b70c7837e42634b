// The job-order limits ("zakran.dta"): per job order a limit for material
// and one for wages. The gross-wage entry checks a job order against it and
// the report by job orders looks the wage limit up by binary search, so the
// file is kept sorted by the number: new job orders are appended and the
// closing sorts them in (no other station holding the file), dropping the
// job orders whose number begins with '#', which is what F8 writes.
#pragma once

#include <cstddef>
#include <string_view>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

class TfRol;

#pragma pack(push, 1)
struct tJobLimit {
    PStr<20> jobOrderNo;  // right-aligned; beginning with '#': removed by the next sort
    PStr<20> reserveText1;
    PStr<20> reserveText2;
    Real48 materialLimit;
    Real48 wageLimit;
    Real48 reserveAmount1;
    Real48 reserveAmount2;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tJobLimit, 87);

inline constexpr RecordField kJobLimitFields[] = {
    {.offset = offsetof(tJobLimit, jobOrderNo), .caption = "Číslo zakázky         "_cpv, .mask = "Y", .width = 20,
     .row = 1},
    {.offset = offsetof(tJobLimit, reserveText1), .caption = "rezt1        ", .mask = "X", .width = 20,
     .access = FieldAccess::Hidden},
    {.offset = offsetof(tJobLimit, reserveText2), .caption = "rezt2        ", .mask = "X", .width = 20,
     .access = FieldAccess::Hidden},
    {.offset = offsetof(tJobLimit, materialLimit), .caption = "Materiál - limit v Kč "_cpv,
     .mask = "##########.##R", .width = 13, .row = 2},
    {.offset = offsetof(tJobLimit, wageLimit), .caption = "Zido     - limit v Kč "_cpv, .mask = "##########.##R",
     .width = 13, .row = 3},
    {.offset = offsetof(tJobLimit, reserveAmount1), .caption = "rez1                  ", .mask = "##########.##R",
     .width = 13, .access = FieldAccess::Hidden},
    {.offset = offsetof(tJobLimit, reserveAmount2), .caption = "rez2                  ", .mask = "##########.##R",
     .width = 13, .access = FieldAccess::Hidden},
};
ZIDO_RECORD_FIELDS(tJobLimit, kJobLimitFields);

inline constexpr std::string_view kJobLimitColumnTitles[] = {"Zakázka             "_cpv, "Materiál-limit v Kč  "_cpv,
                                                           "Zido-limit v Kč  "_cpv};
inline constexpr int kJobLimitColumnFields[] = {1, 4, 5};

inline constexpr CodeListDeclaration kJobLimitList = AppendedTailList({
    .windowName = "fZakran",
    .windowCaption = "Zakázky - limity na mzdy a materiál "_cpv,
    .file = "zakran.dta",
    .fields = kJobLimitFields,
    .listCaption = " Zakázka             Materiál-limit v Kč  Zido-limit v Kč  "_cpv,
    .editCaption = " Zakázka "_cpv,
    .editKeyLine = " F2=zápis na disk  Esc=ven "_cpv,
    .list = {10, 5, 72, 24},
    .edit = {14, 10, 70, 15},
    .columnTitles = kJobLimitColumnTitles,
    .deletion = CodeListDeletion::MarkedField,
    .deleteField = 1,
    .deleteMark = "#",
    .sortProtocol = "ZAKRAN",
    .columnFields = kJobLimitColumnFields,
    .olderFieldList = "\\mz\\zakranp.pol",
    .fieldList = "\\mz\\zakran.pol",
});

class TfZakRAN : public TfCodeListOf<tJobLimit, kJobLimitList> {};

// The one job-order limits window of the program.
TfZakRAN& fZakRAN();

// The main window's command: the list opened on a file of the data folder
// (not shown), and closed again after its showing (sorted when due).
TfRol* OpenJobLimits(std::string_view file);
void CloseJobLimits(TfRol& list);

}  // namespace zido
