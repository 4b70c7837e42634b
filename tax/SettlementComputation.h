// The annual settlement of an employee's advance tax and monthly tax
// bonuses from 2024: plain functions from the year sums of the cumulative
// payroll record, the employee's settlement input and the law of the year
// to the 32 rows of the settlement sheet, and what the register and the
// results file keep of them. No window and no file here: the run
// (MZRZT24.h) reads and prints.
#pragma once

#include <array>
#include <string>

#include "services/common/legalyears.h"
#include "services/records/SettlementInput.h"

namespace zido {

// The law of the settlement year, in crowns (rates as fractions) from the
// table of legal values.
struct tSettlementYearLaw {
    int year = 0;
    long double bonusThreshold = 0;  // the year's income a tax bonus needs: 6 x the January minimum wage
    long double productsCap = 0;     // rows 5 to 10 together
    long double taxpayerYear = 0;    // 12 x the month's credit
    long double spouseYear = 0;      // doubled for a spouse holding a ZTP/P card
    long double partialDisabilityYear = 0, fullDisabilityYear = 0, ztpYear = 0;
    long double bandLimit = 0;                 // the base taxed at the lower rate: 12 x the month's limit
    long double lowerRate = 0, higherRate = 0;  // below and above the band limit
    long double bonusMinimum = 0;               // a yearly bonus below it is not paid
    long double giftMinimum = 0, giftMinimumShare = 0, giftMaximumShare = 0;
    long double executionCredit = 0;  // for each stopped execution (the input holds the amount)
    // Not empty for a year past the table's last year (its values kept).
    std::string pastLastYearNote;
};

tSettlementYearLaw SettlementYearLawOf(const LegalYears& table, int year);

// The payroll keys the settlement reads, as sums over the year.
inline constexpr int kSettlementKeys = 401;  // keys 0 to 400
using tSettlementSums = std::array<long double, kSettlementKeys>;

// The rows of the sheet (index 1 to 32; 32 is part a), with part b) apart)
// and the child benefit claimed.
struct tSettlementRows {
    std::array<long double, 33> row{};
    long double childBenefit = 0;  // C: the child tax benefit of the year
    long double row32b = 0;
    // The employee gets a sheet, a register item and a result.
    bool settled = false;

    long double operator[](int n) const { return row[static_cast<std::size_t>(n)]; }
};

// The settlement of one employee from his year sums and his input record
// (nullptr when he has none). Sums in long double from the stored amounts;
// the base is cut to whole hundreds, the tax rounded up to whole crowns.
tSettlementRows SettleEmployee(const tSettlementSums& sums, const tSettlementInput* input,
                               const tSettlementYearLaw& law);

// What the register item keeps: the tax difference and the bonus
// difference of the employee.
struct tSettlementDifferences {
    long double tax = 0, bonus = 0;
};
tSettlementDifferences RegisterDifferences(const tSettlementRows& rows);

// What the results file keeps: the overpayment of tax (a positive amount is
// due to the employee), the bonus to pay out and their total, and the two
// flags. They follow the child benefit claimed, as the register and the
// sheet's rows 31 and 32 do.
struct tSettlementOutcome {
    bool spouse = false, children = false;
    long double tax = 0, bonus = 0, total = 0;
};
tSettlementOutcome SettlementOutcome(const tSettlementRows& rows);

}  // namespace zido
