// The employees' supplements of the annual tax settlement for the unified
// monthly report ("MZ_RZD.DTA", "Roční zúčtování daně"): per employee his
// personal number, his name and sixty texts, each under the element of the
// report that heads its caption: whether he asked for the settlement and
// its result, the spouse of the spouse credit with her child under three,
// the other person who also maintains the children, and up to six children
// with their ZTP/P cards and order by month. The record is the layout of
// the employees' addenda (tEmployeeAddendum); only the captions differ.
#pragma once

#include <cstddef>

#include "services/cp.h"
#include "services/records/EmploymentNotice.h"
#include "services/records/RecordFields.h"

namespace zido {

using tSettlementSupplement = tEmployeeAddendum;

// The fields of a supplement in its edit window: fields 1 to 38 in the
// first column, the children 3 to 6 in the second. A caption beginning
// with ">" after the element offers a choice on Enter.
inline constexpr RecordField kSettlementSupplementFields[] = {
    {.offset = offsetof(tSettlementSupplement, personalNo), .caption = "> Osc ", .mask = "P", .width = 5, .column = 2, .row = 1},
    {.offset = offsetof(tSettlementSupplement, name), .caption = "Jméno "_cpv, .mask = "X", .width = 30, .column = 2, .row = 2},
    {.offset = offsetof(tSettlementSupplement, values) + 0 * 31, .caption = "10319 >Žádost o roční zúct daní (Ano/Ne)  "_cpv, .mask = "X", .width = 30, .column = 2, .row = 3},
    {.offset = offsetof(tSettlementSupplement, values) + 1 * 31, .caption = "10320 > Roční zúčtování provedeno (Ano/Ne)"_cpv, .mask = "X", .width = 30, .column = 2, .row = 4},
    {.offset = offsetof(tSettlementSupplement, values) + 2 * 31, .caption = "10321 Přeplatek celkem            "_cpv, .mask = "X", .width = 30, .column = 2, .row = 5},
    {.offset = offsetof(tSettlementSupplement, values) + 3 * 31, .caption = "10322 Přeplatek část z ID321      "_cpv, .mask = "X", .width = 30, .column = 2, .row = 6},
    {.offset = offsetof(tSettlementSupplement, values) + 4 * 31, .caption = "10323 Přepl./nedopl. na daň.bonusu"_cpv, .mask = "X", .width = 30, .column = 2, .row = 7},
    {.offset = offsetof(tSettlementSupplement, values) + 5 * 31, .caption = "10420 Sleva ns manž. (Ano/Ne) "_cpv, .mask = "X", .width = 30, .column = 2, .row = 8},
    {.offset = offsetof(tSettlementSupplement, values) + 6 * 31, .caption = "10421   Jméno                     "_cpv, .mask = "X", .width = 30, .column = 2, .row = 9},
    {.offset = offsetof(tSettlementSupplement, values) + 7 * 31, .caption = "10422   Příjmení                  "_cpv, .mask = "X", .width = 30, .column = 2, .row = 10},
    {.offset = offsetof(tSettlementSupplement, values) + 8 * 31, .caption = "10423   Rodné číslo               "_cpv, .mask = "X", .width = 30, .column = 2, .row = 11},
    {.offset = offsetof(tSettlementSupplement, values) + 9 * 31, .caption = "10424   Datum narození            "_cpv, .mask = "X", .width = 30, .column = 2, .row = 12, .dateDigits = 8},
    {.offset = offsetof(tSettlementSupplement, values) + 10 * 31, .caption = "10425   Držizel ZTP/P (Ano/Ne)"_cpv, .mask = "X", .width = 30, .column = 2, .row = 13},
    {.offset = offsetof(tSettlementSupplement, values) + 11 * 31, .caption = "10426   Počet měsíců slevy celkem "_cpv, .mask = "X", .width = 30, .column = 2, .row = 14},
    {.offset = offsetof(tSettlementSupplement, values) + 12 * 31, .caption = "10430   z toho poč-měs.slevy ZTP/P"_cpv, .mask = "X", .width = 30, .column = 2, .row = 15},
    {.offset = offsetof(tSettlementSupplement, values) + 13 * 31, .caption = "10539   Dítě do 3 let jméno       "_cpv, .mask = "X", .width = 30, .column = 2, .row = 16},
    {.offset = offsetof(tSettlementSupplement, values) + 14 * 31, .caption = "10540                 příjmení    "_cpv, .mask = "X", .width = 30, .column = 2, .row = 17},
    {.offset = offsetof(tSettlementSupplement, values) + 15 * 31, .caption = "10541                 datum naroz.", .mask = "X", .width = 30, .column = 2, .row = 18, .dateDigits = 8},
    {.offset = offsetof(tSettlementSupplement, values) + 16 * 31, .caption = "10542                 rodné číslo "_cpv, .mask = "X", .width = 30, .column = 2, .row = 19},
    {.offset = offsetof(tSettlementSupplement, values) + 17 * 31, .caption = "10454 > Daňové zvýhodnění na děti (Ano/Ne)"_cpv, .mask = "X", .width = 30, .column = 2, .row = 20},
    {.offset = offsetof(tSettlementSupplement, values) + 18 * 31, .caption = "10455 > Vyživuje i jiná osoba (Ano/Ne)    "_cpv, .mask = "X", .width = 30, .column = 2, .row = 21},
    {.offset = offsetof(tSettlementSupplement, values) + 19 * 31, .caption = "10441     Jméno                   "_cpv, .mask = "X", .width = 30, .column = 2, .row = 22},
    {.offset = offsetof(tSettlementSupplement, values) + 20 * 31, .caption = "10442     Příjmení                "_cpv, .mask = "X", .width = 30, .column = 2, .row = 23},
    {.offset = offsetof(tSettlementSupplement, values) + 21 * 31, .caption = "10443     Datum narození          "_cpv, .mask = "X", .width = 30, .column = 2, .row = 24, .dateDigits = 8},
    {.offset = offsetof(tSettlementSupplement, values) + 22 * 31, .caption = "10444     Rodné číslo             "_cpv, .mask = "X", .width = 30, .column = 2, .row = 25},
    {.offset = offsetof(tSettlementSupplement, values) + 23 * 31, .caption = "10445     Měsíce vyživ.jinou os.  "_cpv, .mask = "X", .width = 30, .column = 2, .row = 26},
    {.offset = offsetof(tSettlementSupplement, values) + 24 * 31, .caption = "10446 >Dítě 1 Jméno               "_cpv, .mask = "X", .width = 30, .column = 2, .row = 27},
    {.offset = offsetof(tSettlementSupplement, values) + 25 * 31, .caption = "10447   Příjmení                  "_cpv, .mask = "X", .width = 30, .column = 2, .row = 28},
    {.offset = offsetof(tSettlementSupplement, values) + 26 * 31, .caption = "10448   Datum narození            "_cpv, .mask = "X", .width = 30, .column = 2, .row = 29, .dateDigits = 8},
    {.offset = offsetof(tSettlementSupplement, values) + 27 * 31, .caption = "10449   Rodné číslo               "_cpv, .mask = "X", .width = 30, .column = 2, .row = 30},
    {.offset = offsetof(tSettlementSupplement, values) + 28 * 31, .caption = "10450   Průkaz ZTP/P (pole)       "_cpv, .mask = "X", .width = 30, .column = 2, .row = 31},
    {.offset = offsetof(tSettlementSupplement, values) + 29 * 31, .caption = "10451   Pořadí dítěte pro daň.zvýh"_cpv, .mask = "X", .width = 30, .column = 2, .row = 32},
    {.offset = offsetof(tSettlementSupplement, values) + 30 * 31, .caption = "10446  Dítě 2 Jméno               "_cpv, .mask = "X", .width = 30, .column = 2, .row = 33},
    {.offset = offsetof(tSettlementSupplement, values) + 31 * 31, .caption = "10447   Příjmení                  "_cpv, .mask = "X", .width = 30, .column = 2, .row = 34},
    {.offset = offsetof(tSettlementSupplement, values) + 32 * 31, .caption = "10448   Datum narození            "_cpv, .mask = "X", .width = 30, .column = 2, .row = 35, .dateDigits = 8},
    {.offset = offsetof(tSettlementSupplement, values) + 33 * 31, .caption = "10449   Rodné číslo               "_cpv, .mask = "X", .width = 30, .column = 2, .row = 36},
    {.offset = offsetof(tSettlementSupplement, values) + 34 * 31, .caption = "10450   Průkaz ZTP/P (pole)       "_cpv, .mask = "X", .width = 30, .column = 2, .row = 37},
    {.offset = offsetof(tSettlementSupplement, values) + 35 * 31, .caption = "10451   Pořadí dítěte pro daň.zvýh"_cpv, .mask = "X", .width = 30, .column = 2, .row = 38},
    {.offset = offsetof(tSettlementSupplement, values) + 36 * 31, .caption = "10446  Dítě 3 Jméno               "_cpv, .mask = "X", .width = 30, .column = 69, .row = 5},
    {.offset = offsetof(tSettlementSupplement, values) + 37 * 31, .caption = "10447   Příjmení                  "_cpv, .mask = "X", .width = 30, .column = 69, .row = 6},
    {.offset = offsetof(tSettlementSupplement, values) + 38 * 31, .caption = "10448   Datum narození            "_cpv, .mask = "X", .width = 30, .column = 69, .row = 7, .dateDigits = 8},
    {.offset = offsetof(tSettlementSupplement, values) + 39 * 31, .caption = "10449   Rodné číslo               "_cpv, .mask = "X", .width = 30, .column = 69, .row = 8},
    {.offset = offsetof(tSettlementSupplement, values) + 40 * 31, .caption = "10450   Průkaz ZTP/P (pole)       "_cpv, .mask = "X", .width = 30, .column = 69, .row = 9},
    {.offset = offsetof(tSettlementSupplement, values) + 41 * 31, .caption = "10451   Pořadí dítěte pro daň.zvýh"_cpv, .mask = "X", .width = 30, .column = 69, .row = 10},
    {.offset = offsetof(tSettlementSupplement, values) + 42 * 31, .caption = "10446  Dítě 4 Jméno               "_cpv, .mask = "X", .width = 30, .column = 69, .row = 11},
    {.offset = offsetof(tSettlementSupplement, values) + 43 * 31, .caption = "10447   Příjmení                  "_cpv, .mask = "X", .width = 30, .column = 69, .row = 12},
    {.offset = offsetof(tSettlementSupplement, values) + 44 * 31, .caption = "10448   Datum narození            "_cpv, .mask = "X", .width = 30, .column = 69, .row = 13, .dateDigits = 8},
    {.offset = offsetof(tSettlementSupplement, values) + 45 * 31, .caption = "10449   Rodné číslo               "_cpv, .mask = "X", .width = 30, .column = 69, .row = 14},
    {.offset = offsetof(tSettlementSupplement, values) + 46 * 31, .caption = "10450   Průkaz ZTP/P (pole)       "_cpv, .mask = "X", .width = 30, .column = 69, .row = 15},
    {.offset = offsetof(tSettlementSupplement, values) + 47 * 31, .caption = "10451   Pořadí dítěte pro daň.zvýh"_cpv, .mask = "X", .width = 30, .column = 69, .row = 16},
    {.offset = offsetof(tSettlementSupplement, values) + 48 * 31, .caption = "10446  Dítě 5 Jméno               "_cpv, .mask = "X", .width = 30, .column = 69, .row = 23},
    {.offset = offsetof(tSettlementSupplement, values) + 49 * 31, .caption = "10447   Příjmení                  "_cpv, .mask = "X", .width = 30, .column = 69, .row = 24},
    {.offset = offsetof(tSettlementSupplement, values) + 50 * 31, .caption = "10448   Datum narození            "_cpv, .mask = "X", .width = 30, .column = 69, .row = 25, .dateDigits = 8},
    {.offset = offsetof(tSettlementSupplement, values) + 51 * 31, .caption = "10449   Rodné číslo               "_cpv, .mask = "X", .width = 30, .column = 69, .row = 26},
    {.offset = offsetof(tSettlementSupplement, values) + 52 * 31, .caption = "10450   Průkaz ZTP/P (pole)       "_cpv, .mask = "X", .width = 30, .column = 69, .row = 27},
    {.offset = offsetof(tSettlementSupplement, values) + 53 * 31, .caption = "10451   Pořadí dítěte pro daň.zvýh"_cpv, .mask = "X", .width = 30, .column = 69, .row = 28},
    {.offset = offsetof(tSettlementSupplement, values) + 54 * 31, .caption = "10446  Dítě 6 Jméno               "_cpv, .mask = "X", .width = 30, .column = 69, .row = 29},
    {.offset = offsetof(tSettlementSupplement, values) + 55 * 31, .caption = "10447   Příjmení                  "_cpv, .mask = "X", .width = 30, .column = 69, .row = 30},
    {.offset = offsetof(tSettlementSupplement, values) + 56 * 31, .caption = "10448   Datum narození            "_cpv, .mask = "X", .width = 30, .column = 69, .row = 31, .dateDigits = 8},
    {.offset = offsetof(tSettlementSupplement, values) + 57 * 31, .caption = "10449   Rodné číslo               "_cpv, .mask = "X", .width = 30, .column = 69, .row = 32},
    {.offset = offsetof(tSettlementSupplement, values) + 58 * 31, .caption = "10450   Průkaz ZTP/P (pole)       "_cpv, .mask = "X", .width = 30, .column = 69, .row = 33},
    {.offset = offsetof(tSettlementSupplement, values) + 59 * 31, .caption = "10451   Pořadí dítěte pro daň.zvýh"_cpv, .mask = "X", .width = 30, .column = 69, .row = 34},
};
ZIDO_RECORD_FIELDS(tSettlementSupplement, kSettlementSupplementFields);

}  // namespace zido
