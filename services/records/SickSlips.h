// The sick-leave slips of the three rule generations, one record a slip:
// "mznl.dta" up to 2007 (tSickSlip2007), "mznl2008.dta" for 2008 and the
// transition into 2009 (tSickSlip2008), "mznl2009.dta" from 2009
// (tSickSlip2009). Gross wages writes correction slips into the files of
// 2008 and 2009, the slip editors keep them, the listings and overviews read
// them.
//
// A slip whose kind is "....." is deleted; it and a slip with a blank
// personal number are dropped when the file is next sorted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

inline constexpr std::string_view kSlip2007File = "mznl.dta";
inline constexpr std::string_view kSlip2008File = "mznl2008.dta";
inline constexpr std::string_view kSlip2009File = "mznl2009.dta";
// The kind of a deleted slip and of a correction slip.
inline constexpr std::string_view kDeletedSlipKind = ".....";
inline constexpr std::string_view kCorrectionSlipKind = "OPRAV";

#pragma pack(push, 1)
// A slip of the 2008 rules; slips computed by the 2007 rules (gross wages'
// wage type 31) use fields 15 and 19 to 28 for the 2007 bands: reduced
// average at 100 %, days 1-3, 4-14, from day 15, reduced average at 90 %.
struct tSickSlip2008 {
    PStr<7> slipNo;            // 1: digits, unique
    PStr<5> personalNo;        // 2
    PStr<11> birthNo;          // 3: 'YYMMDD/NNNN'
    PStr<30> name;             // 4
    PStr<10> caseNo;           // 5: of the certificate
    PStr<5> kind;              // 6: NEMOC, PURAZ, "OCR  ", MAT.D, NEMHO, OURAZ, OPRAV, KARAN
    PStr<5> costCentre;        // 7
    PStr<8> fromDate;          // 8: 'DDMMYYYY'
    PStr<8> toDate;            // 9
    Real48 continuedDays;      // 10: calendar days of the incapacity it continues
    Real48 average;            // 11: daily average for benefits at 100 %
    Real48 limit1, limit2;     // 12, 13: reduction limits
    Real48 limit3;             // 14: never shown, never used
    Real48 reducedAverage;     // 15
    Real48 calendarDays;       // 16
    Real48 workingDays;        // 17
    Real48 unpaidWaitingDays;  // 18: days 1 to 3 unpaid
    Real48 band1Days, band1Rate, band1Amount;  // 19-21: days 4-30
    Real48 band2Days, band2Rate, band2Amount;  // 22-24: days 31-60
    Real48 band3Days, band3Rate, band3Amount;  // 25-27: from day 61
    Real48 careRate;           // 28: care of a family member or maternity
    Real48 total;              // 29
    PStr<6> processed;         // 30: 'MMYYYY'
    PStr<50> note1;            // 31: the user's note
    PStr<50> note2;            // 32: origin and computation, never typed
    Real48 paidWaitingDays;    // 33
    Real48 paidWaitingRate;    // 34
};

// A slip of the rules from 2009.
struct tSickSlip2009 {
    PStr<7> slipNo;
    PStr<5> personalNo;
    PStr<11> birthNo;   // scrambled while the scrambling switch is on
    PStr<30> name;      // likewise
    PStr<18> decisionNo;
    PStr<5> kind;
    PStr<5> costCentre;
    PStr<8> fromDate, toDate;
    Real48 continuedDays, continuedWorkingDays;
    Real48 calendarDays, plannedWorkingDays, shiftWorkingDays14;
    PStr<8> officePaysFrom;
    Real48 unpaidWorkingDays, compensatedWorkingDays, compensationHours;
    Real48 dailyAverage, hourlyAverage;
    Real48 limit1, limit2, limit3;
    Real48 reducedHourlyAverage, dailyHours;
    Real48 statutoryCompensation, aboveStatutory, total;
    PStr<6> processed;
    PStr<8> childBirth;
    PStr<50> note1, note2;
    Real48 paidDays, paidHours, hourlyAverageUsed, compensationPercent;
};

