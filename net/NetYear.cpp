#include "net/NetWorkArea.h"

#include <algorithm>
#include <limits>

#include "services/common/legalyears.h"

namespace zido {

tNetYearParameters tNetYearParameters::For(const LegalYears& t, int year, int month, double companySicknessRate) {
    auto v = [&](std::string_view name) { return t.Value(name, year, month); };
    // A count of the table as a whole number; a value past what one holds
    // is the largest, never a number the conversion makes up.
    auto whole = [&](std::string_view name) {
        return static_cast<int>(std::min(v(name), static_cast<double>(std::numeric_limits<int>::max())));
    };
    tNetYearParameters p;
    p.year = year;
    p.month = month;
    p.companySicknessRate = companySicknessRate;
    p.smallScaleLimit = v("smallScaleLimit");
    p.withholdingLimit = v("withholdingLimit");
    p.withholdingAnyIncomeLimit = v("withholdingAnyIncomeLimit");
    p.agreementLimit = v("agreementLimit");
    p.employerSocialRate = v("employerSocialRate");
    // A company that pays the higher sickness insurance has its own rate
    // in the years that know one.
    if (companySicknessRate > 3 && v("employerSocialRateSick") > 0) p.employerSocialRate = v("employerSocialRateSick");
    p.employeeSocialRate = v("employeeSocialRate");
    p.pensionerRelief = v("pensionerRelief");
    p.secondPillarCut = v("secondPillarCut");
    p.secondPillarRate = v("secondPillarRate");
    p.maxSocialBase = v("maxSocialBase");
    p.maxHealthBase = v("maxHealthBase");
    p.healthRate = v("healthRate");
    p.contributionExemptLimit = v("contributionExemptLimit");
    p.specialEmployeeRate = v("specialEmployeeRate");
    p.specialEmployerRate = v("specialEmployerRate");
    p.agreementInsuranceLimit = v("agreementInsuranceLimit");
    p.seizureBase = v("seizureBase");
    p.seizureFactor = v("seizureFactor");
    p.seizureDependantAmount = v("seizureDependantAmount");
    p.seizureThresholdBase = v("seizureThresholdBase");
    p.seizureThresholdFactor = v("seizureThresholdFactor");
    p.seizureRules = whole("seizureRules");
    p.seizureReclassAbove = whole("seizureReclassAbove");
    p.taxBonusCap = v("taxBonusCap");
    p.solidarityLimit = v("solidarityLimit");
    p.advanceTaxRate = v("advanceTaxRate");
    p.solidarityRate = v("solidarityRate");
    p.minimumWage = v("minimumWage");
    p.bonusMinimumIncome = v("bonusMinimumIncome");
    if (p.bonusMinimumIncome <= 0) p.bonusMinimumIncome = p.minimumWage;
    p.bonusMinimumIncomeReduced = v("bonusMinimumIncomeReduced");
    p.bonusMinimum = v("bonusMinimum");
    p.benefitCap244 = v("benefitCap244");
    p.benefitCap245 = v("benefitCap245");
    p.benefitCapCombined = v("benefitCapCombined");
    p.discountIncomeLimit = v("discountIncomeLimit");
    p.discountHourlyLimit = v("discountHourlyLimit");
    p.discountHoursLimit = v("discountHoursLimit");
    p.mealAllowancePerShift = v("mealAllowancePerShift");
    p.seasonalReliefLimit = v("seasonalReliefLimit");
    return p;
}

void tNetWorkArea::ResetEmployee() {
    keys.fill(0);
    // Only the rows of sequences in use hold amounts: a month of ten
    // thousand employees clears a few rows, not the whole table each time.
    // A class is given only with an item of its row, so an unused row's
    // class is still blank (or never set). Once every class is blank, a
    // reset after an employee without items has no row to look at.
    if (!seqClassesBlank || AnySeqUsed()) {
        for (int s = 0; s < kSequences; ++s) {
            if (!seqRowUsed[s] && seqClass[s].size() == 5) continue;
            seqItems[s].fill(0);
            seqRowUsed[s] = false;
            seqClass[s] = "     ";
        }
        seqClassesBlank = true;
    }
    seqCoefficient.fill(1);
    currentUnionCode = 0;
    seizableMarker = false;
    bonusMarker = false;
    sickPayWithheld = false;
    deductionLineCount = 0;
    secondActivityKind.clear();
    secondTaxMethod = 0;
}

}  // namespace zido
