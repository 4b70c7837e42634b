// The chart of accounts (code list 10 of the suite, "CI10.DTA"): one record
// per account, kept in ascending order of the account number. A resident
// look-up that keeps itself (CodeList.h): while another station holds the
// file, new accounts, edits and deletions are refused.
#pragma once

#include <cstddef>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/records/NoCodes.h"

namespace zido {

#pragma pack(push, 1)
struct tAccount {
    PStr<6> account;            // "Účet": six digits; "000000" means no account
    PStr<30> name;              // "Název"
    PStr<3> balanceDebitLine;   // "Rozvaha MD"
    PStr<3> balanceCreditLine;  // "Rozvaha Dal"
    PStr<3> result21Line;       // "21Výsl"
    PStr<3> result22Line;       // "22Výsl"
    PStr<3> result24Line;       // "24Výsl"
    PStr<3> result25Line;       // "25Výsl"
    PStr<1> taxResultMark;      // "DaňVýsl"
    PStr<3> extraLine;          // no caption; hidden in the edit window
    PStr<1> correctionMark;     // "Korekce"
    PStr<1> openItemsMark;      // "Saldo": blank, or "0" to "5" for a saldo account
    PStr<6> changeDate;         // "Datum změny", 'YYMMDD'
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tAccount, 79);


inline constexpr RecordField kAccountFields[] = {
    {.offset = offsetof(tAccount, account), .caption = "Účet"_cpv, .mask = "L", .initial = kNoAccount, .row = 1},
    {.offset = offsetof(tAccount, name), .caption = "Název"_cpv, .mask = " ", .width = 30, .row = 2},
    {.offset = offsetof(tAccount, balanceDebitLine), .caption = "Rozvaha MD", .mask = "Y", .width = 3, .row = 3},
    {.offset = offsetof(tAccount, balanceCreditLine), .caption = "Rozvaha Dal", .mask = "Y", .width = 3, .row = 4},
    {.offset = offsetof(tAccount, result21Line), .caption = "21Výsl"_cpv, .mask = "Y", .width = 3, .row = 5},
    {.offset = offsetof(tAccount, result22Line), .caption = "22Výsl"_cpv, .mask = "Y", .width = 3, .row = 6},
    {.offset = offsetof(tAccount, result24Line), .caption = "24Výsl"_cpv, .mask = "Y", .width = 3, .row = 7},
    {.offset = offsetof(tAccount, result25Line), .caption = "25Výsl"_cpv, .mask = "Y", .width = 3, .row = 8},
    {.offset = offsetof(tAccount, taxResultMark), .caption = "DaňVýsl"_cpv, .mask = "X", .width = 1, .row = 9},
    {.offset = offsetof(tAccount, extraLine), .caption = "", .mask = "Y", .width = 3, .row = 10,
     .access = FieldAccess::Hidden},
    {.offset = offsetof(tAccount, correctionMark), .caption = "Korekce", .mask = "X", .width = 1, .row = 11},
    {.offset = offsetof(tAccount, openItemsMark), .caption = "Saldo", .mask = "X", .width = 1, .row = 12},
    {.offset = offsetof(tAccount, changeDate), .caption = "Datum změny"_cpv, .mask = " ", .width = 6, .row = 13, .access = FieldAccess::ReadOnly},
};
ZIDO_RECORD_FIELDS(tAccount, kAccountFields);

inline constexpr CodeListDeclaration kAccountList{
    .number = 10,
    .windowName = "fCis10",
    .windowCaption = " Účetní osnova "_cpv,
    .file = "CI10.DTA",
    .fields = kAccountFields,
    .captionWidth = 12,
    .listCaption = " Účetní osnova "_cpv,
    .listKeyLine = " F1-Help F10=Opis F4-Nová "_cpv,
    .editCaption = " CI10 ",
    .editKeyLine = " F2=zápis Esc=nic "_cpv,
    .edit = {12, 4, 66, 19},
    .changeDateField = 13,
    .edits = CodeListEdits::Maintained,
    .whileHeld = {.add = "Pozor, záznam se nepřidal, někdo právě pracuje s číselníkem"_cpv,
                  .edit = "Pozor, opravy se neprovedly, někdo právě pracuje s číselníkem"_cpv,
                  .remove = "Pozor, záznam se nezrušil, někdo právě pracuje s číselníkem"_cpv},
    .listing = {.item = "c1", .title = "Účetová osnova (10)"_cpv, .report = "CIS10"},
};

// What "Třiď" says when another station holds the chart.
inline constexpr std::string_view kChartNotSorted = "Pozor, číselník se nesetřídil, někdo právě pracuje s číselníkem"_cpv;

class TfCis10 : public TfCodeListOf<tAccount, kAccountList> {
public:
    TfCis10();

    // The record number of the account (six characters), found by binary
    // search; negative when absent (minus the record next to which it would
    // stand, -1 outside the file). Kept as FoundRow.
    int FindAccount(std::string_view account) { return SearchKey(account); }
    // The name of the account as stored (30 characters); 30 blanks when the
    // account is not in the chart.
    std::string AccountName(std::string_view account);

    // "Třiď": sorts the file now as the closing does (the deleted accounts
    // dropped) and goes on showing the sorted file.
    void K1Click();
    // "Načti ze starého číseníku": the accounts of the suite's older
    // combined code list (CI01.DTA, list type 10, level 6), one record per
    // account from its parts, appended after the chart's records.
    void I1Click();

protected:
    // The chart's keys are read as stored.
    void ReadForKey(int row) override { ReadRecordRaw(row); }
};

// The one chart-of-accounts window of the program.
TfCis10& fCis10();

}  // namespace zido
