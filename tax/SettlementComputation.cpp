#include "tax/SettlementComputation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    law.pastLastYearNote = table.PastLastYearNote(year);
    return law;
}

tSettlementRows SettleEmployee(const tSettlementSums& sums, const tSettlementInput* input,
                               const tSettlementYearLaw& law) {
    tSettlementRows r;
    auto& row = r.row;
    const auto key = [&](int k) { return sums[static_cast<std::size_t>(k)]; };
    const auto field = [&](int f) { return input ? SettlementAmountOf(*input, f) : 0.0L; };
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
        for (const tSettlementInput::OtherIncome& other : input->otherIncome) {
            otherIncome += static_cast<long double>(other.gross);
            otherAdvances += static_cast<long double>(other.tax);
            otherBonuses += static_cast<long double>(other.bonus);
        }
    }

    row[1] = key(180) + key(185) + key(199) + otherIncome;
    // The taxpayer credit is the year's whole amount whenever it was
    // claimed at all.
    row[15] = SettlementNonZero(taxpayer) ? law.taxpayerYear : 0;
    r.childBenefit = children;
    // The spouse credit as entered (months of the year, doubled for months
    // with a ZTP/P card), at most the doubled year's amount.
    row[16] = std::min(spouse, 2 * law.spouseYear);
    row[17] = std::min(partial, law.partialDisabilityYear);
    row[18] = std::min(full, law.fullDisabilityYear);
    row[19] = std::min(ztp, law.ztpYear);
    row[2] = DeductibleGifts(field(sf::kGifts), row[1], law);
    row[3] = field(sf::kHousingInterest);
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

    if (r.childBenefit != 0) {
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

tSettlementDifferences RegisterDifferences(const tSettlementRows& rows) {
    if (rows.childBenefit == 0) return {rows[22] - rows[21], 0};
    return {rows[22] - (rows[21] - rows[25]), rows[30]};
}

tSettlementOutcome SettlementOutcome(const tSettlementRows& rows) {
    tSettlementOutcome o;
    o.spouse = SettlementNonZero(rows[16]);
    o.children = rows.childBenefit != 0;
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
