// The issued invoices of the suite's invoicing: one record of 570 bytes of
// a series file "OF" + year (2) + series number (2) + ".dta" in the data
// folder, and the VAT supplement of an invoice, one record of 512 bytes of
// the series' companion file "OFA" + year + series number + ".dta". The
// payroll only reads them (the export of entries for the auxiliary analytic
// statement looks an invoice's customer up).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

#pragma pack(push, 1)
// Maps the raw bytes of an invoice and of its VAT supplement onto packed structs, and describes
// those bytes again in field tables for generic code. A record read from disk is used in place: a
// text PStr<N> takes N + 1 bytes, its length first, and a Real48 takes 6. Each table entry finds
// its field by offsetof, so a table follows its struct when fields move, but its width has to be
// kept equal to the text's capacity by hand. The order and size of the members are the file
// format: a field inserted or widened shifts all that follow it.
struct tIssuedInvoice {
    PStr<10> number;
    PStr<12> deliveryNote;
    // The four dates are day first, so comparing them as text does not order them in time:
    // '311223' sorts after '010124' although it is the earlier day.
    PStr<6> taxableSupply;  // 'DDMMYY'
    PStr<6> issued;
    PStr<6> due;
    PStr<6> paidOn;
    PStr<5> centre;
    // A binary number at offset 58, not a text: at most 65535, which the five digits of its mask
    // just hold.
    std::uint16_t customerNo;  // record number in "org.dta"
    PStr<30> customer;
    // By their captions the four address lines are the name, the street, the town and the country,
    // in this order.
    PStr<30> adr2;
    PStr<30> adr3;
    PStr<30> adr4;
    PStr<30> adr5;
    PStr<5> postCode;
    PStr<30> subject;
    // Base and tax alternate in memory from offset 252: base1 at 252, tax1 at 258, base2 at 264,
    // up to tax3 at 282. The pairs are the basic rate, the first reduced and the second reduced
    // one; the two amounts after them have no tax beside them.
    Real48 base1, tax1, base2, tax2, base3, tax3;
    Real48 zeroRated;
    Real48 exempt;
    Real48 total;
    Real48 paid;
    PStr<3> currency;
    // Shown with six decimals where the amounts have two: rounding it like an amount would lose
    // digits.
    Real48 rate;
    Real48 totalForeign;
    Real48 paidForeign;
    // A percentage, not an amount.
    Real48 penalty;
    PStr<4> ind;
    PStr<6> account;
    PStr<5> centre2;
    PStr<10> reserve;  // the buyer when OF.PAR "Nakupci" is "ANO"
    PStr<30> controlExceptions;
    PStr<16> dic;
    PStr<60> taxDocument;
    PStr<30> reserve2;
    PStr<60> reserve3;
};

// One line of the VAT return in a supplement.
struct tVatSupplementLine {
    PStr<3> row;
    Real48 base;
    Real48 tax;
    PStr<5> reduce;  // "K"
};

// The named fields fill the first 266 bytes and the rest completes the 512, so that a record
// written back whole keeps bytes this code does not interpret.
struct tVatSupplement {
    PStr<10> document;
    PStr<5> state;
    Real48 total;
    // Ten places are present in each record and no count of the used ones is stored. Line n, from
    // 0, begins at 23 + 22 * n: the first at 23, the last at 221, ending just before offset 243.
    std::array<tVatSupplementLine, 10> lines;
    PStr<1> supplyCode1;
    PStr<16> dic;
    PStr<2> supplyCode2;
    // Holds offset 265, so that the remainder begins at 266; without this byte it would start one
    // too early.
    std::uint8_t filler;  // an empty text: its length byte only
    // The bytes after the fields belong to the invoicing: kept as read.
    std::array<char, 246> rest;
};
#pragma pack(pop)
// The sum of the packed fields: 252 bytes up to the subject, 60 for the ten amounts from base1 to
// paid, 28 for the currency and its four numbers, 230 for the texts from ind on.
ZIDO_RECORD_SIZE(tIssuedInvoice, 570);
ZIDO_RECORD_SIZE(tVatSupplementLine, 22);
// 11 + 6 + 6 for the head, 220 for the ten lines, 2 + 17 + 3 for the codes and the tax number, 1
// for the empty text and 246 for the remainder.
ZIDO_RECORD_SIZE(tVatSupplement, 512);

