// The stock receipt and issue documents of the suite's stores ("sk01h.dta",
// TfPVHlav "PV Hlavička"): the list an accounting entry's pairing data is
// picked from ("Do příjemek-výdejek": "0000" + the document's "Čís.PV").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"
#include "ui/soub/Soub.h"

namespace zido {

#pragma pack(push, 1)
struct tStockDocHeader {
    PStr<5> store;
    PStr<5> centre;
    PStr<3> kind;
    PStr<6> number;  // "Čís.PV"
    PStr<6> date;    // 'DDMMYY'
    PStr<20> text;
    PStr<10> jobOrder;
    PStr<10> document;  // "Čís.dokladu"
    Real48 amount;
    Real48 priceDifference;
    PStr<6> debitAccount;
    PStr<6> creditAccount;
    PStr<6> differenceAccount;
    PStr<3> ind;
    std::int32_t lineAddress;
    std::uint16_t twoDigits;
    char rest[2];
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tStockDocHeader, 118);

// clang-format off
inline constexpr RecordField kStockDocHeaderFields[] = {
    {.offset = offsetof(tStockDocHeader, store), .caption = "Sklad ", .mask = "P", .width = 5, .row = 1},
    {.offset = offsetof(tStockDocHeader, centre), .caption = "Středisko "_cpv, .mask = "P", .width = 5, .row = 2},
    {.offset = offsetof(tStockDocHeader, kind), .caption = "DP ", .mask = "L", .width = 3, .row = 3},
    {.offset = offsetof(tStockDocHeader, number), .caption = "Čís.PV "_cpv, .mask = "P", .width = 6, .row = 4},
    {.offset = offsetof(tStockDocHeader, date), .caption = "Datum ", .mask = "d", .width = 6, .row = 5},
    {.offset = offsetof(tStockDocHeader, text), .caption = "Text ", .mask = " ", .width = 20, .row = 6},
    {.offset = offsetof(tStockDocHeader, jobOrder), .caption = "Zakázka "_cpv, .mask = " ", .width = 10, .row = 7},
    {.offset = offsetof(tStockDocHeader, document), .caption = "Čís.dokladu "_cpv, .mask = "Y", .width = 10, .row = 8},
    {.offset = offsetof(tStockDocHeader, amount), .caption = "Částka PV "_cpv, .mask = "#########.##-R", .row = 9},
    {.offset = offsetof(tStockDocHeader, priceDifference), .caption = "Cen.odch. ", .mask = "########.##-R", .row = 10},
    {.offset = offsetof(tStockDocHeader, debitAccount), .caption = "UČ. MD "_cpv, .mask = " ", .width = 6, .row = 11},
    {.offset = offsetof(tStockDocHeader, creditAccount), .caption = "UČ.DAL "_cpv, .mask = " ", .width = 6, .row = 12},
    {.offset = offsetof(tStockDocHeader, differenceAccount), .caption = "UČ.CNO "_cpv, .mask = " ", .width = 6, .row = 13},
    {.offset = offsetof(tStockDocHeader, ind), .caption = "Ind ", .mask = " ", .width = 3, .row = 14},
    {.offset = offsetof(tStockDocHeader, lineAddress), .caption = "Adr.ř. "_cpv, .mask = "######I", .row = 15},
    {.offset = offsetof(tStockDocHeader, twoDigits), .caption = "Př "_cpv, .mask = "##W", .row = 16},
};
// clang-format on
ZIDO_RECORD_FRONT_FIELDS(tStockDocHeader, kStockDocHeaderFields, offsetof(tStockDocHeader, rest));

class TfPVHlav : public TfSoub {
public:
    TfPVHlav();
    // The list over the file (the callers pass "sk01h.dta") at its last
    // row, with the order files 1 to 4; the caller shows it and reads the
    // current row's record.
    void OpenList(std::string_view fileName);
    const tStockDocHeader& Record() const { return rec_; }

private:
    tStockDocHeader rec_{}, shown_{};
};
TfPVHlav& fPVHlav();

// The pairing data of a stock document picked from "sk01h.dta": "0000" +
// its "Čís.PV" (10 characters at most); empty when nothing was picked.
std::string PickStockDocument();

}  // namespace zido
