#include "attendance/DoPlanSm.h"

#include "registers/CodeListLookup.h"
#include "services/common/text.h"

namespace zido {

void TfDoPlanSm::RecordKey(int row, std::string& key) {
    TfCodeListOf::RecordKey(row, key);
    key = UpperCz(key);
}

TfDoPlanSm& fDoPlanSm() {
    static TfDoPlanSm window;
    return window;
}

void InstallShiftPlans() {
    RegisterCodeList(kShiftPlanList.windowName, []() -> TfSoub* {
        fDoPlanSm().OpenPlans();
        return &fDoPlanSm();
    });
}

}  // namespace zido
