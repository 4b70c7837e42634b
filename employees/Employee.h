// The employee record: one 1812-byte record per employment in the
// current employee file "pr2000.dta" and in the yearly archives
// "mzpr<YYYY>.dta". Every module that works per employee reads it by this
// layout; the employee list window and the employee sort write it.
//
// The file is kept in ascending byte order of the personal number as
// stored; records appended since the last sort follow at the end (their
// count is kept in the data folder's "master.job" under the file's name). A
// deleted employee is the blank record with a name of 30 full stops and
// the key "00000" until the next sort drops it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

// The current employee file of the data folder.
inline constexpr std::string_view kCurrentEmployeeFile = "pr2000.dta";

#pragma pack(push, 1)
struct tEmployee {
    PStr<5> personalNo;  // 0
    PStr<30> name;  // 6
    std::uint8_t sex;  // 37
    PStr<8> birthDate;  // 38
    PStr<4> birthNoSuffix;  // 47
    PStr<25> street;  // 52
    PStr<25> town;  // 78
    PStr<5> postCode;  // 104
    PStr<5> costCentre;  // 110
    std::uint8_t payPoint;  // 116
    std::uint8_t category;  // 117
    PStr<8> hireDate;  // 118
    PStr<8> leaveDate;  // 127
    Real48 oldLeaveDays;  // 136
    Real48 newLeaveDays;  // 142
    Real48 leaveAverage;  // 148
    Real48 wtaBalance;  // 154
    Real48 overtimeAverage;  // 160
    Real48 basePay;  // 166
    Real48 personalBonus;  // 172
    Real48 bonus;  // 178
    Real48 bonusPercent;  // 184
    std::uint16_t supplement1Key;  // 190
    Real48 supplement1;  // 192
    std::uint16_t supplement1Affects;  // 198
    std::uint16_t supplement2Key;  // 200
    Real48 supplement2;  // 202
    std::uint16_t supplement2Affects;  // 208
    std::uint16_t supplement3Key;  // 210
    Real48 supplement3;  // 212
    std::uint16_t supplement3Affects;  // 218
    std::uint8_t payMethod;  // 220
    std::uint8_t grossMethod;  // 221
    std::uint8_t healthInsurer;  // 222
    PStr<5> activityKind;  // 223
    std::uint8_t taxMethod;  // 229
    std::uint8_t unionDues;  // 230
    Real48 dailyHours;  // 231
    PStr<15> birthName;  // 237
    PStr<15> formerSurname;  // 253
    PStr<15> birthPlace;  // 269
    PStr<10> idCardNo;  // 285
    PStr<6> education;  // 296
    PStr<3> payClass;  // 303
    PStr<20> occupation;  // 307
    PStr<20> formerOccupation;  // 328
    PStr<4> reducedCapacity;  // 349
    PStr<15> pension;  // 354
    std::uint8_t maritalStatus;  // 370
    PStr<20> spouseName;  // 371
    PStr<11> spouseBirthNo;  // 392
    PStr<20> child1Name;  // 404
    PStr<11> child1BirthNo;  // 425
    PStr<20> child2Name;  // 437
    PStr<11> child2BirthNo;  // 458
    PStr<20> child3Name;  // 470
    PStr<11> child3BirthNo;  // 491
    PStr<20> child4Name;  // 503
    PStr<11> child4BirthNo;  // 524
    PStr<5> primaryRelation;  // 536
    PStr<5> dependants;  // 542
    PStr<15> grossNet;  // 548
    PStr<15> employedUntil;  // 564
    PStr<15> pensionContribution;  // 580
    PStr<15> pensionFund;  // 596
    PStr<15> oldLeaveAverage;  // 612
    PStr<15> iscoCode;  // 628
    PStr<15> phone;  // 644
    PStr<15> contact;  // 660
    PStr<15> sickLeaveInfo;  // 676
    PStr<5> citizenship;  // 692
    PStr<20> passportNo;  // 698
    PStr<16> taxId;  // 719
    PStr<70> workPlaceText;  // 736
    PStr<70> linkText;  // 807
    PStr<15> assignedBirthNo;  // 878
    PStr<15> insuranceCountry;  // 894
    PStr<15> reserve3;  // 910
    PStr<15> lifeInsurer;  // 926
    PStr<15> weeklyHours;  // 942
    PStr<8> startDate;  // 958
    PStr<2> workStateCode;  // 967
    PStr<50> czStreet;  // 970
    PStr<12> czHouseNo;  // 1021
    PStr<50> czTown;  // 1034
    PStr<11> czPostCode;  // 1085
    PStr<5> czPostOffice;  // 1097
    PStr<1> foreignInsKind;  // 1103
    PStr<70> foreignInsName;  // 1105
    PStr<50> foreignInsStreet;  // 1176
    PStr<12> foreignInsHouseNo;  // 1227
    PStr<50> foreignInsTown;  // 1240
    PStr<11> foreignInsPostCode;  // 1291
    PStr<25> foreignInsNumber;  // 1303
    PStr<2> foreignInsState;  // 1329
    PStr<70> conditionsChange;  // 1332
    PStr<70> ispvJobTitle;  // 1403
    PStr<70> avgDailyHours;  // 1474
    PStr<70> ppvId;  // 1545
    PStr<15> leaveWeeksPerYear;  // 1616
    Real48 workload;  // 1632
    PStr<10> oic;  // 1638
    PStr<10> homeMunicipality;  // 1649
    PStr<10> spare104;  // 1660
    PStr<15> assignedHealthBirthNo;  // 1671
    PStr<15> oldLeaveHours;  // 1687
    PStr<15> newLeaveHours;  // 1703
    PStr<30> chip;  // 1719
    PStr<30> ispvEducation;  // 1750
    PStr<30> freeField;  // 1781
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tEmployee, 1812);

