// The steps of the net computation shared by its files (NetCompute.cpp,
// NetInsurance.cpp) and reachable by the tests.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <functional>

#include "net/NetWorkArea.h"

namespace zido {

using NetKeys = std::array<double, kSheetKeys>;

// Adds a line of the work file to the employee's tables: its amount to its
// key, the items of the keys kept per sequence, and of a court-ordered
// deduction (key 64) its class and the coefficient of its deduction account
// (`coefficientOf` the sequence; one of at most 0.001 counts as none).
void GatherWorkLine(tNetWorkArea& a, const tSheetLine& line, const std::function<double(int sequence)>& coefficientOf);

// The rounding of union dues and percentage deductions: to whole crowns as
// the print mask shows them.
double RoundByMask(double x);
// Step 2: agreements and similar activities gather their incomes into the
// withholding or advance keys (also the second number's keys).
void ActivityKindRules(NetKeys& k, const tNetRunContext& run, const tNetEmployee& e);
// Most keys of an employee are 0: the loops over a range of keys pass over
// eight keys at once when the bits of each other than the sign are all 0
// (+0 or -0).
inline bool EightKeysZero(const NetKeys& k, int key) {
    std::uint64_t any = 0;
    for (int i = 0; i < 8; ++i) any |= std::bit_cast<std::uint64_t>(k[key + i]) << 1;
    return any == 0;
}

// Calls `each(key)` for the keys from..to other than +0 and -0, in the
// order of the keys (a key `each` sets is looked at as it stands then).
template <class Each>
void ForKeysNotZero(const NetKeys& k, int from, int to, Each each) {
    int key = from;
    for (; key + 7 <= to; key += 8) {
        if (EightKeysZero(k, key)) continue;
        for (int i = 0; i < 8; ++i)
            if (k[key + i] != 0) each(key + i);
    }
    for (; key <= to; ++key)
        if (k[key] != 0) each(key);
}

// The keys from..to that `counts` lets in added to `sum` one after another
// in the order of the keys, as a plain loop adds them. Adding a 0 leaves
// every sum but -0 as it was: eight keys of 0 are passed over at once while
// the sum is not -0.
template <class Counts>
double AddKeys(const NetKeys& k, int from, int to, double sum, Counts counts) {
    constexpr std::uint64_t kMinusZero = std::uint64_t{1} << 63;
    int key = from;
    for (; key + 7 <= to; key += 8) {
        if (EightKeysZero(k, key) && std::bit_cast<std::uint64_t>(sum) != kMinusZero) continue;
        for (int i = 0; i < 8; ++i)
            if (counts(key + i)) sum += k[key + i];
    }
    for (; key <= to; ++key)
        if (counts(key)) sum += k[key];
    return sum;
}
inline double AddKeys(const NetKeys& k, int from, int to, double sum) {
    return AddKeys(k, from, to, sum, [](int) { return true; });
}
// The sum of the keys from..to whose code-list flag is 1.
double SumFlagged(const NetKeys& k, const std::array<std::uint8_t, kSheetKeys>& flag, int from, int to);
// The key of the net pay by the employee's payment method: 385 to an
// account, 390 by postal order, 400 in cash.
int NetPayKey(const tNetEmployee& e);
// The union dues of a base by the company's method and code list 51.
double UnionDuesScale(const tNetRunContext& run, double base);
// The second number's income counted with the employee's in the
// small-scale and agreement tests: key 199 when both activity kinds begin
// alike, else 0.
double SecondIncomeOfSameKind(const tNetWorkArea& a, const tNetEmployee& e);
// The employee's mark of small-scale income of the month in field 910
// ("PRIJEM MMYYYY  "), and its writing into the employee record.
std::string PeriodMark(const tNetYearParameters& y);
void MarkSmallScale(tNetComputation& c, const tNetEmployee& e, const std::string& mark);
// The activity kinds whose health insurance follows the small-scale rules.
bool SmallScaleHealthForm(const tNetEmployee& e);
// A rescuer's occupation (the special base of key 89 from 2023).
bool RescuerOccupation(const tEmployee& record);
// Activity kind 11 (from 2012): a health base below a crown without a
// social base is dropped and the mark cleared; a base above 0.1 marks the
// month. `k` holds the social base (key 301) that goes with `healthBase`.
void Kind11HealthRule(tNetComputation& c, const tNetEmployee& e, const NetKeys& k, double& healthBase);
// Steps 14 and 15: social and health insurance.
void SocialInsurance(tNetComputation& c, const tNetEmployee& e);
void HealthInsurance(tNetComputation& c, const tNetEmployee& e);

}  // namespace zido
