// Changes of one field in many employee records.
#include "employees/EmployeeBulk.h"

#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/cp.h"

namespace zido {

namespace {
constexpr std::uint8_t kWorkAccountMethod = 6;
}  // namespace

bool RewriteGrossMethod(tEmployee& e, GrossMethodRewrite choice) {
    switch (choice) {
        case GrossMethodRewrite::AllToZero:
            e.grossMethod = 0;
            return true;
        case GrossMethodRewrite::ZeroToAttendance:
            if (e.activityKind.str().substr(0, 2) == "11" || e.grossMethod != 0) return false;
            e.grossMethod = e.basePay.value() >= 500 ? 11 : 12;
            return true;
        default: return false;
    }
}

std::string WorkAccountPeriod() {
    const std::string file = DataPath("MZKPD_PAR.DTA");
    return ParGet(file, "mesz") + "/" + ParGet(file, "rokz") + "-" + ParGet(file, "mesk") + "/" + ParGet(file, "rokk");
}

bool NoteWorkAccountPeriod(tEmployee& e, std::string_view period) {
    if (e.grossMethod != kWorkAccountMethod) return false;
    e.workPlaceText = ("Konto prac.doby: " + std::string(period) + std::string(70, ' ')).substr(0, 70);
    return true;
}

}  // namespace zido