// The 110 fields in file order, with the captions, masks, initial values
// and places of the employee list's edit window.
inline constexpr RecordField kEmployeeFields[] = {
    {.offset = offsetof(tEmployee, personalNo), .caption = "Os.číslo "_cpv, .mask = "P", .width = 5, .initial = "00000", .column = 1, .row = 2},
    {.offset = offsetof(tEmployee, name), .caption = "Příjm. Jméno tit"_cpv, .mask = "x", .width = 30, .column = 20, .row = 2},
    {.offset = offsetof(tEmployee, sex), .caption = "Muž(0), Žena(1)"_cpv, .mask = "@B", .width = 1, .initial = "0", .column = 69, .row = 2},
    {.offset = offsetof(tEmployee, birthDate), .caption = "Dat.nar. ", .mask = "p", .width = 8, .column = 1, .row = 3, .dateDigits = 8},
    {.offset = offsetof(tEmployee, birthNoSuffix), .caption = "Rod.č."_cpv, .mask = "X", .width = 4, .column = 22, .row = 3},
    {.offset = offsetof(tEmployee, street), .caption = "Ulice    ", .mask = "x", .width = 25, .column = 1, .row = 4},
    {.offset = offsetof(tEmployee, town), .caption = ">Místo "_cpv, .mask = "X", .width = 25, .column = 42, .row = 4},
    {.offset = offsetof(tEmployee, postCode), .caption = "PSČ "_cpv, .mask = "P", .width = 5, .column = 77, .row = 4},
    {.offset = offsetof(tEmployee, costCentre), .caption = ">Střed.  "_cpv, .mask = "P", .width = 5, .column = 1, .row = 5},
    {.offset = offsetof(tEmployee, payPoint), .caption = ">Výpl.m."_cpv, .mask = "@@B", .width = 2, .initial = "00", .column = 40, .row = 5},
    {.offset = offsetof(tEmployee, category), .caption = ">Kateg.  ", .mask = "@@B", .width = 2, .initial = "00", .column = 1, .row = 6},
    {.offset = offsetof(tEmployee, hireDate), .caption = "Dat.přij."_cpv, .mask = "P", .width = 8, .initial = "00000000", .column = 1, .row = 7, .dateDigits = 8},
    {.offset = offsetof(tEmployee, leaveDate), .caption = "Dat.prop.", .mask = "P", .width = 8, .initial = "00000000", .column = 39, .row = 7, .dateDigits = 8},
    {.offset = offsetof(tEmployee, oldLeaveDays), .caption = "Nár.st.d."_cpv, .mask = "###.#R", .width = 5, .column = 1, .row = 8},
    {.offset = offsetof(tEmployee, newLeaveDays), .caption = "Nár.n.d."_cpv, .mask = "###.#R", .width = 5, .column = 40, .row = 8},
    {.offset = offsetof(tEmployee, leaveAverage), .caption = "Prům.dov/den"_cpv, .mask = "#####.##R", .width = 8, .column = 1, .row = 9},
    {.offset = offsetof(tEmployee, wtaBalance), .caption = "HM-konto p.d.", .mask = "#######R", .width = 7, .column = 35, .row = 9},
    {.offset = offsetof(tEmployee, overtimeAverage), .caption = "Prům.přesč."_cpv, .mask = "####.##R", .width = 7, .column = 70, .row = 9},
    {.offset = offsetof(tEmployee, basePay), .caption = "Základ.plat "_cpv, .mask = "##########.##-R", .width = 14, .column = 1, .row = 10},
    {.offset = offsetof(tEmployee, personalBonus), .caption = "Osob.ohod.", .mask = "##########.##-R", .width = 14, .column = 38, .row = 10},
    {.offset = offsetof(tEmployee, bonus), .caption = "Prémie "_cpv, .mask = "##########.##-R", .width = 14, .column = 74, .row = 10},
    {.offset = offsetof(tEmployee, bonusPercent), .caption = "Procento prémií "_cpv, .mask = "##.#R", .width = 4, .column = 65, .row = 11},
    {.offset = offsetof(tEmployee, supplement1Key), .caption = ">Kl.přípl.1."_cpv, .mask = "@@@W", .width = 3, .column = 1, .row = 12},
    {.offset = offsetof(tEmployee, supplement1), .caption = "Přípl.1."_cpv, .mask = "##########.##-R", .width = 14, .column = 22, .row = 12},
    {.offset = offsetof(tEmployee, supplement1Affects), .caption = ">Ovlivni kl.", .mask = "@@@W", .width = 3, .column = 49, .row = 12},
    {.offset = offsetof(tEmployee, supplement2Key), .caption = ">Kl.přípl.2."_cpv, .mask = "@@@W", .width = 3, .column = 1, .row = 13},
    {.offset = offsetof(tEmployee, supplement2), .caption = "Přípl.2."_cpv, .mask = "##########.##-R", .width = 14, .column = 22, .row = 13},
    {.offset = offsetof(tEmployee, supplement2Affects), .caption = ">Ovlivni kl.", .mask = "@@@W", .width = 3, .column = 49, .row = 13},
    {.offset = offsetof(tEmployee, supplement3Key), .caption = ">Kl.přípl.3."_cpv, .mask = "@@@W", .width = 3, .column = 1, .row = 14},
    {.offset = offsetof(tEmployee, supplement3), .caption = "Přípl.3."_cpv, .mask = "##########.##-R", .width = 14, .column = 22, .row = 14},
    {.offset = offsetof(tEmployee, supplement3Affects), .caption = ">Ovlivni kl.", .mask = "@@@W", .width = 3, .column = 49, .row = 14},
    {.offset = offsetof(tEmployee, payMethod), .caption = ">Zp.výplaty "_cpv, .mask = "@B", .width = 1, .initial = "0", .column = 1, .row = 15},
    {.offset = offsetof(tEmployee, grossMethod), .caption = ">Zp.výpoč."_cpv, .mask = "#@B", .width = 2, .initial = " 0", .column = 20, .row = 15},
    {.offset = offsetof(tEmployee, healthInsurer), .caption = ">Zdr.poj.", .mask = "@@B", .width = 2, .initial = "00", .column = 52, .row = 15},
    {.offset = offsetof(tEmployee, activityKind), .caption = ">Druh čin.  "_cpv, .mask = "X", .width = 5, .initial = "1    ", .column = 1, .row = 16},
    {.offset = offsetof(tEmployee, taxMethod), .caption = ">Zp.zdan.", .mask = "@B", .width = 1, .initial = "0", .column = 21, .row = 16},
    {.offset = offsetof(tEmployee, unionDues), .caption = ">Odbor.p.", .mask = "@B", .width = 1, .initial = "0", .column = 34, .row = 16},
    {.offset = offsetof(tEmployee, dailyHours), .caption = "Den.prac.doba", .mask = "##.###R", .width = 6, .column = 48, .row = 16},
    {.offset = offsetof(tEmployee, birthName), .caption = "Rodné jméno "_cpv, .mask = "x", .width = 15, .column = 1, .row = 17},
    {.offset = offsetof(tEmployee, formerSurname), .caption = "Pův.příjm."_cpv, .mask = "x", .width = 15, .column = 38, .row = 17},
    {.offset = offsetof(tEmployee, birthPlace), .caption = "Místo nar."_cpv, .mask = "X", .width = 15, .column = 71, .row = 17},
    {.offset = offsetof(tEmployee, idCardNo), .caption = "Č.obč.průk. "_cpv, .mask = "X", .width = 10, .column = 1, .row = 18},
    {.offset = offsetof(tEmployee, education), .caption = ">Vzdělání"_cpv, .mask = "X", .width = 6, .column = 39, .row = 18},
    {.offset = offsetof(tEmployee, payClass), .caption = "Prac.třída"_cpv, .mask = "X", .width = 3, .column = 71, .row = 18},
    {.offset = offsetof(tEmployee, occupation), .caption = ">Povolání   "_cpv, .mask = "X", .width = 20, .column = 1, .row = 19},
    {.offset = offsetof(tEmployee, formerOccupation), .caption = "Pův.pov."_cpv, .mask = "X", .width = 20, .column = 40, .row = 19},
    {.offset = offsetof(tEmployee, reducedCapacity), .caption = ">Změn.prac.sch."_cpv, .mask = "X", .width = 4, .column = 33, .row = 20},
    {.offset = offsetof(tEmployee, pension), .caption = ">Druh důch., od DDMMRRRR"_cpv, .mask = "X", .width = 15, .column = 57, .row = 20},
    {.offset = offsetof(tEmployee, maritalStatus), .caption = ">Rodin.stav ", .mask = "@B", .width = 1, .initial = "1", .column = 1, .row = 21},
    {.offset = offsetof(tEmployee, spouseName), .caption = "Jméno manžela"_cpv, .mask = "x", .width = 20, .column = 35, .row = 21},
    {.offset = offsetof(tEmployee, spouseBirthNo), .caption = "R.č.manž."_cpv, .mask = "x", .width = 11, .column = 72, .row = 21},
    {.offset = offsetof(tEmployee, child1Name), .caption = "1.dítě "_cpv, .mask = "x", .width = 20, .column = 41, .row = 22},
    {.offset = offsetof(tEmployee, child1BirthNo), .caption = "1.r.č."_cpv, .mask = "x", .width = 11, .column = 75, .row = 22},
    {.offset = offsetof(tEmployee, child2Name), .caption = "2.dítě "_cpv, .mask = "x", .width = 20, .column = 41, .row = 23},
    {.offset = offsetof(tEmployee, child2BirthNo), .caption = "2.r.č."_cpv, .mask = "x", .width = 11, .column = 75, .row = 23},
    {.offset = offsetof(tEmployee, child3Name), .caption = "3.dítě "_cpv, .mask = "x", .width = 20, .column = 41, .row = 24},
    {.offset = offsetof(tEmployee, child3BirthNo), .caption = "3.r.č."_cpv, .mask = "x", .width = 11, .column = 75, .row = 24},
    {.offset = offsetof(tEmployee, child4Name), .caption = "4.dítě "_cpv, .mask = "x", .width = 20, .column = 41, .row = 25},
    {.offset = offsetof(tEmployee, child4BirthNo), .caption = "4.r.č."_cpv, .mask = "x", .width = 11, .column = 75, .row = 25},
    {.offset = offsetof(tEmployee, primaryRelation), .caption = ">Prim.prac.vztah (Ano,Ne)", .mask = "X", .width = 5, .column = 1, .row = 26},
    {.offset = offsetof(tEmployee, dependants), .caption = "Počet vyživ.osob"_cpv, .mask = "X", .width = 5, .column = 32, .row = 26},
    {.offset = offsetof(tEmployee, grossNet), .caption = "Hr.mzda/Čistá "_cpv, .mask = "X", .width = 15, .column = 1, .row = 27},
    {.offset = offsetof(tEmployee, employedUntil), .caption = "Prac.poměr do "_cpv, .mask = " ", .width = 15, .column = 34, .row = 27, .dateDigits = 8},
    {.offset = offsetof(tEmployee, pensionContribution), .caption = "%p.p.,min,max", .mask = "X", .width = 15, .column = 35, .row = 6},
    {.offset = offsetof(tEmployee, pensionFund), .caption = ">Penzijní fond "_cpv, .mask = "X", .width = 15, .column = 66, .row = 6},
    {.offset = offsetof(tEmployee, oldLeaveAverage), .caption = "Starý pr.dov."_cpv, .mask = "X", .width = 15, .column = 76, .row = 8},
    {.offset = offsetof(tEmployee, iscoCode), .caption = ">Čí.pov.-CZISCO"_cpv, .mask = "X", .width = 15, .column = 1, .row = 20},
    {.offset = offsetof(tEmployee, phone), .caption = "Telefon ", .mask = "X", .width = 15, .column = 73, .row = 26},
    {.offset = offsetof(tEmployee, contact), .caption = "Kontakt ", .mask = "X", .width = 15, .column = 73, .row = 27},
    {.offset = offsetof(tEmployee, sickLeaveInfo), .caption = " ", .mask = "X", .width = 15, .column = 75, .row = 27, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, citizenship), .caption = "Stát.přísl."_cpv, .mask = "X", .width = 5, .column = 1, .row = 5, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, passportNo), .caption = "Číslo pasu "_cpv, .mask = "X", .width = 20, .column = 1, .row = 6, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, taxId), .caption = "       DIČ "_cpv, .mask = "X", .width = 16, .column = 1, .row = 7, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, workPlaceText), .caption = "Pozn.na ML ", .mask = "X", .width = 70, .column = 1, .row = 8, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, linkText), .caption = "Pozn.inter.", .mask = "X", .width = 70, .column = 1, .row = 9, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, assignedBirthNo), .caption = "Přiděl.r.č.pro soc.p."_cpv, .mask = "X", .width = 15, .column = 1, .row = 10, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, insuranceCountry), .caption = "Země odvodu SZP "_cpv, .mask = "X", .width = 15, .column = 1, .row = 11, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, reserve3), .caption = "rez3 ", .mask = "X", .width = 15, .column = 1, .row = 12, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, lifeInsurer), .caption = ">Životní poj."_cpv, .mask = "X", .width = 15, .column = 68, .row = 7},
    {.offset = offsetof(tEmployee, weeklyHours), .caption = "rez5 ", .mask = "X", .width = 15, .column = 1, .row = 13, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, startDate), .caption = "Dat.nást."_cpv, .mask = "P", .width = 8, .initial = "00000000", .column = 20, .row = 7, .dateDigits = 8},
    {.offset = offsetof(tEmployee, workStateCode), .caption = "Místo práce-kód"_cpv, .mask = "X", .width = 2, .column = 1, .row = 13, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, czStreet), .caption = "ČR adr-ulice"_cpv, .mask = "X", .width = 50, .column = 1, .row = 17, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, czHouseNo), .caption = "ČR-č.d."_cpv, .mask = "X", .width = 12, .column = 70, .row = 17, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, czTown), .caption = "ČR-místo"_cpv, .mask = "X", .width = 50, .column = 1, .row = 18, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, czPostCode), .caption = "ČR-PSČ"_cpv, .mask = "X", .width = 11, .column = 70, .row = 18, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, czPostOffice), .caption = "ČR-pošta"_cpv, .mask = "X", .width = 5, .column = 70, .row = 18, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, foreignInsKind), .caption = "Cizoz.poj.-kód"_cpv, .mask = "X", .width = 1, .column = 1, .row = 15, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, foreignInsName), .caption = "Cizoz.poj.-název"_cpv, .mask = "X", .width = 70, .column = 1, .row = 16, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, foreignInsStreet), .caption = "Cizoz.poj.-ulice", .mask = "X", .width = 50, .column = 1, .row = 17, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, foreignInsHouseNo), .caption = "Č.d."_cpv, .mask = "X", .width = 12, .column = 70, .row = 17, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, foreignInsTown), .caption = "Cizoz.poj.-místo"_cpv, .mask = "X", .width = 50, .column = 1, .row = 18, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, foreignInsPostCode), .caption = "PSČ"_cpv, .mask = "X", .width = 11, .column = 70, .row = 18, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, foreignInsNumber), .caption = "Cizoz.poj.-číslo"_cpv, .mask = "X", .width = 25, .column = 1, .row = 19, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, foreignInsState), .caption = "Cizoz.poj.-stát"_cpv, .mask = "X", .width = 2, .column = 1, .row = 20, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, conditionsChange), .caption = "Změna prac.podmínek      "_cpv, .mask = "X", .width = 70, .column = 1, .row = 28, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tEmployee, ispvJobTitle), .caption = "Název prac.pozice pro účely ISPV"_cpv, .mask = "X", .width = 70, .column = 1, .row = 29},
    {.offset = offsetof(tEmployee, avgDailyHours), .caption = "Průměrná denní prac.doba (do ddmmrrr)"_cpv, .mask = "X", .width = 70, .column = 1, .row = 31, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tEmployee, ppvId), .caption = "Údaje pro docházku "_cpv, .mask = "X", .width = 70, .column = 1, .row = 20, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, leaveWeeksPerYear), .caption = "Nár.ŘD-poč.týdnů/rok"_cpv, .mask = "X", .width = 15, .column = 69, .row = 3},
    {.offset = offsetof(tEmployee, workload), .caption = "Prac.úvaz."_cpv, .mask = "##.####R", .width = 7, .column = 71, .row = 16},
    {.offset = offsetof(tEmployee, oic), .caption = "OIČ   "_cpv, .mask = "X", .width = 10, .column = 1, .row = 20, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, homeMunicipality), .caption = "ID PPV        ", .mask = "X", .width = 10, .column = 1, .row = 20, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, spare104), .caption = "  ", .mask = "X", .width = 10, .column = 1, .row = 20, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, assignedHealthBirthNo), .caption = "Chybejici údaj "_cpv, .mask = "X", .width = 15, .column = 1, .row = 20, .access = FieldAccess::Hidden},
    {.offset = offsetof(tEmployee, oldLeaveHours), .caption = "Hod.", .mask = "X", .width = 15, .column = 17, .row = 8},
    {.offset = offsetof(tEmployee, newLeaveHours), .caption = "Hod.", .mask = "X", .width = 15, .column = 55, .row = 8},
    {.offset = offsetof(tEmployee, chip), .caption = "Čip "_cpv, .mask = "X", .width = 30, .column = 66, .row = 1},
    {.offset = offsetof(tEmployee, ispvEducation), .caption = "Obor vzdělání pro účely ISPV"_cpv, .mask = "X", .width = 30, .column = 1, .row = 30},
    {.offset = offsetof(tEmployee, freeField), .caption = "Volný údaj"_cpv, .mask = "X", .width = 30, .column = 1, .row = 31, .access = FieldAccess::Hidden},
};
ZIDO_RECORD_FIELDS(tEmployee, kEmployeeFields);
inline constexpr int kEmployeeFieldCount = 110;

