// The pension-insurance record sheets of a year ("mzel<YYYY>.dta", one
// sheet per employee and year, kept sorted by personal number with the
// sheets added since the last sort appended and counted): who the insured
// person is and, in up to three period rows, the code of the activity, the
// days of insurance, the excluded and deductible days and the assessment
// base. Every field is text. A sheet whose first name begins with "....."
// is deleted and leaves the file at the next sort.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

// What the first name of a deleted sheet begins with.
inline constexpr std::string_view kDeletedSheetMark = ".....";
// The name locked while a station adds a sheet.
inline constexpr std::string_view kSheetAddingLock = "MZEL";

// The sheet file of a year.
inline std::string EldpSheetFileOf(std::string_view year) { return "mzel" + std::string(year) + ".dta"; }

#pragma pack(push, 1)
// One period row of a sheet (61 bytes).
struct tEldpPeriod {
    // The first byte of the row, and the only one of its ten fields whose caption offers a choice
    // on Enter.
    PStr<3> activityCode;     // blank: the row is empty
    PStr<1> smallScale;       // "A" employment of small scale, "N" not
    // The text has no fixed length: "1.1." takes four characters and "31.12." fills all six. The
    // row holds no year, so a period that runs over New Year cannot be told in one row.
    PStr<6> periodFrom;       // 'D.M.' of the sheet's year
    // Comparing it with periodFrom as text goes wrong, since "10.2." sorts before "9.1."; read the
    // day and the month out first.
    PStr<6> periodTo;
    // Three characters are enough for the 366 days of a leap year.
    PStr<3> insuredDays;
    // The position carries the month, so leading blanks are data and must not be trimmed: months 3
    // and 5 are "  x x". The window helps with a ruler, 123456789012R, above the first row, where
    // "R" stands over position 13.
    PStr<13> excludedMonths;  // position m "x"/"X": month m does not count; 13 "X": the whole year
    // A count kept beside the month marks. Nothing in this header derives one from the other, so
    // changing the marks leaves this number as it was.
    PStr<3> excludedDays;
    // Text, so it has to be converted before the bases of several rows are added up or compared:
    // as text "9000" is greater than "10000".
    PStr<10> assessmentBase;  // whole crowns
    PStr<3> deductibleDays;
    // The edit window puts this field on the line below the rest of its row (8, 10 and 12 under 7,
    // 9 and 11), which is why the rows stand two lines apart.
    PStr<3> unpaidLeaveDays;
};

// A sheet as it lies in the file, with no gaps between the fields. In the comments beside the
// fields the first number is the field's place counted from 1, the second its byte offset counted
// from 0. A PStr<N> takes N + 1 bytes, so personalNo at 0 puts sheetType at 6. Inserting, widening
// or moving a field shifts the offsets after it, and sheets already written no longer match.
struct tEldpRecord {
    // The sort key of the file. Because new sheets are appended until the next sort, a search that
    // relies on the order covers just the sorted part; the appended sheets have to be looked
    // through as well.
    PStr<5> personalNo;           // 1, 0
    // The leading zero belongs to the code: compare with "01", not with "1" or a number.
    PStr<2> sheetType;            // 2, 6: 01 51 02 52 03 53
    PStr<8> correctedSheetDate;   // 3, 9: 'DDMMYYYY' of the sheet a corrective one replaces
    PStr<20> surname;             // 4, 18
    // Doubles as the deletion flag, so code that lists, prints or counts sheets has to ask
    // SheetDeleted before it takes this text for a name.
    PStr<15> firstName;           // 5, 39: "....." = deleted
    PStr<10> title;               // 6, 55
    // The day comes first, so the text does not sort by date; reorder it to year, month, day
    // before comparing.
    PStr<8> birthDate;            // 7, 66: 'DDMMYYYY'
    PStr<10> birthNo;             // 8, 75
    PStr<30> street;              // 9, 86
    // Text rather than a number, so that a form such as "1234/5" fits.
    PStr<10> houseNo;             // 10, 117
    PStr<20> birthSurname;        // 11, 128
    PStr<30> town;                // 12, 149
    PStr<5> postOffice;           // 13, 180
    // Room for the five digits of a Czech code without the customary space: "11000", not "110 00".
    PStr<5> postCode;             // 14, 186
    PStr<2> state;                // 15, 192
    PStr<30> birthPlace;          // 16, 195
    // Row k (0 to 2) starts at byte 226 + 61 * k. The assessment base of the second row, for
    // example, is field 27 + 7 = 34 and lies at 287 + 42 = 329. The edit table spells out each row
    // separately, so a change to tEldpPeriod has to be made there three times.
    tEldpPeriod rows[3];          // 17-46, 226, 287, 348
    // Holds ten characters, while the edit table gives it eight date digits, as it does for
    // leaveDate.
    PStr<10> hireDate;            // 47, 409
    // Test for the zeros before reading a date from it: they name no day, and as text they sort
    // before every real date, which would make a present employee look like one who left long ago.
    PStr<10> leaveDate;           // 48, 420: "00000000" = still employed
    PStr<30> activityChange1;     // 49, 431
    PStr<30> activityChange2;     // 50, 462
    PStr<30> activityChange3;     // 51, 493
    // The three reserves have the same caption in the window; only their lines, 19 to 21, tell
    // them apart. They count as fields 52 to 54 and are part of the record's length, so they
    // cannot be dropped without changing the file's layout.
    PStr<30> reserve1;            // 52, 524
    PStr<30> reserve2;            // 53, 555
    PStr<30> reserve3;            // 54, 586
};
#pragma pack(pop)
// The ten texts have 3 + 1 + 6 + 6 + 3 + 13 + 3 + 10 + 3 + 3 = 51 characters, and each takes one
// byte more: 61.
ZIDO_RECORD_SIZE(tEldpPeriod, 61);
// 226 bytes stand before the rows, the rows take 3 * 61 = 183 and the fields after them 208,
// together 617.
ZIDO_RECORD_SIZE(tEldpRecord, 617);

