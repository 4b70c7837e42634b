// The settlement input of the years before 2024, in "mzrz<YYYY>.dta" like
// the newer one (services/records/SettlementInput.h): the record of 2023
// (270 bytes) holds the student credit, the credit for placing children in
// pre-school care, the pension and life insurance, the union dues and the
// examination fees where the newer record holds the retirement products;
// the record of 2014 to 2022 (264 bytes) is the same without the credit for
// a stopped execution. The computation reads both through the record of
// 2023 (`LiftSettlementInput`).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "services/records/SettlementInput.h"

namespace zido {

#pragma pack(push, 1)
// Packed to single bytes, since it mirrors the record of the file and the accessors reach into it
// by offset. The newer tSettlementInput has 270 bytes too, so the size cannot tell the two apart;
// the year has to.
struct tSettlementInput23 {
    PStr<5> personalNo;
    // The mark takes the place of an amount, so test SettlementDeleted before adding up credits,
    // or 99999 would count as one.
    Real48 taxpayerCredit;  // 99999: deleted
    Real48 childBenefit;
    Real48 spouseCredit;
    Real48 partialDisabilityCredit;
    Real48 fullDisabilityCredit;
    Real48 ztpCredit;
    // The layout leaves that of the newer record here: gifts, for one, are field 10 at offset 54
    // in this record but field 8 at offset 42 there.
    Real48 studentCredit;
    Real48 preschoolCredit;
    Real48 gifts;
    Real48 housingInterest;
    Real48 pensionInsurance;
    Real48 lifeInsurance;
    Real48 unionDues;
    Real48 examinationFees;
    // The one field the record of 2014 lacks, at offset 90; a lifted record has zero here, and its
    // later fields move up by 6 bytes.
    Real48 stoppedExecution;
    // Five rows of 4 x 6 = 24 bytes, fields 17 to 36. The field tables compute offsets from row x
    // 4 + column, so they rely on the order gross, insurance, tax, bonus in the shared row type.
    tSettlementInput::OtherIncome otherIncome[kOtherIncomeRows];
    Real48 unpaidGross, unpaidInsurance, unpaidTax;
    Real48 previousYearGross, previousYearInsurance, previousYearTax;
    // The premiums lie at offset 258, in the six bytes the newer record uses for its two month
    // counts and the reserved bytes; the tax after them is at 264 in both.
    Real48 earlierYearsGross, earlierYearsInsurance, earlierYearsTax;
};
// Has to stay in step with tSettlementInput23 apart from the stopped execution, because
// LiftSettlementInput moves it in two blocks of raw bytes and names no other field. Two amounts
// swapped in one struct alone would come out under each other's names after lifting, with the
// sizes still right.
struct tSettlementInput14 {
    PStr<5> personalNo;
    Real48 taxpayerCredit;  // 99999: deleted
    Real48 childBenefit;
    Real48 spouseCredit;
    Real48 partialDisabilityCredit;
    Real48 fullDisabilityCredit;
    Real48 ztpCredit;
    Real48 studentCredit;
    Real48 preschoolCredit;
    Real48 gifts;
    Real48 housingInterest;
    Real48 pensionInsurance;
    Real48 lifeInsurance;
    Real48 unionDues;
    Real48 examinationFees;
    // Starts at offset 90, against 96 in the record of 2023; lifting depends on this array coming
    // straight after the fees.
    tSettlementInput::OtherIncome otherIncome[kOtherIncomeRows];
    // ZIDO_SETTLEMENT14_LATE builds the names of these nine fields from a prefix and Gross,
    // Insurance or Tax, so a rename has to keep that pattern.
    Real48 unpaidGross, unpaidInsurance, unpaidTax;
    Real48 previousYearGross, previousYearInsurance, previousYearTax;
    Real48 earlierYearsGross, earlierYearsInsurance, earlierYearsTax;
};
#pragma pack(pop)
// 45 fields of 6 bytes: the personal number takes as much room as an amount, so field n starts at
// (n - 1) x 6.
ZIDO_RECORD_SIZE(tSettlementInput23, 270);
ZIDO_RECORD_SIZE(tSettlementInput14, 264);

// The fields by number (from 1) of both records; from field 16 on the
// record of 2014 is one field behind (it has no stopped execution).
namespace older_settlement_field {
// Places in kSettlementInput23Fields counted from 1, so inserting an entry there shifts those
// behind it. Numbers 1 to 7 and 16 mean the same in settlement_field, but 10, say, is gifts here
// and pension insurance there. In the tables of 2014 number 16 is the first payer's gross income,
// so kStoppedExecution fits only the layout of 2023.
inline constexpr int kPersonalNo = 1, kTaxpayer = 2, kChildren = 3, kSpouse = 4, kPartialDisability = 5,
                     kFullDisability = 6, kZtp = 7, kStudent = 8, kPreschool = 9, kGifts = 10, kHousingInterest = 11,
                     kPensionInsurance = 12, kLifeInsurance = 13, kUnionDues = 14, kExaminationFees = 15,
                     kStoppedExecution = 16;
}

namespace older_settlement_detail {
// Builds the entry of one amount. The column comes before the mask, so a caller that wants another
// mask has to spell out the column too, as the examination fees do with row 15, column 2.
constexpr RecordField Amount(std::size_t offset, std::string_view caption, int row, int column = 2,
                             std::string_view mask = "######.##-R", FieldAccess access = FieldAccess::Editable) {
    return {.offset = offset, .caption = caption, .mask = mask, .width = 10, .column = column, .row = row,
            .access = access};
}
}  // namespace older_settlement_detail

// Fields 1 to 15, alike in both records.
#define ZIDO_OLDER_SETTLEMENT_FRONT(T)                                                                               \
    {.offset = offsetof(T, personalNo), .caption = "Osobní číslo            "_cpv, .mask = "P", .width = 5, .row = 1, \
     .helpColumn = 44, .helpRow = 1, .helpText = "                              "},                                   \
        older_settlement_detail::Amount(offsetof(T, taxpayerCredit), "Sleva na poplatníka     "_cpv, 2),                \
        {.offset = offsetof(T, childBenefit), .caption = ">Daňové zvýhodnění děti "_cpv, .mask = "######.##-R",       \
         .width = 10, .row = 3, .helpColumn = 40, .helpRow = 3,                                                        \
         .helpText = "Enter-využití kalkulačky u údajů ozn.>"_cpv},                                                    \
        older_settlement_detail::Amount(offsetof(T, spouseCredit), ">Sleva na manžela (-ku) "_cpv, 4),                  \
        older_settlement_detail::Amount(offsetof(T, partialDisabilityCredit), ">Sleva na částečnou inv."_cpv, 5),       \
        older_settlement_detail::Amount(offsetof(T, fullDisabilityCredit), ">Sleva na plnou inv.    "_cpv, 6),          \
        older_settlement_detail::Amount(offsetof(T, ztpCredit), ">Sleva pro držit.ZTP/P  "_cpv, 7),                     \
        older_settlement_detail::Amount(offsetof(T, studentCredit), ">Sleva pro studenta     "_cpv, 8),                 \
        older_settlement_detail::Amount(offsetof(T, preschoolCredit), ">Sleva - umístění dítěte"_cpv, 9),               \
        older_settlement_detail::Amount(offsetof(T, gifts), "Hodnota darů            "_cpv, 10),                        \
        older_settlement_detail::Amount(offsetof(T, housingInterest), "Úrok z úvěru na bydlení "_cpv, 11),              \
        older_settlement_detail::Amount(offsetof(T, pensionInsurance), "Penzijní připojištění   "_cpv, 12),             \
        older_settlement_detail::Amount(offsetof(T, lifeInsurance), "Životní pojištění       "_cpv, 13),                \
        older_settlement_detail::Amount(offsetof(T, unionDues), "Příspěvky odborům       "_cpv, 14),                    \
        older_settlement_detail::Amount(offsetof(T, examinationFees), "Odpočet za zkoušku      "_cpv, 15, 2, "#######.#-R")

// The other payers and the wages paid late, with their places in the edit
// window: (column of the premiums, of the tax, of the bonus) of a payer's
// row; the premium fields hidden or not.
#define ZIDO_OLDER_SETTLEMENT_INCOME(T, r, label, first, premiumsColumn, taxColumn, bonusColumn, premiums)            \
    older_settlement_detail::Amount(offsetof(T, otherIncome) + (r) * 4 * sizeof(Real48), label, (first) + (r), 2,     \
                                    "#######.#-R"),                                                                   \
        older_settlement_detail::Amount(offsetof(T, otherIncome) + ((r) * 4 + 1) * sizeof(Real48), "SZP-firma",       \
                                        (first) + (r), premiumsColumn, "#######.#-R", premiums),                      \
        older_settlement_detail::Amount(offsetof(T, otherIncome) + ((r) * 4 + 2) * sizeof(Real48), "sraž.z.daň"_cpv,  \
                                        (first) + (r), taxColumn, "#######.#-R"),                                     \
        older_settlement_detail::Amount(offsetof(T, otherIncome) + ((r) * 4 + 3) * sizeof(Real48), "vypl.daň.b."_cpv, \
                                        (first) + (r), bonusColumn, "#######.#-R")

// The position of an entry is its field number: the front gives 1 to 15, the stopped execution 16,
// the payers 17 to 36, the late wages 37 to 45. A payer's amount is 17 + row x 4 + column, counted
// from 0: the tax of the third row is 17 + 2 x 4 + 2 = 27, at offset 96 + 10 x 6 = 156. The hidden
// premiums share a column with the tax but must stay in the table, or the numbers after them would
// shift.
inline constexpr RecordField kSettlementInput23Fields[] = {
    ZIDO_OLDER_SETTLEMENT_FRONT(tSettlementInput23),
    older_settlement_detail::Amount(offsetof(tSettlementInput23, stoppedExecution), "Odpočet-zastav.exekuce  "_cpv, 16,
                                    2, "#######.#-R"),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput23, 0, "1.hr.příj."_cpv, 17, 28, 28, 52, FieldAccess::Hidden),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput23, 1, "2.hr.příj."_cpv, 17, 28, 28, 52, FieldAccess::Hidden),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput23, 2, "3.hr.příj."_cpv, 17, 28, 28, 52, FieldAccess::Hidden),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput23, 3, "4.hr.příj."_cpv, 17, 28, 28, 52, FieldAccess::Hidden),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput23, 4, "5.hr.příj."_cpv, 17, 28, 28, 52, FieldAccess::Hidden),
    older_settlement_detail::Amount(offsetof(tSettlementInput23, unpaidGross), "Nevypl.HM do 31.1. "_cpv, 23, 2,
                                    "#######.#-R"),
    older_settlement_detail::Amount(offsetof(tSettlementInput23, unpaidInsurance), "k tomu SZP hraz.fir"_cpv, 23, 34,
                                    "#######.#-R", FieldAccess::Hidden),
    older_settlement_detail::Amount(offsetof(tSettlementInput23, unpaidTax), "z toho daň po slevě"_cpv, 23, 34,
                                    "#######.#-R"),
    older_settlement_detail::Amount(offsetof(tSettlementInput23, previousYearGross), "Dopl.HM z min.r.   "_cpv, 24, 2,
                                    "#######.#-R"),
    older_settlement_detail::Amount(offsetof(tSettlementInput23, previousYearInsurance), "k tomu SZP hraz.fir"_cpv, 24,
                                    34, "#######.#-R", FieldAccess::Hidden),
    older_settlement_detail::Amount(offsetof(tSettlementInput23, previousYearTax), "z toho daň po slevě"_cpv, 24, 34,
                                    "#######.#-R"),
    older_settlement_detail::Amount(offsetof(tSettlementInput23, earlierYearsGross), "Dopl.HM z min. let "_cpv, 25, 2,
                                    "#######.#-R"),
    older_settlement_detail::Amount(offsetof(tSettlementInput23, earlierYearsInsurance), "k tomu SZPhraz.fir"_cpv, 25,
                                    34, "#######.#-R", FieldAccess::Hidden),
    older_settlement_detail::Amount(offsetof(tSettlementInput23, earlierYearsTax), "        z toho daň "_cpv, 25, 34,
                                    "#######.#-R"),
};
ZIDO_RECORD_FIELDS(tSettlementInput23, kSettlementInput23Fields);
// 15 + 1 + 5 x 4 + 9 = 45. The count catches an entry added or lost, but not two swapped.
static_assert(std::size(kSettlementInput23Fields) == 45);

