// The steps of the net computation that join the second personal number.
// Until they are built they leave the employee's keys as they are: nobody
// has a second number combined.
#include "net/NetWorkArea.h"

namespace zido {

void CombineSecondNumber(tNetComputation&, const tNetEmployee&) {}
void CompleteSecondNumber(tNetComputation&) {}
void PrepareSecondPassEntry(tNetComputation&, const tSecondNumberEntry&) {}

}  // namespace zido
