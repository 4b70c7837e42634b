// Whether an agreement to complete a job is insured in a month: it is when
// the income of the month that counts for the insurance (the month's base
// of social insurance with the part above the year's maximum base, keys 301
// and 90) exceeds the highest income of the month that founds no insurance,
// the legal table's "agreementLimit" (187/2006 Sb. § 7a; the pension
// insurance follows the sickness insurance, 155/1995 Sb. § 5). A month that
// is not insured has no period, no days and no base of insurance.
#pragma once

#include "services/common/legalyears.h"

namespace zido {

// The highest income of the month that founds no insurance.
long double AgreementIncomeNotInsured(const LegalYears& law, int year, int month);
// Whether the counted income of a month above that founds insurance.
bool AgreementMonthInsured(long double countedIncome, long double notInsured);

}  // namespace zido