// The record of 2014 to 2022 as the years up to 2020 place it: a payer's
// premiums, tax and bonus in columns 25, 48 and 72, the wages paid late in
// three columns.
#define ZIDO_SETTLEMENT14_LATE(first, label, premiumsLabel, taxLabel, c1, r1, c2, r2, c3, r3, premiums)          \
    older_settlement_detail::Amount(offsetof(tSettlementInput14, first##Gross), label, r1, c1, "#######.#-R"),     \
        older_settlement_detail::Amount(offsetof(tSettlementInput14, first##Insurance), premiumsLabel, r2, c2,     \
                                        "#######.#-R", premiums),                                                  \
        older_settlement_detail::Amount(offsetof(tSettlementInput14, first##Tax), taxLabel, r3, c3, "#######.#-R")
// Payers start at field 16 here, since no stopped execution comes before them: the tax of the
// third row is field 26, not 27. They are still placed from window row 17, which leaves row 16
// empty. Each group of late wages takes one column, 2, 40 or 75, with gross, premiums and tax in
// rows 23 to 25.
inline constexpr RecordField kSettlementInput14Fields[] = {
    ZIDO_OLDER_SETTLEMENT_FRONT(tSettlementInput14),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput14, 0, "1.hr.příj."_cpv, 17, 25, 48, 72, FieldAccess::Editable),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput14, 1, "2.hr.příj."_cpv, 17, 25, 48, 72, FieldAccess::Editable),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput14, 2, "3.hr.příj."_cpv, 17, 25, 48, 72, FieldAccess::Editable),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput14, 3, "4.hr.příj."_cpv, 17, 25, 48, 72, FieldAccess::Editable),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput14, 4, "5.hr.příj."_cpv, 17, 25, 48, 72, FieldAccess::Editable),
    ZIDO_SETTLEMENT14_LATE(unpaid, "Nevypl.HM do 31.1. "_cpv, "k tomu SZP hraz.fir"_cpv, "z toho daň po slevě"_cpv, 2, 23, 2, 24, 2, 25, FieldAccess::Editable),
    ZIDO_SETTLEMENT14_LATE(previousYear, "Dopl.HM z min.r.   "_cpv, "k tomu SZP hraz.fir"_cpv, "z toho daň po slevě"_cpv, 40, 23, 40, 24, 40, 25, FieldAccess::Editable),
    ZIDO_SETTLEMENT14_LATE(earlierYears, "Dopl.HM z min. let "_cpv, "k tomu SZPhraz.fir"_cpv, "        z toho daň "_cpv, 75, 23, 75, 24, 75, 25, FieldAccess::Editable),
};
ZIDO_RECORD_FIELDS(tSettlementInput14, kSettlementInput14Fields);
// 15 + 5 x 4 + 9 = 44, one fewer than for 2023.
static_assert(std::size(kSettlementInput14Fields) == 44);

