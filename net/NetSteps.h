// The steps of the net computation shared by its files (NetCompute.cpp,
// NetInsurance.cpp) and reachable by the tests.
#pragma once

#include <array>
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
// Steps 14 and 15: social and health insurance.
void SocialInsurance(tNetComputation& c, const tNetEmployee& e);
void HealthInsurance(tNetComputation& c, const tNetEmployee& e);

}  // namespace zido
