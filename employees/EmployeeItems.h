// The records of the files that hang on an employee's personal number and
// that the employee unit compacts when an employee is deleted: the standing
// items "PS.dta", the deduction accounts "PSK.dta" (their front: what the
// compaction reads) and the payout accounts "MZKONTA.dta". Each file is kept
// in order of the personal number (and of the payroll-sheet key and the
// sequence); each has a deletion mark of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

#pragma pack(push, 1)
struct tStandingItem {
    PStr<5> personalNo;
    std::uint16_t key;      // payroll-sheet key
    std::uint8_t sequence;  // of the items of one key of one employee
    Real48 amount;
    PStr<5> costCentre;     // "-----": a deleted item
};
struct tDeductionAccount {
    PStr<5> personalNo;
    std::uint16_t key;
    std::uint8_t sequence;
    Real48 amount;
    PStr<20> bankAccount;   // 20 full stops: a deleted account
    char rest[211];         // payee, symbols, case number ... (the deduction accounts' own)
};
struct tPayoutAccount {
    PStr<5> personalNo;
    PStr<20> account;       // 20 full stops: a deleted account
    PStr<4> bankCode;
    PStr<10> specificSymbol;
    PStr<10> variableSymbol;
    PStr<4> constantSymbol;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tStandingItem, 21);
ZIDO_RECORD_SIZE(tDeductionAccount, 247);
ZIDO_RECORD_SIZE(tPayoutAccount, 59);

inline constexpr RecordField kStandingItemFields[] = {
    {.offset = offsetof(tStandingItem, personalNo), .caption = "Osobní číslo   "_cpv, .mask = "P", .width = 5},
    {.offset = offsetof(tStandingItem, key), .caption = "Klíč           "_cpv, .mask = "@@@W", .width = 3},
    {.offset = offsetof(tStandingItem, sequence), .caption = "Pořadové číslo "_cpv, .mask = "@@B", .width = 2},
    {.offset = offsetof(tStandingItem, amount), .caption = "Částka         "_cpv, .mask = "########.##-R", .width = 12},
    {.offset = offsetof(tStandingItem, costCentre), .caption = "Středisko      "_cpv, .mask = "P", .width = 5},
};
ZIDO_RECORD_FIELDS(tStandingItem, kStandingItemFields);

inline constexpr RecordField kDeductionAccountFrontFields[] = {
    {.offset = offsetof(tDeductionAccount, personalNo), .caption = "Osobní číslo   "_cpv, .mask = "P", .width = 5},
    {.offset = offsetof(tDeductionAccount, key), .caption = "Klíč ML        "_cpv, .mask = "@@@W", .width = 3},
    {.offset = offsetof(tDeductionAccount, sequence), .caption = "Pořadové číslo "_cpv, .mask = "@@B", .width = 2},
    {.offset = offsetof(tDeductionAccount, amount), .caption = "Částka         "_cpv, .mask = "########.##R", .width = 11},
    {.offset = offsetof(tDeductionAccount, bankAccount), .caption = "Účet u banky   "_cpv, .mask = "X", .width = 20},
};
ZIDO_RECORD_FRONT_FIELDS(tDeductionAccount, kDeductionAccountFrontFields, offsetof(tDeductionAccount, rest));

inline constexpr RecordField kPayoutAccountFields[] = {
    {.offset = offsetof(tPayoutAccount, personalNo), .caption = "Osobní číslo   "_cpv, .mask = "P", .width = 5},
    {.offset = offsetof(tPayoutAccount, account), .caption = "Účet u banky   "_cpv, .mask = "X", .width = 20},
    {.offset = offsetof(tPayoutAccount, bankCode), .caption = "Kód banky      "_cpv, .mask = "P", .width = 4},
    {.offset = offsetof(tPayoutAccount, specificSymbol), .caption = "Specifický sym."_cpv, .mask = "X", .width = 10},
    {.offset = offsetof(tPayoutAccount, variableSymbol), .caption = "Variabilní sym."_cpv, .mask = "X", .width = 10},
    {.offset = offsetof(tPayoutAccount, constantSymbol), .caption = "Konstantní sym."_cpv, .mask = "P", .width = 4},
};
ZIDO_RECORD_FIELDS(tPayoutAccount, kPayoutAccountFields);

// The deletion marks.
inline constexpr std::string_view kDeletedItemCentre = "-----";
inline constexpr std::string_view kDeletedAccount = "....................";

}  // namespace zido
