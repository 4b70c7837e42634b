// The notices of start, end and change of employment for the district
// social-security office ("mzsocp2026.dta", one notice per employee) and
// the employees' addenda of the unified monthly report ("PrDod.DTA"), whose
// values the registrations made from the notices take over.
//
// Every field of a notice is text; dates are 'DDMMYYYY', the four periods
// of pension insurance a date followed by two blanks. A notice whose first
// name begins with "....." is deleted and leaves the file at the next sort.
#pragma once

#include <cstddef>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

// The year is part of the literal, unlike the sheet files, whose names EldpSheetFileOf builds.
// Code that uses this constant opens the same file whatever year is being processed.
inline constexpr std::string_view kEmploymentNoticeFile = "mzsocp2026.dta";
// Holds tEmployeeAddendum records, a layout of its own; the personal number is the key that both
// record types carry in the same width.
inline constexpr std::string_view kEmployeeAddendumFile = "PrDod.DTA";
// What the first name of a deleted notice begins with.
inline constexpr std::string_view kDeletedNoticeMark = ".....";

#pragma pack(push, 1)
// A notice as it lies in the file, with no gaps between the fields. Beside each field stand its
// number, counted from 1, and its byte offset, counted from 0. The offset grows by the length of
// the text plus one: changeDate at 9 has eight characters, so surname begins at 9 + 8 + 1 = 18. A
// field inserted, widened or moved shifts the offsets after it, and notices already written would
// be read with wrong boundaries.
struct tEmploymentNotice {
    // With one notice per employee this identifies the record, so a second notice for the same
    // person has to replace the first one rather than stand beside it.
    PStr<5> personalNo;  // 1, 0
    // A code chosen through the look-up of the window. In its caption blanks stand before the ">",
    // so the mark is not the first character there.
    PStr<2> action;  // 2, 6
    // Captioned as the date for a correction or a change; the start and the end of the employment
    // have dates of their own, startDate and endDate.
    PStr<8> changeDate;  // 3, 9
    // Fifty characters, against twenty in tEldpRecord: a surname carried from a notice to a sheet
    // may not fit.
    PStr<50> surname;  // 4, 18
    // Also carries the deletion mark, so test the first five characters against kDeletedNoticeMark
    // before using the text as a name. As with the surname, the sheet has less room: fifteen
    // characters against fifty.
    PStr<50> firstName;  // 5, 69
    // Three times as long as the title of a sheet, which ends at ten characters.
    PStr<30> title;  // 6, 120
    // The day comes first, so text order is not date order: "31122025" sorts after "01012026"
    // although it is the earlier day.
    PStr<8> birthDate;  // 7, 151
    PStr<1> sex;  // 8, 160
    // Ten characters, as in tEldpRecord, so the number can pass between the two records uncut; the
    // slash has no room in either.
    PStr<10> birthNo;  // 9, 162
    PStr<50> birthSurname;  // 10, 173
    PStr<50> birthPlace;  // 11, 224
    // One text for all the earlier surnames together; this header fixes no separator between them.
    PStr<100> earlierSurnames;  // 12, 275
    // The first of five state codes in the notice, each two characters long. They answer different
    // questions (citizenship, residence, place of work, contact address, foreign insurer), so one
    // must not stand in for another.
    PStr<2> citizenship;  // 13, 376
    // Begins the first of four address blocks. Their parts have equal widths, which lets a value
    // be copied from one block to another uncut, but the blocks are not alike in shape: the Czech
    // address has no state, and the foreign insurer's has a state but no post office.
    PStr<50> street;  // 14, 379
    // The addendum keeps an orientation number for the permanent residence in a value of its own,
    // values[2] (10079).
    PStr<12> houseNo;  // 15, 430
    PStr<50> town;  // 16, 443
    // Eleven characters, where a sheet has five, leave room for longer foreign codes; a code taken
    // from here to a sheet has to fit its five.
    PStr<11> postCode;  // 17, 494
    PStr<5> postOffice;  // 18, 506
    PStr<2> state;  // 19, 512
    // The addendum has its own start date, values[34] (10227). That one is flagged isoDate in its
    // table, which no date of a notice is, so the two texts should not be compared or copied
    // without converting them.
    PStr<8> startDate;  // 20, 515
    // The rule that "00000000" means still employed belongs to leaveDate of a sheet; this header
    // states none for the notice.
    PStr<8> endDate;  // 21, 524
    // One character, while a sheet's activityCode has three: the two are different codes and
    // cannot be copied into each other.
    PStr<1> activity;  // 22, 533
    // The state where the work is done, as its caption says, not the one where the employee lives.
    PStr<2> workState;  // 23, 535
    // The address in the Czech Republic. The addendum's caption for 10512 tells when it applies:
    // when the permanent residence is outside the country. The block has no state field because
    // the state is given.
    PStr<50> czStreet;  // 24, 538
    // The matching orientation number is in the addendum as values[6] (10515).
    PStr<12> czHouseNo;  // 25, 589
    PStr<50> czTown;  // 26, 602
    PStr<11> czPostCode;  // 27, 653
    PStr<5> czPostOffice;  // 28, 665
    // The contact address has the same six parts as the residence at field 14, including a state.
    // It is stored in full, so a change of the residence does not reach it.
    PStr<50> contactStreet;  // 29, 671
    // The matching orientation number is in the addendum as values[4] (10508).
    PStr<12> contactHouseNo;  // 30, 722
    PStr<50> contactTown;  // 31, 735
    PStr<11> contactPostCode;  // 32, 786
    PStr<5> contactPostOffice;  // 33, 798
    PStr<2> contactState;  // 34, 804
    // Ten characters are the full length of a variable symbol. Keep it as text: turned into a
    // number and back, it would lose leading zeros.
    PStr<10> newVarSymbol;  // 35, 807
    // "A" or "N", the same two letters as smallScale in a sheet's period row.
    PStr<1> smallScope;  // 36, 818
    // A code from a look-up; the window shows it on one line with pensionSince, the date from
    // which the pension is drawn.
    PStr<1> pensionKind;  // 37, 820
    PStr<8> pensionSince;  // 38, 822
    // Opens the group on the foreign insurer, fields 39 to 46: this code, then name, address and
    // insurance number.
    PStr<1> foreignInsCode;  // 39, 831
    // One of the four longest texts of the notice, with a hundred characters, like the earlier
    // surnames and the two sickness-insurance bodies.
    PStr<100> foreignInsName;  // 40, 833
    PStr<50> foreignInsStreet;  // 41, 934
    // The insurer's orientation number is in the addendum as values[18] (10096).
    PStr<12> foreignInsHouseNo;  // 42, 985
    PStr<50> foreignInsTown;  // 43, 998
    PStr<11> foreignInsPostCode;  // 44, 1049
    // Stands on the same window line as the town and the postal code, with the look-up mark in its
    // caption.
    PStr<2> foreignInsState;  // 45, 1061
    // Text, because insurance numbers given abroad may contain letters; do not read it as a
    // number.
    PStr<25> foreignInsNumber;  // 46, 1064
    // Three characters, the length of a Czech health insurer's code. The addendum also has a value
    // for such a code, values[20] (10102), which its window hides.
    PStr<3> healthInsurerCode;  // 47, 1090
    // Present before former: the two bodies have the same length, so swapping them would change
    // neither the record's size nor any offset and would show only in the contents.
    PStr<100> presentSicknessBody;  // 48, 1094
    PStr<100> formerSicknessBody;  // 49, 1195
    // The caption lists the codes: 1 death, 2 pension, 3 selected employee.
    PStr<1> dataNotGivenReason;  // 50, 1296
    // By its caption 1 is an employment relationship and 2 a service relationship.
    PStr<1> employmentKind;  // 51, 1298
    // The caption asks for the average net income without the tax bonus. It is text of up to ten
    // characters and needs converting before any arithmetic; this header fixes no decimal
    // separator.
    PStr<10> averageNetIncome;  // 52, 1300
    // Whether severance is due, "A" or "N". Payment has its own answer in severancePaid, so
    // severance that is due but not yet paid can be told as "A" and "N".
    PStr<1> severanceDue;  // 53, 1311
    PStr<1> severancePaid;  // 54, 1313
    // A multiple of monthly earnings, not an amount of money.
    PStr<3> severanceMonths;  // 55, 1315
    // A code from a look-up, three characters long; dataNotGivenReason is a separate code and does
    // not replace it.
    PStr<3> endReason;  // 56, 1319
    // Eight digits and two blanks fill the ten characters, so "01012026  " is not equal to a
    // startDate of "01012026": cut it to eight before comparing. The periods are separate members,
    // not an array. A from-to pair takes 22 bytes, so period k (1 to 4) begins at 1323 + 22 * (k -
    // 1), the third at 1367.
    PStr<10> period1From;  // 57, 1323
    PStr<10> period1To;  // 58, 1334
    PStr<10> period2From;  // 59, 1345
    PStr<10> period2To;  // 60, 1356
    PStr<10> period3From;  // 61, 1367
    PStr<10> period3To;  // 62, 1378
    // The last period; a notice has no room for a fifth.
    PStr<10> period4From;  // 63, 1389
    PStr<10> period4To;  // 64, 1400
    // Its caption names element 10091, the same identifier as the addendum's values[17]. That
    // value is hidden in the addendum's window, so this is the one of the two that the user sees.
    // It has six characters against thirty there.
    PStr<6> education;  // 65, 1411
};

