// Registration of the employee unit.
#include "employees/Install.h"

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
}

}  // namespace zido
