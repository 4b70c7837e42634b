// The steps of the net computation that join the second personal number and
// replace the insurance of employees insured abroad. Until they are built
// they leave the employee's keys as they are: nobody has a second number
// combined and no foreign insurance is computed.
#include "net/NetWorkArea.h"

namespace zido {

void CombineSecondNumber(tNetComputation&, const tNetEmployee&) {}
void CompleteSecondNumber(tNetComputation&) {}
void ForeignInsurance(tNetComputation&, const tNetEmployee&) {}
void PrepareSecondPassEntry(tNetComputation&, const tSecondNumberEntry&) {}

}  // namespace zido