// The column titles of the list: fields 1 to 80 (the rest are not shown in
// the grid).
inline constexpr int kEmployeeColumns = 80;
inline constexpr std::array<std::string_view, kEmployeeColumns> kEmployeeColumnTitles = {
    "Os.č."_cpv,
    "Jméno         "_cpv,
    "M,Ž"_cpv,
    "Narozen",
    "Rod.č."_cpv,
    "Ulice         ",
    "Místo         "_cpv,
    "PSČ  "_cpv,
    "Střed"_cpv,
    "V.m.",
    "Kat",
    "Přijat"_cpv,
    "Propuš."_cpv,
    "Nár.st.d"_cpv,
    "Nár.n.d."_cpv,
    "Pr.dov/den",
    "Pr.soc.d",
    "Pr.přesč"_cpv,
    "Zákl.plat"_cpv,
    "Os.ohod",
    "Prémie "_cpv,
    "% prém"_cpv,
    "Kl.p.1.",
    "Přípl.1."_cpv,
    "O.kl",
    "Kl.p.2.",
    "Přípl.2."_cpv,
    "O.kl",
    "Kl.p.3.",
    "Přípl.3."_cpv,
    "O.kl.",
    "Zp.výpl"_cpv,
    "Zp.výp"_cpv,
    "Zdr.p.",
    "Čin"_cpv,
    "Zp.zdan",
    "Odb.p",
    "Den.p.d",
    "Rodné jméno "_cpv,
    "Pův.příjm.  "_cpv,
    "Místo nar."_cpv,
    "Č.obč.průk"_cpv,
    "Vzděl."_cpv,
    "P.tř"_cpv,
    "Povolání   "_cpv,
    "Pův.pov.   "_cpv,
    "Zm.p.sch",
    "Důch"_cpv,
    "R.st",
    "Jméno manžela"_cpv,
    "R.č.manž."_cpv,
    "1.dítě   "_cpv,
    "1.r.č.     "_cpv,
    "2.dítě   "_cpv,
    "2.r.č.     "_cpv,
    "3.dítě   "_cpv,
    "3.r.č.     "_cpv,
    "4.dítě   "_cpv,
    "4.r.č.     "_cpv,
    "Druhé osč"_cpv,
    "Poč.vyž.os"_cpv,
    "Pr.čistý př"_cpv,
    "P.pom.do",
    "%pp,min,max",
    "Penz.fond",
    "Starý pr.d."_cpv,
    "Č.po.KZAM-R"_cpv,
    "Telefon   ",
    "Kontakt   ",
    "",
    "Stát.přísl"_cpv,
    "Číslo pasu "_cpv,
    "DIČ           "_cpv,
    "Pozn.na ML ",
    "Pozn.inter ",
    "Přiděl.R.č."_cpv,
    "Země odv.SZP"_cpv,
    "rez3 ",
    "Živ.poj."_cpv,
    "rez5 "
};