// A slip of the rules up to 2007. In its dates 'DDMMYY' a fifth character
// "O" stands for the years 2000 to 2009 (the year is "200" and the sixth).
struct tSickSlip2007 {
    PStr<5> slipNo;
    PStr<5> personalNo;
    PStr<11> birthNo;
    PStr<30> name;       // "!" as the 30th character: corrected by direct entry
    PStr<5> kind;
    PStr<5> costCentre;
    PStr<6> fromDate, toDate;
    Real48 average;
    Real48 calendarDays;
    Real48 reducedDays;  // for OPRAV the payroll-sheet key
    Real48 reducedAverage, reducedAmount;
    Real48 days90, average90, amount90;
    Real48 days100, average100, amount100;
    Real48 workingDays, total;
    Real48 mez1, mez2;
    PStr<20> poz1, poz2;
    Real48 continuedDays;
    PStr<4> method;
    Real48 rez1;
    Real48 rez2;         // the processed month: characters 2 to 7 of "#######"
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSickSlip2008, 339);
ZIDO_RECORD_SIZE(tSickSlip2009, 365);
ZIDO_RECORD_SIZE(tSickSlip2007, 236);

// A date 'DDMMYY' of a slip up to 2007 as 'DDMMYYYY' (8 blanks for no
// date). The old slip editor wrote the years 2000 to 2009 with the letter
// "O" as the fifth character, later writers with the digit "0": both are
// read as 200x; other two-digit years below 40 are 20xx, the rest 19xx, as
// the program's dates are read. Every reader of these dates goes through
// here.
inline std::string Slip2007Date(std::string_view ddmmyy) {
    std::string d(ddmmyy);
    d.resize(6, ' ');
    if (d.find_first_not_of(' ') == std::string::npos) return std::string(8, ' ');
    if (d[4] == 'O') return d.substr(0, 4) + "200" + d.substr(5, 1);
    const bool digits = d[4] >= '0' && d[4] <= '9' && d[5] >= '0' && d[5] <= '9';
    const bool thisCentury = digits && (d[4] - '0') * 10 + (d[5] - '0') < 40;
    return d.substr(0, 4) + (thisCentury ? "20" : "19") + d.substr(4, 2);
}

