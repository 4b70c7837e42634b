// The cost centres (code list 30 of the suite, "CI30.DTA"): one record per
// centre, kept in ascending order of the centre. A centre whose "Jen
// nadpis" is not a single blank is a heading of the centre tree and may not
// be assigned.
#pragma once

#include "registers/CodeList.h"
#include "services/pstr.h"
#include "services/record.h"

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

// The centre that stands for no centre.
inline constexpr std::string_view kNoCentre = "00000";

// Whether a centre record is a heading ("Jen nadpis" other than one blank).
bool IsHeadingCentre(const tCostCentre& centre);

class TfCis30 : public TfCodeList {
public:
    static constexpr int kCodeList = 30;

    TfCis30();

    // Opens the cost centres in the window as a resident look-up; returns at
    // once while it is open.
    void OpenList();
    // The record number of the centre, found by binary search; negative
    // when the centre is missing (minus the record next to which it would
    // stand) or is a heading (minus its record number). The result is kept
    // as FoundRow, for positioning the list.
    int FindCentre(std::string_view centre);

    const tCostCentre& Record() const { return rec_; }

protected:
    std::string BufferKey() const override { return rec_.centre.str(); }
    std::string SortMessage() const override;

    tCostCentre rec_{};
    tCostCentre shown_{};
};

// The one cost-centre window of the program.
TfCis30& fCis30();

}  // namespace zido