// ---- the rules of the record ----

// The name of a deleted record: 30 full stops.
inline constexpr std::string_view kDeletedEmployeeName = "..............................";
// The personal number of the blank record, never a valid one.
inline constexpr std::string_view kBlankPersonalNo = "00000";

// The record with every field at its initial value (texts otherwise blank,
// numbers 0).
const tEmployee& BlankEmployee();
bool IsDeletedEmployee(const tEmployee& e);
// The employee has a leaving date ("00000000" or blanks is none).
bool HasLeaveDate(const tEmployee& e);
// The employee left before the month `month` of the year `year`: his
// leaving date ('DDMMYYYY') lies in an earlier month. One who leaves within
// the month is still employed in it.
bool LeftBeforeMonth(const tEmployee& e, int month, int year);
// The unit of the card's average earnings for holiday pay (`leaveAverage`)
// in a period of the year `year`, the one rule every window reads it by
// (the card, the list's column, the sick-leave slips, the gross wages):
// per hour from 2021, when holiday is kept and paid in hours (labour code
// 262/2006 Sb. as amended by act 285/2020 Sb.), whatever MZ.PAR holds;
// before, per hour when MZ.PAR "MZPRD" (blanks removed, at most 8
// characters) is "A", else per day. A new employee's probable earnings
// are written there in that unit.
inline constexpr int kLeaveAverageHourlyFrom = 2021;
bool LeaveAveragePerHour(int year);
// The same for the processing period (`PeriodYear`).
bool LeaveAveragePerHour();
// The card's caption of that field: "Prům.dov/hod" or "Prům.dov/den".
std::string_view LeaveAverageCaption(bool perHour);
// The start of the employment, 'DDMMYYYY' as stored: the start date, or
// the hire date where the start date is empty or zero, as the edit window
// copies the hire date into the start date when the hire date is left.
std::string_view EmploymentStart(const tEmployee& e);
// The code of an agreement to perform work ("T" to "Z") that the filings
// carry: the card writes it as the fourth character of the activity kind;
// a kind stored with the code as its fifth character keeps it there, and a
// blank there, or the student's mark "S", is the first agreement "T".
std::string AgreementCode(std::string_view activityKind);
// The blank record with the name of a deleted one.
tEmployee DeletedEmployee();
// The key of the record: the personal number as stored.
inline std::string EmployeeKey(const tEmployee& e) { return e.personalNo.str(); }