// clang-format off
inline constexpr RecordField kIssuedInvoiceFields[] = {
    {.offset = offsetof(tIssuedInvoice, number), .caption = "Číslo faktury  "_cpv, .mask = "Y", .width = 10, .row = 1},
    {.offset = offsetof(tIssuedInvoice, deliveryNote), .caption = "Dod.list/Objedn", .mask = "X", .width = 12, .row = 2},
    {.offset = offsetof(tIssuedInvoice, taxableSupply), .caption = "D.zdan.plnění  "_cpv, .mask = "Y", .width = 6, .row = 3, .dateDigits = 6},
    {.offset = offsetof(tIssuedInvoice, issued), .caption = " Dat.vystavení "_cpv, .mask = "Y", .width = 6, .row = 4, .dateDigits = 6},
    {.offset = offsetof(tIssuedInvoice, due), .caption = "D.splatnosti   ", .mask = "Y", .width = 6, .row = 5, .dateDigits = 6},
    {.offset = offsetof(tIssuedInvoice, paidOn), .caption = "D.zaplacení    "_cpv, .mask = "Y", .width = 6, .row = 6, .dateDigits = 6},
    {.offset = offsetof(tIssuedInvoice, centre), .caption = " Středisko     "_cpv, .mask = "P", .width = 5, .row = 7},
    {.offset = offsetof(tIssuedInvoice, customerNo), .caption = ">Čís.odběr.    "_cpv, .mask = "#####W", .row = 8},
    {.offset = offsetof(tIssuedInvoice, customer), .caption = "Odběratel      "_cpv, .mask = "X", .width = 30, .row = 9},
    {.offset = offsetof(tIssuedInvoice, adr2), .caption = "Adr2 - jméno   "_cpv, .mask = "X", .width = 30, .row = 10},
    {.offset = offsetof(tIssuedInvoice, adr3), .caption = "Adr3 - ulice   ", .mask = "X", .width = 30, .row = 11},
    {.offset = offsetof(tIssuedInvoice, adr4), .caption = "Adr4 - místo   "_cpv, .mask = "X", .width = 30, .row = 12},
    {.offset = offsetof(tIssuedInvoice, adr5), .caption = "Adr5 - stát    "_cpv, .mask = "X", .width = 30, .row = 13},
    {.offset = offsetof(tIssuedInvoice, postCode), .caption = "P S Č          "_cpv, .mask = "X", .width = 5, .row = 14},
    {.offset = offsetof(tIssuedInvoice, subject), .caption = "Předmět faktur."_cpv, .mask = "X", .width = 30, .row = 15},
    {.offset = offsetof(tIssuedInvoice, base1), .caption = ">Základní sazba - základ "_cpv, .mask = "#########.##-R", .row = 16},
    {.offset = offsetof(tIssuedInvoice, tax1), .caption = ">               - d a ň  "_cpv, .mask = "#########.##-R", .row = 17},
    {.offset = offsetof(tIssuedInvoice, base2), .caption = ">1.Snížená saz. - základ "_cpv, .mask = "#########.##-R", .row = 18},
    {.offset = offsetof(tIssuedInvoice, tax2), .caption = ">               - d a ň  "_cpv, .mask = "#########.##-R", .row = 19},
    {.offset = offsetof(tIssuedInvoice, base3), .caption = ">2.Snížená saz. - základ "_cpv, .mask = "#########.##-R", .row = 20},
    {.offset = offsetof(tIssuedInvoice, tax3), .caption = ">               - d a ň  "_cpv, .mask = "#########.##-R", .row = 21},
    {.offset = offsetof(tIssuedInvoice, zeroRated), .caption = ">Nulové zdanit. plnění   "_cpv, .mask = "#########.##-R", .row = 22},
    {.offset = offsetof(tIssuedInvoice, exempt), .caption = ">Osvobozené zdan.plnění  "_cpv, .mask = "#########.##-R", .row = 23},
    {.offset = offsetof(tIssuedInvoice, total), .caption = "Celkem ", .mask = "#########.##-R", .row = 24},
    {.offset = offsetof(tIssuedInvoice, paid), .caption = "Zaplaceno ", .mask = "#########.##-R", .row = 25},
    {.offset = offsetof(tIssuedInvoice, currency), .caption = "Měna      "_cpv, .mask = "X", .width = 3, .row = 26},
    {.offset = offsetof(tIssuedInvoice, rate), .caption = "Kurz      ", .mask = "######.######R", .row = 27},
    {.offset = offsetof(tIssuedInvoice, totalForeign), .caption = "Celkem cm ", .mask = "#########.##-R", .row = 28},
    {.offset = offsetof(tIssuedInvoice, paidForeign), .caption = "Zaplaceno ", .mask = "#########.##-R", .row = 29},
    {.offset = offsetof(tIssuedInvoice, penalty), .caption = "% penal.  ", .mask = "###.###R", .row = 30},
    {.offset = offsetof(tIssuedInvoice, ind), .caption = "Ind       ", .mask = " ", .width = 4, .row = 31},
    {.offset = offsetof(tIssuedInvoice, account), .caption = "Účet       "_cpv, .mask = "L", .width = 6, .row = 32},
    {.offset = offsetof(tIssuedInvoice, centre2), .caption = "Středisko "_cpv, .mask = "P", .width = 5, .row = 33},
    {.offset = offsetof(tIssuedInvoice, reserve), .caption = "Rezerva    ", .mask = " ", .width = 10, .row = 34},
    {.offset = offsetof(tIssuedInvoice, controlExceptions), .caption = ">Vyjímky KH"_cpv, .mask = " ", .width = 30, .row = 35},
    {.offset = offsetof(tIssuedInvoice, dic), .caption = "DIČ "_cpv, .mask = "X", .width = 16, .row = 36},
    {.offset = offsetof(tIssuedInvoice, taxDocument), .caption = "Č.daň.dokl."_cpv, .mask = "X", .width = 60, .row = 37},
    {.offset = offsetof(tIssuedInvoice, reserve2), .caption = "Rezerva 2  ", .mask = " ", .width = 30, .row = 38},
    {.offset = offsetof(tIssuedInvoice, reserve3), .caption = "Rezerva 3  ", .mask = " ", .width = 60, .row = 39},
};

