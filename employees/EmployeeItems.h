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
    PStr<4> bankCode;
    PStr<10> specificSymbol;
    PStr<10> variableSymbol;
    PStr<4> constantSymbol;
    PStr<30> caseNumber;    // of keys 318 and 319: the contract number
    PStr<5> claimType;      // of key 64: "VYZIV", "PREDN", "NEPRE"
    PStr<6> fromPeriod;     // MMYYYY
    PStr<6> toPeriod;
    Real48 coefficient;     // share among concurrent executions of equal priority
    PStr<60> note1;
    PStr<60> note2;         // court-ordered payments: the month paid, "MM/RRRR"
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
    {.offset = offsetof(tStandingItem, personalNo), .caption = "Osobní číslo   "_cpv, .mask = "P", .width = 5, .row = 1,
     .helpColumn = 24, .helpRow = 1, .helpText = "                              "},
    {.offset = offsetof(tStandingItem, key), .caption = "Klíč           "_cpv, .mask = "@@@W", .width = 3, .row = 2,
     .helpColumn = 24, .helpRow = 2, .helpText = "                        "},
    {.offset = offsetof(tStandingItem, sequence), .caption = "Pořadové číslo "_cpv, .mask = "@@B", .width = 2, .row = 3},
    {.offset = offsetof(tStandingItem, amount), .caption = "Částka         "_cpv, .mask = "########.##-R", .width = 12,
     .row = 4, .helpColumn = 34, .helpRow = 4, .helpText = "                                              "},
    {.offset = offsetof(tStandingItem, costCentre), .caption = "Středisko      "_cpv, .mask = "P", .width = 5, .row = 5,
     .access = FieldAccess::ReadOnly},
};
ZIDO_RECORD_FIELDS(tStandingItem, kStandingItemFields);

inline constexpr RecordField kDeductionAccountFields[] = {
    {.offset = offsetof(tDeductionAccount, personalNo), .caption = "Osobní číslo   "_cpv, .mask = "P", .width = 5, .row = 1},
    {.offset = offsetof(tDeductionAccount, key), .caption = "Klíč ML        "_cpv, .mask = "@@@W", .width = 3, .row = 2},
    {.offset = offsetof(tDeductionAccount, sequence), .caption = "Pořadové číslo "_cpv, .mask = "@@B", .width = 2, .row = 3},
    {.offset = offsetof(tDeductionAccount, amount), .caption = "Částka         "_cpv, .mask = "########.##R", .width = 11, .row = 4},
    {.offset = offsetof(tDeductionAccount, bankAccount), .caption = "Účet u banky   "_cpv, .mask = "X", .width = 20, .row = 5},
    {.offset = offsetof(tDeductionAccount, bankCode), .caption = "Kód banky      "_cpv, .mask = "P", .width = 4, .row = 6},
    {.offset = offsetof(tDeductionAccount, specificSymbol), .caption = "Specifický sym."_cpv, .mask = "X", .width = 10, .row = 7},
    {.offset = offsetof(tDeductionAccount, variableSymbol), .caption = "Variabilní sym."_cpv, .mask = "X", .width = 10, .row = 8},
    {.offset = offsetof(tDeductionAccount, constantSymbol), .caption = "Konstantní sym."_cpv, .mask = "P", .width = 4, .row = 9,
     .helpColumn = 2, .helpRow = 11, .helpText = "ÚDAJE K INSOLVENCI, EXEKUCÍM, VÝŽIVNÉMU, SOUDNÍM ROZHODNUTÍM"_cpv},
    {.offset = offsetof(tDeductionAccount, caseNumber), .caption = "Číslo jednací  "_cpv, .mask = "X", .width = 30, .row = 12},
    {.offset = offsetof(tDeductionAccount, claimType), .caption = "Typ pohledávky "_cpv, .mask = "X", .width = 5, .row = 13},
    {.offset = offsetof(tDeductionAccount, fromPeriod), .caption = "Od MMRRRR      ", .mask = "P", .width = 6, .row = 14},
    {.offset = offsetof(tDeductionAccount, toPeriod), .caption = "Do MMRRRR      ", .mask = "P", .width = 6, .row = 15},
    {.offset = offsetof(tDeductionAccount, coefficient),
     .caption = "Koeficient     ", .mask = "##.#########R", .row = 16},
    {.offset = offsetof(tDeductionAccount, note1), .caption = "Poznámka1      "_cpv, .mask = "X", .width = 60, .row = 17},
    {.offset = offsetof(tDeductionAccount, note2), .caption = "Poznámka2      "_cpv, .mask = "X", .width = 60, .row = 18},
};
ZIDO_RECORD_FIELDS(tDeductionAccount, kDeductionAccountFields);

inline constexpr RecordField kPayoutAccountFields[] = {
    {.offset = offsetof(tPayoutAccount, personalNo), .caption = "Osobní číslo   "_cpv, .mask = "P", .width = 5, .row = 1,
     .helpColumn = 24, .helpRow = 1, .helpText = "                              "},
    {.offset = offsetof(tPayoutAccount, account), .caption = "Účet u banky   "_cpv, .mask = "X", .width = 20, .row = 2},
    {.offset = offsetof(tPayoutAccount, bankCode), .caption = "Kód banky      "_cpv, .mask = "P", .width = 4, .row = 3},
    {.offset = offsetof(tPayoutAccount, specificSymbol), .caption = "Specifický sym."_cpv, .mask = "X", .width = 10, .row = 4},
    {.offset = offsetof(tPayoutAccount, variableSymbol), .caption = "Variabilní sym."_cpv, .mask = "X", .width = 10, .row = 5},
    {.offset = offsetof(tPayoutAccount, constantSymbol), .caption = "Konstantní sym."_cpv, .mask = "P", .width = 4, .row = 6},
};
ZIDO_RECORD_FIELDS(tPayoutAccount, kPayoutAccountFields);

// The full caption of the coefficient (longer than a field's label holds):
// the edit window of the deduction accounts shows it above the field.
inline constexpr std::string_view kCoefficientCaption =
    "Koeficient pro srážku při souběhu exekucí se stejnou prioritou"_cpv;

// The keys whose standing items have a deduction account (the payee's bank
// data, the legal data of executions): every key above 341, and 318, 319,
// 62, 63, 64, 57, 66.
constexpr bool KeyHasDeductionAccount(std::uint16_t key) {
    return key > 341 || key == 318 || key == 319 || key == 62 || key == 63 || key == 64 || key == 57 || key == 66;
}
// The accounts that the sort of the deduction accounts keeps besides the
// deleted ones: a bank account and a key above 300, or the keys of
// executions and maintenance (64, 57, 66), which may wait for their payee.
constexpr bool DeductionAccountKept(std::uint16_t key, bool bankAccountBlank) {
    return (!bankAccountBlank && key > 300) || key == 64 || key == 57 || key == 66;
}

// The deletion marks.
inline constexpr std::string_view kDeletedItemCentre = "-----";
inline constexpr std::string_view kDeletedAccount = "....................";

}  // namespace zido