// The employee's values of the unified report that the payroll does not
// keep elsewhere: sixty texts, each under the element identifier with which
// its caption begins.
struct tEmployeeAddendum {
    // The same five characters as in the notice, and the field to match the two records by.
    PStr<5> personalNo;
    // One text of thirty characters, while the notice has fifty for the surname and fifty for the
    // first name. A long name may be shortened here, so do not match employees by it.
    PStr<30> name;
    // values[i] is field i + 3 and begins at byte 37 + 31 * i: values[17] is field 20 at 564. The
    // place in the array is fixed by the edit table, not by the identifier, because the
    // identifiers are neither consecutive nor ascending: 10523 is values[10] and 10522 is
    // values[11]. To find an element, look its identifier up among the captions and take the index
    // from there.
    PStr<30> values[60];
};
#pragma pack(pop)
// The last field begins at 1411 and takes 6 + 1 bytes, which gives 1418; the 65 texts have 1353
// characters and one further byte each.
ZIDO_RECORD_SIZE(tEmploymentNotice, 1418);
// 6 bytes for the number, 31 for the name and 60 * 31 = 1860 for the values make 1897.
ZIDO_RECORD_SIZE(tEmployeeAddendum, 1897);

// The 65 fields of a notice with the captions and places of the edit
// window (a caption beginning with ">" offers a look-up on Enter). Field 48
// holds the present sickness-insurance body and field 49 the former one,
// as the form, the transcript and the report's elements have them.
inline constexpr RecordField kEmploymentNoticeFields[] = {
    {.offset = offsetof(tEmploymentNotice, personalNo), .caption = ">Os.č.         "_cpv, .mask = "P", .width = 5, .column = 0, .row = 1},
    {.offset = offsetof(tEmploymentNotice, action), .caption = "    >Akce  ", .mask = "X", .width = 2, .column = 26, .row = 1},
    {.offset = offsetof(tEmploymentNotice, changeDate), .caption = "Opr./změna ze DDMMRRRR "_cpv, .mask = "X", .width = 8, .column = 46, .row = 1, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, surname), .caption = "     Příjmení  "_cpv, .mask = "X", .width = 50, .column = 0, .row = 2},
    {.offset = offsetof(tEmploymentNotice, firstName), .caption = "Jméno          "_cpv, .mask = "X", .width = 50, .column = 0, .row = 3},
    {.offset = offsetof(tEmploymentNotice, title), .caption = "Tit. ", .mask = "X", .width = 30, .column = 69, .row = 3},
    {.offset = offsetof(tEmploymentNotice, birthDate), .caption = "Datum narození "_cpv, .mask = "X", .width = 8, .column = 0, .row = 4, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, sex), .caption = ">Muž,žena  "_cpv, .mask = "X", .width = 1, .column = 26, .row = 4},
    {.offset = offsetof(tEmploymentNotice, birthNo), .caption = "Rod.č. "_cpv, .mask = "X", .width = 10, .column = 67, .row = 4},
    {.offset = offsetof(tEmploymentNotice, birthSurname), .caption = "Rodné příjmení "_cpv, .mask = "X", .width = 50, .column = 0, .row = 5},
    {.offset = offsetof(tEmploymentNotice, birthPlace), .caption = "Místo narození "_cpv, .mask = "X", .width = 50, .column = 0, .row = 6},
    {.offset = offsetof(tEmploymentNotice, earlierSurnames), .caption = "Dřívější příj. "_cpv, .mask = "X", .width = 100, .column = 0, .row = 7},
    {.offset = offsetof(tEmploymentNotice, citizenship), .caption = ">Stát.občanst. "_cpv, .mask = "X", .width = 2, .column = 0, .row = 8},
    {.offset = offsetof(tEmploymentNotice, street), .caption = "Ulice          ", .mask = "X", .width = 50, .column = 0, .row = 9},
    {.offset = offsetof(tEmploymentNotice, houseNo), .caption = "Č.d. "_cpv, .mask = "X", .width = 12, .column = 69, .row = 9},
    {.offset = offsetof(tEmploymentNotice, town), .caption = "Obec           ", .mask = "X", .width = 50, .column = 0, .row = 10},
    {.offset = offsetof(tEmploymentNotice, postCode), .caption = "PSČ  "_cpv, .mask = "X", .width = 11, .column = 69, .row = 10},
    {.offset = offsetof(tEmploymentNotice, postOffice), .caption = "Pošta          "_cpv, .mask = "X", .width = 5, .column = 0, .row = 11},
    {.offset = offsetof(tEmploymentNotice, state), .caption = ">Stát"_cpv, .mask = "X", .width = 2, .column = 69, .row = 11},
    {.offset = offsetof(tEmploymentNotice, startDate), .caption = "Datum nástupu  "_cpv, .mask = "X", .width = 8, .column = 0, .row = 12, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, endDate), .caption = "Datum prop.", .mask = "X", .width = 8, .column = 26, .row = 12, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, activity), .caption = ">Druh čin.     "_cpv, .mask = "X", .width = 1, .column = 0, .row = 13},
    {.offset = offsetof(tEmploymentNotice, workState), .caption = ">Stát výk.práce "_cpv, .mask = "X", .width = 2, .column = 26, .row = 13},
    {.offset = offsetof(tEmploymentNotice, czStreet), .caption = "ČR-Ulice       "_cpv, .mask = "X", .width = 50, .column = 0, .row = 14},
    {.offset = offsetof(tEmploymentNotice, czHouseNo), .caption = "Č.d. "_cpv, .mask = "X", .width = 12, .column = 69, .row = 14},
    {.offset = offsetof(tEmploymentNotice, czTown), .caption = "ČR-Obec        "_cpv, .mask = "X", .width = 50, .column = 0, .row = 15},
    {.offset = offsetof(tEmploymentNotice, czPostCode), .caption = "PSČ  "_cpv, .mask = "X", .width = 11, .column = 69, .row = 15},
    {.offset = offsetof(tEmploymentNotice, czPostOffice), .caption = "Pošta          "_cpv, .mask = "X", .width = 5, .column = 0, .row = 16},
    {.offset = offsetof(tEmploymentNotice, contactStreet), .caption = "Kont.adr.-Ulice", .mask = "X", .width = 50, .column = 0, .row = 17},
    {.offset = offsetof(tEmploymentNotice, contactHouseNo), .caption = "Č.d. "_cpv, .mask = "X", .width = 12, .column = 69, .row = 17},
    {.offset = offsetof(tEmploymentNotice, contactTown), .caption = "Obec           ", .mask = "X", .width = 50, .column = 0, .row = 18},
    {.offset = offsetof(tEmploymentNotice, contactPostCode), .caption = "PSČ  "_cpv, .mask = "X", .width = 11, .column = 69, .row = 18},
    {.offset = offsetof(tEmploymentNotice, contactPostOffice), .caption = "Pošta          "_cpv, .mask = "X", .width = 5, .column = 0, .row = 19},
    {.offset = offsetof(tEmploymentNotice, contactState), .caption = ">Stát          "_cpv, .mask = "X", .width = 2, .column = 26, .row = 19},
    {.offset = offsetof(tEmploymentNotice, newVarSymbol), .caption = "Variab.s.nový  "_cpv, .mask = "X", .width = 10, .column = 0, .row = 20},
    {.offset = offsetof(tEmploymentNotice, smallScope), .caption = "Malý pr.p.(A,N)"_cpv, .mask = "X", .width = 1, .column = 0, .row = 21},
    {.offset = offsetof(tEmploymentNotice, pensionKind), .caption = ">Druh důchodu  "_cpv, .mask = "X", .width = 1, .column = 0, .row = 22},
    {.offset = offsetof(tEmploymentNotice, pensionSince), .caption = "Důchod pobírán od DDMMRRRR"_cpv, .mask = "X", .width = 8, .column = 26, .row = 22, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, foreignInsCode), .caption = ">Kód cizoz.p.  "_cpv, .mask = "X", .width = 1, .column = 0, .row = 23},
    {.offset = offsetof(tEmploymentNotice, foreignInsName), .caption = "Název cizoz.p. "_cpv, .mask = "X", .width = 100, .column = 0, .row = 24},
    {.offset = offsetof(tEmploymentNotice, foreignInsStreet), .caption = "Ulice p.c.p.   ", .mask = "X", .width = 50, .column = 0, .row = 25},
    {.offset = offsetof(tEmploymentNotice, foreignInsHouseNo), .caption = "Č.d. "_cpv, .mask = "X", .width = 12, .column = 69, .row = 25},
    {.offset = offsetof(tEmploymentNotice, foreignInsTown), .caption = "Obec p.c.p.    ", .mask = "X", .width = 50, .column = 0, .row = 26},
    {.offset = offsetof(tEmploymentNotice, foreignInsPostCode), .caption = "PSČ  "_cpv, .mask = "X", .width = 11, .column = 69, .row = 26},
    {.offset = offsetof(tEmploymentNotice, foreignInsState), .caption = ">Stát "_cpv, .mask = "X", .width = 2, .column = 94, .row = 26},
    {.offset = offsetof(tEmploymentNotice, foreignInsNumber), .caption = "Č.cizoz.poj.   "_cpv, .mask = "X", .width = 25, .column = 0, .row = 27},
    {.offset = offsetof(tEmploymentNotice, healthInsurerCode), .caption = "Zdrav.poj.-kód "_cpv, .mask = "X", .width = 3, .column = 0, .row = 28},
    {.offset = offsetof(tEmploymentNotice, presentSicknessBody), .caption = "Náz.souč.org.nem.poj."_cpv, .mask = "X", .width = 100, .column = 0, .row = 29},
    {.offset = offsetof(tEmploymentNotice, formerSicknessBody), .caption = "Náz.min.org.nem.poj. "_cpv, .mask = "X", .width = 100, .column = 0, .row = 30},
    {.offset = offsetof(tEmploymentNotice, dataNotGivenReason), .caption = "Důvod neposkyt.údajů(1-úmrtí,2-důchod,3-vybr.zam.)"_cpv, .mask = "X", .width = 1, .column = 0, .row = 31},
    {.offset = offsetof(tEmploymentNotice, employmentKind), .caption = "Druh zam.1-prac.poměr, 2-služební pom."_cpv, .mask = "X", .width = 1, .column = 0, .row = 32},
    {.offset = offsetof(tEmploymentNotice, averageNetIncome), .caption = "Průměrný čistý příjem bez daňového bonusu"_cpv, .mask = "X", .width = 10, .column = 0, .row = 33},
    {.offset = offsetof(tEmploymentNotice, severanceDue), .caption = "Odstupné (odchodné)-A,N"_cpv, .mask = "X", .width = 1, .column = 0, .row = 34},
    {.offset = offsetof(tEmploymentNotice, severancePaid), .caption = "Odstupné (odchodné) vyplaceno-A,N"_cpv, .mask = "X", .width = 1, .column = 27, .row = 34},
    {.offset = offsetof(tEmploymentNotice, severanceMonths), .caption = "Odstupné (odchodné) násobek měsíců"_cpv, .mask = "X", .width = 3, .column = 0, .row = 35},
    {.offset = offsetof(tEmploymentNotice, endReason), .caption = ">Důvod ukončení prac.(služ.)poměru"_cpv, .mask = "X", .width = 3, .column = 0, .row = 36},
    {.offset = offsetof(tEmploymentNotice, period1From), .caption = "Důchod.poj.od ddmmrrr"_cpv, .mask = "X", .width = 10, .column = 0, .row = 37, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, period1To), .caption = "do ddmmrrr", .mask = "X", .width = 10, .column = 31, .row = 37, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, period2From), .caption = "Důchod.poj.od ddmmrrr"_cpv, .mask = "X", .width = 10, .column = 0, .row = 38, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, period2To), .caption = "do ddmmrrr", .mask = "X", .width = 10, .column = 31, .row = 38, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, period3From), .caption = "Důchod.poj.od ddmmrrr"_cpv, .mask = "X", .width = 10, .column = 0, .row = 39, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, period3To), .caption = "do ddmmrrr", .mask = "X", .width = 10, .column = 31, .row = 39, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, period4From), .caption = "Důchod.poj.od ddmmrrr"_cpv, .mask = "X", .width = 10, .column = 0, .row = 40, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, period4To), .caption = "do ddmmrrr", .mask = "X", .width = 10, .column = 31, .row = 40, .dateDigits = 8},
    {.offset = offsetof(tEmploymentNotice, education), .caption = "Nejvyšší dosažené vzdělání pro ID10091"_cpv, .mask = "X", .width = 6, .column = 0, .row = 41},
};
// Entry n - 1 describes field n, in the order of the record. Offsets follow the struct by
// themselves, but widths, lines and columns are literals: a text widened in the struct needs its
// width changed here, and perhaps the columns of its neighbours on the line. Thirteen fields have
// dateDigits 8; the eight period dates among them keep a width of 10 for their two blanks.
ZIDO_RECORD_FIELDS(tEmploymentNotice, kEmploymentNoticeFields);

