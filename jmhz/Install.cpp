/*
 * Registers the unified report's two list windows under their module names, then installs the
 * report builder, the earnings survey and the occupation list.
 */
#include "jmhz/Install.h"

#include "jmhz/EarningsSurveyWindows.h"
#include "jmhz/ISCO.h"
#include "jmhz/ItemList.h"
#include "jmhz/JHxml.h"
#include "jmhz/PrDod.h"
#include "services/common/ModuleRegistry.h"
#include "ui/base/Handovers.h"

namespace zido {

void InstallUnifiedReportWindows() {
    using namespace handover;
    // The callback opens the named file before it returns the window, so the receiver gets a list
    // that is already filled.
    Modules().Register(kUnifiedItems, [](std::string_view file) -> TfRol* {
        fJHvyk().OpenItems(file);
        return &fJHvyk();
    });
    Modules().Register(kEmployeeAddenda, []() -> TfRol* {
        fPrDod().OpenAddenda();
        return &fPrDod();
    });
    InstallUnifiedReportBuilder();
    InstallEarningsSurvey();
    InstallOccupationList();
}

}  // namespace zido
