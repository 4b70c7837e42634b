// What the settlement from 2024 leaves of each settled employee: his sheet
// in the report "MZ47", his item of the register "mz47.kli" and his record
// of the results file "mzrzt<YYYY>.dta", which the supplements for the
// unified monthly report read. The lines are made here from the rows of
// SettlementComputation.h; the run writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"
#include "tax/SettlementComputation.h"

namespace zido {

inline constexpr std::string_view kSettlementReport = "MZ47";
inline constexpr int kSettlementReportWidth = 80;
inline constexpr std::string_view kSettlementRegisterFile = "mz47.kli";
// The results file of a year, "mzrzt<YYYY>.dta".
std::string SettlementResultFileOf(int year);

#pragma pack(push, 1)
struct tSettlementRegisterItem {
    PStr<25> name;
    PStr<5> personalNo;
    Real48 taxDifference;
    Real48 bonusDifference;
    std::int32_t sheet;
};
struct tSettlementResult {
    PStr<5> personalNo;
    PStr<10> spouseCredit;    // "ANO" or "NE"
    PStr<10> childBenefit;    // "ANO" or "NE"
    Real48 taxOverpayment;    // positive: due to the employee
    Real48 bonusToPay;
    Real48 totalOverpayment;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSettlementRegisterItem, 48);
ZIDO_RECORD_SIZE(tSettlementResult, 46);

inline constexpr RecordField kSettlementResultFields[] = {
    {.offset = offsetof(tSettlementResult, personalNo), .caption = "Osč.  "_cpv, .mask = "X", .width = 5, .row = 1},
    {.offset = offsetof(tSettlementResult, spouseCredit), .caption = "Sleva manž.       "_cpv, .mask = "X", .width = 10,
     .row = 2},
    {.offset = offsetof(tSettlementResult, childBenefit), .caption = "Daň. zvýh. na děti"_cpv, .mask = "X", .width = 10,
     .row = 3},
    {.offset = offsetof(tSettlementResult, taxOverpayment), .caption = "Přeplatek daně    "_cpv,
     .mask = "#########.##-R", .width = 13, .row = 4},
    {.offset = offsetof(tSettlementResult, bonusToPay), .caption = "Vyr.daň.bonusu    "_cpv,
     .mask = "#########.##-R", .width = 13, .row = 5},
    {.offset = offsetof(tSettlementResult, totalOverpayment), .caption = "Přeplatek celkem  "_cpv,
     .mask = "#########.##-R", .width = 13, .row = 6},
};
ZIDO_RECORD_FIELDS(tSettlementResult, kSettlementResultFields);

// The employee's data a sheet prints; blanks for one the year's employee
// file does not hold.
struct tSheetPerson {
    std::string personalNo, name, street, town, postCode, centre, birthNumber;
};
tSheetPerson SheetPersonOf(std::string_view personalNo, const tEmployee* employee);
// 'YYMMDD/SSSS' from the birth date with a woman's month raised by 50, or
// the first 11 characters of the assigned number when the suffix begins
// with "X".
std::string SheetBirthNumber(const tEmployee& e);

// The lines of one sheet, the form feed first; `today` as 'DD.MM.YYYY'
// (the page line takes the date of the reports).
std::vector<std::string> SettlementSheetLines(const tSettlementRows& rows, const tSheetPerson& person, int sheet,
                                              int year, std::string_view accountant, std::string_view today);

tSettlementRegisterItem RegisterItemOf(const tSettlementRows& rows, const tSheetPerson& person, int sheet);
tSettlementRegisterItem RegisterItemOf(const tSettlementDifferences& differences, const tSheetPerson& person, int sheet);

// The sheets before 2024: of the years 2008 to 2022 (rows 1 to 31 and 18a;
// rows 2 and 3 "neobsazeno" when the base has no premiums) and of 2023
// (rows 1 to 31 with the credit for a stopped execution).
enum class OlderSheet : std::uint8_t { Years2008To2022, Year2023 };
std::vector<std::string> OlderSettlementSheetLines(const tOlderSettlementRows& rows, OlderSheet kind,
                                                   const tSheetPerson& person, int sheet, int year,
                                                   const tSettlementYearLaw& law, std::string_view accountant,
                                                   std::string_view today);
tSettlementResult ResultOf(const tSettlementRows& rows, std::string_view personalNo);

// The register pages of the items in their printed order: 50 lines a page,
// the page numbers going on from `nextSheet`, then the total line.
std::vector<std::string> SettlementRegisterLines(const std::vector<tSettlementRegisterItem>& items, int nextSheet);

}  // namespace zido