// The 34 fields of the 2008 slip as the slip editor declares them.
inline constexpr RecordField kSickSlip2008Fields[] = {
    {.offset = offsetof(tSickSlip2008, slipNo), .caption = "Evid.č.            "_cpv, .mask = "P", .width = 7, .column = 1, .row = 1, .helpColumn = 30, .helpRow = 1, .helpText = "                         "},
    {.offset = offsetof(tSickSlip2008, personalNo), .caption = ">Osobní číslo      "_cpv, .mask = "P", .width = 5, .column = 1, .row = 2},
    {.offset = offsetof(tSickSlip2008, birthNo), .caption = "Rodné číslo        "_cpv, .mask = "X", .width = 11, .column = 35, .row = 2, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSickSlip2008, name), .caption = "Jméno              "_cpv, .mask = "X", .width = 30, .column = 1, .row = 3, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSickSlip2008, caseNo), .caption = "Číslo případu      "_cpv, .mask = "X", .width = 10, .column = 1, .row = 4},
    {.offset = offsetof(tSickSlip2008, kind), .caption = ">Druh              "_cpv, .mask = "X", .width = 5, .column = 35, .row = 4},
    {.offset = offsetof(tSickSlip2008, costCentre), .caption = "Středisko          "_cpv, .mask = "P", .width = 5, .column = 1, .row = 5, .access = FieldAccess::ReadOnly, .helpColumn = 30, .helpRow = 5, .helpText = "                                                "},
    {.offset = offsetof(tSickSlip2008, fromDate), .caption = "Od data DDMMRRRR   ", .mask = "P", .width = 8, .column = 1, .row = 6},
    {.offset = offsetof(tSickSlip2008, toDate), .caption = "Do data DDMMRRRR   ", .mask = "P", .width = 8, .column = 35, .row = 6},
    {.offset = offsetof(tSickSlip2008, continuedDays), .caption = "Navazuje na nesch. ", .mask = "###-R", .width = 4, .column = 1, .row = 7,
     .helpColumn = 26, .helpRow = 7, .helpText = "kal.dní dlouhou"_cpv},
    {.offset = offsetof(tSickSlip2008, average), .caption = "Prům.soc.d.-100%   "_cpv, .mask = "######.##-R", .width = 10, .column = 1, .row = 8},
    {.offset = offsetof(tSickSlip2008, limit1), .caption = "1.redukční hranice "_cpv, .mask = "####-R", .width = 5, .column = 1, .row = 9},
    {.offset = offsetof(tSickSlip2008, limit2), .caption = "2.redukční hranice "_cpv, .mask = "####-R", .width = 5, .column = 35, .row = 9},
    {.offset = offsetof(tSickSlip2008, limit3), .caption = "3.redukční hranice "_cpv, .mask = "####-R", .width = 5, .column = 60, .row = 9, .access = FieldAccess::Hidden},
    {.offset = offsetof(tSickSlip2008, reducedAverage), .caption = "Reduk.prům./den    "_cpv, .mask = "######-R", .width = 7, .column = 1, .row = 10},
    {.offset = offsetof(tSickSlip2008, calendarDays), .caption = "Kalendářní dny     "_cpv, .mask = "###-R", .width = 4, .column = 1, .row = 11, .helpColumn = 35, .helpRow = 12, .helpText = "                                            "},
    {.offset = offsetof(tSickSlip2008, workingDays), .caption = "Pracovní dny       "_cpv, .mask = "###-R", .width = 4, .column = 35, .row = 11},
    {.offset = offsetof(tSickSlip2008, unpaidWaitingDays), .caption = "Počet kal.d.1-3 nep"_cpv, .mask = "###-R", .width = 4, .column = 1, .row = 12},
    {.offset = offsetof(tSickSlip2008, band1Days), .caption = "Počet kal.d.4-30   "_cpv, .mask = "###-R", .width = 4, .column = 1, .row = 14},
    {.offset = offsetof(tSickSlip2008, band1Rate), .caption = "Prům./d. pro 4-30  "_cpv, .mask = "###-R", .width = 4, .column = 35, .row = 14},
    {.offset = offsetof(tSickSlip2008, band1Amount), .caption = "Kč za dny v 4-30   "_cpv, .mask = "#####-R", .width = 6, .column = 65, .row = 14},
    {.offset = offsetof(tSickSlip2008, band2Days), .caption = "Počet kal.d.31-60  "_cpv, .mask = "###-R", .width = 4, .column = 1, .row = 15},
    {.offset = offsetof(tSickSlip2008, band2Rate), .caption = "Prům./d. pro 31-60 "_cpv, .mask = "###-R", .width = 4, .column = 35, .row = 15},
    {.offset = offsetof(tSickSlip2008, band2Amount), .caption = "Kč za dny v 31-60  "_cpv, .mask = "#####-R", .width = 6, .column = 65, .row = 15},
    {.offset = offsetof(tSickSlip2008, band3Days), .caption = "Počet kal.d.od 61  "_cpv, .mask = "###-R", .width = 4, .column = 1, .row = 16},
    {.offset = offsetof(tSickSlip2008, band3Rate), .caption = "Prům./d. pro od 61 "_cpv, .mask = "###-R", .width = 4, .column = 35, .row = 16},
    {.offset = offsetof(tSickSlip2008, band3Amount), .caption = "Kč za dny v od 61  "_cpv, .mask = "#####-R", .width = 6, .column = 65, .row = 16},
    {.offset = offsetof(tSickSlip2008, careRate), .caption = "Prům./d. - OČR/MAT "_cpv, .mask = "###-R", .width = 4, .column = 1, .row = 17, .helpColumn = 35, .helpRow = 17, .helpText = "                                      "},
    {.offset = offsetof(tSickSlip2008, total), .caption = "**** Kč celkem *** "_cpv, .mask = "######-R", .width = 7, .column = 1, .row = 18},
    {.offset = offsetof(tSickSlip2008, processed), .caption = "Zprac.v MMRRRR     ", .mask = " ", .width = 6, .column = 1, .row = 19, .helpColumn = 30, .helpRow = 19, .helpText = "                                              "},
    {.offset = offsetof(tSickSlip2008, note1), .caption = "Poznámka1          "_cpv, .mask = " ", .width = 50, .column = 1, .row = 20},
    {.offset = offsetof(tSickSlip2008, note2), .caption = "Poznámka2          "_cpv, .mask = " ", .width = 50, .column = 1, .row = 21, .access = FieldAccess::ReadOnly, .helpColumn = 1, .helpRow = 22, .helpText = "                                                            "},
    {.offset = offsetof(tSickSlip2008, paidWaitingDays), .caption = "Kal.d.1-3 placené  "_cpv, .mask = "###-R", .width = 4, .column = 1, .row = 13, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSickSlip2008, paidWaitingRate), .caption = "Prům./d. 1-3 plac. "_cpv, .mask = "###-R", .width = 4, .column = 35, .row = 13, .access = FieldAccess::ReadOnly},
};
ZIDO_RECORD_FIELDS(tSickSlip2008, kSickSlip2008Fields);