// The fields of an addendum with the captions and places of its edit
// window: the personal number, the name, then the values (fields 3 to 62),
// each caption beginning with the element identifier the value holds; a ">"
// after it (or in front of the personal number's) offers a look-up on
// Enter. Fields 20 and 23 are kept but not shown. A caption holds at most
// 50 characters, as every field's label: field 8's ends "adr.mí".
inline constexpr RecordField kEmployeeAddendumFields[] = {
    {.offset = offsetof(tEmployeeAddendum, personalNo), .caption = "> Osc ", .mask = "P", .width = 5, .column = 2, .row = 1},
    {.offset = offsetof(tEmployeeAddendum, name), .caption = "Jméno "_cpv, .mask = "X", .width = 30, .column = 2, .row = 2},
    {.offset = offsetof(tEmployeeAddendum, values) + 0 * 31, .caption = "10502 Pracovněprávní vztah         "_cpv, .mask = "X", .width = 30, .column = 2, .row = 3},
    {.offset = offsetof(tEmployeeAddendum, values) + 1 * 31, .caption = "10076>TRVALÝ POBYT Kód adr.místa   "_cpv, .mask = "X", .width = 30, .column = 2, .row = 4},
    {.offset = offsetof(tEmployeeAddendum, values) + 2 * 31, .caption = "10079    Číslo orientační          "_cpv, .mask = "X", .width = 30, .column = 2, .row = 5},
    {.offset = offsetof(tEmployeeAddendum, values) + 3 * 31, .caption = "10505>KONTAKT.ADRESA Kód adr.místa "_cpv, .mask = "X", .width = 30, .column = 2, .row = 6},
    {.offset = offsetof(tEmployeeAddendum, values) + 4 * 31, .caption = "10508    Číslo orientační          "_cpv, .mask = "X", .width = 30, .column = 2, .row = 7},
    {.offset = offsetof(tEmployeeAddendum, values) + 5 * 31, .caption = "10512>ADR.V ČR, je-li trv.pobyt mimo ČR Kód adr.mí"_cpv, .mask = "X", .width = 30, .column = 2, .row = 8},
    {.offset = offsetof(tEmployeeAddendum, values) + 6 * 31, .caption = "10515   Číslo orientační           "_cpv, .mask = "X", .width = 30, .column = 2, .row = 9},
    {.offset = offsetof(tEmployeeAddendum, values) + 7 * 31, .caption = "10519 ADR BYDL.VE STÁTĚ REZ.  Ulice"_cpv, .mask = "X", .width = 30, .column = 2, .row = 10},
    {.offset = offsetof(tEmployeeAddendum, values) + 8 * 31, .caption = "10520   Číslo popisné              "_cpv, .mask = "X", .width = 30, .column = 2, .row = 11},
    {.offset = offsetof(tEmployeeAddendum, values) + 9 * 31, .caption = "10521   Číslo orientační           "_cpv, .mask = "X", .width = 30, .column = 2, .row = 12},
    {.offset = offsetof(tEmployeeAddendum, values) + 10 * 31, .caption = "10523   Obec                       ", .mask = "X", .width = 30, .column = 2, .row = 13},
    {.offset = offsetof(tEmployeeAddendum, values) + 11 * 31, .caption = "10522   PSČ                        "_cpv, .mask = "X", .width = 30, .column = 2, .row = 14},
    {.offset = offsetof(tEmployeeAddendum, values) + 12 * 31, .caption = "10524  >Stát                       "_cpv, .mask = "X", .width = 30, .column = 2, .row = 15},
    {.offset = offsetof(tEmployeeAddendum, values) + 13 * 31, .caption = "10086 Zdrav.omezení přizn.od       "_cpv, .mask = "X", .width = 30, .column = 2, .row = 16, .dateDigits = 8, .isoDate = true},
    {.offset = offsetof(tEmployeeAddendum, values) + 14 * 31, .caption = "10087 Zdrav.omezení přizn.do       "_cpv, .mask = "X", .width = 30, .column = 2, .row = 17, .dateDigits = 8, .isoDate = true},
    {.offset = offsetof(tEmployeeAddendum, values) + 15 * 31, .caption = "10090 Držitel karty ZTP/P          "_cpv, .mask = "X", .width = 30, .column = 2, .row = 18},
    {.offset = offsetof(tEmployeeAddendum, values) + 16 * 31, .caption = "10085 Typ zdravotního omezení      "_cpv, .mask = "X", .width = 30, .column = 2, .row = 19},
    {.offset = offsetof(tEmployeeAddendum, values) + 17 * 31, .caption = "10091 Nejvyš.dosaž.vzděl.dle KKOV  "_cpv, .mask = "X", .width = 30, .column = 2, .row = 20, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployeeAddendum, values) + 18 * 31, .caption = "10096 CIZOZEMSKÝ NOSIT.POJIŠ. Čís.orient."_cpv, .mask = "X", .width = 30, .column = 2, .row = 21},
    {.offset = offsetof(tEmployeeAddendum, values) + 19 * 31, .caption = "10101    Sektor (účel pojiš.       "_cpv, .mask = "X", .width = 30, .column = 2, .row = 22},
    {.offset = offsetof(tEmployeeAddendum, values) + 20 * 31, .caption = "10102 Kód zdrav.poj.               "_cpv, .mask = "X", .width = 30, .column = 2, .row = 23, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployeeAddendum, values) + 21 * 31, .caption = "10414 ZAM.BEZ STÁT.OBČ.ČR Volný příst.na trh práce"_cpv, .mask = "X", .width = 30, .column = 2, .row = 24},
    {.offset = offsetof(tEmployeeAddendum, values) + 22 * 31, .caption = "10105    Důvod pro volný pří       "_cpv, .mask = "X", .width = 30, .column = 2, .row = 25},
    {.offset = offsetof(tEmployeeAddendum, values) + 23 * 31, .caption = "10106    Druh pracovního oprávnění "_cpv, .mask = "X", .width = 30, .column = 2, .row = 26},
    {.offset = offsetof(tEmployeeAddendum, values) + 24 * 31, .caption = "10107    Vydala Krajská pob.ÚP ČR  "_cpv, .mask = "X", .width = 30, .column = 2, .row = 27},
    {.offset = offsetof(tEmployeeAddendum, values) + 25 * 31, .caption = "10108    Identif.prac.oprávnění    "_cpv, .mask = "X", .width = 30, .column = 2, .row = 28},
    {.offset = offsetof(tEmployeeAddendum, values) + 26 * 31, .caption = "10109    Trvání oprávnění od       "_cpv, .mask = "X", .width = 30, .column = 2, .row = 29, .dateDigits = 8, .isoDate = true},
    {.offset = offsetof(tEmployeeAddendum, values) + 27 * 31, .caption = "10110    Trvání oprávnění do       "_cpv, .mask = "X", .width = 30, .column = 2, .row = 30, .dateDigits = 8, .isoDate = true},
    {.offset = offsetof(tEmployeeAddendum, values) + 28 * 31, .caption = "10526    Předpokl./á místo výk.práce"_cpv, .mask = "X", .width = 30, .column = 2, .row = 31},
    {.offset = offsetof(tEmployeeAddendum, values) + 29 * 31, .caption = "10248    Vzděl.požad.pro výk.profese"_cpv, .mask = "X", .width = 30, .column = 2, .row = 32},
    {.offset = offsetof(tEmployeeAddendum, values) + 30 * 31, .caption = "10427>  Přísl.k cizím práv.předp. "_cpv, .mask = "X", .width = 30, .column = 2, .row = 33},
    {.offset = offsetof(tEmployeeAddendum, values) + 31 * 31, .caption = "10428>   Kód státu                 "_cpv, .mask = "X", .width = 30, .column = 2, .row = 34},
    {.offset = offsetof(tEmployeeAddendum, values) + 32 * 31, .caption = "10115>STAROBNÍ DŮCHOD  Poživ.předč.star.důch."_cpv, .mask = "X", .width = 30, .column = 2, .row = 35},
    {.offset = offsetof(tEmployeeAddendum, values) + 33 * 31, .caption = "10504>   Poživ.star.důch.se sníž.důch.věkem"_cpv, .mask = "X", .width = 30, .column = 2, .row = 36},
    {.offset = offsetof(tEmployeeAddendum, values) + 34 * 31, .caption = "10227 NÁSTUP DO ZAM. Vznik zaměstnání"_cpv, .mask = "X", .width = 30, .column = 2, .row = 37, .dateDigits = 8, .isoDate = true},
    {.offset = offsetof(tEmployeeAddendum, values) + 35 * 31, .caption = "10527 MÍSTO VÝKONU PRÁCE ze smlouvy"_cpv, .mask = "X", .width = 30, .column = 2, .row = 38},
    {.offset = offsetof(tEmployeeAddendum, values) + 36 * 31, .caption = "10528    >Název obce               "_cpv, .mask = "X", .width = 30, .column = 2, .row = 39},
    {.offset = offsetof(tEmployeeAddendum, values) + 37 * 31, .caption = "10529     Kód obce                 "_cpv, .mask = "X", .width = 30, .column = 2, .row = 40},
    {.offset = offsetof(tEmployeeAddendum, values) + 38 * 31, .caption = "10234>Profese                      ", .mask = "X", .width = 30, .column = 71, .row = 3},
    {.offset = offsetof(tEmployeeAddendum, values) + 39 * 31, .caption = "10235 Název pozice                 "_cpv, .mask = "X", .width = 30, .column = 71, .row = 4},
    {.offset = offsetof(tEmployeeAddendum, values) + 40 * 31, .caption = "10238 Vedoucí zaměstnanec          "_cpv, .mask = "X", .width = 30, .column = 71, .row = 5},
    {.offset = offsetof(tEmployeeAddendum, values) + 41 * 31, .caption = "10249>Postavení v zaměstn          "_cpv, .mask = "X", .width = 30, .column = 71, .row = 6},
    {.offset = offsetof(tEmployeeAddendum, values) + 42 * 31, .caption = "10255>Pracovní režim               "_cpv, .mask = "X", .width = 30, .column = 71, .row = 7},
    {.offset = offsetof(tEmployeeAddendum, values) + 43 * 31, .caption = "10407>Nepřetržitý provoz           "_cpv, .mask = "X", .width = 30, .column = 71, .row = 9},
    {.offset = offsetof(tEmployeeAddendum, values) + 44 * 31, .caption = "10258 Práce probíhá převážně       "_cpv, .mask = "X", .width = 30, .column = 71, .row = 11},
    {.offset = offsetof(tEmployeeAddendum, values) + 45 * 31, .caption = "10061 DAŇ.IDENT.VE STÁTĚ REZID. Typ daň.ident."_cpv, .mask = "X", .width = 30, .column = 71, .row = 12},
    {.offset = offsetof(tEmployeeAddendum, values) + 46 * 31, .caption = "10062    Daňový identifikátor      "_cpv, .mask = "X", .width = 30, .column = 71, .row = 13},
    {.offset = offsetof(tEmployeeAddendum, values) + 47 * 31, .caption = "10068    >Kód státu rezidenství    "_cpv, .mask = "X", .width = 30, .column = 71, .row = 14},
    {.offset = offsetof(tEmployeeAddendum, values) + 48 * 31, .caption = "10459    Platn.zm.kódu stát.rez.od "_cpv, .mask = "X", .width = 30, .column = 71, .row = 15, .dateDigits = 8, .isoDate = true},
    {.offset = offsetof(tEmployeeAddendum, values) + 49 * 31, .caption = "10069 PROKÁZÁNÍ TOTOŽNOSTI Typ dokl."_cpv, .mask = "X", .width = 30, .column = 71, .row = 16},
    {.offset = offsetof(tEmployeeAddendum, values) + 50 * 31, .caption = "10070    Číslo dokladu             "_cpv, .mask = "X", .width = 30, .column = 71, .row = 17},
    {.offset = offsetof(tEmployeeAddendum, values) + 51 * 31, .caption = "10071    Orgán,který vydal dokl.v zahr."_cpv, .mask = "X", .width = 30, .column = 71, .row = 18},
    {.offset = offsetof(tEmployeeAddendum, values) + 52 * 31, .caption = "10072    >Kód st.,který vydal dokl."_cpv, .mask = "X", .width = 30, .column = 71, .row = 19},
    {.offset = offsetof(tEmployeeAddendum, values) + 53 * 31, .caption = "10411 ÚDAJE ZAMÉSTNAVAT.Fin.úřad   "_cpv, .mask = "X", .width = 30, .column = 71, .row = 20},
    {.offset = offsetof(tEmployeeAddendum, values) + 54 * 31, .caption = "10412>   Územní pracoviště FÚ      "_cpv, .mask = "X", .width = 30, .column = 71, .row = 22},
    {.offset = offsetof(tEmployeeAddendum, values) + 55 * 31, .caption = "10123    VČP (vlastní číslo plátce)"_cpv, .mask = "X", .width = 30, .column = 71, .row = 23},
    {.offset = offsetof(tEmployeeAddendum, values) + 56 * 31, .caption = "10140    ID datové schránky        "_cpv, .mask = "X", .width = 30, .column = 71, .row = 25},
    {.offset = offsetof(tEmployeeAddendum, values) + 57 * 31, .caption = "10210    Agentura práce            "_cpv, .mask = "X", .width = 30, .column = 71, .row = 26},
    {.offset = offsetof(tEmployeeAddendum, values) + 58 * 31, .caption = "10211    Písemná doh.-chráněný trh práce"_cpv, .mask = "X", .width = 30, .column = 71, .row = 27},
    {.offset = offsetof(tEmployeeAddendum, values) + 59 * 31, .caption = "10212    Integrační sociální podnik"_cpv, .mask = "X", .width = 30, .column = 71, .row = 28},
};
// The step of 31 is written out in each entry: it is the size of one PStr<30>, so another length
// for the values means changing all sixty offsets and widths. The two hidden fields keep their
// entries, because without them the later fields would move up and lose their numbers. values[0]
// to values[37] form the left column of the window, and values[38] starts the right one at column
// 71. Six values are dates flagged isoDate. The first five characters of a value's caption are its
// identifier; the ">" may follow only after blanks, as in 10524.
ZIDO_RECORD_FIELDS(tEmployeeAddendum, kEmployeeAddendumFields);

}  // namespace zido