// The same record as 2021 and 2022 place it: the premiums hidden, a payer's
// tax and bonus in columns 28 and 52.
inline constexpr RecordField kSettlementInput14Fields21[] = {
    ZIDO_OLDER_SETTLEMENT_FRONT(tSettlementInput14),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput14, 0, "1.hr.příj."_cpv, 17, 25, 28, 52, FieldAccess::Hidden),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput14, 1, "2.hr.příj."_cpv, 17, 25, 28, 52, FieldAccess::Hidden),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput14, 2, "3.hr.příj."_cpv, 17, 25, 28, 52, FieldAccess::Hidden),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput14, 3, "4.hr.příj."_cpv, 17, 25, 28, 52, FieldAccess::Hidden),
    ZIDO_OLDER_SETTLEMENT_INCOME(tSettlementInput14, 4, "5.hr.příj."_cpv, 17, 25, 28, 52, FieldAccess::Hidden),
    ZIDO_SETTLEMENT14_LATE(unpaid, "Nevypl.HM do 31.1. "_cpv, "k tomu SZP hraz.fir"_cpv, "z toho daň po slevě"_cpv, 2, 23, 2, 24, 34, 23, FieldAccess::Hidden),
    ZIDO_SETTLEMENT14_LATE(previousYear, "Dopl.HM z min.r.   "_cpv, "k tomu SZP hraz.fir"_cpv, "z toho daň po slevě"_cpv, 2, 24, 40, 24, 34, 24, FieldAccess::Hidden),
    ZIDO_SETTLEMENT14_LATE(earlierYears, "Dopl.HM z min. let "_cpv, "k tomu SZPhraz.fir"_cpv, "        z toho daň "_cpv, 2, 25, 75, 24, 34, 25, FieldAccess::Hidden),
};
// The table just above lists the same 44 fields in the same order as kSettlementInput14Fields, so
// a field number means the same in both; keep them in step. Here each group of late wages takes
// one row: the unpaid gross at column 2 and its tax at column 34, both in row 23. The hidden
// premiums keep their places from the first table.
ZIDO_RECORD_FIELDS(tSettlementInput14, kSettlementInput14Fields21);
#undef ZIDO_SETTLEMENT14_LATE
#undef ZIDO_OLDER_SETTLEMENT_INCOME
#undef ZIDO_OLDER_SETTLEMENT_FRONT

// The record of 2014 to 2022 as one of 2023 (no stopped execution).
tSettlementInput23 LiftSettlementInput(const tSettlementInput14& record);
// The amount of field `field` (from 2) of a record of 2023.
long double OlderSettlementAmountOf(const tSettlementInput23& record, int field);
// Gives a reference into the record itself, so assigning to it changes the record, and it is valid
// no longer than the record is. The field runs from 2 to 45; 1 is the personal number, not a
// Real48. Changing a lifted record leaves the tSettlementInput14 it came from as it was.
Real48& OlderSettlementAmount(tSettlementInput23& record, int field);
// A record of 2014 has to be lifted first; its credit lies in the block copied unshifted, so the
// mark survives.
bool SettlementDeleted(const tSettlementInput23& record);

}  // namespace zido
