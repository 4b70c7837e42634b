// The annual settlement of the employees in every generation (from 2024,
// 2023, 2008 to 2022): the run over the chosen year's files
// (services/records/ChosenYear.h) that settles the employees of the year's
// cumulative record who asked for it and signed the taxpayer's declaration
// (the others named at the end of the report), or the employees marked in
// the year's employee list, in one of four orders, and leaves the report
// "MZ47" (the sheets and the register), the register "mz47.kli" and from
// 2024 the results file "mzrzt<YYYY>.dta". The register and the results
// file are put in place only when the whole run succeeded. The generations
// differ only in how an employee is settled and printed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "registers/MzFma.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "closing/MzNar.h"
#include "employees/Employee.h"
#include "tax/SettlementComputation.h"
#include "tax/SettlementSheet.h"

namespace zido {

inline constexpr std::string_view kSettlement2024Caption =
    "Roční vyúčt.daně ze závislé čin. a daň.bonusů od roku 2024"_cpv;

// The months (1 to 12) in which the employee had income from this employer
// (a base of the advance or of the withholding tax, keys 315 to 317) and
// no signed taxpayer's declaration: the month's payroll applied no
// taxpayer's credit (key 281), which it does for every month of a signed
// declaration.
struct tUndeclaredMonths {
    std::vector<int> months;
    bool all = false;  // not one month of his income declared
};
tUndeclaredMonths UndeclaredMonthsOf(const tYearTable& year);

// An employee the run of all employees leaves out (income tax act
// § 38ch(1) and (3)): the employer settles only who asked for it (his
// settlement input, from the first year the input serves) and signed the
// declaration for every month of his income.
struct tSettlementLeftOut {
    std::string personalNo, name;
    bool noRequest = false;
    tUndeclaredMonths undeclared;
};

// The lines that name the employees left out, each with why, for the end of
// the report; none when nobody was.
std::vector<std::string> SettlementLeftOutLines(const std::vector<tSettlementLeftOut>& leftOut);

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

// What a generation of the settlement does in the run: reads its input,
// settles an employee whose year the cumulative record holds, prints his
// sheet and says what the register and the results file keep.
class SettlementGeneration {
public:
    enum class Outcome : std::uint8_t {
        Settled,
        NoTrace,    // no income and no advances
        OwnReturn,  // settled in the employee's own return
    };
    virtual ~SettlementGeneration() = default;
    virtual Status ReadInputs(const std::string& path) = 0;
    // The employee just loaded into `record` (which the generation may load
    // on with another personal number).
    virtual Outcome Settle(std::string_view personalNo, const tEmployee* employee, TfMzNar& record) = 0;
    virtual std::vector<std::string> SheetLines(const tSheetPerson& person, int sheet, std::string_view accountant,
                                                std::string_view today) const = 0;
    virtual tSettlementDifferences Differences() const = 0;
    // Whether the input holds a record of the employee (his request).
    virtual bool HasInput(std::string_view personalNo) const = 0;
    // Nothing for a generation without a results file.
    virtual std::optional<tSettlementResult> ResultOf(std::string_view personalNo) const = 0;
    virtual bool WritesResults() const { return true; }
    virtual int Year() const = 0;
    // A file failure of the last settlement.
    virtual Status Failure() const { return {}; }
};

// The generation of the year of the law: from 2024, 2023, 2008 to 2022.
std::unique_ptr<SettlementGeneration> SettlementGenerationOf(const tSettlementYearLaw& law);

struct tSettlementRunOutcome {
    int sheets = 0;
    // Employees left to their own return (the solidarity increase).
    std::vector<std::string> ownReturn;
    // Employees of the run of all left out, in the order of the run.
    std::vector<tSettlementLeftOut> leftOut;
};
Result<tSettlementRunOutcome> RunSettlement(const tSettlementRunChoice& choice, SettlementGeneration& generation,
                                            std::string_view accountant);

// The run of the chosen year from its window: asks the employees and the
// order, runs, shows the report in print letters of `fontHeight`.
void RunSettlementWindow(const tCompany& company, std::string_view fontHeight);

// The windows the hub activates: from 2024, for 2023, for 2008 to 2022.
class TfMZRZT24 {
public:
    void FormActivate(const tCompany& company);
};
class TfMZRZT23 {
public:
    void FormActivate(const tCompany& company);
};
class TfMZRZT08 {
public:
    void FormActivate(const tCompany& company);
};

TfMZRZT24& fMZRZT24();
TfMZRZT23& fMZRZT23();
TfMZRZT08& fMZRZT08();

}  // namespace zido
