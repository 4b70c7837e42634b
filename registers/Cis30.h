// The cost centres (code list 30 of the suite, "CI30.DTA"): one record per
// centre, kept in ascending order of the centre. A centre whose "Jen
// nadpis" is not a single blank is a heading of the centre tree and may not
// be assigned. A resident look-up that keeps itself (CodeList.h): while
// another station holds the file, new centres, edits and deletions are
// refused.
#pragma once

#include <cstddef>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/records/NoCodes.h"

namespace zido {

#pragma pack(push, 1)
struct tCostCentre {
    PStr<5> centre;         // "Středisko": five digits; "00000" means none
    PStr<30> name;          // "Název"
    PStr<30> name2;         // "Název 2"
    PStr<1> headingOnly;    // "Jen nadpis": one blank for a real centre
    PStr<1> centreType;     // "Typ"
    PStr<6> stockAccount;   // "Účet skladu"
    PStr<3> activity;       // "Činnost"
    PStr<6> stockItemFrom;  // "Skl.pol. od"
    PStr<6> stockItemTo;    // "Skl.pol. do"
    PStr<6> changeDate;     // "Datum změny", 'YYMMDD'
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCostCentre, 104);


inline constexpr RecordField kCostCentreFields[] = {
    {.offset = offsetof(tCostCentre, centre), .caption = "Středisko"_cpv, .mask = "P", .initial = kNoCentre, .row = 1},
    {.offset = offsetof(tCostCentre, name), .caption = "Název"_cpv, .mask = " ", .width = 30, .row = 2},
    {.offset = offsetof(tCostCentre, name2), .caption = "Název 2"_cpv, .mask = " ", .width = 30, .row = 3},
    {.offset = offsetof(tCostCentre, headingOnly), .caption = "Jen nadpis", .mask = " ", .width = 1, .row = 4},
    {.offset = offsetof(tCostCentre, centreType), .caption = "Typ", .mask = " ", .width = 1, .row = 5},
    {.offset = offsetof(tCostCentre, stockAccount), .caption = "Účet skladu"_cpv, .mask = " ", .width = 6, .row = 6},
    {.offset = offsetof(tCostCentre, activity), .caption = "Činnost"_cpv, .mask = "Y", .width = 3, .row = 7},
    {.offset = offsetof(tCostCentre, stockItemFrom), .caption = "Skl.pol. od", .mask = "Y", .width = 6, .row = 8},
    {.offset = offsetof(tCostCentre, stockItemTo), .caption = "Skl.pol. do", .mask = "Y", .width = 6, .row = 9},
    {.offset = offsetof(tCostCentre, changeDate), .caption = "Datum změny"_cpv, .mask = " ", .width = 6, .row = 10, .access = FieldAccess::ReadOnly},
};
ZIDO_RECORD_FIELDS(tCostCentre, kCostCentreFields);

// The list's columns: the key, the names at the ends.
inline constexpr std::string_view kCostCentreColumns[] = {
    "Střed"_cpv, "Název                         "_cpv, "Nad", "Typ", "Úč.skl"_cpv, "Činn"_cpv, "Sk od", "Sk do", "Datum",
    "Název 2                       "_cpv};

inline constexpr CodeListDeclaration kCostCentreList{
    .number = 30,
    .windowName = "fCis30",
    .windowCaption = " Střediska "_cpv,
    .file = "CI30.DTA",
    .fields = kCostCentreFields,
    .captionWidth = 12,
    .listCaption = " Střediska "_cpv,
    .listKeyLine = " F1-Help  F10=Opis  F4-Nová  "_cpv,
    .editCaption = " CI30 ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .edit = {12, 5, 66, 17},
    .changeDateField = 10,
    .sortMessage = "Třídím osnovu výsledovky"_cpv,
    .edits = CodeListEdits::Maintained,
    .whileHeld = {.add = "Pozor, záznam se nepřidal, někdo právě pracuje s číselníkem"_cpv,
                  .edit = "Pozor, opravy se neprovedly, někdo právě pracuje s číselníkem"_cpv,
                  .remove = "Pozor, záznam se nezrušil, někdo právě pracuje s číselníkem"_cpv},
    .listing = {.item = "i1", .title = "TYP: 30 ", .width = 132, .titleGap = 33, .pageWord = "L:", .dateWord = " D:"},
    .columnTitles = kCostCentreColumns,
};

// What "Změň střediska" says when it changes nothing.
inline constexpr std::string_view kCentresNotChanged =
    "Pozor, střediska se nezměnila, někdo právě pracuje s číselníkem"_cpv;
inline constexpr std::string_view kCentresNotWritten = "Střediska se nezměnila: "_cpv;

// A centre code with its first character moved to the end (12345 -> 23451).
std::string RotatedCentre(std::string_view centre);

// Whether a centre record is a heading ("Jen nadpis" other than one blank).
bool IsHeadingCentre(const tCostCentre& centre);

class TfCis30 : public TfCodeListOf<tCostCentre, kCostCentreList> {
public:
    TfCis30();

    // The record number of the centre, found by binary search; negative
    // when the centre is missing (minus the record next to which it would
    // stand) or is a heading (minus its record number). The result is kept
    // as FoundRow, for positioning the list.
    int FindCentre(std::string_view centre);
    // The name of the centre (also of a heading); 30 blanks when it is not
    // in the list, and the record buffer then holds a blank record.
    std::string CentreName(std::string_view centre);

    // "Změň střediska": every centre code rotated (RotatedCentre) and dated
    // today. The whole file is written at once under a write lock: it is
    // either changed completely or, when another station holds it or the
    // write fails, left as it was.
    void k1Click();
    // "Načti z číselníku": the centres of the suite's older combined code
    // list (CI01.DTA, list type 30), one record per centre from its parts,
    // appended after the list's records; a centre of a level below 5 has
    // its last places as '.' and is a heading when its name part says so.
    void H1Click();

    // F10 prints the listing at once.
    void KeyF10(int arg) override;

protected:
    // The listing: centre, both names, type, stock account, activity and
    // stock-item bounds as stored, one blank between them.
    std::vector<std::string> ListingHeading() override;
    std::vector<std::string> ListingRecord(int row) override;
};

// The one cost-centre window of the program.
TfCis30& fCis30();

}  // namespace zido