// The four entries of supplement line n, counted from 0 while the label counts from 1. All four
// share screen row 4 + n and are set apart by their columns. For n = 2 the line starts at 23 + 2 *
// 22 = 67, its base at 71, its tax at 77 and its last text at 83, all on row 6. The last entry
// ends without a comma, which the place of use supplies.
#define ZIDO_VAT_LINE(n, label) \
    {.offset = offsetof(tVatSupplement, lines) + (n) * sizeof(tVatSupplementLine), .caption = label, .mask = "Y", .width = 3, .row = 4 + (n)}, \
    {.offset = offsetof(tVatSupplement, lines) + (n) * sizeof(tVatSupplementLine) + offsetof(tVatSupplementLine, base), .caption = ">", .mask = "### ### ###.##-R", .column = 8, .row = 4 + (n)}, \
    {.offset = offsetof(tVatSupplement, lines) + (n) * sizeof(tVatSupplementLine) + offsetof(tVatSupplementLine, tax), .caption = ">", .mask = "### ### ###.##-R", .column = 26, .row = 4 + (n)}, \
    {.offset = offsetof(tVatSupplement, lines) + (n) * sizeof(tVatSupplementLine) + offsetof(tVatSupplementLine, reduce), .caption = ">", .mask = "X", .width = 5, .column = 44, .row = 4 + (n)}

// The ten lines take rows 4 to 13, so an eleventh would need row 14 and the struct's array
// enlarged as well. The empty text and the remainder have no entry here.
inline constexpr RecordField kVatSupplementFields[] = {
    {.offset = offsetof(tVatSupplement, document), .caption = "Doklad ", .mask = "P", .width = 10, .row = 1},
    {.offset = offsetof(tVatSupplement, state), .caption = ">Stát "_cpv, .mask = "X", .width = 5, .row = 1},
    {.offset = offsetof(tVatSupplement, total), .caption = "Celkem ", .mask = "### ### ###.##-R", .row = 2},
    ZIDO_VAT_LINE(0, " 1. "), ZIDO_VAT_LINE(1, " 2. "), ZIDO_VAT_LINE(2, " 3. "), ZIDO_VAT_LINE(3, " 4. "),
    ZIDO_VAT_LINE(4, " 5. "), ZIDO_VAT_LINE(5, " 6. "), ZIDO_VAT_LINE(6, " 7. "), ZIDO_VAT_LINE(7, " 8. "),
    ZIDO_VAT_LINE(8, " 9. "), ZIDO_VAT_LINE(9, "10. "),
    {.offset = offsetof(tVatSupplement, supplyCode1), .caption = ">Kód plnění "_cpv, .mask = " ", .width = 1, .row = 15},
    {.offset = offsetof(tVatSupplement, dic), .caption = "DIČ "_cpv, .mask = "X", .width = 16, .row = 16},
    {.offset = offsetof(tVatSupplement, supplyCode2), .caption = ">Kód plnění "_cpv, .mask = "Y", .width = 2, .row = 16},
};
#undef ZIDO_VAT_LINE
// clang-format on
ZIDO_RECORD_FIELDS(tIssuedInvoice, kIssuedInvoiceFields);
// The described part ends at offset 265, right after the second supply code (262 to 264). The
// invoice needs no such limit, since its table reaches the end of the record. A field added from
// the remainder would have to move this limit too.
ZIDO_RECORD_FRONT_FIELDS(tVatSupplement, kVatSupplementFields, offsetof(tVatSupplement, filler));

}  // namespace zido
