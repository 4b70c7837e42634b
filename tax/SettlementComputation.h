// The annual settlement of an employee's advance tax and monthly tax
// bonuses from 2024: plain functions from the year sums of the cumulative
// payroll record, the employee's settlement input and the law of the year
// to the 32 rows of the settlement sheet, and what the register and the
// results file keep of them. No window and no file here: the run
// (MZRZT24.h) reads and prints.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "closing/MzNar.h"
#include "services/common/legalyears.h"
#include "services/records/SettlementInput.h"
#include "services/records/SettlementInputBefore2024.h"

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
    long double housingInterestCap = 0;  // of a loan from 2021 (the older loan's below)
    // The years before 2024.
    long double housingInterestCapOlderLoan = 0;  // the largest interest of any loan
    bool superGrossBase = false;      // the base increased by the employer's premiums (up to 2020)
    long double ownReturnAbove = 0;   // 2013-2020: an income above it owes the solidarity increase
    long double bonusCap = 0;         // the largest yearly bonus
    long double studentYear = 0;
    long double pensionCap = 0, lifeCap = 0;
    long double unionDuesCap = 0, unionDuesShare = 0;
    long double examinationFeesCap = 0, examinationFeesCapDisabled = 0, examinationFeesCapSevere = 0;
    bool preschoolCredit = false;
    // Not empty for a year past the table's last year (its values kept).
    std::string pastLastYearNote;
};

tSettlementYearLaw SettlementYearLawOf(const LegalYears& table, int year);

// The payroll keys the settlement reads, as sums over the year.
inline constexpr int kSettlementKeys = 401;  // keys 0 to 400
using tSettlementSums = std::array<long double, kSettlementKeys>;

// The statutory sick-pay compensation of the year that the months'
// advances counted (not that of a month taxed by withholding alone).
long double AdvancedSickPay(const tYearTable& year);
// The year sums of keys 1 to 400, key 240 as the advances counted it.
tSettlementSums SettlementSumsOf(const tYearTable& year);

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

// The settlement of one employee from his year sums (SettlementSumsOf) and
// his input record (nullptr when he has none). Sums in long double from the stored amounts;
// the base is cut to whole hundreds, the tax rounded up to whole crowns.
tSettlementRows SettleEmployee(const tSettlementSums& sums, const tSettlementInput* input,
                               const tSettlementYearLaw& law);

// An amount of the settlement input or a year's credit as the settlement
// counts it: none below zero. The input refuses a negative amount where it
// is typed; one stored by an older version (a child benefit of -1000)
// counts as nothing claimed, so that the sheet, the register and the
// results of the employee all settle the same rows.
long double Claimed(long double amount);
// Whether the rows settle a child benefit (one above zero): the sheet's
// child block, the register item and the results follow this one answer.
bool ChildBenefitClaimed(const tSettlementRows& rows);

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

// The settlement of the years 2008 to 2023, by the rows of the sheet of
// 2008 to 2022 (the sheet of 2023 prints the same amounts under its own
// numbers): up to 2020 the base of the income with the employer's premiums
// (rows 1 to 3), each deduction with its own cap, the student and
// pre-school credits, the tax bonus between its smallest and largest
// amount.
struct tOlderSettlementRows {
    enum class Outcome : std::uint8_t {
        Settled,    // a sheet and a register item
        NoTrace,    // no income and no advances
        OwnReturn,  // owes the solidarity increase: settled in his own return
    };
    std::array<long double, 32> row{};  // rows 1 to 31; 31 is part a)
    long double placement = 0;          // row 18a: placing children in pre-school care
    long double execution = 0;          // the credit for a stopped execution (2023)
    long double row31b = 0;
    long double childBenefit = 0;  // C
    Outcome outcome = Outcome::NoTrace;

    long double operator[](int n) const { return row[static_cast<std::size_t>(n)]; }
};

// The employee's year from the cumulative record (`year`), the year of his
// second personal number (`second`, nullptr when he has none), his input
// (nullptr when he has none) and the law of the year.
tOlderSettlementRows SettleOlderEmployee(const tYearTable& year, const tYearTable* second,
                                         const tSettlementInput23* input, const tSettlementYearLaw& law);
tSettlementDifferences RegisterDifferences(const tOlderSettlementRows& rows);
bool ChildBenefitClaimed(const tOlderSettlementRows& rows);

}  // namespace zido
