// The annual settlement from 2024: the run over the chosen year's files
// (services/records/ChosenYear.h) that settles every employee of the year's
// cumulative record, or the employees marked in the year's employee list,
// in one of four orders, and leaves the report "MZ47" (the sheets and the
// register), the register "mz47.kli" and the results file
// "mzrzt<YYYY>.dta". The register and the results file are put in place
// only when the whole run succeeded.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "registers/MzFma.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "tax/SettlementComputation.h"

namespace zido {

inline constexpr std::string_view kSettlement2024Caption =
    "Roční vyúčt.daně ze závislé čin. a daň.bonusů od roku 2024"_cpv;

// The employees and the order of a run.
struct tSettlementRunChoice {
    bool markedOnly = false;
    std::set<std::string> marked;  // personal numbers as the employee file holds them
    int order = 1;                 // 1 personal number, 2 name, 3 centre and number, 4 centre and name
};

// The run: the sheets counted, or the failure that stopped it (the
// register and the results file are then as they were).
Result<int> RunSettlement2024(const tSettlementRunChoice& choice, const tSettlementYearLaw& law,
                              std::string_view accountant);

// The window the hub activates for a year from 2024: asks the employees
// and the order, runs, shows the report.
class TfMZRZT24 {
public:
    void FormActivate(const tCompany& company);
};

TfMZRZT24& fMZRZT24();

}  // namespace zido
