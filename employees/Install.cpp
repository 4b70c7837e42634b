// Registration of the employee unit.
#include "employees/Install.h"

#include "employees/MZPsk.h"
#include "employees/MzKonta.h"
#include "employees/MzPraxe.h"
#include "employees/MZsoudyakt.h"
#include "employees/MzPS.h"
#include "employees/PR.h"
#include "employees/pr_rol.h"
#include "ui/base/Handovers.h"

namespace zido {

void InstallEmployees() {
    using namespace handover;
    Modules().Register(kEmployeeList, [](std::string_view file) -> TfRol* {
        fPr().OpenList(file);
        return &fPr();
    });
    Modules().Register(kEmployeeListPicker, [](int picking) { fPr().SetPicking(picking != 0); });
    Modules().Register(kSortEmployees, [] { fPr().SortEmployees(); });
    Modules().Register(kEncryptEmployees, [] { fPr().EncryptAll(); });
    Modules().Register(kEmployeePickList, [](std::string_view file) -> TfRol* {
        fpr_rol().OpenList(file);
        return &fpr_rol();
    });
    Modules().Register(kStandingItems, []() -> TfRol* {
        fMzPS().OpenList();
        return &fMzPS();
    });
    Modules().Register(kStandingItemsCaller, [](int fromEmployee) {
        StandingItemsFromEmployee() = static_cast<std::uint16_t>(fromEmployee != 0);
    });
    Modules().Register(kDeductionAccounts, []() -> TfRol* {
        fMZPsk().OpenList();
        return &fMZPsk();
    });
    Modules().Register(kPayoutAccounts, []() -> TfRol* {
        fMzKonta().OpenList();
        return &fMzKonta();
    });
    Modules().Register(kPayoutAccountsEmployeeForm, [](int fromEmployee) { OpenedFromEmployee() = fromEmployee != 0; });
    Modules().Register(kCourtPayments, []() -> TfRol* {
        fMZsoudyakt().OpenList();
        return &fMZsoudyakt();
    });
    Modules().Register(kMarkDeductionAccountsChanged, [] { fMZPsk().MarkChanged(); });
    Modules().Register(kWorkExperience, []() -> TfRol* {
        fMzPraxe().OpenPraxe();
        return &fMzPraxe();
    });
}

}  // namespace zido
