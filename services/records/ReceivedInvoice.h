// A received invoice of the suite's received-invoice book: one record of
// 485 bytes of a series file "DFD" + the series code + ".dta" in the data
// folder, declared here once with its fields so that the accounting piece
// and the payroll's posting of the levies write the same records.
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
// The member order is the file layout. Packed to single bytes, a text takes one length byte plus
// its characters and an amount six bytes, so the 27 texts (27 + 396), the ten amounts (60) and
// partnerNumber (2) come to 485. Swapping two members of equal size both here and in the field
// table still compiles, yet files already written would then be read with those two values
// exchanged.
struct tReceivedInvoice {
    // Kept as text, so "0009" and "9" are different values; its four characters are what limits
    // kInvoicesPerSeries to 9999.
    PStr<4> number;
    // Ten digits can reach 9999999999, which is more than an unsigned 32-bit integer holds, so
    // code that turns this text into a number needs a 64-bit type.
    PStr<10> variableSymbol;
    // The one binary integer of the record, at byte 16 (5 + 11). Its largest value, 65535, has
    // five digits, as many as the mask "@@@@@W" has places. Its natural alignment of 2 would round
    // the struct up to 486 bytes if the packing were dropped.
    std::uint16_t partnerNumber;
    PStr<4> constantSymbol;
    // This date and the five after it are six digits, 'DDMMYY' by their dateDigits in the table.
    // Comparing them as text does not give their order in time: "311225" sorts after "010126"
    // although it is the earlier day.
    PStr<6> issued;
    PStr<6> taxableSupply;
    PStr<6> performed;
    PStr<6> due;
    PStr<6> received;
    PStr<6> paidOn;
    PStr<40> subject;
    // The ten amounts from here to paid are six-byte binary floating-point numbers, so most
    // fractions are only approximated (0.10 has no exact form). Round to two places before testing
    // two amounts for equality.
    Real48 base1;
    Real48 tax1;
    Real48 base2;
    Real48 tax2;
    Real48 base3;
    Real48 tax3;
    // Nothing in the record derives this or total from the bases and taxes above; whoever changes
    // one of those has to store the matching sums as well.
    Real48 withoutTax;
    Real48 total;
    Real48 ordered;
    Real48 paid;
    PStr<1> blocked;
    PStr<5> ind;
    // Six characters here and five in centre are the lengths of kNoAccount and kNoCentre, so
    // either code for none fills its field completely.
    PStr<6> account321;
    PStr<5> centre;
    PStr<8> ico;
    PStr<16> dic;
    PStr<30> firm;
    PStr<30> adr2;
    PStr<30> adr3;
    PStr<30> adr4;
    // Holds five characters: "11000" fits, while "110 00" written with its space is six.
    PStr<5> postCode;
    PStr<19> account;
    PStr<4> bankCode;
    PStr<10> specificSymbol;
    PStr<3> taxOffice;
    PStr<50> note1;
    PStr<50> note2;
};
#pragma pack(pop)
// Widening a text takes three matching changes: the member, its width in the table and this
// number. For example, a note2 of 60 characters makes the record 495 bytes, and files with records
// of 485 would no longer line up with it.
ZIDO_RECORD_SIZE(tReceivedInvoice, 485);

// A series holds at most this many invoices (the number has four digits).
inline constexpr int kInvoicesPerSeries = 9999;

