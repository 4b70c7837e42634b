// The settlement input of a year from 2024: what the payroll does not know of
// an employee's year and the annual settlement needs (the credits and the
// child benefit claimed for the year, the non-taxable amounts, the incomes
// from other employers), one record per employee in "mzrz<YYYY>.dta" of the
// data folder, kept in order of the personal number. A record whose
// taxpayer credit holds 99999 is deleted and leaves the file at the next
// sort.
//
// The months of paying the interest on a housing loan lie where the record
// kept the employer's premiums on the wages of earlier years (a hidden
// field, zero since the base stopped counting the premiums): a record
// written before the months has zeros there and counts twelve.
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

// The taxpayer credit of a deleted record.
inline constexpr long double kDeletedSettlementMark = 99999;
// Income rows from other employers in a record.
inline constexpr int kOtherIncomeRows = 5;

#pragma pack(push, 1)
struct tSettlementInput {
    PStr<5> personalNo;
    Real48 taxpayerCredit;  // 99999: deleted
    Real48 childBenefit;
    Real48 spouseCredit;
    Real48 partialDisabilityCredit;
    Real48 fullDisabilityCredit;
    Real48 ztpCredit;
    Real48 gifts;
    Real48 housingInterest;
    Real48 pensionInsurance;      // with the state contribution
    Real48 supplementaryPension;
    Real48 pensionInstitution;
    Real48 lifeInsurance;
    Real48 longTermInvestment;
    Real48 longTermCare;
    Real48 stoppedExecution;
    // Each row from another employer: gross income, insurance paid by that
    // employer, advance tax withheld, tax bonus paid.
    struct OtherIncome {
        Real48 gross, insurance, tax, bonus;
    } otherIncome[kOtherIncomeRows];
    Real48 unpaidGross, unpaidInsurance, unpaidTax;                    // not paid by 31 January
    Real48 previousYearGross, previousYearInsurance, previousYearTax;  // paid for the year before
    Real48 earlierYearsGross;  // paid for earlier years
    // Months of the year in which the interest was paid on a loan taken
    // from 2021 and on one taken before (both 0: not given, twelve).
    std::uint8_t housingMonths, housingMonthsOlderLoan;
    std::uint8_t reserved[4];  // zero
    Real48 earlierYearsTax;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSettlementInput, 270);

// The fields by number (from 1), as the edit window and the checks name them.
namespace settlement_field {
inline constexpr int kPersonalNo = 1, kTaxpayer = 2, kChildren = 3, kSpouse = 4, kPartialDisability = 5,
                     kFullDisability = 6, kZtp = 7, kGifts = 8, kHousingInterest = 9, kPensionInsurance = 10,
                     kLongTermCare = 15, kStoppedExecution = 16, kFirstIncomeRow = 17, kUnpaidGross = 37,
                     kEarlierYearsGross = 43, kHousingMonths = 44, kHousingMonthsOlderLoan = 45,
                     kEarlierYearsTax = 47;
}

namespace settlement_detail {
constexpr std::size_t IncomeAt(int row, int column) {
    return offsetof(tSettlementInput, otherIncome) + static_cast<std::size_t>(row * 4 + column) * sizeof(Real48);
}
constexpr RecordField Amount(std::size_t offset, std::string_view caption, int row, int column = 2) {
    return {.offset = offset, .caption = caption, .mask = "######.##-R", .width = 10, .column = column, .row = row};
}
constexpr RecordField Amount1(std::size_t offset, std::string_view caption, int row, int column = 2,
                              FieldAccess access = FieldAccess::Editable) {
    return {.offset = offset, .caption = caption, .mask = "#######.#-R", .width = 10, .column = column, .row = row,
            .access = access};
}
// The months of paying the interest, beside the interest.
constexpr RecordField Months(std::size_t offset, std::string_view caption, int column) {
    return {.offset = offset, .caption = caption, .mask = "##B", .width = 2, .column = column, .row = 9};
}
}  // namespace settlement_detail

