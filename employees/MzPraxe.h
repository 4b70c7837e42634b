// The periods of recognised work experience of the employees paid by the
// public-service salary scale ("MzPraxe.DTA") and the listings made from
// them ("MZPRAXE"): per employee the recognised years, the pay step, the
// tariff, the salary at the employee's workload and the date of the next
// step.
#pragma once

#include <string>
#include <vector>

#include <cstddef>

#include "employees/MzPraxePay.h"
#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tWorkPeriod {
    PStr<5> personalNo;  // "00000": a deleted record
    PStr<8> dateFrom;    // 'YYYYMMDD'
    PStr<8> dateTo;      // 'YYYYMMDD'
    PStr<20> kind;       // "praxe", "jiná praxe", "péče o dítě" ...
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tWorkPeriod, 45);

inline constexpr std::string_view kWorkPeriodFile = "MzPraxe.DTA";

enum class PraxeListing : std::uint8_t {
    Summary,  // "Opis": one line per employee
    Details,  // "Opis s detaily": every period, then the employee's summary
};

inline constexpr RecordField kWorkPeriodFields[] = {
    {.offset = offsetof(tWorkPeriod, personalNo), .caption = "Os.č.         "_cpv, .mask = "P", .initial = "00000", .row = 1},
    {.offset = offsetof(tWorkPeriod, dateFrom), .caption = "Od (DDMMRRRR) ", .mask = "Q", .width = 10, .row = 2},
    {.offset = offsetof(tWorkPeriod, dateTo), .caption = "Do (DDMMRRRR) ", .mask = "Q", .width = 10, .row = 3},
    {.offset = offsetof(tWorkPeriod, kind), .caption = "Praxe         ", .mask = " ", .width = 20, .row = 4},
};
ZIDO_RECORD_FIELDS(tWorkPeriod, kWorkPeriodFields);

// The periods are kept in the order of the personal number and the start
// date; a deleted period becomes "00000" with blank fields and waits at the
// front of the file for the sort of the closing.
inline constexpr CodeListDeclaration kWorkPeriodList{
    .windowName = "fMzPraxe",
    .windowCaption = "PRAXE",
    .file = kWorkPeriodFile,
    .fields = kWorkPeriodFields,
    .listCaption = " Praxe ",
    .listKeyLine = " F1-Help  F10=Opis  F4-Nová "_cpv,
    .editCaption = " Praxe ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .list = {13, 1, 90, 30},
    .edit = {20, 5, 80, 12},
    .listColour = 0xA0FFFF,
    .editColour = 0xA0FFFF,
    .sortMessage = "Třídím soubor"_cpv,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::Maintained,
    .deletion = CodeListDeletion::MarkedField,
    .deleteField = 1,
    .deleteMark = "00000",
};

// The list "Praxe" of the main menu's "ZŠ - platové postupy,pracovní
// úvazky": the periods kept by hand, and the two listings on its menu
// (F10).
class TfMzPraxe : public TfCodeListOf<tWorkPeriod, kWorkPeriodList> {
public:
    // Opens the list and puts the listings on its menu.
    void OpenPraxe();

protected:
    std::string OrderKey(std::span<const char> record) const override;
    SortLess SortOrder() const override;

private:
    void PrintListing(PraxeListing kind);
};

TfMzPraxe& fMzPraxe();


// Writes the report "MZPRAXE" (width 200) from "MzPraxe.DTA" and the
// employee file "pr2000.dta" of the data folder and closes it. The result
// holds one message for every employee whose workload text cannot be read as
// a number: his salary is then left out of the listing rather than computed
// from 0.
std::vector<std::string> WritePraxeListing(PraxeListing kind);

}  // namespace zido