// The number of fields of a sheet and the fields of its period rows: row k
// (0 to 2) has its ten fields from kEldpRowField[k] on, in the order of
// tEldpPeriod.
inline constexpr int kEldpFieldCount = 54;
// Sixteen fields stand before the rows, hence 17; the last row ends with field 46, just before
// hireDate. The numbers count from 1, so in kEldpRecordFields the first row begins at index 16.
inline constexpr int kEldpRowField[3] = {17, 27, 37};
inline constexpr int kEldpFieldsPerRow = 10;

// The 54 fields of a sheet with the captions and places of the edit window
// (a caption beginning with ">" offers a choice on Enter).
inline constexpr RecordField kEldpRecordFields[] = {
    {.offset = offsetof(tEldpRecord, personalNo), .caption = ">Os.č.: "_cpv, .mask = "P", .width = 5, .column = 1, .row = 1, .helpColumn = 1, .helpRow = 6, .helpText = "                              "},
    {.offset = offsetof(tEldpRecord, sheetType), .caption = ">Typ ELDP: ", .mask = "P", .width = 2, .column = 20, .row = 1},
    {.offset = offsetof(tEldpRecord, correctedSheetDate), .caption = "Opr.ELDP ze DDMMRRRR: ", .mask = "X", .width = 8, .column = 44, .row = 1, .dateDigits = 8},
    {.offset = offsetof(tEldpRecord, surname), .caption = "Příjm.: "_cpv, .mask = "x", .width = 20, .column = 1, .row = 2},
    {.offset = offsetof(tEldpRecord, firstName), .caption = "Jméno: "_cpv, .mask = "x", .width = 15, .column = 44, .row = 2},
    {.offset = offsetof(tEldpRecord, title), .caption = "Tit.: ", .mask = "X", .width = 10, .column = 70, .row = 2},
    {.offset = offsetof(tEldpRecord, birthDate), .caption = "Dat.nar.: ", .mask = "X", .width = 8, .column = 90, .row = 2, .dateDigits = 8},
    {.offset = offsetof(tEldpRecord, birthNo), .caption = "  Rod.č.: "_cpv, .mask = "x", .width = 10, .column = 90, .row = 1},
    {.offset = offsetof(tEldpRecord, street), .caption = " Ulice: ", .mask = "x", .width = 30, .column = 1, .row = 3},
    {.offset = offsetof(tEldpRecord, houseNo), .caption = "Č.d.: "_cpv, .mask = "X", .width = 10, .column = 45, .row = 3},
    {.offset = offsetof(tEldpRecord, birthSurname), .caption = " Rodné př.: "_cpv, .mask = "x", .width = 20, .column = 64, .row = 3},
    {.offset = offsetof(tEldpRecord, town), .caption = " Obec:  ", .mask = "X", .width = 30, .column = 1, .row = 4},
    {.offset = offsetof(tEldpRecord, postOffice), .caption = " Pošta: "_cpv, .mask = "X", .width = 5, .column = 43, .row = 4},
    {.offset = offsetof(tEldpRecord, postCode), .caption = " PSČ: "_cpv, .mask = "X", .width = 5, .column = 65, .row = 4},
    {.offset = offsetof(tEldpRecord, state), .caption = ">Stát:"_cpv, .mask = "X", .width = 2, .column = 90, .row = 4},
    {.offset = offsetof(tEldpRecord, birthPlace), .caption = "Místo nar.: "_cpv, .mask = "X", .width = 30, .column = 1, .row = 5},
    {.offset = offsetof(tEldpRecord, rows) + 0 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, activityCode), .caption = ">Kód"_cpv, .mask = "X", .width = 3, .column = 1, .row = 7},
    {.offset = offsetof(tEldpRecord, rows) + 0 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, smallScale), .caption = "MR ", .mask = "X", .width = 1, .column = 11, .row = 7},
    {.offset = offsetof(tEldpRecord, rows) + 0 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, periodFrom), .caption = "Od", .mask = "X", .width = 6, .column = 18, .row = 7},
    {.offset = offsetof(tEldpRecord, rows) + 0 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, periodTo), .caption = "Do", .mask = "X", .width = 6, .column = 30, .row = 7},
    {.offset = offsetof(tEldpRecord, rows) + 0 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, insuredDays), .caption = "Dny", .mask = "X", .width = 3, .column = 42, .row = 7},
    {.offset = offsetof(tEldpRecord, rows) + 0 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, excludedMonths), .caption = "", .mask = " ", .width = 13, .column = 52, .row = 7, .helpColumn = 52, .helpRow = 6, .helpText = "123456789012R (má-li být x např.v měsíci 3 a 5, pak zadejte :mezera,mezera,x,mezera,x)"_cpv},
    {.offset = offsetof(tEldpRecord, rows) + 0 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, excludedDays), .caption = "V.d.", .mask = "X", .width = 3, .column = 68, .row = 7},
    {.offset = offsetof(tEldpRecord, rows) + 0 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, assessmentBase), .caption = "V.z.", .mask = "X", .width = 10, .column = 79, .row = 7},
    {.offset = offsetof(tEldpRecord, rows) + 0 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, deductibleDays), .caption = "D.odeč."_cpv, .mask = "X", .width = 3, .column = 96, .row = 7},
    {.offset = offsetof(tEldpRecord, rows) + 0 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, unpaidLeaveDays), .caption = "D.nepl.volna", .mask = "X", .width = 3, .column = 91, .row = 8},
    {.offset = offsetof(tEldpRecord, rows) + 1 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, activityCode), .caption = ">Kód"_cpv, .mask = "X", .width = 3, .column = 1, .row = 9},
    {.offset = offsetof(tEldpRecord, rows) + 1 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, smallScale), .caption = "MR ", .mask = "X", .width = 1, .column = 11, .row = 9},
    {.offset = offsetof(tEldpRecord, rows) + 1 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, periodFrom), .caption = "Od", .mask = "X", .width = 6, .column = 18, .row = 9},
    {.offset = offsetof(tEldpRecord, rows) + 1 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, periodTo), .caption = "Do", .mask = "X", .width = 6, .column = 30, .row = 9},
    {.offset = offsetof(tEldpRecord, rows) + 1 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, insuredDays), .caption = "Dny", .mask = "X", .width = 3, .column = 42, .row = 9},
    {.offset = offsetof(tEldpRecord, rows) + 1 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, excludedMonths), .caption = "", .mask = " ", .width = 13, .column = 52, .row = 9},
    {.offset = offsetof(tEldpRecord, rows) + 1 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, excludedDays), .caption = "V.d.", .mask = "X", .width = 3, .column = 68, .row = 9},
    {.offset = offsetof(tEldpRecord, rows) + 1 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, assessmentBase), .caption = "V.z.", .mask = "X", .width = 10, .column = 79, .row = 9},
    {.offset = offsetof(tEldpRecord, rows) + 1 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, deductibleDays), .caption = "D.odeč."_cpv, .mask = "X", .width = 3, .column = 96, .row = 9},
    {.offset = offsetof(tEldpRecord, rows) + 1 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, unpaidLeaveDays), .caption = "D.nepl.volna", .mask = "X", .width = 3, .column = 91, .row = 10},
    {.offset = offsetof(tEldpRecord, rows) + 2 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, activityCode), .caption = ">Kód"_cpv, .mask = "X", .width = 3, .column = 1, .row = 11},
    {.offset = offsetof(tEldpRecord, rows) + 2 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, smallScale), .caption = "MR ", .mask = "X", .width = 1, .column = 11, .row = 11},
    {.offset = offsetof(tEldpRecord, rows) + 2 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, periodFrom), .caption = "Od", .mask = "X", .width = 6, .column = 18, .row = 11},
    {.offset = offsetof(tEldpRecord, rows) + 2 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, periodTo), .caption = "Do", .mask = "X", .width = 6, .column = 30, .row = 11},
    {.offset = offsetof(tEldpRecord, rows) + 2 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, insuredDays), .caption = "Dny", .mask = "X", .width = 3, .column = 42, .row = 11},
    {.offset = offsetof(tEldpRecord, rows) + 2 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, excludedMonths), .caption = "", .mask = " ", .width = 13, .column = 52, .row = 11},
    {.offset = offsetof(tEldpRecord, rows) + 2 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, excludedDays), .caption = "V.d.", .mask = "X", .width = 3, .column = 68, .row = 11},
    {.offset = offsetof(tEldpRecord, rows) + 2 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, assessmentBase), .caption = "V.z.", .mask = "X", .width = 10, .column = 79, .row = 11},
    {.offset = offsetof(tEldpRecord, rows) + 2 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, deductibleDays), .caption = "D.odeč."_cpv, .mask = "X", .width = 3, .column = 96, .row = 11},
    {.offset = offsetof(tEldpRecord, rows) + 2 * sizeof(tEldpPeriod) + offsetof(tEldpPeriod, unpaidLeaveDays), .caption = "D.nepl.volna", .mask = "X", .width = 3, .column = 91, .row = 12},
    {.offset = offsetof(tEldpRecord, hireDate), .caption = "Datum přijetí: "_cpv, .mask = "X", .width = 10, .column = 1, .row = 14, .dateDigits = 8},
    {.offset = offsetof(tEldpRecord, leaveDate), .caption = "Datum propuštění: "_cpv, .mask = "X", .width = 10, .column = 32, .row = 14, .dateDigits = 8},
    {.offset = offsetof(tEldpRecord, activityChange1), .caption = "1.změna druhu čin.: "_cpv, .mask = "X", .width = 30, .column = 2, .row = 15},
    {.offset = offsetof(tEldpRecord, activityChange2), .caption = "2.změna druhu čin.: "_cpv, .mask = "X", .width = 30, .column = 2, .row = 16},
    {.offset = offsetof(tEldpRecord, activityChange3), .caption = "3.změna druhu čin.: "_cpv, .mask = "X", .width = 30, .column = 2, .row = 17},
    {.offset = offsetof(tEldpRecord, reserve1), .caption = "Rezerva: ", .mask = "X", .width = 30, .column = 2, .row = 19},
    {.offset = offsetof(tEldpRecord, reserve2), .caption = "Rezerva: ", .mask = "X", .width = 30, .column = 2, .row = 20},
    {.offset = offsetof(tEldpRecord, reserve3), .caption = "Rezerva: ", .mask = "X", .width = 30, .column = 2, .row = 21},
};
// The table follows the order of the record: field n is entry n - 1. Offsets come from offsetof
// and move with the struct, but each width is a literal, so widening a text in the struct means
// changing its width here by hand. Code that addresses fields by number, as with kEldpRowField,
// depends on no entry being added, left out or moved.
ZIDO_RECORD_FIELDS(tEldpRecord, kEldpRecordFields);

// substr(0, 5) simply returns less for a shorter or empty name, so such names need no test of
// their own: "...." does not count as deleted, while ".....X" does.
inline bool SheetDeleted(const tEldpRecord& r) { return r.firstName.view().substr(0, 5) == kDeletedSheetMark; }

}  // namespace zido