// The birth number as the edit window shows it, 'YYMMDD/SSSS': year,
// month and day of `birthDate` ('DDMMYYYY') and the four suffix
// characters; a woman's month is raised by 50. A suffix beginning with "X"
// (either case) means no Czech birth number: then the first 10 characters
// of `assignedBirthNo`.
std::string BirthNumberShown(const tEmployee& e);
// The same without the slash, 10 characters (the identifier of reports).
std::string BirthNumberDigits(const tEmployee& e);
// The date part of the birth number, 'YYMMDD' with a woman's month raised
// by 50 (a short date gives blanks in the places it lacks).
std::string BirthDatePart(const tEmployee& e);
// Whether the person has no Czech birth number (the suffix begins with X).
bool HasAssignedBirthNo(const tEmployee& e);

// A whole birth number typed where its last digits belong ("900315/1003",
// "9003151003", "520315/103"): those digits, and the birth date
// ('DDMMYYYY') and the sex (1 a woman, her month raised by 50, or by 70
// for the numbers given when a day's numbers ran out) that its date part
// gives. Nothing when the text, without blanks and one slash, is not nine
// or ten digits with a true date in front (nine digits are numbers of the
// years before 1954).
struct TypedBirthNumber {
    std::string suffix;
    std::string birthDate;
    int sex = 0;
};
std::optional<TypedBirthNumber> WholeBirthNumber(std::string_view typed);

// The refusal of an activity kind (5 characters: kind, small extent "M",
// statutory "S" or an agreement code, student "S") that the statutory
// reports do not allow: its message, or an empty text.
std::string ActivityKindRefusal(std::string_view kind);

// The value of a key of the key lists ('KEY: value; ...', key case-
// insensitive, leading blanks of the value dropped).
std::string WorkPlaceValue(const tEmployee& e, std::string_view key);  // "MP", "KOD"
std::string LinkValue(const tEmployee& e, std::string_view key);       // "OSC2", "KAM", "MATD"
std::string PpvValue(const tEmployee& e, std::string_view key);        // "T", "Př1", "Od1", "Od2"

}  // namespace zido
