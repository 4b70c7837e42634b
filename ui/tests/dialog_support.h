// Registers the support the standard dialogs take from other units (the
// calculator, the printing of a window) for a test; an empty part removes
// its hand-over.
#pragma once

#include <utility>

#include "services/common/ModuleRegistry.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

inline void UseDialogSupport(DialogSupport support) {
    Modules().Register(handover::kDialogCalculator, std::move(support.calculator));
    Modules().Register(handover::kPrintWindow, std::move(support.print_window));
}

}  // namespace zido
