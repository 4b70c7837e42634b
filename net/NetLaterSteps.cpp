// The steps of the net computation that join the second personal number,
// replace the insurance of employees insured abroad and make the
// court-ordered and other deductions. Here they leave the employee's keys
// as they are: no second number is combined, no foreign insurance is
// computed and no deduction is checked or made.
#include "net/NetWorkArea.h"

namespace zido {

void CombineSecondNumber(tNetComputation&, const tNetEmployee&) {}
void CompleteSecondNumber(tNetComputation&) {}
void ForeignInsurance(tNetComputation&, const tNetEmployee&) {}
void CourtDeductions(tNetComputation&, const tNetEmployee&) {}
void PrepareSecondPassEntry(tNetComputation&, const tSecondNumberEntry&) {}

}  // namespace zido