inline constexpr RecordField kSettlementInputFields[] = {
    {.offset = offsetof(tSettlementInput, personalNo), .caption = "Osobní číslo            "_cpv, .mask = "P",
     .width = 5, .row = 1, .helpColumn = 44, .helpRow = 1, .helpText = "                              "},
    settlement_detail::Amount(offsetof(tSettlementInput, taxpayerCredit), "Sleva na poplatníka     "_cpv, 2),
    {.offset = offsetof(tSettlementInput, childBenefit), .caption = ">Daňové zvýhodnění děti "_cpv,
     .mask = "######.##-R", .width = 10, .row = 3, .helpColumn = 40, .helpRow = 3,
     .helpText = "Enter-využití kalkulačky u údajů ozn.>"_cpv},
    settlement_detail::Amount(offsetof(tSettlementInput, spouseCredit), ">Sleva na manžela (-ku) "_cpv, 4),
    settlement_detail::Amount(offsetof(tSettlementInput, partialDisabilityCredit), ">Sleva na částečnou inv."_cpv, 5),
    settlement_detail::Amount(offsetof(tSettlementInput, fullDisabilityCredit), ">Sleva na plnou inv.    "_cpv, 6),
    settlement_detail::Amount(offsetof(tSettlementInput, ztpCredit), ">Sleva pro držit.ZTP/P  "_cpv, 7),
    settlement_detail::Amount(offsetof(tSettlementInput, gifts), "Hodnota darů            "_cpv, 8),
    settlement_detail::Amount(offsetof(tSettlementInput, housingInterest), "Úrok z úvěru na bydlení "_cpv, 9),
    {.offset = offsetof(tSettlementInput, pensionInsurance), .caption = "Penz.přip.se st.přísp   "_cpv,
     .mask = "######.##-R", .width = 10, .row = 10, .helpColumn = 40, .helpRow = 10,
     .helpText = "Součet PP a ŽP :       "_cpv},
    settlement_detail::Amount(offsetof(tSettlementInput, supplementaryPension), "Doplňkové penz.spoření  "_cpv, 11),
    settlement_detail::Amount(offsetof(tSettlementInput, pensionInstitution), "Penz.přip.u instituce PP"_cpv, 12),
    settlement_detail::Amount(offsetof(tSettlementInput, lifeInsurance), "Životní pojištění       "_cpv, 13),
    settlement_detail::Amount(offsetof(tSettlementInput, longTermInvestment), "Dlouhod.invest.produkt  "_cpv, 14),
    settlement_detail::Amount1(offsetof(tSettlementInput, longTermCare), "Pojištění dlouhod.péče  "_cpv, 15),
    {.offset = offsetof(tSettlementInput, stoppedExecution), .caption = "Odpočet-zastav.exekuce  "_cpv,
     .mask = "#######.#-R", .width = 10, .row = 16, .helpColumn = 40, .helpRow = 16,
     .helpText = "                                   "},
#define ZIDO_SETTLEMENT_INCOME_ROW(r, label)                                                                  \
    settlement_detail::Amount1(settlement_detail::IncomeAt(r, 0), label, 17 + (r)),                           \
        settlement_detail::Amount1(settlement_detail::IncomeAt(r, 1), "SZP-firma", 17 + (r), 28,              \
                                   FieldAccess::Hidden),                                                      \
        settlement_detail::Amount1(settlement_detail::IncomeAt(r, 2), "sraž.z.daň"_cpv, 17 + (r), 28),        \
        settlement_detail::Amount1(settlement_detail::IncomeAt(r, 3), "vypl.daň.b."_cpv, 17 + (r), 52)
    ZIDO_SETTLEMENT_INCOME_ROW(0, "1.hr.příj."_cpv),
    ZIDO_SETTLEMENT_INCOME_ROW(1, "2.hr.příj."_cpv),
    ZIDO_SETTLEMENT_INCOME_ROW(2, "3.hr.příj."_cpv),
    ZIDO_SETTLEMENT_INCOME_ROW(3, "4.hr.příj."_cpv),
    ZIDO_SETTLEMENT_INCOME_ROW(4, "5.hr.příj."_cpv),
#undef ZIDO_SETTLEMENT_INCOME_ROW
    settlement_detail::Amount1(offsetof(tSettlementInput, unpaidGross), "Nevypl.HM do 31.1. "_cpv, 23),
    settlement_detail::Amount1(offsetof(tSettlementInput, unpaidInsurance), "k tomu SZP hraz.fir"_cpv, 23, 34,
                               FieldAccess::Hidden),
    settlement_detail::Amount1(offsetof(tSettlementInput, unpaidTax), "z toho daň po slevě"_cpv, 23, 34),
    settlement_detail::Amount1(offsetof(tSettlementInput, previousYearGross), "Dopl.HM z min.r.   "_cpv, 24),
    settlement_detail::Amount1(offsetof(tSettlementInput, previousYearInsurance), "k tomu SZP hraz.fir"_cpv, 24, 34,
                               FieldAccess::Hidden),
    settlement_detail::Amount1(offsetof(tSettlementInput, previousYearTax), "z toho daň po slevě"_cpv, 24, 34),
    settlement_detail::Amount1(offsetof(tSettlementInput, earlierYearsGross), "Dopl.HM z min. let "_cpv, 25),
    settlement_detail::Months(offsetof(tSettlementInput, housingMonths), "Měsíců: od 2021 "_cpv, 40),
    settlement_detail::Months(offsetof(tSettlementInput, housingMonthsOlderLoan), "před 2021 "_cpv, 62),
    {.offset = offsetof(tSettlementInput, reserved), .caption = "", .mask = "#I", .width = 1, .column = 60, .row = 25,
     .access = FieldAccess::Hidden},
    settlement_detail::Amount1(offsetof(tSettlementInput, earlierYearsTax), "        z toho daň "_cpv, 25, 34),
};
ZIDO_RECORD_FIELDS(tSettlementInput, kSettlementInputFields);
static_assert(std::size(kSettlementInputFields) == 47);

// The amount of field `field` (2 to 43 and 47) of a record.
Real48& SettlementAmount(tSettlementInput& record, int field);
long double SettlementAmountOf(const tSettlementInput& record, int field);
// Whether the record is marked deleted.
bool SettlementDeleted(const tSettlementInput& record);

// The months of paying the interest on a housing loan taken from 2021 and
// on one taken before, each at most 12; a record without months (both 0)
// has twelve of each.
struct tHousingMonths {
    int fromLoan2021 = 12, olderLoan = 12;
};
tHousingMonths HousingMonthsOf(const tSettlementInput& record);

}  // namespace zido
