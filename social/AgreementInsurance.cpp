#include "social/AgreementInsurance.h"

namespace zido {

long double AgreementIncomeNotInsured(const LegalYears& law, int year, int month) {
    return law.Value("agreementLimit", year, month);
}

bool AgreementMonthInsured(long double countedIncome, long double notInsured) { return countedIncome > notInsured; }

}  // namespace zido