inline constexpr RecordField kSickSlip2009Fields[] = {
    {.offset = offsetof(tSickSlip2009, slipNo), .caption = "Evid.č."_cpv, .mask = "P", .width = 7, .row = 1},
    {.offset = offsetof(tSickSlip2009, personalNo), .caption = "Os.číslo"_cpv, .mask = "P", .width = 5, .row = 2},
    {.offset = offsetof(tSickSlip2009, birthNo), .caption = "R.č."_cpv, .mask = "X", .width = 11, .row = 3},
    {.offset = offsetof(tSickSlip2009, name), .caption = "Jméno"_cpv, .mask = "X", .width = 30, .row = 4},
    {.offset = offsetof(tSickSlip2009, decisionNo), .caption = "Číslo rozhodnutí"_cpv, .mask = "X", .width = 18, .row = 5},
    {.offset = offsetof(tSickSlip2009, kind), .caption = "Druh", .mask = "X", .width = 5, .row = 6},
    {.offset = offsetof(tSickSlip2009, costCentre), .caption = "Středisko"_cpv, .mask = "P", .width = 5, .row = 7},
    {.offset = offsetof(tSickSlip2009, fromDate), .caption = "Od data", .mask = "P", .width = 8, .row = 8},
    {.offset = offsetof(tSickSlip2009, toDate), .caption = "Do data", .mask = "P", .width = 8, .row = 9},
    {.offset = offsetof(tSickSlip2009, continuedDays), .caption = "Navazuje na nesch.", .mask = "###-R", .width = 4, .row = 10},
    {.offset = offsetof(tSickSlip2009, continuedWorkingDays), .caption = "z toho bylo", .mask = "###-R", .width = 4, .row = 11},
    {.offset = offsetof(tSickSlip2009, calendarDays), .caption = "Kalendářní dny"_cpv, .mask = "###-R", .width = 4, .row = 12},
    {.offset = offsetof(tSickSlip2009, plannedWorkingDays), .caption = "Prac.dny-plán.kal."_cpv, .mask = "###-R", .width = 4, .row = 13},
    {.offset = offsetof(tSickSlip2009, shiftWorkingDays14), .caption = "Prac.dny 1-14", .mask = "###-R", .width = 4, .row = 14},
    {.offset = offsetof(tSickSlip2009, officePaysFrom), .caption = "OSSZ platí ode dne"_cpv, .mask = "P", .width = 8, .row = 15},
    {.offset = offsetof(tSickSlip2009, unpaidWorkingDays), .caption = "Prac.dny 1-3 neplac", .mask = "###-R", .width = 4, .row = 16},
    {.offset = offsetof(tSickSlip2009, compensatedWorkingDays), .caption = "Prac.dny náhrad s náhradou"_cpv, .mask = "###-R", .width = 4, .row = 17},
    {.offset = offsetof(tSickSlip2009, compensationHours), .caption = "Hodiny náhrad"_cpv, .mask = "####.##-R", .width = 8, .row = 18},
    {.offset = offsetof(tSickSlip2009, dailyAverage), .caption = "Prům./den -100%"_cpv, .mask = "######.##-R", .width = 10, .row = 19},
    {.offset = offsetof(tSickSlip2009, hourlyAverage), .caption = "Prům./hod. -100%"_cpv, .mask = "######.##-R", .width = 10, .row = 20},
    {.offset = offsetof(tSickSlip2009, limit1), .caption = "1.redukční hranice"_cpv, .mask = "######.##-R", .width = 10, .row = 21},
    {.offset = offsetof(tSickSlip2009, limit2), .caption = "2.redukční hranice"_cpv, .mask = "######.##-R", .width = 10, .row = 22},
    {.offset = offsetof(tSickSlip2009, limit3), .caption = "3.redukční hranice"_cpv, .mask = "######.##-R", .width = 10, .row = 23},
    {.offset = offsetof(tSickSlip2009, reducedHourlyAverage), .caption = "Red.prům/hod.(zák.)"_cpv, .mask = "######.##-R", .width = 10, .row = 24},
    {.offset = offsetof(tSickSlip2009, dailyHours), .caption = "Denní prac.doba"_cpv, .mask = "##.##-R", .width = 6, .row = 25},
    {.offset = offsetof(tSickSlip2009, statutoryCompensation), .caption = "Minim.zákon.náhrada"_cpv, .mask = "######.##-R", .width = 10, .row = 26},
    {.offset = offsetof(tSickSlip2009, aboveStatutory), .caption = "Náhrada nad zák.min"_cpv, .mask = "######.##-R", .width = 10, .row = 27},
    {.offset = offsetof(tSickSlip2009, total), .caption = "** CELKEM NÁHRADA"_cpv, .mask = "######.##-R", .width = 10, .row = 28},
    {.offset = offsetof(tSickSlip2009, processed), .caption = "Zprac.v MMRRRR", .mask = " ", .width = 6, .row = 29},
    {.offset = offsetof(tSickSlip2009, childBirth), .caption = "Porod", .mask = "P", .width = 8, .row = 30},
    {.offset = offsetof(tSickSlip2009, note1), .caption = "Poznámka1"_cpv, .mask = " ", .width = 50, .row = 31},
    {.offset = offsetof(tSickSlip2009, note2), .caption = "Poznámka2"_cpv, .mask = " ", .width = 50, .row = 32},
    {.offset = offsetof(tSickSlip2009, paidDays), .caption = "Dny placené"_cpv, .mask = "###-R", .width = 4, .row = 33},
    {.offset = offsetof(tSickSlip2009, paidHours), .caption = "t.j. hodin", .mask = "####.##-R", .width = 8, .row = 34},
    {.offset = offsetof(tSickSlip2009, hourlyAverageUsed), .caption = "Použitý prům./hod."_cpv, .mask = "######.##-R", .width = 10, .row = 35},
    {.offset = offsetof(tSickSlip2009, compensationPercent), .caption = "% pro výp.náhrady"_cpv, .mask = "###.##-R", .width = 7, .row = 36},
};
ZIDO_RECORD_FIELDS(tSickSlip2009, kSickSlip2009Fields);

