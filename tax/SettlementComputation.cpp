#include "tax/SettlementComputation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tax/SettlementRules.h"

namespace zido {

namespace {

// Not zero: an amount of at least 0.00009 either way.
bool SettlementNonZero(long double amount) { return std::fabs(amount) >= 0.00009L; }

// A rate of the table in ten-thousandths, so that the tax is computed
// exactly in whole numbers.
std::int64_t RateInBasisPoints(long double rate) { return std::llround(rate * 10000); }

// The tax of a base of whole crowns: the lower rate up to the band limit,
// the higher one above it (income tax act § 16), rounded up to whole crowns
// (tax code § 146).
long double TaxOfBase(long double base, const tSettlementYearLaw& law) {
    const auto whole = static_cast<std::int64_t>(base);
    const auto limit = static_cast<std::int64_t>(std::floor(law.bandLimit));
    const std::int64_t lower = law.bandLimit > 0 ? std::min(whole, limit) : whole;
    const std::int64_t upper = whole - lower;
    const std::int64_t tenThousandths =
        lower * RateInBasisPoints(law.lowerRate) + upper * RateInBasisPoints(law.higherRate);
    return static_cast<long double>((tenThousandths + 9999) / 10000);
}

// The gifts that may be deducted (§ 15(1)): only when they exceed the share
// of the base or reach the minimum, and at most the highest share of it.
long double DeductibleGifts(long double gifts, long double base, const tSettlementYearLaw& law) {
    if (gifts <= 0) return 0;
    // The shares in ten-thousandths: 15 % of 400 000 is 60 000 exactly.
    const auto shareOf = [&](long double share) {
        return std::max<long double>(0, base * static_cast<long double>(RateInBasisPoints(share)) / 10000);
    };
    if (gifts < law.giftMinimum && gifts <= shareOf(law.giftMinimumShare)) return 0;
    if (law.giftMaximumShare > 0) return std::min(gifts, shareOf(law.giftMaximumShare));
    return gifts;
}

}  // namespace

long double Claimed(long double amount) { return std::max<long double>(0, amount); }

bool ChildBenefitClaimed(const tSettlementRows& rows) { return rows.childBenefit > 0; }
bool ChildBenefitClaimed(const tOlderSettlementRows& rows) { return rows.childBenefit > 0; }

long double AdvancedSickPay(const tYearTable& year) {
    long double sum = 0;
    for (int m = 1; m <= 12; ++m)
        if (AdvanceCountedSickPay(year.At(m, 316), year.At(m, 317)))
            sum += static_cast<long double>(year.At(m, kSickPayCompensationKey));
    return sum;
}

tSettlementSums SettlementSumsOf(const tYearTable& year) {
    tSettlementSums sums{};
    for (int key = kFirstLoadedKey; key <= kLastLoadedKey; ++key)
        sums[static_cast<std::size_t>(key)] = year.YearSum(key);
    sums[kSickPayCompensationKey] = AdvancedSickPay(year);
    return sums;
}

tSettlementYearLaw SettlementYearLawOf(const LegalYears& table, int year) {
    const auto value = [&](std::string_view name, int month = 12) {
        return static_cast<long double>(table.Value(name, year, month));
    };
    tSettlementYearLaw law;
    law.year = year;
    law.bonusThreshold = 6 * value("minimumWage", 1);
    law.productsCap = value("retirementProductsCap");
    law.taxpayerYear = 12 * value("taxpayerCredit");
    law.spouseYear = 12 * value("spouseCredit");
    law.partialDisabilityYear = 12 * value("partialDisabilityCredit");
    law.fullDisabilityYear = 12 * value("fullDisabilityCredit");
    law.ztpYear = 12 * value("ztpCredit");
    law.bandLimit = 12 * value("solidarityLimit");
    law.lowerRate = value("advanceTaxRate");
    law.higherRate = law.lowerRate + value("solidarityRate");
    law.bonusMinimum = value("bonusMinimumYear");
    law.giftMinimum = value("giftMinimum");
    law.giftMinimumShare = value("giftMinimumShare");
    law.giftMaximumShare = value("giftMaximumShare");
    law.executionCredit = value("executionCredit");
    law.housingInterestCap = value("housingInterestCap");
    law.housingInterestCapOlderLoan = value("housingInterestCapOlderLoan");
    law.superGrossBase = value("superGrossBase") != 0;
    // While the solidarity increase was settled in the employee's own
    // return, the employer's settlement knows one rate.
    if (value("solidarityReturn") != 0) {
        law.ownReturnAbove = law.bandLimit;
        law.bandLimit = 0;
        law.higherRate = law.lowerRate;
    }
    law.bonusCap = 12 * value("taxBonusCap");
    law.studentYear = 12 * value("studentCredit");
    law.pensionCap = value("pensionInsuranceCap");
    law.lifeCap = value("lifeInsuranceCap");
    law.unionDuesCap = value("unionDuesCap");
    law.unionDuesShare = value("unionDuesShare");
    law.examinationFeesCap = value("examinationFeesCap");
    law.examinationFeesCapDisabled = value("examinationFeesCapDisabled");
    law.examinationFeesCapSevere = value("examinationFeesCapSevere");
    law.preschoolCredit = value("preschoolCredit") != 0;
    law.pastLastYearNote = table.PastLastYearNote(year);
    return law;
}

tSettlementRows SettleEmployee(const tSettlementSums& sums, const tSettlementInput* input,
                               const tSettlementYearLaw& law) {
    tSettlementRows r;
    auto& row = r.row;
    const auto key = [&](int k) { return sums[static_cast<std::size_t>(k)]; };
    const auto field = [&](int f) { return input ? Claimed(SettlementAmountOf(*input, f)) : 0.0L; };
    namespace sf = settlement_field;

    // The credits the payroll applied, replaced by what the input states.
    long double taxpayer = key(281), children = key(332), spouse = key(283), partial = key(284),
                full = key(285), ztp = key(286);
    long double otherIncome = 0, otherAdvances = 0, otherBonuses = 0;
    if (input) {
        taxpayer = field(sf::kTaxpayer);
        children = field(sf::kChildren);
        spouse = field(sf::kSpouse);
        partial = field(sf::kPartialDisability);
        full = field(sf::kFullDisability);
        ztp = field(sf::kZtp);
        for (int other = 0; other < kOtherIncomeRows; ++other) {
            otherIncome += field(sf::kFirstIncomeRow + 4 * other);
            otherAdvances += field(sf::kFirstIncomeRow + 4 * other + 2);
            otherBonuses += field(sf::kFirstIncomeRow + 4 * other + 3);
        }
    }

    // The statutory sick-pay compensation is income from employment
    // (income tax act § 6(1)(a)) as the advances counted it.
    row[1] = key(180) + key(185) + key(199) + key(kSickPayCompensationKey) + otherIncome;
    // The taxpayer credit is the year's whole amount whenever it was
    // claimed at all.
    row[15] = SettlementNonZero(taxpayer) ? law.taxpayerYear : 0;
    r.childBenefit = Claimed(children);
    // The spouse credit as entered (months of the year, doubled for months
    // with a ZTP/P card), at most the doubled year's amount.
    row[16] = std::min(spouse, 2 * law.spouseYear);
    row[17] = std::min(partial, law.partialDisabilityYear);
    row[18] = std::min(full, law.fullDisabilityYear);
    row[19] = std::min(ztp, law.ztpYear);
    row[2] = DeductibleGifts(field(sf::kGifts), row[1], law);
    // The interest up to a twelfth of its cap for each month it was paid.
    row[3] = input ? std::min(field(sf::kHousingInterest),
                              HousingInterestLimit(HousingMonthsOf(*input), law.housingInterestCap,
                                                   law.housingInterestCapOlderLoan))
                   : 0;
    long double products = 0;
    for (int n = 5; n <= 10; ++n) {
        row[static_cast<std::size_t>(n)] = field(sf::kPensionInsurance + n - 5);
        products += row[static_cast<std::size_t>(n)];
    }
    if (products > law.productsCap) {
        row[5] = law.productsCap;
        for (int n = 6; n <= 10; ++n) row[static_cast<std::size_t>(n)] = 0;
    }
    row[14] = field(sf::kStoppedExecution);
    row[11] = row[2] + row[3] + row[5] + row[6] + row[7] + row[8] + row[9] + row[10];
    row[12] = std::max<long double>(0, std::trunc((row[1] - row[11]) / 100) * 100);
    row[13] = TaxOfBase(row[12], law);
    row[20] = row[15] + row[16] + row[17] + row[18] + row[19] + row[14];
    row[21] = std::max<long double>(0, row[13] - row[20]);
    row[22] = key(334) - key(324) + otherAdvances;
    // The printed base of a sheet without one (the tax is of 0).
    if (row[12] == 0) row[12] = 0.01L;

    if (ChildBenefitClaimed(r)) {
        row[24] = r.childBenefit;
        row[25] = r.childBenefit > row[21] ? row[21] : r.childBenefit;
        row[26] = r.childBenefit - row[25];
        if (row[26] < law.bonusMinimum) row[26] = 0;
        row[29] = otherBonuses + key(336) - key(337);
        row[30] = row[26] - row[29];
        // Below the year's income threshold there is no bonus; the discount
        // stays.
        if (row[1] < law.bonusThreshold) row[24] = row[26] = row[30] = 0;
    }
    row[23] = row[22] - row[21];
    row[27] = row[21] - row[25];
    row[28] = row[22] - row[27];
    row[31] = row[28] + row[30];
    if (row[30] < 0) {
        row[32] = row[31];
        r.row32b = 0;
    } else {
        row[32] = row[28];
        r.row32b = row[30];
    }
    r.settled = std::fabs(row[1] + row[22]) > 0.1L;
    return r;
}

tOlderSettlementRows SettleOlderEmployee(const tYearTable& year, const tYearTable* second,
                                         const tSettlementInput23* input, const tSettlementYearLaw& law) {
    tOlderSettlementRows r;
    auto& row = r.row;
    tSettlementSums sums{};
    for (int k = kFirstLoadedKey; k <= kLastLoadedKey; ++k) sums[static_cast<std::size_t>(k)] = year.YearSum(k);
    const auto key = [&](int k) -> long double& { return sums[static_cast<std::size_t>(k)]; };
    const auto field = [&](int f) { return input ? Claimed(OlderSettlementAmountOf(*input, f)) : 0.0L; };
    namespace of = older_settlement_field;

    // The input's amounts replace the payroll's.
    long double otherIncome = 0, otherPremiums = 0, otherAdvances = 0, otherBonuses = 0;
    if (input) {
        key(281) = field(of::kTaxpayer);
        key(332) = field(of::kChildren);
        key(283) = field(of::kSpouse);
        key(284) = field(of::kPartialDisability);
        key(285) = field(of::kFullDisability);
        key(286) = field(of::kZtp);
        key(287) = field(of::kStudent);
        key(288) = field(of::kHousingInterest);
        key(371) = field(of::kUnionDues);
        for (const tSettlementInput::OtherIncome& other : input->otherIncome) {
            otherIncome += Claimed(static_cast<long double>(other.gross));
            otherPremiums += Claimed(static_cast<long double>(other.insurance));
            otherAdvances += Claimed(static_cast<long double>(other.tax));
            otherBonuses += Claimed(static_cast<long double>(other.bonus));
        }
    }

    if (law.superGrossBase) {
        // A month taxed by withholding (no advance, a withholding tax) has
        // its premiums outside the base of the advances.
        for (int m = 1; m <= 12; ++m) {
            const auto at = [&](int k) { return static_cast<long double>(year.At(m, k)); };
            if (at(316) == 0 && at(317) != 0) {
                key(311) -= at(311);
                key(314) -= at(314);
            }
        }
        // The premiums of the second personal number's months outside its
        // own base.
        long double second311 = 0, second314 = 0;
        if (second)
            for (int m = 1; m <= 12; ++m)
                if (static_cast<long double>(second->At(m, 195)) < 1) {
                    second311 += static_cast<long double>(second->At(m, 311));
                    second314 += static_cast<long double>(second->At(m, 314));
                }
        row[1] = otherIncome + key(315) - key(317) - key(311) - key(314) - second311 - second314;
        row[2] = key(311) + key(314) + otherPremiums + second311 + second314;
        row[3] = row[1] + row[2];
    } else {
        // Key 315 of the years before held the compensation; from 2021 it
        // is added as the advances counted it (income tax act § 6(1)(a)).
        row[1] = otherIncome + key(180) + key(185) + key(199) + AdvancedSickPay(year);
    }
    if (law.ownReturnAbove > 0 && row[1] > law.ownReturnAbove) {
        r.outcome = tOlderSettlementRows::Outcome::OwnReturn;
        return r;
    }

    // The taxpayer credit is the year's whole amount whenever it was claimed;
    // a payroll's credit above it holds the student's.
    long double taxpayer = key(281), student = key(287);
    const long double basic = law.taxpayerYear;
    if (SettlementNonZero(taxpayer) && taxpayer < basic) taxpayer = basic;
    if (taxpayer > basic) {
        student = taxpayer - basic;
        taxpayer = basic;
    }
    student = std::min(student, law.studentYear);
    r.childBenefit = Claimed(key(332));
    // The spouse credit as entered (months, doubled for months with a ZTP/P
    // card), at most the doubled year's amount.
    const long double spouse = std::min(key(283), 2 * law.spouseYear);
    const long double partial = std::min(key(284), law.partialDisabilityYear);
    const long double full = std::min(key(285), law.fullDisabilityYear);
    const long double ztp = std::min(key(286), law.ztpYear);

    const long double base = law.superGrossBase ? row[3] : row[1];
    row[4] = DeductibleGifts(field(of::kGifts), base, law);
    row[5] = std::min(key(288), law.housingInterestCapOlderLoan);
    row[6] = std::min(field(of::kPensionInsurance), law.pensionCap);
    row[7] = std::min(field(of::kLifeInsurance), law.lifeCap);
    r.placement = law.preschoolCredit ? field(of::kPreschool) : 0;
    // Union dues: at most the cap and at most their share of the income
    // (whole crowns cut down), in ten-thousandths to stay exact.
    row[8] = std::min(key(371), law.unionDuesCap);
    const long double share = static_cast<long double>(RateInBasisPoints(law.unionDuesShare));
    if (row[1] <= 0)
        row[8] = 0;
    else if (row[8] * 10000 > row[1] * share)
        row[8] = std::floor(row[1] * share / 10000);
    // Examination fees: the higher caps for a taxpayer with a disability and
    // with a ZTP/P card.
    long double feesCap = law.examinationFeesCap;
    if (ztp > 0) feesCap = law.examinationFeesCapSevere;
    else if (partial > 0 || full > 0) feesCap = law.examinationFeesCapDisabled;
    row[9] = std::min(field(of::kExaminationFees), feesCap);
    r.execution = field(of::kStoppedExecution);
    for (int n : {4, 5, 6, 7, 8, 9}) row[static_cast<std::size_t>(n)] = std::max<long double>(0, row[static_cast<std::size_t>(n)]);

    row[10] = row[4] + row[5] + row[6] + row[7] + row[8] + row[9];
    row[11] = std::max<long double>(0, std::trunc((base - row[10]) / 100) * 100);
    row[12] = TaxOfBase(row[11], law);
    row[13] = taxpayer;
    row[14] = spouse;
    row[15] = partial;
    row[16] = full;
    row[17] = ztp;
    row[18] = student;
    row[19] = taxpayer + spouse + partial + full + ztp + student + r.placement + r.execution;
    row[20] = std::max<long double>(0, row[12] - row[19]);
    row[21] = key(334) - key(324) + otherAdvances;
    // The printed base of a sheet without one (the tax is of 0).
    if (row[11] == 0) row[11] = 0.01L;

    const long double c = r.childBenefit;
    if (ChildBenefitClaimed(r)) {
        row[23] = c;
        row[24] = c <= row[20] ? c : row[20];
        row[25] = c - row[24];
        if (row[25] < law.bonusMinimum) row[25] = 0;
        if (law.bonusCap > 0 && row[25] > law.bonusCap) row[25] = law.bonusCap;
        row[28] = key(336) + otherBonuses - key(337);
        row[29] = row[25] - row[28];
        // Below the year's income threshold there is no bonus; the discount
        // stays.
        if (row[1] < law.bonusThreshold) row[25] = row[29] = 0;
    }
    row[22] = row[21] - row[20];
    row[26] = row[20] - row[24];
    row[27] = row[21] - row[26];
    row[30] = row[29] + row[27];
    if (row[29] < 0) {
        row[31] = row[30];
        r.row31b = 0;
    } else {
        row[31] = row[27];
        r.row31b = row[29];
    }
    r.outcome = std::fabs(row[1] + row[21]) > 0.1L ? tOlderSettlementRows::Outcome::Settled
                                                   : tOlderSettlementRows::Outcome::NoTrace;
    return r;
}

tSettlementDifferences RegisterDifferences(const tOlderSettlementRows& rows) {
    if (!ChildBenefitClaimed(rows)) return {rows[21] - rows[20], 0};
    return {rows[21] - (rows[20] - rows[24]), rows[29]};
}

tSettlementDifferences RegisterDifferences(const tSettlementRows& rows) {
    if (!ChildBenefitClaimed(rows)) return {rows[22] - rows[21], 0};
    return {rows[22] - (rows[21] - rows[25]), rows[30]};
}

tSettlementOutcome SettlementOutcome(const tSettlementRows& rows) {
    tSettlementOutcome o;
    o.spouse = SettlementNonZero(rows[16]);
    o.children = ChildBenefitClaimed(rows);
    if (o.children) {
        o.tax = rows[32];
        o.bonus = rows.row32b;
        o.total = rows[31];
    } else {
        o.tax = o.total = rows[23];
    }
    return o;
}

}  // namespace zido
