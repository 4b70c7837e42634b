// The payroll's code lists registered for the main menu.
#include "registers/PayrollLists.h"

#include "registers/MZStaty.h"
#include "registers/ZakRAN.h"
#include "services/common/ModuleRegistry.h"
#include "ui/base/Handovers.h"

namespace zido {

// Registers three handlers under the handover keys: the states' handler opens its list before it
// returns the window, while the two for job limits pass their argument straight on.
void InstallPayrollLists() {
    Modules().Register(handover::kStates, []() -> TfRol* {
        fMZStaty().OpenList();
        return &fMZStaty();
    });
    Modules().Register(handover::kOpenJobLimits, [](std::string_view file) { return OpenJobLimits(file); });
    Modules().Register(handover::kCloseJobLimits, [](TfRol& list) { CloseJobLimits(list); });
}

}  // namespace zido