inline constexpr RecordField kSickSlip2007Fields[] = {
    {.offset = offsetof(tSickSlip2007, slipNo), .caption = "Číslo lístku"_cpv, .mask = "P", .width = 5, .row = 1},
    {.offset = offsetof(tSickSlip2007, personalNo), .caption = "Osobní číslo"_cpv, .mask = "P", .width = 5, .row = 2},
    {.offset = offsetof(tSickSlip2007, birthNo), .caption = "Rodné číslo"_cpv, .mask = "X", .width = 11, .row = 3},
    {.offset = offsetof(tSickSlip2007, name), .caption = "Jméno"_cpv, .mask = "X", .width = 30, .row = 4},
    {.offset = offsetof(tSickSlip2007, kind), .caption = "Druh", .mask = "X", .width = 5, .row = 5},
    {.offset = offsetof(tSickSlip2007, costCentre), .caption = "Středisko"_cpv, .mask = "P", .width = 5, .row = 6},
    {.offset = offsetof(tSickSlip2007, fromDate), .caption = "Od data", .mask = "X", .width = 6, .row = 7, .dateDigits = 6},
    {.offset = offsetof(tSickSlip2007, toDate), .caption = "Do data", .mask = "X", .width = 6, .row = 8, .dateDigits = 6},
    {.offset = offsetof(tSickSlip2007, average), .caption = "Prům.soc.d.-100%"_cpv, .mask = "###.##-R", .width = 7, .row = 9},
    {.offset = offsetof(tSickSlip2007, calendarDays), .caption = "Kalendářní dny"_cpv, .mask = "###.##-R", .width = 7, .row = 10},
    {.offset = offsetof(tSickSlip2007, reducedDays), .caption = "Snížené dny (hod)"_cpv, .mask = "###.##-R", .width = 7, .row = 11},
    {.offset = offsetof(tSickSlip2007, reducedAverage), .caption = "Prům.snížený/den"_cpv, .mask = "###.##-R", .width = 7, .row = 12},
    {.offset = offsetof(tSickSlip2007, reducedAmount), .caption = "Kč za snížené d."_cpv, .mask = "#####.##-R", .width = 9, .row = 13},
    {.offset = offsetof(tSickSlip2007, days90), .caption = "Normální dny-90%"_cpv, .mask = "###.##-R", .width = 7, .row = 14},
    {.offset = offsetof(tSickSlip2007, average90), .caption = "Prům.norm.90/d."_cpv, .mask = "###.##-R", .width = 7, .row = 15},
    {.offset = offsetof(tSickSlip2007, amount90), .caption = "Kč za norm.d.90"_cpv, .mask = "#####.##-R", .width = 9, .row = 16},
    {.offset = offsetof(tSickSlip2007, days100), .caption = "Normální dny-100%"_cpv, .mask = "###.##-R", .width = 7, .row = 17},
    {.offset = offsetof(tSickSlip2007, average100), .caption = "Prům.norm.100/d."_cpv, .mask = "###.##-R", .width = 7, .row = 18},
    {.offset = offsetof(tSickSlip2007, amount100), .caption = "Kč za norm.d.100"_cpv, .mask = "#####.##-R", .width = 9, .row = 19},
    {.offset = offsetof(tSickSlip2007, workingDays), .caption = "Počet prac.dní"_cpv, .mask = "###.##-R", .width = 7, .row = 20},
    {.offset = offsetof(tSickSlip2007, total), .caption = "**** Kč celkem"_cpv, .mask = "######.##-R", .width = 10, .row = 21},
    {.offset = offsetof(tSickSlip2007, mez1), .caption = "MEZ1", .mask = "#######-R", .width = 7, .row = 22},
    {.offset = offsetof(tSickSlip2007, mez2), .caption = "MEZ2", .mask = "#######-R", .width = 7, .row = 23},
    {.offset = offsetof(tSickSlip2007, poz1), .caption = "POZ1", .mask = " ", .width = 20, .row = 24},
    {.offset = offsetof(tSickSlip2007, poz2), .caption = "POZ2", .mask = " ", .width = 20, .row = 25},
    {.offset = offsetof(tSickSlip2007, continuedDays), .caption = "Navazuje na nesch.", .mask = "###.##-R", .width = 7, .row = 26},
    {.offset = offsetof(tSickSlip2007, method), .caption = "Způs.výpočtu náhr."_cpv, .mask = "X", .width = 4, .row = 27},
    {.offset = offsetof(tSickSlip2007, rez1), .caption = "REZ1", .mask = "######.##-R", .width = 10, .row = 28},
    {.offset = offsetof(tSickSlip2007, rez2), .caption = "REZ2", .mask = "######.##-R", .width = 10, .row = 29},
};
ZIDO_RECORD_FIELDS(tSickSlip2007, kSickSlip2007Fields);

}  // namespace zido
