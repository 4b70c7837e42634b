// The steps of the net computation that join the second personal number,
// replace the insurance of employees insured abroad and make the
// court-ordered and other deductions. Until they are built they leave the
// employee's keys as they are: nobody has a second number combined, no
// foreign insurance is computed and no deduction is made.
#include "net/NetWorkArea.h"

namespace zido {

void CombineSecondNumber(tNetComputation&, const tNetEmployee&) {}
void CompleteSecondNumber(tNetComputation&) {}
void ForeignInsurance(tNetComputation&, const tNetEmployee&) {}
void CourtDeductions(tNetComputation&, const tNetEmployee&) {}
void PrepareSecondPassEntry(tNetComputation&, const tSecondNumberEntry&) {}

}  // namespace zido
