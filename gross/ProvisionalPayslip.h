// F5 of the gross-wage window: the provisional payslip of the current
// employee (GrossMonth().currentEmployee), the estimate of his month's net
// pay from the lines entered so far and his standing items. The net-wage
// side computes it and registers it at the start of the program; it leaves
// the final health-insurance base in GrossMonth().previewHealthBase.
#pragma once

#include "services/common/Handover.h"

namespace zido::handover {

inline constexpr Handover<void()> kProvisionalPayslip{"PreviewPayslip"};

}  // namespace zido::handover