// clang-format off
inline constexpr RecordField kReceivedInvoiceFields[] = {
    {.offset = offsetof(tReceivedInvoice, number), .caption = "číslo faktury"_cpv, .mask = "X", .width = 4, .row = 1},
    {.offset = offsetof(tReceivedInvoice, variableSymbol), .caption = "přij.fakt. - VS"_cpv, .mask = "X", .width = 10, .row = 2},
    {.offset = offsetof(tReceivedInvoice, partnerNumber), .caption = "číslo org."_cpv, .mask = "@@@@@W", .row = 3},
    {.offset = offsetof(tReceivedInvoice, constantSymbol), .caption = "Konst.symb.", .mask = "X", .width = 4, .row = 4},
    {.offset = offsetof(tReceivedInvoice, issued), .caption = "Dat.vystavení"_cpv, .mask = "X", .width = 6, .row = 5, .dateDigits = 6},
    {.offset = offsetof(tReceivedInvoice, taxableSupply), .caption = "Dat.zd.plnění"_cpv, .mask = "X", .width = 6, .row = 6, .dateDigits = 6},
    {.offset = offsetof(tReceivedInvoice, performed), .caption = "Dat.plnění"_cpv, .mask = "X", .width = 6, .row = 7, .dateDigits = 6},
    {.offset = offsetof(tReceivedInvoice, due), .caption = "Dat.splatnosti", .mask = "X", .width = 6, .row = 8, .dateDigits = 6},
    {.offset = offsetof(tReceivedInvoice, received), .caption = "Dat.přijetí"_cpv, .mask = "X", .width = 6, .row = 9, .dateDigits = 6},
    {.offset = offsetof(tReceivedInvoice, paidOn), .caption = "Dat.zaplacení"_cpv, .mask = "X", .width = 6, .row = 10, .dateDigits = 6},
    {.offset = offsetof(tReceivedInvoice, subject), .caption = "Předmět dodav."_cpv, .mask = "X", .width = 40, .row = 11},
    {.offset = offsetof(tReceivedInvoice, base1), .caption = "Základ 1"_cpv, .mask = "#########.##-R", .row = 12},
    {.offset = offsetof(tReceivedInvoice, tax1), .caption = "Daň 1"_cpv, .mask = "#########.##-R", .row = 13},
    {.offset = offsetof(tReceivedInvoice, base2), .caption = "Základ 2"_cpv, .mask = "#########.##-R", .row = 14},
    {.offset = offsetof(tReceivedInvoice, tax2), .caption = "Daň 2"_cpv, .mask = "#########.##-R", .row = 15},
    {.offset = offsetof(tReceivedInvoice, base3), .caption = "Základ 3"_cpv, .mask = "#########.##-R", .row = 16},
    {.offset = offsetof(tReceivedInvoice, tax3), .caption = "Daň 3"_cpv, .mask = "#########.##-R", .row = 17},
    {.offset = offsetof(tReceivedInvoice, withoutTax), .caption = "Bez daně"_cpv, .mask = "#########.##-R", .row = 18},
    {.offset = offsetof(tReceivedInvoice, total), .caption = "Celkem", .mask = "#########.##-R", .row = 19},
    {.offset = offsetof(tReceivedInvoice, ordered), .caption = "Příkaz"_cpv, .mask = "#########.##-R", .row = 20},
    {.offset = offsetof(tReceivedInvoice, paid), .caption = "Zaplaceno", .mask = "#########.##-R", .row = 21},
    {.offset = offsetof(tReceivedInvoice, blocked), .caption = "Blokování"_cpv, .mask = "X", .width = 1, .row = 22},
    {.offset = offsetof(tReceivedInvoice, ind), .caption = "IND", .mask = "X", .width = 5, .row = 23},
    {.offset = offsetof(tReceivedInvoice, account321), .caption = "Účet 321"_cpv, .mask = "X", .width = 6, .row = 24},
    {.offset = offsetof(tReceivedInvoice, centre), .caption = "Středisko"_cpv, .mask = "X", .width = 5, .row = 25},
    {.offset = offsetof(tReceivedInvoice, ico), .caption = "IČO"_cpv, .mask = "X", .width = 8, .row = 26},
    {.offset = offsetof(tReceivedInvoice, dic), .caption = "DIČ"_cpv, .mask = "X", .width = 16, .row = 27},
    {.offset = offsetof(tReceivedInvoice, firm), .caption = "Firma", .mask = "X", .width = 30, .row = 28},
    {.offset = offsetof(tReceivedInvoice, adr2), .caption = "Adr2-jméno"_cpv, .mask = "X", .width = 30, .row = 29},
    {.offset = offsetof(tReceivedInvoice, adr3), .caption = "Adr3-ulice", .mask = "X", .width = 30, .row = 30},
    {.offset = offsetof(tReceivedInvoice, adr4), .caption = "Adr4-město"_cpv, .mask = "X", .width = 30, .row = 31},
    {.offset = offsetof(tReceivedInvoice, postCode), .caption = "PSC", .mask = "X", .width = 5, .row = 32},
    {.offset = offsetof(tReceivedInvoice, account), .caption = "Čís.konta"_cpv, .mask = "X", .width = 19, .row = 33},
    {.offset = offsetof(tReceivedInvoice, bankCode), .caption = "Kód banky"_cpv, .mask = "X", .width = 4, .row = 34},
    {.offset = offsetof(tReceivedInvoice, specificSymbol), .caption = "Spec.symbol", .mask = "X", .width = 10, .row = 35},
    {.offset = offsetof(tReceivedInvoice, taxOffice), .caption = "Č.fin.úřadu"_cpv, .mask = "X", .width = 3, .row = 36},
    {.offset = offsetof(tReceivedInvoice, note1), .caption = "Pozn.1", .mask = "X", .width = 50, .row = 37},
    {.offset = offsetof(tReceivedInvoice, note2), .caption = "Pozn.2", .mask = "X", .width = 50, .row = 38},
};
// clang-format on
ZIDO_RECORD_FIELDS(tReceivedInvoice, kReceivedInvoiceFields);

}  // namespace zido
