#include "gross/GrossPeriod.h"

#include "services/common/numbers.h"
#include "services/cp.h"

namespace zido {

tOpenedStage OpenStage(const std::optional<tProcessingStage>& stored) {
    if (!stored) return {DefaultStage(), StageOpening::Created};
    tOpenedStage opened{*stored, StageOpening::AsStored};
    if (stored->stage != "NR") return opened;
    if (stored->step != 'P') {
        opened.how = StageOpening::ClosingUnfinished;
        return opened;
    }
    opened.stage = PeriodToProcess(*stored);
    opened.how = StageOpening::MovedOn;
    return opened;
}

std::string PeriodProtocolLine(std::string_view month, std::string_view year, int workingDays, int holidays) {
    return "Období : "_cp + std::string(month) + "/" + std::string(year) + ", prac.d.=" +
           FormatNumZero("###", workingDays) + ", sv.=" + FormatNumZero("##", holidays);
}

tGrossYearConstants GrossYearConstants(const LegalYears& table, int year, int month, long double companySicknessRate) {
    auto v = [&](std::string_view name) -> long double { return table.Value(name, year, month); };
    tGrossYearConstants c;
    c.periodSmallScaleLimit = v("smallScaleLimit");
    c.monthSmallScaleLimit = v("withholdingLimit");
    c.employerSocialRate = v("employerSocialRate");
    if (const long double sick = v("employerSocialRateSick"); sick != 0 && companySicknessRate > 3)
        c.employerSocialRate = sick;
    c.employeeSocialRate = v("employeeSocialRate");
    c.maxSocialBase = v("maxSocialBase");
    c.maxHealthBase = v("maxHealthBase");
    c.contributionExemptLimit = v("contributionExemptLimit");
    c.specialEmployeeRate = v("specialEmployeeRate");
    c.specialEmployerRate = v("specialEmployerRate");
    c.agreementInsuranceLimit = v("agreementInsuranceLimit");
    c.seizureBase = v("seizureBase");
    c.seizureFactor = v("seizureFactor");
    c.seizureDependantAmount = v("seizureDependantAmount");
    c.seizureThresholdBase = v("seizureThresholdBase");
    c.periodMinimumWage = v("minimumWage");
    c.solidarityLimit = v("solidarityLimit");
    c.periodAgreementLimit = v("agreementLimit");
    c.childCredit = v("firstChildCredit");
    c.taxBonusCap = v("taxBonusCap");
    c.reducedCapacityMinimumWage = v("reducedCapacityMinimumWage");
    c.agreementHourLimit = v("agreementHourLimit");
    c.healthInsuranceRate = v("healthInsuranceRate");
    return c;
}

}  // namespace zido
